/*
 * Implements the Services interface with calls into Qt. It holds no data of its own, so the one
 * object CurrentServices makes on first use can serve every caller.
 */
#pragma once

#include "platform/ui/Services.h"

// The services of the running program: real dialogs, the real clipboard and
// the Qt event loop.
class QtServices : public Services
{
public:
    void MessageBox(const QString& text) override;
    QString ShowMessageDialog(const MessageDialogRequest& request) override;
    void Beep() override;
    QString ClipboardText() override;
    void SetClipboardText(const QString& text) override;
    QImage ClipboardImage() override;
    // Needs a running event loop; the call is dropped if the application object goes first.
    void CallLater(int milliseconds, std::function<void()> call) override;
    QString ShowSaveFileDialog(const SaveFileRequest& request) override;
    QString ShowOpenFileDialog(const OpenFileRequest& request) override;
    bool ShowDialog(QDialog& dialog) override;
    bool ShowPrinterDialog(QPrinter& printer, QWidget* parent) override;
    bool OpenURL(const QString& url) override;
    void DebugLog(const QString& text) override;
};
