/*
 * Drives a LibraryFillIn and shows how far it has come. The constructor builds the controls and
 * starts the work; each finished book comes back through BookDone, and the end of the work through
 * AllDone. The lists of changed books and failures gathered on the way stay readable after the
 * dialog has closed.
 */
#include "windows/FillInDialog.h"

#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString ProgressText(int done, int books)
{
    return QStringLiteral("Looking up the books by their ISBN: %1 of %2 done.").arg(done).arg(books);
}

} // namespace

FillInDialog::FillInDialog(Database& library, const LookupSettings& settings,
                           const QList<FillInStore::BookToFill>& books, QWidget* parent)
    : QDialog(parent), fillIn_(library, settings, false, false)
{
    setWindowTitle(QStringLiteral("Fill In From ISBN"));
    // The controls must exist before Start, because the callbacks handed to it write to them.
    CreateControls(int(books.size()));
    fillIn_.Start(
        books, [this](const BookFillIn& done) { BookDone(done); }, [this] { AllDone(); });
}

FillInDialog::~FillInDialog() = default;

void FillInDialog::CreateControls(int books)
{
    lblProgress = new QLabel(ProgressText(0, books), this);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    barProgress = new QProgressBar(this);
    barProgress->setObjectName(QStringLiteral("barProgress"));
    // The maximum doubles as the total that BookDone reads back for its text. It should be above
    // zero, as Qt shows a range of 0 to 0 as a busy indicator.
    barProgress->setRange(0, books);
    barProgress->setValue(0);
    lstBooks = new QListWidget(this);
    lstBooks->setObjectName(QStringLiteral("lstBooks"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgress);
    layout->addWidget(barProgress);
    layout->addWidget(lstBooks, 1);
    layout->addWidget(btnCancel, 0, Qt::AlignRight);
    resize(560, 360);
    // reject is virtual, so the click reaches the override below and stops the work as well as
    // closing the dialog.
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void FillInDialog::BookDone(const BookFillIn& done)
{
    const QString line = FillInLine(done, false);
    lstBooks->addItem(line);
    lstBooks->scrollToBottom();
    // A book counts as changed if it gained a column or a cover; one that was merely looked up is
    // left out.
    if (!done.Filled.Columns.isEmpty() || done.Filled.CoverAdded)
        changed_ << done.Book.Key;
    if (done.Failed())
        failures_ << line;
    barProgress->setValue(Summary().LookedUp);
    lblProgress->setText(ProgressText(Summary().LookedUp, barProgress->maximum()));
}

void FillInDialog::AllDone()
{
    // Set before the dialog closes, so that the caller sees Finished() as true. After reject it
    // stays false, which is how a cancel is told apart.
    finished_ = true;
    accept();
}

void FillInDialog::reject()
{
    // Escape and the window's close button also arrive here, so every way of dismissing the dialog
    // cancels the remaining look-ups.
    fillIn_.Cancel();
    QDialog::reject();
}
