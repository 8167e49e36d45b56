#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

// Tells the user where to put a backup file to restore it. The program does
// not restore by itself: the backup is copied over the library while the
// program is not running.
class winRestoreInstructions : public QDialog
{
    Q_OBJECT

public:
    explicit winRestoreInstructions(QWidget* parent = nullptr);

    QTextEdit* TextArea1;
    QPushButton* btnCopyPath;
    QPushButton* btnOk;

private:
    void CreateControls();
    void Opening();
    void btnCopyPath_Pressed();
    void btnOk_Pressed();
};

// The sentence, an empty line and the library's native path, each line break
// a carriage return.
QString RestoreInstructionText();

// Shows the window without waiting for it: the open one if there is one,
// otherwise a new one.
winRestoreInstructions* ShowRestoreInstructions();
