#pragma once

#include <QString>
#include <QStringList>

// Writes the pages of the source PDFs, in the order given, into one file
// whose document information is the first source's with the author entered.
// Qt's PDF writer has no author of its own to set. Throws OutputError.
void JoinPDFsWithAuthor(const QStringList& sources, const QString& target, const QString& author);
