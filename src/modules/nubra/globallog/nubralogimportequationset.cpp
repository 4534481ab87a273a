// CNubraLogImport: the equation set of a global log's "## Equation Set"
// section (gas constants, time marching, equation set and physical model,
// turbulence and hybrid models, shield and blending) into the solver
// settings, and the per-zone hybrid and turbulence values of the zones the
// import created.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "modules/nubra/items/zone.h"

namespace nubrasimulationequationset {

// Runs of blanks count as one separator, so word positions do not depend on the padding of the
// log.
QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The first ";" field of the text, trimmed.
QString firstField(const QString& text)
{
    return text.split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
}

// What follows the first marker, up to a second one.
QString afterMarker(QString text, const QString& marker)
{
    // Relies on two things: the text holds no "#" of its own, and something stands before the
    // marker. "x sigma_0: 0.7" yields " 0.7", but with the marker at the very start the empty head
    // is skipped, the tail becomes piece 0 and the result is empty.
    return text.replace(marker, QStringLiteral("#")).split(QLatin1Char('#'), Qt::SkipEmptyParts).value(1);
}

// The first code in the search order whose word occurs in the text (the
// empty word occurs in every text unless skipped); -1 for none.
qint64 firstMatch(const QString& text, const QVector<int>& values, const QStringList& words, bool nonEmptyOnly)
{
    // The values give the search order, while words is indexed by code. Order decides when several
    // words occur: with values {1, 0} and words {"", "x"}, a text with "x" gives 1 and any other
    // text gives 0 through the empty word. In the order {0, 1} the empty word would hide code 1.
    for (int code : values) {
        const QString word = words.value(code);
        if (nonEmptyOnly && word.isEmpty())
            continue;
        if (text.contains(word))
            return code;
    }
    return -1;
}

// The blending function and central order whose "blend.order" equals the
// word; false for none.
bool findBlend(const QString& word, qint64& blend, qint64& order)
{
    // Tries every pair, building the full word each time, so the split between the two names need
    // not be known. On false, blend and order are left as they were.
    const QStringList& blends = getHybridBlendNameList();
    const QStringList& orders = getHybridCentralOrderNameList();
    for (int b : getHybridBlendValueList())
        for (int c : getHybridCentralOrderValueList())
            if (QStringLiteral("%1.%2").arg(blends.value(b), orders.value(c)) == word) {
                blend = b;
                order = c;
                return true;
            }
    return false;
}

// The f_k number after the matched f_k word, blanks removed; empty when the
// word is empty or the text does not read.
QString fkValueText(const QString& text, qint64 method, double& value)
{
    // Looking up the word before testing the method is harmless: value() returns an empty string
    // for -1. The empty-word test is needed because an empty marker would be of no use to
    // afterMarker.
    const QString word = getFkMethodNameList().value(int(method));
    if (method < 0 || word.isEmpty())
        return QString();
    // Returns the text and also fills value, since the zones store the text while the solver
    // stores the number. Callers use an empty result as the sign of failure.
    const QString number = afterMarker(text, word).remove(QLatin1Char(' '));
    return readLogReal(number, value) ? number : QString();
}

} // namespace nubrasimulationequationset

