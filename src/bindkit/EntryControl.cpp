#include "bindkit/EntryControl.h"

#include "bindkit/BindKit.h"
#include "bindkit/TableConnection.h"

#include <QEvent>
#include <QWidget>

namespace BindKit {

namespace {

// Qt widgets have no opening event of their own: the first Show stands in
// for it, which a window sends its controls before it shows itself.
class FirstShowWatcher : public QObject
{
public:
    FirstShowWatcher(QWidget* widget, std::function<void()> onShow) : QObject(widget), onShow_(std::move(onShow))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            deleteLater();
            onShow_();
        }
        return false;
    }

private:
    std::function<void()> onShow_;
};

} // namespace

void EntryControl::Bind(const TableConnections& connections)
{
    BindControl(*this, connections);
}

void EntryControl::OpenOnFirstShow(QWidget* widget)
{
    new FirstShowWatcher(widget, [this] { Open(); });
}

void EntryControl::Open()
{
    if (Opening)
        Opening();
}

void EntryControl::ReportChange()
{
    if (Connector)
        Connector->CheckForRowChange();
}

} // namespace BindKit
