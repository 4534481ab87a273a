// CCollarDataDock: the collar panel's form.
#include "modules/nubra/docks/collardatadock.h"

#include "modules/nubra/docks/collardatadockform.h"

#include <memory>

CCollarDataDock::CCollarDataDock(QWidget* parent)
    : QDockWidget(parent)
{
    auto form = std::make_unique<Ui_CCollarDataDock>();
    form->setupUi(this);
    ui = form.release();
}

CCollarDataDock::~CCollarDataDock()
{
    delete ui;
}
