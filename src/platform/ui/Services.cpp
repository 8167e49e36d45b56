#include "platform/ui/Services.h"

#include "platform/ui/QtServices.h"

namespace {
// Only the user-interface thread installs or uses services, so a plain
// pointer is enough; nullptr means the Qt services are in force.
Services* installedServices = nullptr;
} // namespace

Services& CurrentServices()
{
    if (installedServices)
        return *installedServices;
    static QtServices qtServices;
    return qtServices;
}

ScopedServices::ScopedServices(Services& services) : previous_(installedServices)
{
    installedServices = &services;
}

ScopedServices::~ScopedServices()
{
    installedServices = previous_;
}

QString SaveFileRequest::Filter() const
{
    if (FilterExtension.isEmpty())
        return {};
    const QString extension = FilterExtension.startsWith(u'.') ? FilterExtension : u'.' + FilterExtension;
    const QString pattern = u'*' + extension;
    return FilterName.isEmpty() ? pattern : QStringLiteral("%1 (%2)").arg(FilterName, pattern);
}
