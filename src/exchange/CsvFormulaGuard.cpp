#include "exchange/CsvFormulaGuard.h"

namespace CsvFormulaGuard {
namespace {

bool StartsFormula(QChar character)
{
    return character == u'=' || character == u'+' || character == u'-' || character == u'@' || character == u'\t'
           || character == u'\r';
}

// The number of quotes a text begins with, when a formula character follows
// them; -1 otherwise.
qsizetype QuotesBeforeFormula(const QString& text)
{
    qsizetype quotes = 0;
    while (quotes < text.size() && text[quotes] == u'\'')
        ++quotes;
    return quotes < text.size() && StartsFormula(text[quotes]) ? quotes : -1;
}

} // namespace

QString Neutralised(const QString& text)
{
    return QuotesBeforeFormula(text) >= 0 ? u'\'' + text : text;
}

QString Restored(const QString& text)
{
    return QuotesBeforeFormula(text) > 0 ? text.mid(1) : text;
}

} // namespace CsvFormulaGuard
