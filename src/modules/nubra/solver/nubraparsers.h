// The readers of the compiled-in Nubra solver resources, run once when the
// Nubra module starts: the log parameters and the output functions (with the
// solver's file name of each) from the help texts of each solver variant, and
// the gas species from the thermodynamic database. The lists they fill are
// read through the getters below (shared lists, not copies).
#pragma once

#include "modules/nubra/solver/nubraenums.h"

#include <QString>
#include <QStringList>

// The output functions of each variant: names, file names, descriptions.
void ExtractP3DData();
// The log parameters of each variant: names and descriptions; "default" is
// added to a variant whose help text opened and does not list it.
void ExtractLogData();
// Resets the component list to the eleven air species and appends the
// database's species; appends the positions of the air sets to the 5- and
// 11-species sets.
void ExtractVyreComponents();

// For the variants 0, 1 and 2; any other value gives an empty list.
const QStringList& getLogParameterExtractedNames(TamrixSolver_e variant);
const QStringList& getLogParameterExtractedDescription(TamrixSolver_e variant);
const QStringList& getOutputParameterExtractedNames(TamrixSolver_e variant);
const QStringList& getOutputParameterExtractedFileNames(TamrixSolver_e variant);
const QStringList& getOutputParameterExtractedDescription(TamrixSolver_e variant);
const QStringList& getComponentNameList();

// Where the readers look: the help texts of variants 0 and 1 and the species
// database. The compiled-in resources until changed; tests point them at
// files of their own.
struct SNubraResourcePaths
{
    QStringList helpTextPaths;
    QString thermoPath;
};
SNubraResourcePaths getNubraResourcePaths();
void setNubraResourcePaths(const SNubraResourcePaths& paths);
// The compiled-in resource paths.
SNubraResourcePaths defaultNubraResourcePaths();
// For tests: empties the lists the readers fill (the readers only append).
void clearExtractedNubraLists();
