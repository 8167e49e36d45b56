/*
 * Streams books from a row set to a device, gathering CSV lines in one byte buffer that goes out
 * once it reaches FlushAt. WriteBooksCsv walks rows and columns, AppendValue quotes and encodes
 * one value, and Write empties the buffer or throws. Formula guarding comes before quoting, so the
 * quotes wrap the finished value.
 */
#include "exchange/BooksCsvWriter.h"

#include "exchange/BookColumns.h"
#include "exchange/CsvFormulaGuard.h"
#include "exchange/ExchangeError.h"
#include "platform/db/DatabaseColumn.h"
#include "platform/db/RowSet.h"

#include <QIODevice>
#include <QStringEncoder>
#include <array>

namespace {

constexpr int ProgressEvery = 256;
constexpr qsizetype FlushAt = 256 * 1024;

// Long texts are encoded this many characters at a time.
constexpr qsizetype EncodedAtOnce = 64 * 1024;

bool NeedsQuotes(QStringView value)
{
    if (value.isEmpty())
        return true;
    if (value.front() == u' ' || value.back() == u' ' || value.front() == u'\t' || value.back() == u'\t')
        return true;
    for (const QChar character : value) {
        if (character == u',' || character == u'"' || character == u'\n' || character == u'\r')
            return true;
    }
    return false;
}

void AppendBytes(QByteArray& pending, QByteArrayView bytes, bool quoted)
{
    if (!quoted) {
        pending += bytes;
        return;
    }
    // Searching bytes for a quote is sound in UTF-8, where each byte of a longer character is 0x80
    // or above. A quoted a"b becomes a""b.
    for (const char byte : bytes) {
        if (byte == '"')
            pending += '"';
        pending += byte;
    }
}

void Write(QIODevice& out, QByteArray& pending)
{
    // A short write counts as a failure too; pending is cleared only once the device has taken all
    // of it.
    if (out.write(pending) != pending.size())
        throw ExchangeError(QStringLiteral("The CSV file could not be written: %1").arg(out.errorString()));
    pending.clear();
}

// A long text (a whole review) goes to the file piece by piece as it is
// encoded: it is never held a second and a third time, as UTF-8 and in the
// pending lines.
void AppendValue(QIODevice& out, QByteArray& pending, QStringView text)
{
    const bool quoted = NeedsQuotes(text);
    if (quoted)
        pending += '"';
    if (text.size() <= EncodedAtOnce) {
        AppendBytes(pending, text.toUtf8(), quoted);
    } else {
        // One encoder serves all the pieces because it keeps state: a surrogate pair cut at the
        // end of one piece is completed by the next.
        QStringEncoder toUtf8(QStringEncoder::Utf8);
        for (qsizetype start = 0; start < text.size(); start += EncodedAtOnce) {
            const QByteArray piece = toUtf8(text.mid(start, EncodedAtOnce));
            AppendBytes(pending, piece, quoted);
            if (pending.size() >= FlushAt)
                Write(out, pending);
        }
    }
    if (quoted)
        pending += '"';
}

} // namespace

bool WriteBooksCsv(RowSet& books, QIODevice& out, const std::function<bool(int written)>& progress)
{
    QByteArray pending;
    std::array<int, BookColumns::Count> indexes{};
    for (int column = 0; column < BookColumns::Count; ++column) {
        indexes[column] = books.ColumnIndex(BookColumns::Name(column));
        if (column > 0)
            pending += ',';
        pending += BookColumns::Name(column).toUtf8();
    }
    pending += "\r\n";
    int written = 0;
    bool stopped = false;
    books.ReadRemainingRows([&](const RowValues& row) {
        for (int column = 0; column < BookColumns::Count; ++column) {
            if (column > 0)
                pending += ',';
            // An empty text is written "", NULL as nothing.
            const QVariant value = row.Value(indexes[column]);
            // The comma is already in place, so skipping the value keeps the later columns
            // aligned.
            if (value.isNull())
                continue;
            const QString text = DatabaseColumn::TextOf(value);
            // Only texts are guarded: the text -5 gains a leading apostrophe, a numeric -5 does
            // not.
            const bool isText = value.typeId() == QMetaType::QString;
            AppendValue(out, pending, isText ? CsvFormulaGuard::Neutralised(text) : text);
        }
        pending += "\r\n";
        if (pending.size() >= FlushAt)
            Write(out, pending);
        // The count rises on every row, but progress is asked only at 256, 512 and so on.
        stopped = ++written % ProgressEvery == 0 && progress && !progress(written);
        return !stopped;
    });
    // The unwritten rest is dropped on a stop; blocks flushed earlier stay on the device.
    if (stopped)
        return false;
    Write(out, pending);
    return true;
}
