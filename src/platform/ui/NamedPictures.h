#pragma once

#include <QImage>
#include <QString>

// The folder of files delivered with the program: "Resources" beside the
// executable, or share/tomekeep/Resources for an installed copy.
QString ResourcesFolder();
// Points ResourcesFolder() elsewhere (tests); an empty path restores the
// default.
void SetResourcesFolder(const QString& folder);

// The application's named pictures, each "<name>.png" in the resources
// folder. A null image means the file could not be loaded; the next call
// tries again.
QImage DonatePayPal();
QImage minusicon();
QImage undoicon();
QImage plusicon();
QImage editicon();
QImage doneicon();
QImage backicon();
