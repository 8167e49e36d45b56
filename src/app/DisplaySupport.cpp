#include "app/DisplaySupport.h"

#include <QGuiApplication>

void DeclareDisplaySupport()
{
    // Qt 6 scales for high-resolution displays by itself; fractional factors
    // (150 %) are kept instead of rounded so the layout keeps its proportions.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
#ifdef Q_OS_WIN
    // Qt 6.4 follows a dark Windows theme only when asked; elsewhere the
    // platform theme already hands over the system palette.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:darkmode=2");
#endif
}
