// CUnstructuredBCDataDock is what the Selka and Dravo boundary-condition docks
// share: the BCs bound per simulation (kept while the dock stays open, taken
// again when the simulation is shown again), the double-click and deletion of
// BC faces, the title with its "Multiple Selection" link, the Close button,
// and the transparency and colormap of the selected faces in their view.
// Each solver's dock fills its own form with the selected BCs' values
// (updateData) and says which simulations it serves.
#pragma once

#include "docks/dockwidget.h"
#include "docks/internal/transparencyeditor.h"
#include "modules/unstructured/common/internal/bcdockselection.h"

#include <QVector>

class ISimulation;
class QAbstractButton;
class QLabel;
class QSlider;
class QSpinBox;

class CUnstructuredBCDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // One BC: its block item and its id under the block's "BC".
    using BCReference = bcdock::SBCReference;

    explicit CUnstructuredBCDataDock(QWidget* parent);

    // Binds to the BCs kept for the simulation, or to none.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets every kept selection and hides.
    void hideDock() override;
    // Shows the selected BCs, or clears and disables the panel.
    virtual void updateData() = 0;
    void refreshTitle();

    qint64 getSimulationId() const { return m_nSimulationId; }
    qint64 getViewId() const { return m_nViewId; }
    QVector<BCReference> getSelection() const { return m_selection; }
    QLabel* getTitleLabel() const { return m_pTitleLabel; }
    // The title's "Multiple Selection" link: a box listing the selected BCs.
    // A plain member, connected to the title label by hand: the label bears
    // another name, so the name-based connection has nothing to match.
    void on_m_pViewSelectedT_clicked();

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotRefreshAll() override;
    void on_m_pCloseB_clicked();
    void SlotTransparencyChanged(int value);
    void SlotTransparencySliderReleased();
    void on_m_pColormapB_clicked();

protected:
    // Whether the dock edits the BCs of that simulation's kind.
    virtual bool servesSimulation(qint64 simulationId) const = 0;
    void readPutOffPanel() override { updateData(); }
    ISimulation* boundSimulation() const;
    // Forgets every binding and kept selection (not while widgets put off
    // are built), and ties the form's transparency slider and spin box to
    // the selected faces.
    void resetBinding(QSlider* transparencySlider, QSpinBox* transparencySpinBox);
    // The title label with its "Multiple Selection" link, made once.
    void makeTitleLabel(const QString& objectName);
    // In a bound view, the transparency row from the first selected BC's
    // face and the colormap button's icon from the face's colormap.
    void showFaceLook(QAbstractButton* colormapButton);

    bcdock::CSelectionMemory m_memory;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    QVector<BCReference> m_selection;
    bool m_bUpdating = false;

private:
    QSlider* m_pTransparencySlider = nullptr;
    QSpinBox* m_pTransparencySpinBox = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    CTransparencyEditor m_transparency;
};
