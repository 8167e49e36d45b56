/*
 * Splits a stream of bytes into records with a small state machine. The constructor loads the
 * first block, turns away files that are plainly not UTF-8 text and picks the delimiter;
 * ReadRecord then goes byte by byte, refilling the buffer when it runs out, and EndValue decodes
 * what has gathered in value_. Working on bytes is sound because delimiters, quotes and line ends
 * are ASCII, which never occurs inside a longer UTF-8 character.
 */
#include "exchange/CsvReader.h"

#include "exchange/ExchangeError.h"

#include <QIODevice>
#include <QStringDecoder>
#include <algorithm>

namespace {

constexpr qint64 BlockSize = 64 * 1024;
// Bounds that no catalogue comes near, so that a quote that never closes or
// a runaway line fails early instead of taking the whole file into memory.
constexpr std::size_t LongestValue = 4 * 1024 * 1024;
constexpr std::size_t MostValues = 1000;

bool StartsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < static_cast<qsizetype>(prefix.size()))
        return false;
    return std::equal(prefix.begin(), prefix.end(), bytes.begin(),
                      [](unsigned char expected, char byte) { return expected == static_cast<unsigned char>(byte); });
}

} // namespace

CsvReader::CsvReader(QIODevice& device) : device_(device)
{
    FillBuffer();
    CheckStart();
    // Only the first block is looked at; without an LF in it, the whole block counts as the first
    // line. Equal counts leave the comma in place.
    const qsizetype lineEnd = buffer_.indexOf('\n');
    const QByteArray firstLine = buffer_.left(lineEnd < 0 ? buffer_.size() : lineEnd);
    if (firstLine.count('\t') > firstLine.count(','))
        delimiter_ = '\t';
}

void CsvReader::CheckStart()
{
    // This comes before the NUL check because UTF-16 text is usually full of NUL bytes and would
    // get the less helpful message.
    if (StartsWith(buffer_, {0xFF, 0xFE}) || StartsWith(buffer_, {0xFE, 0xFF}))
        throw ExchangeError(
            QStringLiteral("The file is UTF-16 text. Save it as UTF-8 (CSV UTF-8) and import it again."));
    if (buffer_.contains('\0'))
        throw ExchangeError(QStringLiteral("The file is not a CSV or tab-separated text file."));
    if (StartsWith(buffer_, {0xEF, 0xBB, 0xBF}))
        position_ = 3;
}

bool CsvReader::FillBuffer()
{
    // The old block is counted before it is overwritten, which keeps BytesRead right: ten bytes
    // into the second block, after a full first one, it gives 65536 + 10.
    consumed_ += buffer_.size();
    buffer_.resize(BlockSize);
    const qint64 read = device_.read(buffer_.data(), BlockSize);
    if (read < 0)
        throw ExchangeError(QStringLiteral("The file could not be read: %1").arg(device_.errorString()));
    buffer_.resize(read);
    position_ = 0;
    return read > 0;
}

qint64 CsvReader::BytesRead() const
{
    return consumed_ + position_;
}

void CsvReader::Fail(const QString& reason) const
{
    throw ExchangeError(QStringLiteral("Row %1: %2").arg(rowNumber_).arg(reason));
}

// The file's own byte order mark is gone by now: one that begins a value is
// a character of it.
QString CsvReader::DecodedValue() const
{
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The whole value is decoded at once, so a character split between two blocks is complete
    // again here.
    QString text = decoder.decode(QByteArrayView(value_.data(), static_cast<qsizetype>(value_.size())));
    if (decoder.hasError())
        Fail(QStringLiteral("the text is not UTF-8. Save the file as UTF-8 (CSV UTF-8) and import it again."));
    return text;
}

void CsvReader::EndValue(CsvRecord& record, bool quoted)
{
    // The check precedes the insertion: 1000 values fit, the 1001st fails.
    if (record.Values.size() == MostValues)
        Fail(QStringLiteral("more than %1 values on one row; this is not a catalogue file.").arg(MostValues));
    record.Values.push_back(DecodedValue());
    record.Quoted.push_back(quoted);
    value_.clear();
}

bool CsvReader::ReadRecord(CsvRecord& record)
{
    enum class State { ValueStart, Unquoted, Quoted, QuoteInQuoted };
    record.Values.clear();
    record.Quoted.clear();
    value_.clear();
    State state = State::ValueStart;
    qint64 quoteLine = 0;
    ++rowNumber_;
    for (;;) {
        // The end of the file may stand in for the last line end. A last line "a," still gives two
        // values, the second empty, while an end with nothing gathered takes back the row number
        // and reports no record.
        if (position_ == buffer_.size() && !FillBuffer()) {
            if (state == State::Quoted)
                Fail(QStringLiteral("the quote opened on line %1 never closes.").arg(quoteLine));
            if (state == State::ValueStart && record.Values.empty()) {
                --rowNumber_;
                return false;
            }
            EndValue(record, state == State::QuoteInQuoted);
            return true;
        }
        const char byte = buffer_[position_++];
        if (byte == '\0')
            Fail(QStringLiteral("a NUL character, which no text holds; this is not a text file."));
        const bool lineEnd = byte == '\n' || byte == '\r';
        bool crlf = false;
        // The LF may lie in the next block. FillBuffer then sets position_ to 0, so the look ahead
        // reads the new block. Line ends inside quotes are counted too, which keeps quoteLine true
        // to the file.
        if (lineEnd) {
            // CRLF counts once: the LF is taken with its CR.
            crlf = byte == '\r' && (position_ < buffer_.size() || FillBuffer()) && buffer_[position_] == '\n';
            position_ += crlf ? 1 : 0;
            ++lineNumber_;
        }
        switch (state) {
        case State::Quoted:
            // Whether this quote closes the value depends on the next byte: a second quote stands
            // for one quote character, so "a""b" reads as a"b.
            if (byte == '"')
                state = State::QuoteInQuoted;
            else if (crlf)
                value_ += "\r\n";
            else
                value_ += byte;
            break;
        case State::QuoteInQuoted:
            if (byte == '"') {
                value_ += '"';
                state = State::Quoted;
                break;
            }
            [[fallthrough]];
        case State::ValueStart:
        case State::Unquoted:
            if (byte == '"' && state == State::ValueStart) {
                state = State::Quoted;
                quoteLine = lineNumber_;
            } else if (byte == delimiter_) {
                EndValue(record, state == State::QuoteInQuoted);
                state = State::ValueStart;
            } else if (lineEnd) {
                if (state == State::ValueStart && record.Values.empty()) {
                    ++rowNumber_; // a blank line: a row of its own, but no record
                    break;
                }
                EndValue(record, state == State::QuoteInQuoted);
                return true;
            } else {
                // Text after a closing quote, or a quote inside an unquoted
                // value, is kept as written, as spreadsheet programs do.
                value_ += byte;
                // Leaving QuoteInQuoted also drops the quoted mark: "a"b gives the text ab with
                // Quoted false.
                state = State::Unquoted;
            }
            break;
        }
        // The size is measured in UTF-8 bytes, before decoding, and after each byte, so an
        // unclosed quote is stopped as soon as it passes the bound.
        if (value_.size() > LongestValue)
            Fail(QStringLiteral("a value longer than 4 MB; a quote may never close."));
    }
}
