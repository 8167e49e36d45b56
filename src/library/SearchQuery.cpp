#include "library/SearchQuery.h"

#include "library/SearchWords.h"
#include "platform/db/FieldType.h"

#include <QRegularExpression>

namespace {

const QString RangeSeparator = QStringLiteral("...");
const QString Or = QStringLiteral(" OR ");

enum class Condition { None, Text, Range, Comparison };

// A column as the clause was built for it, remembered for binding.
struct PlannedColumn
{
    int Code;
    Condition Kind;
};

bool IsNumericCode(int code)
{
    return FieldType::IsInteger(code) || FieldType::IsFloatingPoint(code) || code == FieldType::Currency;
}

const QString NumberPattern = QStringLiteral(R"(\s*[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?)");

bool IsNumber(const QString& text)
{
    static const QRegularExpression number(QRegularExpression::anchoredPattern(NumberPattern + R"(\s*)"));
    return number.match(text).hasMatch();
}

// The number a text begins with, as text; empty when it begins with none.
QString LeadingNumber(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^") + NumberPattern);
    return number.match(text).captured(0);
}

qint64 ToInteger(const QString& number)
{
    bool exact = false;
    const qint64 value = number.toLongLong(&exact);
    if (exact)
        return value;
    // A fraction or an exponent: truncate, keeping within the 64-bit range.
    const double real = number.toDouble();
    constexpr double limit = 9.2e18;
    return static_cast<qint64>(qBound(-limit, real, limit));
}

// The leading number of the text as a value of the column's kind; 0 when the
// text begins with no number.
QVariant NumberOfKind(const QString& text, int code)
{
    const QString number = LeadingNumber(text);
    if (FieldType::IsInteger(code))
        return QVariant::fromValue(number.isEmpty() ? qint64(0) : ToInteger(number));
    return QVariant::fromValue(number.isEmpty() ? 0.0 : number.toDouble());
}

bool HasRangeForm(const QString& text)
{
    return text.contains(RangeSeparator) && !text.endsWith(RangeSeparator);
}

bool IsRange(const QString& text)
{
    const QStringList parts = text.split(RangeSeparator);
    return parts.size() == 2 && IsNumber(parts[0]) && IsNumber(parts[1]);
}

// A word such as "tolk" is no comparison: compared as 0 it would find every
// book numbered 0 (a prequel, say) in every word search.
bool IsComparison(const QString& text)
{
    const bool hasOperator = text.startsWith(u'>') || text.startsWith(u'<');
    return !LeadingNumber(hasOperator ? text.mid(1) : text).isEmpty();
}

Condition ConditionFor(int code, const QString& text)
{
    if (FieldType::IsText(code))
        return Condition::Text;
    if (!IsNumericCode(code))
        return Condition::None;
    if (HasRangeForm(text))
        return IsRange(text) ? Condition::Range : Condition::None;
    return IsComparison(text) ? Condition::Comparison : Condition::None;
}

QString ComparisonOperator(const QString& text)
{
    if (text.startsWith(u'>'))
        return QStringLiteral(">");
    if (text.startsWith(u'<'))
        return QStringLiteral("<");
    return QStringLiteral("=");
}

QString ConditionText(Condition kind, const QString& column, const QString& comparison)
{
    switch (kind) {
    case Condition::Text: return SearchWords::FoldedWordsOf(column) + QStringLiteral(" LIKE LOWER(?) ESCAPE '\\'") + Or;
    case Condition::Range: return column + QStringLiteral(" BETWEEN ? AND ?") + Or;
    case Condition::Comparison: return column + u' ' + comparison + QStringLiteral(" ?") + Or;
    case Condition::None: break;
    }
    return {};
}

// A typed "%" or "_" is a character the user looks for, not a wildcard: only
// the "%" around the words widen the match, the first to any word's start.
QString EscapedForLike(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar character : text) {
        if (character == u'\\' || character == u'%' || character == u'_')
            escaped += u'\\';
        escaped += character;
    }
    return escaped;
}

void AddBindType(std::vector<BoundValue>& values, int code, const QVariant& value)
{
    values.push_back({SearchBindType(code), value});
}

void BindColumn(std::vector<BoundValue>& values, const PlannedColumn& column, const QString& text)
{
    switch (column.Kind) {
    case Condition::Text:
        AddBindType(values, column.Code, QStringLiteral("% ") + EscapedForLike(SearchWords::WithBlanks(text)) + u'%');
        break;
    case Condition::Range:
        for (const QString& part : text.split(RangeSeparator))
            AddBindType(values, column.Code, NumberOfKind(part, column.Code));
        break;
    case Condition::Comparison: AddBindType(values, column.Code, NumberOfKind(text, column.Code)); break;
    case Condition::None: break;
    }
}

} // namespace

ParameterType SearchBindType(int fieldType)
{
    if (FieldType::IsText(fieldType))
        return ParameterType::Text;
    if (fieldType == FieldType::Int64)
        return ParameterType::Int64;
    if (FieldType::IsInteger(fieldType))
        return ParameterType::Integer;
    // Floating point, and currency, which has no bind type of its own: as a
    // double it keeps its cents.
    return ParameterType::Double;
}

SearchQuery WhereClause(const QString& sql, const QStringList& columns, const QString& text,
                        const ColumnTypeLookup& columnType, const NameQuoting& quotedName)
{
    SearchQuery query;
    query.SQL = sql + QStringLiteral(" WHERE ");

    // The operator is read once from the text as typed; the first comparison
    // then takes its character away, and every value is bound from what is
    // left, so the text columns see the shortened text too.
    const QString comparison = ComparisonOperator(text);
    const bool comparisonConsumesCharacter = comparison != QStringLiteral("=");
    QString value = text;
    bool operatorConsumed = false;

    std::vector<PlannedColumn> planned;
    for (const QString& column : columns) {
        const int code = columnType(column);
        const Condition kind = ConditionFor(code, value);
        query.SQL += ConditionText(kind, quotedName(column), comparison);
        planned.push_back({code, kind});
        if (kind == Condition::Comparison && comparisonConsumesCharacter && !operatorConsumed) {
            value.remove(0, 1);
            operatorConsumed = true;
        }
    }
    while (query.SQL.endsWith(Or))
        query.SQL.chop(Or.size());

    for (const PlannedColumn& column : planned) {
        BindColumn(query.Values, column, value);
        if (column.Kind == Condition::Text)
            query.Words = SearchWords::WithBlanks(value);
    }
    return query;
}

std::unique_ptr<PreparedSQLStatement> PreparedSearch(Database& database, const SearchQuery& query)
{
    std::unique_ptr<PreparedSQLStatement> statement = database.Prepare(query.SQL);
    for (std::size_t position = 0; position < query.Values.size(); ++position) {
        statement->BindType(static_cast<int>(position), query.Values[position].BindType);
        statement->Bind(static_cast<int>(position), query.Values[position].Value);
    }
    return statement;
}
