#include "library/ServerWordIndexes.h"

#include "library/SearchIndex.h"
#include "library/SearchWords.h"
#include "platform/db/Database.h"
#include "platform/db/DatabaseException.h"

#include <QDebug>
#include <QStringList>

namespace {

QString IndexName(const QString& column)
{
    return QStringLiteral("books_%1_words").arg(column.toLower());
}

// The schema the extension lives in, empty where it is not there. Its
// operator class is named with it, since that schema need not be on the
// search path of the library's.
QString ExtensionSchema(Database& database)
{
    const RowSetPtr found = database.SelectSQL(
        QStringLiteral("SELECT n.nspname FROM pg_extension e JOIN pg_namespace n ON n.oid = e.extnamespace "
                       "WHERE e.extname = 'pg_trgm'"));
    return found->AfterLastRow() ? QString() : found->ColumnAt(0).StringValue();
}

// A trusted extension since PostgreSQL 13: the database's owner, or a role
// with CREATE on the database, may make it. Any other role is told no, and
// so is a server without the extension's files.
QString CreatedExtensionSchema(Database& database)
{
    try {
        database.ExecuteSQL(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
    } catch (const DatabaseException& error) {
        if (error.NoConnection())
            throw;
        qDebug().noquote() << "The word search reads every book on this server: pg_trgm cannot be created here"
                           << "(" + error.Message() + ")";
        return {};
    }
    return ExtensionSchema(database);
}

bool HasIndex(Database& database, const QString& name)
{
    const RowSetPtr found = database.SelectSQL(
        QStringLiteral("SELECT COUNT(*) FROM pg_indexes WHERE schemaname = current_schema() AND indexname = '%1'")
            .arg(name));
    return found->ColumnAt(0).IntegerValue() > 0;
}

// Only the owner of a table may index it (or a superuser, who has every role).
bool OwnsBooks(Database& database)
{
    const RowSetPtr found = database.SelectSQL(QStringLiteral(
        "SELECT COUNT(*) FROM pg_class WHERE oid = 'books'::regclass AND pg_has_role(relowner, 'USAGE')"));
    return found->ColumnAt(0).IntegerValue() > 0;
}

} // namespace

namespace ServerWordIndexes {

Outcome Make(Database& database)
{
    QStringList missing;
    for (const QString& column : SearchIndex::IndexedColumns())
        if (!HasIndex(database, IndexName(column)))
            missing << column;
    if (missing.isEmpty())
        return Outcome::AlreadyThere;
    if (!OwnsBooks(database)) {
        qDebug().noquote() << "The word search reads every book on this server: only the owner of Books can index it";
        return Outcome::NoRight;
    }
    QString schema = ExtensionSchema(database);
    if (schema.isEmpty())
        schema = CreatedExtensionSchema(database);
    if (schema.isEmpty())
        return Outcome::NoRight;
    for (const QString& column : missing)
        database.ExecuteSQL(QStringLiteral("CREATE INDEX %1 ON Books USING gin ((%2) %3.gin_trgm_ops)")
                                .arg(IndexName(column), SearchWords::FoldedWordsOf(database.QuotedName(column)),
                                     database.QuotedName(schema)));
    return Outcome::Made;
}

} // namespace ServerWordIndexes
