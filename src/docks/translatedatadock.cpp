// CTranslateDataDock: its place, title and answers to the main window.
#include "docks/translatedatadock.h"

CTranslateDataDock::CTranslateDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CTranslateDataDock"));
    setWindowTitle(QStringLiteral("Translate Items"));
}

bool CTranslateDataDock::getIsSelectableReceiver() const
{
    return false;
}
