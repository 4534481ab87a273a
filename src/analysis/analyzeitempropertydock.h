// CAnalyzeItemPropertyDock is the dock in which the user edits one analysis
// item, its data sources and their filters. This is its least form: the dock
// as the main window and the analysis window place it, following the id of
// the active analysis item.
#pragma once

#include "docks/dockwidget.h"

class CAnalyzeItemPropertyDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CAnalyzeItemPropertyDock(QWidget* parent = nullptr);
    // Forgets the active item and hides.
    void hideDock() override;
    // The selectable manager's notifications are not for this dock.
    bool getIsSelectableReceiver() const override;
    qint64 getAnalyzeItemId() const { return m_nAnalyzeItemId; }

public slots:
    void SlotAnalyzeItemActivated(qint64 nAnalyzeItemId);

private:
    qint64 m_nAnalyzeItemId = -1;
};
