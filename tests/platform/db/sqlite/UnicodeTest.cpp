/*
 * Checks that text beyond ASCII survives the way into a SQLite library and back, and that LOWER
 * and UPPER fold it as Qt folds a QString. Database is the side under test; Library reaches the
 * same data by another route, to confirm what Database wrote or to plant bytes that a QString
 * could not carry. The tests lean on the rows the fixture supplies: a book with BookID 1, and
 * exactly one review that begins with "Über die".
 */
#include "platform/db/DatabaseException.h"
#include "support/LibraryTest.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {
// Adds nothing of its own: it gives the tests their suite name, while Database and Library come
// from LibraryTest.
class Unicode : public LibraryTest
{
};
} // namespace

TEST_F(Unicode, TextRoundTripsThroughTheFile)
{
    // Mixes UTF-8 lengths: Ü and the Greek letters take two bytes, 日 takes three, and 📚 takes four
    // and is a surrogate pair in the QString. The ligature ﬁ would turn into "fi" under
    // compatibility normalisation, so equality also shows that none is applied.
    const QString text = QStringLiteral("Über Straße, Ελληνικά, 日本語, emoji 📚, ﬁ ligature");
    Database->ExecuteSQL(QStringLiteral("UPDATE Books SET Review = ? WHERE BookID = 1"), {text});
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT Review FROM Books WHERE BookID = 1")).toString(), text);
    EXPECT_EQ(
        Database->SelectSQL(QStringLiteral("SELECT Review FROM Books WHERE BookID = 1"))->ColumnAt(0).StringValue(),
        text);
    // The bytes in the file are UTF-8.
    EXPECT_EQ(
        Library.QueryValue(QStringLiteral("SELECT CAST(Review AS BLOB) FROM Books WHERE BookID = 1")).toByteArray(),
        text.toUtf8());

    // AddRow is a second way for text to reach the file, with the value taken from a DatabaseRow
    // instead of a parameter list. The bound title in the query must match what it stored, or no
    // row comes back.
    DatabaseRow row;
    row.Column(QStringLiteral("BookName")).SetValue(QStringLiteral("Der Prozeß"));
    row.Column(QStringLiteral("Author")).SetValue(QStringLiteral("Franz Kafka"));
    Database->AddRow(QStringLiteral("Books"), row);
    RowSetPtr back = Database->SelectSQL(QStringLiteral("SELECT BookName FROM Books WHERE BookName = ?"),
                                         {QStringLiteral("Der Prozeß")});
    ASSERT_FALSE(back->AfterLastRow());
    EXPECT_EQ(back->ColumnAt(0).StringValue(), QStringLiteral("Der Prozeß"));
}

TEST_F(Unicode, UnicodeIdentifiers)
{
    // Only the table's name is outside ASCII. AddRow, UpdateRow and TableColumns each receive it
    // as a string and must all reach this one table.
    Database->ExecuteSQL(QStringLiteral("CREATE TABLE Bücher (Nr INTEGER PRIMARY KEY, Titel TEXT)"));
    DatabaseRow row;
    row.Column(QStringLiteral("Titel")).SetValue(QStringLiteral("Faust"));
    DatabaseRow key;
    // Nr is an INTEGER PRIMARY KEY, so SQLite fills it in when the insert leaves it out. AddRow
    // hands that number back, and UpdateRow finds the row by it.
    key.Column(QStringLiteral("Nr")).SetValue(Database->AddRow(QStringLiteral("Bücher"), row));
    DatabaseRow title;
    title.Column(QStringLiteral("Titel")).SetValue(QStringLiteral("Faust II"));
    Database->UpdateRow(QStringLiteral("Bücher"), key, title);
    EXPECT_EQ(Library.QueryValue(QStringLiteral("SELECT Titel FROM Bücher")).toString(), QStringLiteral("Faust II"));
    // TableColumns gives one row for each column, here Nr and Titel.
    EXPECT_EQ(Database->TableColumns(QStringLiteral("Bücher"))->RowCount(), 2);
}

