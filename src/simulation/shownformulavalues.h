// IShownFormulaValues evaluates the values of the formulas that colour the
// shown blocks before the views draw them, as one computation of the window
// (painting meanwhile, its busy window and Cancel): the views would
// otherwise evaluate them point by point while they paint. A command that
// changes what those colours show (a new time step, an edited formula) asks
// for it first and, when the user stopped it, goes back on its change. The
// main window installs it; until then ShownFormulaValues() is null and
// nothing is evaluated beforehand.
#pragma once

#include <QtGlobal>

class IShownFormulaValues
{
public:
    virtual ~IShownFormulaValues();

    // The values the simulation's shown blocks in the view need at the time
    // code (the one the view is to show). False when the user stopped the
    // computation: the table of kept formula values is as it was before.
    virtual bool prepareFormulaValues(qint64 viewId, qint64 simulationId, double timeCode) = 0;
    // The values the shown blocks of every view need at the time codes the
    // views show; false, the kept values as they were, when stopped.
    virtual bool prepareShownFormulaValues() = 0;

    // Makes the implementation reachable through ShownFormulaValues(); null
    // removes it.
    static void install(IShownFormulaValues* values);
};

// The installed implementation, or null.
IShownFormulaValues* ShownFormulaValues();
