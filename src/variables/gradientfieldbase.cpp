// Storage of a gradient field.
#include "variables/gradientfieldbase.h"

#include "core/largearray.h"

CGradientFieldBase::~CGradientFieldBase()
{
    free();
}

bool CGradientFieldBase::allocate(qint64 pointCount, int componentCount)
{
    // Runs before the counts are checked, so even a refused call drops the old arrays, and
    // pointers from getComponentArray no longer hold.
    free();
    if (pointCount < 1 || componentCount < 1)
        return false;
    const int arrayCount = 3 * componentCount;
    m_arrays.reserve(arrayCount);
    for (int a = 0; a < arrayCount; ++a) {
        double* values = CLargeArray::allocate<double>(pointCount);
        // One failed array gives up the whole set: getIsValid only asks whether m_arrays is empty,
        // so a partial set would pass as a field.
        if (!values) {
            free();
            return false;
        }
        m_arrays.append(values);
    }
    m_pointCount = pointCount;
    m_componentCount = componentCount;
    return true;
}

void CGradientFieldBase::free()
{
    // The list holds raw pointers and does not own their memory, so each array is released before
    // the list is cleared.
    for (double* values : m_arrays)
        CLargeArray::release(values);
    m_arrays.clear();
    m_pointCount = 0;
    m_componentCount = 0;
}

void CGradientFieldBase::getGradient(qint64 point, int component, double* out) const
{
    if (!getIsValid() || component < 0 || component >= m_componentCount || point < 0 || point >= m_pointCount) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    // The derivatives of component c lie in arrays 3c to 3c + 2: for component 1 these are arrays
    // 3, 4 and 5.
    for (int d = 0; d < 3; ++d)
        out[d] = m_arrays[3 * component + d][point];
}

double CGradientFieldBase::getComponent(qint64 point, int component, int axis) const
{
    const double* values = getComponentArray(component, axis);
    if (!values || point < 0 || point >= m_pointCount)
        return 0.0;
    return values[point];
}

const double* CGradientFieldBase::getComponentArray(int component, int axis) const
{
    if (!getIsValid() || component < 0 || component >= m_componentCount || axis < 0 || axis > 2)
        return nullptr;
    return m_arrays[3 * component + axis];
}

qint64 CGradientFieldBase::getMemoryUsage() const
{
    if (!getIsValid())
        return 0;
    // Widened before multiplying: 3 components over 1000 points give 9 * 1000 * 8 = 72000 bytes.
    return qint64(m_arrays.size()) * m_pointCount * qint64(sizeof(double));
}
