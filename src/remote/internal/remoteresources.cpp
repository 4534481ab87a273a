// Registers the resources compiled into the remote library once.
#include "remote/internal/remoteresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerRemoteResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(remoteicons);
        return true;
    }();
    (void)registered;
}
