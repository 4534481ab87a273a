// CISOSurfaceDataDock edits one iso-surface of a simulation: the variable
// whose level set it is, the level on a slider between the variable's
// minimum and maximum, the variable and colormap that colour it, its
// transparency, and the items it cuts, which grow by drops from the item
// panel. It binds to the iso-surface double-clicked last and keeps, per view
// and simulation, the one it was bound to.
#pragma once

#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"
#include "docks/internal/selectablebinding.h"
#include "docks/internal/transparencyeditor.h"

#include <QList>
#include <QVector>

class CISOSurfaceSelectable;
class CLineEdit;
class CSingleSlider;
class CTableWidget;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidgetItem;

class CISOSurfaceDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CISOSurfaceDataDock(QWidget* parent = nullptr);
    ~CISOSurfaceDataDock() override;

    void initializeData();
    // Forgets the iso-surface of the bound pair and hides, keeping the editors.
    void hideDock() override;
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Items dragged from the item panel of the bound simulation become subjects.
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;

    void clearData();
    void updateData();
    void refreshTitle();
    // The iso variable's range, the iso value kept inside it, the slider and
    // the three value edits.
    void refreshRange();
    void refreshItemList();

    qint64 getViewId() const { return m_binding.viewId(); }
    qint64 getSimulationId() const { return m_binding.simulationId(); }
    qint64 getISOSurfaceId() const { return m_binding.selectableId(); }
    // The subject item of each shown table item, at the same positions.
    const QVector<qint64>& getItemIdList() const { return m_itemIdList; }
    const QList<QTableWidgetItem*>& getTableItemList() const { return m_tableItemList; }

    QLabel* m_pVariableT = nullptr;
    QLineEdit* m_pVariableE = nullptr;
    QPushButton* m_pVariableB = nullptr;
    QLabel* m_pColorVariableT = nullptr;
    QLineEdit* m_pColorVariableE = nullptr;
    QPushButton* m_pColorVariableB = nullptr;
    QPushButton* m_pColormapB = nullptr;
    CSingleSlider* m_pValueSlider = nullptr;
    QLabel* m_pValueMinT = nullptr;
    QLabel* m_pValueCurT = nullptr;
    QLabel* m_pValueMaxT = nullptr;
    CLineEdit* m_pValueMinE = nullptr;
    CLineEdit* m_pValueCurE = nullptr;
    CLineEdit* m_pValueMaxE = nullptr;
    QLabel* m_pTransparencyT = nullptr;
    QSlider* m_pTransparencySlider = nullptr;
    QSpinBox* m_pTransparencySpinBox = nullptr;
    CTableWidget* m_pItemList = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QAction* actionModify_Items = nullptr;

    // Its other overload is the base's.
    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotDeleteItem(QList<QTableWidgetItem*> pItemList, qint64 nId);
    void SlotRefreshRelativeLists();
    void SlotSelectableChanged(ISelectable* pSelectable) override;
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 nId);
    void SlotValueChanged(double dValue);
    void on_m_pVariableB_clicked();
    void on_m_pColorVariableB_clicked();
    void on_m_pColormapB_clicked();
    void on_m_pCloseB_clicked();
    void on_m_pValueMinE_editingFinished();
    void on_m_pValueCurE_editingFinished();
    void on_m_pValueMaxE_editingFinished();
    void SlotTransparencyChanged(int nValue);
    void SlotTransparencySliderReleased();
    void on_actionModify_Items_triggered();

protected:
    void createWidgets() override;

private:
    void createForm();
    CISOSurfaceSelectable* boundISOSurface() const;

    CSelectableBinding m_binding;
    QList<QTableWidgetItem*> m_tableItemList;
    QVector<qint64> m_itemIdList;
    bool m_bUpdating = false;
    CTransparencyEditor m_transparency;
};
