/*
 * Has the openssl program write a key and a certificate into a temporary folder, then loads both
 * into memory before the folder is deleted on return.
 */
#include "support/SelfSignedCertificate.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>

namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("openssl wrote no " + path.toStdString());
    return file.readAll();
}

} // namespace

SelfSignedCertificate SelfSignedCertificate::ForLocalHost()
{
    QTemporaryDir folder;
    const QString key = folder.filePath(QStringLiteral("key.pem"));
    const QString certificate = folder.filePath(QStringLiteral("certificate.pem"));
    QProcess openssl;
    // The key is left unencrypted (-nodes) so QSslKey can read it without a passphrase. The
    // address is also given as subjectAltName, where TLS clients look for it.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                   key, "-out", certificate, "-days", "1", "-subj", "/CN=127.0.0.1", "-addext",
                   "subjectAltName=IP:127.0.0.1"});
    if (!openssl.waitForFinished(30'000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        throw std::runtime_error("openssl made no certificate: " + openssl.readAllStandardError().toStdString());
    SelfSignedCertificate made{QSslCertificate(Contents(certificate)), QSslKey(Contents(key), QSsl::Ec)};
    // Qt reports unreadable PEM data as a null object, not as an error, hence this check.
    if (made.Certificate.isNull() || made.Key.isNull())
        throw std::runtime_error("openssl's certificate could not be read");
    return made;
}
