// CSelkaUnsBlockDataDock: construction and destruction of the block dock.
#include "modules/unstructured/selkaunsblockdatadock.h"

#include "ui_selkaunsblockdatadock.h"

CSelkaUnsBlockDataDock::CSelkaUnsBlockDataDock(QWidget* parent)
    : CDockWidget(parent)
    , m_pUi(new Ui::CSelkaUnsBlockDataDock)
{
    m_pUi->setupUi(this);
}

CSelkaUnsBlockDataDock::~CSelkaUnsBlockDataDock()
{
    delete m_pUi;
}
