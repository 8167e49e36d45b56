/*
 * Proves that a finished .xlsx file holds a sheet's rows by reading that sheet back. The file is
 * mapped into memory, and ZipView follows the zip's end record, directory entry and local header
 * to the sheet's data. SheetXmlScan then takes the XML, in one piece when stored or through
 * Inflate when deflated, and keeps just a row count and a few last characters, so the inflated XML
 * is never held whole. CheckWrittenSheet compares the result with what the caller wrote and
 * reports a mismatch through Fail.
 */
#include "reports/XlsxCheck.h"

#include "platform/files/OutputError.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstring>
#include <string_view>
#include <zlib.h>

namespace {
// The parts of a zip file that lead to one member's data (APPNOTE 4.3).
constexpr quint32 EndOfDirectorySignature = 0x06054b50;
constexpr quint32 DirectoryEntrySignature = 0x02014b50;
constexpr quint32 LocalHeaderSignature = 0x04034b50;
constexpr qsizetype EndOfDirectorySize = 22;
constexpr qsizetype DirectoryEntrySize = 46;
constexpr qsizetype LocalHeaderSize = 30;
constexpr int Stored = 0;
constexpr int Deflated = 8;

struct Member
{
    // Stays -1 until a member is found, which matches neither Stored nor Deflated.
    int Method = -1;
    qsizetype Offset = 0;
    // The length as it lies in the file, so for a deflated member the compressed one.
    qsizetype Size = 0;
};

// Borrows the bytes, so their owner must outlive it. Read16 and Read32 give 0 beyond the end, and
// as no signature is 0, a lookup led outside the file finds nothing.
class ZipView
{
public:
    explicit ZipView(QByteArrayView bytes) : bytes_(bytes) {}

    // Nothing (Method -1) when the file holds no such member or is no zip.
    Member Find(std::string_view name) const
    {
        const qsizetype end = EndOfDirectory();
        if (end < 0)
            return {};
        qsizetype entry = Read32(end + 16);
        for (int count = Read16(end + 10); count > 0 && Fits(entry, DirectoryEntrySize); --count) {
            if (Read32(entry) != DirectoryEntrySignature)
                return {};
            const qsizetype nameLength = Read16(entry + 28);
            // Name, extra field and comment vary in length: an entry at 1000 with a 24-byte name
            // and neither of the others is followed by one at 1070 (1000 + 46 + 24).
            const qsizetype next = entry + DirectoryEntrySize + nameLength + Read16(entry + 30) + Read16(entry + 32);
            if (Fits(entry + DirectoryEntrySize, nameLength)
                && std::string_view(bytes_.data() + entry + DirectoryEntrySize, std::size_t(nameLength)) == name)
                return Data(Read16(entry + 10), Read32(entry + 20), Read32(entry + 42));
            entry = next;
        }
        return {};
    }

    QByteArrayView Bytes(const Member& member) const { return bytes_.sliced(member.Offset, member.Size); }

private:
    qsizetype EndOfDirectory() const
    {
        // Behind it only a comment of at most 65,535 bytes.
        const qsizetype earliest = std::max<qsizetype>(0, bytes_.size() - EndOfDirectorySize - 0xFFFF);
        // Searches backwards from the last place the record fits. With fewer than 22 bytes the
        // start is negative and the loop does not run.
        for (qsizetype at = bytes_.size() - EndOfDirectorySize; at >= earliest; --at)
            if (Read32(at) == EndOfDirectorySignature)
                return at;
        return -1;
    }

    Member Data(int method, qsizetype size, qsizetype header) const
    {
        if (!Fits(header, LocalHeaderSize) || Read32(header) != LocalHeaderSignature)
            return {};
        // The name and extra field are measured again here, as the local extra field may differ in
        // length from the directory's. The size comes from the directory, since a local header may
        // leave it 0.
        const qsizetype data = header + LocalHeaderSize + Read16(header + 26) + Read16(header + 28);
        if (!Fits(data, size))
            return {};
        return {method, data, size};
    }

