// CFanDataDock: the dock's frame, titled "Fan".
#include "modules/nubra/fandatadock.h"

CFanDataDock::CFanDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CFanDataDock"));
    setWindowTitle(QStringLiteral("Fan"));
}

CFanDataDock::~CFanDataDock() = default;
