// CZone: the zone's share of the Nubra input file after its header: the
// overrides of solver-wide settings, the boundary-condition commands in
// priority order, the chimera relations to other items, the envelopes and
// the child items, for the whole zone or one crop range.
#include "modules/nubra/items/zone.h"

#include "core/namelists.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/bctables.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "simulation/simulationmanager.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Marks a stored real that has no value of its own. The number is a whole one that a double holds
// exactly, so the tests below may compare with == and !=.
const double kNotSet = 999999.0;
const char* const kLetters[3] = {"i", "j", "k"};
// The input-file words of the far-field subtypes, by subtype.
const char* const kFarfieldWords[] = {"riemann",        "turkel",        "fixed", "extrap", "riemann.inlet",
                                      "riemann.outlet", "turkel.inlet",  "turkel.outlet", "inout", "inlet",
                                      "outlet"};

// The word at the index; empty outside the list.
QString wordAt(const QStringList& words, qint64 index)
{
    // A damaged index therefore yields an empty word instead of reading past the list.
    return index >= 0 && index < words.size() ? words.at(static_cast<int>(index)) : QString();
}

// Whether the option's value list holds the stored value.
bool offers(const QVector<int>& values, qint64 value)
{
    // The cast there and back rejects numbers too large for an int. Without it 4294967298 would be
    // cut to 2 and could pass as a valid option.
    return static_cast<int>(value) == value && values.contains(static_cast<int>(value));
}

// A zone's stored choice: itself when its option offers it, else the
// option's Default entry.
qint64 zoneOption(qint64 value, const QVector<int>& values, qint64 defaultValue)
{
    // A damaged stored number is thus treated like an untouched option, and the callers then
    // handle the default entry in one place.
    return offers(values, value) ? value : defaultValue;
}

// A stored real read as an item id or a list position: its integer part,
// or -1 for a value that no id can be (not finite, out of range).
qint64 truncatedId(double value)
{
    // The range is tested before the cast because converting a double outside the range of a
    // 64-bit integer is undefined. The limit 9.0e18 lies a little below 2^63, about 9.22e18. A
    // value of 7.9 becomes 7.
    if (!std::isfinite(value) || value <= -9.0e18 || value >= 9.0e18)
        return -1;
    return static_cast<qint64>(value);
}

// The names by which the input file knows the item: one per crop range for
// a zone written as several crops, else the whole item's.
QStringList itemNames(CItem* item)
{
    // A command that names a zone must be repeated for each of these names: a zone cut into three
    // crops is known to the solver as three zones.
    QStringList names;
    if (item->getIsCropped()) {
        for (qint64 crop = 0; crop < item->getCropCount(); ++crop)
            names << item->getNameInFile(crop);
    } else {
        names << item->getNameInFile(-1);
    }
    return names;
}

// The item of the simulation with the id when it has the type, else null.
CItem* itemOfType(ISimulation* simulation, qint64 id, qint64 type)
{
    // A missing item and one of another type give the same null, so callers drop a stale reference
    // with a single test.
    CItem* item = simulation->getItem(id, -1);
    return item && item->getItemType() == type ? item : nullptr;
}

// Clips [lower, upper] to the box in the given directions: a direction in
// which the box is one node thick takes any range, any other needs a strict
// overlap. False, with the corners unchanged, when a direction fails.
bool clipToBox(IVector3D& lower, IVector3D& upper, const IVector3D& boxLower, const IVector3D& boxUpper,
               std::initializer_list<int> directions)
{
    // Sharing only a border node is no overlap: for a box of 11..21 the range 1..11 fails, while
    // 5..15 is cut to 11..15. A box of 1..1 could never pass the strict test, hence its exemption.
    // All directions are tested before the first corner is changed.
    for (int d : directions) {
        if (boxLower[d] != boxUpper[d] && !(lower[d] < boxUpper[d] && upper[d] > boxLower[d]))
            return false;
    }
    for (int d : directions) {
        lower[d] = std::max(lower[d], boxLower[d]);
        upper[d] = std::min(upper[d], boxUpper[d]);
    }
    return true;
}

// The corners in the box's own indices, mirrored in I within the box for a
// left-handed grid.
void toBoxIndices(IVector3D& lower, IVector3D& upper, const IVector3D& boxLower, const IVector3D& boxUpper,
                  bool rightHanded)
{
    // The box's first node becomes 1, so node 15 of a box starting at 11 becomes 5.
    for (int d = 0; d < 3; ++d) {
        lower[d] = lower[d] - boxLower[d] + 1;
        upper[d] = upper[d] - boxLower[d] + 1;
    }
    // Mirroring swaps the roles of the two ends, which keeps lower at or below upper. In a box of
    // 11 nodes the range 2..5 becomes 7..10. The old lower end is saved because it is overwritten
    // before the upper end is computed from it.
    if (!rightHanded) {
        const long long size = boxUpper.x - boxLower.x + 1;
        const long long oldLower = lower.x;
        lower.x = size - upper.x + 1;
        upper.x = size - oldLower + 1;
    }
}

} // namespace

