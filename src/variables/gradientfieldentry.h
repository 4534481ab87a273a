// CGradientFieldEntry is one cached gradient field as a memory item: it
// computes its field from the key's grid and component solutions when
// loaded, keeps replaced fields readable until their last user is gone, and
// tells the memory manager about its bytes itself.
#pragma once

#include "variables/gradientfieldkey.h"

#include "model/memoryitem.h"

#include <QVector>

#include <mutex>

class CGradientFieldBase;

class CGradientFieldEntry : public CMemoryItem
{
public:
    explicit CGradientFieldEntry(const SGradientFieldKey& key);
    ~CGradientFieldEntry() override;

    const SGradientFieldKey& getKey() const { return m_key; }

    // Load, then the current field; null when the load failed.
    CGradientFieldBase* getField();
    // The current field without loading; null when there is none.
    CGradientFieldBase* getCurrentField() const;
    void setDirty();
    bool getIsDirty() const;

    long long MemoryUsage() const override;
    long long MemoryRequired() const override;
    // Computes the field when there is none or it is dirty: TASK_SUCCESS or TASK_FAILED.
    int Load() override;
    // The memory manager's free: drops the current and retired fields.
    void FreeMemory() override;
    bool ReportsOwnUsage() const override { return true; }

    long long getReportedBytes() const;
    int getRetiredCount() const;
    // Tells the memory manager how the bytes held changed since the last report.
    void syncReportedMemory();
    // Deletes the replaced fields (called when nobody uses the entry).
    void collectRetired();

private:
    long long usageLocked() const;
    CGradientFieldBase* computeField();

    SGradientFieldKey m_key;
    CGradientFieldBase* m_field = nullptr;
    bool m_dirty = false;
    long long m_reportedBytes = 0;
    QVector<CGradientFieldBase*> m_retired;
    mutable std::mutex m_mutex;
};
