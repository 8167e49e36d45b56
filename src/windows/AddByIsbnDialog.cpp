/*
 * Collects ISBNs from typing, pasting, a barcode picture or the camera, looks them up and lets the
 * user store what was found. Input passes through Enter, which gives each valid new ISBN one entry
 * tied to its line in the list; Show later puts the answer into that entry. The record pane, the
 * summary and the buttons are worked out from the entries, so they must be refreshed after an
 * entry changes. Store writes books to the library and marks their entries added. ISBNs still
 * without an answer are saved on closing and entered again at the next opening.
 */
#include "windows/AddByIsbnDialog.h"

#include "lookup/Isbn.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/ProgramSettings.h"
#include "platform/ui/Services.h"
#include "reports/ReportMessages.h"
#include "windows/BarcodePicture.h"
#include "windows/CameraScan.h"
#include "windows/CoverPane.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

const QString WaitingIsbnsKey = QStringLiteral("Lookups/WaitingIsbns");

// With two authors the line reads "ISBN  Title (First, Second): found"; without one the brackets
// go. The ISBN and title are filled in by a single arg call, so a title that itself holds %1 is
// left as it is.
QString FoundText(const LookupOutcome& outcome)
{
    const FoundBook& book = outcome.Book;
    QString text = QStringLiteral("%1  %2").arg(outcome.Isbn13, book.Title);
    if (!book.Authors.isEmpty())
        text += QStringLiteral(" (%1)").arg(book.Authors.join(QStringLiteral(", ")));
    return text + QStringLiteral(": found");
}

QString OutcomeText(const LookupOutcome& outcome)
{
    switch (outcome.Result) {
    case LookupOutcome::Found: return FoundText(outcome);
    case LookupOutcome::NotFound: return outcome.Isbn13 + QStringLiteral(": not found");
    case LookupOutcome::Offline: return outcome.Isbn13 + QStringLiteral(": offline");
    case LookupOutcome::Failed: break;
    }
    return outcome.Isbn13 + QStringLiteral(": could not be looked up");
}

// The record as the form will hold it, one field a line.
QString RecordText(const FoundBook& book)
{
    // The label shows this as rich text, so the title and the values are escaped: a title such as
    // "A < B" must not open a tag.
    QStringList lines{QStringLiteral("<b>%1</b>").arg(book.Title.toHtmlEscaped())};
    const auto add = [&lines](const char* label, const QString& value) {
        if (!value.isEmpty())
            lines << QStringLiteral("%1: %2").arg(QLatin1String(label), value.toHtmlEscaped());
    };
    add("Author", book.Authors.join(QStringLiteral(", ")));
    add("Publisher", book.Publisher);
    add("Pages", book.Pages > 0 ? QString::number(book.Pages) : QString());
    add("Language", book.Language);
    add("ISBN", book.Isbn13);
    return lines.join(QStringLiteral("<br>"));
}

QString UnfoundText(const LookupOutcome& outcome)
{
    const QString why = outcome.Result == LookupOutcome::NotFound
                            ? QStringLiteral("Neither Open Library nor Google Books knows this ISBN.")
                            : outcome.Problem;
    return QStringLiteral("%1\n\nAdd With ISBN Only stores a book with this ISBN alone, for you to fill in; "
                          "otherwise the ISBN stays in the list.")
        .arg(why);
}

