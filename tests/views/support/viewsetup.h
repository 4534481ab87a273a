// What the 3D view tests set up once per process: the data services, the
// shader programs (linked when the first view initialises its GL context)
// and a plain background of (20, 20, 20) for the views' paint.
#pragma once

#include "core/preferences.h"
#include "io/dataservices.h"
#include "render/shadermanager.h"

inline void setUpViewTests()
{
    installDataServices();
    if (ShaderManager()->m_shaderList.isEmpty())
        ShaderManager()->initShaders();
    Preferences()->m_backgroundBrush = QBrush(QColor(20, 20, 20));
}
