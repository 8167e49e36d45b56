#pragma once

#include <QDialog>

class QPushButton;
class QTextEdit;

// Shows the terms under which the program may be used. It only informs:
// nothing is checked or unlocked.
class winLicense : public QDialog
{
    Q_OBJECT

public:
    explicit winLicense(QWidget* parent = nullptr);

    QTextEdit* txtLicense;
    QPushButton* btnOK;

private:
    void CreateControls();
    void Opening();
    void btnOK_Pressed();
};

// The terms of use for the program of the given name.
QString LicenseText(const QString& programName);

// Shows the terms-of-use window: the open one if there is one, otherwise a
// new one with the fixed text.
winLicense* ShowLicenseWindow();
