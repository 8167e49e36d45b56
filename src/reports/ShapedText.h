#pragma once

#include <QGlyphRun>
#include <QList>

// A text shaped on one line: its glyphs, positioned from the top left of the
// line, and the line's measures, in device units.
struct ShapedText
{
    QList<QGlyphRun> Runs;
    double Ascent = 0, Descent = 0, Width = 0;
};
