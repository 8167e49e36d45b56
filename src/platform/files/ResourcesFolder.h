#pragma once

#include <QString>

// The folder of files delivered with the program: "Resources" beside the
// executable, or share/tomekeep/Resources for an installed copy.
QString ResourcesFolder();
// Points ResourcesFolder() elsewhere (tests); an empty path restores the
// default.
void SetResourcesFolder(const QString& folder);
