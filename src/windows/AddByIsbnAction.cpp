/*
 * Gates online look-ups behind one stored setting, which the menu item writes and LookupsAllowed
 * reads back at each call, so a change counts from the next command on. AddBooksByIsbn asks
 * LookupsRefused first and builds the dialog only when look-ups are allowed.
 */
#include "windows/AddByIsbnAction.h"

#include "platform/ui/ProgramSettings.h"
#include "platform/ui/Services.h"
#include "windows/AddByIsbnDialog.h"
#include "windows/ProgramInfo.h"

#include <QAction>
#include <QMenu>

namespace {

const QString LookupsAllowedKey = QStringLiteral("Lookups/Allowed");

} // namespace

bool LookupsRefused()
{
    if (LookupsAllowed())
        return false;
    CurrentServices().MessageBox(
        QStringLiteral("Looking books up online is turned off. To turn it on, choose Edit > Look Up Books Online."));
    return true;
}

AddedByIsbn AddBooksByIsbn(Database& library, QWidget* parent)
{
    if (LookupsRefused())
        return {};
    AddByIsbnDialog dialog(library, ProgramLookupSettings(), parent);
    CurrentServices().ShowDialog(dialog);
    return {dialog.AddedCount() > 0, dialog.BookToEdit()};
}

void AddLookupSettingItem(QMenu& menu)
{
    QAction* item = menu.addAction(QStringLiteral("Look Up Books &Online"), &menu,
                                   [](bool allowed) { ProgramSettings().setValue(LookupsAllowedKey, allowed); });
    item->setObjectName(QStringLiteral("EditLookUpBooksOnline"));
    item->setCheckable(true);
    // The triggered signal, which saves the setting, is not sent by setChecked, so showing the
    // state writes nothing.
    item->setChecked(LookupsAllowed());
}

bool LookupsAllowed()
{
    // Allowed until the user first changes it, as the default is true.
    return ProgramSettings().value(LookupsAllowedKey, true).toBool();
}

LookupSettings ProgramLookupSettings()
{
    return LookupSettingsFromEnvironment(
        QStringLiteral("%1/%2 (+%3)").arg(ProgramInfo::ProductName, ProgramInfo::VersionText(), ProgramInfo::WebPage));
}
