// Ui::CSolverStepsPageForm is the Steps & Iterations page that the Selka and
// Dravo solver dock forms share: the steps, time step, iterations, checkpoint
// interval and save directory, each a labelled editor, and the stop criteria
// on the residual drop. The solver's form says in which grid column the
// editors stand and lays out the stop criteria.
#pragma once

#include <QVector>

class CLineEdit;
class QCheckBox;
class QDoubleSpinBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class QToolBox;
class QWidget;

namespace Ui {

class CSolverStepsPageForm
{
public:
    virtual ~CSolverStepsPageForm() = default;

    QWidget* m_pStepsAndIterationsPage = nullptr;
    QGridLayout* stepsLayout = nullptr;
    QLabel* m_pStepsT = nullptr;
    QSpinBox* m_pStepsE = nullptr;
    QLabel* m_pTimeStepT = nullptr;
    CLineEdit* m_pTimeStepE = nullptr;
    QLabel* m_pIterationT = nullptr;
    QSpinBox* m_pIterationE = nullptr;
    QLabel* m_pSaveEveryT = nullptr;
    QSpinBox* m_pSaveEveryE = nullptr;
    QLabel* m_pSaveDirectoryT = nullptr;
    QLineEdit* m_pSaveDirectoryE = nullptr;
    QLabel* m_pStopCriteriaT = nullptr;
    QCheckBox* m_pNSResDropT = nullptr;
    QDoubleSpinBox* m_pNSResDropE = nullptr;

protected:
    struct SStepsPageLayout
    {
        // The object name of the page's grid.
        const char* grid;
        // The grid column of the editors; the labels stand in column 0.
        int editColumn;
        // Whether the save directory gets its clear button at once (else
        // the solver's form gives it one later, or none).
        bool directoryClearButton;
    };

    // The page built and appended to the tool box.
    void setupStepsPage(QToolBox* toolBox, const SStepsPageLayout& layout);
    // The page's texts, translated in context, with its tool box title.
    void retranslateStepsPage(QToolBox* toolBox, const char* context);
    // The editors of the page in keyboard order.
    QVector<QWidget*> stepsTabChain() const;
    // Places the stop-criteria heading, the residual-drop check box and its
    // value (all made) in rows 5 and 6 of the grid, and a closing spacer
    // in row 7.
    virtual void placeStopCriteria(QGridLayout* grid) = 0;
};

} // namespace Ui
