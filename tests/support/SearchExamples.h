#pragma once

#include "library/SearchQuery.h"
#include "library/SearchWords.h"

#include <gtest/gtest.h>

#include <QString>
#include <string>
#include <vector>

// The search field's worked examples over the book list's columns: three text
// columns and the integer SeriesNumber, as the statement text after
// "SELECT * FROM Books" and the values bound in order.
namespace SearchExamples {

inline BoundValue Text(const QString& value)
{
    return {ParameterType::Text, QVariant(value)};
}
inline BoundValue Integer(qint64 value, ParameterType bindType = ParameterType::Integer)
{
    return {bindType, QVariant::fromValue(value)};
}
inline BoundValue Real(double value)
{
    return {ParameterType::Double, QVariant(value)};
}

inline std::string Describe(const std::vector<BoundValue>& values)
{
    std::string text;
    for (const BoundValue& value : values)
        text += std::to_string(static_cast<int>(value.BindType)) + ":" + value.Value.metaType().name() + ":"
                + value.Value.toString().toStdString() + " ";
    return text;
}

// QVariant equality converts between numeric types; the type a value is bound
// with is part of what the statement receives, so it is compared as well.
inline void ExpectSameValues(const std::vector<BoundValue>& actual, const std::vector<BoundValue>& expected)
{
    ASSERT_EQ(actual.size(), expected.size()) << Describe(actual);
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].BindType, expected[i].BindType) << "value " << i << ": " << Describe(actual);
        EXPECT_EQ(actual[i].Value.metaType(), expected[i].Value.metaType())
            << "value " << i << ": " << Describe(actual);
        EXPECT_EQ(actual[i].Value, expected[i].Value) << "value " << i << ": " << Describe(actual);
    }
}

struct WorkedExample
{
    QString Typed;
    QString Rest; // the statement after "SELECT * FROM Books "
    std::vector<BoundValue> Values;
};

inline std::ostream& operator<<(std::ostream& out, const WorkedExample& example)
{
    return out << '"' << example.Typed.toStdString() << '"';
}

// A column's name as SQLite's SQL writes it.
inline QString Quoted(const QString& column)
{
    QString doubled = column;
    return '"' + doubled.replace('"', "\"\"") + '"';
}

// The text condition of one column.
inline QString Like(const QString& column)
{
    return SearchWords::FoldedWordsOf(Quoted(column)) + " LIKE LOWER(?) ESCAPE '\\'";
}

inline const QString C = Like("BookName") + " OR " + Like("Author") + " OR " + Like("Series");

// Every row with a text; the empty text runs no statement with a WHERE.
inline const std::vector<WorkedExample> Table{
    {"tolk", "WHERE " + C, {Text("% tolk%"), Text("% tolk%"), Text("% tolk%")}},
    {"3", "WHERE " + C + " OR \"SeriesNumber\" = ?", {Text("% 3%"), Text("% 3%"), Text("% 3%"), Integer(3)}},
    {">3", "WHERE " + C + " OR \"SeriesNumber\" > ?", {Text("% 3%"), Text("% 3%"), Text("% 3%"), Integer(3)}},
    {"<3", "WHERE " + C + " OR \"SeriesNumber\" < ?", {Text("% 3%"), Text("% 3%"), Text("% 3%"), Integer(3)}},
    {"2...5",
     "WHERE " + C + " OR \"SeriesNumber\" BETWEEN ? AND ?",
     {Text("% 2   5%"), Text("% 2   5%"), Text("% 2   5%"), Integer(2), Integer(5)}},
    {"2...",
     "WHERE " + C + " OR \"SeriesNumber\" = ?",
     {Text("% 2   %"), Text("% 2   %"), Text("% 2   %"), Integer(2)}},
    {"a...b", "WHERE " + C, {Text("% a   b%"), Text("% a   b%"), Text("% a   b%")}},
};

} // namespace SearchExamples
