#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

// A book's cover as Tomekeep keeps it: the image file's own bytes, as the
// user gave them, and a small thumbnail made once from them for the covers
// view, so that showing many covers never decodes the large images.
struct Cover
{
    QByteArray Image;
    // The image's format as the decoder names it ("jpeg", "png", ...).
    QString Format;
    // The image's size in pixels.
    QSize Size;
    // A PNG or JPEG image no larger than ThumbnailSize.
    QByteArray Thumbnail;

    bool operator==(const Cover&) const = default;
};

// The box a thumbnail fits in, its proportions kept.
inline constexpr QSize ThumbnailSize{160, 240};
