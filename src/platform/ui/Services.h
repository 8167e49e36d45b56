#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <functional>

class QDialog;
class QPrinter;
class QWidget;

// A modal question with two buttons, or three with an alternate one.
// ShowModal answers with the caption of the button pressed (the cancel
// caption when the dialog is closed otherwise).
struct MessageDialogRequest
{
    enum Icon { Note = 0, Caution = 1, Stop = 2, Question = 3 };

    QString Title;
    QString Message;
    QString Explanation;
    int IconKind = Note;
    QString ActionCaption = QStringLiteral("OK");
    // A third answer beside the action, such as "Discard"; none when empty.
    QString AlternateCaption;
    QString CancelCaption = QStringLiteral("Cancel");
    bool CancelVisible = true;
    bool CancelIsDefault = false;
};

struct SaveFileRequest
{
    // Which dialog this is, for remembering the folder it last saved to
    // (AskForSaveFile); empty for a dialog that remembers none.
    QString Name;
    QString Title;
    QString ActionCaption = QStringLiteral("Save");
    QString CancelCaption = QStringLiteral("Cancel");
    QString InitialFolder;
    QString SuggestedFileName;
    QString FilterName;      // e.g. "SQLite"
    QString FilterExtension; // e.g. ".sqlite"

    // The dialog's file filter, e.g. "SQLite (*.sqlite)"; empty without an
    // extension.
    QString Filter() const;
};

struct OpenFileRequest
{
    QString Title;
    QString ActionCaption = QStringLiteral("Open");
    QString CancelCaption = QStringLiteral("Cancel");
    QString InitialFolder;
    QString Filter; // e.g. "Book lists (*.csv *.tsv *.txt);;All files (*)"
};

// Everything that waits for or speaks to the user goes through this seam, so
// that tests can answer dialogs and read what was shown.
class Services
{
public:
    virtual ~Services() = default;

    virtual void MessageBox(const QString& text) = 0;
    virtual QString ShowMessageDialog(const MessageDialogRequest& request) = 0;
    virtual void Beep() = 0;
    virtual QString ClipboardText() = 0;
    virtual void SetClipboardText(const QString& text) = 0;
    // The picture on the clipboard; a null image when it holds none.
    virtual QImage ClipboardImage() = 0;
    // One later call on the user-interface thread.
    virtual void CallLater(int milliseconds, std::function<void()> call) = 0;
    // The chosen path, or empty when the user cancelled.
    virtual QString ShowSaveFileDialog(const SaveFileRequest& request) = 0;
    // The chosen existing file, or empty when the user cancelled.
    virtual QString ShowOpenFileDialog(const OpenFileRequest& request) = 0;
    // Runs one of the program's own dialogs modally; true when the user
    // accepted it.
    virtual bool ShowDialog(QDialog& dialog) = 0;
    // True when the user confirmed the printer dialog for this printer.
    virtual bool ShowPrinterDialog(QPrinter& printer, QWidget* parent) = 0;
    // False when the desktop has nothing to open the address with.
    virtual bool OpenURL(const QString& url) = 0;
    virtual void DebugLog(const QString& text) = 0;
};

// The services in force: the Qt ones unless a test installed its own.
Services& CurrentServices();

// Installs services for its own lifetime and restores the previous ones after.
class ScopedServices
{
public:
    explicit ScopedServices(Services& services);
    ~ScopedServices();
    ScopedServices(const ScopedServices&) = delete;
    ScopedServices& operator=(const ScopedServices&) = delete;

private:
    Services* previous_;
};
