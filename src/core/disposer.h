// Collects the grids and solutions fetched during one operation and disposes
// them all at once when the operation ends, on every way out of it. It does
// not own the objects; it owes each of them one Dispose() call.
#pragma once

#include "core/disposable.h"

#include <QVector>

class CDisposer
{
public:
    CDisposer() = default;
    CDisposer(const CDisposer&) = delete;
    CDisposer& operator=(const CDisposer&) = delete;
    ~CDisposer();

    // Adds an object to dispose; null is allowed and skipped.
    void append(IDisposable* object) { m_disposeList.append(object); }
    CDisposer& operator<<(IDisposable* object)
    {
        append(object);
        return *this;
    }
    int size() const { return m_disposeList.size(); }

    // Disposes every listed object, in list order, and empties the list.
    void disposeSelf();

private:
    QVector<IDisposable*> m_disposeList;
};
