#include "windows/AddByIsbnDialog.h"

#include "lookup/Isbn.h"
#include "platform/db/DatabaseException.h"
#include "platform/ui/ProgramSettings.h"
#include "platform/ui/Services.h"
#include "reports/ReportMessages.h"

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

} // namespace

AddByIsbnDialog::AddByIsbnDialog(Database& library, const LookupSettings& settings, QWidget* parent)
    : QDialog(parent), library_(library), lookup_(settings)
{
    setWindowTitle(QStringLiteral("Add By ISBN"));
    CreateControls();
    ShowSummary();
    for (const QString& isbn : ProgramSettings().value(WaitingIsbnsKey).toStringList())
        Enter(isbn);
}

AddByIsbnDialog::~AddByIsbnDialog() = default;

void AddByIsbnDialog::CreateControls()
{
    auto* prompt = new QLabel(QStringLiteral("&ISBN (type it, paste it or scan its barcode):"), this);
    txtIsbn = new QLineEdit(this);
    txtIsbn->setObjectName(QStringLiteral("txtIsbn"));
    prompt->setBuddy(txtIsbn);
    lstIsbns = new QListWidget(this);
    lstIsbns->setObjectName(QStringLiteral("lstIsbns"));
    lstIsbns->setIconSize(QSize(40, 60));
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    btnAddAllFound = new QPushButton(QStringLiteral("Add All Found"), this);
    btnAddAllFound->setObjectName(QStringLiteral("btnAddAllFound"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter belongs to the ISBN field, where a scanner ends each ISBN with it.
    btnAddAllFound->setAutoDefault(false);
    btnCancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSummary, 1);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnAddAllFound);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(txtIsbn);
    layout->addWidget(lstIsbns, 1);
    layout->addLayout(buttons);
    resize(560, 420);

    connect(txtIsbn, &QLineEdit::returnPressed, this, [this] { txtIsbn_Entered(); });
    connect(btnAddAllFound, &QPushButton::clicked, this, [this] { btnAddAllFound_Pressed(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// A paste may bring several ISBNs, one a line or separated by commas.
void AddByIsbnDialog::txtIsbn_Entered()
{
    static const QRegularExpression separators(QStringLiteral("[\\n\\r,;]+"));
    for (const QString& typed : txtIsbn->text().split(separators, Qt::SkipEmptyParts))
        if (!typed.trimmed().isEmpty())
            Enter(typed.trimmed());
    txtIsbn->clear();
}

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
    try {
        if (FoundBookStore::LibraryHolds(library_, *isbn)) {
            item->setText(*isbn + QStringLiteral(": already in the library"));
            entries_.last().Held = true;
            return;
        }
    } catch (const DatabaseException& error) {
        CurrentServices().DebugLog(error.Message());
    }
    item->setText(*isbn + QStringLiteral(": looking up..."));
    lookup_.LookUp({*isbn}, [this](const LookupOutcome& outcome) { Show(outcome); });
    lstIsbns->scrollToItem(item);
    ShowSummary();
}

void AddByIsbnDialog::Show(const LookupOutcome& outcome)
{
    for (Entry& entry : entries_) {
        if (entry.Isbn13 != outcome.Isbn13 || entry.Outcome)
            continue;
        entry.Outcome = outcome;
        entry.Item->setText(OutcomeText(outcome));
        entry.Item->setToolTip(outcome.Problem);
        if (outcome.BookCover) {
            QPixmap thumbnail;
            thumbnail.loadFromData(outcome.BookCover->Thumbnail);
            entry.Item->setIcon(thumbnail);
        }
    }
    ShowSummary();
}

void AddByIsbnDialog::ShowSummary()
{
    const qsizetype found = FoundBooks().size();
    lblSummary->setText(QStringLiteral("%1 found").arg(found));
    btnAddAllFound->setEnabled(found > 0);
}

QList<FoundBookStore::BookWithCover> AddByIsbnDialog::FoundBooks() const
{
    QList<FoundBookStore::BookWithCover> books;
    for (const Entry& entry : entries_)
        if (entry.Outcome && entry.Outcome->Result == LookupOutcome::Found)
            books.append({entry.Outcome->Book, entry.Outcome->BookCover});
    return books;
}

void AddByIsbnDialog::done(int result)
{
    const QStringList waiting = WaitingIsbns();
    if (waiting.isEmpty())
        ProgramSettings().remove(WaitingIsbnsKey);
    else
        ProgramSettings().setValue(WaitingIsbnsKey, waiting);
    QDialog::done(result);
}

QStringList AddByIsbnDialog::WaitingIsbns() const
{
    QStringList waiting;
    for (const Entry& entry : entries_)
        if (entry.Outcome
                ? entry.Outcome->Result == LookupOutcome::Failed || entry.Outcome->Result == LookupOutcome::Offline
                : !entry.Held)
            waiting << entry.Isbn13;
    return waiting;
}

void AddByIsbnDialog::btnAddAllFound_Pressed()
{
    const QList<FoundBookStore::BookWithCover> books = FoundBooks();
    try {
        FoundBookStore::AddAll(library_, books);
    } catch (const DatabaseException& error) {
        CurrentServices().MessageBox(ReportMessages::DatabaseError(error) + QStringLiteral("\n\nNo book was added."));
        return;
    }
    added_ = int(books.size());
    accept();
}
