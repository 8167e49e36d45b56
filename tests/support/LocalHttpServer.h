#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <memory>

struct SelfSignedCertificate;

// A web server of the test's own on 127.0.0.1, so that look-ups are tested
// without the internet: it answers each request by its path (and query,
// where one is set for it), and records what it was asked. Given a
// certificate, it speaks https.
class LocalHttpServer : public QObject
{
public:
    struct Answer
    {
        int Status = 200;
        QByteArray Body;
        QByteArray ContentType = "application/json";
        // Sent as Location (a redirect).
        QByteArray Location;
        // Sent as Set-Cookie.
        QByteArray Cookie;
        // Never answers: the provider that keeps the client waiting.
        bool Silent = false;
    };

    struct Request
    {
        // Path and query, decoded: "/api/books?bibkeys=ISBN:978...".
        QString Target;
        QByteArray UserAgent;
        // The request's head, every header line.
        QByteArray Head;
        qint64 AtMilliseconds = 0;
    };

    LocalHttpServer();
    explicit LocalHttpServer(const SelfSignedCertificate& certificate);

    // "http://127.0.0.1:port", or "https://..." with a certificate.
    QUrl Address() const;
    // Answers requests of this path, or of this path and query ("/a?b=c").
    void Set(const QString& target, Answer answer);

    QList<Request> Requests;
    // The requests whose target begins with this text.
    QList<Request> RequestsTo(const QString& prefix) const;

private:
    explicit LocalHttpServer(std::unique_ptr<QTcpServer> server);
    void Serve(class QTcpSocket* socket);
    Answer AnswerFor(const QString& target) const;

    std::unique_ptr<QTcpServer> server_;
    QHash<QString, Answer> answers_;
    QElapsedTimer clock_;
};
