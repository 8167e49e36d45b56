#include "platform/db/DatabaseException.h"
#include "platform/db/sqlite/SQLiteDatabase.h"

#include <QDir>
#include <QTemporaryDir>
#include <atomic>
#include <gmock/gmock.h>
#include <sqlite3.h>
#include <vector>

using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

// SQLite's own allocator, made to fail the allocations of one size on request.
// SQLite takes an allocator only while it is shut down, which needs every
// connection closed: a test installs it first and opens its library after.
class FailingAllocator
{
public:
    FailingAllocator()
    {
        sqlite3_shutdown();
        // Set up as the program sets it up, SQLite asks for the sizes it needs
        // rather than rounded ones.
        SQLiteDatabase::ConfigureProcess();
        sqlite3_config(SQLITE_CONFIG_GETMALLOC, &original_);
        sqlite3_mem_methods failing = original_;
        failing.xMalloc = [](int size) { return size == failingSize_ ? nullptr : original_.xMalloc(size); };
        failing.xRealloc = [](void* memory, int size) {
            return size == failingSize_ ? nullptr : original_.xRealloc(memory, size);
        };
        sqlite3_config(SQLITE_CONFIG_MALLOC, &failing);
        sqlite3_initialize();
    }

    ~FailingAllocator()
    {
        failingSize_ = -1;
        sqlite3_shutdown();
        sqlite3_config(SQLITE_CONFIG_MALLOC, &original_);
        sqlite3_initialize();
    }

    FailingAllocator(const FailingAllocator&) = delete;
    FailingAllocator& operator=(const FailingAllocator&) = delete;

    static void FailSize(int size) { failingSize_ = size; }

private:
    static inline sqlite3_mem_methods original_{};
    static inline std::atomic<int> failingSize_ = -1;
};

// A library kept in UTF-16, whose texts SQLite converts, in memory it
// allocates, when they are read as UTF-8; the long text is the only value
// whose conversion needs that much.
class OutOfMemoryTest : public testing::Test
{
protected:
    static constexpr int LongTextLength = 25001;

    void CreateLibrary(const std::vector<QString>& texts)
    {
        sqlite3* handle = nullptr;
        ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &handle), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(handle, "PRAGMA encoding = 'UTF-16le'; CREATE TABLE Notes (Text TEXT)", nullptr, nullptr,
                               nullptr),
                  SQLITE_OK);
        for (const QString& text : texts) {
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(handle, "INSERT INTO Notes VALUES (?)", -1, &insert, nullptr);
            const QByteArray bytes = text.toUtf8();
            sqlite3_bind_text(insert, 1, bytes.constData(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
            ASSERT_EQ(sqlite3_step(insert), SQLITE_DONE);
            sqlite3_finalize(insert);
        }
        sqlite3_close(handle);
    }

    // The conversion's buffer: up to two UTF-8 bytes for every byte of
    // UTF-16, and the closing zero.
    static void FailConvertingTheLongText() { FailingAllocator::FailSize(4 * LongTextLength + 1); }

    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath(QStringLiteral("Notes.sqlite"));
    const QString longText = QString(LongTextLength, u'x');
};

// Out of memory, SQLite gives no text at all, as for NULL. Read as an empty
// text, it would show as one and be written back as one on the next save.
TEST_F(OutOfMemoryTest, ATextThatCannotBeReadIsAnErrorNotAnEmptyText)
{
    CreateLibrary({longText});
    FailingAllocator allocator;
    SQLiteDatabase database(path);
    FailConvertingTheLongText();

    EXPECT_THAT([&] { database.SelectSQL(QStringLiteral("SELECT Text FROM Notes")); },
                ThrowsMessage<DatabaseException>(HasSubstr("out of memory")));
}

// The same when the rows are read straight from the statement.
TEST_F(OutOfMemoryTest, ATextThatCannotBeReadStopsReadingAtOnce)
{
    CreateLibrary({QStringLiteral("first"), QStringLiteral("second"), longText});
    FailingAllocator allocator;
    SQLiteDatabase database(path);
    const RowSetPtr notes = database.SelectSQL(QStringLiteral("SELECT Text FROM Notes ORDER BY rowid"));
    FailConvertingTheLongText();

    QStringList read;
    EXPECT_THAT([&] { notes->ReadRemainingRows([&](const RowValues& row) { read.append(row.Value(0).toString()); }); },
                ThrowsMessage<DatabaseException>(HasSubstr("out of memory")));
    EXPECT_EQ(read, QStringList({QStringLiteral("first"), QStringLiteral("second")}));
}

} // namespace
