#include "exchange/CsvReader.h"
#include "exchange/ExchangeError.h"

#include <QBuffer>
#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

struct ReadFile
{
    std::vector<std::vector<QString>> Records;
    std::vector<std::vector<bool>> Quoted;
    std::vector<qint64> Rows;
    char Delimiter = 0;
};

ReadFile Read(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    CsvReader reader(buffer);
    ReadFile file;
    file.Delimiter = reader.Delimiter();
    CsvRecord record;
    while (reader.ReadRecord(record)) {
        file.Records.push_back(record.Values);
        file.Quoted.push_back(record.Quoted);
        file.Rows.push_back(reader.RowNumber());
    }
    return file;
}

QString FailureOf(const QByteArray& bytes)
{
    try {
        Read(bytes);
    } catch (const ExchangeError& error) {
        return error.Message();
    }
    return QStringLiteral("(no failure)");
}

} // namespace

TEST(CsvReaderTest, QuotedValuesHoldDelimitersLineEndsAndQuotes)
{
    const ReadFile file = Read("a,b,c\r\n\"x, y\",\"line 1\r\nline 2\",\"say \"\"hi\"\"\"\r\n");
    ASSERT_EQ(file.Records.size(), 2u);
    EXPECT_THAT(file.Records[1], ElementsAre("x, y", "line 1\r\nline 2", "say \"hi\""));
    EXPECT_EQ(file.Delimiter, ',');
}

TEST(CsvReaderTest, ByteOrderMarkLineEndsAndBlankLines)
{
    // BOM skipped; CRLF, LF and CR all end a row; a blank line is a row of
    // its own for numbering but yields no record; no line end at the end.
    const ReadFile file = Read("\xEF\xBB\xBFh1,h2\r\n1,2\n\n3,4\r5,6");
    EXPECT_THAT(file.Records, ElementsAre(ElementsAre("h1", "h2"), ElementsAre("1", "2"), ElementsAre("3", "4"),
                                          ElementsAre("5", "6")));
    EXPECT_THAT(file.Rows, ElementsAre(1, 2, 4, 5));
}

// The file may end without a line end, whatever the last value is: the last
// record is read whole, an empty last value included.
TEST(CsvReaderTest, TheLastRecordNeedsNoLineEnd)
{
    const struct
    {
        const char* Bytes;
        std::vector<QString> LastRecord;
        std::vector<bool> LastQuoted;
    } cases[] = {
        {"a,b\n1,2", {"1", "2"}, {false, false}},  // no line end
        {"a,b\n1,", {"1", ""}, {false, false}},    // the last value left out
        {"a,b\n1,\"\"", {"1", ""}, {false, true}}, // the last value an empty text
        {"a,b\n,", {"", ""}, {false, false}},      // every value left out
        {"a,b\n1,\n", {"1", ""}, {false, false}},  // an empty last value, then a line end
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.Bytes);
        const ReadFile file = Read(test.Bytes);
        ASSERT_EQ(file.Records.size(), 2u);
        EXPECT_EQ(file.Records[1], test.LastRecord);
        EXPECT_EQ(file.Quoted[1], test.LastQuoted);
        EXPECT_THAT(file.Rows, ElementsAre(1, 2));
    }
}

TEST(CsvReaderTest, QuotedEmptyIsToldFromNothing)
{
    const ReadFile file = Read("a,b,c\n\"\",,x\n");
    EXPECT_THAT(file.Records[1], ElementsAre("", "", "x"));
    EXPECT_THAT(file.Quoted[1], ElementsAre(true, false, false));
}

TEST(CsvReaderTest, TabsWhenTheFirstLineHasMoreTabsThanCommas)
{
    const ReadFile file = Read("Title\tPrimary Author\nSmith, Jones\t\"Tab\there\"\n");
    EXPECT_EQ(file.Delimiter, '\t');
    EXPECT_THAT(file.Records[1], ElementsAre("Smith, Jones", "Tab\there"));
}

