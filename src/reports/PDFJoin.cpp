#include "reports/PDFJoin.h"

#include "reports/OutputError.h"

#include <QFile>

// qpdf 11 asks its users to declare that they use no deprecated PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <list>

namespace
{
void EnterAuthor(QPDF& pdf, const QString& author)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle information = trailer.getKey("/Info");
    if (!information.isDictionary())
    {
        information = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", information);
    }
    information.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(author.toStdString()));
}
}

void JoinPDFsWithAuthor(const QStringList& sources, const QString& target, const QString& author)
{
    // qpdf keeps the names it is given and reads them again while writing.
    std::list<QByteArray> sourceNames;
    const QByteArray targetName = QFile::encodeName(target);
    try
    {
        // Pages taken from the other sources refer into them until written.
        std::list<QPDF> pdfs;
        for (const QString& source : sources)
            pdfs.emplace_back().processFile(sourceNames.emplace_back(QFile::encodeName(source)).constData());
        QPDF& joined = pdfs.front();
        QPDFPageDocumentHelper pages(joined);
        for (auto other = std::next(pdfs.begin()); other != pdfs.end(); ++other)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*other).getAllPages())
                pages.addPage(page, false);
        EnterAuthor(joined, author);
        QPDFWriter writer(joined, targetName.constData());
        // The pages are already compressed: copied as they are, not decoded
        // and compressed once more.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.write();
    }
    catch (const std::exception& error)
    {
        // qpdf reports every failure, its own and the file system's, this way.
        throw OutputError(QString::fromLocal8Bit(error.what()));
    }
}
