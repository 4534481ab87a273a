// SDravoVocabularyStore holds the process-wide lists of the Dravo vocabulary:
// the item-type and boundary-condition name lists and the per-scope parameter
// lists that the help-text parser fills at module start. One instance exists,
// built completely on first use; the getters of dravovocabulary.h hand out
// its members.
#pragma once

#include "modules/unstructured/dravo/dravoenums.h"

#include <QStringList>

struct SDravoVocabularyStore
{
    static constexpr int kScopeCount = DRAVO_SCOPE_NONE;

    SDravoVocabularyStore();

    QStringList g_sDravoItemNameList;
    QStringList g_sDravoItemTypeSingleNameList;
    QStringList g_sDravoBCTypeNameList;
    QStringList g_sDravoBCSubTypeNameList;

    // One list per scope (DravoScope_e), empty until the help text is read;
    // nothing fills the table lists.
    QStringList g_sDravoPlotParameterExtractedNames[kScopeCount];
    QStringList g_sDravoPlotParameterExtractedDescription[kScopeCount];
    QStringList g_sDravoLogParameterExtractedNames[kScopeCount];
    QStringList g_sDravoLogParameterExtractedDescription[kScopeCount];
    QStringList g_sDravoTableParameterExtractedNames[kScopeCount];
    QStringList g_sDravoTableParameterExtractedDescription[kScopeCount];
};

// The one instance, built on first use (thread-safe) and destroyed at exit.
SDravoVocabularyStore& dravoVocabularyStore();
