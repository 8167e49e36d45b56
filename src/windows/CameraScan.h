#pragma once

#include <QString>
#include <optional>

class QWidget;

// "Scan With Camera": shows the camera's picture and answers the first ISBN
// barcode read in it; nothing when the user closed it first, or, without a
// camera, after saying so.
std::optional<QString> IsbnFromCamera(QWidget* parent);
