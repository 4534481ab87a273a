// CExpressionNames resolves the references written in a formula to the slots
// of the references of a calculated variable while the formula compiles.
#pragma once

#include "fieldexprnames.h"

#include <QPointF>
#include <QVector>

struct SExpressionNameList;

class CExpressionNames : public IFieldExprNames
{
public:
    CExpressionNames(const SExpressionNameList* names, const QVector<QPointF>* references,
                     bool showSimulation, bool showTime);

    int getNameCount() const override;
    int findName(const QString& text, int& rank) const override;

private:
    const SExpressionNameList* m_names;
    const QVector<QPointF>* m_references;
    bool m_showSimulation;
    bool m_showTime;
};
