// Process-wide name lists that give the application one vocabulary; each is
// built on first use and never changes afterwards.
#pragma once

#include <QStringList>

// The names of the 18 built-in colormaps in table order; a name's position is
// its ColormapName_e value.
const QStringList& getColormapNameList();
