// CExpressionDialog defines a calculated variable: the user names it, writes
// its formula in the field-expression language with variable references from
// a list and functions from buttons, and sees at once whether the formula can
// be stored and what it yields. It also shows a variable read-only.
#pragma once

#include "core/coreenums.h"
#include "variables/expressionvariable.h"

#include <QDialog>
#include <QVector>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class QVBoxLayout;

class CExpressionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CExpressionDialog(QWidget* parent);

    // Prepares the dialog for a new (-1) or an existing variable; the caller
    // then runs exec(). Accepted means the variable was stored.
    void editSimulationVariableId(qint64 simulationId, VariablePosition_e position, qint64 variableId,
                                  bool readOnly);
    // The variable being edited; after a successful store, the stored one.
    qint64 getVariableId() const { return m_nVariableId; }

    void updateVariableList();
    void addText(QString text, qint64 back);
    // The reason the formula cannot be stored, empty when it can.
    QString checkExpression(int& rank, bool& usesGradients);
    void buildOperatorButtons();

public slots:
    void updateResultPreview();

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pSimulationCompareCB_clicked();
    void on_m_pTimeCompareCB_clicked();
    void on_m_pInputTree_itemActivated(QTreeWidgetItem* item, int column);
    void on_m_pDevideB_clicked();
    void on_m_pMultiplyB_clicked();
    void on_m_pMinusB_clicked();
    void on_m_pPlusB_clicked();
    void on_m_pPiB_clicked();
    void on_m_pOpenBracketB_clicked();
    void on_m_pCloseBracketB_clicked();
    void on_m_pSqrtB_clicked();
    void on_m_pPowB_clicked();
    void on_m_pExpB_clicked();
    void on_m_pSinB_clicked();
    void on_m_pCosB_clicked();
    void on_m_pTanB_clicked();
    void on_m_pLogB_clicked();
    void on_m_pAbsB_clicked();
    void on_m_pMinB_clicked();
    void on_m_pMaxB_clicked();
    void on_m_pCeilB_clicked();
    void on_m_pFloorB_clicked();

private:
    void setUpForm();

    // Form.
    QLabel* m_pVariableNameT = nullptr;
    QLineEdit* m_pVariableNameE = nullptr;
    QTreeWidget* m_pInputTree = nullptr;
    QCheckBox* m_pSimulationCompareCB = nullptr;
    QCheckBox* m_pTimeCompareCB = nullptr;
    QTextEdit* m_pExpressionT = nullptr;
    QLabel* m_pResultT = nullptr;
    QVBoxLayout* m_pOperatorsL = nullptr;
    QGroupBox* m_pMathGB = nullptr;
    QPushButton* m_pCancelB = nullptr;
    QPushButton* m_pOKB = nullptr;

    qint64 m_nSimulationId = -1;
    VariablePosition_e m_position = POSITION_NODES;
    qint64 m_nVariableId = -1;
    // Variables listed for reference, in listing order.
    QVector<qint64> m_offeredIdList;
    SExpressionNameList m_nameList;
    // Function groups that start hidden.
    QVector<QGroupBox*> m_advancedBoxList;
};
