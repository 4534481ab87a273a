// Release of the grids and solutions fetched during one operation.

#include "core/disposer.h"

CDisposer::~CDisposer()
{
    disposeSelf();
}

void CDisposer::disposeSelf()
{
    const QVector<IDisposable*> snapshot = m_disposeList;
    for (IDisposable* object : snapshot) {
        if (object)
            object->Dispose();
    }
    m_disposeList.clear();
}
