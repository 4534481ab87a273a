// CPathCache keeps one value per file path behind a lock of its own: the
// classification caches (file types, block sizes, layouts, counts) that
// detection fills and reads from several threads at once. A value holds for
// the version of the file it was learnt from: once the file is removed,
// replaced or rewritten, the path's value is no longer served, so that the
// file is probed again as a new process would probe it.
#pragma once

#include "core/fileidentity.h"

#include <QMap>
#include <QString>

#include <mutex>

template <typename T>
class CPathCache
{
public:
    // False when the path has no value for the file as it is now (value is
    // then left alone).
    bool get(const QString& path, T& value) const { return get(path, path, value); }
    // Nothing is kept for a path that names no file.
    void set(const QString& path, const T& value) { set(path, path, value); }

    // Stores the value only when the path has none for the file as it is
    // now; true when stored.
    bool setIfAbsent(const QString& path, const T& value)
    {
        SFileIdentity identity;
        if (!SFileIdentity::read(path, identity))
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_values.constFind(path);
        if (it != m_values.constEnd() && it.value().identity == identity)
            return false;
        m_values.insert(path, SEntry{value, identity});
        return true;
    }

    // A key that names more than the file (a zone of it), with the file.
    bool get(const QString& key, const QString& file, T& value) const
    {
        SFileIdentity identity;
        if (!SFileIdentity::read(file, identity))
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_values.constFind(key);
        if (it == m_values.constEnd() || it.value().identity != identity)
            return false;
        value = it.value().value;
        return true;
    }

    void set(const QString& key, const QString& file, const T& value)
    {
        SFileIdentity identity;
        if (!SFileIdentity::read(file, identity))
            return;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values[key] = SEntry{value, identity};
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.clear();
    }

private:
    struct SEntry
    {
        T value;
        // The version of the file the value was learnt from.
        SFileIdentity identity;
    };

    mutable std::mutex m_mutex;
    QMap<QString, SEntry> m_values;
};
