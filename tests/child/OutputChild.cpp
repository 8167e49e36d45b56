// Runs one output of the program in a process of its own, for the tests that
// kill an output halfway: "excel <library> <target>" exports the library to
// a spreadsheet, "backup <library> <target>" backs it up, each through the
// button's own action with the save dialog answered. Prints the messages the
// user would have seen.
#include "reports/ExportAllBooksToExcel.h"
#include "support/RecordingServices.h"
#include "support/TemporarySettings.h"
#include "windows/BackupAction.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    UseTemporarySettings();
    QApplication application(argc, argv);
    if (argc != 4)
        return 2;
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString library = QString::fromLocal8Bit(argv[2]);
    RecordingServices services;
    const ScopedServices scope(services);
    services.AnswerSaveDialogWith(QString::fromLocal8Bit(argv[3]));
    if (mode == QLatin1String("excel"))
        ExportAllBooksToExcel(LibraryAddress::Parse(library), nullptr);
    else if (mode == QLatin1String("backup"))
        BackupData(LibraryAddress::Parse(library));
    else
        return 2;
    for (const QString& message : services.Messages())
        std::puts(message.toLocal8Bit().constData());
    return 0;
}
