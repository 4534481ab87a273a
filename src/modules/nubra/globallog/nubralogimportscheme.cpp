// CNubraLogImport: the numerical scheme of a global log's "## Scheme"
// section, into the solver settings and the spatial-order overrides of the
// zones the import created.
#include "modules/nubra/globallog/nubralogimport.h"

#include "modules/nubra/document/nubrasimulation.h"

#include "modules/nubra/globallog/importeditems.h"
#include "modules/nubra/globallog/logreaderutilities.h"
#include "modules/nubra/solver/chimeratables.h"
#include "modules/nubra/solver/schemetables.h"
#include "modules/nubra/solver/thermotables.h"
#include "modules/nubra/solver/turbulencetables.h"
#include "modules/nubra/items/zone.h"

namespace nubrasimulationscheme {

// Word n (from 1) of the text split at blanks; empty when there are fewer.
QString wordOf(const QString& text, int n)
{
    return text.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(n - 1);
}

// The second piece of the text once every marker is replaced by "#".
QString afterMarker(QString text, const QString& marker)
{
    // "Zone: a; Order: 2" with the marker "Order:" becomes "Zone: a; # 2" and gives " 2". The text
    // must have something before the marker, since empty pieces are skipped, and must hold no
    // other '#'.
    return text.replace(marker, QStringLiteral("#")).split(QLatin1Char('#'), Qt::SkipEmptyParts).value(1);
}

// The first code of the value list whose word, lowered, equals the word as
// it stands; -1 when none does.
qint64 lookup(const QString& word, const QVector<int>& values, const QStringList& words)
{
    // The codes are also indexes into the words. Only the listed word is lowered, so the caller's
    // word must be in lower case to match.
    for (int code : values)
        if (words.value(code).toLower() == word)
            return code;
    return -1;
}

} // namespace nubrasimulationscheme

