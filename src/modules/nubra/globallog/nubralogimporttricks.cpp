// CNubraLogImport: the relaxation and update factors and the cutoffs of a
// global log's "### Tricks" section, and the thermochemistry settings of its
// "### Multi-Component Gas (MCG)" section.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/solver/generaltables.h"
#include "modules/nubra/solver/thermotables.h"

namespace nubrasimulationtricks {

QStringList wordsOf(const QString& text)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// The text in the parentheses of "word (text)".
QString bracketText(const QString& text)
{
    // "constant Schmidt (0.7)" gives "0.7". Text without parentheses gives an empty string, which
    // callers test for or which fails to read as a number.
    return text.split(QLatin1Char('('), Qt::SkipEmptyParts).value(1).remove(QLatin1Char(')'));
}

// A cutoff bound: "Default" is not given (999999); false when a given
// bound does not read.
bool readBound(const QString& text, double& bound)
{
    if (text == QLatin1String("Default")) {
        bound = CSolver::kNotSet;
        return true;
    }
    return readLogReal(text, bound);
}

// Handles one line of the form "word < max", "word > min" or "min < word < max". The two bounds
// are stored together or not at all, and a word missing from the cutoff table is ignored.
void readCutoff(CSolver& solver, const QString& s)
{
    // The count of the signs tells the three forms apart, and with it where the name and the
    // bounds stand among the words.
    const int less = s.count(QLatin1Char('<'));
    const int greater = s.count(QLatin1Char('>'));
    const QStringList words = wordsOf(s);
    QString word;
    QString minimum;
    QString maximum;
    // One-sided forms fill the other bound with "Default", which readBound turns into kNotSet. "T
    // < 5000" gives the name T, no minimum and the maximum 5000.
    if (less == 1 && greater == 0) {
        word = words.value(0);
        minimum = QStringLiteral("Default");
        maximum = words.value(2);
    } else if (less == 0 && greater == 1) {
        word = words.value(0);
        minimum = words.value(2);
        maximum = QStringLiteral("Default");
    } else if (less == 2 && greater == 0) {
        // In "10 < T < 5000" the words are 10, <, T, <, 5000, so the name is word 2 and the bounds
        // are words 0 and 4. The signs must be set off by blanks for this numbering to hold.
        word = words.value(2);
        minimum = words.value(0);
        maximum = words.value(4);
    } else {
        // Section lines that are no comparison end here, since readSolverTricks passes on whatever
        // its own keys do not match.
        return;
    }
    const QStringList& cutoffWords = getCutoffNameInFileList();
    for (int code : getCutoffValueList()) {
        // The names are indexed by cutoff code, not by position in the value list.
        if (cutoffWords.value(code) != word)
            continue;
        double low = 0.0;
        double high = 0.0;
        if (readBound(minimum, low) && readBound(maximum, high))
            solver.setCutoff(code, low, high);
        return;
    }
}

} // namespace nubrasimulationtricks

// Tries each line as a relaxation factor, then as an update factor, and leaves the rest to
// readCutoff. A line whose key matched is finished even if its number does not read.
bool CNubraLogImport::readSolverTricks()
{
    using namespace nubrasimulationtricks;
    // Keys and settings are paired by position, here and in the dq lists below; an entry added to
    // one list needs its partner at the same place in the other.
    static const QStringList sorKeys{QStringLiteral("sor.mf"), QStringLiteral("sor.tu"), QStringLiteral("sor.neq")};
    static const QStringList sorSettings{QStringLiteral("Numerical.MFSOR"), QStringLiteral("Numerical.TurbSOR"),
                                         QStringLiteral("Numerical.NEQSOR")};
    static const QStringList dqKeys{QStringLiteral("dq.mss.factor"), QStringLiteral("dq.mom.factor"),
                                    QStringLiteral("dq.trb.factor"), QStringLiteral("dq.nrg.factor"),
                                    QStringLiteral("dq.phi.factor")};
    static const QStringList dqSettings{QStringLiteral("Numerical.DeltaQMass"), QStringLiteral("Numerical.DeltaQMom"),
                                        QStringLiteral("Numerical.DeltaQTurb"),
                                        QStringLiteral("Numerical.DeltaQEnergy"),
                                        QStringLiteral("Numerical.DeltaQPhi")};
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("### Tricks"), QStringLiteral("#############"), QString());
    CSolver& solver = m_case.getSolver();
    for (const QString& line : section) {
        const QString s = QString(line).remove(QLatin1Char('#'));
        const QStringList colon = s.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString key = colon.value(0).remove(QLatin1Char(' '));
        double value = 0.0;
        const int sor = sorKeys.indexOf(key);
        if (sor >= 0) {
            // The number is the third blank-separated word, as in "sor.mf : 0.8", where the colon
            // counts as a word. The dq lines below instead take all that follows the colon.
            if (readLogReal(wordsOf(s).value(2), value))
                solver.setParameter(sorSettings.at(sor), value, CSolver::kNotSet);
            continue;
        }
        const int dq = dqKeys.indexOf(key);
        if (dq >= 0) {
            if (readLogReal(colon.value(1).remove(QLatin1Char(' ')), value))
                solver.setParameter(dqSettings.at(dq), value, 1.0);
            continue;
        }
        readCutoff(solver, s);
    }
    return true;
}

