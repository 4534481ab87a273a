// Registration of the icons the Plot3D import dialog's rows show.
#pragma once

// Registers the icons once; safe to call again.
void registerPlot3DDialogResources();
