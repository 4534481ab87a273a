// Registers the resources compiled into the widgets library once.
#include "widgets/widgetresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerWidgetResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(widgetsicons);
        return true;
    }();
    (void)registered;
}
