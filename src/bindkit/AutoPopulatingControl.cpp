#include "bindkit/AutoPopulatingControl.h"

namespace BindKit {

void AutoPopulatingControl::Bind(const TableConnections& connections)
{
    EntryControl::Bind(connections);
    if (AutoPopulate)
        AutoPopulateRows();
}

void AutoPopulatingControl::AddStoredValues(const std::function<void(const DatabaseColumn&)>&)
{
}

} // namespace BindKit
