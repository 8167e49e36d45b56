#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTextLayout>
#include <list>
#include <unordered_map>
#include <utility>

class QPainter;

// How a text item asks for its font.
struct ReportFont
{
    QString Family;
    double Size;
    bool Bold, Italic, Underline;
    bool operator==(const ReportFont&) const = default;
};

// A painter on one page of a paged device, addressed in inches from the top
// left of the page's paint area. Sizes are turned into device units here and
// nowhere else, so the same layout comes out alike on a printer and in a PDF.
class ReportCanvas
{
public:
    // The painter must be active on its device.
    explicit ReportCanvas(QPainter& painter);

    QPainter& Painter() const { return painter_; }
    QPointF ToDevice(QPointF inches) const;
    QRectF ToDevice(const QRectF& inches) const;
    // One typographic point in device units, for pen widths.
    double Point() const { return dotsPerInchY_ / 72.0; }
    // A report uses a handful of fonts for thousands of items: each is made
    // once per canvas.
    const QFont& Font(const ReportFont& font);
    // The text laid out on one line in the font. Authors, formats, rooms and
    // the like repeat from row to row, and shaping is the dearest part of
    // painting text, so recent lines are kept for the next row. The line is
    // valid until the next call.
    QTextLine Line(const QString& text, const ReportFont& font);

private:
    struct LineKey
    {
        const QFont* Font;
        QString Text;
        bool operator==(const LineKey&) const = default;
    };
    struct LineKeyHash
    {
        std::size_t operator()(const LineKey& key) const { return qHash(key.Text, std::size_t(key.Font)); }
    };

    QPainter& painter_;
    double dotsPerInchX_;
    double dotsPerInchY_;
    // A list, not a vector: the lines keep pointers to the fonts.
    std::list<std::pair<ReportFont, QFont>> fonts_;
    std::unordered_map<LineKey, QTextLayout, LineKeyHash> lines_;
};
