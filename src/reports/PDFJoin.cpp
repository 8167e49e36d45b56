#include "reports/PDFJoin.h"

#include "platform/files/OutputError.h"

#include <QDir>

// qpdf 11 asks its users to declare that they use no deprecated PointerHolder.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <list>

namespace {
void EnterAuthor(QPDF& pdf, const QString& author)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle information = trailer.getKey("/Info");
    if (!information.isDictionary()) {
        information = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", information);
    }
    information.replaceKey("/Author", QPDFObjectHandle::newUnicodeString(author.toStdString()));
}
} // namespace

void JoinPDFsWithAuthor(const PDFParts& parts, std::FILE* target, const QString& targetName, const QString& author)
{
    try {
        // Pages taken from the other parts refer into them until written.
        std::list<QPDF> pdfs;
        for (const auto& part : parts) {
            QPDF& pdf = pdfs.emplace_back();
            // qpdf would otherwise rebuild what it can of a cut-short part.
            pdf.setAttemptRecovery(false);
            pdf.processFile("PDF part", part->ReadStream(), false);
        }
        QPDF& joined = pdfs.front();
        QPDFPageDocumentHelper pages(joined);
        for (auto other = std::next(pdfs.begin()); other != pdfs.end(); ++other)
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*other).getAllPages())
                pages.addPage(page, false);
        EnterAuthor(joined, author);
        QPDFWriter writer(joined);
        writer.setOutputFile("the joined PDF", target, false);
        // The pages are already compressed: copied as they are, not decoded
        // and compressed once more.
        writer.setDecodeLevel(qpdf_dl_none);
        writer.setCompressStreams(false);
        writer.write();
    } catch (const std::exception& error) {
        // qpdf reports every failure of its own this way, and a write that the
        // stream refused at once.
        throw OutputError(QStringLiteral("Cannot write %1: %2")
                              .arg(QDir::toNativeSeparators(targetName), QString::fromLocal8Bit(error.what())));
    }
}
