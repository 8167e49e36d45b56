/*
 * Puts each request on screen through Qt's widgets, clipboard and timer, and turns what the user
 * did into a plain answer: a caption, a path, or yes or no. A dialog call blocks in an event loop
 * of its own until the dialog closes, so timers and other events still run meanwhile. The two file
 * dialogs share one set-up and one way of reading the chosen path, in which an empty string means
 * cancelled.
 */
#include "platform/ui/QtServices.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

namespace {
QMessageBox::Icon MessageBoxIcon(int iconKind)
{
    // The kind arrives as a plain int, so a value outside the enum is possible; it shows the same
    // icon as Note.
    switch (iconKind) {
    case MessageDialogRequest::Caution: return QMessageBox::Warning;
    case MessageDialogRequest::Stop: return QMessageBox::Critical;
    case MessageDialogRequest::Question: return QMessageBox::Question;
    default: return QMessageBox::Information;
    }
}

// Dialogs belong to the window the user is working in, so they stay in
// front of it and centre over it.
QWidget* DialogParent()
{
    // Null when no window of the program is active; the dialog then opens as a window of its own.
    return QApplication::activeWindow();
}
} // namespace

void QtServices::MessageBox(const QString& text)
{
    QMessageBox box(DialogParent());
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

// The answer is a caption, not a position, so the request's captions must differ for the caller to
// tell them apart. With "Save", "Discard" and "Cancel", pressing Escape answers "Cancel".
QString QtServices::ShowMessageDialog(const MessageDialogRequest& request)
{
    QMessageBox box(DialogParent());
    box.setWindowTitle(request.Title);
    box.setText(request.Message);
    box.setInformativeText(request.Explanation);
    box.setIcon(MessageBoxIcon(request.IconKind));

    QPushButton* action = box.addButton(request.ActionCaption, QMessageBox::AcceptRole);
    QPushButton* alternate = request.AlternateCaption.isEmpty()
                                 ? nullptr
                                 : box.addButton(request.AlternateCaption, QMessageBox::DestructiveRole);
    QPushButton* cancel = nullptr;
    if (request.CancelVisible) {
        cancel = box.addButton(request.CancelCaption, QMessageBox::RejectRole);
        box.setEscapeButton(cancel);
    }
    // CancelIsDefault counts only while the cancel button is shown; otherwise Enter presses the
    // action.
    box.setDefaultButton(cancel && request.CancelIsDefault ? cancel : action);

    box.exec();
    // Closing the dialog any other way than by the action or alternate
    // button declines it.
    if (box.clickedButton() == action)
        return request.ActionCaption;
    // The null check comes first because clickedButton() can be null too: two nulls would compare
    // equal and answer with the empty alternate caption.
    if (alternate && box.clickedButton() == alternate)
        return request.AlternateCaption;
    return request.CancelCaption;
}

void QtServices::Beep()
{
    QApplication::beep();
}

QString QtServices::ClipboardText()
{
    return QGuiApplication::clipboard()->text();
}

void QtServices::SetClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

QImage QtServices::ClipboardImage()
{
    return QGuiApplication::clipboard()->image();
}

// Asked for on the user-interface thread, the call runs only after control is back in the event
// loop, even with 0 milliseconds.
void QtServices::CallLater(int milliseconds, std::function<void()> call)
{
    // The application object as context runs the call on its thread, the
    // user-interface thread, whoever asked for it.
    QTimer::singleShot(milliseconds, qApp, std::move(call));
}

namespace {
// Qt's own dialog honours the button captions on every desktop.
void SetUpFileDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode, const QString& actionCaption,
                     const QString& cancelCaption, const QString& initialFolder)
{
    // Set before the other properties, since Qt may otherwise have applied them to a native dialog
    // already.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(mode);
    // A save may name a file that does not exist yet; an open must pick one that does.
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setLabelText(QFileDialog::Accept, actionCaption);
    dialog.setLabelText(QFileDialog::Reject, cancelCaption);
    if (!initialFolder.isEmpty())
        dialog.setDirectory(initialFolder);
}

QString ChosenFile(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, where indexing would be out of range.
    return dialog.selectedFiles().value(0);
}
} // namespace

QString QtServices::ShowSaveFileDialog(const SaveFileRequest& request)
{
    QFileDialog dialog(DialogParent(), request.Title);
    SetUpFileDialog(dialog, QFileDialog::AcceptSave, request.ActionCaption, request.CancelCaption,
                    request.InitialFolder);
    const QString filter = request.Filter();
    if (!filter.isEmpty()) {
        dialog.setNameFilter(filter);
        // The suffix is wanted without its dot: ".sqlite" becomes "sqlite", and a typed "Books"
        // comes back as "Books.sqlite". Without an extension there is neither filter nor suffix,
        // and the name stays as typed.
        QString suffix = request.FilterExtension;
        if (suffix.startsWith(u'.'))
            suffix.remove(0, 1);
        dialog.setDefaultSuffix(suffix);
    }
    // Follows the set-up, so that a bare file name is offered in the initial folder.
    dialog.selectFile(request.SuggestedFileName);
    return ChosenFile(dialog);
}

QString QtServices::ShowOpenFileDialog(const OpenFileRequest& request)
{
    QFileDialog dialog(DialogParent(), request.Title);
    SetUpFileDialog(dialog, QFileDialog::AcceptOpen, request.ActionCaption, request.CancelCaption,
                    request.InitialFolder);
    if (!request.Filter.isEmpty())
        dialog.setNameFilter(request.Filter);
    return ChosenFile(dialog);
}

bool QtServices::ShowDialog(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

// The dialog writes the user's choices into the printer passed in, so the caller prints with that
// same object after a true answer.
bool QtServices::ShowPrinterDialog(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer, parent ? parent : DialogParent());
    return dialog.exec() == QDialog::Accepted;
}

bool QtServices::OpenURL(const QString& url)
{
    // Tolerant parsing encodes a stray space, for example, where strict parsing would give an
    // invalid address.
    return QDesktopServices::openUrl(QUrl(url, QUrl::TolerantMode));
}

void QtServices::DebugLog(const QString& text)
{
    // Without noquote() the text would appear in quotes with its line breaks escaped.
    qDebug().noquote() << text;
}
