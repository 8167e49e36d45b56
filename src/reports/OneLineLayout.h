#pragma once

#include <QTextLayout>

// A text laid out by Qt on one line of unbounded width.
class OneLineLayout
{
public:
    OneLineLayout(const QString& text, const QFont& font, const QPaintDevice* device);

    const QTextLine& Line() const { return line_; }

private:
    QTextLayout layout_;
    QTextLine line_;
};
