#pragma once

#include "exchange/BookFormat.h"

#include <functional>
#include <vector>

// A format whose columns each fill some of a book's values: one rule per
// column of the file it knows, applied in order, the others left out.
class MappedFormat : public BookFormat
{
public:
    using Apply = std::function<void(const QString& value, BookValues& book)>;
    struct Rule
    {
        QString Column;
        QString Targets;
        Apply Fill;
    };

    MappedFormat(QString name, std::vector<Rule> rules);

    QString Name() const override { return name_; }
    QString Target(const QString& column) const override;
    BookValues Book(const FileRow& row) const override;

private:
    QString name_;
    std::vector<Rule> rules_;
};
