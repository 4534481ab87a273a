// CSolverScopeDialog is the modal dialog in which the user picks the
// parameters that one output, table or log file entry of an unstructured
// solver case writes. It shows a checkable tree of scope, block and
// boundary-condition groups with the parameters of each scope as leaves,
// pre-checks the entry's stored choices and on OK hands back the checked
// parameters, each with its scope triple (scope, block id, BC id; 999999
// where a component does not apply). It only reads the case; the caller
// stores the result. Each solver derives a thin dialog that names its form
// and its scope table.
#pragma once

#include "core/ivector3d.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

struct SSolverScopeTable;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CSolverScopeDialog : public QDialog
{
    Q_OBJECT

public:
    // The form's widgets, named as the slots below expect.
    struct Form
    {
        QGridLayout* gridLayout_2 = nullptr;
        QLabel* m_pHeadlineT = nullptr;
        QLineEdit* m_pFilterE = nullptr;
        QTreeWidget* m_pDataTree = nullptr;
        QGridLayout* gridLayout = nullptr;
        QPushButton* m_pUncheckB = nullptr;
        QPushButton* m_pCheckB = nullptr;
        QPushButton* m_pCancelB = nullptr;
        QPushButton* m_pOKB = nullptr;
    };

    // Builds the form with the object name and translation context given.
    CSolverScopeDialog(const SSolverScopeTable& table, const char* context, QWidget* parent);
    ~CSolverScopeDialog() override;

    // Fills the tree for the file entry at position fileIndex of the list
    // that kind (1 output, 3 log, 5 table parameters) names. A non-empty
    // scopeInfoList shows only the scope of its first triple, and its block
    // triples narrow the blocks listed. Nothing happens for an unknown
    // simulation.
    void initializeData(qint64 simulationId, qint64 fileIndex, qint64 kind, const QVector<IVector3D>& scopeInfoList);

    // The result after OK: the checked leaves in reverse tree order, then the
    // stored choices that pre-checked no leaf, in stored order.
    QStringList getParameterList() const { return m_selectedParameterList; }
    QVector<IVector3D> getScopeInfoList() const { return m_selectedScopeInfoList; }

    const Form& form() const { return m_ui; }

    QStringList m_selectedParameterList;
    QVector<IVector3D> m_selectedScopeInfoList;

private slots:
    void on_m_pCancelB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pDataTree_itemClicked(QTreeWidgetItem* item, int column);
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pCheckB_clicked();
    void on_m_pUncheckB_clicked();

private:
    void setupForm(const char* context);
    void updateParentCheckState(QTreeWidgetItem* item);
    void updateChildrenCheckState(QTreeWidgetItem* item, Qt::CheckState state);
    void applyFilter(QTreeWidgetItem* item, const QString& text);
    void setSelectedState(Qt::CheckState state);
    QTreeWidgetItem* addGroup(QTreeWidgetItem* parent, const QString& name, const QIcon& icon);

    const SSolverScopeTable& m_table;
    Form m_ui;
    bool m_bUpdating = false;
    QVector<QTreeWidgetItem*> m_parameterItemList;
    QVector<IVector3D> m_parameterScopeInfoList;
    // The stored choices that pre-checked no leaf, kept by OK.
    QStringList m_keptParameterList;
    QVector<IVector3D> m_keptScopeInfoList;
};
