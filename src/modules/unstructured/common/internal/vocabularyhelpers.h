// Helpers shared by the getters of the solver vocabularies: a name of a
// list by index, an icon of the module's resources and the list of a scope.
#pragma once

#include "modules/unstructured/common/internal/unstructuredresources.h"

#include <QIcon>
#include <QString>
#include <QStringList>

namespace unstructured_internal
{
// The entry at the index, or an empty name outside the list.
inline QString nameAt(const QStringList& list, int index)
{
    return index >= 0 && index < list.size() ? list.at(index) : QString();
}

// An icon of the module's compiled-in resources.
inline QIcon resourceIcon(const char* path)
{
    registerUnstructuredResources();
    return QIcon(QString::fromLatin1(path));
}

// The list of a scope; an empty list for a value outside the scopes rather
// than a read past the array.
template <int Count>
const QStringList& scopeList(const QStringList (&lists)[Count], qint64 scope)
{
    static const QStringList none;
    return scope >= 0 && scope < Count ? lists[scope] : none;
}
} // namespace unstructured_internal
