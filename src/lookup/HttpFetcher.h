#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QSslCertificate>
#include <QString>
#include <QUrl>
#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

struct FetchResult
{
    // Unreachable: failed before any answer, as without a network.
    enum Kind { Answered, Missing, Failed, Unreachable };
    Kind Result = Failed;
    QByteArray Body;
    // Why it failed, in words meant for the user.
    QString Problem;
};

// Whether a redirect may be followed: never from https to http, where what
// was asked for and its answer could be read and changed on the way.
bool RedirectAllowed(const QUrl& from, const QUrl& to);

// GET requests to one service, one at a time and no closer together than
// the interval, each given up when the service sends nothing for the
// time-out or more than the size limit; a 404 answer is Missing.
class HttpFetcher : public QObject
{
public:
    struct Limits
    {
        QString UserAgent;
        int TimeoutMilliseconds = 10'000;
        int IntervalMilliseconds = 1'000;
        qint64 MaxBytes = 0;
        // Authorities trusted beside the system's.
        QList<QSslCertificate> TrustedCertificates;
    };

    HttpFetcher(QNetworkAccessManager& network, QString service, Limits limits);

    // `done` is called once, later, on this thread.
    void Get(const QUrl& url, std::function<void(const FetchResult&)> done);

private:
    struct Waiting
    {
        QUrl Url;
        std::function<void(const FetchResult&)> Done;
    };

    void StartNextWhenDue();
    void Start(Waiting request);
    void WatchSize(QNetworkReply* reply);
    void WatchRedirects(QNetworkReply* reply);
    FetchResult ResultOf(QNetworkReply* reply) const;

    QNetworkAccessManager& network_;
    QString service_;
    Limits limits_;
    std::deque<Waiting> waiting_;
    bool busy_ = false;
    QElapsedTimer sinceLastStart_;
};
