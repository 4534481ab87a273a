// CSelkaBCDataDock: construction and destruction of the boundary-condition
// dock.
#include "modules/unstructured/selkabcdatadock.h"

#include "ui_selkabcdatadock.h"

CSelkaBCDataDock::CSelkaBCDataDock(QWidget* parent)
    : CDockWidget(parent)
    , m_pUi(new Ui::CSelkaBCDataDock)
{
    // The form names the dock only when it has no name yet.
    m_pUi->setupUi(this);
}

CSelkaBCDataDock::~CSelkaBCDataDock()
{
    delete m_pUi;
}
