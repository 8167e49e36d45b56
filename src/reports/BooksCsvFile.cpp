#include "reports/BooksCsvFile.h"

#include "exchange/BooksCsvWriter.h"
#include "exchange/ExchangeError.h"
#include "reports/BookQuery.h"
#include "reports/OutputError.h"
#include "reports/ReplacingFile.h"

#include <QFile>

bool WriteAllBooksToCsvFile(Database& library, const QString& target, const std::function<bool(int written)>& progress)
{
    ReplacingFile file(target);
    QFile out(file.TemporaryPath());
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw OutputError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    try {
        if (!WriteBooksCsv(*SelectBooksInReportOrder(library), out, progress))
            return false;
    } catch (const ExchangeError& error) {
        throw OutputError(error.Message());
    }
    // Closing flushes; only a file that is whole on disk replaces the target.
    if (!out.flush())
        throw OutputError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    out.close();
    file.Commit();
    return true;
}
