#pragma once

#include "reports/ShapedText.h"

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QRectF>
#include <QString>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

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
    // The text laid out by Qt on one line in the font. Authors, formats,
    // rooms and the like repeat from row to row, and laying text out is the
    // dearest part of painting it, so recent texts that came more than once
    // are kept for the next rows. Valid until the next call.
    const ShapedText& Shape(const QString& text, const ReportFont& font);

    // Glyphs to paint in the colour, their positions counted from origin.
    // Plain glyphs of one font and colour wait to be painted together at
    // PaintText: a PDF then carries one text object per font for a page
    // rather than one per value. Underlined and struck-out glyphs are
    // painted at once, as their lines span the run they are painted in.
    void AddText(const QGlyphRun& glyphs, QPointF origin, const QColor& color);
    void PaintText();

private:
    struct ShapeKey
    {
        const QFont* Font;
        QString Text;
        bool operator==(const ShapeKey&) const = default;
    };
    struct ShapeKeyHash
    {
        std::size_t operator()(const ShapeKey& key) const { return qHash(key.Text, std::size_t(key.Font)); }
    };
    // Glyphs of one font and colour waiting for PaintText.
    struct PendingText
    {
        QRawFont Font;
        QColor Color;
        QList<quint32> Indexes;
        QList<QPointF> Positions;
    };

    struct MadeFont
    {
        ReportFont Asked;
        QFont Font;
    };

    ShapedText ShapeLine(const QString& text, const QFont& font) const;

    QPainter& painter_;
    double dotsPerInchX_;
    double dotsPerInchY_;
    // A list, not a vector: the shaped texts' keys point to the fonts.
    std::list<MadeFont> fonts_;
    std::unordered_map<ShapeKey, ShapedText, ShapeKeyHash> shaped_;
    // The hash of the last text seen once in each slot, and the last text
    // shaped without being kept.
    std::vector<std::size_t> seenOnce_ = std::vector<std::size_t>(8192);
    ShapedText unkept_;
    std::vector<PendingText> pending_;
};
