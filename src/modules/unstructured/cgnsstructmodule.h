// CCgnsStructModule is the module of structured CGNS cases, the Plot3D module
// under its own type and name.
// So far it answers with its type and name and the module base's defaults.
#pragma once

#include "modules/plot3d/plot3dmodule.h"

class CCgnsStructModule : public CPlot3DModule
{
    Q_OBJECT

public:
    CCgnsStructModule();
};
