#pragma once

#include <QImage>
#include <QString>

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
