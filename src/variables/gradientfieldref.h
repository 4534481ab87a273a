// CGradientFieldRef is a caller's counted handle on a cached gradient field:
// while it holds a field, the cache keeps that field readable even if the
// data it came from changes.
#pragma once

class CGradientFieldBase;
class CGradientFieldEntry;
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
    // Gives the use back; safe from any thread.
    void release();

    const CGradientFieldBase* getField() const { return m_field; }
    CGradientFieldEntry* getEntry() const { return m_entry; }

private:
    CGradientFieldEntry* m_entry = nullptr;
    const CGradientFieldBase* m_field = nullptr;
};
