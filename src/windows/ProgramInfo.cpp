#include "windows/ProgramInfo.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace ProgramInfo {

QString VersionText()
{
    return QStringLiteral("%1.%2").arg(ShortVersionText()).arg(NonReleaseVersion);
}

QString ShortVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion);
}

QString ProgramName(const QString& executableFile)
{
    // Only the executable's own extension goes; elsewhere executables have
    // none, and a dot there belongs to the name ("Tomekeep-1.5").
    QString name = QFileInfo(executableFile).fileName();
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

QString ProgramName()
{
    return ProgramName(QCoreApplication::applicationFilePath());
}

} // namespace ProgramInfo
