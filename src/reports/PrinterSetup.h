#pragma once

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QString>
#include <optional>

// Printer settings that a "PrinterSetup.txt" in the working directory may
// preselect for the printed report. The program only reads the file.
//
// The text is plain "key = value" lines; keys ignore case, blanks around keys
// and values are dropped, lines starting with "#" are comments. Lines without
// "=", unknown keys and values that do not fit their key are skipped; of a key
// given twice the later line counts. The keys (see docs/PrinterSetup.md):
//     printer      the printer's name as the system lists it
//     orientation  portrait | landscape
//     paper        a PostScript paper name such as Letter, Legal, A4, A3
//     copies       a number from 1 to 999
//     collate      yes | no
//     duplex       none | long | short | auto
//     color        color | grayscale
struct PrinterSetup
{
    std::optional<QString> PrinterName;
    std::optional<QPageLayout::Orientation> Orientation;
    std::optional<QPageSize::PageSizeId> Paper;
    std::optional<int> Copies;
    std::optional<bool> Collate;
    std::optional<QPrinter::DuplexMode> Duplex;
    std::optional<QPrinter::ColorMode> Color;

    bool operator==(const PrinterSetup&) const = default;
};

// A larger file is read only up to this size, its last cut line dropped.
constexpr qint64 MaxPrinterSetupBytes = 64 * 1024;

PrinterSetup ParsePrinterSetup(const QString& settings);

// Sets what the setup names and leaves everything else at the printer's own
// settings. A printer name the system does not know is passed over.
void ApplyPrinterSetup(const PrinterSetup& setup, QPrinter& printer);

// "PrinterSetup.txt" in the process's working directory.
QString PrinterSetupFile();

// The file's text, or nothing when it does not exist or cannot be read. Only
// a regular file is read, never waited on: a named pipe or a device under
// the name counts as no file (ReadRegularFile).
std::optional<QString> ReadPrinterSetupFile(const QString& path);
