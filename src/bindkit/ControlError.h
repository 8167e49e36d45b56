#pragma once

#include "platform/ui/Services.h"

#include <QString>

namespace BindKit {

// How a kit control reports a failure: the placing window may replace the
// message through the control's Error event (a std::function given `kind`),
// and an empty replacement silences it; a window that does not handle Error
// gets the default text.
template <typename ErrorEvent, typename Kind>
void ShowControlError(const ErrorEvent& error, const Kind& kind, const QString& defaultText)
{
    const QString text = error ? error(kind) : defaultText;
    if (text.isEmpty())
        return;
    CurrentServices().Beep();
    CurrentServices().MessageBox(text);
}

} // namespace BindKit
