// CDravoBCDataDock is the dock in which the user edits the thermal boundary
// conditions of the blocks of a Dravo case: their type, wall sub-type and
// thirteen boundary parameters, for one BC or several at once (a value that
// differs among them shows as mixed), each change written to every selected
// BC and every occurrence of its block in one undo step; and the
// transparency and colormap of the selected faces in their view. The Dravo
// module makes it; the main window adds it hidden. It keeps, per simulation,
// the BCs opened last there.
#pragma once

#include "docks/dockwidget.h"
#include "docks/internal/transparencyeditor.h"
#include "modules/unstructured/dravoenums.h"
#include "modules/unstructured/internal/bcdockselection.h"

#include <QList>
#include <QStringList>
#include <QVector>

class CDravoUnsBlock;
class CLineEdit;
class ISimulation;
class QLabel;

namespace Ui {
class CDravoBCDataDock;
}

class CDravoBCDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // One BC: its block item and its id under the block's "BC".
    using BCReference = bcdock::SBCReference;

    explicit CDravoBCDataDock(QWidget* parent);
    ~CDravoBCDataDock() override;

    void initializeData();
    // Binds to the BCs kept for the simulation, or to none.
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets every kept selection and hides.
    void hideDock() override;
    // Shows the selected BCs, or clears and disables the panel.
    void updateData();
    // Empties the parameter editors and leaves the edit handlers blocked
    // until a refill finds BCs.
    void clearData();
    void refreshTitle();
    // Sub-type row of the current type; apply stores its first sub-type.
    void refreshSubType(bool apply);

    // Values over the selection: 4 (type) and 0 (sub-type) say none; a
    // parameter reads 999999 when not set or missing and the lowest double
    // when it differs.
    int getBCType() const;
    int getBCSubType() const;
    double getBCParameter(const QString& name) const;
    // Writes one parameter (empty text: not set) to every selected BC and
    // every occurrence of its block in one undo step; a text that is no
    // finite number, or a value all of them have, writes nothing.
    void setBCParameter(const QString& name, const QString& text);

    // The "Multiple Selection" link: a box listing the selected BCs.
    void on_m_pViewSelectedT_clicked();

    qint64 getSimulationId() const { return m_nSimulationId; }
    qint64 getViewId() const { return m_nViewId; }
    QVector<BCReference> getSelection() const { return m_selection; }
    QLabel* getTitleLabel() const { return m_pViewSelectedT; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable);
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables);
    void SlotSelectableDeleted(ISelectable* selectable);
    void SlotRefreshAll();
    void on_m_pTypeCB_currentIndexChanged(int index);
    // The field rules: the editors a wall sub-type, or 2D, uses stay; every
    // other one is emptied, disabled and (unless filling) erased.
    void enableFieldsInParametersTab(DravoBCSubType_e subType);
    void changeVisibilityOfFields(QList<CLineEdit*>& enabled, QList<CLineEdit*>& all, QList<QString>& names);
    void enableFieldsOf2D();
    void disableAll();
    void on_m_pSubTypeCB_currentIndexChanged(int index);
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pRobin_AE_editingFinished();
    void on_m_pRobin_GE_editingFinished();
    void on_m_pQsE_editingFinished();
    void on_m_pRadEqE_editingFinished();
    void on_m_pTInfE_editingFinished();
    void on_m_pConvE_editingFinished();
    void on_m_pHrE_editingFinished();
    void on_m_pLambdaE_editingFinished();
    void on_m_pNodeXE_editingFinished();
    void on_m_pNodeYE_editingFinished();
    void on_m_pNodeZE_editingFinished();
    void on_m_pCloseB_clicked();
    void SlotTransparencyChanged(int value);
    void SlotTransparencySliderReleased();
    void on_m_pColormapB_clicked();

private:
    ISimulation* boundSimulation() const;
    CDravoUnsBlock* blockOf(qint64 blockId) const;
    bool exists(const BCReference& reference) const;
    // The block's occurrences that an edit of the reference reaches.
    QVector<CDravoUnsBlock*> occurrencesOf(ISimulation* simulation, const BCReference& reference) const;
    // An editor's handler: writes its parameter only when the user changed
    // its text since the dock filled it.
    void editorFinished(int position);
    void setPanelEnabled(bool enabled);

    Ui::CDravoBCDataDock* m_pUi = nullptr;
    bcdock::CSelectionMemory m_memory;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    QVector<BCReference> m_selection;
    bool m_bUpdating = false;
    QList<CLineEdit*> m_editList;
    QList<QString> m_parameterNameList;
    QLabel* m_pViewSelectedT = nullptr;
    CTransparencyEditor m_transparency;
};
