// CVertexDataDock: the dock's frame, titled "Vertex".
#include "modules/nubra/vertexdatadock.h"

CVertexDataDock::CVertexDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CVertexDataDock"));
    setWindowTitle(QStringLiteral("Vertex"));
}

CVertexDataDock::~CVertexDataDock() = default;
