#pragma once

#include <QString>

// Copies the PDF file with the author entered in its document information.
// Qt's PDF writer has no author of its own to set. Throws OutputError.
void CopyPDFWithAuthor(const QString& source, const QString& target, const QString& author);
