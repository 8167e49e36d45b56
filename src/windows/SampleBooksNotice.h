#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

// A notice inside the main window, below its list, that offers to remove
// the sample books; it waits for the user without stopping the window.
class SampleBooksNotice : public QFrame
{
    Q_OBJECT

public:
    explicit SampleBooksNotice(QWidget* parent);

    QLabel* lblSampleBooks;
    QPushButton* btnRemoveSampleBooks;
};
