#include "ExternalReaders.h"

#include <QProcess>
#include <gtest/gtest.h>

QString RunReader(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(60000);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << " failed: " << errors.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString PdfText(const QString& file, int firstPage, int lastPage)
{
    QStringList arguments{ QStringLiteral("-layout") };
    if (firstPage > 0)
        arguments << QStringLiteral("-f") << QString::number(firstPage) << QStringLiteral("-l")
                  << QString::number(lastPage);
    arguments << file << QStringLiteral("-");
    return RunReader(QStringLiteral("pdftotext"), arguments);
}

QJsonDocument ReadWorkbook(const QString& file)
{
    // /usr/bin/python3 is the interpreter that has openpyxl; another python3
    // may come first on the PATH.
    const QString script = QStringLiteral(TOMEKEEP_SOURCE_DIR "/tests/reports/read_xlsx.py");
    return QJsonDocument::fromJson(RunReader(QStringLiteral("/usr/bin/python3"), { script, file }).toUtf8());
}
