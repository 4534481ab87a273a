// CSelkaUnsBlockDataDock is the dock that shows one block of a Selka case
// (or of an unstructured CGNS case) and edits its grid scale. The Selka and
// CGNS Unstructured modules each make one; the main window adds it hidden.
#pragma once

#include "docks/dockwidget.h"

namespace Ui {
class CSelkaUnsBlockDataDock;
}

class CSelkaUnsBlockDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // Builds the form; the dock shows no block yet.
    explicit CSelkaUnsBlockDataDock(QWidget* parent);
    ~CSelkaUnsBlockDataDock() override;

private:
    Ui::CSelkaUnsBlockDataDock* m_pUi = nullptr;
};
