// CGradientFieldEntry is one cached gradient field as a memory item: it
// computes its field (the derivatives, or one quantity of them) from the
// key's grid and component solutions when loaded, keeps replaced fields
// readable until their last user is gone, and tells the memory manager
// about its bytes itself.
#pragma once

#include "variables/gradientfieldbase.h"
#include "variables/gradientfieldkey.h"

#include "model/memoryitem.h"

#include <QVector>

#include <atomic>
#include <memory>
#include <mutex>

class CGradientQuantityField;
class IGradientFieldValues;

class CGradientFieldEntry : public CMemoryItem
{
public:
    // What a computation reads: the grid and the components' solutions,
    // looked up on the application's thread, then their coordinates and
    // values read (and pinned) on the computation's thread and readable
    // from any thread until it is destroyed, which it must be on the
    // application's thread.
    class CInputs;

    explicit CGradientFieldEntry(const SGradientFieldKey& key);
    ~CGradientFieldEntry() override;

    const SGradientFieldKey& getKey() const { return m_key; }

    // Load, then the current field; null when the load failed or the key
    // keeps a quantity.
    CGradientFieldBase* getField();
    // Load, then the current quantity; null when the load failed or the key
    // keeps the derivatives.
    CGradientQuantityField* getQuantityField();
    // The current values without loading; null when there are none.
    IGradientFieldValues* getCurrentField() const;
    void setDirty();
    bool getIsDirty() const;
    // Whether a load would compute (no values, or dirty ones).
    bool getNeedsLoad() const;

    long long MemoryUsage() const override;
    long long MemoryRequired() const override;
    // Computes the field when there is none or it is dirty: TASK_SUCCESS or TASK_FAILED.
    int Load() override;
    // The memory manager's free: drops the current and retired fields.
    void FreeMemory() override;
    bool ReportsOwnUsage() const override { return true; }

    // The steps of Load, for a computation handed to a thread of its own:
    // the inputs looked up in the registries (application's thread; null
    // when there are none), their coordinates and values read (any thread,
    // once; false when there are none or stop was set), the values computed
    // from them (any thread; null when they cannot be, or when stop was
    // set), and the values made the entry's current ones (application's
    // thread; the entry owns them then).
    std::unique_ptr<CInputs> lookUpInputs() const;
    static bool readInputs(const SGradientFieldKey& key, CInputs& inputs, const std::atomic<bool>* stop = nullptr);
    static IGradientFieldValues* computeFrom(const SGradientFieldKey& key, const CInputs& inputs,
                                             const CGradientFieldBase::SThreads& threads,
                                             const std::atomic<bool>* stop = nullptr);
    void publish(IGradientFieldValues* field);

    long long getReportedBytes() const;
    int getRetiredCount() const;
    // Tells the memory manager how the bytes held changed since the last report.
    void syncReportedMemory();
    // Deletes the replaced fields (called when nobody uses the entry).
    void collectRetired();

private:
    long long usageLocked() const;

    SGradientFieldKey m_key;
    IGradientFieldValues* m_field = nullptr;
    bool m_dirty = false;
    long long m_reportedBytes = 0;
    QVector<IGradientFieldValues*> m_retired;
    mutable std::mutex m_mutex;
};
