// The icons compiled into the Nubra module library.
#pragma once

// Registers the icons once; safe to call again.
void registerNubraResources();
