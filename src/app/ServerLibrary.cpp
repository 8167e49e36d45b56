/*
 * Sets up the table Books on a database, or accepts one that is already there. Make looks for the
 * table first; if it exists, its column names and key are compared with BookColumns and the table
 * is only read, never altered. Otherwise the SQL built into the program runs inside one
 * transaction.
 */
#include "app/ServerLibrary.h"

#include "app/LibraryCommands.h"
#include "exchange/BookColumns.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QStringList>

// Outside any namespace, as Q_INIT_RESOURCE must be.
static QString BooksSchemaSQL()
{
    // The file is built into the program from the library this code lives in.
    Q_INIT_RESOURCE(ServerLibrary);
    QFile schema(QStringLiteral(":/serverlibrary/books-postgres.sql"));
    if (!schema.open(QIODevice::ReadOnly))
        throw LibraryCommands::CommandFailed(QStringLiteral("The program lacks its description of Books."));
    return QString::fromUtf8(schema.readAll());
}

namespace {

const QString KeyColumn = QStringLiteral("BookID");

bool HasBooks(Database& database)
{
    // COUNT(*) yields one row even when nothing matches, so the value can be read without testing
    // for a row. Lowering the name finds the table whether it was created as Books or books.
    const RowSetPtr found =
        database.SelectSQL(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                          "WHERE table_schema = current_schema() AND lower(table_name) = 'books'"));
    return found->ColumnAt(0).IntegerValue() > 0;
}

// What keeps Books from being Tomekeep's, empty when nothing does.
QString DifferenceFromTomekeepsBooks(Database& database)
{
    // PostgreSQL folds unquoted names to lower case, so both lists are lowered before they are
    // compared. Only names and the key are checked, not column types.
    QStringList expected{KeyColumn.toLower()};
    for (int column = 0; column < BookColumns::Count; ++column)
        expected << BookColumns::Name(column).toLower();
    QStringList present;
    QString key;
    const RowSetPtr columns = database.TableColumns(QStringLiteral("Books"));
    for (; !columns->AfterLastRow(); columns->MoveToNextRow()) {
        const QString name = columns->Column(QStringLiteral("ColumnName")).StringValue().toLower();
        present << name;
        if (columns->Column(QStringLiteral("IsPrimary")).BooleanValue())
            key = name;
    }
    QStringList missing;
    for (const QString& name : expected) {
        if (!present.contains(name))
            missing << name;
    }
    QStringList extra;
    for (const QString& name : present) {
        if (!expected.contains(name))
            extra << name;
    }
    QStringList differences;
    if (!missing.isEmpty())
        differences << QStringLiteral("it lacks %1").arg(missing.join(QStringLiteral(", ")));
    if (!extra.isEmpty())
        differences << QStringLiteral("it has %1 besides").arg(extra.join(QStringLiteral(", ")));
    // The key is judged only when no column is missing. A table with id in place of bookid thus
    // reads "it lacks bookid; it has id besides", without a third remark that follows from the
    // first.
    if (missing.isEmpty() && key != KeyColumn.toLower())
        differences << QStringLiteral("its key is not %1").arg(KeyColumn);
    return differences.join(QStringLiteral("; "));
}

} // namespace

namespace ServerLibrary {

SetUp Make(Database& database)
{
    if (HasBooks(database)) {
        const QString difference = DifferenceFromTomekeepsBooks(database);
        if (!difference.isEmpty())
            throw LibraryCommands::CommandFailed(
                QStringLiteral("The database already has a table Books that is not Tomekeep's (%1); it is left as it "
                               "is.")
                    .arg(difference));
        return SetUp::AlreadyThere;
    }
    // Only reaching Commit keeps the change; an exception from reading the schema or running it
    // leaves this scope before that.
    Transaction transaction(database);
    database.ExecuteSQL(BooksSchemaSQL());
    transaction.Commit();
    return SetUp::Made;
}

} // namespace ServerLibrary
