#include "windows/winRestoreInstructions.h"

#include "platform/ui/Services.h"
#include "windows/ControlStyle.h"
#include "windows/WindowPlacement.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QChar LineBreak(13);

// The address as one word of a shell's command line: a server address may
// hold "?" and "&", which a shell would take for its own.
QString ShellWord(QString text)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9@%+=:,./_-]+$"));
    if (plain.match(text).hasMatch())
        return text;
    return u'\'' + text.replace(u'\'', QStringLiteral("'\\''")) + u'\'';
}

// A server library's backup is a library file of its own, which the import
// reads as it reads any book list.
QString ServerRestoreText(const QString& address)
{
    return QStringLiteral("To restore this server library, import your backup file into it: choose Import Books... "
                          "in the File menu, or run:")
           + LineBreak + LineBreak + QStringLiteral("tomekeep import BACKUP --library ") + ShellWord(address)
           + LineBreak + LineBreak
           + QStringLiteral("where BACKUP is the file that Backup Data wrote. Books the library still holds are "
                            "skipped as duplicates (--skip-duplicates, the default), so none is added twice.");
}

} // namespace

QString RestoreInstructionText(const LibraryAddress& library)
{
    if (library.IsServer())
        return ServerRestoreText(library.Text());
    return QStringLiteral("When the program is not running, copy your backed up data file to:") + LineBreak + LineBreak
           + library.Shown();
}

winRestoreInstructions::winRestoreInstructions(const LibraryAddress& library, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      library_(library)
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
    TextArea1->setPlainText(RestoreInstructionText(library_));
}

void winRestoreInstructions::btnCopyPath_Pressed()
{
    // Taken anew from the library's place: the user may have edited the text.
    CurrentServices().SetClipboardText(library_.Shown());
}

void winRestoreInstructions::btnOk_Pressed()
{
    close();
}

winRestoreInstructions* ShowRestoreInstructions(const LibraryAddress& library)
{
    static QPointer<winRestoreInstructions> window;
    if (!window)
        window = new winRestoreInstructions(library);
    ShowInFront(*window);
    return window;
}
