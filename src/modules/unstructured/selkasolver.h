// CSelkaSolver holds the solver settings of one Selka case as a parameter
// pack with dotted keys ("Flow.Mach", "Steps.TimeStep", ...) and the output,
// log and table file lists of the shared solver settings. Each Selka
// document owns one; it is saved, loaded and undone with the document.
#pragma once

#include "modules/unstructured/unstructuredsolversettings.h"

#include <QObject>

class CSelkaSolver : public QObject, public CUnstructuredSolverSettings
{
    Q_OBJECT

public:
    CSelkaSolver() = default;

    // The settings of a new case: the output file "plot", the log file
    // "convergence" (echoed to the screen) and the table file "table", with
    // those of the default parameters that the solver's help text offers.
    void initializeData();
};
