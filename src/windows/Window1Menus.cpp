// The main window's menu bar and keyboard shortcuts. Every item that a
// button of the window also offers is that button's command (Command): the
// item and the button show one caption and one enabled state, and choosing
// the item presses the button, so the two can never do different things.
// The rest are Import Books, the CSV export, Find, Quit and License, which
// no button of this window offers.

#include "windows/Window1.h"

#include "bindkit/EditingButton.h"
#include "bindkit/SearchField.h"
#include "platform/ui/Command.h"
#include "platform/ui/Segment.h"
#include "windows/AddByIsbnAction.h"
#include "windows/CommandKeys.h"
#include "windows/ControlStyle.h"
#include "windows/winLicense.h"
#include "windows/winLoans.h"
#include "windows/winStatistics.h"

#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

namespace {

QList<QKeySequence> Keys(QKeySequence::StandardKey key)
{
    return QKeySequence::keyBindings(key);
}

// Some desktops leave a standard key to the window manager (Quit on
// Windows' scheme, which Qt also uses where it knows of no other); the
// program then brings the usual one.
QList<QKeySequence> Keys(QKeySequence::StandardKey key, QKeyCombination usual)
{
    const QList<QKeySequence> standard = Keys(key);
    return standard.isEmpty() ? QList<QKeySequence>{QKeySequence(usual)} : standard;
}

// The command of a button that is there already, held by the menu that
// offers it: it starts as the button reads.
Command* CommandOf(QPushButton& button, QMenu& menu)
{
    auto* command = new Command(button.text(), &menu);
    command->setEnabled(button.isEnabled());
    command->Attach(button);
    return command;
}

Command* CommandOf(Segment& segment, QMenu& menu)
{
    auto* command = new Command(segment.Caption(), &menu);
    command->setEnabled(segment.Enabled());
    segment.SetCommand(*command);
    return command;
}

// The item named `name` for the command; an empty text keeps the one the
// command makes from its caption.
template <typename Button>
Command* AddButtonItem(QMenu& menu, const char* name, const QString& text, Button& button,
                       const QList<QKeySequence>& keys = {})
{
    Command* command = CommandOf(button, menu);
    command->setObjectName(QString::fromLatin1(name));
    if (!text.isEmpty())
        command->SetMenuText(text);
    command->SetKeys(keys);
    menu.addAction(command);
    return command;
}

} // namespace

void Window1::CreateMenus()
{
    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MenuBar"));
    // A desktop's global menu would take the bar out of the window and leave
    // its room empty: the content is laid out below it.
    MenuBar->setNativeMenuBar(false);
    // The bar lies on the window's own grey, on which the palette's text
    // colour may be a dark theme's light one.
    SetTextColor(*MenuBar, Qt::black);
    CreateFileMenu();
    CreateEditMenu();
    CreateViewMenu();
    CreateHelpMenu();
}

void Window1::CreateFileMenu()
{
    QMenu* menu = MenuBar->addMenu(QStringLiteral("&File"));
    menu->setObjectName(QStringLiteral("FileMenu"));
    CreateLibraryItems(*menu);
    menu->addSeparator();
    menu->addAction(QStringLiteral("&Import Books..."), this, &Window1::ImportBooks_Chosen)
        ->setObjectName(QStringLiteral("FileImportBooks"));
    menu->addSeparator();
    AddButtonItem(*menu, "FileExportAllBooksToPDF", "Export All Books To PD&F…", *btnExportAllBooksToPDF);
    AddButtonItem(*menu, "FileExportAllBooksToExcel", "Export All Books To E&xcel…", *btnExportAllBooksToExcel);
    menu->addAction(QStringLiteral("Export All Books To &CSV"), this, &Window1::ExportAllBooksToCSV_Chosen)
        ->setObjectName(QStringLiteral("FileExportAllBooksToCSV"));
    menu->addSeparator();
    AddButtonItem(*menu, "FilePrintAllBooks", "&Print All Books…", *btnPrintAllBooks, Keys(QKeySequence::Print));
    AddButtonItem(*menu, "FileBackupData", "&Backup Data…", *btnBackupData);
    CreateRestoreItem(*menu);
    CreateTrashItem(*menu);
    menu->addSeparator();
    QAction* quit = menu->addAction(QStringLiteral("&Quit"), this, &QWidget::close);
    quit->setObjectName(QStringLiteral("FileQuit"));
    quit->setShortcuts(Keys(QKeySequence::Quit, Qt::CTRL | Qt::Key_Q));
    quit->setMenuRole(QAction::QuitRole);
}

