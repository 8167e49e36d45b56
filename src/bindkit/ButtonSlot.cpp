/*
 * Wraps a button in the slot alternative matching its kind, with null giving the empty slot.
 */
#include "bindkit/ButtonSlot.h"

#include "platform/ui/Segment.h"

namespace BindKit {

ButtonSlot ButtonSlotFor(QWidget* button)
{
    if (!button)
        return {};
    // Tested first, since a Segment would also fit the general widget alternative.
    if (auto* segment = qobject_cast<Segment*>(button))
        return QPointer<Segment>(segment);
    return QPointer<QWidget>(button);
}

ButtonSlot ButtonSlotFor(QAction* toolbarButton)
{
    if (!toolbarButton)
        return {};
    return QPointer<QAction>(toolbarButton);
}

} // namespace BindKit
