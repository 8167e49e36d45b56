#pragma once

#include "library/LibraryAddress.h"

#include <QDialog>

class QPushButton;
class QTextEdit;

// Tells the user how to restore the library from a backup. The program does
// not restore by itself: a library file's backup is copied over the library
// while the program is not running; a server library's backup, a library
// file of its own, is imported into the server library.
class winRestoreInstructions : public QDialog
{
    Q_OBJECT

public:
    // library: the main window's library, a file's path or a server's address.
    explicit winRestoreInstructions(const LibraryAddress& library, QWidget* parent = nullptr);

    QTextEdit* TextArea1;
    QPushButton* btnCopyPath;
    QPushButton* btnOk;

private:
    void CreateControls();
    void Opening();
    void btnCopyPath_Pressed();
    void btnOk_Pressed();

    LibraryAddress library_;
};

// For a library file: the sentence, an empty line and that file's native
// path. For a server library: how to import a backup into it, in the window
// and on the command line. Each line break a carriage return.
QString RestoreInstructionText(const LibraryAddress& library);

// Shows the window without waiting for it: the open one if there is one,
// otherwise a new one.
winRestoreInstructions* ShowRestoreInstructions(const LibraryAddress& library);
