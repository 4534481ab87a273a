// Registers the resources compiled into the analysis library once.
#include "analysis/internal/analysisresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE may not stand inside a namespace.
void registerAnalysisResources()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(analysisicons);
        return true;
    }();
    (void)registered;
}
