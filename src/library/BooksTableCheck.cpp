/*
 * Compares the columns of a library's table Books with those Tomekeep expects and puts the
 * differences into words. CompareWithTomekeepsBooks fills the difference and Description reads it;
 * an empty description means that none was found. Names are compared in lower case, so spelling
 * them with other capitals is no difference.
 */
#include "library/BooksTableCheck.h"

#include "exchange/BookColumns.h"
#include "platform/db/Database.h"

namespace {

const QString KeyColumn = QStringLiteral("BookID");

} // namespace

QString BooksTableDifference::Description() const
{
    QStringList lacking = LacksKeyColumn ? QStringList{KeyColumn} : QStringList();
    lacking << Missing;
    QStringList differences;
    if (!lacking.isEmpty())
        differences << QStringLiteral("it lacks %1").arg(lacking.join(QStringLiteral(", ")).toLower());
    if (!Extra.isEmpty())
        differences << QStringLiteral("it has %1 besides").arg(Extra.join(QStringLiteral(", ")));
    // The key is mentioned only when no column is lacking, so a missing BookID is not reported
    // twice. A table without a primary column leaves Key empty and is reported here.
    if (lacking.isEmpty() && Key != KeyColumn.toLower())
        differences << QStringLiteral("its key is not %1").arg(KeyColumn);
    return differences.join(QStringLiteral("; "));
}

BooksTableDifference CompareWithTomekeepsBooks(Database& library)
{
    BooksTableDifference difference;
    QStringList present;
    const RowSetPtr columns = library.TableColumns(QStringLiteral("Books"));
    for (; !columns->AfterLastRow(); columns->MoveToNextRow()) {
        const QString name = columns->Column(QStringLiteral("ColumnName")).StringValue().toLower();
        present << name;
        if (columns->Column(QStringLiteral("IsPrimary")).BooleanValue())
            difference.Key = name;
    }
    QStringList expected{KeyColumn.toLower()};
    difference.LacksKeyColumn = !present.contains(expected.first());
    for (int column = 0; column < BookColumns::Count; ++column) {
        expected << BookColumns::Name(column).toLower();
        // Missing keeps the spelling of BookColumns, whereas Extra and Key hold lower case;
        // Description lowers the missing names itself.
        if (!present.contains(expected.last()))
            difference.Missing << BookColumns::Name(column);
    }
    for (const QString& name : present) {
        if (!expected.contains(name))
            difference.Extra << name;
    }
    return difference;
}
