// Registration of the icons compiled into the application library.
#pragma once

// Registers the window's icons once; safe to call again.
void registerAppResources();
