// CSelkaSolver: the defaults of a new case.
#include "modules/unstructured/selkasolver.h"

#include "modules/unstructured/selkavocabulary.h"

// Gives an empty settings object its starting content: one output, one log and one table file,
// each addressed by the id returned when it was added.
void CSelkaSolver::initializeData()
{
    const qint64 output = addOutputFile();
    setOutputFileName(output, QStringLiteral("plot"));
    storeOfferedParameters(QStringLiteral("Output"), output,
                           {{"velocity", 3}, {"p", 3}, {"mach", 3}, {"mt", 4}}, getSelkaPlotParameterList);
    const qint64 log = addLogFile();
    setLogFileName(log, QStringLiteral("convergence"));
    setLogFileWriteToScreen(log, true);
    // Some names appear twice with different numbers, so an entry is the pair, not the name alone.
    storeOfferedParameters(QStringLiteral("Log"), log,
                           {{"cfl", 3}, {"residual", 3}, {"log.residual", 3}, {"iter", 2}, {"exec.time", 2},
                            {"cfl", 4}, {"residual", 4}, {"log.residual", 4}, {"max(mt)", 4}},
                           getSelkaLogParameterList);
    const qint64 table = addTableFile();
    setTableFileName(table, QStringLiteral("table"));
    setParameter(QStringLiteral("Equillibrium.ReactionDatabase"), QString(), QString());
    setParameter(QStringLiteral("Kinetics.TimeSplit"), false, false);
}
