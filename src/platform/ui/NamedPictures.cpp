#include "platform/ui/NamedPictures.h"

#include "platform/files/ResourcesFolder.h"

namespace {

// Keeps a picture once it has loaded; until then every call tries again,
// so a file that appears later is still found.
QImage KeptPicture(QImage& kept, const QString& name)
{
    // A failed load leaves the image null, which is what makes the next call try again.
    if (kept.isNull())
        kept.load(ResourcesFolder() + QLatin1Char('/') + name + QStringLiteral(".png"));
    return kept;
}

} // namespace

QImage DonatePayPal()
{
    static QImage kept;
    return KeptPicture(kept, QStringLiteral("DonatePayPal"));
}

QImage minusicon()
{
    static QImage kept;
    return KeptPicture(kept, QStringLiteral("minusicon"));
}

QImage undoicon()
{
    static QImage kept;
    return KeptPicture(kept, QStringLiteral("undoicon"));
}

QImage plusicon()
{
    static QImage kept;
    return KeptPicture(kept, QStringLiteral("plusicon"));
}

QImage editicon()
{
    static QImage kept;
    return KeptPicture(kept, QStringLiteral("editicon"));
}

QImage doneicon()
{
    static QImage kept;
    return KeptPicture(kept, QStringLiteral("doneicon"));
}

QImage backicon()
{
    static QImage kept;
    return KeptPicture(kept, QStringLiteral("backicon"));
}
