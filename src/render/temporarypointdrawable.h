// CTemporaryPointDrawable is a point marker that, once shown, reports itself
// visible for a fixed time and then hides itself.
#pragma once

#include "render/pointdrawable.h"

class CTemporaryPointDrawable : public CPointDrawable
{
    Q_OBJECT

public:
    // Milliseconds since the epoch.
    using Clock = qint64 (*)();

    CTemporaryPointDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);

    // Showing restarts the clock.
    void setVisible(bool visible) override;
    // Visible while less than the duration has passed since it was shown;
    // force-invisible is not consulted.
    bool getVisible() override;

    // The clock the markers read; null restores the system clock.
    static void setClock(Clock clock);

    qint64 m_nVisibleDuration = 500;
    qint64 m_nShownAt = 0;

private:
    static qint64 now();
};
