/*
 * Stores the fetched rows of one result as consecutive parts and numbers them across the parts
 * from 0. Reach draws parts from the cursor until the wanted row is held, and ForgetBefore drops
 * those a forward walk has passed. Once keepAll_ is set, ForgetBefore and EndAt leave the rows
 * alone.
 */
#include "platform/db/postgres/PostgreSQLRows.h"

#include "platform/db/postgres/PostgreSQLValues.h"

#include <algorithm>

namespace {

// Rows fetched at a time: a screen of a list many times over, yet a small
// part of a large catalogue (about half a megabyte of books).
constexpr int PartRows = 1000;

PostgreSQLResultPtr DescriptionOf(const PGresult* result)
{
    // Copies the column attributes without rows, so the description outlasts the parts that are
    // forgotten.
    return PostgreSQLResultPtr(PQcopyResult(result, PG_COPYRES_ATTRS));
}

} // namespace

PostgreSQLRows::PostgreSQLRows(PostgreSQLResultPtr whole) : description_(DescriptionOf(whole.get())), keepAll_(true)
{
    Append(std::move(whole));
}

PostgreSQLRows::PostgreSQLRows(std::unique_ptr<PostgreSQLCursor> cursor) : cursor_(std::move(cursor))
{
    PostgreSQLResultPtr first = cursor_->Fetch(PartRows);
    description_ = DescriptionOf(first.get());
    Append(std::move(first));
}

PostgreSQLRows::~PostgreSQLRows() = default;

bool PostgreSQLRows::Holds(int row) const
{
    return row >= FirstHeld() && row < end_;
}

bool PostgreSQLRows::Reach(int row)
{
    if (row < FirstHeld() && cursor_)
        ReadAllAgain();
    // With end_ at 1000, reaching row 2500 fetches two full parts, taking end_ to 2000 and then
    // 3000.
    while (row >= end_ && cursor_ && !cursor_->Ended())
        Append(cursor_->Fetch(PartRows));
    return Holds(row);
}

void PostgreSQLRows::ForgetBefore(int row)
{
    while (!keepAll_ && !parts_.empty() && parts_.front().first + PQntuples(parts_.front().result.get()) <= row)
        parts_.pop_front();
}

int PostgreSQLRows::RowCount()
{
    if (cursor_ && !cursor_->Ended())
        Append(cursor_->Fetch(0));
    keepAll_ = true;
    return end_;
}

void PostgreSQLRows::EndAt(int row)
{
    // Rows kept all (a whole result among them) cost nothing more to keep.
    if (keepAll_)
        return;
    // A whole result sets keepAll_ in its constructor, so here there is a cursor.
    cursor_->End();
    parts_.clear();
    end_ = row;
}

void PostgreSQLRows::Append(PostgreSQLResultPtr part)
{
    const int count = PQntuples(part.get());
    // An empty part is not stored, so each part has a first row of its own for PartOf to search
    // by.
    if (count == 0)
        return;
    parts_.push_back({std::move(part), end_});
    end_ += count;
}

void PostgreSQLRows::ReadAllAgain()
{
    // Read before the old parts are cleared, so a failure leaves the held rows in place.
    PostgreSQLResultPtr whole = cursor_->ReadAllAgain();
    parts_.clear();
    end_ = 0;
    keepAll_ = true;
    Append(std::move(whole));
}

const PostgreSQLRows::Part& PostgreSQLRows::PartOf(int row) const
{
    // Finds the first part starting after the row, then steps back one: with parts at 0 and 1000,
    // row 1000 is row 0 of the second. The row must be held.
    const auto after =
        std::upper_bound(parts_.begin(), parts_.end(), row, [](int r, const Part& part) { return r < part.first; });
    return *std::prev(after);
}

QVariant PostgreSQLRows::Value(int row, int column) const
{
    const Part& part = PartOf(row);
    return PostgreSQLValues::ValueOf(part.result.get(), row - part.first, column);
}

void PostgreSQLRows::Clear()
{
    if (cursor_)
        cursor_->End();
    description_.reset();
    parts_.clear();
    end_ = 0;
}
