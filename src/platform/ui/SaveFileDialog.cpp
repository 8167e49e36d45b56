/*
 * Wraps the save dialog with a folder memory for each dialog name: the remembered folder replaces
 * the initial one beforehand, and the chosen path's folder is stored afterwards.
 */
#include "platform/ui/SaveFileDialog.h"

#include "platform/ui/ProgramSettings.h"

#include <QFileInfo>

namespace {

QString FolderKey(const QString& dialogName)
{
    // The name "Export" gives the key "Dialogs/Export/Folder".
    return QStringLiteral("Dialogs/%1/Folder").arg(dialogName);
}

} // namespace

QString AskForSaveFile(SaveFileRequest request)
{
    if (request.Name.isEmpty())
        return CurrentServices().ShowSaveFileDialog(request);
    ProgramSettings settings;
    const QString lastFolder = settings.value(FolderKey(request.Name)).toString();
    if (!lastFolder.isEmpty() && QFileInfo(lastFolder).isDir())
        request.InitialFolder = lastFolder;
    const QString chosen = CurrentServices().ShowSaveFileDialog(request);
    if (!chosen.isEmpty())
        settings.setValue(FolderKey(request.Name), QFileInfo(chosen).absolutePath());
    return chosen;
}
