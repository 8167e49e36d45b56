#pragma once

#include <QFlags>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <vector>

// Places controls at fixed pixel positions in a window of a design size and
// keeps them fixed to chosen window edges as the window is resized: a
// control fixed to both left and right widens with the window, one fixed to
// the right only moves with the right edge; likewise top and bottom.
class Anchoring
{
public:
    enum Edge { Left = 0x1, Top = 0x2, Right = 0x4, Bottom = 0x8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    explicit Anchoring(QSize designSize);

    // Design rectangles are taken from this point of the window, where the
    // content starts below a menu bar; the window is that much larger than
    // the design size. Set before the first Place.
    void SetOrigin(QPoint origin);

    // Puts the control at its design rectangle, shifted for the current size;
    // a control placed before moves to its new one.
    void Place(QWidget& control, const QRect& designRect, Edges edges);
    // Moves and resizes every placed control for a window of this size.
    void Resize(QSize windowSize);

private:
    struct Placement
    {
        QPointer<QWidget> Control;
        QRect DesignRect;
        Edges FixedEdges;
    };

    QRect RectFor(const Placement& placement) const;

    QSize designSize_;
    QPoint origin_;
    QSize windowSize_;
    std::vector<Placement> placements_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Anchoring::Edges)
