/*
 * Checks how menus and radio groups with AutoPopulate set take their entries from the distinct
 * values of a database column when a TableConnection binds the window. The tests place controls on
 * a bare window, call BindAllControls, and then look at the entries, at the SELECT DISTINCT
 * statements kept by the recording database, or at the calls noted by the recording services.
 * Looking at the statements shows that no query ran, which unchanged entries alone would not
 * prove.
 */
#include "bindkit/ComboBox.h"
#include "bindkit/PopupMenu.h"
#include "bindkit/QtPrinting.h"
#include "bindkit/RadioGroup.h"
#include "bindkit/RecordingDatabase.h"
#include "bindkit/TableConnection.h"
#include "support/RecordingServices.h"
#include "support/TempLibrary.h"

#include <QRadioButton>
#include <gtest/gtest.h>

using namespace BindKit;

namespace {

// A window with a connection to Books and the choice controls under test.
class AutoPopulation : public ::testing::Test
{
protected:
    AutoPopulation() : scope_(Services)
    {
        Recorder = std::make_shared<RecordingDatabase>(Library.Path());
        Connection = new TableConnection(&Window);
        Connection->Table = "Books";
        Connection->Connection = Recorder;
    }

    // AutoPopulateTable and AutoPopulateColumn are left alone here. Binding fills them from Table
    // and Column unless the test names others.
    template <typename Control>
    Control* Place(const QString& name, const QString& column)
    {
        auto* control = new Control(&Window);
        control->setObjectName(name);
        control->Table = "Books";
        control->Column = column;
        control->AutoPopulate = true;
        return control;
    }

    QStringList DistinctSelects() const { return Recorder->SelectedSQL.filter("DISTINCT"); }

    // The stored values as the library holds them, read independently.
    QStringList StoredGenres() const
    {
        // group_concat skips NULL, so IFNULL turns a missing genre into an empty text that
        // survives the joining. NULL sorts first in SQLite: the genres NULL and Fiction give
        // "|Fiction", which splits into an empty entry and Fiction. This holds as long as no genre
        // contains the separator.
        return Library
            .QueryValue("SELECT group_concat(g, '|') FROM "
                        "(SELECT DISTINCT IFNULL(Genre, '') AS g FROM Books ORDER BY Genre)")
            .toString()
            .split('|');
    }

    // Takes the Qt base class, so it reads a ComboBox and a PopupMenu alike.
    static QStringList Items(const QComboBox& menu)
    {
        QStringList items;
        for (int i = 0; i < menu.count(); ++i)
            items << menu.itemText(i);
        return items;
    }

    TempLibrary Library;
    RecordingServices Services;
    QWidget Window;
    TableConnection* Connection;
    std::shared_ptr<RecordingDatabase> Recorder;

private:
    // Declared last, so it is set up after Services exists and is undone before Services is
    // destroyed.
    ScopedServices scope_;
};

} // namespace

TEST_F(AutoPopulation, FillsTheComboBoxOnceFromItsOwnColumn)
{
    ComboBox* combo = Place<ComboBox>("cmbGenre", "Genre");
    Connection->BindAllControls(&Window);
    // The second binding must not query again: the list of statements below holds a single one for
    // both calls.
    Connection->BindAllControls(&Window);
    EXPECT_EQ(DistinctSelects(), QStringList{"SELECT DISTINCT \"Genre\" FROM \"Books\" ORDER BY \"Genre\""});
    EXPECT_EQ(combo->AutoPopulateTable, "Books");
    EXPECT_EQ(combo->AutoPopulateColumn, "Genre");
    EXPECT_EQ(Items(*combo), StoredGenres());
    // Guards the comparison above, which would prove little if the library held next to no genres.
    EXPECT_GT(combo->count(), 2);
    EXPECT_TRUE(Services.Calls().filter("MessageBox").isEmpty());
}

TEST_F(AutoPopulation, DesignTimeRowsAreKept)
{
    ComboBox* combo = Place<ComboBox>("cmbGenre", "Genre");
    // Entries present before binding switch the filling off, though AutoPopulate is on.
    combo->addItems({"Poetry"});
    PopupMenu* popup = Place<PopupMenu>("popCondition", "Condition");
    popup->addItems({"New", "Used"});
    Connection->BindAllControls(&Window);
    EXPECT_TRUE(DistinctSelects().isEmpty());
    EXPECT_EQ(Items(*combo), QStringList{"Poetry"});
    EXPECT_EQ(Items(*popup), QStringList({"New", "Used"}));
}