// Both lists are checked since they are separate members. On false the two corners are left as
// they were; -1 is refused here, and callers that accept it for the whole zone go through cropBox.
bool CZone::getCropRange(qint64 cropIndex, IVector3D& start, IVector3D& end) const
{
    if (cropIndex < 0 || cropIndex >= m_cropStartList.size() || cropIndex >= m_cropEndList.size())
        return false;
    start = m_cropStartList.at(static_cast<int>(cropIndex));
    end = m_cropEndList.at(static_cast<int>(cropIndex));
    return true;
}

// Gives the whole zone and a crop the same form, so the boundary and envelope exports need no
// separate path for an uncropped zone.
bool CZone::cropBox(qint64 cropIndex, IVector3D& lower, IVector3D& upper) const
{
    if (cropIndex == -1) {
        lower = IVector3D(1, 1, 1);
        upper = m_dimension;
        return true;
    }
    return getCropRange(cropIndex, lower, upper);
}

// Most settings are first resolved to their effective value, with the zone's default entry
// replaced by the solver's choice, and a line is written only where the result differs from the
// solver's. For a cropped zone this runs once per crop: the overrides are repeated for each, while
// boundary conditions and envelopes are cut to the crop.
bool CZone::exportInputFileData(QTextStream& stream, const QVector<qint64>& excludedIds, qint64 cropIndex)
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation)
        return false;
    const CSolver& solver = simulation->getSolver();
    const auto solverInt = [&](const char* key, qint64 def) { return solver.getParameterInt(QLatin1String(key), def); };
    const auto solverReal = [&](const char* key, double def) {
        return solver.getParameterDouble(QLatin1String(key), def);
    };
    const auto solverFlag = [&](const char* key) { return solver.getParameterBool(QLatin1String(key), false); };
    // The solver-wide choices as the solver section writes them.
    const qint64 equationSet = nubraOptionValue(solver.getEquationSet(), getEquationSetValueList());
    const qint64 turbModel = nubraOptionValue(solver.getTurbModel(), getTurbModelValueList());

    // Detection tolerance and wall detection.
    const double tolerance = getTolerance();
    if (tolerance != kNotSet && tolerance != solverReal("Exec.DetectTolerance", 1e-8))
        stream << "-zone detect.tolerance " << nubraNumber(tolerance) << "\n";
    // Values 1 and 2 switch detection on and also name the wall type to assign, 3 switches it off.
    // Anything else, damaged values included, writes no detection line.
    switch (getBCDetect()) {
    case 1:
        stream << "-zone detect yes\n-zone bc noslip\n";
        break;
    case 2:
        stream << "-zone detect yes\n-zone bc impermeable\n";
        break;
    case 3:
        stream << "-zone detect no\n";
        break;
    default:
        break;
    }

    // Chimera layers: a solver-wide 0 stands for 2.
    qint64 solverLayers = solverInt("Chimera.Layers", 0);
    // The comparison uses the effective number: with 0 stored for the solver, a zone with 2 layers
    // writes nothing and one with 3 writes its line.
    if (solverLayers == 0)
        solverLayers = 2;
    if (getLayers() != solverLayers)
        stream << "-zone chimera layers " << getLayers() << "\n";

    // Spatial order: never above the solver's.
    {
        const qint64 solverOrder =
            nubraOptionValue(solverInt("Numerical.SpatialOrder", 2), getSpatialOrderValueList());
        const qint64 solverSubType = nubraOptionValue(solver.getSpatialOrderSubType(), getOrderSubTypeValueList());
        // Entry 3 is the default in both lists and is replaced by the solver's choice, separately
        // for order and sub-type. A zone may therefore inherit the order and still set its own
        // sub-type.
        qint64 order = zoneOption(getSpatialOrder(), getSpatialOrderValueList(), 3);
        if (order == 3)
            order = solverOrder;
        qint64 subType = zoneOption(getSpatialOrderSubType(), getOrderSubTypeValueList(), 3);
        if (subType == 3)
            subType = solverSubType;
        // Orders are ranked by this score list and not by their option numbers. An order outside
        // the list scores 0.
        const QVector<qint64>& score = getSpatialOrderScoreList();
        const qint64 zoneScore = order >= 0 && order < score.size() ? score.at(static_cast<int>(order)) : 0;
        const qint64 solverScore =
            solverOrder >= 0 && solverOrder < score.size() ? score.at(static_cast<int>(solverOrder)) : 0;
        const bool withSubType = order >= 4 && order <= 6;
        // The sub-type counts only for orders 4 to 6, where it is appended to the word after a
        // dot. If the solver runs order 4 with sub-type 0 and the zone inherits the order but asks
        // for sub-type 1, the scores are equal and the line is written.
        if (zoneScore <= solverScore && (order != solverOrder || (withSubType && subType != solverSubType))) {
            QString text = wordAt(getSpatialOrderNameInFileList(), order);
            if (withSubType)
                text = QStringLiteral("%1.%2").arg(text, wordAt(getOrderSubTypeNameInfFileList(), subType));
            stream << "-zone order " << text << "\n";
        }
    }

    // Central/upwind blending.
    {
        const qint64 solverBlend =
            nubraOptionValue(solverInt("Numerical.HybridBlendFunction", 0), getHybridBlendValueList());
        qint64 solverCentral = solverInt("Numerical.HybridCentralOrder", 0);
        if (solverCentral < 0 || solverCentral >= getHybridCentralOrderNameList().size())
            solverCentral = 0;
        const double solverSigma = solverReal("Numerical.HybridSigma0", kNotSet);
        qint64 blend = zoneOption(getHybridBlendFunction(), getHybridBlendValueList(), 6);
        qint64 central = solverCentral;
        double sigma = solverSigma;
        // Blend 6 is the default entry: the zone's central order and sigma are then ignored, all
        // three values equal the solver's and no line follows. With a blend of its own, the zone
        // inherits only an unset sigma.
        if (blend == 6) {
            blend = solverBlend;
        } else {
            central = zoneOption(getHybridCentralOrder(), getHybridCentralOrderValueList(), 0);
            if (getHybridSigma() != kNotSet)
                sigma = getHybridSigma();
        }
        // An unset sigma on both sides compares equal, since both hold the same marker. Blend 0 is
        // written as its word alone, without central order or sigma.
        if (blend != solverBlend || central != solverCentral || sigma != solverSigma) {
            QString text = wordAt(getHybridBlendNameList(), blend);
            if (blend != 0)
                text += QStringLiteral(".") + wordAt(getHybridCentralOrderNameList(), central);
            if (blend != 0 && sigma != kNotSet)
                text += QStringLiteral(" ") + nubraNumber(sigma, 10);
            stream << "-zone hybrid.central.upwind " << text << "\n";
        }
    }

    // Hybrid turbulence models.
    const qint64 hybrid = nubraOptionValue(solverInt("Turb.HybridModel", 0),
                                           getHybridModelValueList(static_cast<TurbulenceModel_e>(turbModel)));
    // The zone can only adjust a hybrid model that the solver itself runs, and only under equation
    // set 2. The offered models depend on the turbulence model, so a leftover number that does not
    // fit it has already been replaced.
    if (hybrid != 0 && equationSet == 2) {
        qint64 solverShield = solverInt("Turb.GISShield", 0);
        if (solverShield < 0 || solverShield >= getGISShieldNameList().size())
            solverShield = 0;
        // The solver's shield distance as its section writes it: 0 without a line.
        double solverDistance = solverReal("Turb.GISWallDistanceValue", kNotSet);
        // The negated comparison also catches a NaN, which would otherwise differ from every zone
        // distance and force a line.
        if (solverShield == 0 || !solverFlag("Turb.GISWallDistanceShield") || solverDistance == kNotSet
            || !(solverDistance >= 0.0))
            solverDistance = 0.0;
        qint64 shield = zoneOption(getGISShield(), getGISShieldValueList(), 4);
        if (shield == 4)
            shield = solverShield;
        // No shield or a cleared distance flag means 0, and a set flag without a value inherits
        // the solver's distance. With a solver shield at distance 0.5, a zone that inherits the
        // shield but has the flag cleared writes a line with distance 0.
        double distance = getGISWallDistanceValue();
        if (shield == 0 || !getGISWallDistanceShield())
            distance = 0.0;
        else if (distance == kNotSet)
            distance = solverDistance;
        if (shield != solverShield || distance != solverDistance)
            stream << "-zone hybrid.shield " << nubraNumber(distance, 10) << " "
                   << wordAt(getGISShieldNameList(), shield) << "\n";

        // Entries 5, 2 and 3 are the defaults of these three options and add no word to the line.
        const qint64 sgs = zoneOption(getSGSLength(), getSGSLengthValueList(), 5);
        const qint64 lengthScale = zoneOption(getGridLengthScale(), getGridLengthScaleValueList(), 2);
        const qint64 fkMethod = zoneOption(getFkMethod(), getFkMethodValueList(), 3);
        const QString fkValue = nubraLineText(getFkValue());
        QString options;
        if (sgs != 5)
            options += QStringLiteral(" ") + wordAt(getSGSLengthNameList(), sgs);
        if (lengthScale != 2)
            options += QStringLiteral(" ") + wordAt(getGridLengthScaleNameList(), lengthScale);
        if (hybrid == 4 && turbModel == 2) {
            if (fkMethod == 3 && !fkValue.isEmpty()) {
                // A value given without a method still needs a method word in front of it, so the
                // solver's is used, or entry 1 when the solver's is out of range.
                qint64 solverFk = solverInt("Turb.FkMethod", 1);
                if (solverFk < 0 || solverFk >= getFkMethodNameList().size())
                    solverFk = 1;
                options += QStringLiteral(" %1 %2").arg(wordAt(getFkMethodNameList(), solverFk), fkValue);
            } else if (fkMethod != 3) {
                options += QStringLiteral(" %1 %2").arg(wordAt(getFkMethodNameList(), fkMethod), fkValue);
            }
        }
        // The options are written only for the listed pairs: hybrid 1 with model 0, or hybrids 2
        // to 4 with model 2. For any other pair they are dropped without a message.
        if (!options.isEmpty()
            && ((hybrid == 1 && turbModel == 0) || (turbModel == 2 && hybrid >= 2 && hybrid <= 4)))
            stream << "-zone " << wordAt(getTurbModelNameList(), turbModel) << "."
                   << wordAt(getHybridModelNameList(), hybrid) << options << "\n";
    }

    // Multigrid: the zone's level when it asks for fewer than the solver.
    {
        const qint64 solverLevel = solverInt("Numerical.MultigridLevel", 1);
        const qint64 zoneLevel = getMultigridLevel();
        // A zone can lower the level but not raise it, and 0 means no wish of its own. With a
        // solver level of 3, a zone level of 2 gives 2, while 5 and 0 both give 3. A result of 1
        // or less writes no multigrid line.
        const qint64 level = zoneLevel < solverLevel && zoneLevel != 0 ? zoneLevel : solverLevel;
        if (level > 1) {
            qint64 damp = getMultigridDamp();
            // Value 2 follows the solver's flag. Afterwards only a value of 1 adds the word.
            if (damp == 2)
                damp = solverFlag("Numerical.MultigridDamp") ? 1 : 2;
            QString text = QStringLiteral("-zone multigrid %1%2").arg(level).arg(damp == 1 ? " damp" : "");
            // The directions kept fine, from the stored flags alone, so that
            // a damaged level count costs nothing.
            QVector<std::pair<qint64, int>> kept;
            // The flags are named by direction and level: a false "MultigridCoarse1_2" keeps J
            // fine at level 2. Only levels from 1 up to one below the level in use are accepted.
            const QString prefix = QStringLiteral("MultigridCoarse");
            for (const QString& name : getBoolParameterNameList(QStringLiteral("1D"))) {
                if (!name.startsWith(prefix))
                    continue;
                const QStringList parts = name.mid(prefix.size()).split(QLatin1Char('_'));
                bool directionOk = false;
                bool levelOk = false;
                const int direction = parts.size() == 2 ? parts.at(0).toInt(&directionOk) : -1;
                const qint64 coarseLevel = parts.size() == 2 ? parts.at(1).toLongLong(&levelOk) : 0;
                // Comparing with the rebuilt name rejects other spellings of the same numbers.
                // "MultigridCoarse01_2" also parses as direction 1, level 2 and would list that
                // entry twice.
                if (directionOk && levelOk && direction >= 0 && direction <= 2 && coarseLevel >= 1
                    && coarseLevel < level && !getMultigridCoarse(direction, coarseLevel)
                    && name == QStringLiteral("MultigridCoarse%1_%2").arg(direction).arg(coarseLevel))
                    kept.append({coarseLevel, direction});
            }
            // The pairs hold the level first, so the lines come out by level and then by
            // direction: (2, i), (1, k), (1, i) are written as 1 i, 1 k, 2 i.
            std::sort(kept.begin(), kept.end());
            for (const auto& entry : kept)
                text = QStringLiteral("%1\n\tlevel %2 do.no.coarse.in.%3")
                           .arg(text)
                           .arg(entry.first)
                           .arg(QLatin1String(kLetters[entry.second]));
            stream << text << "\n";
        }
    }

    // Interpolation switches the solver leaves off.
    const auto zoneSwitch = [&](bool zoneFlag, const char* solverKey, const char* line) {
        // This works in one direction only: a zone flag that is off writes nothing, even when the
        // solver's is on.
        if (zoneFlag && !solverFlag(solverKey))
            stream << line;
    };
    zoneSwitch(getAllowInnerInterp(), "Chimera.AllowInnerInterp", "-zone chimera allow.inner.interpolation\n");
    zoneSwitch(getAllowFSInterp(), "Chimera.AllowFSInterp", "-zone chimera allow.freestream.interpolation\n");
    zoneSwitch(getAllowUnhandledInterpolation(), "Chimera.AllowUnhandledInterpolation",
               "-zone chimera allow.unhandled.interpolation\n");
    zoneSwitch(getDisableInterpolation(), "Chimera.DisableInterpolation", "-zone chimera disable.interpolation\n");

    // Overlap minimisation weights.
    const qint64 priority = getMinimizationPriority();
    // Priority 6 asks for no weights, 5 means the zone's own weights, and any other names a
    // preset. A preset equal to the solver's is left out, but own weights are always written
    // because the number 5 does not show whether they differ.
    if (solverFlag("Chimera.AutoOverlap") && priority != 6
        && (priority == 5 || priority != solverInt("Chimera.MinimizationPriority", 2))) {
        // All six weights are written out even for a preset, which reaches the file as numbers and
        // not by name.
        for (int parameter = 0; parameter <= 5; ++parameter) {
            const auto s = static_cast<SuitabilityParameter_e>(parameter);
            const double weight =
                priority == 5 ? getSuitabilityValue(parameter)
                              : getMinimizationPriorityValue(static_cast<MinimizationPriority_e>(priority), s);
            stream << "-zone chimera " << wordAt(getSuitabilityNameList(), parameter) << " " << nubraNumber(weight)
                   << "\n";
        }
    }

    // CFL factor, not for unsteady runs.
    if (nubraOptionValue(solver.getTimeMarching(), getTimeMarchingValueList()) != 2 && getCFLFactor() != 1.0)
        stream << "-zone cfl.factor " << nubraNumber(getCFLFactor()) << "\n";

    // Boundary conditions by ascending priority, list order within one.
    {
        const QVector<qint64> bcIds = getBCIdList();
        // This list stays parallel to the ids, so the sorting is done on a copy. Priorities 2, 1,
        // 2 reduce to the passes 1 and 2, and the conditions are written in the order second,
        // first, third.
        QVector<qint64> priorities;
        for (qint64 bcId : bcIds)
            priorities.append(getBCPriority(bcId));
        QVector<qint64> order = priorities;
        std::sort(order.begin(), order.end());
        order.erase(std::unique(order.begin(), order.end()), order.end());
        for (qint64 value : order)
            for (int k = 0; k < bcIds.size(); ++k)
                if (priorities.at(k) == value)
                    exportBCInputFile(bcIds.at(k), stream, cropIndex);
    }

    // Bodies that cut no hole in this zone.
    const QVector<long long> exclusive = getSubParameterIdList(QStringLiteral("2D.ExclusiveBodies"));
    // The general command replaces the list of single bodies, whose entries are then not looked
    // at.
    if (!getCutByBodies()) {
        stream << "-zone chimera do.not.cut.me.with all.bodies\n";
    } else if (!exclusive.isEmpty()) {
        for (qint64 id : exclusive) {
            // Items left out of this export must not be named, and the zone's own parent body is
            // passed over as well.
            if (excludedIds.contains(id) || id == getParentId())
                continue;
            if (CItem* body = itemOfType(simulation, id, ITEM_TYPE_BODY))
                stream << "-zone chimera do.not.cut.me.with " << body->getNameInFile(-1) << "\n";
        }
        stream << "\n";
    }

    // Interpolation: zones never to take from, then donors by priority.
    const QVector<long long> priorityIds = getSubParameterIdList(QStringLiteral("2D.InterpolationPriority"));
    {
        QVector<std::pair<qint64, qint64>> donors; // (priority, id), ascending, later-met first among equals
        for (qint64 id : priorityIds) {
            if (excludedIds.contains(id))
                continue;
            // Priority 0 means never to take from that zone and is written at once; 999999 means
            // no preference and writes nothing. The remaining entries are collected first, because
            // the file gives the ranking by the order of its lines and not by numbers.
            const qint64 p = getInterpolationPriority(id);
            if (p == 0) {
                if (CItem* zone = itemOfType(simulation, id, ITEM_TYPE_ZONE))
                    for (const QString& name : itemNames(zone))
                        stream << "-zone chimera do.not.interpolate.from " << name << "\n";
            } else if (p != 999999) {
                // Inserting before the first entry with an equal or higher priority keeps the list
                // sorted. Zones 7, 8 and 9 with priorities 2, 1 and 2 end up as 8, 9, 7.
                const auto at = std::find_if(donors.begin(), donors.end(),
                                             [p](const std::pair<qint64, qint64>& e) { return e.first >= p; });
                donors.insert(at, {p, id});
            }
        }
        for (const auto& donor : donors)
            if (CItem* zone = itemOfType(simulation, donor.second, ITEM_TYPE_ZONE))
                for (const QString& name : itemNames(zone))
                    stream << "-zone chimera interpolation.priority " << name << "\n";
        if (!priorityIds.isEmpty())
            stream << "\n";
    }

    // Surface cuts: the zone's own, then towards other zones grouped by mode.
    {
        const QStringList& words = getSurfaceCutNameList();
        qint64 solverCut = solverInt("Chimera.SurfaceCut", 1);
        if (solverCut < 0 || solverCut >= words.size())
            solverCut = 1;
        // Entry 4 is the default and takes the solver's mode. The resolved value is also needed
        // below, where it decides which group can be skipped.
        qint64 cut = zoneOption(getSurfaceCut(), getSurfaceCutValueList(), 4);
        if (cut == 4)
            cut = solverCut;
        if (cut != solverCut)
            stream << "-zone chimera surface.cut " << wordAt(words, cut) << "\n";
        const QVector<long long> cutIds = getSubParameterIdList(QStringLiteral("2D.SurfaceCut"));
        for (qint64 mode = 0; mode <= 3; ++mode) {
            // Zones whose mode equals this zone's own setting need no line of their own.
            if (mode == cut)
                continue;
            for (qint64 id : cutIds) {
                // Going through the whole list once per mode groups the lines by mode and keeps
                // the stored order inside a group.
                if (excludedIds.contains(id) || getItemSurfaceCut(id) != mode)
                    continue;
                if (CItem* zone = itemOfType(simulation, id, ITEM_TYPE_ZONE))
                    for (const QString& name : itemNames(zone))
                        stream << "-zone chimera surface.cut." << wordAt(words, mode) << " " << name << "\n";
            }
        }
        if (!cutIds.isEmpty())
            stream << "\n";
    }

    // Chimera mode, tolerance and zonal turbulence.
    const qint64 mode = getChimeraMode();
    // Mode 2 is the one that needs no line, and a stored number the option does not offer is
    // passed over in the same way. Zonal turbulence below follows the same rule with 3.
    if (mode != 2 && offers(getChimeraModeValueList(), mode))
        stream << "-zone chimera " << wordAt(getChimeraModeNameList(), mode) << "\n";
    const QString chimeraTolerance = getChimeraTolerance();
    if (!chimeraTolerance.isEmpty())
        stream << "-zone chimera.tolerance " << nubraLineText(chimeraTolerance) << "\n";
    const qint64 zonal = getZonalTurbulence();
    if (zonal != 3 && offers(getZonalTurbulenceValueList(), zonal))
        stream << "-zone tu " << wordAt(getZonalTurbulenceNameList(), zonal) << "\n";

    for (qint64 envelopeId : getEnvelopeIdList())
        exportEnvelopeInputFile(envelopeId, stream, excludedIds, cropIndex);

    // The base class writes the child items last, after all commands of the zone itself, and its
    // result becomes the result of the data section.
    return CNubraItem::exportInputFile(stream, excludedIds);
}

