// CCollarDataDock is the panel that lays out the set-up of a collar grid
// between a primary and a secondary zone, and a preview of the result. It is
// a form only: nothing reads or writes its widgets.
#pragma once

#include <QDockWidget>

class Ui_CCollarDataDock;

class CCollarDataDock : public QDockWidget
{
    Q_OBJECT

public:
    explicit CCollarDataDock(QWidget* parent = nullptr);
    ~CCollarDataDock() override;

    // The form, for tests.
    Ui_CCollarDataDock* getForm() const { return ui; }

private:
    Ui_CCollarDataDock* ui = nullptr;
};
