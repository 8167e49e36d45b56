#include "FuzzCheck.h"

#include "reports/PrinterSetup.h"

#include <cstddef>
#include <cstdint>

// The text of a PrinterSetup.txt, whatever it holds, gives settings within
// what the format allows, and the later of two lines counts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const PrinterSetup setup = ParsePrinterSetup(text);

    FuzzCheck(!setup.PrinterName || !setup.PrinterName->isEmpty(), "a printer is named by a text");
    FuzzCheck(!setup.Copies || (*setup.Copies >= 1 && *setup.Copies <= 999), "copies are 1 to 999");
    FuzzCheck(!setup.Paper || *setup.Paper != QPageSize::Custom, "paper is a standard size");
    // Read twice, every key's last line is one of the second reading.
    FuzzCheck(ParsePrinterSetup(text + u'\n' + text) == setup, "the later line of a key counts");
    return 0;
}
