/*
 * Checks the way printer settings travel from a text file to a QPrinter. ReadPrinterSetupFile
 * gives the text or nullopt, ParsePrinterSetup turns its key=value lines into optional fields, and
 * ApplyPrinterSetup puts the fields that are set on the printer. Bad input shows up as a field
 * left unset, not as an error. The parsing table works on strings alone, while the file tests
 * first write into a temporary folder and then read by path.
 */
#include "reports/PrinterSetup.h"

#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <fcntl.h>
#include <future>
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Starts from a setup with nothing set and lets the caller fill in fields. The parameter is a
// plain function pointer, so only lambdas without captures convert to it.
PrinterSetup With(void (*set)(PrinterSetup&))
{
    PrinterSetup setup;
    set(setup);
    return setup;
}
} // namespace

// Found by the test framework through the argument's namespace.
static void PrintTo(const PrinterSetup& setup, std::ostream* out)
{
    *out << "{printer " << setup.PrinterName.value_or(QStringLiteral("-")).toStdString() << ", orientation "
         << (setup.Orientation ? int(*setup.Orientation) : -1) << ", paper " << (setup.Paper ? int(*setup.Paper) : -1)
         << ", copies " << setup.Copies.value_or(-1) << ", collate " << (setup.Collate ? int(*setup.Collate) : -1)
         << ", duplex " << (setup.Duplex ? int(*setup.Duplex) : -1) << ", color "
         << (setup.Color ? int(*setup.Color) : -1) << "}";
}

TEST(PrinterSetupTest, ParsesKnownKeysAndSkipsWhatItDoesNotUnderstand)
{
    const struct
    {
        const char* Text;
        // An expected {} means the text set nothing. For copies, 3 is taken but 0 and 1000 are
        // not, and a bad later line leaves an earlier good one standing: copies=2 then copies=zero
        // stays 2.
        PrinterSetup Expected;
    } cases[] = {
        {"", {}},
        {"printer = Office Laser 2", With([](PrinterSetup& s) { s.PrinterName = QStringLiteral("Office Laser 2"); })},
        {"printer =", {}},
        {"ORIENTATION=Landscape", With([](PrinterSetup& s) { s.Orientation = QPageLayout::Landscape; })},
        {"orientation=portrait", With([](PrinterSetup& s) { s.Orientation = QPageLayout::Portrait; })},
        {"orientation=sideways", {}},
        {"paper=a4", With([](PrinterSetup& s) { s.Paper = QPageSize::A4; })},
        {"  paper  =  Letter  ", With([](PrinterSetup& s) { s.Paper = QPageSize::Letter; })},
        {"paper=Custom", {}},
        {"paper=Tablecloth", {}},
        {"copies=3", With([](PrinterSetup& s) { s.Copies = 3; })},
        {"copies=0", {}},
        {"copies=1000", {}},
        {"copies=two", {}},
        {"collate=no", With([](PrinterSetup& s) { s.Collate = false; })},
        {"collate=maybe", {}},
        {"duplex=long", With([](PrinterSetup& s) { s.Duplex = QPrinter::DuplexLongSide; })},
        {"duplex=short", With([](PrinterSetup& s) { s.Duplex = QPrinter::DuplexShortSide; })},
        {"color=grayscale", With([](PrinterSetup& s) { s.Color = QPrinter::GrayScale; })},
        {"# orientation=landscape", {}},
        {"orientation landscape", {}},
        {"margins=1in", {}},
        {"copies=2\ncopies=5", With([](PrinterSetup& s) { s.Copies = 5; })},
        {"copies=2\ncopies=zero", With([](PrinterSetup& s) { s.Copies = 2; })},
        {"orientation=landscape\r\ncopies=2\r\n", With([](PrinterSetup& s) {
             // The carriage return before each line feed must not stay in the value, or the
             // orientation would be compared as "landscape" plus a stray character.
             s.Orientation = QPageLayout::Landscape;
             s.Copies = 2;
         })},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParsePrinterSetup(QString::fromUtf8(text)), expected) << "for \"" << text << '"';
}

