// CNubraLogImport: the multigrid settings of a global log's "## Multigrid"
// section with each imported zone's levels, damping and coarsening; the
// reference values of its "## Global Reference Values" section; and the
// free-stream state and gas composition of its "## Far Field Conditions "
// section.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/items/zone.h"

namespace nubrasimulationreference {

// Runs of blanks count as one separator, so no empty words arise.
QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString endMarker()
{
    return QStringLiteral("#############");
}

} // namespace nubrasimulationreference

// Reads the solver's cycle settings and, for each zone line, the settings that follow it. A zone
// line sets the current zone and level, and later "Damp:" and "Coarsening:" lines apply to them
// until the next zone line, so the line order matters. The zones must have been imported before,
// as they are found by log name.
bool CNubraLogImport::readSolverMultigrid()
{
    using namespace nubrasimulationreference;
    const QStringList section = m_case.getGlobalLogSection(QStringLiteral("## Multigrid"), endMarker(), QString());
    // Without the section the solver's present settings stay as they are.
    if (section.isEmpty())
        return true;
    CSolver& solver = m_case.getSolver();
    const QHash<QString, CItem*> zones = indexByLogName(getImportedItems(m_case, ITEM_TYPE_ZONE));
    CZone* current = nullptr;
    long long level = 0;
    // Stores the number only if it can be read; otherwise the parameter keeps its value.
    auto readInteger = [&solver](const QString& text, const char* key, long long def) {
        long long value = 0;
        if (readLogInteger(text, value))
            solver.setParameter(QLatin1String(key), value, def);
    };
    for (const QString& line : section) {
        const QString t = QString(line).remove(QLatin1Char('#')).trimmed();
        const QStringList colon = t.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QStringList words = wordsOf(t);
        if (t.startsWith(QLatin1String("Levels:"))) {
            readInteger(colon.value(1).remove(QLatin1Char(' ')), "Numerical.MultigridLevel", 1);
        } else if (t.startsWith(QLatin1String("Init Cycle"))) {
            // Takes just the first word after the colon, so text behind the number does no harm.
            readInteger(wordsOf(colon.value(1)).value(0), "Numerical.MultigridInitIterations", 0);
        } else if (t.startsWith(QLatin1String("Main Cycles"))) {
            const QStringList pieces = colon.value(1).split(QLatin1Char(','), Qt::SkipEmptyParts);
            long long counts[3] = {0, 0, 0};
            // The three counts are stored together or not at all. "2,6,3" gives 2 fine-to-coarse,
            // 6 coarsest and 3 coarse-to-fine iterations.
            bool read = pieces.size() == 3;
            for (int k = 0; read && k < 3; ++k)
                read = readLogInteger(pieces.at(k), counts[k]);
            if (read) {
                solver.setParameter(QStringLiteral("Numerical.MultigridFineToCoarseIterations"), counts[0], 2LL);
                solver.setParameter(QStringLiteral("Numerical.MultigridCoarsestIterations"), counts[1], 6LL);
                solver.setParameter(QStringLiteral("Numerical.MultigridCoarseToFineIterations"), counts[2], 3LL);
            }
        } else if (t.startsWith(QLatin1String("Defect correction:"))) {
            readInteger(colon.value(1).remove(QLatin1Char(' ')), "Numerical.MultigridDefectIterations", 0);
        } else if (words.value(0) == QLatin1String("zone")) {
            // A zone is written as name~level: "a~2" is level 2 of zone a, and a plain "a" is
            // level 0.
            const QStringList name = words.value(1).split(QLatin1Char('~'), Qt::SkipEmptyParts);
            auto* zone = dynamic_cast<CZone*>(zones.value(name.value(0)));
            long long value = 0;
            if (zone && readLogInteger(name.value(1, QStringLiteral("0")), value) && value >= 0) {
                current = zone;
                level = value;
                // The stored number is a count while levels start at 0, so level 2 raises it to 3.
                // It is only ever raised here, so the order of a zone's lines does not matter.
                if (zone->getMultigridLevel() <= level)
                    zone->setMultigridLevel(level + 1);
            } else {
                // Without this, the lines after an unknown zone would change the zone read before
                // it.
                current = nullptr;
                level = 0;
            }
        } else if (current && level == 0 && t.startsWith(QLatin1String("Damp:"))) {
            current->setMultigridDamp(colon.value(1).trimmed().contains(QLatin1String("No")) ? 0 : 1);
        } else if (current && t.startsWith(QLatin1String("Coarsening:"))) {
            const QString text = colon.value(1).trimmed();
            // A direction is coarsened unless the text excludes it: "do.no.coarse.in.j" gives
            // true, false, true for i, j, k. The flags read at level 0 are stored under level 1,
            // and so on.
            for (int d = 0; d < 3; ++d)
                current->setMultigridCoarse(
                    d, level + 1, !text.contains(QStringLiteral("do.no.coarse.in.") + QLatin1Char("ijk"[d])));
        }
    }
    return true;
}

