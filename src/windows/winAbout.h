#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The program's name and version, a credit, the maker's web page and a
// donation image. Once created it is only ever hidden, so it keeps its place
// and contents for the rest of the run.
class winAbout : public QDialog
{
    Q_OBJECT

public:
    explicit winAbout(QWidget* parent = nullptr);

    QLabel* lblProgramName;
    QLabel* lblVersionNumber;
    QLabel* lblCopywrite;
    QPushButton* btnLicense;
    QLabel* lblLink;
    QLabel* imgDonate;
    QPushButton* Button1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void Opening();
    void Button1_Pressed();
    void btnLicense_Pressed();
    bool lblLink_MouseDown(int x, int y);
    bool imgDonate_MouseDown(int x, int y);
};

// Shows the one About window, creating it the first time.
winAbout* ShowAboutWindow();
