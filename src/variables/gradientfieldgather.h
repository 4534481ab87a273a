// Holds one gradient field and reads its nine derivative values at a point
// index in velocity-gradient order (entry 3i+j: derivative j of component i),
// with direct array reads so that range scans stay cheap.
#pragma once

#include <QtGlobal>

class IGradientField;

class CGradientFieldGather
{
public:
    CGradientFieldGather() = default;
    ~CGradientFieldGather();
    CGradientFieldGather(const CGradientFieldGather&) = delete;
    CGradientFieldGather& operator=(const CGradientFieldGather&) = delete;

    // Takes the field's point count and derivative arrays (up to three
    // components); false, holding nothing, when the field is null.
    bool hold(const IGradientField* field);

    // Forgets the field.
    void release();

    // Nine values at the index: zeros outside 0..count-1 and where the field
    // has no such component. Safe from several threads at once.
    void gather(qint64 index, double* out) const;

    const IGradientField* getField() const { return m_field; }
    qint64 getPointCount() const { return m_pointCount; }

private:
    void clear();

    const IGradientField* m_field = nullptr;  // not owned
    qint64 m_pointCount = 0;
    const double* m_arrays[9] = {};           // null where the field has no component
};
