#pragma once

#include <QMainWindow>

// The program's main window until the book window takes its place: closing
// it ends the program and closes every other window.
class StandInMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit StandInMainWindow(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
};
