#include "app/App.h"

#include "app/OpeningStep.h"
#include "windows/ProgramInfo.h"

App::App(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(ProgramInfo::ProductName);
    setApplicationVersion(ProgramInfo::VersionText());
    setOrganizationName(ProgramInfo::MakerName);
}

bool App::Opening(const QString& libraryFile)
{
    return RunOpeningStep(libraryFile);
}
