#include "reports/BooksCsvFile.h"

#include "exchange/BooksCsvWriter.h"
#include "exchange/ExchangeError.h"
#include "platform/files/OutputError.h"
#include "platform/files/ReplacingFile.h"
#include "reports/BookQuery.h"

#include <QFile>

bool WriteAllBooksToCsvFile(Database& library, const QString& target, const std::function<bool(int written)>& progress)
{
    ReplacingFile file(target);
    // The writer's stream finds its own failed writes when the file is
    // committed; the device over it only passes the bytes on.
    QFile out;
    if (!out.open(file.Stream(), QIODevice::WriteOnly))
        throw OutputError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    try {
        if (!WriteBooksCsv(*SelectBooksInReportOrder(library), out, progress))
            return false;
    } catch (const ExchangeError& error) {
        throw OutputError(error.Message());
    }
    if (!out.flush())
        throw OutputError(QStringLiteral("Cannot write %1: %2").arg(target, out.errorString()));
    out.close();
    file.Commit();
    return true;
}
