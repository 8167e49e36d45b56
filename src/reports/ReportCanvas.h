#pragma once

#include "reports/CharacterGlyphs.h"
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
    // The text shaped in the font. Authors, formats, rooms and the like
    // repeat from row to row, and shaping is the dearest part of painting
    // text, so recent texts that came more than once are kept for the next
    // rows. Valid until the next call.
    const ShapedText& Shape(const QString& text, const ReportFont& font);
    // The text shaped as far as it can show in `room` device units from
    // where it starts, for text set from the left: every glyph that starts
    // within the room is the one Shape gives, at the same place; past the
    // room glyphs may be missing. A long value shows a fraction of itself,
    // and shaping costs by length. Valid until the next call.
    const ShapedText& ShapeWithin(const QString& text, const ReportFont& font, double room);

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

    // A font as made for the canvas, with the glyphs it sets alone.
    struct MadeFont
    {
        ReportFont Asked;
        QFont Font;
        CharacterGlyphs Glyphs;
    };

    MadeFont& Made(const ReportFont& font);
    ShapedText ShapeLine(const QString& text, MadeFont& font) const;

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
