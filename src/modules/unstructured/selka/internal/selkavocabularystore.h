// SSelkaVocabularyStore holds the process-wide lists of the Selka vocabulary:
// the item-type and boundary-condition name lists, the thermochemistry
// tables, and the per-scope parameter lists and chemical component lists that
// the resource parsers fill at module start. One instance exists, built
// completely on first use; the getters of selkavocabulary.h hand out its
// members.
#pragma once

#include "modules/unstructured/selka/selkaenums.h"

#include <QStringList>
#include <QVector>
#include <QtGlobal>

struct SSelkaVocabularyStore
{
    static constexpr int kScopeCount = SELKA_SCOPE_NONE;

    SSelkaVocabularyStore();

    QStringList g_sSelkaItemNameList;
    QStringList g_sSelkaItemTypeSingleNameList;
    QStringList g_sSelkaBCTypeNameList;
    QStringList g_sSelkaBCSubTypeNameList;
    QVector<int> g_nThermodynamicsModelValueList;
    QStringList g_sThermodynamicsModelValueNameList;
    QVector<int> g_nSelkaKineticsModelValueList;
    QStringList g_sSelkaKineticsModelNameList;
    QStringList g_sSelkaKineticsModelDisplayNameList;
    QVector<int> g_nSelkaReverseReactionsValueList;
    QStringList g_sSelkaReverseReactionsNameList;
    QStringList g_sSelkaReverseReactionsDisplayNameList;
    QVector<int> g_nSelkaTransportModelValueList;
    QStringList g_sSelkaTransportModelNameList;
    QVector<int> g_nDistributionTypeValueList;
    QStringList g_sDistributionTypeNameList;

    // One list per scope (SelkaScope_e), empty until the help text is read;
    // nothing fills the table lists.
    QStringList g_sSelkaPlotParameterExtractedNames[kScopeCount];
    QStringList g_sSelkaPlotParameterExtractedDescription[kScopeCount];
    QStringList g_sSelkaLogParameterExtractedNames[kScopeCount];
    QStringList g_sSelkaLogParameterExtractedDescription[kScopeCount];
    QStringList g_sSelkaTableParameterExtractedNames[kScopeCount];
    QStringList g_sSelkaTableParameterExtractedDescription[kScopeCount];

    // Empty until the species database is read.
    QVector<qint64> m_nSelkaComponent5Species;
    QVector<qint64> m_nSelkaComponent11Species;
    QStringList g_sSelkaComponentNameList;
};

// The one instance, built on first use (thread-safe) and destroyed at exit.
SSelkaVocabularyStore& selkaVocabularyStore();
