#pragma once

#include "platform/db/sqlite/SQLiteDatabase.h"
#include "support/TempLibrary.h"

#include <gtest/gtest.h>
#include <memory>

// A GoogleTest fixture with a fresh library per test: Library is the
// TempLibrary (seed schema and sample books, or empty when the test class
// passes false), Database a connected SQLiteDatabase on its file.
//
//     class MyTest : public LibraryTest {};
//     TEST_F(MyTest, Something) { auto rows = Database->SelectSQL("SELECT * FROM Books"); ... }
class LibraryTest : public ::testing::Test
{
protected:
    explicit LibraryTest(bool withSampleBooks = true)
        : Library(withSampleBooks), Database(std::make_shared<SQLiteDatabase>(Library.Path()))
    {
    }

    TempLibrary Library;
    std::shared_ptr<SQLiteDatabase> Database;
};
