#include "windows/ProgramInfo.h"

namespace ProgramInfo {

QString VersionText()
{
    return QStringLiteral("%1.%2").arg(ShortVersionText()).arg(NonReleaseVersion);
}

QString ShortVersionText()
{
    return QStringLiteral("%1.%2.%3").arg(MajorVersion).arg(MinorVersion).arg(BugVersion);
}

} // namespace ProgramInfo
