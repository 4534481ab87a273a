// Registration of the icons compiled into the docks library.
#pragma once

// Registers the docks' icons once; safe to call again.
void registerDocksResources();
