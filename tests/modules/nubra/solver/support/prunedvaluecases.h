// The stored choices that the Nubra module's start-up pruning removes from
// their value lists, as rows for one input-file test that runs in both
// start-up states: the batch state writes their own words, the window state
// the words of their lists' first values.
#pragma once

#include "modules/nubra/solver/solver.h"
#include "simulation/support/testsimulation.h"

#include <QStringList>
#include <QTest>
#include <QTextStream>

namespace prunedvaluecases {

// Columns: the setting, its stored value, the line the batch state writes
// and the line the window state writes.
inline void addRows()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("batchLine");
    QTest::addColumn<QString>("windowLine");
    const QString hllc = QStringLiteral("-solve convrhs hllc.davis");
    QTest::newRow("flux 4") << "Numerical.ConvectionFlux" << qint64(4) << "-solve convrhs ausm.jcam13" << hllc;
    QTest::newRow("flux 6") << "Numerical.ConvectionFlux" << qint64(6) << "-solve convrhs ldfss.jcam13" << hllc;
    QTest::newRow("flux 11") << "Numerical.ConvectionFlux" << qint64(11) << "-solve convrhs aufsr+.jcam13" << hllc;
    QTest::newRow("transport 3") << "Vyre.TransportModel" << qint64(3) << "-mcg trns.gupta" << "-mcg trns.wilke";
    QTest::newRow("equilibrium 3 under non-equilibrium chemistry")
        << "Vyre.ChemicalEquillibrium" << qint64(3) << "-mcg eqconst.gupta" << "-mcg eqconst.arrhenius";
}

// The lines of the solver part of a new multi-component-gas case with
// non-equilibrium chemistry and the one stored value. The caller removes
// the test documents afterwards.
inline QStringList writtenLines(const QString& key, qint64 value)
{
    CSolver solver;
    solver.initializeData();
    solver.setParameter(QStringLiteral("#SimulationId"),
                        static_cast<long long>(CTestSimulation::createRegistered(1)->getId()), -1LL);
    solver.setParameter(QStringLiteral("Numerical.PhysicalModel"), 4LL, 0LL);
    solver.setParameter(QStringLiteral("Vyre.ChemicalKinetics"), 1LL, 0LL);
    solver.setParameter(key, static_cast<long long>(value), static_cast<long long>(value + 1));
    QString text;
    QTextStream stream(&text);
    if (!solver.exportInputFile(stream, QStringLiteral("/tmp"), {}, INPUT_FILE_SOLVER))
        return {QStringLiteral("<the export failed>")};
    stream.flush();
    return text.split(QLatin1Char('\n'));
}

// The check of one row in the state given.
inline void checkRow(bool window)
{
    QFETCH(QString, key);
    QFETCH(qint64, value);
    QFETCH(QString, batchLine);
    QFETCH(QString, windowLine);
    const QStringList lines = writtenLines(key, value);
    const QString& expected = window ? windowLine : batchLine;
    const QString& other = window ? batchLine : windowLine;
    QVERIFY2(lines.contains(expected), qPrintable(lines.join(QLatin1Char('\n'))));
    QVERIFY2(!lines.contains(other), qPrintable(other));
}

} // namespace prunedvaluecases
