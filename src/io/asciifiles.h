// CASCIIFiles indexes ASCII Plot3D grid files: for each path, the byte offset
// in the file where the values of each block begin, as the ASCII probe found
// them. An entry holds only while the file keeps the size and modification
// time it had when indexed: a rewritten file is probed again. One instance
// lives for the whole run, shared by detecting threads.
#pragma once

#include <mutex>
#include <QString>
#include <QStringList>
#include <QVector>

class CASCIIFiles
{
public:
    // Sets the block offsets of a path, replacing those it had.
    void Offset(const QString& path, const QVector<long long>& offsets);
    // The same, remembering the layout (block count or not, 2D or 3D) the
    // offsets were found for.
    void Offset(const QString& path, const QVector<long long>& offsets, bool multi, bool is3D);
    // The offset of one block; -1 for an unknown path or block.
    long long Offset(const QString& path, long long block) const;
    bool contains(const QString& path) const;
    // True when the path was indexed for this layout.
    bool contains(const QString& path, bool multi, bool is3D) const;

private:
    // Size and modification time (file clock ticks) of a file now; -1 for both when it cannot be read.
    struct SStamp {
        long long size = -1;
        long long modified = -1;
        bool operator==(const SStamp& other) const { return size == other.size && modified == other.modified; }
    };
    static SStamp stampOf(const QString& path);
    // The entry of a path whose file still has its stamp; -1 otherwise. Needs the lock.
    int currentIndex(const QString& path, const SStamp& now) const;
    // Whether the path has an entry at all, current or not.
    bool isListed(const QString& path) const;

    QStringList fileNames;
    QVector<QVector<long long>> blockOffsets;
    QVector<int> layouts;  // multi + 2 x is3D, -1 when not known
    QVector<SStamp> stamps;
    mutable std::mutex m_mutex;
};

CASCIIFiles* ASCIIFiles();
