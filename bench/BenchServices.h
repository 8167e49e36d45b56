#pragma once

#include "platform/ui/QtServices.h"

#include <QStringList>

// The program's real services with the dialogs answered, so that a benchmark
// can press a button that asks where to save without a person at the screen.
// Deferred calls run on the real event loop.
class BenchServices : public QtServices
{
public:
    QString SavePath;
    QStringList Messages;

    void MessageBox(const QString& text) override { Messages << text; }
    QString ShowMessageDialog(const MessageDialogRequest& request) override { return request.ActionCaption; }
    void Beep() override {}
    QString ShowSaveFileDialog(const SaveFileRequest&) override { return SavePath; }
    bool ShowPrinterDialog(QPrinter&, QWidget*) override { return false; }
    bool OpenURL(const QString&) override { return true; }
    void DebugLog(const QString&) override {}
};
