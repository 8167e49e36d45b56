/*
 * Builds the coloured bar that tells of the sample books, with the button beside its text. It
 * connects no signal itself.
 */
#include "windows/SampleBooksNotice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QColor NoticeColor(255, 248, 214);

} // namespace

SampleBooksNotice::SampleBooksNotice(QWidget* parent)
    : QFrame(parent), lblSampleBooks(new QLabel(QStringLiteral("These are sample books, for a look around."), this)),
      btnRemoveSampleBooks(new QPushButton(QStringLiteral("Remove the sample books"), this))
{
    setObjectName(QStringLiteral("SampleBooksBar"));
    lblSampleBooks->setObjectName(QStringLiteral("lblSampleBooks"));
    lblSampleBooks->setWordWrap(true);
    btnRemoveSampleBooks->setObjectName(QStringLiteral("btnRemoveSampleBooks"));
    setFrameShape(QFrame::StyledPanel);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, NoticeColor);
    // Set along with the light background, or a dark desktop theme would leave light text on it.
    colors.setColor(QPalette::WindowText, Qt::black);
    setPalette(colors);
    // Without this a child widget does not fill itself with its Window colour, and the parent's
    // background would show.
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(lblSampleBooks, 1);
    layout->addWidget(btnRemoveSampleBooks);
}
