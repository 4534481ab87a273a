// The temporary marker's clock-driven visibility.
#include "render/temporarypointdrawable.h"

#include <QDateTime>

namespace
{
CTemporaryPointDrawable::Clock s_clock = nullptr;
} // namespace

CTemporaryPointDrawable::CTemporaryPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CPointDrawable(simulationId, viewId, itemId)
{
    m_nVisibleDuration = 500;
    m_nShownAt = 0;
}

void CTemporaryPointDrawable::setClock(Clock clock)
{
    s_clock = clock;
}

qint64 CTemporaryPointDrawable::now()
{
    return s_clock ? s_clock() : QDateTime::currentMSecsSinceEpoch();
}

void CTemporaryPointDrawable::setVisible(bool visible)
{
    m_bVisible = visible;
    if (visible)
        m_nShownAt = now();
}

bool CTemporaryPointDrawable::getVisible()
{
    // Expiry takes effect when someone asks: the first query at or past the duration clears
    // m_bVisible, and later queries skip the clock. Shown at 1000 with a duration of 500, a query
    // at 1499 gives true, at 1500 false.
    if (m_bVisible)
        m_bVisible = now() - m_nShownAt < m_nVisibleDuration;
    return m_bVisible;
}
