#include "windows/winRestoreInstructions.h"

#include "platform/ui/LibraryLocation.h"
#include "platform/ui/Services.h"
#include "windows/ControlStyle.h"
#include "windows/WindowPlacement.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

QString NativeDataFile()
{
    return QDir::toNativeSeparators(DataFile());
}

} // namespace

QString RestoreInstructionText()
{
    const QChar lineBreak(13);
    return QStringLiteral("When the program is not running, copy your backed up data file to:") + lineBreak + lineBreak
           + NativeDataFile();
}

winRestoreInstructions::winRestoreInstructions(QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Restore Instructions"));
    CreateControls();
    resize(972, 226);
    PlaceOnMainScreen(*this);
    Opening();
}

void winRestoreInstructions::CreateControls()
{
    TextArea1 = new QTextEdit(this);
    TextArea1->setObjectName(QStringLiteral("TextArea1"));
    TextArea1->setTabChangesFocus(true);

    btnCopyPath = BoldButton(QStringLiteral("Copy Path"), this);
    btnCopyPath->setObjectName(QStringLiteral("btnCopyPath"));
    btnOk = BoldButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // A window has one default button: OK, which also takes the first focus.
    btnOk->setDefault(true);
    connect(btnCopyPath, &QPushButton::clicked, this, &winRestoreInstructions::btnCopyPath_Pressed);
    connect(btnOk, &QPushButton::clicked, this, &winRestoreInstructions::btnOk_Pressed);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCopyPath);
    buttons->addWidget(btnOk);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(TextArea1, 1);
    layout->addLayout(buttons);

    setTabOrder(btnOk, TextArea1);
    setTabOrder(TextArea1, btnCopyPath);
    btnOk->setFocus();
}

void winRestoreInstructions::Opening()
{
    TextArea1->setPlainText(RestoreInstructionText());
}

void winRestoreInstructions::btnCopyPath_Pressed()
{
    // Taken anew from the library's place: the user may have edited the text.
    CurrentServices().SetClipboardText(NativeDataFile());
}

void winRestoreInstructions::btnOk_Pressed()
{
    close();
}

winRestoreInstructions* ShowRestoreInstructions()
{
    static QPointer<winRestoreInstructions> window;
    if (!window)
        window = new winRestoreInstructions;
    ShowInFront(*window);
    return window;
}
