#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>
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

private:
    QPainter& painter_;
    double dotsPerInchX_;
    double dotsPerInchY_;
    std::vector<std::pair<ReportFont, QFont>> fonts_;
};
