#pragma once

#include "reports/ShapedText.h"

#include <Qt>

// The start of a shaped line cut to `room` device units with an ellipsis
// after it, so that a cut value shows it is cut: whole glyphs only, and no
// blank before the ellipsis. A right-to-left line starts at its right edge:
// it keeps its right part and takes the ellipsis on its left. The result is
// placed from 0, like the line, and is as wide as what it shows.
ShapedText CutWithEllipsis(const ShapedText& line, const ShapedText& ellipsis, double room,
                           Qt::LayoutDirection direction);
