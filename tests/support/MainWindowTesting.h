#pragma once

#include "bindkit/ComboBox.h"
#include "bindkit/DateTimePicker.h"
#include "bindkit/NumberField.h"
#include "bindkit/TextArea.h"
#include "bindkit/TextField.h"
#include "support/RecordingServices.h"
#include "windows/Window1.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The main window on a library, shown and active, so that shortcuts and
// focus work as for the user, with its first search done.
inline void OpenActiveMainWindow(std::unique_ptr<Window1>& window, const QString& library, RecordingServices& services)
{
    window = std::make_unique<Window1>(LibraryAddress::Parse(library));
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    services.RunDeferredCalls();
}

// Every entry control of the form, one per column of Books.
inline QList<QWidget*> EntryControlsOf(const Window1& w)
{
    return {w.txtBookName,     w.txtAuthor,        w.txtSeries,         w.numSeriesNumber,
            w.numISBN,         w.txtPublisher,     w.cmbLanguage,       w.cmbFictionNonfiction,
            w.cmbFormat,       w.numPagesHours,    w.txtSubgenre,       w.cmbCondition,
            w.txtBorrowerName, w.dtpBorrowDate,    w.dtpReturnDate,     w.cmbOnlineLocation,
            w.txtRoom,         w.txtShelfLocation, w.numPersonalRating, w.txaReview,
            w.cmbGenre};
}
