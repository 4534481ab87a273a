// CEnvelopeDataDock: the dock's frame, titled "Envelope".
#include "modules/nubra/envelopedatadock.h"

CEnvelopeDataDock::CEnvelopeDataDock(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CEnvelopeDataDock"));
    setWindowTitle(QStringLiteral("Envelope"));
}

CEnvelopeDataDock::~CEnvelopeDataDock() = default;
