// CMirrorDataDock: its place, title and answers to the main window.
#include "docks/mirrordatadock.h"

CMirrorDataDock::CMirrorDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CMirrorDataDock"));
    setWindowTitle(QStringLiteral("Mirror Items"));
}

bool CMirrorDataDock::getIsSelectableReceiver() const
{
    return false;
}
