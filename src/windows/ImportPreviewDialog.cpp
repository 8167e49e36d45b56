/*
 * Lays out the preview once, in the constructor, and afterwards reads the user's choices back from
 * the widgets. The shelf boxes and the duplicates list are the only state kept; the preview itself
 * is not needed after construction. Options is the way back for both users of the choices: the
 * dialog calls it to refill the duplicates list when a box is toggled, and the import calls it
 * once the dialog is accepted.
 */
#include "windows/ImportPreviewDialog.h"

#include "windows/DuplicateBooksList.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

// Makes a read-only table with its rows in place but no items in them, so each cell still has to
// be filled with SetCell.
QTableWidget* Table(const QStringList& headings, int rows, QWidget* parent)
{
    auto* table = new QTableWidget(rows, int(headings.size()), parent);
    table->setHorizontalHeaderLabels(headings);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->verticalHeader()->setVisible(false);
    return table;
}

void SetCell(QTableWidget& table, int row, int column, const QString& text)
{
    // The table takes ownership of the item, so nothing here deletes it.
    table.setItem(row, column, new QTableWidgetItem(text));
}

QString Summary(const ImportPreview& preview, const QString& fileName)
{
    QString text = QStringLiteral("%1: %2, %3 books.").arg(fileName, preview.FormatName).arg(preview.Books);
    if (preview.Refused > 0)
        text += QStringLiteral(" %1 rows cannot be imported; the summary afterwards says why.").arg(preview.Refused);
    return text;
}

QTableWidget* ColumnMapping(const ImportPreview& preview, QWidget* parent)
{
    QTableWidget* table = Table({QStringLiteral("Column in the file"), QStringLiteral("Stored in")},
                                int(preview.FileColumns.size()), parent);
    for (int row = 0; row < preview.FileColumns.size(); ++row) {
        SetCell(*table, row, 0, preview.FileColumns.at(row));
        // Gives an empty string when Targets is shorter than FileColumns, so a column without a
        // target reads "(not imported)" instead of reaching past the end of the list.
        const QString target = preview.Targets.value(row);
        SetCell(*table, row, 1, target.isEmpty() ? QStringLiteral("(not imported)") : target);
    }
    table->horizontalHeader()->setStretchLastSection(true);
    return table;
}

QString NotImported(const ImportPreview& preview)
{
    QStringList columns;
    // The same test as in ColumnMapping, a target empty or absent, so that this sentence and the
    // table agree.
    for (int column = 0; column < preview.FileColumns.size(); ++column)
        if (preview.Targets.value(column).isEmpty())
            columns << preview.FileColumns.at(column);
    if (columns.isEmpty())
        return QStringLiteral("Every column of the file is imported.");
    return QStringLiteral("Not imported: %1.").arg(columns.join(QStringLiteral(", ")));
}

QTableWidget* FirstBooks(const ImportPreview& preview, QWidget* parent)
{
    QStringList headings;
    for (int column = 0; column < BookColumns::Count; ++column)
        headings << BookColumns::Name(column);
    QTableWidget* table = Table(headings, int(preview.FirstBooks.size()), parent);
    // Headings and cells run over the same BookColumns indexes, which keeps each value under its
    // own name. Each of the first books must therefore hold a value for every index below Count.
    for (int row = 0; row < int(preview.FirstBooks.size()); ++row)
        for (int column = 0; column < BookColumns::Count; ++column)
            SetCell(*table, row, column, preview.FirstBooks[row][column].toString());
    return table;
}

} // namespace

// Adds one box per shelf in the preview's order. Without shelves it adds nothing and ShelfBoxes
// stays empty, which Options takes as no choice having been offered.
void ImportPreviewDialog::AddShelfChoice(const ImportPreview& preview, QLayout& layout)
{
    if (preview.Shelves.empty())
        return;
    layout.addWidget(WrappedLabel(QStringLiteral("The books are on these shelves (Exclusive Shelf); only the ticked "
                                                 "shelves are imported. Books only wished for (to-read) are not "
                                                 "ticked at first."),
                                  this));
    for (const ShelfCount& shelf : preview.Shelves) {
        auto* box = new QCheckBox(QStringLiteral("%1 (%2 books)").arg(shelf.Shelf).arg(shelf.Books), this);
        // The caption also carries the count, so the bare name is kept here for Options to read
        // back: a box captioned "read (12 books)" gives the shelf "read".
        box->setObjectName(shelf.Shelf);
        box->setChecked(ShelfImportedByDefault(shelf.Shelf));
        layout.addWidget(box);
        ShelfBoxes.push_back(box);
    }
}

ImportPreviewDialog::ImportPreviewDialog(const ImportPreview& preview, const QString& fileName, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Import Books"));
    setModal(true);
    resize(760, 680);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(WrappedLabel(Summary(preview, fileName), this));
    layout->addWidget(ColumnMapping(preview, this), 1);
    layout->addWidget(WrappedLabel(NotImported(preview), this));
    layout->addWidget(new QLabel(QStringLiteral("The first books as they will be stored:"), this));
    layout->addWidget(FirstBooks(preview, this), 1);
    AddShelfChoice(preview, *layout);

    // Comes after AddShelfChoice, to stand below the boxes, and before the first call of Options,
    // which reads SkipDuplicatesButton and the boxes' ticks.
    Duplicates = new DuplicateBooksList(preview.Duplicates, this);
    SkipDuplicatesButton = Duplicates->SkipButton;
    AddDuplicatesButton = Duplicates->AddButton;
    layout->addWidget(Duplicates, 1);
    Duplicates->ShowFor(Options());
    // Connected once the boxes have their first state and the list exists, so setting up the ticks
    // causes no refill. Each later toggle counts and names the duplicates again for the shelves
    // then ticked.
    for (QCheckBox* box : ShelfBoxes)
        connect(box, &QCheckBox::toggled, this, [this] { Duplicates->ShowFor(Options()); });

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Import"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

ImportOptions ImportPreviewDialog::Options() const
{
    ImportOptions options;
    options.SkipDuplicates = SkipDuplicatesButton->isChecked();
    if (ShelfBoxes.empty())
        return options;
    // Gives Shelves a list before anything is appended. With every box unticked it stays an empty
    // list, which differs from the untouched default returned above for a file without shelves.
    options.Shelves = QStringList();
    for (const QCheckBox* box : ShelfBoxes) {
        if (box->isChecked())
            options.Shelves->append(box->objectName());
    }
    return options;
}
