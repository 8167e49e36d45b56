#pragma once

#include "bindkit/QtPrinting.h"
#include "bindkit/RecordingDatabase.h"

#include "bindkit/QueryRowsListBox.h"
#include "bindkit/SearchField.h"
#include "bindkit/TableConnection.h"
#include "bindkit/TextField.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QVariantMap>
#include <QWidget>
#include <memory>

// A window as the book list lives in it: a connection to Books over a
// library file of its own (empty until the test adds books), the result list
// over four columns, the search field and one entry field for the title.
// The recording services answer for the user; the database keeps every
// statement it ran.
struct BookListWindow
{
    RecordingServices Services;
    ScopedServices Scope{Services};
    TempLibrary Library{false};
    std::shared_ptr<RecordingDatabase> Database = std::make_shared<RecordingDatabase>(Library.Path());
    QWidget Window;
    BindKit::TableConnection* Connection = new BindKit::TableConnection(&Window);
    BindKit::QueryRowsListBox* List = new BindKit::QueryRowsListBox(&Window);
    BindKit::SearchField* Search = new BindKit::SearchField(&Window);
    BindKit::TextField* BookName = new BindKit::TextField(&Window);

    // Books loaded into the form, by key, in order.
    QVariantList Loaded;
    // How often the form was switched between editable and read-only.
    int StateChanges = 0;

    BookListWindow()
    {
        Connection->Table = "Books";
        Connection->Connection = Database;
        Connection->LoadingRow = [this](RowSetPtr row) {
            Loaded << row->Column("BookID").Value();
            return true;
        };
        Connection->ControlsStateChanged = [this](bool) { ++StateChanges; };
        List->Table = "Books";
        List->Columns = "BookName, Author, Series, SeriesNumber";
        Search->Table = "Books";
        Search->Columns = "BookName,Author,Series,SeriesNumber";
        BookName->setObjectName("txtBookName");
        BookName->Column = "BookName";
    }

    qint64 AddBook(const QString& name, const QVariant& author, const QVariant& series, const QVariant& number)
    {
        return Library.AddBook({{"BookName", name}, {"Author", author}, {"Series", series}, {"SeriesNumber", number}});
    }

    void Bind() { Connection->BindAllControls(&Window); }

    // The titles the list shows, top to bottom.
    QStringList ListedTitles() const
    {
        QStringList titles;
        for (int row = 0; row < List->RowCount(); ++row)
            titles << List->CellTextAt(row, 0);
        return titles;
    }
};
