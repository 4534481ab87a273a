// Builds the process-wide Selka lists in the order in which they are
// specified; the parameter and component lists start empty.
#include "modules/unstructured/selka/internal/selkavocabularystore.h"

// Fills lists that are read by position, so the order of the entries carries meaning. In the name
// lists the index is the code: boundary type 0 is "Wall" and 4 the empty name, sub-type 12 is
// "Outlet", while sub-type 0 is empty. The value lists pair with the name lists beside them entry
// by entry, so reverse-reaction value 1 belongs to "gibbs.equilibrium". An insertion or removal
// has to be made in every list of its group.
SSelkaVocabularyStore::SSelkaVocabularyStore()
    : g_sSelkaItemNameList{"Blocks", "Logs", "All"}
    , g_sSelkaItemTypeSingleNameList{"Block", "Log", "All"}
    , g_sSelkaBCTypeNameList{"Wall", "Farfield", "Symmetry", "2D", ""}
    , g_sSelkaBCSubTypeNameList{"",
                                "Default",
                                "Impermeable",
                                "No Slip (Fully Resolved)",
                                "No Slip (Wall Function)",
                                "Riemann",
                                "Riemann-Outlet",
                                "Riemann-Inlet",
                                "Turkel",
                                "Turkel-Outlet",
                                "Turkel-Inlet",
                                "In-Out",
                                "Outlet",
                                "Inlet",
                                "Extrap",
                                "Fixed",
                                "Stagnation-Inlet"}
    , g_nThermodynamicsModelValueList{0, 1}
    , g_sThermodynamicsModelValueNameList{"nasa", "cantera"}
    , g_nSelkaKineticsModelValueList{0, 1}
    , g_sSelkaKineticsModelNameList{"laminar", "cantera"}
    , g_sSelkaKineticsModelDisplayNameList{"Laminar", "Cantera"}
    , g_nSelkaReverseReactionsValueList{0, 1}
    , g_sSelkaReverseReactionsNameList{"arrhenius", "gibbs.equilibrium"}
    , g_sSelkaReverseReactionsDisplayNameList{"Arrhenius", "Gibbs equilibrium"}
    , g_nSelkaTransportModelValueList{0, 1}
    , g_sSelkaTransportModelNameList{"wilke", "cantera"}
    , g_nDistributionTypeValueList{0, 1, 2}
    , g_sDistributionTypeNameList{"tahn", "linear", "log"}
{
}

SSelkaVocabularyStore& selkaVocabularyStore()
{
    // Callers get a reference to this one object, so entries that one of them adds are seen by all
    // the others.
    static SSelkaVocabularyStore store;
    return store;
}
