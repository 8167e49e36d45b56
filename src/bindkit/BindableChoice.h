#pragma once

#include "bindkit/Bindable.h"

#include <QString>

class QWidget;

namespace BindKit {

// The connection a control bound as a whole belongs to: the first one offered
// when the control names no table, otherwise the first one serving the named
// table (case ignored). nullptr when no connection fits; the debug log then
// tells the developer why the control stays unbound.
TableConnection* ChooseConnection(const QWidget& control, const QString& table, const TableConnections& connections);

} // namespace BindKit