    bool Fits(qsizetype at, qsizetype length) const { return at >= 0 && length >= 0 && at + length <= bytes_.size(); }
    quint32 Read16(qsizetype at) const { return Fits(at, 2) ? Byte(at) | Byte(at + 1) << 8 : 0; }
    // Zip numbers are little-endian: the bytes 50 4B 05 06 read as 0x06054B50.
    quint32 Read32(qsizetype at) const { return Fits(at, 4) ? Read16(at) | Read16(at + 2) << 16 : 0; }
    quint32 Byte(qsizetype at) const { return static_cast<unsigned char>(bytes_[at]); }

    QByteArrayView bytes_;
};

// Counts the rows of a sheet's XML as it streams past, and keeps its end.
class SheetXmlScan
{
public:
    void Add(std::string_view text)
    {
        // A row tag may be cut between two pieces: what is carried over is
        // too short to hold one, so every tag found across the joint is new.
        std::string joint = carried_;
        joint.append(text.substr(0, RowStart.size() - 1));
        rows_ += Count(joint) + Count(text);
        // A piece shorter than four characters keeps the joint instead, so a tag spread over three
        // or more pieces is still found.
        carried_ =
            text.size() >= RowStart.size() - 1 ? std::string(text.substr(text.size() - (RowStart.size() - 1))) : joint;
        KeepLast(carried_, RowStart.size() - 1);
        // Old and new ends are joined before trimming, so a closing tag split between pieces is
        // still recognised.
        tail_.append(text.substr(text.size() - std::min(text.size(), Ending.size())));
        KeepLast(tail_, Ending.size());
    }
    int Rows() const { return rows_; }
    bool EndsWhole() const { return std::string_view(tail_).ends_with(Ending); }

private:
    static int Count(std::string_view text)
    {
        int count = 0;
        for (std::size_t at = text.find(RowStart); at != std::string_view::npos; at = text.find(RowStart, at + 1))
            ++count;
        return count;
    }

    static void KeepLast(std::string& text, std::size_t length)
    {
        text.erase(0, text.size() - std::min(text.size(), length));
    }

    // The space keeps other tags that begin alike, such as <rowBreaks, out of the count.
    static constexpr std::string_view RowStart = "<row ";
    static constexpr std::string_view Ending = "</worksheet>";
    std::string carried_;
    std::string tail_;
    int rows_ = 0;
};

// False when the data is no whole deflate stream.
bool Inflate(QByteArrayView compressed, SheetXmlScan& scan)
{
    z_stream stream{};
    // Negative window bits mean raw deflate: zip members carry no zlib header.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
        return false;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    stream.avail_in = static_cast<uInt>(compressed.size());
    std::string out(1 << 18, '\0');
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = static_cast<uInt>(out.size());
        // Input cut short ends the loop too: once inflate can make no progress it returns
        // Z_BUF_ERROR, which is not Z_STREAM_END.
        result = inflate(&stream, Z_NO_FLUSH);
        scan.Add(std::string_view(out.data(), out.size() - stream.avail_out));
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

[[noreturn]] void Fail(const QString& shownName, const QString& what)
{
    throw OutputError(
        QStringLiteral("The spreadsheet %1 was not written whole: %2").arg(QDir::toNativeSeparators(shownName), what));
}
} // namespace

void CheckWrittenSheet(const QString& file, const QString& shownName, int sheet, int rows)
{
    QFile written(file);
    if (!written.open(QIODevice::ReadOnly))
        Fail(shownName, written.errorString());
    // The mapping goes when written is destroyed, so the view and the member's bytes must not
    // outlast it.
    const uchar* mapped = written.map(0, written.size());
    if (!mapped)
        Fail(shownName, written.errorString());
    const ZipView zip(QByteArrayView(reinterpret_cast<const char*>(mapped), written.size()));
    const std::string name = "xl/worksheets/sheet" + std::to_string(sheet) + ".xml";
    const Member member = zip.Find(name);
    SheetXmlScan scan;
    if (member.Method == Stored)
        scan.Add(std::string_view(zip.Bytes(member).data(), std::size_t(member.Size)));
    else if (member.Method != Deflated || !Inflate(zip.Bytes(member), scan))
        Fail(shownName, QStringLiteral("its sheet cannot be read back"));
    // Both tests are needed: rows lost in the middle can still be followed by the closing tag, and
    // a cut after the last row leaves the count right.
    if (!scan.EndsWhole() || scan.Rows() != rows)
        Fail(shownName, QStringLiteral("%1 of %2 rows reached the sheet").arg(scan.Rows()).arg(rows));
}
