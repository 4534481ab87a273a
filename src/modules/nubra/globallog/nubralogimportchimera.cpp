// CNubraLogImport: the chimera options of a global log's "## Chimera"
// section: the solver-wide lines, then each zone block's own values, its
// killed and revived envelopes, surface cuts towards other zones and the
// zones it must not interpolate from.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/items/zone.h"

namespace nubrasimulationchimera {

// Says how storeKeyword turns the text of a line into a stored value: a whole number, a flag, a
// real number, or the code of a word from optionWords.
enum Conversion_e
{
    CONVERSION_INTEGER,
    CONVERSION_YES_NO,
    CONVERSION_REAL,
    CONVERSION_WORD
};

// One keyword of the section: the log word as it stands once blanks are removed, the parameter
// name without its prefix, and the conversion. The same row serves the solver and a zone; only the
// prefix and the pack differ.
struct SKeyword
{
    const char* word;
    const char* name;
    Conversion_e conversion;
    // Held as a double for every conversion; storeKeyword casts it to the type it stores, so
    // whole-number and flag rows need a value that survives the cast.
    double defaultValue;
};

// The rows a solver-wide line ("Chimera.%1") or a zone block's line
// ("1D.%1") stores.
const SKeyword kKeywords[] = {
    {"minimum", "MinInterpPoints", CONVERSION_INTEGER, 0},
    {"layers", "Layers", CONVERSION_INTEGER, 0},
    {"allow.1st", "AllowSingleLayer", CONVERSION_YES_NO, 0},
    {"allow.inner.interpolation", "AllowInnerInterp", CONVERSION_YES_NO, 0},
    {"allow.freestream.interpolation", "AllowFSInterp", CONVERSION_YES_NO, 0},
    {"allow.unhandled.interpolation", "AllowUnhandledInterpolation", CONVERSION_YES_NO, 0},
    {"disable.interpolation", "DisableInterpolation", CONVERSION_YES_NO, 0},
    {"interpolationtype", "Interpolation", CONVERSION_WORD, 0},
    {"surface.cut", "SurfaceCut", CONVERSION_WORD, 1},
    {"auto.overlap.minimization", "AutoOverlap", CONVERSION_YES_NO, 0},
    {"auto.leaf.size", "LeafSize", CONVERSION_INTEGER, 3},
    {"auto.length.tolerance", "SurfaceDistanceTolerance", CONVERSION_REAL, 999999},
    {"auto.angle.tolerance.deg", "SurfaceAngleTolerance", CONVERSION_REAL, 999999},
    {"auto.suitability.distance", "SuitabilityValue0", CONVERSION_REAL, 0},
    {"auto.suitability.volume", "SuitabilityValue1", CONVERSION_REAL, 0},
    {"auto.suitability.max.diag", "SuitabilityValue2", CONVERSION_REAL, 1},
    {"auto.suitability.min.diag", "SuitabilityValue3", CONVERSION_REAL, 0},
    {"auto.suitability.live", "SuitabilityValue4", CONVERSION_REAL, 0},
    {"auto.suitability.constant", "SuitabilityValue5", CONVERSION_REAL, 0},
    {"forceoverlap", "SurfacePriority", CONVERSION_WORD, 0},
    {"detect", "BCDetect", CONVERSION_YES_NO, 0},
};

// The words any word row accepts, with their codes: the interpolation words,
// the surface-cut words and "auto.force.%1" of the surface priorities, all
// in lower case.
QVector<QPair<QString, qint64>> optionWords()
{
    // The three groups share one list and the first match wins, so a word present in two groups
    // would take the code of the earlier one.
    QVector<QPair<QString, qint64>> words;
    for (int code : getInterpolationValueList())
        words.append({getInterpolationNameList().value(code).toLower(), code});
    for (int code : getSurfaceCutValueList())
        words.append({getSurfaceCutNameList().value(code).toLower(), code});
    for (int code : getSurfacePriorityValueList())
        words.append({QStringLiteral("auto.force.%1").arg(getSurfacePriorityNameList().value(code).toLower()), code});
    return words;
}

// Stores the row's value into the pack under prefix.name; a value that does
// not convert stores nothing.
void storeKeyword(CDataPack& pack, const QString& prefix, const SKeyword& row, const QString& value,
                  const QVector<QPair<QString, qint64>>& words)
{
    // The row for "auto.leaf.size" becomes "1D.LeafSize" for a zone and "Chimera.LeafSize" for the
    // solver.
    const QString key = prefix + QLatin1String(row.name);
    switch (row.conversion) {
    case CONVERSION_INTEGER: {
        long long number = 0;
        // "no" is accepted as a number and stores 0; the test comes first, so number still has its
        // initial value then.
        if (value == QLatin1String("no") || readLogInteger(value, number))
            pack.setParameter(key, number, static_cast<long long>(row.defaultValue));
        break;
    }
    case CONVERSION_YES_NO:
        // Everything except "no" counts as true, not just "yes".
        pack.setParameter(key, value != QLatin1String("no"), row.defaultValue != 0);
        break;
    case CONVERSION_REAL: {
        double number = 0.0;
        if (readLogReal(value, number))
            pack.setParameter(key, number, row.defaultValue);
        break;
    }
    case CONVERSION_WORD:
        // The list is in lower case and the value is compared as it stands, so a word in another
        // case stores nothing.
        for (const auto& word : words)
            if (word.first == value) {
                pack.setParameter(key, static_cast<long long>(word.second), static_cast<long long>(row.defaultValue));
                break;
            }
        break;
    }
}

// The I, J and K range of "[imin,jmin,kmin - imax,jmax,kmax]" inside the
// size; false when malformed or outside.
bool readEnvelopeRange(QString value, const IVector3D& size, IVector3D& start, IVector3D& end)
{
    // "[1,1,1-17,9,5]" splits at the dash into the low corner 1,1,1 and the high corner 17,9,5.
    value.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    const QStringList corners = value.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    const QStringList low = corners.value(0).split(QLatin1Char(','), Qt::SkipEmptyParts);
    const QStringList high = corners.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (low.size() != 3 || high.size() != 3)
        return false;
    const long long sizes[3] = {size.x, size.y, size.z};
    long long from[3];
    long long to[3];
    // Both ends are included and count from 1, so a range of one index is valid. Unlike the ranges
    // of boundary conditions, one that reaches outside the zone is refused, not clamped, and start
    // and end stay untouched.
    for (int d = 0; d < 3; ++d)
        if (!readLogInteger(low.at(d), from[d]) || !readLogInteger(high.at(d), to[d]) || from[d] < 1
            || from[d] > to[d] || to[d] > sizes[d])
            return false;
    start = IVector3D(from[0], from[1], from[2]);
    end = IVector3D(to[0], to[1], to[2]);
    return true;
}

} // namespace nubrasimulationchimera

