/*
 * Turns the text of a settings file into optional printer settings and applies those that are
 * present. ReadPrinterSetupFile fetches the text, ParsePrinterSetup splits it into keys and
 * values, and ApplyPrinterSetup calls a printer setter for each setting found. Each value parser
 * answers nothing for a word it does not know, and Take then keeps what was there, so a bad line
 * never undoes a good one.
 */
#include "reports/PrinterSetup.h"

#include "platform/files/RegularFile.h"

#include <QDir>
#include <QStringList>

namespace {
bool Is(const QString& value, const char* word)
{
    return value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

std::optional<QPageLayout::Orientation> ParseOrientation(const QString& value)
{
    if (Is(value, "portrait"))
        return QPageLayout::Portrait;
    if (Is(value, "landscape"))
        return QPageLayout::Landscape;
    return std::nullopt;
}

std::optional<QPageSize::PageSizeId> ParsePaper(const QString& value)
{
    for (int id = 0; id < QPageSize::LastPageSize; ++id) {
        const auto pageSize = static_cast<QPageSize::PageSizeId>(id);
        // Compares with Qt's key for the size, so "a4" finds A4. Custom is passed over because it
        // names no measurements of its own.
        if (id != QPageSize::Custom && QPageSize::key(pageSize).compare(value, Qt::CaseInsensitive) == 0)
            return pageSize;
    }
    return std::nullopt;
}

std::optional<int> ParseCopies(const QString& value)
{
    bool ok = false;
    const int copies = value.toInt(&ok);
    // toInt answers 0 on failure, so ok is tested as well. "2x", an empty value, 0 and 1000 are
    // all refused.
    if (ok && copies >= 1 && copies <= 999)
        return copies;
    return std::nullopt;
}

std::optional<bool> ParseYesNo(const QString& value)
{
    if (Is(value, "yes"))
        return true;
    if (Is(value, "no"))
        return false;
    return std::nullopt;
}

std::optional<QPrinter::DuplexMode> ParseDuplex(const QString& value)
{
    if (Is(value, "none"))
        return QPrinter::DuplexNone;
    if (Is(value, "long"))
        return QPrinter::DuplexLongSide;
    if (Is(value, "short"))
        return QPrinter::DuplexShortSide;
    if (Is(value, "auto"))
        return QPrinter::DuplexAuto;
    return std::nullopt;
}

std::optional<QPrinter::ColorMode> ParseColor(const QString& value)
{
    if (Is(value, "color"))
        return QPrinter::Color;
    if (Is(value, "grayscale"))
        return QPrinter::GrayScale;
    return std::nullopt;
}

// A later valid line replaces an earlier one; an invalid one changes nothing.
template <typename Value>
void Take(std::optional<Value>& setting, const std::optional<Value>& parsed)
{
    // After "copies = 5", a line "copies = 0" parses to nothing and the 5 stays.
    if (parsed)
        setting = parsed;
}

void ParseLine(const QString& key, const QString& value, PrinterSetup& setup)
{
    // An empty printer name is turned into nothing here, as no parser would refuse it; "printer ="
    // thus keeps an earlier name. A key that matches no branch is dropped silently.
    if (Is(key, "printer"))
        Take(setup.PrinterName, value.isEmpty() ? std::nullopt : std::optional<QString>(value));
    else if (Is(key, "orientation"))
        Take(setup.Orientation, ParseOrientation(value));
    else if (Is(key, "paper"))
        Take(setup.Paper, ParsePaper(value));
    else if (Is(key, "copies"))
        Take(setup.Copies, ParseCopies(value));
    else if (Is(key, "collate"))
        Take(setup.Collate, ParseYesNo(value));
    else if (Is(key, "duplex"))
        Take(setup.Duplex, ParseDuplex(value));
    else if (Is(key, "color"))
        Take(setup.Color, ParseColor(value));
}
} // namespace

PrinterSetup ParsePrinterSetup(const QString& settings)
{
    PrinterSetup setup;
    for (const QString& rawLine : settings.split(u'\n')) {
        // Trimming also takes off the carriage return that a Windows line ending leaves after the
        // split.
        const QString line = rawLine.trimmed();
        // Only the first "=" divides the line, so a value may hold more of them: "printer = Lab =
        // 2" names the printer "Lab = 2".
        const qsizetype equals = line.indexOf(u'=');
        if (line.startsWith(u'#') || equals < 0)
            continue;
        ParseLine(line.left(equals).trimmed(), line.mid(equals + 1).trimmed(), setup);
    }
    return setup;
}

void ApplyPrinterSetup(const PrinterSetup& setup, QPrinter& printer)
{
    // Choosing a printer brings its own defaults, so it goes first.
    if (setup.PrinterName)
        printer.setPrinterName(*setup.PrinterName);
    if (setup.Orientation)
        printer.setPageOrientation(*setup.Orientation);
    if (setup.Paper)
        printer.setPageSize(QPageSize(*setup.Paper));
    if (setup.Copies)
        printer.setCopyCount(*setup.Copies);
    if (setup.Collate)
        printer.setCollateCopies(*setup.Collate);
    if (setup.Duplex)
        printer.setDuplex(*setup.Duplex);
    if (setup.Color)
        printer.setColorMode(*setup.Color);
}

QString PrinterSetupFile()
{
    return QDir::current().filePath(QStringLiteral("PrinterSetup.txt"));
}

std::optional<QString> ReadPrinterSetupFile(const QString& path)
{
    std::optional<FileStart> start = ReadRegularFile(path, MaxPrinterSetupBytes);
    if (!start)
        return std::nullopt;
    QByteArray& bytes = start->Bytes;
    // A cut line could still look valid, "copies = 12" becoming "copies = 1", so everything after
    // the last line break goes. Without a line break lastIndexOf answers -1, the text becomes
    // empty and no setting is taken.
    if (!start->Whole)
        bytes.truncate(bytes.lastIndexOf('\n') + 1);
    // Editors on Windows like to start a UTF-8 file with a byte order mark,
    // which would otherwise stick to the first key.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    return QString::fromUtf8(bytes);
}
