#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QFile;

// The start of a file that the user may have put anywhere, read without
// waiting on it: only a regular file is read (a named pipe, a device or a
// folder under the name are passed over), and at most maxBytes of it.
struct FileStart
{
    QByteArray Bytes;
    // False when the file goes on past Bytes.
    bool Whole = true;
};

// Nothing when the path names no regular file or it cannot be read.
std::optional<FileStart> ReadRegularFile(const QString& path, qint64 maxBytes);

// Opens the file named by file.fileName() for reading, without waiting on it:
// only a regular file is opened. False when it cannot be, and `reason` then
// says why in words for the user.
bool OpenRegularFile(QFile& file, QString& reason);
