// Holds one gradient field and reads its nine derivative values at a point
// index in velocity-gradient order (entry 3i+j: derivative j of component i),
// with direct array reads so that range scans stay cheap.
#pragma once

#include <QtGlobal>

class CGradientFieldRef;
class IGradientField;
struct SGradientFieldKey;

class CGradientFieldGather
{
public:
    CGradientFieldGather() = default;
    ~CGradientFieldGather();
    CGradientFieldGather(const CGradientFieldGather&) = delete;
    CGradientFieldGather& operator=(const CGradientFieldGather&) = delete;

    // Obtains the cached field of the key (computing it when needed, with one
    // use counted) and holds it; false, holding nothing, when there is none.
    // The reference object is made on the first call and reused after.
    bool acquire(const SGradientFieldKey& key);

    // Takes the field's point count and derivative arrays (up to three
    // components) without counting a use; false, holding nothing, when the
    // field is null.
    bool hold(const IGradientField* field);

    // Forgets the field and gives back the use an acquire counted.
    void release();

    // Nine values at the index: zeros outside 0..count-1 and where the field
    // has no such component. Safe from several threads at once.
    void gather(qint64 index, double* out) const;

    const IGradientField* getField() const { return m_field; }
    CGradientFieldRef* getReference() const { return m_reference; }
    qint64 getPointCount() const { return m_pointCount; }

private:
    void clear();

    CGradientFieldRef* m_reference = nullptr;  // owned
    const IGradientField* m_field = nullptr;  // not owned
    qint64 m_pointCount = 0;
    const double* m_arrays[9] = {};           // null where the field has no component
};
