// The readers of the compiled-in resources of the unstructured solvers, run
// by the modules' data extraction at start-up: the plot and log parameters of
// each output scope from the Selka and Dravo help texts, and the Selka
// chemical components from the species database. They fill the process-wide
// lists of selkavocabulary.h and dravovocabulary.h.
#pragma once

#include <QString>

// Appends the help text's plot and log entries to the lists of their scopes,
// each name once per scope and block kind (the first description wins), so a
// second run adds nothing. A help text that does not open leaves the lists
// as they are, without a message.
void extractSelkaData();
void extractDravoData();
// Replaces the component list by the eleven air species followed by the
// database's species, and the five- and eleven-species position lists by the
// air species' positions. A database that does not open is reported as
// "Read Error" and leaves every list as it was.
void ExtractComponents();

// Where the readers look: the compiled-in resources until changed; tests
// point them at files of their own.
struct SUnstructuredResourcePaths
{
    QString selkaHelpPath;
    QString dravoHelpPath;
    QString thermoPath;
};
SUnstructuredResourcePaths getUnstructuredResourcePaths();
void setUnstructuredResourcePaths(const SUnstructuredResourcePaths& paths);
// The compiled-in resource paths.
SUnstructuredResourcePaths defaultUnstructuredResourcePaths();
// For tests: empties every list the readers fill.
void clearExtractedUnstructuredLists();