TEST_F(Unicode, InvalidUtf8InTheFileDoesNotCrash)
{
    // Bytes that are not UTF-8 (Latin-1 "Über", a lone continuation byte, a cut-off sequence).
    Library.Execute(QStringLiteral("UPDATE Books SET Review = CAST(X'DC6265722080FF20E282' AS TEXT) WHERE BookID = 1"));
    RowSetPtr rows =
        Database->SelectSQL(QStringLiteral("SELECT Review, LOWER(Review), UPPER(Review) FROM Books WHERE BookID = 1"));
    // CAST from a blob to TEXT keeps the bytes unchecked, so the damage is met only on reading. DC
    // announces a two-byte character, but 62 ("b") cannot continue it: DC alone becomes U+FFFD and
    // "ber" survives.
    const QString text = rows->ColumnAt(0).StringValue();
    EXPECT_TRUE(text.contains(QStringLiteral("ber"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QChar::ReplacementCharacter)) << text.toStdString();
    EXPECT_FALSE(rows->ColumnAt(1).StringValue().isEmpty());
    EXPECT_FALSE(rows->ColumnAt(2).StringValue().isEmpty());
    // Text that holds no number reads as 0 and does not throw.
    EXPECT_EQ(rows->ColumnAt(0).IntegerValue(), 0);
}

TEST_F(Unicode, LowerFoldsAllOfUnicode)
{
    RowSetPtr rows = Database->SelectSQL(
        QStringLiteral("SELECT LOWER(?), LOWER(?), UPPER(?), LOWER(NULL), LOWER(12), LOWER('')"),
        {QStringLiteral("ÜBER ΣΟΦΊΑ Straße"), QStringLiteral("PLAIN ascii"), QStringLiteral("über")});
    // SQLite's built-in LOWER leaves Ü and Σ as they are, since it folds only ASCII.
    EXPECT_EQ(rows->ColumnAt(0).StringValue(), QStringLiteral("ÜBER ΣΟΦΊΑ Straße").toLower());
    EXPECT_EQ(rows->ColumnAt(1).StringValue(), QStringLiteral("plain ascii"));
    EXPECT_EQ(rows->ColumnAt(2).StringValue(), QStringLiteral("ÜBER"));
    EXPECT_TRUE(rows->ColumnAt(3).IsNull());
    EXPECT_EQ(rows->ColumnAt(4).StringValue(), QStringLiteral("12"));
    // An empty result must not become NULL, which is what sqlite3_result_text makes of a null
    // pointer. The next line cannot tell the two apart, because a null QString equals an empty
    // one.
    EXPECT_FALSE(rows->ColumnAt(5).IsNull());
    EXPECT_EQ(rows->ColumnAt(5).StringValue(), QString());
}

// LOWER works on the UTF-8 the file holds, not through QString: every code
// point at once, and the special and broken cases, must lower as Qt lowers them.
TEST_F(Unicode, LowerAgreesWithQtForEveryCodePoint)
{
    // Builds one string of 1,112,063 code points: 1 to 0x10FFFF without the 2,048 surrogates,
    // which have no UTF-8 form of their own.
    QString everyCodePoint;
    for (char32_t codePoint = 1; codePoint <= 0x10FFFF; ++codePoint)
        if (!QChar::isSurrogate(codePoint))
            everyCodePoint += QString::fromUcs4(&codePoint, 1);
    // İ lowers to i and a combining dot, three bytes in place of two, so a result may outgrow its
    // argument.
    const QString texts[] = {
        everyCodePoint,
        QStringLiteral("İSTANBUL ǅ ΣΟΦΊΑΣ 𐐀𐐁"),
        // ASCII is lowered sixteen bytes at a time: capitals and their
        // neighbours in the code table on both sides of a block's end, and a
        // letter that is not ASCII inside one.
        QStringLiteral("@AZ[`az{ABCDEFGHIJKLMNOÄPQRSTUVWXYZ@[`{ABCDEFGHIJKLMNOPQRSTUVWXYZ"),
    };
    for (const QString& text : texts)
        EXPECT_EQ(Database->SelectSQL(QStringLiteral("SELECT LOWER(?)"), {text})->ColumnAt(0).StringValue(),
                  text.toLower());

    // Not UTF-8: a Latin-1 "Ü", a lone continuation byte, an overlong "/", a
    // surrogate, a cut-off sequence.
    const QByteArray broken = QByteArray::fromHex("DC62657220"
                                                  "80"
                                                  "C0AF"
                                                  "EDA080"
                                                  "E282");
    // The bytes are bound as a QByteArray, since a QString would already hold U+FFFD in place of
    // the broken ones before LOWER saw them.
    const QString lowered =
        Database->SelectSQL(QStringLiteral("SELECT LOWER(CAST(? AS TEXT))"), {broken})->ColumnAt(0).StringValue();
    EXPECT_EQ(lowered, QString::fromUtf8(broken).toLower());
}

// What LOWER and UPPER return is compared as bytes: text decoded afterwards
// would hide a broken sequence passed through as it came.
TEST_F(Unicode, FoldingReturnsTheBytesOfQtsFoldedText)
{
    struct Case
    {
        const char* Function;
        QByteArray Argument;
        QByteArray Result;
    };
    // The characters @ and [ lie next to A and Z, ` and { next to a and z, so a range check that
    // is off by one changes them. The text is 64 bytes long, four blocks of sixteen.
    const QByteArray asciiEdges = "@AZ[`az{ABCDEFGHIJKLMNOPQRSTUVWXYZ@[`{abcdefghijklmnopqrstuvwxyz";
    // EFBFBD is U+FFFD in UTF-8. The literals are split after an escape because a hex escape takes
    // in every hex digit that follows: \x9CBER would swallow B and E. In the last case ß becomes
    // SS, so UPPER can return more characters than it was given.
    const std::vector<Case> cases{
        {"LOWER", QByteArray::fromHex("DC62"), QByteArray::fromHex("EFBFBD62")},
        {"UPPER", QByteArray::fromHex("DC62"), QByteArray::fromHex("EFBFBD42")},
        {"LOWER",
         QByteArray::fromHex("DC62657220"
                             "80"
                             "C0AF"
                             "EDA080"
                             "E282"),
         QString::fromUtf8(QByteArray::fromHex("DC62657220"
                                               "80"
                                               "C0AF"
                                               "EDA080"
                                               "E282"))
             .toLower()
             .toUtf8()},
        {"LOWER",
         "\xC3\x9C"
         "BER",
         "\xC3\xBC"
         "ber"},
        {"UPPER", asciiEdges, QString::fromLatin1(asciiEdges).toUpper().toLatin1()},
        {"LOWER", asciiEdges, QString::fromLatin1(asciiEdges).toLower().toLatin1()},
        {"UPPER",
         "Stra\xC3\x9F"
         "e",
         "STRASSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Function) + " " + c.Argument.toHex().toStdString());
        // The inner CAST turns the bound bytes into TEXT, and the outer one returns the result as
        // a BLOB, so nothing decodes it on the way. A function's name cannot be a bound parameter,
        // hence arg.
        const QString sql = QStringLiteral("SELECT CAST(%1(CAST(? AS TEXT)) AS BLOB)").arg(QLatin1String(c.Function));
        EXPECT_EQ(Database->SelectSQL(sql, {c.Argument})->ColumnAt(0).Value().toByteArray().toHex(), c.Result.toHex());
    }
}

TEST_F(Unicode, SearchForUberFindsUber)
{
    // The two authors differ at the start only by the umlaut. "über%" must find the first and not
    // "uber plain": folding changes case and keeps accents.
    Library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Über den Dächern")},
                     {QStringLiteral("Author"), QStringLiteral("Über Autor")}});
    Library.AddBook({{QStringLiteral("BookName"), QStringLiteral("Other")},
                     {QStringLiteral("Author"), QStringLiteral("Uber Plain")}});
    RowSetPtr rows = Database->SelectSQL(QStringLiteral("SELECT * FROM Books WHERE LOWER(Author) LIKE ?"),
                                         {QStringLiteral("über%")});
    ASSERT_FALSE(rows->AfterLastRow());
    EXPECT_EQ(rows->Column(QStringLiteral("Author")).StringValue(), QStringLiteral("Über Autor"));
    EXPECT_EQ(rows->RowCount(), 1);

    // The search field's form, LOWER on both sides.
    RowSetPtr both = Database->SelectSQL(
        QStringLiteral("SELECT BookName FROM Books WHERE LOWER(BookName) LIKE LOWER(?)"), {QStringLiteral("ÜBER%")});
    // SQLite's LIKE ignores case for ASCII only, so Ü has to be folded on both sides. The % passes
    // through LOWER unchanged and stays a wildcard.
    ASSERT_FALSE(both->AfterLastRow());
    EXPECT_EQ(both->ColumnAt(0).StringValue(), QStringLiteral("Über den Dächern"));

    // Also the seed's own review beginning with "Über".
    EXPECT_EQ(Database
                  ->SelectSQL(QStringLiteral("SELECT COUNT(*) FROM Books WHERE LOWER(Review) LIKE ?"),
                              {QStringLiteral("über die%")})
                  ->ColumnAt(0)
                  .IntegerValue(),
              1);
}

// An index stores the results of LOWER, so a change to the folding rules would leave indexes
// already built out of step with new queries.
TEST_F(Unicode, LowerIsRegisteredAsDeterministic)
{
    // Only deterministic functions may appear in an index on an expression.
    EXPECT_NO_THROW(Database->ExecuteSQL(QStringLiteral("CREATE INDEX AuthorLower ON Books (LOWER(Author))")));
}
