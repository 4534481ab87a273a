// The icons of the property editor rows and the range filter dialog, compiled
// into the analysis library and registered once.
#pragma once

void registerAnalysisResources();
