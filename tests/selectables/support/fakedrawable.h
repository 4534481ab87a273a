// CFakeDrawable is a drawable that is never drawn: the selectable tests set
// its display state directly and may fix its display bytes to a given length
// and count the loads that reach it.
#pragma once

#include "render/drawable.h"

class CFakeDrawable : public CDrawable
{
public:
    CFakeDrawable(qint64 simulationId = 1, qint64 viewId = 1, qint64 itemId = -1)
        : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId)
    {
    }

    bool isPrepareArrays() const override { return false; }
    void prepareArrays() override {}
    void Draw(bool) override {}
    void getDrawLimits(double*, double*, const QMatrix4x4&) const override {}
    void getGLIdPoint(CGLPoint*, DVector3D&, IVector3D&, QString&, double&, QString&) override {}

    QByteArray saveDispToByteArray() const override
    {
        return m_fixedBytes.isNull() ? CDrawable::saveDispToByteArray() : m_fixedBytes;
    }
    bool loadDispFromByteArray(QByteArray bytes, double version) override
    {
        ++m_loads;
        if (!m_fixedBytes.isNull()) {
            m_fixedBytes = bytes;
            return m_accept;
        }
        return CDrawable::loadDispFromByteArray(bytes, version);
    }

    QByteArray m_fixedBytes;
    bool m_accept = true;
    int m_loads = 0;
};
