// CExtremeDataDock shows and styles one extreme point: for the minimum and
// the maximum of its variable over its subjects, the subject that holds it,
// its coordinates, its grid indices on structured grids and the value; the
// marker size, colours and switches; the subjects, which grow by drops from
// the item panel; and "Add Point", which makes a further extreme point. It
// binds to the extreme point double-clicked last and keeps, per view and
// simulation, the one it was bound to.
#pragma once

#include "dialogs/mimedatahandler.h"
#include "docks/dockwidget.h"
#include "docks/internal/selectablebinding.h"

#include <QList>
#include <QVector>

class CExtremePointSelectable;
class CTableWidget;
class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidgetItem;

class CExtremeDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CExtremeDataDock(QWidget* parent = nullptr);
    ~CExtremeDataDock() override;

    void initializeData();
    // Forgets the extreme point of the bound pair and hides, keeping the editors.
    void hideDock() override;
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Selectables dragged from the item panel of the bound simulation become subjects.
    void handleMimeData(qint64 nId, const QMimeData* pMimeData) override;

    void clearData();
    void updateData();
    void refreshTitle();
    // The variable and the two group boxes.
    void updateExtremeSubject();
    void refreshSubjectList();
    void enablePanel(bool on);
    static void updateColorButton(QPushButton* button, const QColor& color);

    qint64 getViewId() const { return m_binding.viewId(); }
    qint64 getSimulationId() const { return m_binding.simulationId(); }
    qint64 getExtremePointId() const { return m_binding.selectableId(); }
    // The subject of each shown table item, at the same positions.
    const QVector<qint64>& getSubjectIdList() const { return m_subjectIdList; }
    const QList<QTableWidgetItem*>& getTableItemList() const { return m_tableItemList; }

    QWidget* m_pPanel = nullptr;
    QLabel* m_pVariableT = nullptr;
    QLineEdit* m_pVariableE = nullptr;
    QPushButton* m_pVariableB = nullptr;
    QGroupBox* m_pMinGroupBox = nullptr;
    QLabel* label_min_item = nullptr;
    QLineEdit* m_pMinItemE = nullptr;
    QLabel* m_pMinXYZLabel = nullptr;
    QLineEdit* m_pMinXE = nullptr;
    QLineEdit* m_pMinYE = nullptr;
    QLineEdit* m_pMinZE = nullptr;
    QLabel* m_pMinIJKLabel = nullptr;
    QLineEdit* m_pMinIE = nullptr;
    QLineEdit* m_pMinJE = nullptr;
    QLineEdit* m_pMinKE = nullptr;
    QLabel* m_pMinValueLabel = nullptr;
    QLineEdit* m_pMinValueE = nullptr;
    QGroupBox* m_pMaxGroupBox = nullptr;
    QLabel* label_max_item = nullptr;
    QLineEdit* m_pMaxItemE = nullptr;
    QLabel* m_pMaxXYZLabel = nullptr;
    QLineEdit* m_pMaxXE = nullptr;
    QLineEdit* m_pMaxYE = nullptr;
    QLineEdit* m_pMaxZE = nullptr;
    QLabel* m_pMaxIJKLabel = nullptr;
    QLineEdit* m_pMaxIE = nullptr;
    QLineEdit* m_pMaxJE = nullptr;
    QLineEdit* m_pMaxKE = nullptr;
    QLabel* m_pMaxValueLabel = nullptr;
    QLineEdit* m_pMaxValueE = nullptr;
    QHBoxLayout* m_pAppearanceLayout = nullptr;
    QLabel* m_pSizeLabel = nullptr;
    QDoubleSpinBox* m_pSizeSB = nullptr;
    QPushButton* m_pMinColorB = nullptr;
    QPushButton* m_pMaxColorB = nullptr;
    QCheckBox* m_pShowMinCB = nullptr;
    QCheckBox* m_pShowMaxCB = nullptr;
    QCheckBox* m_pShowLabelCB = nullptr;
    CTableWidget* m_pItemList = nullptr;
    QPushButton* m_pAddPointB = nullptr;
    QPushButton* m_pCloseB = nullptr;

    // Its other overload is the base's.
    using CDockWidget::SlotSelectableDoubleClicked;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotSelectableChanged(ISelectable* pSelectable) override;
    void SlotDeleteItem(QList<QTableWidgetItem*> pItemList, qint64 nId);
    void SlotRefreshRelativeLists();
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 nId);
    void on_m_pVariableB_clicked();
    void on_m_pCloseB_clicked();
    void on_m_pAddPointB_clicked();
    void on_m_pMinColorB_clicked();
    void on_m_pMaxColorB_clicked();
    void on_m_pSizeSB_valueChanged(double dValue);
    void on_m_pShowLabelCB_toggled(bool bChecked);
    void on_m_pShowMinCB_toggled(bool bChecked);
    void on_m_pShowMaxCB_toggled(bool bChecked);

protected:
    void createWidgets() override;
    void readPutOffPanel() override;

private:
    // The edits of one group box, minimum or maximum.
    struct SLocationEdits
    {
        QGroupBox* box = nullptr;
        QLineEdit* item = nullptr;
        QLabel* xyzLabel = nullptr;
        QLineEdit* xyz[3] = {nullptr, nullptr, nullptr};
        QLabel* ijkLabel = nullptr;
        QLineEdit* ijk[3] = {nullptr, nullptr, nullptr};
        QLabel* valueLabel = nullptr;
        QLineEdit* value = nullptr;
    };

    void createForm();
    SLocationEdits createLocationBox(const QString& stem, const QString& title);
    SLocationEdits locationEdits(qint64 op) const;
    CExtremePointSelectable* boundExtremePoint() const;
    void pickColor(bool maximum);

    CSelectableBinding m_binding;
    QList<QTableWidgetItem*> m_tableItemList;
    QVector<qint64> m_subjectIdList;
    bool m_bUpdating = false;
};