// Duplex printing is left out: the PDF printer of the tests has none to set.
TEST(PrinterSetupTest, AppliesWhatTheSetupNames)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    PrinterSetup setup;
    // If this name were to move the printer away from PDF output, the first check below would
    // fail.
    setup.PrinterName = QStringLiteral("No Such Printer Anywhere");
    setup.Orientation = QPageLayout::Landscape;
    setup.Paper = QPageSize::A4;
    setup.Copies = 3;
    setup.Collate = false;
    setup.Color = QPrinter::GrayScale;

    ApplyPrinterSetup(setup, printer);

    EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat) << "an unknown printer is passed over";
    EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Landscape);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_FALSE(printer.collateCopies());
    EXPECT_EQ(printer.colorMode(), QPrinter::GrayScale);
}

TEST(PrinterSetupTest, ReadsAFileThatStartsWithAByteOrderMark)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("PrinterSetup.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The literal is in two pieces because a hex escape takes as many hex digits as follow:
    // joined, the c of "copies" would be read as part of \xBF.
    file.write("\xEF\xBB\xBF"
               "copies=2\r\n");
    // Closing flushes the buffered bytes, which the read by path would otherwise miss.
    file.close();

    EXPECT_EQ(ParsePrinterSetup(ReadPrinterSetupFile(path).value_or(QString())).Copies, 2);
}

TEST(PrinterSetupTest, ReadsTheFileUpToItsSizeLimitWithoutACutLine)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("PrinterSetup.txt"));
    // Nothing has been written yet, so a missing file must give nullopt and not an empty text.
    EXPECT_EQ(ReadPrinterSetupFile(path), std::nullopt);

    // The limit falls inside the last line, right after "copies=9".
    const QByteArray first = "orientation=landscape\n";
    const QByteArray last = "copies=9999\n";
    // The 8 is the length of "copies=9" and the 2 stands for '#' and the line feed. With a limit
    // of 1000, first has 22 bytes, the dashes number 968 and the comment has 970, so 22 + 970 + 8
    // ends exactly at the limit.
    const QByteArray comment = '#' + QByteArray(MaxPrinterSetupBytes - first.size() - 8 - 2, '-') + '\n';
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(first + comment + last);
    file.close();

    const std::optional<QString> text = ReadPrinterSetupFile(path);
    ASSERT_TRUE(text.has_value());
    // The whole started line is dropped, which leaves the text 8 short of the limit. All of it is
    // ASCII, so characters and bytes count alike.
    EXPECT_EQ(text->size(), first.size() + comment.size());
    const PrinterSetup setup = ParsePrinterSetup(*text);
    EXPECT_EQ(setup.Orientation, QPageLayout::Landscape);
    // A plain cut would leave "copies=9", a valid line with a number the file never held.
    EXPECT_EQ(setup.Copies, std::nullopt);
}

// Opening a named pipe for reading waits for a writer, for ever if none
// comes: the window would never answer again. Only regular files are read.
TEST(PrinterSetupTest, ANamedPipeOrADeviceIsNoSettingsFile)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("PrinterSetup.txt"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString device = folder.filePath(QStringLiteral("device.txt"));
    // Reading /dev/zero never reaches an end, and the link shows that the target of a path counts,
    // not the name in the folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), device));

    for (const QString& path : {pipe, device, folder.path()}) {
        SCOPED_TRACE(path.toStdString());
        // The read gets a thread of its own so that the test can give up on it. Without
        // launch::async it could be deferred until get(), and wait_for would never report it
        // ready.
        auto read = std::async(std::launch::async, [&] { return ReadPrinterSetupFile(path); });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // A writer that comes and goes lets the stuck reader end.
            ::close(::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK));
            // Leaving the test destroys the future, which waits for its thread; that is why the
            // pipe's reader had to be released first.
            FAIL() << "the read waited";
        }
        EXPECT_EQ(read.get(), std::nullopt);
    }
}
