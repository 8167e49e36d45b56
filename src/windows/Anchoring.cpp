/*
 * Works out each geometry afresh from the design rectangle and the window's total growth, not from
 * where the control stands now, so repeated resizing adds up no error. Place records a control and
 * positions it at once, and Resize positions the recorded ones again. Both go through RectFor,
 * which treats the two axes separately with Span.
 */
#include "windows/Anchoring.h"

#include <algorithm>

namespace {

// One axis: where the control starts and how long it is, given how much the
// window grew along that axis and which of the two edges hold the control.
std::pair<int, int> Span(int start, int length, int growth, bool fixedToNear, bool fixedToFar)
{
    // Starting at 10 with length 100 and growth 50, this gives 10 and 150; held at the far edge
    // only, it gives 60 and 100. The length stops at 0 when the window shrinks by more than the
    // control is long.
    if (fixedToNear && fixedToFar)
        return {start, std::max(0, length + growth)};
    if (fixedToFar)
        return {start + growth, length};
    return {start, length};
}

} // namespace

Anchoring::Anchoring(QSize designSize) : designSize_(designSize), windowSize_(designSize) {}

void Anchoring::SetOrigin(QPoint origin)
{
    origin_ = origin;
    windowSize_ = designSize_ + QSize(origin.x(), origin.y());
}

void Anchoring::Place(QWidget& control, const QRect& designRect, Edges edges)
{
    const auto placed = std::find_if(placements_.begin(), placements_.end(),
                                     [&control](const Placement& placement) { return placement.Control == &control; });
    Placement& placement = placed != placements_.end() ? *placed : placements_.emplace_back();
    placement = {&control, designRect, edges};
    control.setGeometry(RectFor(placement));
}

void Anchoring::Resize(QSize windowSize)
{
    windowSize_ = windowSize;
    // A control destroyed since it was placed leaves a null QPointer, and its entry is skipped.
    for (const Placement& placement : placements_)
        if (placement.Control)
            placement.Control->setGeometry(RectFor(placement));
}

QRect Anchoring::RectFor(const Placement& placement) const
{
    const QRect design = placement.DesignRect.translated(origin_);
    const Edges edges = placement.FixedEdges;
    // With a design of 800 x 600, an origin of (0, 20) and a window of 900 x 720, the growth is
    // 100 x 100.
    const QSize growth = windowSize_ - designSize_ - QSize(origin_.x(), origin_.y());
    const auto [x, width] =
        Span(design.x(), design.width(), growth.width(), edges.testFlag(Left), edges.testFlag(Right));
    const auto [y, height] =
        Span(design.y(), design.height(), growth.height(), edges.testFlag(Top), edges.testFlag(Bottom));
    return {x, y, width, height};
}
