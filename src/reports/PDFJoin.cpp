#include "reports/PDFAuthor.h"

#include "reports/OutputError.h"

#include <QFile>

// qpdf 11 asks its users to declare that they use no deprecated PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

void CopyPDFWithAuthor(const QString& source, const QString& target, const QString& author)
{
    // qpdf keeps the names it is given and reads them again while writing.
    const QByteArray sourceName = QFile::encodeName(source);
    const QByteArray targetName = QFile::encodeName(target);
    try
    {
        QPDF pdf;
        pdf.processFile(sourceName.constData());
        QPDFObjectHandle trailer = pdf.getTrailer();
        QPDFObjectHandle information = trailer.getKey("/Info");
        if (!information.isDictionary())
        {
            information = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
            trailer.replaceKey("/Info", information);
        }
        information.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(author.toStdString()));
        QPDFWriter writer(pdf, targetName.constData());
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
