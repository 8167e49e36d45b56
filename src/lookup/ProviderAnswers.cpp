/*
 * Reads JSON strictly at the top and leniently below it: an answer of the wrong outer shape
 * throws, while a missing or mistyped member ends up as an empty value. Address goes the other way
 * and composes a request.
 */
#include "lookup/ProviderAnswers.h"

#include "lookup/LookupFailure.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace ProviderAnswers {

QJsonObject ObjectOf(const QByteArray& answer, const QString& provider)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        throw LookupFailure(QStringLiteral("%1 answered with something that is not a book record.").arg(provider));
    return document.object();
}

QStringList Strings(const QJsonValue& array, const QString& name)
{
    QStringList strings;
    for (const QJsonValue& item : array.toArray()) {
        // An item that is not text turns into an empty string and is dropped, so positions in the
        // result need not match those in the array.
        const QString text = (name.isEmpty() ? item : item.toObject().value(name)).toString().trimmed();
        if (!text.isEmpty())
            strings << text;
    }
    return strings;
}

QUrl Address(const QUrl& base, const QString& path, const QUrlQuery& query)
{
    QUrl url = base;
    QString basePath = url.path();
    // A base path of "/mirror/" and a path of "/api/books" give "/mirror/api/books"; without the
    // chop the slash would be doubled.
    if (basePath.endsWith(u'/'))
        basePath.chop(1);
    url.setPath(basePath + path);
    url.setQuery(query);
    return url;
}

QUrl CoverAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && (url.scheme() == u"https" || url.scheme() == u"http") ? url : QUrl();
}

} // namespace ProviderAnswers
