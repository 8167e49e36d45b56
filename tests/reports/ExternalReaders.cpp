/*
 * Runs outside command-line programs on the files the reports write and turns what they print into
 * text, word boxes or JSON. RunReader alone starts processes and checks how they ended; the other
 * functions choose its arguments and parse its output.
 */
#include "reports/ExternalReaders.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

QString RunReader(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // Waits at most 60 seconds, so a reader that hangs fails the test and does not block the run.
    // The result is also false when the program cannot be started.
    const bool finished = process.waitForFinished(60000);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " failed: " << errors.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& file, int firstPage, int lastPage)
{
    QStringList arguments{QStringLiteral("-layout")};
    // The last page counts only together with a positive first page; with 0 and 5 all pages are
    // read.
    if (firstPage > 0)
        arguments << QStringLiteral("-f") << QString::number(firstPage) << QStringLiteral("-l")
                  << QString::number(lastPage);
    // The dash as output name makes pdftotext print the text and write no file.
    arguments << file << QStringLiteral("-");
    return RunReader(QStringLiteral("pdftotext"), arguments);
}

QList<PdfWord> PdfWordsOfFirstPage(const QString& file)
{
    const QString page =
        RunReader(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                QStringLiteral("-l"), QStringLiteral("1"), file, QStringLiteral("-")});
    // The groups capture left, top, right, bottom and text; the four numbers come in the order of
    // PdfWord's fields.
    const QRegularExpression word(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    QList<PdfWord> words;
    for (auto match = word.globalMatch(page); match.hasNext();) {
        const QRegularExpressionMatch found = match.next();
        QString text = found.captured(5);
        // The ampersand must be decoded last: "&amp;lt;" stands for the text "&lt;", and decoding
        // it first would turn that into "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.append({text, found.captured(1).toDouble(), found.captured(2).toDouble(), found.captured(3).toDouble(),
                      found.captured(4).toDouble()});
    }
    return words;
}

QJsonDocument ReadWorkbook(const QString& file)
{
    // /usr/bin/python3 is the interpreter that has openpyxl; another python3
    // may come first on the PATH.
    const QString script = QStringLiteral(TOMEKEEP_SOURCE_DIR "/tests/reports/read_xlsx.py");
    return QJsonDocument::fromJson(RunReader(QStringLiteral("/usr/bin/python3"), {script, file}).toUtf8());
}
