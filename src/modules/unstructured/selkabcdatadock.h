// CSelkaBCDataDock is the dock in which the user edits the boundary
// conditions of the blocks of a Selka case (or of an unstructured CGNS case):
// their type, wall-distance flag and flow condition. The Selka and CGNS
// Unstructured modules each make one; the main window adds it hidden.
#pragma once

#include "docks/dockwidget.h"

namespace Ui {
class CSelkaBCDataDock;
}

class CSelkaBCDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // Builds the form; the dock edits no boundary condition yet.
    explicit CSelkaBCDataDock(QWidget* parent);
    ~CSelkaBCDataDock() override;

private:
    Ui::CSelkaBCDataDock* m_pUi = nullptr;
};
