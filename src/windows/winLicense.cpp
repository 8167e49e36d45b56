/*
 * Shows the licence terms in a window that exists from opening to closing. LicenseText composes
 * the terms from ProgramInfo and the given name; the constructor creates the controls, centres the
 * window and then loads that text. OK closes the window, which deletes it, and the pointer kept in
 * ShowLicenseWindow turns null, so the next call builds a fresh one.
 */
#include "windows/winLicense.h"

#include "windows/ControlStyle.h"
#include "windows/ProgramInfo.h"
#include "windows/WindowPlacement.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

QString LicenseText(const QString& programName)
{
    using namespace ProgramInfo;
    // One entry is one line of the result, and an empty QString gives a blank line: "a", "", "b"
    // join to "a", an empty line and "b". Long paragraphs stay single entries and are wrapped by
    // the text box.
    const QStringList lines{
        QStringLiteral("✎ Donationware License Agreement"),
        QString(),
        QStringLiteral("Software Title: ") + programName,
        QStringLiteral("Author: ") + AuthorName,
        QString(),
        programName
            + QStringLiteral(" is donationware. It is free to download and free to use "
                             "for personal or non-commercial purposes."),
        QString(),
        QStringLiteral("♥ If you find ") + programName
            + QStringLiteral(" useful, please consider a voluntary donation."),
        QString(),
        QStringLiteral("✔ Terms of Use"),
        QStringLiteral(" - You may install and use the program on any number of personal or "
                       "non-commercial systems."),
        QStringLiteral(" - You may not redistribute, reverse engineer or modify the program."),
        QStringLiteral(" - Commercial use requires the author's prior written permission."),
        QStringLiteral(" - The source code is not available."),
        QString(),
        QStringLiteral("⚠ Disclaimer"),
        QStringLiteral("The program is provided \"as is\", without warranties of any kind. The "
                       "author is not liable for any damage or loss arising from its use."),
        QString(),
        QStringLiteral("✉ Contact"),
        QStringLiteral("For donations, commercial licensing and inquiries, please visit the "
                       "web page of ")
            + MakerName + u':',
        WebPage,
        SupportEmail,
    };
    return lines.join(u'\n');
}

winLicense::winLicense(QWidget* parent) : QDialog(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    // Closing discards the window, so text typed into it is gone and the next
    // one shows the terms unchanged.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("License Agreement"));
    CreateControls();
    // Sized before it is placed, since centring uses the size the window has at that moment.
    resize(600, 576);
    PlaceOnMainScreen(*this);
    Opening();
}

void winLicense::CreateControls()
{
    txtLicense = new QTextEdit(this);
    txtLicense->setObjectName(QStringLiteral("txtLicense"));
    // Tab passes the text by, so the keyboard stays with OK until the user clicks into the terms.
    txtLicense->setFocusPolicy(Qt::ClickFocus);
    QFont font = txtLicense->font();
    font.setPointSize(14);
    txtLicense->setFont(font);
    QPalette colors = txtLicense->palette();
    // Paper and ink are set together: changing one alone could leave light text on white, or black
    // on dark, under a dark system theme.
    colors.setColor(QPalette::Base, Qt::white);
    colors.setColor(QPalette::Text, Qt::black);
    txtLicense->setPalette(colors);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setStyleSheet(QStringLiteral("QPushButton { font-family: Consolas; font-size: 15pt; font-weight: bold;"
                                        " color: black; background-color: #80FF80; border: 1px solid #40A040;"
                                        " padding: 4px 18px; }"
                                        "QPushButton:pressed { background-color: #60DD60; }"));
    connect(btnOK, &QPushButton::clicked, this, &winLicense::btnOK_Pressed);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(txtLicense, 1);
    layout->addLayout(buttons);
}

void winLicense::Opening()
{
    // Set as plain text, so characters such as "<" or "&" in a name are shown as they are and not
    // read as markup.
    txtLicense->setPlainText(LicenseText(ProgramInfo::ProgramName()));
}

void winLicense::btnOK_Pressed()
{
    // close() and not hide(): only closing triggers the deletion that WA_DeleteOnClose asks for.
    close();
}

winLicense* ShowLicenseWindow()
{
    // Becomes null by itself once the closed window is deleted, which is what makes the test below
    // choose a new window.
    static QPointer<winLicense> window;
    if (!window)
        window = new winLicense;
    ShowInFront(*window);
    return window;
}