TEST(CsvReaderTest, NonAsciiTextAndValuesAcrossReadBlocks)
{
    // Values longer than a read block, and a CRLF split between two blocks.
    const QByteArray longValue(70000, 'x');
    const QByteArray split = QByteArray(65536 - 4, 'y'); // its CR ends the first read block, its LF begins the next
    const ReadFile file = Read("a\r\n" + split + "\r\n\"" + longValue + "\"\r\nÉmile Zola — 東京\r\n");
    ASSERT_EQ(file.Records.size(), 4u);
    EXPECT_EQ(file.Records[1][0], QString::fromLatin1(split));
    EXPECT_EQ(file.Records[2][0], QString::fromLatin1(longValue));
    EXPECT_EQ(file.Records[3][0], QStringLiteral("Émile Zola — 東京"));
    EXPECT_THAT(file.Rows, ElementsAre(1, 2, 3, 4));
}

// Values are decoded as Qt reads UTF-8, wherever a character falls after a
// run of ASCII; a byte order mark that begins a value, past the file's own,
// is a character of it.
TEST(CsvReaderTest, ValuesDecodeEveryCharacterWhereverItFalls)
{
    // Every character up to the end of the first plane beyond the 16-bit
    // range: the file's values are kept under 4 MB.
    QString everyCodePoint;
    for (char32_t codePoint = 1; codePoint < 0x20000; ++codePoint)
        if (!QChar::isSurrogate(codePoint) && codePoint != u'"' && codePoint != u',' && codePoint != u'\n'
            && codePoint != u'\r')
            everyCodePoint += QString::fromUcs4(&codePoint, 1);
    std::vector<QString> values{everyCodePoint, QString(QChar(0xFEFF)) + u'x'};
    for (const QString& character : {QStringLiteral("é"), QStringLiteral("東"), QStringLiteral("📚")})
        for (const int at : {0, 15, 16, 17, 40})
            values.push_back(QString(40, u'a').insert(at, character));
    QByteArray file = "header\n";
    for (const QString& value : values)
        file += value.toUtf8() + '\n';

    const ReadFile read = Read(file);

    ASSERT_EQ(read.Records.size(), values.size() + 1);
    for (std::size_t at = 0; at < values.size(); ++at)
        EXPECT_EQ(read.Records[at + 1], std::vector<QString>{values[at]}) << at;
}

// A Latin-1 "Ü", a lone continuation byte, an overlong "/", a surrogate, a
// code point past U+10FFFF, a sequence cut off at the end of the value: each
// is refused after any run of ASCII.
TEST(CsvReaderTest, BytesThatAreNotUtf8AreRefusedWhereverTheyFall)
{
    const QByteArray broken[] = {"\xDC", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
    for (const QByteArray& bytes : broken)
        for (const int ascii : {0, 5, 16, 17, 31})
            EXPECT_THAT(FailureOf("a,b\n" + QByteArray(ascii, 'a') + bytes + ",x\n").toStdString(),
                        HasSubstr("Row 2: the text is not UTF-8"))
                << bytes.toHex().constData() << " " << ascii;
}

TEST(CsvReaderTest, FaultsNameTheRow)
{
    EXPECT_EQ(FailureOf("a,b\n1,2\n\"open,3\n4,5\n"),
              QStringLiteral("Row 3: the quote opened on line 3 never closes."));
    EXPECT_THAT(FailureOf("a,b\nMis\xE9rables,2\n").toStdString(), HasSubstr("Row 2: the text is not UTF-8"));
    EXPECT_THAT(FailureOf("\xFF\xFE"
                          "a\0,\0b\0")
                    .toStdString(),
                HasSubstr("UTF-16"));
    EXPECT_THAT(FailureOf(QByteArray("PK\x03\x04\0\0binary", 12)).toStdString(), HasSubstr("not a CSV"));
}

// No text file holds a NUL: one past the first block, where the start of the
// file no longer tells, is refused with its row, in a value or between them.
TEST(CsvReaderTest, ANulAnywhereIsRefusedWithItsRow)
{
    QByteArray rows = "a,b\n";
    while (rows.size() < 70 * 1024)
        rows += "Emma,Jane Austen\n";
    const qsizetype row = rows.count('\n') + 1;
    for (const QByteArray& faulty : {QByteArray("Em\0ma,x\n", 8), QByteArray("\0,x\n", 4), QByteArray("x,\"\0\"\n", 6)})
        EXPECT_THAT(FailureOf(rows + faulty).toStdString(),
                    HasSubstr(QStringLiteral("Row %1: ").arg(row).toStdString() + "a NUL character"))
            << faulty.toHex().constData();
}