// Goes through the section once, with zone and target as its state. Until the first "zone" line
// target is the solver; after it target is that zone. Envelopes, cuts towards zones and barred
// donors need a zone, the named solver options go to the solver wherever they stand, and what is
// left is looked up in kKeywords.
bool CNubraLogImport::readSolverChimera()
{
    using namespace nubrasimulationchimera;
    const QVector<QPair<QString, qint64>> words = optionWords();
    const QVector<CItem*> zones = getImportedItems(m_case, ITEM_TYPE_ZONE);
    auto findZone = [&zones](const QString& name) { return dynamic_cast<CZone*>(findItemByLogName(zones, name)); };
    // Set on every import, whatever the log says; no keyword below writes this parameter.
    m_case.getSolver().setParameter(QStringLiteral("Chimera.MinimizationPriority"), 5LL, 2LL);
    QVector<QPair<QString, qint64>> towards;
    // Builds the keys of the lines that set a cut towards particular zones, one for each of the
    // codes 0 to 3. The plain "surface.cut" is not among them and is handled by its row in
    // kKeywords.
    for (int code = 0; code < 4; ++code)
        towards.append({QStringLiteral("surface.cut.%1").arg(getSurfaceCutNameList().value(code)), code});

    CZone* zone = nullptr;
    CDataPack* target = &m_case.getSolver();
    qint64 enclave = 0;
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Chimera"), QStringLiteral("#############"), QString());
    for (const QString& line : section) {
        QString s = line;
        s.remove(QLatin1Char('#'));
        // Without blanks "auto.leaf.size : 3" becomes "auto.leaf.size:3", which gives the word and
        // the value as two fields.
        const QString compact = QString(s).remove(QLatin1Char(' '));
        const QStringList fields = compact.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString word = fields.value(0);
        const QString value = fields.value(1);

        if (word == QLatin1String("zone")) {
            // Read from the text that still has its blanks, because the name ends at the first
            // one; in the compact form it would run into whatever follows it.
            const QString name = s.split(QLatin1Char(':'), Qt::SkipEmptyParts)
                                     .value(1)
                                     .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                                     .value(0)
                                     .trimmed();
            // An unknown name makes both pointers null. The block's keyword lines are then dropped
            // instead of being stored in the solver or in the zone before.
            zone = findZone(name);
            target = zone;
            continue;
        }
        if (zone && (word == QLatin1String("kill") || word == QLatin1String("revive"))) {
            IVector3D start;
            IVector3D end;
            if (readEnvelopeRange(value, zone->getDimension(), start, end)) {
                // An envelope with the same corners is used again, so that a range is not created
                // twice; of two lines for one range the later sets the usage.
                qint64 envelope = zone->getEnvelopeIndex(start, end);
                if (envelope < 0)
                    envelope = zone->createEnvelope(start, end, false);
                zone->setEnvelopeUsage(envelope, word == QLatin1String("kill") ? ENVELOPE_USAGE_KILL
                                                                                : ENVELOPE_USAGE_REVIVE);
            }
            continue;
        }
        auto towardsCode = [&towards, &word] {
            for (const auto& entry : towards)
                if (entry.first == word)
                    return entry.second;
            return qint64(-1);
        };
        // Stays -1 outside a zone block and for words that are not in the list, which sends the
        // line on to the checks below.
        const qint64 cut = zone ? towardsCode() : -1;
        const bool noInterpolation = zone && word.trimmed() == QLatin1String("do.not.interpolate.from");
        if (cut >= 0 || noInterpolation) {
            // The value may list several zones, as in "a;b". Each is looked up by log name and
            // unknown ones are skipped; priority 0 marks a zone not to be interpolated from.
            for (const QString& name : value.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (CZone* other = findZone(name)) {
                    if (noInterpolation)
                        zone->setInterpolationPriority(other->getItemId(), 0);
                    else
                        zone->setItemSurfaceCut(other->getItemId(), cut);
                }
            continue;
        }
        // From here on a line must be exactly a word and a value, so headings and lines with
        // further colons are passed over.
        if (fields.size() != 2)
            continue;
        const bool yes = value == QLatin1String("yes");
        // Only "yes" stores anything: 1 for "tri.linear" and 2 for "tri.linear.or.logical". With
        // "no" the line falls through, finds no row in the table and leaves the parameter as it
        // was.
        if ((word == QLatin1String("tri.linear.or.logical") || word == QLatin1String("tri.linear")) && yes) {
            m_case.getSolver().setParameter(QStringLiteral("Chimera.Trilinear"),
                                  word == QLatin1String("tri.linear") ? 1LL : 2LL, 0LL);
        } else if (word == QLatin1String("autoalgorithm")) {
            // The place in the name list is itself the stored code; an unknown name gives -1 and
            // is not stored.
            const int position = getCuttingAlgorithmNameList().indexOf(value);
            if (position >= 0)
                m_case.getSolver().setParameter(QStringLiteral("Chimera.CuttingAlgorithm"), static_cast<long long>(position),
                                      2LL);
        } else if (word == QLatin1String("walldistance")) {
            m_case.getSolver().setParameter(QStringLiteral("Chimera.ExactWallDistance"), value.contains(QLatin1String("exact")),
                                  false);
        } else if (word == QLatin1String("auto.logical.interpolation")) {
            m_case.getSolver().setParameter(QStringLiteral("Chimera.AutoLogi"), value != QLatin1String("no"), false);
        } else if (word == QLatin1String("auto.force.overlapping")) {
            // Against "yes", unlike the rows around it: "yes" stores false.
            m_case.getSolver().setParameter(QStringLiteral("Chimera.AutoForce"), !yes, false);
        } else if (word == QLatin1String("auto.enclave.match") && yes) {
            // Match alone gives 1 and differ alone 2. When one follows the other, in either order,
            // the result is 3.
            enclave = enclave == 2 ? 3 : 1;
        } else if (word == QLatin1String("auto.enclave.differ") && yes) {
            enclave = enclave == 1 ? 3 : 2;
        } else if (target) {
            // Reached only by words that no branch above has taken. A null zone with a target set
            // means the solver, which decides the prefix.
            for (const SKeyword& row : kKeywords)
                if (word == QLatin1String(row.word)) {
                    storeKeyword(*target, zone ? QStringLiteral("1D.") : QStringLiteral("Chimera."), row, value,
                                 words);
                    break;
                }
        }
    }

    // Read only after the loop, since a line of the section may have changed the solver's value.
    // Each imported zone whose own cut equals it is then switched to code 4, which the towards
    // list does not contain.
    const long long solverCut = m_case.getSolver().getParameterInt(QStringLiteral("Chimera.SurfaceCut"), 1);
    for (CItem* item : zones)
        if (auto* each = dynamic_cast<CZone*>(item))
            if (each->getSurfaceCut() == solverCut)
                each->setSurfaceCut(4);
    // Written once at the end, because the value depends on both enclave lines; with neither of
    // them it stores 0, the default.
    m_case.getSolver().setParameter(QStringLiteral("Chimera.AutoEnclave"), static_cast<long long>(enclave), 0LL);
    return true;
}
