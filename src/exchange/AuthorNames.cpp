/*
 * Brings author names into one written form and joins them into a single value; Joined passes each
 * name through FirstNameFirst before it drops the empty ones.
 */
#include "exchange/AuthorNames.h"

namespace AuthorNames {

QString FirstNameFirst(const QString& name)
{
    const QStringList parts = name.split(u',');
    const QString surname = parts.value(0).trimmed();
    const QString given = parts.value(1).trimmed();
    // With no comma, or nothing on one side of it, there is nothing to swap: "Plato," comes back
    // as it is, comma included, only trimmed.
    if (parts.size() < 2 || surname.isEmpty() || given.isEmpty())
        return name.trimmed();
    // What follows a second comma ("Jr.", "III") stays after the surname.
    const QStringList suffixes = parts.mid(2);
    QString reordered = given + u' ' + surname;
    for (const QString& suffix : suffixes) {
        if (!suffix.trimmed().isEmpty())
            reordered += QStringLiteral(", ") + suffix.trimmed();
    }
    return reordered;
}

QVariant Joined(const QStringList& names)
{
    QStringList kept;
    for (const QString& name : names) {
        const QString written = FirstNameFirst(name);
        if (!written.isEmpty())
            kept << written;
    }
    return kept.isEmpty() ? QVariant() : QVariant(kept.join(QStringLiteral(" & ")));
}

} // namespace AuthorNames
