#pragma once

#include <QDialog>
#include <QStringList>
#include <vector>

struct ImportPreview;
class QCheckBox;
class QLayout;
class QRadioButton;

// Shows what importing a file would do before anything is stored: the kind
// of file, how many books it holds, where each of its columns goes, its first
// books as they would be stored, the shelves its books are on, to choose the
// ones to import (all but the books wished for, at first), and how many look
// like books already held, with the choice to skip those or add them anyway.
class ImportPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    ImportPreviewDialog(const ImportPreview& preview, const QString& fileName, QWidget* parent = nullptr);

    // False when the user chose to add the books that look like ones already
    // held; skipping them is the default.
    bool SkipDuplicates() const;
    // The shelves ticked, whose books are imported.
    QStringList ChosenShelves() const;

    std::vector<QCheckBox*> ShelfBoxes; // one per shelf, named after it

    QRadioButton* SkipDuplicatesButton;
    QRadioButton* AddDuplicatesButton;

private:
    void AddShelfChoice(const ImportPreview& preview, QLayout& layout);
};
