// Registration of the icons compiled into the widgets library (the slider
// handle, the colour-bar, colour, font and eye icons).
#pragma once

// Registers the library's resources once; every widget or dialog that loads
// one of its icons calls it first, so that a static link keeps them.
void registerWidgetResources();
