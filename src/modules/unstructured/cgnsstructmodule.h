// CCgnsStructModule is the module of structured CGNS cases, the Plot3D module
// under its own type and name. It keeps the Plot3D module's actions, menus,
// toolbar and masks, but saves, opens and analyses no simulation through the
// Plot3D module's file operations.
#pragma once

#include "modules/plot3d/plot3dmodule.h"

class CCgnsStructModule : public CPlot3DModule
{
    Q_OBJECT

public:
    CCgnsStructModule();

    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    bool canOpenSimulation() const override;
    bool canAnalyzeSimulation() const override;
};