TEST_F(AutoPopulation, ReadsTheNamedTableAndColumnQuoted)
{
    // Order is an SQL keyword, so the query fails unless the column name is quoted. The four rows
    // give three entries: the double b is merged, and NULL comes first as an empty text.
    Library.Execute("CREATE TABLE Shelves (\"Order\" TEXT); "
                    "INSERT INTO Shelves VALUES ('b'), ('a'), ('b'), (NULL);");
    PopupMenu* popup = Place<PopupMenu>("popShelf", "Room");
    popup->AutoPopulateTable = "Shelves";
    popup->AutoPopulateColumn = "Order";
    Connection->BindAllControls(&Window);
    EXPECT_EQ(Items(*popup), QStringList({"", "a", "b"}));
    EXPECT_EQ(popup->AutoPopulateTable, "Shelves");
}

TEST_F(AutoPopulation, AFailureBeepsAndNamesTheMenu)
{
    ComboBox* combo = Place<ComboBox>("cmbGenre", "Genre");
    combo->AutoPopulateTable = "NoSuchTable";
    Connection->BindAllControls(&Window);
    // The pattern leaves out other recorded calls, and comparing whole lists also fixes the order,
    // the beep before the message.
    EXPECT_EQ(Services.Calls().filter(QRegularExpression("^(Beep|MessageBox)")),
              QStringList({"Beep", "MessageBox: An error occurred attempted to populate the cmbGenre menu."}));
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(AutoPopulation, TheWindowsErrorHandlerReplacesOrSilencesTheMessage)
{
    ComboBox* silenced = Place<ComboBox>("cmbGenre", "Genre");
    silenced->AutoPopulateTable = "NoSuchTable";
    RadioGroup* replaced = Place<RadioGroup>("radFormat", "Format");
    replaced->AutoPopulateTable = "NoSuchTable";
    // A radio group is filled only when it holds exactly one button, so without this one the query
    // would not run and could not fail.
    replaced->Add(new QRadioButton("placeholder"));
    replaced->DisplayName = "Format";
    int silencedRaised = 0;
    // An empty answer silences the beep as well as the message. Two controls fail here, yet the
    // list below holds one beep, which belongs to the radio group.
    silenced->Error = [&] {
        ++silencedRaised;
        return QString();
    };
    replaced->Error = [] { return QString("No formats today."); };
    Connection->BindAllControls(&Window);
    EXPECT_EQ(silencedRaised, 1);
    EXPECT_EQ(Services.Calls().filter(QRegularExpression("^(Beep|MessageBox)")),
              QStringList({"Beep", "MessageBox: No formats today."}));
}

TEST_F(AutoPopulation, TheRadioGroupsPlaceholderMakesWayForTheStoredValues)
{
    RadioGroup* group = Place<RadioGroup>("radGenre", "Genre");
    group->Add(new QRadioButton("placeholder"));
    Connection->BindAllControls(&Window);
    QStringList captions;
    for (int i = 0; i < group->Count(); ++i)
        captions << group->ItemAt(i)->text();
    EXPECT_EQ(captions, StoredGenres());
    // Filling the group chooses none of the new buttons.
    EXPECT_EQ(group->SelectedIndex(), -1);
}

TEST_F(AutoPopulation, ARadioGroupWithItsButtonsInPlaceRunsNoQuery)
{
    // No button and two buttons are the cases on either side of the single placeholder, and both
    // leave the group as it is.
    RadioGroup* none = Place<RadioGroup>("radEmpty", "Genre");
    RadioGroup* two = Place<RadioGroup>("radTwo", "Genre");
    two->Add(new QRadioButton("Fiction"));
    two->Add(new QRadioButton("Nonfiction"));
    Connection->BindAllControls(&Window);
    EXPECT_TRUE(DistinctSelects().isEmpty());
    EXPECT_EQ(none->Count(), 0);
    EXPECT_EQ(two->Count(), 2);
}

TEST_F(AutoPopulation, IsOffUnlessAsked)
{
    ComboBox* combo = Place<ComboBox>("cmbGenre", "Genre");
    combo->AutoPopulate = false;
    Connection->BindAllControls(&Window);
    EXPECT_TRUE(DistinctSelects().isEmpty());
    // Switching the filling off does not keep the control from being bound.
    EXPECT_EQ(combo->Connector, Connection);
}