// Matches the text before the first colon against known heads and translates the names after it
// into solver codes through the display tables. Unknown heads and names leave the solver's
// settings as they are.
bool CNubraLogImport::readSolverMCG()
{
    using namespace nubrasimulationtricks;
    const QStringList section = m_case.getGlobalLogSection(QStringLiteral("### Multi-Component Gas (MCG)"),
                                                    QStringLiteral("#############"), QString());
    // A log without this section returns before the preset is touched, so the solver keeps the one
    // it has.
    if (section.isEmpty())
        return true;
    CSolver& solver = m_case.getSolver();
    // Must come before the loop: a "Cantera (db)" line may then raise the preset to 6 or 7, which
    // a later reset would undo.
    solver.setMCGPreset(0);
    // The position is passed on as the equilibrium code, so the order is part of the meaning.
    static const QStringList equilibria{QStringLiteral("Arrhenius"), QStringLiteral("Park 90'"),
                                        QStringLiteral("Gibbs (analytic)"), QStringLiteral("Gupta")};
    for (const QString& line : section) {
        const QString s = QString(line).remove(QLatin1Char('#'));
        const QStringList colon = s.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        const QString head = colon.value(0).trimmed();
        const QString v = colon.value(1);
        const QStringList words = wordsOf(v);
        if (head == QLatin1String("Chem. mode (db)")) {
            const QString mode = words.value(0).trimmed().toLower();
            // The database is the second word with its parentheses removed: "(air.dat)" becomes
            // "air.dat".
            const QString database = words.value(1).trimmed().remove(QLatin1Char('(')).remove(QLatin1Char(')'));
            const QStringList& display = getChemicalKineticsDisplayNameList();
            for (int code : getChemicalKineticsValueList()) {
                // Both sides are compared in lower case, so the log's capitals do not matter. The
                // table is indexed by code.
                if (display.value(code).toLower() != mode)
                    continue;
                solver.setChemicalKinetics(code);
                // The code decides what the database text means: a path for 0, a reaction file for
                // 1, nothing for the others. The word "cantera" is not stored as a reaction file;
                // a Cantera file name is taken from the transport and "Cantera (db)" lines.
                if (code == 0)
                    solver.setKestalDBPath(database);
                else if (code == 1 && database != QLatin1String("cantera"))
                    solver.setReactionFile(database);
                break;
            }
        } else if (head == QLatin1String("Eq. constants")) {
            const int position = equilibria.indexOf(v.trimmed());
            if (position >= 0)
                solver.setChemicalEquillibrium(position);
        } else if (head == QLatin1String("Thermal mode")) {
            // Anything other than the exact word "equilibrium", an empty value included, selects
            // 1.
            solver.setThermalRelaxation(words.value(0) == QLatin1String("equilibrium") ? 0 : 1);
        } else if (head == QLatin1String("Transport (db)")) {
            const QString word = words.value(0);
            const QString bracket = bracketText(v);
            const QStringList& transport = getTransportModelNameList();
            for (int code : getTransportModelValueList()) {
                // The log writes the model with a "trns." prefix, which is added to the table's
                // name before comparing.
                if (QStringLiteral("trns.%1").arg(transport.value(code)) != word)
                    continue;
                solver.setTransportModel(code);
                // The parentheses depend on the model: for code 1 they hold a viscous model
                // written with a "vis." prefix, for code 2 a Cantera file. Empty parentheses leave
                // the file name unchanged.
                if (code == 1) {
                    const QStringList& viscous = getViscousModelNameList();
                    for (int viscousCode : getViscousModelValueList())
                        if (QStringLiteral("vis.%1").arg(viscous.value(viscousCode)) == bracket)
                            solver.setViscousModel(viscousCode);
                } else if (code == 2 && !bracket.isEmpty()) {
                    solver.setCanteraDBFile(bracket);
                }
                break;
            }
        } else if (head == QLatin1String("Mass diffusion")) {
            if (v.contains(QLatin1String("constant Schmidt")))
                solver.setMassDiffusion(1);
            else if (v.contains(QLatin1String("constant Lewis")))
                solver.setMassDiffusion(0);
            else if (v.contains(QLatin1String("multi-component")))
                solver.setMassDiffusion(2);
            double value = 0.0;
            // Read whichever kind was recognised above; "constant Lewis (1.2)" selects kind 0 and
            // stores 1.2. Without a number in parentheses the stored value stays.
            if (readLogReal(bracketText(v), value))
                solver.setParameter(QStringLiteral("Vyre.MassDiffusionValue"), value, CSolver::kNotSet);
        } else if (head == QLatin1String("Cantera (db)")) {
            if (v.contains(QLatin1String("cantera.reac")))
                solver.setMCGPreset(6);
            else if (v.contains(QLatin1String("cantera.split")))
                solver.setMCGPreset(7);
            // This sets the same file as the transport branch, so when both name one, the line
            // that comes later in the log wins.
            const QString bracket = bracketText(v);
            if (!bracket.isEmpty())
                solver.setCanteraDBFile(bracket);
        } else if (s.trimmed() == QLatin1String("No chemical kinetics")) {
            // This line has no value, so the whole trimmed line is compared instead of the head.
            solver.setParameter(QStringLiteral("Vyre.DisableChemicalKinetics"), true, false);
        }
    }
    return true;
}
