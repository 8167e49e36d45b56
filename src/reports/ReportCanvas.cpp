#include "reports/ReportCanvas.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace
{
// Enough for the repeating values of a report's columns; unique values such
// as titles pass through and are dropped with the rest when it is full.
constexpr std::size_t KeptLines = 4096;
}

ReportCanvas::ReportCanvas(QPainter& painter)
    : painter_(painter),
      dotsPerInchX_(painter.device()->logicalDpiX()),
      dotsPerInchY_(painter.device()->logicalDpiY())
{
}

QPointF ReportCanvas::ToDevice(QPointF inches) const
{
    return { inches.x() * dotsPerInchX_, inches.y() * dotsPerInchY_ };
}

QRectF ReportCanvas::ToDevice(const QRectF& inches) const
{
    return { ToDevice(inches.topLeft()), ToDevice(inches.bottomRight()) };
}

const QFont& ReportCanvas::Font(const ReportFont& font)
{
    const auto made = std::find_if(fonts_.begin(), fonts_.end(), [&](const auto& entry) { return entry.first == font; });
    if (made != fonts_.end())
        return made->second;
    QFont qfont(font.Family);
    qfont.setPointSizeF(font.Size);
    qfont.setBold(font.Bold);
    qfont.setItalic(font.Italic);
    qfont.setUnderline(font.Underline);
    return fonts_.emplace_back(font, qfont).second;
}

QTextLine ReportCanvas::Line(const QString& text, const ReportFont& font)
{
    const QFont& qfont = Font(font);
    if (lines_.size() >= KeptLines)
        lines_.clear();
    const auto [entry, made] = lines_.try_emplace(LineKey{ &qfont, text }, text, qfont, painter_.device());
    QTextLayout& layout = entry->second;
    if (made)
    {
        // Without the cache the layout drops its glyphs at endLayout and
        // shapes the text again for every drawing.
        layout.setCacheEnabled(true);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
    }
    return layout.lineAt(0);
}