QPushButton* Button(const QString& caption, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Enter belongs to the ISBN field, where a scanner ends each ISBN with it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

AddByIsbnDialog::AddByIsbnDialog(Database& library, const LookupSettings& settings, QWidget* parent)
    : QDialog(parent), library_(library), lookup_(settings)
{
    setWindowTitle(QStringLiteral("Add By ISBN"));
    // The controls and connections come first, as Enter adds lines to the list and relies on its
    // row change to fill the record pane. Saved ISBNs then go the same way as typed ones, so a
    // book stored meanwhile shows as held.
    CreateControls();
    ConnectControls();
    for (const QString& isbn : ProgramSettings().value(WaitingIsbnsKey).toStringList())
        Enter(isbn);
    ShowChosenEntry();
    ShowSummary();
}

AddByIsbnDialog::~AddByIsbnDialog() = default;

void AddByIsbnDialog::CreateControls()
{
    auto* prompt = new QLabel(QStringLiteral("&ISBN (type it, paste it or scan its barcode):"), this);
    txtIsbn = new QLineEdit(this);
    txtIsbn->setObjectName(QStringLiteral("txtIsbn"));
    prompt->setBuddy(txtIsbn);
    btnReadBarcode = Button(QStringLiteral("Read Barcode From Picture..."), "btnReadBarcode", this);
    btnScanWithCamera = Button(QStringLiteral("Scan With Camera"), "btnScanWithCamera", this);
    lstIsbns = new QListWidget(this);
    lstIsbns->setObjectName(QStringLiteral("lstIsbns"));
    lstIsbns->setIconSize(QSize(40, 60));
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    btnAddAllFound = Button(QStringLiteral("Add All Found"), "btnAddAllFound", this);
    btnCancel = Button(QStringLiteral("Cancel"), "btnCancel", this);

    auto* entry = new QHBoxLayout;
    entry->addWidget(txtIsbn, 1);
    entry->addWidget(btnReadBarcode);
    entry->addWidget(btnScanWithCamera);
    auto* middle = new QHBoxLayout;
    middle->addWidget(lstIsbns, 3);
    middle->addLayout(CreateRecordPane(), 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSummary, 1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnAddAllFound);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(entry);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(820, 480);
}

// The chosen line's record and cover, and what can be done with it.
QLayout* AddByIsbnDialog::CreateRecordPane()
{
    picCover = new CoverPane(this);
    picCover->setMinimumSize(140, 210);
    lblRecord = new QLabel(this);
    lblRecord->setObjectName(QStringLiteral("lblRecord"));
    lblRecord->setWordWrap(true);
    lblRecord->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblRecord->setTextInteractionFlags(Qt::TextSelectableByMouse);
    btnAdd = Button(QStringLiteral("Add"), "btnAdd", this);
    btnEditFirst = Button(QStringLiteral("Edit First"), "btnEditFirst", this);
    btnAddIsbnOnly = Button(QStringLiteral("Add With ISBN Only"), "btnAddIsbnOnly", this);
    btnLookUpAnyway = Button(QStringLiteral("Look Up Anyway"), "btnLookUpAnyway", this);

    auto* actions = new QHBoxLayout;
    for (QPushButton* button : {btnAdd, btnEditFirst, btnAddIsbnOnly, btnLookUpAnyway})
        actions->addWidget(button);
    actions->addStretch(1);
    auto* pane = new QVBoxLayout;
    pane->addWidget(picCover, 3);
    pane->addWidget(lblRecord, 1);
    pane->addLayout(actions);
    return pane;
}

void AddByIsbnDialog::ConnectControls()
{
    connect(txtIsbn, &QLineEdit::returnPressed, this, [this] { txtIsbn_Entered(); });
    connect(lstIsbns, &QListWidget::currentRowChanged, this, [this] { ShowChosenEntry(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Pressed(); });
    connect(btnEditFirst, &QPushButton::clicked, this, [this] { btnEditFirst_Pressed(); });
    connect(btnAddIsbnOnly, &QPushButton::clicked, this, [this] { btnAddIsbnOnly_Pressed(); });
    connect(btnLookUpAnyway, &QPushButton::clicked, this, [this] { btnLookUpAnyway_Pressed(); });
    connect(btnAddAllFound, &QPushButton::clicked, this, [this] { btnAddAllFound_Pressed(); });
    connect(btnReadBarcode, &QPushButton::clicked, this, [this] { btnReadBarcode_Pressed(); });
    connect(btnScanWithCamera, &QPushButton::clicked, this, [this] { btnScanWithCamera_Pressed(); });
    // reject ends in done, so Cancel saves the unanswered ISBNs too.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A paste may bring several ISBNs, one a line or separated by commas.
void AddByIsbnDialog::txtIsbn_Entered()
{
    static const QRegularExpression separators(QStringLiteral("[\\n\\r,;]+"));
    // Blanks do not separate, so "978 0 306 40615 7" stays one piece, while "a, b;;c" gives three.
    for (const QString& typed : txtIsbn->text().split(separators, Qt::SkipEmptyParts))
        if (!typed.trimmed().isEmpty())
            Enter(typed.trimmed());
    txtIsbn->clear();
}

// The one place that adds entries. An invalid ISBN gets a line in the list but no entry, so it can
// be neither stored nor saved for later; one already entered is dropped without a word.
void AddByIsbnDialog::Enter(const QString& typed)
{
    const std::optional<QString> isbn = Isbn13Of(typed);
    if (!isbn) {
        CurrentServices().Beep();
        lstIsbns->addItem(QStringLiteral("%1: not a valid ISBN").arg(typed));
        return;
    }
    for (const Entry& entry : entries_)
        if (entry.Isbn13 == *isbn)
            return;
    auto* item = new QListWidgetItem(lstIsbns);
    entries_.append({*isbn, item, false, std::nullopt});
    Entry& entry = entries_.last();
    // A failed check does not stop the entry: Held stays false, and the ISBN is looked up like a
    // new one.
    try {
        entry.Held = FoundBookStore::LibraryHolds(library_, *isbn);
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(error.Message());
    }
    if (entry.Held)
        item->setText(*isbn + QStringLiteral(": already in the library"));
    else
        LookUp(entry);
    // Comes after the entry is filled in, as the row change makes ShowChosenEntry read it at once.
    lstIsbns->setCurrentItem(item);
    lstIsbns->scrollToItem(item);
    ShowSummary();
}

void AddByIsbnDialog::LookUp(Entry& entry)
{
    entry.Item->setText(entry.Isbn13 + QStringLiteral(": looking up..."));
    // Show matches the answer by its ISBN and not by this reference, since more entries may join
    // entries_ before it comes and move the others.
    lookup_.LookUp({entry.Isbn13}, [this](const LookupOutcome& outcome) { Show(outcome); });
}

void AddByIsbnDialog::Show(const LookupOutcome& outcome)
{
    for (Entry& entry : entries_) {
        // Only the first answer counts: an entry that has its Outcome keeps it, whatever comes
        // later for the same ISBN.
        if (entry.Isbn13 != outcome.Isbn13 || entry.Outcome)
            continue;
        entry.Outcome = outcome;
        QString text = OutcomeText(outcome);
        if (entry.Held)
            text += QStringLiteral(", already in the library");
        entry.Item->setText(text);
        entry.Item->setToolTip(outcome.Problem);
        if (outcome.BookCover) {
            QPixmap thumbnail;
            thumbnail.loadFromData(outcome.BookCover->Thumbnail);
            entry.Item->setIcon(thumbnail);
        }
    }
    ShowChosenEntry();
    ShowSummary();
}

// Null when no line is chosen, and also for an invalid ISBN's line, which has no entry. The
// pointer goes into entries_, so it must not be kept past the next Enter.
AddByIsbnDialog::Entry* AddByIsbnDialog::ChosenEntry()
{
    QListWidgetItem* chosen = lstIsbns->currentItem();
    for (Entry& entry : entries_)
        if (chosen && entry.Item == chosen)
            return &entry;
    return nullptr;
}

void AddByIsbnDialog::ShowChosenEntry()
{
    for (QPushButton* button : {btnAdd, btnEditFirst, btnAddIsbnOnly, btnLookUpAnyway})
        button->hide();
    picCover->ShowThumbnail(QPixmap());
    lblRecord->clear();
    if (const Entry* entry = ChosenEntry())
        ShowEntry(*entry);
}

// The order of the tests matters. Added comes first because an added entry still has its Outcome;
// found and unfound come before Held because a held book that was looked up anyway has an answer
// to show. What is left is still waiting for one.
void AddByIsbnDialog::ShowEntry(const Entry& entry)
{
    if (entry.Added) {
        lblRecord->setText(QStringLiteral("Added to the library."));
    } else if (entry.IsFound()) {
        QPixmap cover;
        if (entry.Outcome->BookCover)
            cover.loadFromData(entry.Outcome->BookCover->Image);
        picCover->ShowThumbnail(cover);
        lblRecord->setText(RecordText(entry.Outcome->Book)
                           + (entry.Held ? QStringLiteral("<br><br>A book with this ISBN is already in the library; "
                                                          "Add stores it a second time.")
                                         : QString()));
        btnAdd->show();
        btnEditFirst->show();
    } else if (entry.IsUnfound()) {
        // Line breaks turn into tags only after the escaping, which would otherwise show the tags
        // as text.
        lblRecord->setText(UnfoundText(*entry.Outcome).toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
        btnAddIsbnOnly->show();
    } else if (entry.Held) {
        lblRecord->setText(QStringLiteral("A book with this ISBN is already in the library. Look Up Anyway looks it "
                                          "up, to add it a second time."));
        btnLookUpAnyway->show();
    } else {
        lblRecord->setText(QStringLiteral("Looking up..."));
    }
}

// The count and the button rest on the same list, so Add All Found is enabled only when it has
// something to store. Of three books found, one of them already held, it reads "2 found".
void AddByIsbnDialog::ShowSummary()
{
    const qsizetype found = FoundBooks().size();
    lblSummary->setText(QStringLiteral("%1 found").arg(found));
    btnAddAllFound->setEnabled(found > 0);
}

// A book already in the library is left out unless the user chose to add
// it again.
QList<FoundBookStore::BookWithCover> AddByIsbnDialog::FoundBooks() const
{
    QList<FoundBookStore::BookWithCover> books;
    for (const Entry& entry : entries_)
        if (entry.IsFound() && !entry.Held)
            books.append({entry.Outcome->Book, entry.Outcome->BookCover});
    return books;
}

// accept, reject and closing the window all end here, so unanswered ISBNs are saved whichever way
// the dialog goes. With none left the key is removed, so old ones do not come back.
void AddByIsbnDialog::done(int result)
{
    const QStringList waiting = WaitingIsbns();
    if (waiting.isEmpty())
        ProgramSettings().remove(WaitingIsbnsKey);
    else
        ProgramSettings().setValue(WaitingIsbnsKey, waiting);
    QDialog::done(result);
}

// An ISBN waits when its look-up failed, was offline or has not answered yet. Not found is an
// answer, so such an ISBN is not saved; nor is a held one without an outcome.
QStringList AddByIsbnDialog::WaitingIsbns() const
{
    QStringList waiting;
    for (const Entry& entry : entries_) {
        const bool unanswered = entry.Outcome ? entry.Outcome->Result == LookupOutcome::Failed
                                                    || entry.Outcome->Result == LookupOutcome::Offline
                                              : !entry.Held;
        if (unanswered && !entry.Added)
            waiting << entry.Isbn13;
    }
    return waiting;
}

// Both lists must speak of the same ISBNs. Nothing is marked before AddAll returns, so after an
// error the entries can be tried again. The message says no book was added, which needs AddAll to
// store all or none.
bool AddByIsbnDialog::Store(const QList<FoundBookStore::BookWithCover>& books, const QList<Entry*>& entries)
{
    try {
        FoundBookStore::AddAll(library_, books);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(ReportMessages::DatabaseError(error) + QStringLiteral("\n\nNo book was added."));
        return false;
    }
    added_ += int(books.size());
    for (Entry* entry : entries) {
        entry->Added = true;
        entry->Item->setText(entry->Isbn13 + QStringLiteral(": added"));
    }
    ShowChosenEntry();
    ShowSummary();
    return true;
}

void AddByIsbnDialog::btnAdd_Pressed()
{
    Entry* entry = ChosenEntry();
    // IsFound must be tested before Outcome is read. A held book is stored too, as the record pane
    // has told the user it is there already.
    if (entry && entry->IsFound() && Store({{entry->Outcome->Book, entry->Outcome->BookCover}}, {entry}))
        CloseWhenNothingLeft();
}

// Stores nothing: the record goes back to the caller through toEdit_. Having an answer, its ISBN
// is not saved as waiting.
void AddByIsbnDialog::btnEditFirst_Pressed()
{
    const Entry* entry = ChosenEntry();
    if (!entry || !entry->IsFound())
        return;
    toEdit_ = FoundBookStore::BookWithCover{entry->Outcome->Book, entry->Outcome->BookCover};
    accept();
}

void AddByIsbnDialog::btnAddIsbnOnly_Pressed()
{
    Entry* entry = ChosenEntry();
    if (!entry || !entry->IsUnfound())
        return;
    FoundBook isbnOnly;
    isbnOnly.Isbn13 = entry->Isbn13;
    if (Store({{isbnOnly, std::nullopt}}, {entry}))
        CloseWhenNothingLeft();
}

void AddByIsbnDialog::btnLookUpAnyway_Pressed()
{
    Entry* entry = ChosenEntry();
    if (!entry || !entry->Held || entry->Outcome)
        return;
    LookUp(*entry);
    ShowChosenEntry();
}

void AddByIsbnDialog::btnAddAllFound_Pressed()
{
    QList<Entry*> found;
    // The same test as in FoundBooks: Store marks these entries for the books given there, so the
    // two must change together. The pointers stay good because nothing joins entries_ before Store
    // uses them.
    for (Entry& entry : entries_)
        if (entry.IsFound() && !entry.Held)
            found << &entry;
    if (Store(FoundBooks(), found))
        accept();
}

// Closes once each entry is either added or held without an answer. After one of two books is
// added, a second that is merely held does not keep the dialog open, but one not found, failed or,
// if not held, still being looked up does.
void AddByIsbnDialog::CloseWhenNothingLeft()
{
    for (const Entry& entry : entries_)
        if (!entry.Added && !(entry.Held && !entry.Outcome))
            return;
    accept();
}

void AddByIsbnDialog::btnReadBarcode_Pressed()
{
    if (const std::optional<QString> isbn = IsbnFromBarcodePicture())
        Enter(*isbn);
}

void AddByIsbnDialog::btnScanWithCamera_Pressed()
{
    if (const std::optional<QString> isbn = IsbnFromCamera(this))
        Enter(*isbn);
}
