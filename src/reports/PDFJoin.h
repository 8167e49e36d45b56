#pragma once

#include "reports/PDFPainting.h"

#include <QString>
#include <cstdio>

// Writes the pages of the parts, in their order, to the stream as one PDF
// whose document information is the first part's with the author entered.
// Qt's PDF writer has no author of its own to set. A damaged part is an
// error, never mended into a shorter document. The stream's failed writes
// that qpdf does not see are left to its owner to find (ReplacingFile).
// Throws OutputError naming the target by targetName.
void JoinPDFsWithAuthor(const PDFParts& parts, std::FILE* target, const QString& targetName, const QString& author);
