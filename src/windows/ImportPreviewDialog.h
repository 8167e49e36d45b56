#pragma once

#include "exchange/BookImport.h"

#include <QDialog>
#include <vector>

class DuplicateBooksList;
class QCheckBox;
class QLayout;
class QRadioButton;

// Shows what importing a file would do before anything is stored: the kind
// of file, how many books it holds, where each of its columns goes, its first
// books as they would be stored, the shelves its books are on, to choose the
// ones to import (all but the books wished for, at first), and the books that
// look like books already held, in the library or earlier in the file, with
// the choice to skip those or add them anyway.
class ImportPreviewDialog : public QDialog
{
    Q_OBJECT

public:
    ImportPreviewDialog(const ImportPreview& preview, const QString& fileName, QWidget* parent = nullptr);

    // How to import, as chosen: the duplicates skipped (the default) or
    // added, and the shelves ticked when the file has shelves.
    ImportOptions Options() const;

    std::vector<QCheckBox*> ShelfBoxes; // one per shelf, named after it
    DuplicateBooksList* Duplicates;
    QRadioButton* SkipDuplicatesButton;
    QRadioButton* AddDuplicatesButton;

private:
    void AddShelfChoice(const ImportPreview& preview, QLayout& layout);
};
