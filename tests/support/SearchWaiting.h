#pragma once

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"

#include <QDeadlineTimer>
#include <QTest>
#include <gtest/gtest.h>

// Runs the event loop until the search typed last has brought its first
// rows to the list (it runs on a thread of its own), then takes the rest of
// its rows at once.
inline void WaitForSearch(const BindKit::SearchField& field, BindKit::QueryRowsListBox& list)
{
    const QDeadlineTimer deadline(20000);
    while (field.SearchUnderWay() && !deadline.hasExpired())
        QTest::qWait(1);
    ASSERT_FALSE(field.SearchUnderWay()) << "the search typed brought no rows";
    list.FinishAddingRows();
}