// Writes one boundary condition as a command line followed by indented parameter lines. A
// condition that does not apply to this box, or whose stored numbers are out of range, is passed
// over without a message, and the checks all come before the first output.
void CZone::exportBCInputFile(qint64 bcId, QTextStream& stream, qint64 cropIndex) const
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    IVector3D boxLower;
    IVector3D boxUpper;
    if (!simulation || !cropBox(cropIndex, boxLower, boxUpper))
        return;
    const CSolver& solver = simulation->getSolver();
    // The face and, for a periodic condition, its opposite on the zone's
    // outer boundary within the box (most conditions of a crop end here).
    const qint64 face = getBCFace(bcId);
    if (face < 0 || face > 5)
        return;
    // Faces are numbered in pairs by direction, even for the low end and odd for the high end:
    // face 3 is the high end of J.
    const int normal = static_cast<int>(face / 2);
    // In a zone with 41 points in I, a crop of 1..21 carries conditions on face 0 but not on face
    // 1, since its upper end is a cut inside the zone.
    const bool minimumOnBoundary = boxLower[normal] == 1;
    const bool maximumOnBoundary = boxUpper[normal] == m_dimension[normal];
    if (!(face % 2 == 0 ? minimumOnBoundary : maximumOnBoundary))
        return;
    const qint64 type = getBCType(bcId);
    // A periodic condition joins both ends of its direction, so it is written only where the box
    // spans that whole direction.
    if (type < 0 || type >= NUBRA_BC_NONE || (type == NUBRA_BC_PERIODIC && !(minimumOnBoundary && maximumOnBoundary)))
        return;
    const qint64 subType = getBCSubType(bcId);

    const bool rightHanded = getIsRightHand();
    const qint64 fileFace = !rightHanded && face < 2 ? 1 - face : face;
    const QString faceWord = wordAt(getFaceNameList(), fileFace).toLower();
    const QString directionWord = QStringLiteral("%1dim").arg(QLatin1String(kLetters[normal]));
    const QString typeWord = wordAt(*getBCTypeNameList(), type).toLower();

    // The range within the box, in the box's own indices.
    const int d1 = (normal + 1) % 3;
    // The two directions that lie in the face, taken cyclically: for a J face they are K and then
    // I, which is also the order in which the range is written.
    const int d2 = (normal + 2) % 3;
    IVector3D lower = getBCIJKMin(bcId);
    IVector3D upper = getBCIJKMax(bcId);
    // Only the directions within the face are clipped. A condition that merely touches this crop
    // along an edge fails the strict overlap and is left to the neighbouring piece.
    if (!clipToBox(lower, upper, boxLower, boxUpper, {d1, d2}))
        return;
    // The face's own direction is never written; kept within the box, the
    // shift below stays within it for any stored number.
    lower[normal] = std::min(std::max(lower[normal], boxLower[normal]), boxUpper[normal]);
    upper[normal] = std::min(std::max(upper[normal], boxLower[normal]), boxUpper[normal]);
    toBoxIndices(lower, upper, boxLower, boxUpper, rightHanded);
    QString range;
    for (int d : {d1, d2}) {
        const long long size = boxUpper[d] - boxLower[d] + 1;
        if (lower[d] == 1 && upper[d] == size)
            continue;
        const QString part = QStringLiteral(" %1 = %2,%3").arg(QLatin1String(kLetters[d])).arg(lower[d]).arg(upper[d]);
        range = range.isEmpty() ? part : QStringLiteral("%1,%2").arg(range, part);
    }

    const qint64 detect = solver.getParameterInt(QStringLiteral("Exec.BCDetect"), 0);
    const qint64 equationSet = nubraOptionValue(solver.getEquationSet(), getEquationSetValueList());
    switch (type) {
    case NUBRA_BC_WALL: {
        // Entry 2 is the default and takes the solver's setting. The resulting word is joined
        // directly to "noslip" and is not used for an impermeable wall.
        qint64 wallFunction = zoneOption(getBCWallFunction(bcId), getWallFunctionValueList(), 2);
        if (wallFunction == 2)
            wallFunction = solver.getParameterInt(QStringLiteral("Exec.WallFunction"), 0);
        // Sub-type 2 leaves the kind of wall to the solver settings: it is impermeable when
        // detection is set to 2 or the equation set is 0, otherwise no-slip. Sub-type 0 is
        // impermeable in any case.
        const bool impermeable = subType == 0 || (subType == 2 && (detect == 2 || equationSet == 0));
        const QString wall = impermeable ? QStringLiteral("impermeable")
                                         : QStringLiteral("noslip") + wordAt(getWallFunctionNameList(), wallFunction);
        const qint64 distance = getBCIsDistance(bcId);
        stream << "-bc " << faceWord << " " << wall << (getBCIsForce(bcId) ? "" : " not.force")
               << (getBCIsEntity(bcId) ? "" : " not.entity")
               << (distance == 1 ? " distance" : distance == 2 ? "" : " not.distance") << range << "\n";
        break;
    }
    case NUBRA_BC_FARFIELD:
        // The word table has eleven entries, 0 to 10, and is a plain array, so the index must be
        // checked here. A new sub-type needs both the word and this limit.
        if (subType < 0 || subType > 10)
            return;
        stream << "-bc " << faceWord << " " << kFarfieldWords[subType] << range << "\n";
        break;
    case NUBRA_BC_SYMMETRY:
        stream << "-bc " << faceWord << " " << typeWord << range << "\n";
        // This type returns instead of leaving the switch, so no parameter or composition lines
        // follow it.
        return;
    case NUBRA_BC_AXIS:
    case NUBRA_BC_INTAKE:
        stream << "-bc " << faceWord << " " << typeWord << range << "\n";
        break;
    case NUBRA_BC_PERIODIC:
    case NUBRA_BC_OMESH:
        // These two types are named by direction and not by face, and they carry no range.
        stream << "-bc " << directionWord << " " << typeWord << "\n";
        break;
    case NUBRA_BC_EMESH: {
        const QStringList subTypes =
            getBCSubTypeNameList(NUBRA_BC_EMESH, static_cast<Face_e>(static_cast<int>(fileFace)));
        if (subType < 0 || subType >= subTypes.size())
            return;
        stream << "-bc " << faceWord << " " << subTypes.at(static_cast<int>(subType)).toLower() << range << "\n";
        break;
    }
    default:
        return;
    }

    // Parameter lines.
    const bool gas = solver.getParameterBool(QStringLiteral("Flow.SolveGas"), false);
    const bool vapor = solver.getParameterBool(QStringLiteral("Flow.SolveVapor"), false);
    const bool autoForce = solver.getParameterBool(QStringLiteral("Chimera.AutoForce"), false);
    const bool autoLogi = solver.getParameterBool(QStringLiteral("Chimera.AutoLogi"), false);
    const bool wall = type == NUBRA_BC_WALL;
    // Heat parameters are for walls only. A wall is refused them just when the equation set is 0
    // and neither its sub-type nor the detection setting is 1.
    const bool noHeat = !wall || (subType != 1 && detect != 1 && equationSet == 0);
    const qint64 physicalModel = nubraOptionValue(solver.getPhysicalModel(), getPhysicalModelValueList());
    const bool turbulentFarfield = type == NUBRA_BC_FARFIELD && equationSet == 2;
    // The two selectors are stored as parameters of the same condition and choose between
    // alternatives: 0 writes the temperature, 1 the flux and, for UseFlux only, 2 the emissivity.
    // Without them the file could carry competing values.
    const double useFlux = getBCParameter(bcId, QStringLiteral("UseFlux"));
    const double useVibFlux = getBCParameter(bcId, QStringLiteral("UseVibFlux"));
    const QString group = QStringLiteral("BC.%1.Parameter").arg(bcId);
    for (const QString& name : getDoubleParameterNameList(group)) {
        const double value = getBCParameter(bcId, name);
        // The names handled from here to the surface priority have their own line format and
        // conditions. Each ends with continue, so it cannot reach the general "word = value"
        // output as well.
        if (name == QLatin1String("LogiInterpZone")) {
            // The donor zone's id is stored as a real, so it is turned back into an id first. A
            // cropped donor gives one line per crop.
            if (wall)
                if (CItem* zone = itemOfType(simulation, truncatedId(value), ITEM_TYPE_ZONE))
                    for (const QString& zoneName : itemNames(zone))
                        stream << "\tauto.logical.interpolation.from.zone " << zoneName << "\n";
            continue;
        }
        if (name == QLatin1String("SurfaceAngleTolerance")) {
            if (wall && autoForce)
                stream << "\tauto.angle.tolerance.deg " << nubraNumber(value) << "\n";
            continue;
        }
        if (name == QLatin1String("SurfaceDistanceTolerance")) {
            if (wall && autoForce)
                stream << "\tauto.length.tolerance " << nubraNumber(value) << "\n";
            continue;
        }
        if (name == QLatin1String("SurfacePriority")) {
            const qint64 surfacePriority = truncatedId(value);
            const QStringList& words = getSurfacePriorityNameList();
            // Priority 4 is the choice that needs no line. The bounds are checked because the
            // number comes from a stored real, and truncatedId gives -1 for one that cannot be
            // converted.
            if (wall && surfacePriority != 4 && (autoLogi || autoForce) && surfacePriority >= 0
                && surfacePriority < words.size())
                stream << "\tauto.force." << words.at(static_cast<int>(surfacePriority)).toLower() << "\n";
            continue;
        }
        // A stored parameter without a word for the input file is skipped.
        const QString word = getBCParameterNameInFile(name);
        if (word.isEmpty())
            continue;
        // True when the parameter is left out of the file. One name may occur in several terms,
        // and all its conditions must hold: VibTemperature needs physical model 4 and a UseVibFlux
        // of 0.
        const bool left = (name == QLatin1String("Temperature") && useFlux != 0.0)
                          || (name == QLatin1String("Flux") && useFlux != 1.0)
                          || (name == QLatin1String("Emissivity")
                              && (useFlux != 2.0 || noHeat || value < 0.0 || value > 1.0))
                          || ((name == QLatin1String("VibTemperature") || name == QLatin1String("VibFlux"))
                              && physicalModel != 4)
                          || (name == QLatin1String("TurbIntensity") && equationSet != 2)
                          || (name == QLatin1String("RhoQ") && noHeat)
                          || (name == QLatin1String("MuT") && !turbulentFarfield)
                          || (name == QLatin1String("VibTemperature") && useVibFlux != 0.0)
                          || (name == QLatin1String("VibFlux") && useVibFlux != 1.0)
                          || (name == QLatin1String("GasFraction") && !gas)
                          || (name == QLatin1String("VaporFraction") && !vapor);
        if (!left)
            stream << "\t" << word << " = " << nubraNumber(value) << "\n";
    }

    // The condition's own gas composition: every active species but the
    // dominant one, with its fraction where it differs from the free
    // stream's, then the dominant one at 0.
    if (!getBCUseComponents(bcId) || physicalModel != 4)
        return;
    const QStringList& species = getComponentNameList();
    const qint64 dominant = solver.getDominantComponent();
    // The list is closed by the dominant species, so without a valid one no composition can be
    // written.
    if (dominant < 0 || dominant >= species.size())
        return;
    QString text;
    // With A dominant, B at 0.2 and C at the free stream's fraction, the line becomes "composition
    // = {B = 0.2, C, A = 0} composition.end". A species without a number is one whose fraction is
    // unset or equal to the solver's.
    for (qint64 component : solver.getActiveComponentList()) {
        if (component == dominant || component < 0 || component >= species.size())
            continue;
        QString entry = species.at(static_cast<int>(component));
        const double fraction = getBCComponentFraction(bcId, component);
        if (fraction != kNotSet && fraction != solver.getComponentFraction(component))
            entry += QStringLiteral(" = ") + nubraNumber(fraction);
        text = text.isEmpty() ? QStringLiteral("\tcomposition = {%1").arg(entry) : QStringLiteral("%1, %2").arg(text, entry);
    }
    const QString dominantName = species.at(static_cast<int>(dominant));
    // With no other active species the opening brace has not been written yet, so this branch
    // writes the complete line.
    if (text.isEmpty())
        stream << "\tcomposition = {" << dominantName << " = 0} composition.end\n";
    else
        stream << text << ", " << dominantName << " = 0} composition.end\n";
}

