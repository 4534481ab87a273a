// CVariableDialog lists the variables of a simulation, grouped and sorted, to
// pick one of them, and creates, edits, shows and deletes calculated variables
// through the expression dialog. Callers read m_nVariableId after an accepted
// dialog (-1: no variable).
#pragma once

#include <QDialog>
#include <QVector>

class QAction;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CVariableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CVariableDialog(QWidget* parent);

    void setSimulationId(qint64 simulationId);
    // True shows Close alone; false shows Cancel and OK.
    void setEditMode(bool manage);
    // Shows (or hides) a None button that chooses no variable.
    void setAllowNone(bool allow);
    // Chooses the listed variable whose name equals the item's column-0 text,
    // ignoring case; without a match the choice stays.
    void setVariableId(QTreeWidgetItem* item);
    void refreshVariableList();
    void updateEditButtonLabel();
    void editVariable(qint64 id);
    static bool isPassFilter(const QString& filter, const QString& text);

    // The chosen variable.
    qint64 m_nVariableId = -1;
    // Type filter: -1 every type, else only variables of that type (0 scalar, 1 vector).
    qint64 m_nVariableType = -1;

private slots:
    void on_m_pDeleteB_clicked();
    void on_m_pEditB_clicked();
    void on_m_pCreateB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCloseB_clicked();
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pVariableTree_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_m_pVariableTree_itemSelectionChanged();

private:
    void setUpForm();
    // The id of the one selected row when it is a listed row, else -1.
    qint64 selectedListedId() const;

    // Form.
    QAction* actionConstant_Variable = nullptr;
    QAction* actionCell_Center_Variable = nullptr;
    QAction* actionVertex_Variable = nullptr;
    QLineEdit* m_pFilterE = nullptr;
    QTreeWidget* m_pVariableTree = nullptr;
    QPushButton* m_pDeleteB = nullptr;
    QPushButton* m_pEditB = nullptr;
    QPushButton* m_pCreateB = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;
    class QGridLayout* m_pBottomLayout = nullptr;

    qint64 m_nSimulationId = -1;
    // The variable rows and their ids, in the order they were added.
    QVector<qint64> m_listedIdList;
    QVector<QTreeWidgetItem*> m_listedRowList;
    QPushButton* m_pNoneB = nullptr;
};
