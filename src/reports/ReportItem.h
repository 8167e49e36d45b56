#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class ReportCanvas;

// What a band knows when it is painted: the values its fields show (in the
// order of the section's fields), the page it is on and the date the report
// ran.
struct BandContext
{
    const QStringList& Values;
    int PageNumber;
    const QString& Date;
};

// Something placed in a report section. Positions and sizes are inches from
// the top left of the section.
class ReportItem
{
public:
    explicit ReportItem(QString name) : Name(std::move(name)) {}
    virtual ~ReportItem() = default;
    ReportItem(const ReportItem&) = delete;
    ReportItem& operator=(const ReportItem&) = delete;

    // The rectangle the item occupies, in inches within its section.
    virtual QRectF Bounds() const = 0;
    virtual void Paint(ReportCanvas& canvas, double sectionTop, const BandContext& band) const = 0;

    QString Name;
};

// A single line of text. Text wider than the item may use the free room
// beside it on its line. Text wider than that room never runs into the next
// item: it is cut short with an ellipsis, so that it shows it is cut, or,
// where ShrinksToFit, set smaller until it fits.
class ReportText : public ReportItem
{
public:
    enum class Alignment { Left, Centre, Right };

    using ReportItem::ReportItem;

    QRectF Bounds() const override { return {Left, Top, Width, Height}; }
    void Paint(ReportCanvas& canvas, double sectionTop, const BandContext& band) const override;
    virtual QString TextIn(const BandContext& band) const = 0;

    double Left = 0, Top = 0, Width = 0, Height = 0;
    QString FontName = QStringLiteral("Helvetica");
    double FontSize = 12;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QColor TextColor = Qt::black;
    Alignment TextAlignment = Alignment::Left;
    // Whether a text too wide for its room is set in a smaller size of its
    // face rather than cut: for numbers, which cut short read as other
    // numbers, and for headings, which cut short no longer name their column.
    bool ShrinksToFit = false;

    // The horizontal room the text may use, in inches within the section;
    // the section sets it from its other items.
    double RoomLeft = 0, RoomRight = 0;
};

// Fixed text.
class ReportLabel : public ReportText
{
public:
    ReportLabel(QString name, QString text) : ReportText(std::move(name)), Text(std::move(text)) {}
    QString TextIn(const BandContext&) const override { return Text; }

    QString Text;
};

// The value of one column of the current row.
class ReportField : public ReportText
{
public:
    ReportField(QString name, QString column) : ReportText(std::move(name)), Column(std::move(column)) {}
    QString TextIn(const BandContext& band) const override { return band.Values.value(ValueIndex); }

    QString Column;
    // Where the band keeps this field's value; the section assigns it.
    int ValueIndex = -1;
};

// The date the report ran.
class ReportDateLabel : public ReportText
{
public:
    explicit ReportDateLabel(QString name) : ReportText(std::move(name)) { ShrinksToFit = true; }
    QString TextIn(const BandContext& band) const override { return band.Date; }
};

// The number of the page being printed.
class ReportPageNumberLabel : public ReportText
{
public:
    explicit ReportPageNumberLabel(QString name) : ReportText(std::move(name)) { ShrinksToFit = true; }
    QString TextIn(const BandContext& band) const override { return QString::number(band.PageNumber); }
};

// A straight line, one point wide.
class ReportLine : public ReportItem
{
public:
    enum class Style { Solid = 1, Broken = 2 };

    ReportLine(QString name, QPointF from, QPointF to) : ReportItem(std::move(name)), From(from), To(to) {}

    QRectF Bounds() const override { return QRectF(From, To).normalized(); }
    void Paint(ReportCanvas& canvas, double sectionTop, const BandContext& band) const override;

    QPointF From, To;
    QColor LineColor = Qt::black;
    Style LineStyle = Style::Solid;
};
