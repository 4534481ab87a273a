// Registration of the icons compiled into the views library.
#pragma once

// Registers the views' icons once; safe to call again.
void registerViewsResources();