// Matches the label before the colon of each line with the table and stores the numbers after it.
// Lines with other labels are passed over, and a row that cannot be read leaves its parameter
// unchanged.
bool CNubraLogImport::readSolverReferenceValues()
{
    using namespace nubrasimulationreference;
    struct SRow
    {
        const char* label;
        const char* key;
        // How many numbers must follow the label: 1 is stored as a plain number, 3 as a vector.
        int numbers;
    };
    static const SRow rows[] = {{"Longitudinal length", "Reference.ReynoldsLength", 1},
                                {"Area", "Reference.RefArea", 1},
                                {"Velocity", "Reference.DynamicPressureVelocity", 3},
                                {"Moments Ref. Length", "Reference.MomentsLength", 3},
                                {"Moments About", "Reference.RefPoint", 3},
                                {"Turbulence Velocity", "Reference.TurbVelocity", 1},
                                {"Free-Stream Pressure", "Reference.ForceSummationPressure", 1}};
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Global Reference Values"), endMarker(), QString());
    CSolver& solver = m_case.getSolver();
    for (const QString& line : section) {
        const QString s = QString(line).remove(QLatin1Char('#'));
        const QStringList colon = s.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString label = colon.value(0).trimmed();
        for (const SRow& row : rows) {
            if (label != QLatin1String(row.label))
                continue;
            // The signs are removed without leaving a gap, so blanks must part the numbers: "(1,
            // 0, 0)" gives the words 1, 0 and 0.
            const QStringList words = wordsOf(colon.value(1)
                                                  .trimmed()
                                                  .remove(QLatin1Char('('))
                                                  .remove(QLatin1Char(')'))
                                                  .remove(QLatin1Char(',')));
            double values[3] = {0.0, 0.0, 0.0};
            bool read = true;
            // Stops at the first word that cannot be read, so a vector is never stored in part.
            for (int k = 0; read && k < row.numbers; ++k)
                read = readLogReal(words.value(k), values[k]);
            if (!read)
                break;
            if (row.numbers == 1)
                solver.setParameter(QLatin1String(row.key), values[0], CSolver::kNotSet);
            else
                solver.setParameter(QLatin1String(row.key), DVector3D(values[0], values[1], values[2]),
                                    DVector3D(CSolver::kNotSet, CSolver::kNotSet, CSolver::kNotSet));
            break;
        }
    }
    return true;
}

// Reads the single values through the table and the gas composition from the "cY" line together
// with the line after it. A missing section leaves the solver untouched.
bool CNubraLogImport::readSolverFarfieldConditions()
{
    using namespace nubrasimulationreference;
    struct SRow
    {
        const char* label;
        const char* key;
        // The default handed to setParameter along with the value read; it is not stored when the
        // log has no such line.
        double def;
    };
    static const SRow rows[] = {{"q", "Flow.DynamicPressure", CSolver::kNotSet},
                                {"p", "Flow.Pressure", 101325.0},
                                {"T", "Flow.Temperature", 288.0},
                                {"u", "Flow.UVW0", 0.0},
                                {"v", "Flow.UVW1", 0.0},
                                {"w", "Flow.UVW2", 0.0},
                                {"mach", "Flow.Mach", 0.4},
                                {"pg", "Flow.GasFraction", 0.0},
                                {"pv", "Flow.VaporFraction", 0.0},
                                {"Tv", "Vyre.VibTemperature", CSolver::kNotSet},
                                {"mt", "Turb.TurbViscousity", CSolver::kNotSet},
                                {"ti", "Turb.TurbIntensity", CSolver::kNotSet}};
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Far Field Conditions "), endMarker(), QString());
    if (section.isEmpty())
        return true;
    CSolver& solver = m_case.getSolver();
    // Reset before the lines are read, and only when the log has the section.
    solver.setParameter(QStringLiteral("Flow.Entry"), 0LL, 0LL);
    const QStringList& componentNames = getComponentNameList();
    for (int position = 0; position < section.size(); ++position) {
        const QString s = QString(section.at(position)).remove(QLatin1Char('#'));
        const QStringList colon = s.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString label = colon.value(0).trimmed();
        const QString value = colon.value(1);
        // The names are in this line and their percentages in the next one. "A* B" over "77% 23%"
        // gives A 77 and B 23, with A as the dominant component.
        if (label == QLatin1String("cY")) {
            const QStringList names = wordsOf(value.trimmed());
            // On the last line of the section this reads an empty line. The '%' is dropped and the
            // number is kept as written, not divided by 100.
            const QStringList fractions =
                wordsOf(QString(section.value(position + 1)).remove(QLatin1Char('#')).remove(QLatin1Char('%')));
            if (names.size() != fractions.size())
                continue;
            QVector<QPair<qint64, double>> components;
            qint64 dominant = -1;
            bool failed = false;
            for (int j = 0; j < names.size() && !failed; ++j) {
                const qint64 index =
                    componentNames.indexOf(QString(names.at(j)).remove(QLatin1Char('*')).remove(QLatin1Char(' ')));
                double fraction = 0.0;
                // One unknown component or unreadable number rejects the whole composition.
                failed = index < 0 || !readLogReal(fractions.at(j).trimmed(), fraction);
                if (failed)
                    break;
                components.append(qMakePair(index, fraction));
                // The star marks the dominant component; if several names have one, the last
                // counts.
                if (names.at(j).contains(QLatin1Char('*')))
                    dominant = index;
            }
            if (failed)
                continue;
            // Done only after the whole list has been read, so a rejected list leaves the former
            // components in place.
            solver.resetComponents();
            for (const auto& component : components) {
                solver.setComponentActive(component.first, true);
                solver.setComponentFraction(component.first, component.second);
            }
            // Without a star the first component is dominant. An empty list leaves the parameter
            // as it is.
            if (dominant < 0 && !components.isEmpty())
                dominant = components.first().first;
            if (dominant >= 0)
                solver.setParameter(QStringLiteral("Vyre.DominantComponent"), static_cast<long long>(dominant), 0LL);
            continue;
        }
        for (const SRow& row : rows) {
            if (label != QLatin1String(row.label))
                continue;
            double number = 0.0;
            // Only the first word after the colon is read, so a unit behind the number is ignored.
            if (readLogReal(wordsOf(value).value(0), number))
                solver.setParameter(QLatin1String(row.key), number, row.def);
            break;
        }
    }
    return true;
}
