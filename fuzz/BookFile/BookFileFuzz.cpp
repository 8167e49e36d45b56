#include "FuzzCheck.h"

#include "exchange/BookFile.h"
#include "exchange/ExchangeError.h"

#include <QBuffer>
#include <QDate>
#include <cstddef>
#include <cstdint>

// A file offered for import, whatever it holds, is read row by row into
// books as the library holds them or into refusals with a reason, or is
// refused as a whole; nothing else may come of it.

namespace {

bool HoldsItsKind(const QVariant& value, BookColumns::Kind kind)
{
    if (!value.isValid())
        return true;
    switch (kind) {
    case BookColumns::Kind::Text: return value.typeId() == QMetaType::QString;
    case BookColumns::Kind::WholeNumber: return value.typeId() == QMetaType::LongLong;
    case BookColumns::Kind::Date:
        return value.typeId() == QMetaType::QString
               && QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd")).isValid();
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    try {
        BookFile file(device);
        FileBook book;
        qint64 lastRow = 1;
        while (file.Next(book)) {
            FuzzCheck(book.Row > lastRow, "rows are numbered upwards from the header's");
            lastRow = book.Row;
            if (!book.Refusal.isEmpty())
                continue;
            FuzzCheck(!book.Values[BookColumns::BookName].toString().isEmpty(), "a book has a title");
            for (int column = 0; column < BookColumns::Count; ++column)
                FuzzCheck(HoldsItsKind(book.Values[static_cast<std::size_t>(column)], BookColumns::KindOf(column)),
                          "every value is of its column's kind");
        }
    } catch (const ExchangeError&) {
        // A file that cannot be read as books is told so: an answer too.
    }
    return 0;
}
