#pragma once

#include <QString>
#include <optional>

// "Read Barcode From Picture...": the ISBN of the barcode in an image file
// the user chooses; nothing when the user cancelled, or after telling why
// the picture gave no ISBN.
std::optional<QString> IsbnFromBarcodePicture();