// An envelope can produce two independent results: a kill or revive command for its range, and an
// envelope command followed by the items it applies to. It may write both, one or neither.
void CZone::exportEnvelopeInputFile(qint64 envelopeId, QTextStream& stream, const QVector<qint64>& excludedIds,
                                    qint64 cropIndex) const
{
    ISimulation* simulation = findSimulation();
    IVector3D boxLower;
    IVector3D boxUpper;
    if (!simulation || !cropBox(cropIndex, boxLower, boxUpper))
        return;
    IVector3D lower = getEnvelopeIJKMin(envelopeId);
    IVector3D upper = getEnvelopeIJKMax(envelopeId);
    // All three directions must overlap the box here, unlike for a boundary condition, which is
    // clipped only within its face.
    if (!clipToBox(lower, upper, boxLower, boxUpper, {0, 1, 2}))
        return;
    toBoxIndices(lower, upper, boxLower, boxUpper, getIsRightHand());
    // A direction in which the box is one node thick is written up to node 2, so it still spans a
    // cell, as the header does for a flat crop. This must come after the shift to box indices,
    // which would move the 2.
    for (int d = 0; d < 3; ++d)
        if (boxLower[d] == boxUpper[d])
            upper[d] = 2;

    const qint64 usage = getEnvelopeUsage(envelopeId);
    if (usage == ENVELOPE_USAGE_KILL || usage == ENVELOPE_USAGE_REVIVE)
        stream << "-zone chimera " << (usage == ENVELOPE_USAGE_KILL ? "kill" : "revive")
               << QStringLiteral(" i = %1,%2 , j = %3,%4 , k = %5,%6\n")
                      .arg(lower.x)
                      .arg(upper.x)
                      .arg(lower.y)
                      .arg(upper.y)
                      .arg(lower.z)
                      .arg(upper.z);

    QStringList names;
    for (qint64 id : getEnvelopeSubjectIdList(envelopeId)) {
        // The zone itself and items left out of the export are not named. A cropped item adds one
        // name for each of its crops.
        if (id == m_nItemId || excludedIds.contains(id))
            continue;
        if (CItem* item = simulation->getItem(id, -1))
            names << itemNames(item);
    }
    // The command below is followed by its list of names, so without a name neither is written. A
    // kill or revive line from above stays in the file.
    if (names.isEmpty())
        return;
    stream << QStringLiteral("-zone chimera envelope i > %1 , i < %2 , j > %3 , j < %4 , k > %5 , k < %6\n")
                  .arg(lower.x)
                  .arg(upper.x)
                  .arg(lower.y)
                  .arg(upper.y)
                  .arg(lower.z)
                  .arg(upper.z);
    for (const QString& name : names)
        stream << name << "\n";
}
