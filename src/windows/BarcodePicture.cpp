/*
 * Takes a picture file from the user through decoding to ReadIsbnBarcode. Cancelling returns
 * nothing silently, and the other ways to end without an ISBN show a message first.
 */
#include "windows/BarcodePicture.h"

#include "lookup/BarcodeReader.h"
#include "platform/ui/Services.h"

#include <QFileInfo>
#include <QImageReader>

std::optional<QString> IsbnFromBarcodePicture()
{
    OpenFileRequest request;
    request.Title = QStringLiteral("Read Barcode From Picture");
    request.Filter = QStringLiteral("Images (*.jpg *.jpeg *.png *.gif *.bmp *.webp *.tif *.tiff);;All files (*)");
    const QString file = CurrentServices().ShowOpenFileDialog(request);
    if (file.isEmpty())
        return std::nullopt;
    QImageReader reader(file);
    // Applies the orientation stored in the file, so a photo taken sideways is read upright.
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    const QString name = QFileInfo(file).fileName();
    if (picture.isNull()) {
        // One arg call fills both places in a single pass, so a file name that itself contains
        // "%2" stays as it is.
        CurrentServices().MessageBox(
            QStringLiteral("\"%1\" could not be read as a picture: %2").arg(name, reader.errorString()));
        return std::nullopt;
    }
    const BarcodeReading reading = ReadIsbnBarcode(picture);
    switch (reading.Result) {
    // Only this case returns a text; the others leave the switch for the empty result below.
    case BarcodeReading::Isbn: return reading.Text;
    case BarcodeReading::NotIsbn:
        CurrentServices().MessageBox(
            QStringLiteral("The barcode in \"%1\" reads %2, which is not a book's ISBN.").arg(name, reading.Text));
        break;
    case BarcodeReading::NoBarcode:
        CurrentServices().MessageBox(QStringLiteral("No book's barcode was found in \"%1\". A sharp, well-lit picture "
                                                    "with the whole barcode in it reads best.")
                                         .arg(name));
        break;
    }
    return std::nullopt;
}
