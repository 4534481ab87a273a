// CNubraModule: its type and name, the start-up sequence, the start-up
// pruning of the solver's choice lists, its item type names and the prefix
// translation of its preferences.
#include "modules/nubra/module/nubramodule.h"

#include "core/preferences.h"

#include "modules/nubra/internal/nubraresources.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "simulation/simulationmanager.h"

#include <mutex>

namespace {

// Walks the list from its last value to its first and removes each value the
// filter rejects; the others keep their order.
template <class Enum, class Filter>
void pruneValueList(QVector<int>& list, Filter include)
{
    // Walking down from the end keeps the index valid, because a removal shifts only entries that
    // were already tested. Going up, removing entry 1 of 4 would move entry 2 into its place and
    // the next step would skip it. An empty list starts at -1 and the loop does not run.
    for (int i = list.size() - 1; i >= 0; --i) {
        if (!include(static_cast<Enum>(list.at(i)))) {
            list.remove(i);
        }
    }
}

// The path with the first pair's "to" prefix in place of its "from" prefix;
// from is 0 for the remote prefix of each pair, 1 for the local one.
QString translatePrefix(const QString& path, int from)
{
    // The pairs are fetched again on each call, from the application's preferences since no pack
    // is passed.
    const QStringList pairs = CNubraModule::getPrefixTranslationList();
    // Steps pair by pair; with five entries i takes 0 and 2, and the unpaired fifth is never read.
    for (int i = 0; i + 1 < pairs.size(); i += 2) {
        const QString& prefix = pairs.at(i + from);
        // The first match wins, so a longer prefix has to stand before a shorter one that begins
        // it. With the pair "/data", "/mnt" and from 0, "/data/a" becomes "/mnt/a", and
        // "/database/a" matches too and becomes "/mntbase/a".
        if (path.startsWith(prefix))
            return pairs.at(i + 1 - from) + path.mid(prefix.size());
    }
    return path;
}

} // namespace

CNubraModule::CNubraModule()
    : CWindowModule(MODULE_NUBRA, QStringLiteral("Nubra"))
{
    registerNubraResources();
}

void CNubraModule::initializeData()
{
    ExtractP3DData();
    ExtractLogData();
    ExtractVyreComponents();
    initializeActions();
    initializeMenus();
    initializeToolbars();
    initializeMasks();
    initializeDockWidgets();
    // Connected last, so this connection cannot call the slot before the actions and docks have
    // been built.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationProcessStateChanged, this,
            &CNubraModule::SlotSimulationProcessStateChanged);
}

void CNubraModule::pruneOptionLists()
{
    // The flag is shared by all instances of the module, as are the lists they would prune.
    static std::once_flag pruned;
    std::call_once(pruned, [this] {
        // The lists are edited in place, so afterwards a position in one need not equal the enum
        // value stored there; read the value, not the index.
        pruneValueList<ConvectionFlux_e>(getConvectionFluxValueList(),
                                         [this](ConvectionFlux_e v) { return IncludeConvectionFlux(v); });
        pruneValueList<MassDiffusion_e>(getMassDiffusionValueList(),
                                        [this](MassDiffusion_e v) { return IncludeMassDiffusion(v); });
        pruneValueList<ChemicalKinetics_e>(getChemicalKineticsValueList(),
                                           [this](ChemicalKinetics_e v) { return IncludeChemicalKinetics(v); });
        pruneValueList<TransportModel_e>(getTransportModelValueList(),
                                         [this](TransportModel_e v) { return IncludeTransportModel(v); });
        pruneValueList<ChemicalEquillibrium_e>(
            getChemicalEquillibriumValueList(),
            [this](ChemicalEquillibrium_e v) { return IncludeChemicalEquillibrium(v); });
        pruneValueList<NeqScheme_e>(getNeqSchemeValueList(), [this](NeqScheme_e v) { return IncludeNeqScheme(v); });
    });
}

// Names the values to drop, so an enumerator added later is offered unless it is listed here.
bool CNubraModule::IncludeConvectionFlux(ConvectionFlux_e value) const
{
    return value != CONVECTION_FLUX_AUSM_JCAM13 && value != CONVECTION_FLUX_LDFSS_JCAM13
        && value != CONVECTION_FLUX_AUFSR_JCAM13;
}

bool CNubraModule::IncludeMassDiffusion(MassDiffusion_e) const
{
    return true;
}

bool CNubraModule::IncludeChemicalKinetics(ChemicalKinetics_e) const
{
    return true;
}

bool CNubraModule::IncludeTransportModel(TransportModel_e value) const
{
    return value != TRANSPORT_MODEL_GUPTA;
}

bool CNubraModule::IncludeChemicalEquillibrium(ChemicalEquillibrium_e value) const
{
    return value != CHEMICAL_EQUILIBRIUM_GUPTA;
}

// Works the other way round from the filters above: it names the one value to keep, so a new
// scheme stays hidden until it is added here.
bool CNubraModule::IncludeNeqScheme(NeqScheme_e value) const
{
    return value == NEQ_SCHEME_MEAN_FLOW;
}

QString CNubraModule::getItemTypeName(qint64 itemType) const
{
    // The item type is the index into this table, so the order of the names must follow the type
    // numbers.
    static const char* const names[] = {"Zone", "Body",     "Collar",     "Phantom", "Formation",
                                        "Forcing", "Log", "Integrator", "Vertex"};
    // The bound comes from the table itself: with nine names, 8 gives "Vertex" while 9 and -1 give
    // "Unknown".
    if (itemType < 0 || itemType >= static_cast<qint64>(sizeof(names) / sizeof(names[0]))) {
        return QStringLiteral("Unknown");
    }
    return QString::fromLatin1(names[itemType]);
}

QString CNubraModule::getDefaultNubraExectuable(CPreferences* preferences)
{
    CPreferences* pack = preferences ? preferences : Preferences();
    return pack->getParameterString(QStringLiteral("Nubra.DefaultNubraExec"), QString());
}

QStringList CNubraModule::getPrefixTranslationList(CPreferences* preferences)
{
    CPreferences* pack = preferences ? preferences : Preferences();
    return pack->getParameterStringList(QStringLiteral("NUBRA.PrefixTranslationList"), QStringList());
}

bool CNubraModule::getIsSplitInputFile(CPreferences* preferences)
{
    CPreferences* pack = preferences ? preferences : Preferences();
    return pack->getParameterBool(QStringLiteral("NUBRA.IsSplitInputFile"), true);
}

QString CNubraModule::getLocalPath(QString path)
{
    return translatePrefix(path, 0);
}

// Not a strict inverse of getLocalPath: if the pairs A, X and B, X share a local prefix, "B/f"
// becomes "X/f" and comes back as "A/f", from the first pair.
QString CNubraModule::getRemotePath(QString path)
{
    return translatePrefix(path, 1);
}
