// CGradientFieldRef is a caller's counted handle on a cached gradient field:
// while it holds a field, the cache keeps that field readable even if the
// data it came from changes.
#pragma once

class CGradientFieldBase;
class CGradientFieldEntry;
class CGradientQuantityField;
class IGradientFieldValues;
struct SGradientFieldKey;

class CGradientFieldRef
{
public:
    CGradientFieldRef() = default;
    ~CGradientFieldRef() { release(); }
    CGradientFieldRef(const CGradientFieldRef&) = delete;
    CGradientFieldRef& operator=(const CGradientFieldRef&) = delete;

    // The field of the key, computed when needed, with one use counted; null
    // (holding nothing) when it cannot be computed. Acquiring may compute, and
    // computing reads the grid and solution registries: it is refused (null)
    // on any thread but the application's.
    const CGradientFieldBase* acquire(const SGradientFieldKey& key);
    // The same for a key that keeps one quantity of the derivatives.
    const CGradientQuantityField* acquireQuantity(const SGradientFieldKey& key);
    // Gives the use back; safe from any thread.
    void release();

    const IGradientFieldValues* getField() const { return m_field; }
    CGradientFieldEntry* getEntry() const { return m_entry; }

private:
    // The entry of the key with one use counted, or null off the application's thread.
    CGradientFieldEntry* acquireEntry(const SGradientFieldKey& key);

    CGradientFieldEntry* m_entry = nullptr;
    const IGradientFieldValues* m_field = nullptr;
};
