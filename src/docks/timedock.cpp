// CTimeDock: its place, title and answers to the main window.
#include "docks/timedock.h"

CTimeDock::CTimeDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CTimeDock"));
    setWindowTitle(QStringLiteral("Time"));
}

bool CTimeDock::getIsSelectableReceiver() const
{
    return false;
}

void CTimeDock::hideDock() {}
