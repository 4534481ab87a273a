// What an unstructured computed solution takes over from its parents: double
// precision when any parent has it, and the smallest value count among the
// stored unstructured parents that have one.
#pragma once

#include "model/unstructredsolution.h"

#include <QVector>

inline Precision_e parentsPrecision(const QVector<ISolution*>& parents)
{
    for (ISolution* parent : parents)
        if (parent->getPrecision() == PRECISION_DOUBLE)
            return PRECISION_DOUBLE;
    return PRECISION_SINGLE;
}

// 0 when no stored parent knows its count.
inline long long smallestParentDataAmount(const QVector<ISolution*>& parents)
{
    long long amount = 0;
    for (ISolution* parent : parents) {
        if (auto* nodal = dynamic_cast<CUnstructredSolution*>(parent)) {
            const long long count = nodal->getDataAmount();
            if (count >= 1 && (amount < 1 || count < amount))
                amount = count;
        }
    }
    return amount;
}
