/*
 * Splits SQL text into single statements for PostgreSQL and turns each "?" into a numbered value,
 * so "a = ? AND b = ?" becomes "a = $1 AND b = $2" with a count of 2. The scanner walks the text
 * once, and its Run loop picks a handler by the current character; each handler moves the position
 * past what it consumed. Quoted text is copied whole and comments are replaced by a space, so a
 * "?" or ";" inside them has no effect. EndStatement stores what was gathered and resets the state
 * for the next statement.
 */
#include "platform/db/postgres/PlaceholderText.h"

#include "platform/db/DatabaseException.h"

#include <algorithm>

namespace PlaceholderText {
namespace {

bool IsIdentifierCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Reads one SQL text from left to right, copying it into statements.
class Scanner
{
public:
    explicit Scanner(const QString& sql) : sql_(sql) {}

    std::vector<Statement> Run()
    {
        while (i_ < sql_.size()) {
            const QChar c = sql_[i_];
            if (c == QLatin1Char('\''))
                CopyQuoted(QLatin1Char('\''), EscapesWithBackslash());
            else if (c == QLatin1Char('"'))
                CopyQuoted(QLatin1Char('"'), false);
            else if (c == QLatin1Char('-') && Next() == QLatin1Char('-'))
                SkipLineComment();
            else if (c == QLatin1Char('/') && Next() == QLatin1Char('*'))
                SkipBlockComment();
            else if (c == QLatin1Char('$'))
                CopyDollar();
            else if (c == QLatin1Char('?'))
                Placeholder();
            else if (c == QLatin1Char(';'))
                EndStatementAtSemicolon();
            else
                CopyCharacter();
        }
        // The last statement needs no semicolon.
        EndStatement();
        return std::move(statements_);
    }

private:
    QChar Next() const { return i_ + 1 < sql_.size() ? sql_[i_ + 1] : QChar(); }

    void CopyCharacter()
    {
        // White space alone is no statement: "; ;" yields nothing.
        if (!sql_[i_].isSpace())
            hasContent_ = true;
        text_ += sql_[i_++];
    }

    // E'...' strings take backslash escapes; plain ones only double the quote.
    bool EscapesWithBackslash() const
    {
        if (i_ == 0)
            return false;
        const QChar before = sql_[i_ - 1];
        if (before.toUpper() != QLatin1Char('E'))
            return false;
        // The E must stand alone to be a prefix: in LIKE'a' it ends a word, so that string is a
        // plain one.
        return i_ < 2 || !IsIdentifierCharacter(sql_[i_ - 2]);
    }

    void CopyQuoted(QChar quote, bool backslashEscapes)
    {
        hasContent_ = true;
        text_ += sql_[i_++];
        while (i_ < sql_.size()) {
            const QChar c = sql_[i_];
            text_ += c;
            ++i_;
            // The character after a backslash is copied unexamined, so the quote in E'it\'s'
            // doesn't end the string.
            if (backslashEscapes && c == QLatin1Char('\\') && i_ < sql_.size()) {
                text_ += sql_[i_++];
            } else if (c == quote) {
                // A doubled quote stands for one quote inside the string, and both are kept.
                if (i_ < sql_.size() && sql_[i_] == quote)
                    text_ += sql_[i_++];
                else
                    return;
            }
        }
    }

    void SkipLineComment()
    {
        while (i_ < sql_.size() && sql_[i_] != QLatin1Char('\n'))
            ++i_;
        // The line break itself stays for the main loop. hasContent_ is left alone, so a comment
        // by itself makes no statement.
        text_ += QLatin1Char(' ');
    }

    // Block comments nest in PostgreSQL.
    void SkipBlockComment()
    {
        int depth = 0;
        while (i_ < sql_.size()) {
            if (sql_[i_] == QLatin1Char('/') && Next() == QLatin1Char('*')) {
                ++depth;
                i_ += 2;
            } else if (sql_[i_] == QLatin1Char('*') && Next() == QLatin1Char('/')) {
                i_ += 2;
                if (--depth == 0)
                    break;
            } else {
                ++i_;
            }
        }
        text_ += QLatin1Char(' ');
    }

    // "$3" is a numbered value; "$tag$ ... $tag$" (and "$$ ... $$") a quoted string.
    void CopyDollar()
    {
        if (i_ > 0 && IsIdentifierCharacter(sql_[i_ - 1])) {
            CopyCharacter(); // part of a name such as a$b
            return;
        }
        qsizetype end = i_ + 1;
        if (end < sql_.size() && sql_[end].isDigit()) {
            while (end < sql_.size() && sql_[end].isDigit())
                ++end;
            NumberedValue(sql_.mid(i_ + 1, end - i_ - 1).toInt());
            text_ += sql_.mid(i_, end - i_);
            i_ = end;
            return;
        }
        while (end < sql_.size() && IsIdentifierCharacter(sql_[end]))
            ++end;
        // No second dollar follows the name, so this one is an ordinary character.
        if (end >= sql_.size() || sql_[end] != QLatin1Char('$')) {
            CopyCharacter();
            return;
        }
        // The tag includes both dollars, and the search starts after the opening one so as not to
        // find it again. Without a closing tag the string runs to the end of the text.
        const QString tag = sql_.mid(i_, end - i_ + 1);
        const qsizetype close = sql_.indexOf(tag, end + 1);
        const qsizetype stop = close < 0 ? sql_.size() : close + tag.size();
        hasContent_ = true;
        text_ += sql_.mid(i_, stop - i_);
        i_ = stop;
    }

    void Placeholder()
    {
        // Numbers given to "?" could collide with those written out, so one statement may use only
        // one style.
        if (numbered_)
            throw DatabaseException(QStringLiteral("A statement cannot mix \"?\" with numbered values ($1)."));
        questionMarks_ = true;
        hasContent_ = true;
        text_ += QLatin1Char('$') + QString::number(++valueCount_);
        ++i_;
    }

    void NumberedValue(int number)
    {
        if (questionMarks_)
            throw DatabaseException(QStringLiteral("A statement cannot mix \"?\" with numbered values ($1)."));
        numbered_ = true;
        hasContent_ = true;
        // The highest number counts, not the number of uses: "$2, $1, $2" needs two values.
        valueCount_ = std::max(valueCount_, number);
    }

    void EndStatementAtSemicolon()
    {
        ++i_;
        EndStatement();
    }

    void EndStatement()
    {
        // The semicolon is not part of the stored text. Numbering and the choice of style start
        // afresh, so "?" in the next statement is $1 again.
        if (hasContent_)
            statements_.push_back({text_.trimmed(), valueCount_});
        text_.clear();
        valueCount_ = 0;
        hasContent_ = questionMarks_ = numbered_ = false;
    }

    // Refers to the caller's text, which must outlive the scanner.
    const QString& sql_;
    qsizetype i_ = 0;
    QString text_;
    int valueCount_ = 0;
    bool hasContent_ = false;
    bool questionMarks_ = false;
    bool numbered_ = false;
    std::vector<Statement> statements_;
};

} // namespace

std::vector<Statement> Split(const QString& sql)
{
    return Scanner(sql).Run();
}

} // namespace PlaceholderText
