/*
 * Checks how a DatabaseColumn converts the single value it holds when it is read as text, number,
 * boolean, date or picture; no database is needed. With wraps a value in a column, so that most
 * checks are one value in and one reading out. A value that cannot be read as asked gives 0, an
 * invalid date or a null picture, not an exception. The last test covers the functions that write
 * dates as SQL text.
 */
#include "platform/db/DatabaseColumn.h"
#include "platform/db/DatabaseException.h"
#include "platform/db/SQLDateText.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {
// The column's type is 0 whatever the value, so the readings cannot depend on it.
DatabaseColumn With(const QVariant& value)
{
    return DatabaseColumn(QStringLiteral("C"), 0, value);
}
} // namespace

TEST(DatabaseColumnValues, Accessors)
{
    DatabaseColumn column(QStringLiteral("Rating"), 3, QVariant(qlonglong(4)));
    EXPECT_EQ(column.Name(), QStringLiteral("Rating"));
    EXPECT_EQ(column.Type(), 3);
    EXPECT_EQ(column.StringValue(), QStringLiteral("4"));
    EXPECT_EQ(column.IntegerValue(), 4);
    EXPECT_EQ(column.DoubleValue(), 4.0);
    EXPECT_TRUE(column.BooleanValue());
    // The number is replaced by text, and the integer is then read from that text.
    column.SetValue(QStringLiteral("5"));
    EXPECT_EQ(column.IntegerValue(), 5);
}

TEST(DatabaseColumnValues, TextToNumbersLikeSQLite)
{
    // Leading blanks are skipped and the longest start that is a number counts: " 12abc" gives 12,
    // "12.7" stops at the point, and "abc" has no such start and gives 0.
    EXPECT_EQ(With(QStringLiteral(" 12abc")).IntegerValue(), 12);
    EXPECT_EQ(With(QStringLiteral("12.7")).IntegerValue(), 12);
    EXPECT_EQ(With(QStringLiteral("-3")).IntegerValue(), -3);
    EXPECT_EQ(With(QStringLiteral("abc")).IntegerValue(), 0);
    // Twenty digits are more than 64 bits hold; the result stays at the largest value instead of
    // wrapping round.
    EXPECT_EQ(With(QStringLiteral("99999999999999999999")).IntegerValue(), std::numeric_limits<qint64>::max());
    EXPECT_DOUBLE_EQ(With(QStringLiteral("3.5kg")).DoubleValue(), 3.5);
    EXPECT_DOUBLE_EQ(With(QStringLiteral("1e3")).DoubleValue(), 1000.0);
    EXPECT_DOUBLE_EQ(With(QStringLiteral(".5")).DoubleValue(), 0.5);
    EXPECT_EQ(With(QStringLiteral("x")).DoubleValue(), 0.0);
    // Reals are cut towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(With(2.9).IntegerValue(), 2);
    EXPECT_EQ(With(-2.9).IntegerValue(), -2);
}

TEST(DatabaseColumnValues, RealsReadAsSQLiteWritesThem)
{
    // A whole real keeps its ".0", so its text differs from that of the integer 3.
    EXPECT_EQ(With(3.0).StringValue(), QStringLiteral("3.0"));
    EXPECT_EQ(With(0.1).StringValue(), QStringLiteral("0.1"));
    EXPECT_EQ(With(2.5).StringValue(), QStringLiteral("2.5"));
}

TEST(DatabaseColumnValues, Booleans)
{
    EXPECT_TRUE(With(true).BooleanValue());
    EXPECT_FALSE(With(false).BooleanValue());
    EXPECT_TRUE(With(qlonglong(1)).BooleanValue());
    EXPECT_FALSE(With(qlonglong(0)).BooleanValue());
    // Text may be a word, in any case of letters as "True" shows, or a number.
    EXPECT_TRUE(With(QStringLiteral("True")).BooleanValue());
    EXPECT_TRUE(With(QStringLiteral("yes")).BooleanValue());
    EXPECT_FALSE(With(QStringLiteral("false")).BooleanValue());
    EXPECT_TRUE(With(QStringLiteral("1")).BooleanValue());
    EXPECT_FALSE(With(QStringLiteral("0")).BooleanValue());
    EXPECT_EQ(With(true).StringValue(), QStringLiteral("1"));
}

TEST(DatabaseColumnValues, DatesAndTimes)
{
    // A date without a time is read as midnight of that day.
    EXPECT_EQ(With(QStringLiteral("2026-12-13")).DateTimeValue(), QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
    EXPECT_EQ(With(QStringLiteral("2026-12-13 15:04:05")).DateTimeValue(),
              QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5)));
    EXPECT_EQ(With(QStringLiteral("2026-12-13T15:04:05")).DateTimeValue(),
              QDateTime(QDate(2026, 12, 13), QTime(15, 4, 5)));
    EXPECT_FALSE(With(QStringLiteral("not a date")).DateTimeValue().isValid());
    EXPECT_FALSE(With(QStringLiteral("")).DateTimeValue().isValid());
    EXPECT_EQ(With(QDate(2026, 1, 2)).StringValue(), QStringLiteral("2026-01-02"));
    EXPECT_EQ(With(QDate(2026, 1, 2)).DateTimeValue(), QDateTime(QDate(2026, 1, 2), QTime(0, 0)));
}

TEST(DatabaseColumnValues, Pictures)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    DatabaseColumn column;
    column.SetPictureValue(picture, DatabaseColumn::PictureFormatPNG, -1);
    // The column holds the encoded file, not the QImage, and PictureValue decodes it again. PNG
    // loses nothing, so the blue comes back exactly.
    EXPECT_EQ(column.Value().typeId(), QMetaType::QByteArray);
    EXPECT_TRUE(column.Value().toByteArray().startsWith("\x89PNG\r\n\x1a\n"));
    const QImage back = column.PictureValue();
    EXPECT_EQ(back.size(), picture.size());
    EXPECT_EQ(back.pixelColor(3, 3), QColor(Qt::blue));

    // A null picture empties the column, so the bytes stored before are gone.
    column.SetPictureValue(QImage());
    EXPECT_TRUE(column.IsNull());
    EXPECT_TRUE(column.PictureValue().isNull());
    EXPECT_THROW(column.SetPictureValue(picture, 42), DatabaseException);
    EXPECT_TRUE(With(QByteArray("not an image")).PictureValue().isNull());
    EXPECT_TRUE(With(QStringLiteral("text")).PictureValue().isNull());
}

TEST(SQLDateTexts, IsoDateAndDateTime)
{
    const QDateTime moment(QDate(2026, 12, 13), QTime(15, 4, 5));
    EXPECT_EQ(SQLDate(moment.date()), QStringLiteral("2026-12-13"));
    EXPECT_EQ(SQLDate(moment), QStringLiteral("2026-12-13"));
    EXPECT_EQ(SQLDateTime(moment), QStringLiteral("2026-12-13 15:04:05"));
    // The year is padded to four digits, which keeps such texts in the order of their dates:
    // "33-01-02" would sort after "2026-12-13".
    EXPECT_EQ(SQLDate(QDate(33, 1, 2)), QStringLiteral("0033-01-02"));
    EXPECT_EQ(SQLDate(QDate()), QString());
    EXPECT_EQ(SQLDateTime(QDateTime()), QString());
}