// One pass over the section fills the solver settings and the zone settings. Zone lines are
// compared with what the solver holds at that moment, so the general turbulence line has to come
// before them for the comparison to use the log's own values. A line that does not read leaves its
// setting unchanged.
bool CNubraLogImport::readSolverEquationSet()
{
    using namespace nubrasimulationequationset;
    const QVector<CItem*> zones = getImportedItems(m_case, ITEM_TYPE_ZONE);
    const QHash<QString, CItem*> zonesByName = indexByLogName(zones);
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Equation Set"), QStringLiteral("#############"), QString());
    CSolver& solver = m_case.getSolver();
    // Preconditioning counts as on unless the log denies it, so the flag starts true and is
    // written to the solver only after the loop.
    bool lowMach = true;
    const QStringList& temporalOrders = getTemporalOrderNameList();

    // The step stands in brackets on the line after the one that names the time marching. "# dt
    // [0.002] s" is cut at "]" to "# dt [0.002" and then at "[" to "0.002"; some text must precede
    // the bracket for value(1) to find it. The first test covers a section that ends too early.
    auto readTimeStep = [&solver, &section](int position) {
        if (position + 1 >= section.size())
            return;
        double step = 0.0;
        const QString piece = section.at(position + 1)
                                  .split(QLatin1Char(']'), Qt::SkipEmptyParts)
                                  .value(0)
                                  .split(QLatin1Char('['), Qt::SkipEmptyParts)
                                  .value(1);
        if (readLogReal(piece, step))
            solver.setParameter(QStringLiteral("Steps.TimeStep"), step, 0.001);
    };

    for (int position = 0; position < section.size(); ++position) {
        const QString& line = section.at(position);
        if (line.contains(QLatin1String("No Low-Mach preconditioning"))) {
            lowMach = false;
            continue;
        }
        // Removing "#" makes the first real word word 0 and frees the character for afterMarker to
        // use as its separator.
        const QString s = QString(line).remove(QLatin1Char('#'));
        const QStringList words = wordsOf(s);
        const QStringList colon = s.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        // This reaches only to the second colon. In "Hybrid Blend: b.c; sigma_0: 0.7" it is " b.c;
        // sigma_0", which is why values behind a later colon are read from s instead.
        const QString a = colon.size() >= 2 ? colon.at(1) : QString();
        const QString head = colon.value(0).trimmed();

        const bool gamma = s.contains(QLatin1String("Gas Gamma"));
        if (gamma || s.contains(QLatin1String("Gas Constant"))) {
            double value = 0.0;
            // The number is the last word of the line, whatever text stands before it.
            if (readLogReal(words.value(words.size() - 1), value)) {
                if (gamma)
                    solver.setParameter(QStringLiteral("Flow.Gamma"), value, 1.4);
                else
                    solver.setParameter(QStringLiteral("Flow.R"), value, 287.22);
            }
            continue;
        }
        if (s.contains(QLatin1String("Steady state"))) {
            solver.setTimeMarching(0);
            continue;
        }
        // The index of the matching temporal order name is also the value stored as
        // Numerical.TemporalOrder; -1 means this is no dual-time line. The loop ends at the first
        // match.
        int dual = -1;
        for (int k = 0; k < 3 && dual < 0; ++k)
            if (s.contains(QStringLiteral("dualtime%1 stepping").arg(temporalOrders.value(k))))
                dual = k;
        if (dual >= 0) {
            solver.setTimeMarching(1);
            solver.setParameter(QStringLiteral("Numerical.TemporalOrder"), static_cast<long long>(dual), 0LL);
            readTimeStep(position);
            continue;
        }
        if (s.contains(QLatin1String("Unsteady physical delta time is"))) {
            solver.setTimeMarching(2);
            readTimeStep(position);
            continue;
        }

        // Word 1 holds both the equation set and the physical model, so it is searched for each
        // separately. There is no continue here, but the head of such a line is "Set", which
        // matches none of the branches below.
        if (words.value(0) == QLatin1String("Set:")) {
            const QString w = words.value(1);
            const char* sets[] = {"inviscid", "laminar", "turbulent"};
            // The position in sets is the equation set code, "turbulent" being 2, so the order
            // must stay.
            for (int k = 0; k < 3; ++k)
                if (w.contains(QLatin1String(sets[k])))
                    solver.setEquationSet(k);
            // Empty prefixes take part in this search, and no match at all is stored as model 0.
            const qint64 model = firstMatch(w, getPhysicalModelValueList(), getPhysicalModelPrefix(), false);
            solver.setPhysicalModel(model < 0 ? 0 : model);
        }

        // The head is compared as a whole. A line "Zone: wing; Turbulence Model: ..." also
        // contains these words, but its head is "Zone", so it goes to the zone branch and does not
        // change the solver.
        if (head == QLatin1String("Turbulence Model")) {
            solver.setParameter(QStringLiteral("Turb.CompressCorrection"),
                                s.contains(QLatin1String("compressibility.correction")), false);
            const QStringList aWords = wordsOf(a);
            const QString modelWord = aWords.value(0);
            const QStringList& turbNames = getTurbModelNameList();
            const QStringList& hybridNames = getHybridModelNameList();
            const QStringList& orderNames = getTurbOrderNameInFileList();
            // Rebuilds the word for each combination and compares it whole, so a model whose name
            // is only the start of another cannot match by mistake. With names "m" and "h" and
            // order suffix "-x" the word is "m.h-x", or "m-x" when the hybrid name is empty.
            // Without a match the three settings keep their values.
            bool found = false;
            for (int m : getTurbModelValueList()) {
                for (int h : getHybridModelValueList(static_cast<TurbulenceModel_e>(m))) {
                    for (int o : getTurbOrderValueList()) {
                        QString built = turbNames.value(m);
                        if (!hybridNames.value(h).isEmpty())
                            built += QLatin1Char('.') + hybridNames.value(h);
                        built += orderNames.value(o);
                        if (built != modelWord)
                            continue;
                        solver.setTurbModel(m);
                        solver.setParameter(QStringLiteral("Turb.HybridModel"), static_cast<long long>(h), 0LL);
                        solver.setParameter(QStringLiteral("Turb.TurbOrder"), static_cast<long long>(o), 0LL);
                        found = true;
                        break;
                    }
                    // A break leaves only one loop, so found has to carry the exit through the two
                    // outer ones; otherwise the search would go on after the match.
                    if (found)
                        break;
                }
                if (found)
                    break;
            }
            // Looks for "mlc" as a word of its own, not as a part of another one, and stores false
            // when it is missing.
            solver.setParameter(QStringLiteral("Turb.MixLayerCorrection"), aWords.contains(QStringLiteral("mlc")),
                                false);
            const qint64 sgs = firstMatch(a, getSGSLengthValueList(), getSGSLengthNameList(), false);
            if (sgs >= 0)
                solver.setParameter(QStringLiteral("Turb.SGSLength"), static_cast<long long>(sgs), 1LL);
            const qint64 fk = firstMatch(a, getFkMethodValueList(), getFkMethodNameList(), false);
            if (fk >= 0) {
                solver.setParameter(QStringLiteral("Turb.FkMethod"), static_cast<long long>(fk), 1LL);
                double value = 0.0;
                // The returned text serves only as the success test here; the solver gets the
                // number.
                if (!fkValueText(a, fk, value).isEmpty())
                    solver.setParameter(QStringLiteral("Turb.FkValue"), value, CSolver::kNotSet);
            }
        } else if (head == QLatin1String("Hybrid Shield")) {
            double distance = 0.0;
            // The distance is the condition for the rest: when it does not read, neither the
            // shield flag nor the shield type is set.
            if (readLogReal(firstField(a), distance)) {
                solver.setParameter(QStringLiteral("Turb.GISWallDistanceShield"), true, false);
                solver.setParameter(QStringLiteral("Turb.GISWallDistanceValue"), distance, CSolver::kNotSet);
                // Empty names are skipped, because an empty name would match every line and set a
                // shield the log does not mention.
                const qint64 shield = firstMatch(s, getGISShieldValueList(), getGISShieldNameList(), true);
                if (shield >= 0)
                    solver.setParameter(QStringLiteral("Turb.GISShield"), static_cast<long long>(shield), 0LL);
            }
        } else if (head == QLatin1String("Hybrid Blend")) {
            qint64 blend = 0;
            qint64 order = 0;
            if (findBlend(firstField(a), blend, order)) {
                solver.setParameter(QStringLiteral("Numerical.HybridBlendFunction"), static_cast<long long>(blend), 0LL);
                solver.setParameter(QStringLiteral("Numerical.HybridCentralOrder"), static_cast<long long>(order), 0LL);
            }
            double sigma = 0.0;
            // Only the first word after the marker is read, so text behind the number does no
            // harm. This is independent of whether the blend word was recognised.
            if (readLogReal(wordsOf(afterMarker(s, QStringLiteral("sigma_0:"))).value(0), sigma))
                solver.setParameter(QStringLiteral("Numerical.HybridSigma0"), sigma, CSolver::kNotSet);
        } else if (head == QLatin1String("Zone")) {
            // For "Zone: wing; Hybrid Blend: b.c" the text in a is " wing; Hybrid Blend", whose
            // first field is the zone name. A name that was not imported gives a null pointer and
            // the line is skipped.
            auto* zone = dynamic_cast<CZone*>(zonesByName.value(firstField(a)));
            if (!zone)
                continue;
            // The three kinds of zone line exclude each other and the first match wins, so a line
            // is read as one kind only.
            if (s.contains(QLatin1String("Hybrid Blend:"))) {
                qint64 blend = 0;
                qint64 order = 0;
                if (findBlend(firstField(afterMarker(s, QStringLiteral("Hybrid Blend:"))), blend, order)) {
                    zone->setHybridBlendFunction(blend);
                    zone->setHybridCentralOrder(order);
                }
                double sigma = 0.0;
                if (readLogReal(wordsOf(afterMarker(s, QStringLiteral("sigma_0:"))).value(0), sigma))
                    zone->setHybridSigma(sigma);
            } else if (s.contains(QLatin1String("Hybrid Shield"))) {
                // Set from the presence of the words alone, before the distance is read; the
                // distance and the shield type still depend on the number.
                zone->setGISWallDistanceShield(true);
                double distance = 0.0;
                if (readLogReal(firstField(afterMarker(s, QStringLiteral("Hybrid Shield:"))), distance)) {
                    zone->setGISWallDistanceValue(distance);
                    const qint64 shield = firstMatch(s, getGISShieldValueList(), getGISShieldNameList(), true);
                    if (shield >= 0)
                        zone->setGISShield(shield);
                }
            } else if (s.contains(QLatin1String("Turbulence Model:"))) {
                const QString t = afterMarker(s, QStringLiteral("Turbulence Model:"));
                const qint64 fk = firstMatch(t, getFkMethodValueList(), getFkMethodNameList(), false);
                // A zone stores a method only where it differs from the solver's. With 1 in the
                // solver, a zone line with 1 writes nothing, while one with 2 is kept as the
                // zone's own value.
                if (fk >= 0 && fk != solver.getParameterInt(QStringLiteral("Turb.FkMethod"), 1))
                    zone->setFkMethod(fk);
                double value = 0.0;
                const QString text = fkValueText(t, fk, value);
                // The exact comparison works because the same digits read to the same double. The
                // zone receives the text, which keeps the digits as the log wrote them, without
                // blanks.
                if (!text.isEmpty() && value != solver.getParameterDouble(QStringLiteral("Turb.FkValue"), CSolver::kNotSet))
                    zone->setFkValue(text);
                const qint64 sgs = firstMatch(t, getSGSLengthValueList(), getSGSLengthNameList(), false);
                if (sgs >= 0 && sgs != solver.getParameterInt(QStringLiteral("Turb.SGSLength"), 1))
                    zone->setSGSLength(sgs);
                // Searched in the whole line rather than in t, and with empty names skipped so
                // that a line without a length scale leaves the zone alone.
                const qint64 scale = firstMatch(s, getGridLengthScaleValueList(), getGridLengthScaleNameList(), true);
                if (scale >= 0)
                    zone->setGridLengthScale(scale);
            }
        }
    }

    // This comparison waits until the loop is over, so it uses the solver's final shield values
    // wherever their line stood in the section.
    const double distance = solver.getParameterDouble(QStringLiteral("Turb.GISWallDistanceValue"), CSolver::kNotSet);
    const qint64 shield = solver.getParameterInt(QStringLiteral("Turb.GISShield"), 0);
    // Runs over all imported zones, also those without a line of their own. A distance equal to
    // the solver's goes back to kNotSet and a shield equal to the solver's becomes 4, so only
    // differing values remain in the zones.
    for (CItem* item : zones) {
        auto* zone = dynamic_cast<CZone*>(item);
        if (!zone)
            continue;
        if (zone->getGISWallDistanceValue() == distance)
            zone->setGISWallDistanceValue(CSolver::kNotSet);
        if (zone->getGISShield() == shield)
            zone->setGISShield(4);
    }
    // Written on every call, also for an empty section, where the flag is still true.
    solver.setParameter(QStringLiteral("Numerical.LowMachPreconditioning"), lowMach, false);
    return true;
}