// Goes through the section line by line and passes most settings straight to the solver. What
// depends on several lines is held in locals and stored after the loop: the axisymmetric and
// time-step flags, the angle, the b2 choice and the comparison of the zones' orders with the
// solver's. The zones must exist before the call. Lines that are not recognized change nothing.
bool CNubraLogImport::readSolverScheme()
{
    using namespace nubrasimulationscheme;
    const QVector<CItem*> zones = getImportedItems(m_case, ITEM_TYPE_ZONE);
    const QStringList section =
        m_case.getGlobalLogSection(QStringLiteral("## Scheme"), QStringLiteral("#############"), QString());
    CSolver& solver = m_case.getSolver();
    // These hold the values stored after the loop when the section has no line that changes them.
    bool axisymmetric = false;
    bool uniformDT = false;
    double angle = CSolver::kNotSet;
    bool b2 = true;

    auto readSubIterations = [&solver](const QString& text) {
        long long count = 0;
        if (readLogInteger(text, count))
            solver.setParameter(QStringLiteral("Numerical.SubIterAmount"), count, 1LL);
    };
    // Rows T7 and T8: the word, then "delta" and a number at even positions.
    auto readConvection = [&solver](QString& s, const QVector<int>& values, const QStringList& words,
                                    void (CSolver::*set)(qint64), const QString& deltaKey) {
        // Without the '=', "delta = 0.5" becomes two words, so the words "x delta 0.5" have the
        // name at 1 and its number at 2, where the loop below looks for them.
        s.remove(QLatin1Char('='));
        const QStringList w = s.split(QLatin1Char(':'), Qt::SkipEmptyParts)
                                  .value(1)
                                  .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const qint64 code = lookup(w.value(0).toLower(), values, words);
        // An unknown word keeps the solver's setting, while a delta behind it is still stored.
        if (code >= 0)
            (solver.*set)(code);
        for (int p = 2; p < w.size(); p += 2) {
            double delta = 0.0;
            if (w.at(p - 1).toLower() == QLatin1String("delta") && readLogReal(w.at(p), delta))
                solver.setParameter(deltaKey, delta, CSolver::kNotSet);
        }
    };
    auto readEpsilon = [&solver](QString& s) {
        // The '#' can serve as separator because the caller has removed all others from the line.
        // The line itself is changed, so later tests no longer see "epsilon = ".
        s.replace(QLatin1String("epsilon = "), QLatin1String("#"));
        double epsilon = 0.0;
        if (readLogReal(wordOf(s.split(QLatin1Char('#'), Qt::SkipEmptyParts).value(1), 1), epsilon))
            solver.setParameter(QStringLiteral("Numerical.SpatialOrderEpsilon"), epsilon, CSolver::kNotSet);
    };

    for (const QString& line : section) {
        QString s = line;
        s.remove(QLatin1Char('#'));
        const QString head = s.split(QLatin1Char(':'), Qt::SkipEmptyParts).value(0).trimmed();
        // Holds the line by reference, so it reads the line as it is at the time of the call.
        auto afterColon = [&s] { return s.split(QLatin1Char(':'), Qt::SkipEmptyParts).value(1); };

        if (s.contains(QLatin1String("Not using b2 scheme"))) {
            // Only noted here, since this line may come before or after the one that sets the
            // method.
            b2 = false;
            continue;
        }
        if (s.contains(QLatin1String("No virtual time step calculation in:"))) {
            // The letters i, j and k give directions 0, 1 and 2; any other word is ignored.
            const int direction = QStringList{QStringLiteral("i"), QStringLiteral("j"), QStringLiteral("k")}.indexOf(
                wordOf(afterColon(), 1));
            if (direction >= 0)
                solver.setExcludedTimeStepCalculation(direction, true);
            continue;
        }
        if (head == QLatin1String("Dimensions")) {
            // Both flags are set anew by this line, so an absent word means false.
            axisymmetric = s.contains(QLatin1String("axisymmetric"));
            uniformDT = s.contains(QLatin1String("uniform.dt"));
            if (s.contains(QLatin1String("angle.deg"))) {
                QString copy = s;
                // Turns "angle.deg=5," into blank-separated words, so that the number stands
                // alone.
                copy.replace(QLatin1Char('='), QLatin1Char(' ')).replace(QLatin1Char(','), QLatin1Char(' '));
                // 9 is the length of "angle.deg".
                const QString rest = copy.mid(copy.indexOf(QLatin1String("angle.deg")) + 9).trimmed();
                double value = 0.0;
                if (readLogReal(wordOf(rest, 1), value))
                    angle = value;
            }
            continue;
        }
        if (head == QLatin1String("Sweeps")) {
            QString order = afterColon();
            order.remove(QLatin1Char(';')).remove(QLatin1Char(' '));
            const QString letters = QStringLiteral("ijk");
            // The order must name i, j and k once each; a letter whose first place is not i occurs
            // twice, as in "iij".
            bool valid = order.size() == 3;
            for (int i = 0; valid && i < 3; ++i)
                valid = letters.contains(order.at(i)) && order.indexOf(order.at(i)) == i;
            if (valid) {
                long long sweep = 0;
                // Builds a three-digit number with i, j, k as 1, 2, 3: "kij" goes through 3 and 31
                // to 312.
                for (int i = 0; i < 3; ++i)
                    sweep = 10 * sweep + letters.indexOf(order.at(i)) + 1;
                solver.setParameter(QStringLiteral("Numerical.SweepOrder"), sweep, 123LL);
            }
            continue;
        }
        if (head == QLatin1String("MF/NS Scheme")) {
            const QString a = afterColon();
            const QString word = wordOf(a, 1);
            // The list in which the word is found decides the method: 1 for implicit, 0 for
            // explicit. The explicit list is searched last, so it wins if a word is in both.
            for (int code : getImplicitNumericalSchemeValueList())
                if (getImplicitNumericalSchemeNameList().value(code).toLower() == word) {
                    solver.setImplicitNumericalScheme(code);
                    solver.setMethod(1);
                }
            for (int code : getExplicitNumericalSchemeValueList())
                if (getExplicitNumericalSchemeNameList().value(code).toLower() == word) {
                    solver.setExplicitNumericalScheme(code);
                    solver.setMethod(0);
                }
            // Only implicit scheme 4 has a sub-iteration count, as the third word after the colon.
            if (solver.getMethod() == 1 && solver.getImplicitNumericalScheme() == 4)
                readSubIterations(wordOf(a, 3));
            continue;
        }
        if (head == QLatin1String("Realizability")) {
            const qint64 code = lookup(afterColon().trimmed(), getRealizeRSMValueList(), getRealizeRSMNameList());
            if (code >= 0)
                solver.setParameter(QStringLiteral("Turb.RealizeRSM"), static_cast<long long>(code), 0LL);
            continue;
        }
        if (head == QLatin1String("Turbulence Scheme")) {
            if (s.contains(QLatin1String("follows MF/NS scheme"))) {
                // Code 0 means that turbulence uses the scheme of the main equations.
                solver.setTurbScheme(0);
            } else {
                const QString a = afterColon();
                const qint64 code = lookup(wordOf(a, 1), getTurbSchemeValueList(), getTurbSchemeNameList());
                if (code >= 0) {
                    solver.setTurbScheme(code);
                    // Writes the same parameter as the main scheme's count, so the later of the
                    // two lines wins.
                    if (code == 4)
                        readSubIterations(wordOf(a, 3));
                }
            }
            continue;
        }
        if (head == QLatin1String("Convection RHS")) {
            readConvection(s, getConvectionFluxValueList(), getConvectionFluxNameList(), &CSolver::setConvectionFlux,
                           QStringLiteral("Numerical.ConvectionFluxDelta"));
            continue;
        }
        if (head == QLatin1String("Convection Jacs")) {
            readConvection(s, getConvectionJacobianValueList(), getConvectionJacobianNameList(),
                           &CSolver::setConvectionJacobian, QStringLiteral("Numerical.ConvectionJacobianDelta"));
            continue;
        }

        if (head == QLatin1String("Turbulent Jacs")) {
            const QString t0 = getTurbConvectionJacobianNameList().value(0);
            const QString t1 = getTurbConvectionJacobianNameList().value(1);
            // An empty name must be ruled out first, because each text contains the empty string.
            if (!t0.isEmpty() && s.contains(t0))
                solver.setParameter(QStringLiteral("Turb.ConvectionJacobian"), 0LL, 1LL);
            else if (!t1.isEmpty() && s.contains(t1))
                solver.setParameter(QStringLiteral("Turb.ConvectionJacobian"), 1LL, 1LL);
        }
        if (s.contains(QLatin1String("Diffusion Central-Differencing"))) {
            const QStringList words = s.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            const QString last = words.value(words.size() - 1);
            // The last word of the line gives the left-side and right-side flags: "thin.layer"
            // gives 1 and 0. Another word leaves both unchanged.
            const QPair<const char*, QPair<long long, long long>> forms[] = {
                {"metrics", {1, 1}}, {"thin.layer", {1, 0}}, {"thin.metrics", {0, 1}}};
            for (const auto& form : forms)
                if (last == QLatin1String(form.first)) {
                    solver.setParameter(QStringLiteral("Turb.TurbLHS"), form.second.first, 0LL);
                    solver.setParameter(QStringLiteral("Turb.TurbRHS"), form.second.second, 1LL);
                    break;
                }
            continue;
        }
        if (head == QLatin1String("Order")) {
            QString order = afterColon();
            order.remove(QLatin1Char(' '));
            // The first code whose word is found wins, so the order of the value list decides when
            // one word contains another.
            for (int code : getSpatialOrderValueList()) {
                const QString word = getSpatialOrderNameInFileList().value(code);
                if (!word.isEmpty() && order.contains(word)) {
                    solver.setParameter(QStringLiteral("Numerical.SpatialOrder"), static_cast<long long>(code), 2LL);
                    break;
                }
            }
            for (int code : getOrderSubTypeValueList()) {
                const QString word = getOrderSubTypeNameInfFileList().value(code);
                // The dot keeps the sub-type apart from the order's own word; it must stand right
                // before the sub-type.
                if (!word.isEmpty() && order.contains(QLatin1Char('.') + word)) {
                    solver.setSpatialOrderSubType(code);
                    break;
                }
            }
            if (s.contains(QLatin1String("epsilon = ")))
                readEpsilon(s);
            continue;
        }
        // Lines other than "Order" may carry the epsilon as well. There is no continue, so the
        // rest of the line is still tested for the heads below.
        if (s.contains(QLatin1String("epsilon = ")))
            readEpsilon(s);
        if (head == QLatin1String("Limiter")) {
            const QString word = wordOf(afterColon(), 1);
            QString parameter;
            // The number follows " eps=" directly: "Limiter: x eps=0.01" gives "0.01".
            if (s.contains(QLatin1String(" eps=")))
                parameter = wordOf(afterMarker(s, QStringLiteral(" eps=")), 1);
            const qint64 code = lookup(word, getLimiterValueList(), getLimiterNameList());
            if (code >= 0)
                solver.setLimiter(code);
            double value = 0.0;
            if (readLogReal(parameter, value))
                solver.setParameter(QStringLiteral("Numerical.LimiterParameter"), value, CSolver::kNotSet);
        } else if (head == QLatin1String("Limiter for turbulence")) {
            const qint64 code = lookup(wordOf(afterColon(), 1), getTurbLimiterValueList(), getTurbLimiterNameList());
            if (code >= 0)
                solver.setTurbLimiter(code);
        } else if (head == QLatin1String("Limiter for neq")) {
            const qint64 code = lookup(wordOf(afterColon(), 1), getNeqLimiterValueList(), getNeqLimiterNameList());
            if (code >= 0)
                solver.setNeqLimiter(code);
        } else if (head == QLatin1String("Zone")) {
            // The name ends at the first semicolon; the zone's order comes later in the same line.
            const QString name = afterColon().trimmed().split(QLatin1Char(';'), Qt::SkipEmptyParts).value(0).trimmed();
            auto* zone = dynamic_cast<CZone*>(findItemByLogName(zones, name));
            if (!zone || !s.contains(QLatin1String("Order:")))
                continue;
            QString order = afterMarker(s, QStringLiteral("Order:"));
            order.remove(QLatin1Char(' '));
            // The loop does not stop at a match, so the last matching code is the one the zone
            // keeps.
            for (int code : getSpatialOrderValueList())
                if (order.contains(getSpatialOrderNameList().value(code)))
                    zone->setSpatialOrder(code);
            for (int code : getOrderSubTypeValueList())
                if (order.contains(QLatin1Char('.') + getOrderSubTypeNameList().value(code)))
                    zone->setSpatialOrderSubType(code);
        }
    }

    // Stored even without a "Dimensions" line, so settings from before the import do not survive:
    // both flags are then false and the angle is not set.
    solver.setParameter(QStringLiteral("Numerical.AxisymmetricMode"), axisymmetric, false);
    solver.setParameter(QStringLiteral("Numerical.UniformDT"), uniformDT, true);
    solver.setParameter(QStringLiteral("Numerical.AxisymmetricAngleDeg"), angle, CSolver::kNotSet);
    // Method 2 is the implicit method with b2, used unless the log ruled it out. It must come
    // after the loop, whose sub-iteration test expects method 1. The explicit method 0 is left
    // alone.
    if (solver.getMethod() == 1 && b2)
        solver.setMethod(2);
    // Read after the loop, when the solver's order is final, since a zone line may come before the
    // "Order" line.
    const long long order = solver.getParameterInt(QStringLiteral("Numerical.SpatialOrder"), 2);
    for (CItem* item : zones)
        if (auto* zone = dynamic_cast<CZone*>(item)) {
            // A zone with the solver's own order gets 3 instead, so that only zones that differ
            // keep an order of their own.
            if (zone->getSpatialOrder() == order)
                zone->setSpatialOrder(3);
            // The same for the sub-type, compared on its own: a zone can keep its order and still
            // have its sub-type replaced.
            if (zone->getSpatialOrderSubType() == solver.getSpatialOrderSubType())
                zone->setSpatialOrderSubType(3);
        }
    return true;
}
