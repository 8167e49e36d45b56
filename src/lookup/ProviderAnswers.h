#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

// Reading providers' JSON answers, whose every member may be missing or of
// another type than documented.
namespace ProviderAnswers {

// The answer's top-level object. Throws LookupFailure naming the provider
// when it is not a JSON object.
QJsonObject ObjectOf(const QByteArray& answer, const QString& provider);
// The strings of an array, or of the member `name` of each object in it.
QStringList Strings(const QJsonValue& array, const QString& name = {});
// The address of `path` below the provider's base address (which may
// itself have a path, as a mirror's has).
QUrl Address(const QUrl& base, const QString& path, const QUrlQuery& query);
// A cover's address, only http or https.
QUrl CoverAddress(const QString& text);

} // namespace ProviderAnswers
