// Fill In From ISBN over 1,000 books that lack their details and cover,
// against a local server that answers as Open Library does (every book
// found, each with a cover of its own address). Without a pause between
// requests the time is the program's own work, with the local server's on
// the same thread: "ms_per_book". At a pace the bench sets (the program's is
// 1 s between two requests to one service) the least time is that pace times
// the requests to the busiest service, one cover per book: "ratio_to_pace"
// near 1 says the pace, not the program, decides how long it takes.
#include "BenchLibraries.h"

#include "exchange/IsbnDigits.h"
#include "library/OpenLibrary.h"
#include "lookup/LibraryFillIn.h"
#include "platform/db/Transaction.h"
#include "support/LocalHttpServer.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int Books = 1000;

QString IsbnOf(int book)
{
    const QString twelve = QStringLiteral("978%1").arg(book, 9, 10, QLatin1Char('0'));
    return twelve + IsbnDigits::Isbn13CheckDigit(twelve);
}

// The library's books keep their titles and lose the rest that a record
// gives, each with an ISBN of its own.
QString LibraryLackingDetails()
{
    const QString path = BenchLibraryCopy(Books, QStringLiteral("fill-in"));
    const DatabasePtr library = OpenLibraryDatabase(LibraryAddress::OfFile(path));
    Transaction transaction(*library);
    library->ExecuteSQL(QStringLiteral("DROP TABLE IF EXISTS Covers"));
    const RowSetPtr keys = library->SelectSQL(QStringLiteral("SELECT BookID FROM Books ORDER BY BookID"));
    for (int book = 1; !keys->AfterLastRow(); keys->MoveToNextRow(), ++book)
        library->ExecuteSQL(QStringLiteral("UPDATE Books SET ISBN = ?, Author = NULL, Publisher = NULL, Language = "
                                           "NULL, PagesHours = NULL WHERE BookID = ?"),
                            {IsbnOf(book).toLongLong(), keys->ColumnAt(0).Value()});
    transaction.Commit();
    return path;
}

// One answer holding every edition: each request takes the ones it asked for.
QByteArray Editions(const QString& coverAddress)
{
    QJsonObject editions;
    for (int book = 1; book <= Books; ++book) {
        QJsonObject edition;
        edition.insert(QStringLiteral("title"), QStringLiteral("Book %1").arg(book));
        edition.insert(QStringLiteral("authors"),
                       QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Author %1").arg(book % 10)}}});
        edition.insert(QStringLiteral("publishers"),
                       QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Puffin")}}});
        edition.insert(QStringLiteral("number_of_pages"), 200 + book % 300);
        edition.insert(QStringLiteral("cover"), QJsonObject{{QStringLiteral("large"), coverAddress}});
        editions.insert(QStringLiteral("ISBN:") + IsbnOf(book), edition);
    }
    return QJsonDocument(editions).toJson(QJsonDocument::Compact);
}

// A large cover as Open Library serves them: 400 x 600 pixels of JPEG.
QByteArray CoverJpeg()
{
    QImage image(400, 600, QImage::Format_RGB32);
    image.fill(QColor(90, 120, 160));
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("Sans"), 40));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("A Cover"));
    painter.end();
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

void FillIn1000(benchmark::State& state)
{
    LocalHttpServer server;
    LocalHttpServer::Answer editions;
    editions.Body = Editions(server.Address().toString() + QStringLiteral("/b/id/1-L.jpg"));
    server.Set(QStringLiteral("/api/books"), editions);
    LocalHttpServer::Answer cover;
    cover.Body = CoverJpeg();
    cover.ContentType = "image/jpeg";
    server.Set(QStringLiteral("/b/id/1-L.jpg"), cover);
    LookupSettings settings;
    settings.OpenLibrary = settings.OpenLibraryCovers = settings.GoogleBooks = server.Address();
    settings.UserAgent = QStringLiteral("Tomekeep bench");
    settings.RequestIntervalMilliseconds = int(state.range(0));

    double seconds = 0;
    for (auto _ : state) {
        const DatabasePtr library = OpenLibraryDatabase(LibraryAddress::OfFile(LibraryLackingDetails()));
        const QList<FillInStore::BookToFill> books = FillInStore::BooksToFillIn(*library, {});
        const auto start = std::chrono::steady_clock::now();
        LibraryFillIn fillIn(*library, settings, false, false);
        QEventLoop loop;
        fillIn.Start(
            books, [](const BookFillIn&) {}, [&loop] { loop.quit(); });
        loop.exec();
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        if (fillIn.Summary().Filled != Books || fillIn.Summary().CoversAdded != Books)
            state.SkipWithError("not every book was filled in with its cover");
    }
    const double paceSeconds = (Books - 1) * settings.RequestIntervalMilliseconds / 1000.0;
    state.counters["ms_per_book"] = seconds * 1000 / Books;
    state.counters["pace_s"] = paceSeconds;
    state.counters["ratio_to_pace"] = paceSeconds > 0 ? seconds / paceSeconds : 0;
}

} // namespace

BENCHMARK(FillIn1000)
    ->Name("FillIn1000")
    ->ArgName("pace_ms")
    ->Arg(0)
    ->Arg(10)
    ->Arg(25)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
