/*
 * Lays out a one-row bar of text and button, and leaves the button's click to be connected by
 * whoever creates the bar.
 */
#include "windows/SampleBooksNotice.h"

#include "windows/NoticeStyle.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

SampleBooksNotice::SampleBooksNotice(QWidget* parent)
    : QFrame(parent), lblSampleBooks(new QLabel(QStringLiteral("These are sample books, for a look around."), this)),
      btnRemoveSampleBooks(new QPushButton(QStringLiteral("Remove the sample books"), this))
{
    setObjectName(QStringLiteral("SampleBooksBar"));
    lblSampleBooks->setObjectName(QStringLiteral("lblSampleBooks"));
    lblSampleBooks->setWordWrap(true);
    btnRemoveSampleBooks->setObjectName(QStringLiteral("btnRemoveSampleBooks"));
    StyleAsNotice(*this);
    auto* layout = new QHBoxLayout(this);
    // Stretch 1 against the button's 0 gives the text the spare width.
    layout->addWidget(lblSampleBooks, 1);
    layout->addWidget(btnRemoveSampleBooks);
}