void Window1::CreateEditMenu()
{
    QMenu* menu = MenuBar->addMenu(QStringLiteral("&Edit"));
    menu->setObjectName(QStringLiteral("EditMenu"));
    const auto segment = [this](const char* command) -> Segment& {
        return *EditingButton1->SegmentAt(EditingButton1->ButtonIndex(QString::fromLatin1(command)));
    };
    auto* keys = new CommandKeys(*this);
    const QKeySequence newKey(Qt::CTRL | Qt::Key_N);
    keys->TakeFirst(*AddButtonItem(*menu, "EditNew", {}, segment("New"), {newKey}), newKey);
    // The item reads "&Edit" while a book is shown and "&Done" while one is
    // edited, as the segment does.
    const QKeySequence doneKey(Qt::CTRL | Qt::Key_E);
    keys->TakeFirst(*AddButtonItem(*menu, "EditEdit", {}, segment("Edit"), {doneKey}), doneKey);
    // Escape abandons the changes of the book being edited, as Undo does,
    // once no popup or control has taken it. Ctrl+Z is left to a text
    // field, where it undoes the typing.
    const QKeySequence undoKey(Qt::Key_Escape);
    keys->LeaveToControls(
        *AddButtonItem(*menu, "EditUndo", {}, segment("Undo"), QList{undoKey} + Keys(QKeySequence::Undo)), undoKey);
    // The Delete key deletes characters in a field, so the command has a
    // key of its own there; in the list the Delete key works too.
    const QKeySequence deleteKey(Qt::CTRL | Qt::Key_D);
    keys->TakeFirst(
        *AddButtonItem(*menu, "EditDelete", "De&lete", segment("Delete"), {deleteKey, QKeySequence(Qt::Key_Delete)}),
        deleteKey);
    menu->addSeparator();
    QAction* find = menu->addAction(QStringLiteral("&Find"), this, [this] {
        SearchBooks->setFocus(Qt::ShortcutFocusReason);
        SearchBooks->selectAll();
    });
    find->setObjectName(QStringLiteral("EditFind"));
    find->setShortcuts(QKeySequence::Find);
    menu->addSeparator();
    QAction* addByIsbn = menu->addAction(QStringLiteral("Add By &ISBN..."), this, &Window1::AddByIsbn_Chosen);
    addByIsbn->setObjectName(QStringLiteral("EditAddByIsbn"));
    addByIsbn->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I));
    CreateFillInItem(*menu);
    AddLookupSettingItem(*menu);
    menu->addSeparator();
    CreateLendingItems(*menu);
}

void Window1::CreateViewMenu()
{
    QMenu* menu = MenuBar->addMenu(QStringLiteral("&View"));
    menu->setObjectName(QStringLiteral("ViewMenu"));
    AddButtonItem(*menu, "ViewRefreshList", "&Refresh The List", *btnRefreshList, Keys(QKeySequence::Refresh));
    AddButtonItem(*menu, "ViewSortByAuthor", "&Sort By Author, Series, Num", *btnSortByAuthor);
    QAction* statistics = menu->addAction(QStringLiteral("S&tatistics"), this, [this] { ShowStatisticsWindow(*this); });
    statistics->setObjectName(QStringLiteral("ViewStatistics"));
    statistics->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    menu->addAction(QStringLiteral("L&oans"), this, [this] { ShowLoansWindow(*this); })
        ->setObjectName(QStringLiteral("ViewLoans"));
    menu->addSeparator();
    CreateCoverItems(*menu);
}

void Window1::CreateHelpMenu()
{
    QMenu* menu = MenuBar->addMenu(QStringLiteral("&Help"));
    menu->setObjectName(QStringLiteral("HelpMenu"));
    AddButtonItem(*menu, "HelpRestoreDataInstructions", "&Restore Data Instructions", *btnRestoreDataInstructions);
    QAction* license = menu->addAction(QStringLiteral("&License"), this, [] { ShowLicenseWindow(); });
    license->setObjectName(QStringLiteral("HelpLicense"));
    QAction* about = AddButtonItem(*menu, "HelpAbout", "&About", *btnAbout);
    about->setMenuRole(QAction::AboutRole);
}
