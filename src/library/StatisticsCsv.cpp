/*
 * Builds the whole CSV text in memory, then writes it through a QFile laid over the
 * ReplacingFile's stream. Commit comes last, so an exception on the way leaves the target as it
 * was.
 */
#include "library/StatisticsCsv.h"

#include "exchange/CsvFormulaGuard.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"

#include <QFile>
#include <QStringList>

namespace {

// A value a spreadsheet reads back as it is: quoted where it holds a comma,
// a quote or a line end, and never run as a formula.
QString CsvValue(const QString& text)
{
    // Guarded first, because the quoting test must see the text that is really written.
    QString value = CsvFormulaGuard::Neutralised(text);
    if (!value.contains(u',') && !value.contains(u'"') && !value.contains(u'\n') && !value.contains(u'\r'))
        return value;
    // Inner quotes are doubled before the outer pair goes on: a "b", c becomes "a ""b"", c".
    value.replace(u'"', QStringLiteral("\"\""));
    return u'"' + value + u'"';
}

QByteArray CsvLine(const QStringList& values)
{
    QStringList cells;
    for (const QString& value : values)
        cells << CsvValue(value);
    return (cells.join(u',') + QStringLiteral("\r\n")).toUtf8();
}

} // namespace

void WriteStatisticsCsv(const LibraryStatistics::Statistics& statistics, const QString& target)
{
    ReplacingFile file(target);
    QFile out;
    if (!out.open(file.Stream(), QIODevice::WriteOnly))
        throw OutputError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    QByteArray content = CsvLine(
        {QStringLiteral("Chart"), QStringLiteral("Value"), QStringLiteral("Books"), QStringLiteral("Spellings")});
    for (const LibraryStatistics::StatisticsLine& line : LibraryStatistics::Lines(statistics))
        content += CsvLine({line.Section, line.Value, QString::number(line.Books), QString::number(line.Spellings)});
    // The flush brings out errors that buffering would hide, while they can still prevent the
    // Commit.
    if (out.write(content) != content.size() || !out.flush())
        throw OutputError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    out.close();
    file.Commit();
}
