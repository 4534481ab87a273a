// Builds the process-wide Dravo lists; the parameter lists start empty.
#include "modules/unstructured/dravo/internal/dravovocabularystore.h"

// Fills the name lists and leaves the per-scope arrays empty, once, when the accessor is first
// called. Boundary type 4 and sub-type 0 are the empty names that stand for none.
SDravoVocabularyStore::SDravoVocabularyStore()
    : g_sDravoItemNameList{"Blocks", "Logs", "All"}
    , g_sDravoItemTypeSingleNameList{"Block", "Log", "All"}
    , g_sDravoBCTypeNameList{"Wall", "Axis", "Symmetry", "2D", ""}
    , g_sDravoBCSubTypeNameList{"", "Temperature", "Heat Flux", "Convection", "Robin", "Radiation"}
{
}

SDravoVocabularyStore& dravoVocabularyStore()
{
    static SDravoVocabularyStore store;
    return store;
}
