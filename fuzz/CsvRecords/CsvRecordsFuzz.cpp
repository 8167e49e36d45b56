#include "FuzzCheck.h"

#include "exchange/CsvReader.h"
#include "exchange/ExchangeError.h"

#include <QBuffer>
#include <cstddef>
#include <cstdint>

// Any bytes read as CSV give records of decoded values, each knowing whether
// it was quoted, row numbers that only grow and a position within the file,
// or a refusal of the file.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        CsvReader reader(device);
        CsvRecord record;
        qint64 lastRow = 0;
        while (reader.ReadRecord(record)) {
            FuzzCheck(!record.Values.empty() && record.Values.size() == record.Quoted.size(),
                      "a record has values, each quoted or not");
            FuzzCheck(reader.RowNumber() > lastRow, "rows are numbered upwards");
            lastRow = reader.RowNumber();
            FuzzCheck(reader.BytesRead() <= static_cast<qint64>(size), "reading stays within the file");
        }
        FuzzCheck(reader.BytesRead() == static_cast<qint64>(size), "the whole file is read");
    } catch (const ExchangeError&) {
        // A file that is not CSV text is told so: an answer too.
    }
    return 0;
}
