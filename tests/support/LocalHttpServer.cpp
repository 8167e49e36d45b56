/*
 * Answers HTTP requests from a table of prepared answers and keeps a record of each request in
 * order of arrival. A new connection is wired to Serve, which gathers the request's head, records
 * it, looks up the answer and closes the connection after writing it. All this runs on Qt signals,
 * so the thread's event loop must be running for a client to be answered.
 */
#include "support/LocalHttpServer.h"

#include "support/SelfSignedCertificate.h"

#include <QSslConfiguration>
#include <QSslServer>
#include <QTcpSocket>
#include <stdexcept>

namespace {

QByteArray StatusText(int status)
{
    switch (status) {
    case 200: return "OK";
    case 302: return "Found";
    case 404: return "Not Found";
    default: return "Error";
    }
}

// Cookie and Location are left out when empty, so a plain answer carries neither header.
QByteArray Response(const LocalHttpServer::Answer& answer)
{
    QByteArray response = "HTTP/1.1 " + QByteArray::number(answer.Status) + ' ' + StatusText(answer.Status) + "\r\n";
    response += "Content-Type: " + answer.ContentType + "\r\n";
    // Counted in bytes of the body, so text beyond ASCII is still announced at its true length.
    response += "Content-Length: " + QByteArray::number(answer.Body.size()) + "\r\n";
    if (!answer.Cookie.isEmpty())
        response += "Set-Cookie: " + answer.Cookie + "\r\n";
    if (!answer.Location.isEmpty())
        response += "Location: " + answer.Location + "\r\n";
    // The second line break makes the empty line that ends the head; the body must follow
    // directly.
    response += "Connection: close\r\n\r\n";
    return response + answer.Body;
}

std::unique_ptr<QTcpServer> TlsServer(const SelfSignedCertificate& certificate)
{
    auto server = std::make_unique<QSslServer>();
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(certificate.Certificate);
    tls.setPrivateKey(certificate.Key);
    // Clients are not asked for a certificate of their own.
    tls.setPeerVerifyMode(QSslSocket::VerifyNone);
    server->setSslConfiguration(tls);
    return server;
}

} // namespace

LocalHttpServer::LocalHttpServer() : LocalHttpServer(std::make_unique<QTcpServer>()) {}

LocalHttpServer::LocalHttpServer(const SelfSignedCertificate& certificate) : LocalHttpServer(TlsServer(certificate)) {}

// An https connection is handed over once its handshake is done.
LocalHttpServer::LocalHttpServer(std::unique_ptr<QTcpServer> server) : server_(std::move(server))
{
    // No port is given, so the system picks a free one and servers can run side by side; Address
    // reads it back.
    if (!server_->listen(QHostAddress::LocalHost))
        throw std::runtime_error("the test's web server cannot listen on 127.0.0.1");
    clock_.start();
    connect(server_.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // Takes connections until none is pending, since several may be waiting when the signal is
        // handled.
        while (QTcpSocket* socket = server_->nextPendingConnection())
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { Serve(socket); });
    });
}

QUrl LocalHttpServer::Address() const
{
    // The scheme follows from the server object's type, so no separate flag has to be kept in step
    // with it.
    const bool tls = dynamic_cast<const QSslServer*>(server_.get()) != nullptr;
    return QUrl(QStringLiteral("%1://127.0.0.1:%2").arg(tls ? "https" : "http").arg(server_->serverPort()));
}

void LocalHttpServer::Set(const QString& target, Answer answer)
{
    answers_.insert(target, std::move(answer));
}

QList<LocalHttpServer::Request> LocalHttpServer::RequestsTo(const QString& prefix) const
{
    QList<Request> matching;
    for (const Request& request : Requests)
        if (request.Target.startsWith(prefix))
            matching << request;
    return matching;
}

// Waits for the whole head of the request; a GET has no body.
void LocalHttpServer::Serve(QTcpSocket* socket)
{
    // A head may arrive in pieces, so what came so far is kept as a property of the socket itself:
    // after "GET /a HT" the function returns and the next readyRead continues from there.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    socket->setProperty("head", head);
    if (!head.contains("\r\n\r\n"))
        return;
    const QList<QByteArray> lines = head.split('\n');
    Request request;
    // The second word of the first line, decoded: "GET /a%20b HTTP/1.1" gives "/a b". Targets
    // given to Set must therefore be in decoded form. A line without a second word gives an empty
    // target.
    request.Target = QUrl::fromPercentEncoding(lines.value(0).split(' ').value(1));
    for (const QByteArray& line : lines)
        if (line.toLower().startsWith("user-agent:"))
            request.UserAgent = line.mid(11).trimmed();
    request.Head = head;
    request.AtMilliseconds = clock_.elapsed();
    // Recorded before the answer is chosen, so requests that get a 404 or no reply at all are
    // listed too.
    Requests << request;
    const Answer answer = AnswerFor(request.Target);
    // The socket stays open with nothing written, which leaves the client waiting.
    if (answer.Silent)
        return;
    socket->write(Response(answer));
    // Closes once the written bytes have been sent, so the answer is not cut short.
    socket->disconnectFromHost();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

LocalHttpServer::Answer LocalHttpServer::AnswerFor(const QString& target) const
{
    // The full target goes first, so an answer set for "/a?b=c" wins over one for "/a", which
    // still serves "/a?b=d".
    if (answers_.contains(target))
        return answers_.value(target);
    const QString path = target.section(u'?', 0, 0);
    if (answers_.contains(path))
        return answers_.value(path);
    Answer missing;
    missing.Status = 404;
    missing.Body = "{\"error\": \"not found\"}";
    return missing;
}
