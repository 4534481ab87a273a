// The per-simulation "AdvanceButton.%1" flags: whether a Nubra dock's
// "Advanced Options" section is expanded (0 the solver dock's chimera
// section, 1 its numerical section, 2 its turbulence section, 3 the zone
// dock, 4 the boundary-condition dock). They live in the simulation
// document's own store, false when absent, and are no undo step.
#pragma once

#include "core/datapack.h"

#include <QString>

inline bool getAdvanceButtonState(const CDataPack& store, qint64 index)
{
    return store.getParameterBool(QStringLiteral("AdvanceButton.%1").arg(index), false);
}

inline void setAdvanceButtonState(CDataPack& store, qint64 index, bool expanded)
{
    store.setParameter(QStringLiteral("AdvanceButton.%1").arg(index), expanded, false);
}
