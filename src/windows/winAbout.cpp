/*
 * Builds and shows the program's one About window. The constructor creates the controls, fixes the
 * size, centres the window and fills in the texts from ProgramInfo. The two buttons report through
 * their clicked signal; the link and the donation image are plain labels without one, so the
 * dialog filters their events and opens the page itself. ShowAboutWindow holds the window between
 * calls, and since OK merely hides it, a later call shows the same object again.
 */
#include "windows/winAbout.h"

#include "platform/ui/NamedPictures.h"
#include "platform/ui/Services.h"
#include "windows/ControlStyle.h"
#include "windows/ProgramInfo.h"
#include "windows/WindowPlacement.h"
#include "windows/winLicense.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLabel* BlackLabel(int pointSize, QWidget* parent)
{
    auto* label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    SetTextColor(*label, Qt::black);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Looks like a link but opens nothing by itself: the text is the bare address, and the press is
// caught by winAbout::eventFilter.
QLabel* LinkLabel(QWidget* parent)
{
    auto* label = new QLabel(ProgramInfo::WebPage, parent);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    SetTextColor(*label, QColor(0x00, 0x00, 0xFF));
    label->setAlignment(Qt::AlignCenter);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QLabel* DonationImage(QWidget* parent)
{
    auto* image = new QLabel(parent);
    // The label does not scale its picture, so one larger than 190 by 105 would be cut at the
    // edges.
    image->setFixedSize(190, 105);
    image->setAlignment(Qt::AlignCenter);
    image->setPixmap(QPixmap::fromImage(DonatePayPal()));
    image->setCursor(Qt::PointingHandCursor);
    image->setAccessibleName(QStringLiteral("Donate"));
    return image;
}

} // namespace

// Qt::CustomizeWindowHint with the title hint alone asks for a title bar without a close button,
// which leaves OK as the visible way out.
winAbout::winAbout(QWidget* parent) : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("About"));
    // The texts are black by design; a light background keeps them readable
    // under a dark system theme.
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);
    setAutoFillBackground(true);
    CreateControls();
    // The size has to be settled before the window is placed, because centring works from the
    // frame's current size.
    setFixedSize(234, 398);
    PlaceOnMainScreen(*this);
    Opening();
}

void winAbout::CreateControls()
{
    lblProgramName = BlackLabel(20, this);
    lblVersionNumber = BlackLabel(16, this);
    lblCopywrite = BlackLabel(12, this);
    lblCopywrite->setWordWrap(true);
    btnLicense = BoldButton(QStringLiteral("License Agreement"), this);
    lblLink = LinkLabel(this);
    imgDonate = DonationImage(this);
    Button1 = BoldButton(QStringLiteral("OK"), this);
    Button1->setDefault(true);

    connect(Button1, &QPushButton::clicked, this, &winAbout::Button1_Pressed);
    connect(btnLicense, &QPushButton::clicked, this, &winAbout::btnLicense_Pressed);
    // Both labels exist by now: eventFilter compares the sender with both pointers, so neither
    // filter may be installed before the two are set.
    lblLink->installEventFilter(this);
    imgDonate->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblProgramName);
    layout->addWidget(lblVersionNumber);
    layout->addWidget(lblCopywrite);
    layout->addWidget(btnLicense, 0, Qt::AlignHCenter);
    layout->addWidget(lblLink);
    layout->addWidget(imgDonate, 0, Qt::AlignHCenter);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
}

void winAbout::Opening()
{
    lblProgramName->setText(ProgramInfo::ProgramName());
    lblVersionNumber->setText(ProgramInfo::ShortVersionText());
    lblCopywrite->setText(
        QStringList{QStringLiteral("Written by ") + ProgramInfo::AuthorName, ProgramInfo::ReleaseMonth,
                    QStringLiteral("© ") + ProgramInfo::MakerName + QStringLiteral(". All rights reserved.")}
            .join(u'\n'));
}

void winAbout::Button1_Pressed()
{
    hide();
}

void winAbout::btnLicense_Pressed()
{
    ShowLicenseWindow();
}

// The position is not used. False lets the press go on to the label as usual.
bool winAbout::lblLink_MouseDown(int, int)
{
    CurrentServices().OpenURL(ProgramInfo::WebPage);
    return false;
}

bool winAbout::imgDonate_MouseDown(int, int)
{
    CurrentServices().OpenURL(ProgramInfo::DonationPage);
    return false;
}

bool winAbout::eventFilter(QObject* watched, QEvent* event)
{
    // This test comes first because the cast below is valid for mouse events alone. The button is
    // not looked at, so a right click opens the page too.
    if (event->type() != QEvent::MouseButtonPress)
        return QDialog::eventFilter(watched, event);
    const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
    if (watched == lblLink)
        return lblLink_MouseDown(at.x(), at.y());
    if (watched == imgDonate)
        return imgDonate_MouseDown(at.x(), at.y());
    return QDialog::eventFilter(watched, event);
}

winAbout* ShowAboutWindow()
{
    // QPointer turns null when the window is deleted, so a dangling window is never shown.
    static QPointer<winAbout> window;
    if (!window) {
        window = new winAbout;
        // Never closed while the program runs, so it goes when the program does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window, &QObject::deleteLater);
    }
    ShowInFront(*window);
    return window;
}
