// CFormationDataDock is the dock in which the user edits the formations of a
// Nubra case: one formation with its name, reference values, items inside and
// motion stages, or several at once, whose reference values it shows in common
// and writes to all. Each simulation keeps the formations last double-clicked
// in it.
#pragma once

#include "core/dvector3d.h"
#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"

#include <QHash>
#include <QList>
#include <QVector>

#include <functional>

class CFormation;
class CItem;
class ISimulation;
class QLineEdit;
class QTableWidgetItem;
class Ui_CFormationDataDock;

class CFormationDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CFormationDataDock(QWidget* parent = nullptr);
    ~CFormationDataDock() override;

    // Empties the memory and the current ids, wires the items table, clears.
    void initializeData();
    // Fills the panel for the edited formations.
    void updateData();
    void clearData();
    void refreshTitle();
    void enablePanel(bool enable);
    void refreshItemsInside();
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;
    // One to three numbers split at the separator, missing ones 0; empty text
    // is the unset point (999999 three times). Not ok for more than three
    // parts or a part that is not a finite number.
    DVector3D extractPoint(const QString& text, const QString& separator, bool& ok) const;
    // A picked point goes, as it is, to every edited formation.
    void handleMouseClick(DVector3D point, IVector3D index) override;
    void setSimulationId(qint64 simulationId);
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets the current simulation's list and hides; an armed pick stays.
    void hideDock() override;

    qint64 getCurrentSimulationId() const { return m_nSimulationId; }
    const QVector<qint64>& getEditedIdList() const { return m_editedIds; }
    const QVector<qint64>& getSimulationIdList() const { return m_simulationIds; }
    const QVector<QVector<qint64>>& getFormationIdLists() const { return m_formationIdLists; }
    // The form, for tests and the window's pictures.
    Ui_CFormationDataDock* getForm() const { return ui; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 nId);
    void SlotDeleteItem(QList<QTableWidgetItem*> pSelectedItems, qint64 nId);
    void SlotRefreshAll() override;

private slots:
    void on_m_pNameE_editingFinished();
    void on_m_pPositionE_editingFinished();
    void on_m_pCloseB_clicked();
    void on_m_pRefAreaE_editingFinished();
    void on_m_pRefLengthE_editingFinished();
    void on_m_pRefLengthB_clicked();
    void on_m_pRefPointE_editingFinished();
    void on_m_pRefPointB_clicked();
    void on_actionSelect_Items_triggered();
    void on_actionModify_Items_Inside_triggered();
    void on_m_pStagesE_valueChanged(int value);
    void on_m_pStageRemoveB_clicked();
    void on_m_pStageAddB_clicked();
    void on_m_pSpanStartE_editingFinished();
    void on_m_pSpanEndE_editingFinished();

private:
    ISimulation* currentSimulation() const;
    // The one edited formation, or null for none or several.
    CFormation* singleFormation() const;
    bool isEditableCase() const;
    // One undo step around the write into every edited formation that exists.
    void editFormations(const std::function<void(CFormation*)>& write);
    // Parses a point field, blanks first, then commas.
    bool readPoint(const QLineEdit* edit, DVector3D& point) const;
    void markPointField(QLineEdit* edit);
    void writePoint(QLineEdit* edit, const DVector3D& point);
    // Shows the text and remembers it as what the field shows unchanged.
    void showText(QLineEdit* edit, const QString& text);
    bool isUnchanged(const QLineEdit* edit) const;
    void writeSpan(bool start);
    // Enables the stage controls and sets the spin box for N stages.
    void setStageRange(qint64 count, int value);
    // The listed item of a table cell; -1 when the cell is not listed.
    qint64 listedItemId(QTableWidgetItem* cell) const;
    // Drops a closed case's kept formations; clears the panel when it showed
    // them.
    void forgetSimulation(qint64 simulationId);

    void createWidgets() override;
    void readPutOffPanel() override { updateData(); }

    CDockForm<Ui_CFormationDataDock> ui{this};
    QVector<qint64> m_simulationIds;
    QVector<QVector<qint64>> m_formationIdLists;
    qint64 m_nSimulationId = -1;
    QVector<qint64> m_editedIds;
    qint64 m_nPickTarget = 0;
    QVector<qint64> m_listedIds;
    QVector<QTableWidgetItem*> m_listedCells;
    bool m_bGuard = false;
    // The text each value field showed when it was last filled or written:
    // leaving a field with that text writes nothing.
    QHash<const QLineEdit*, QString> m_shownText;
};
