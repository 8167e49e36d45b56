#include "exchange/BooksCsvWriter.h"

#include "exchange/BookColumns.h"
#include "exchange/CsvFormulaGuard.h"
#include "exchange/ExchangeError.h"
#include "platform/db/DatabaseColumn.h"
#include "platform/db/RowSet.h"

#include <QIODevice>
#include <array>

namespace {

constexpr int ProgressEvery = 256;
constexpr qsizetype FlushAt = 256 * 1024;

bool NeedsQuotes(QByteArrayView value)
{
    if (value.isEmpty())
        return true;
    if (value.front() == ' ' || value.back() == ' ' || value.front() == '\t' || value.back() == '\t')
        return true;
    for (const char byte : value) {
        if (byte == ',' || byte == '"' || byte == '\n' || byte == '\r')
            return true;
    }
    return false;
}

void AppendValue(QByteArray& line, QByteArrayView value)
{
    if (!NeedsQuotes(value)) {
        line += value;
        return;
    }
    line += '"';
    for (const char byte : value) {
        if (byte == '"')
            line += '"';
        line += byte;
    }
    line += '"';
}

void Write(QIODevice& out, QByteArray& pending)
{
    if (out.write(pending) != pending.size())
        throw ExchangeError(QStringLiteral("The CSV file could not be written: %1").arg(out.errorString()));
    pending.clear();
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
            if (value.isNull())
                continue;
            const QString text = DatabaseColumn::TextOf(value);
            const bool isText = value.typeId() == QMetaType::QString;
            AppendValue(pending, (isText ? CsvFormulaGuard::Neutralised(text) : text).toUtf8());
        }
        pending += "\r\n";
        if (pending.size() >= FlushAt)
            Write(out, pending);
        stopped = ++written % ProgressEvery == 0 && progress && !progress(written);
        return !stopped;
    });
    if (stopped)
        return false;
    Write(out, pending);
    return true;
}
