#include "reports/OneLineLayout.h"

OneLineLayout::OneLineLayout(const QString& text, const QFont& font, const QPaintDevice* device)
    // QTextLayout only reads the device's resolution.
    : layout_(text, font, const_cast<QPaintDevice*>(device))
{
    // Without the cache the layout drops its glyphs at endLayout and would
    // shape the text again to hand them out.
    layout_.setCacheEnabled(true);
    layout_.beginLayout();
    line_ = layout_.createLine();
    layout_.endLayout();
}
