#include "platform/db/Utf8.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

// The UTF-16 the decoder makes of the bytes, or nothing when it finds them
// not UTF-8.
std::optional<QString> Decoded(const QByteArray& utf8)
{
    const std::string_view text(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    std::vector<char16_t> out(text.size());
    const std::optional<std::size_t> written = Utf8::ToUtf16(text, out.data());
    if (!written)
        return std::nullopt;
    return QString(reinterpret_cast<const QChar*>(out.data()), static_cast<qsizetype>(*written));
}

} // namespace

// ASCII is widened in blocks of sixteen bytes, so every character length is
// tried at every place in and across a block.
TEST(Utf8, DecodesAsQtDoesWhereverTheCharactersFall)
{
    for (const QString& character : {QStringLiteral("é"), QStringLiteral("東"), QStringLiteral("📚")}) {
        for (int at = 0; at <= 40; ++at) {
            QString text = QString(40, u'a') + QStringLiteral("Z");
            text.insert(at, character);
            const QByteArray utf8 = text.toUtf8();
            EXPECT_EQ(Decoded(utf8), text) << at;
        }
    }

    QString everyCodePoint;
    for (char32_t codePoint = 1; codePoint <= 0x10FFFF; ++codePoint)
        if (!QChar::isSurrogate(codePoint))
            everyCodePoint += QString::fromUcs4(&codePoint, 1);
    EXPECT_EQ(Decoded(everyCodePoint.toUtf8()), everyCodePoint);
    // A byte order mark is kept; dropping it is the caller's choice.
    EXPECT_EQ(Decoded("\xEF\xBB\xBFx"), QString(QChar(0xFEFF)) + u'x');
    EXPECT_EQ(Decoded(""), QString());
}

TEST(Utf8, FindsBytesThatAreNotUtf8AfterAnyRunOfAscii)
{
    // A Latin-1 "Ü", a lone continuation byte, an overlong "/", a surrogate,
    // a code point past U+10FFFF, a sequence cut off at the end.
    const QByteArray broken[] = {"\xDC", "\x80", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82"};
    for (const QByteArray& bytes : broken)
        for (const int ascii : {0, 5, 16, 17, 31})
            EXPECT_EQ(Decoded(QByteArray(ascii, 'a') + bytes), std::nullopt) << bytes.toHex().constData() << " " << ascii;
}
