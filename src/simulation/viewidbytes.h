// CViewIdBytes writes and reads the simulations of one view with their display
// state, as complete restart files keep them per view: a count, then for each
// simulation its module type, identification bytes and display bytes.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

class CViewIdBytes
{
public:
    // The view's simulations that the simulation registry holds, in the
    // view's order. Qt data stream, big-endian.
    static QByteArray save(qint64 viewId);
    // Finds each simulation open or lets its module load it into the view,
    // gives it its display state and makes the view's first simulation
    // active (-1 when it shows none). Entries of unknown modules or of
    // simulations that cannot be loaded are skipped. The count is bounded by
    // the bytes left, and reading stops at the first entry not read whole:
    // false then, the entries before it applied. Without loadMissing only
    // simulations already open are shown and given their display state.
    static bool load(qint64 viewId, const QByteArray& bytes, double version, bool loadMissing = true);
    // For each simulation of the bytes that is not open and that its module
    // says it cannot load: "a <module name> case: <why>". Empty when load
    // can bring back every one.
    static QStringList loadRefusals(const QByteArray& bytes);
};
