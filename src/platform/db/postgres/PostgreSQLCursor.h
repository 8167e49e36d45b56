#pragma once

#include "platform/db/postgres/PostgreSQLHandle.h"
#include "platform/db/postgres/PostgreSQLSpareConnection.h"

#include <QString>
#include <memory>

// Internal to platform/db/postgres: one select's rows fetched in parts
// through a cursor on the server, so that the first rows come before the
// server has made the last ones and the client holds a part at a time. The
// cursor lives in a transaction on the spare connection, which it keeps
// until its last part has come or the reading is given up; the main
// connection stays free meanwhile.
//
// The rows are those committed when the cursor was declared. A select inside
// the main connection's transaction must see that transaction's own changes,
// so it is never read this way (see PostgreSQLSelect.h). Only a statement
// its caller asked to read in parts comes here: one that wrote or locked rows
// would do so outside the main connection's sight.
class PostgreSQLCursor
{
public:
    // Declares the cursor on the spare connection; nullptr when the spare
    // connection is not free. Throws DatabaseException as the statement
    // would on the main connection.
    static std::unique_ptr<PostgreSQLCursor> Declare(const PostgreSQLHandlePtr& main, const PostgreSQLSparePtr& spare,
                                                     const QString& sql, const PostgreSQLValues::Parameters& values);
    ~PostgreSQLCursor();
    PostgreSQLCursor(const PostgreSQLCursor&) = delete;
    PostgreSQLCursor& operator=(const PostgreSQLCursor&) = delete;

    // The next `count` rows, fewer at the end; every remaining row for 0.
    // After the last part the cursor ends by itself.
    PostgreSQLResultPtr Fetch(int count);
    bool Ended() const { return !connection_; }
    // Gives up the rows not fetched yet and the spare connection.
    void End() noexcept;
    // The statement's rows from the first, all of them, run again on the main
    // connection; the cursor ends first.
    PostgreSQLResultPtr ReadAllAgain();

private:
    PostgreSQLCursor(PostgreSQLHandlePtr main, PostgreSQLSparePtr spare, PostgreSQLHandlePtr connection, QString sql,
                     PostgreSQLValues::Parameters values);

    PostgreSQLHandlePtr main_;
    PostgreSQLSparePtr spare_;
    PostgreSQLHandlePtr connection_; // the spare connection while rows are left
    QString sql_;
    PostgreSQLValues::Parameters values_;
};
