// Point reads of a held gradient field.
#include "variables/gradientfieldgather.h"

#include "variables/gradientfield.h"
#include "variables/gradientfieldbase.h"
#include "variables/gradientfieldkey.h"
#include "variables/gradientfieldref.h"

#include <algorithm>

CGradientFieldGather::~CGradientFieldGather()
{
    release();
    delete m_reference;
}

void CGradientFieldGather::clear()
{
    m_field = nullptr;
    // A zero count makes gather's range check fail for each index, so a cleared object gives nine
    // zeros without touching an array.
    m_pointCount = 0;
    std::fill(m_arrays, m_arrays + 9, nullptr);
}

bool CGradientFieldGather::hold(const IGradientField* field)
{
    clear();
    if (!field)
        return false;
    m_field = field;
    m_pointCount = field->getPointCount();
    // Components past the third are ignored. With two components, entries 6 to 8 stay null from
    // the clear and read as zero.
    const int components = std::min(field->getComponentCount(), 3);
    for (int i = 0; i < components; ++i)
        for (int j = 0; j < 3; ++j)
            m_arrays[3 * i + j] = field->getComponentArray(i, j);
    return true;
}

bool CGradientFieldGather::acquire(const SGradientFieldKey& key)
{
    if (!m_reference)
        m_reference = new CGradientFieldRef;
    // The array pointers are dropped first because the reference's acquire gives back the previous
    // field before it looks for the new one.
    clear();
    return hold(m_reference->acquire(key));
}

void CGradientFieldGather::release()
{
    clear();
    if (m_reference)
        m_reference->release();
}

void CGradientFieldGather::gather(qint64 index, double* out) const
{
    if (index < 0 || index >= m_pointCount) {
        std::fill(out, out + 9, 0.0);
        return;
    }
    for (int k = 0; k < 9; ++k)
        out[k] = m_arrays[k] ? m_arrays[k][index] : 0.0;
}
