// Registers the resources compiled into the dialogs library once.
#include "dialogs/internal/dialogresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerDialogResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(dialogsicons);
        return true;
    }();
    (void)registered;
}
