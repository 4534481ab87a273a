// Registration of the icons compiled into the colormap library.
#pragma once

// Registers the library's resources once; every widget of the library calls
// it before it loads an icon, so that a static link keeps them.
void registerColormapResources();
