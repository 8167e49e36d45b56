#include "lookup/HttpFetcher.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>

namespace {

const char* OversizedProperty = "tomekeepOversized";
const char* RedirectRefusedProperty = "tomekeepRedirectRefused";

// No answer could come at all: no network, no name server, or nothing
// listening at the address.
bool IsUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError: return true;
    default: return false;
    }
}

// Qt's error texts end without a full stop; the problems of several
// providers are told one after the other, each a sentence.
QString AsSentence(const QString& text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

} // namespace

bool RedirectAllowed(const QUrl& from, const QUrl& to)
{
    const QString scheme = to.scheme().toLower();
    if (scheme != u"https" && scheme != u"http")
        return false;
    return !(from.scheme().toLower() == u"https" && scheme == u"http");
}

HttpFetcher::HttpFetcher(QNetworkAccessManager& network, QString service, Limits limits)
    : network_(network), service_(std::move(service)), limits_(std::move(limits))
{
}

void HttpFetcher::Get(const QUrl& url, std::function<void(const FetchResult&)> done)
{
    waiting_.push_back({url, std::move(done)});
    StartNextWhenDue();
}

void HttpFetcher::StartNextWhenDue()
{
    if (busy_ || waiting_.empty())
        return;
    const qint64 wait = sinceLastStart_.isValid() ? limits_.IntervalMilliseconds - sinceLastStart_.elapsed() : 0;
    busy_ = true;
    QTimer::singleShot(std::max<qint64>(wait, 0), this, [this] {
        Waiting request = std::move(waiting_.front());
        waiting_.pop_front();
        Start(std::move(request));
    });
}

void HttpFetcher::Start(Waiting request)
{
    sinceLastStart_.start();
    QNetworkRequest networkRequest(request.Url);
    networkRequest.setHeader(QNetworkRequest::UserAgentHeader, limits_.UserAgent);
    networkRequest.setTransferTimeout(limits_.TimeoutMilliseconds);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    // Nothing but the address goes out: no cookie a provider set is kept or
    // sent back, so requests cannot be tied together by one.
    networkRequest.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    networkRequest.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    if (!limits_.TrustedCertificates.isEmpty()) {
        QSslConfiguration tls = networkRequest.sslConfiguration();
        tls.addCaCertificates(limits_.TrustedCertificates);
        networkRequest.setSslConfiguration(tls);
    }
    QNetworkReply* reply = network_.get(networkRequest);
    WatchSize(reply);
    WatchRedirects(reply);
    connect(reply, &QNetworkReply::finished, this, [this, reply, done = std::move(request.Done)] {
        const FetchResult result = ResultOf(reply);
        reply->deleteLater();
        busy_ = false;
        StartNextWhenDue();
        done(result);
    });
}

// Given up as soon as the answer says or shows it is too large, before it
// is all received.
void HttpFetcher::WatchSize(QNetworkReply* reply)
{
    const qint64 maxBytes = limits_.MaxBytes;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes) {
            reply->setProperty(OversizedProperty, true);
            reply->abort();
        }
    });
}

// By the time Qt tells of a redirect, the reply's address is already the
// one redirected to: the address it comes from is kept here, so that a
// chain of redirects is judged one step at a time.
void HttpFetcher::WatchRedirects(QNetworkReply* reply)
{
    connect(reply, &QNetworkReply::redirected, this, [reply, from = reply->request().url()](const QUrl& to) mutable {
        if (RedirectAllowed(from, to)) {
            from = to;
            emit reply->redirectAllowed();
            return;
        }
        reply->setProperty(RedirectRefusedProperty, true);
        reply->abort();
    });
}

FetchResult HttpFetcher::ResultOf(QNetworkReply* reply) const
{
    FetchResult result;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->property(OversizedProperty).toBool())
        result.Problem = QStringLiteral("%1 answered with more than %2 KB, more than a book's record or cover can be.")
                             .arg(service_)
                             .arg(limits_.MaxBytes / 1024);
    else if (reply->property(RedirectRefusedProperty).toBool())
        result.Problem = QStringLiteral("%1 redirected the request to an address that is not secure; Tomekeep did "
                                        "not follow it.")
                             .arg(service_);
    else if (reply->error() == QNetworkReply::OperationCanceledError)
        result.Problem = QStringLiteral("%1 did not answer within %2 seconds.")
                             .arg(service_)
                             .arg(limits_.TimeoutMilliseconds / 1000.0);
    else if (status == 404)
        result.Result = FetchResult::Missing;
    else if (reply->error() != QNetworkReply::NoError) {
        result.Problem = QStringLiteral("%1 could not be asked: %2").arg(service_, AsSentence(reply->errorString()));
        if (IsUnreachable(reply->error()))
            result.Result = FetchResult::Unreachable;
    } else {
        result.Result = FetchResult::Answered;
        result.Body = reply->readAll();
    }
    return result;
}
