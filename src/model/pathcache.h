// CPathCache keeps one value per file path behind a lock of its own: the
// classification caches (file types, block sizes, layouts, counts) that
// detection fills and reads from several threads at once.
#pragma once

#include <QMap>
#include <QString>

#include <mutex>

template <typename T>
class CPathCache
{
public:
    // False when the path has no entry (value is then left alone).
    bool get(const QString& path, T& value) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_values.constFind(path);
        if (it == m_values.constEnd())
            return false;
        value = it.value();
        return true;
    }

    void set(const QString& path, const T& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values[path] = value;
    }

    // Stores the value only when the path has no entry yet; true when stored.
    bool setIfAbsent(const QString& path, const T& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_values.contains(path))
            return false;
        m_values.insert(path, value);
        return true;
    }

    void clear()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_values.clear();
    }

private:
    mutable std::mutex m_mutex;
    QMap<QString, T> m_values;
};
