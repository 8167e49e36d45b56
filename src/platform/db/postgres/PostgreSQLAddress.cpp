#include "platform/db/postgres/PostgreSQLAddress.h"

#include "platform/db/DatabaseException.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>

namespace PostgreSQLAddress {
namespace {

struct OptionsFreer
{
    void operator()(PQconninfoOption* options) const noexcept { PQconninfoFree(options); }
};

// Every text in the address that may be a password, as written and decoded.
QStringList PasswordCandidates(const QString& address)
{
    QStringList found;
    const auto add = [&found](const QString& text) {
        if (text.isEmpty())
            return;
        found << text << QUrl::fromPercentEncoding(text.toUtf8());
    };
    // postgresql://user:secret@host/...: the text between the first ":" of
    // the user part and its last "@".
    static const QRegularExpression userPart(QStringLiteral("^[A-Za-z]+://([^/?]*)@"));
    const QRegularExpressionMatch user = userPart.match(address);
    if (user.hasMatch()) {
        const QString info = user.captured(1);
        const qsizetype colon = info.indexOf(QLatin1Char(':'));
        if (colon >= 0)
            add(info.mid(colon + 1));
    }
    // ?password=secret in a URI, password=secret or password='a secret' in key=value form.
    static const QRegularExpression option(QStringLiteral("password\\s*=\\s*('(?:[^'\\\\]|\\\\.)*'|[^&\\s]*)"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = option.globalMatch(address); it.hasNext();) {
        QString value = it.next().captured(1);
        if (value.startsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        add(value);
    }
    // Longest first, so that a password containing another is replaced whole.
    std::sort(found.begin(), found.end(), [](const QString& a, const QString& b) { return a.size() > b.size(); });
    return found;
}

const QLatin1String Schemes[]{QLatin1String("postgresql://"), QLatin1String("postgres://")};

// The length of the address's URI scheme and "://", in any letter case; 0
// when it has none of libpq's.
qsizetype SchemeLength(const QString& address)
{
    for (const QLatin1String scheme : Schemes) {
        if (address.startsWith(scheme, Qt::CaseInsensitive))
            return scheme.size();
    }
    return 0;
}

// libpq's key=value form begins with one of libpq's own keywords and "=";
// a file path that merely contains "=" does not.
bool IsKeyValueForm(const QString& address)
{
    static const QRegularExpression firstKeyword(QStringLiteral("^\\s*([A-Za-z_]+)\\s*="));
    const QRegularExpressionMatch match = firstKeyword.match(address);
    if (!match.hasMatch())
        return false;
    const QByteArray keyword = match.captured(1).toLatin1();
    const std::unique_ptr<PQconninfoOption, OptionsFreer> defaults(PQconndefaults());
    for (const PQconninfoOption* option = defaults.get(); option && option->keyword; ++option) {
        if (keyword == option->keyword)
            return true;
    }
    return false;
}

} // namespace

bool IsServerAddress(const QString& pathOrAddress)
{
    return SchemeLength(pathOrAddress) > 0 || IsKeyValueForm(pathOrAddress);
}

QString ForLibpq(const QString& address)
{
    // libpq knows its schemes in lower case only.
    const qsizetype scheme = SchemeLength(address);
    return address.left(scheme).toLower() + address.mid(scheme);
}

void CheckHasNoPassword(const QString& address)
{
    char* error = nullptr;
    const std::unique_ptr<PQconninfoOption, OptionsFreer> options(
        PQconninfoParse(address.toUtf8().constData(), &error));
    if (!options) {
        const QString message = error ? QString::fromUtf8(error).trimmed() : QStringLiteral("out of memory");
        PQfreemem(error);
        throw DatabaseException(QStringLiteral("The server address cannot be read: %1").arg(Redacted(message, address)),
                                DatabaseError::Kind::NoConnection);
    }
    for (const PQconninfoOption* option = options.get(); option->keyword; ++option) {
        if (qstrcmp(option->keyword, "password") == 0 && option->val && *option->val)
            throw DatabaseException(QStringLiteral("The server address holds a password. Tomekeep takes none: give it "
                                                   "in ~/.pgpass or the PGPASSWORD environment variable."),
                                    DatabaseError::Kind::NoConnection);
    }
}

QString FromParts(const QString& host, int port, const QString& databaseName, const QString& userName)
{
    const std::pair<const char*, QString> parts[]{
        {"host", host},
        {"port", port > 0 ? QString::number(port) : QString()},
        {"dbname", databaseName},
        {"user", userName},
    };
    QStringList settings;
    for (const auto& [keyword, value] : parts) {
        if (value.isEmpty())
            continue;
        QString quoted = value;
        quoted.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('\''), QLatin1String("\\'"));
        settings << QStringLiteral("%1='%2'").arg(QLatin1String(keyword), quoted);
    }
    return settings.join(QLatin1Char(' '));
}

QString Redacted(const QString& text, const QString& address)
{
    QString result = text;
    for (const QString& candidate : PasswordCandidates(address))
        result.replace(candidate, QStringLiteral("****"));
    return result;
}

} // namespace PostgreSQLAddress
