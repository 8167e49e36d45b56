#pragma once

#include "library/Cover.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <stdexcept>

// Images offered as a cover are checked before anything is kept: no more
// than MaxCoverBytes, no side longer than MaxCoverSide pixels, an image
// format that Tomekeep keeps (JPEG, PNG, GIF, BMP, WebP), decoded whole by
// Qt within an allocation limit, and not cut short.
inline constexpr qint64 MaxCoverBytes = 20 * 1024 * 1024;
inline constexpr int MaxCoverSide = 10'000;

// Why an offered image is not taken as a cover, in a message meant for the
// user that names the file.
class CoverRefused : public std::runtime_error
{
public:
    explicit CoverRefused(const QString& reason) : std::runtime_error(reason.toStdString()), Reason(reason) {}
    QString Reason;
};

// The cover of an image file. Throws CoverRefused.
Cover CoverFromFile(const QString& path);
// The cover of an image's bytes (dropped or pasted); `name` names them in
// a refusal. Throws CoverRefused.
Cover CoverFromBytes(const QByteArray& bytes, const QString& name);
// The cover of a picture that comes without a file (pasted from another
// program), kept as PNG. Throws CoverRefused.
Cover CoverFromPicture(const QImage& picture, const QString& name);
