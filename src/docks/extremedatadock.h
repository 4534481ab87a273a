// CExtremeDataDock shows and edits the extreme points of a scalar.
// This is its least form: the place, title and answers the main window relies on.
#pragma once

#include "docks/dockwidget.h"

class CExtremeDataDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CExtremeDataDock(QWidget* parent = nullptr);
};
