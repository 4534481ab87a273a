// Ui::CUnstructuredSolverDataDock is what the Selka and Dravo solver dock
// forms share around their own pages: the dock's contents with its tool box
// and Close button, the Steps & Iterations, Output, Table, Log and Reference
// Values pages, the dock's name, size and title, the keyboard order of the
// shared pages, the last touches after the texts are set, and the tables of
// grid cells that each solver lays its own pages out with.
#pragma once

#include "modules/unstructured/common/internal/solverfilepagesform.h"
#include "modules/unstructured/common/internal/solverreferencepageform.h"
#include "modules/unstructured/common/internal/solverstepspageform.h"

#include <QString>
#include <QVector>

#include <initializer_list>

class CLineEdit;
class QComboBox;
class QDockWidget;
class QGridLayout;
class QLabel;
class QLayout;
class QPushButton;
class QSpacerItem;
class QToolBox;
class QWidget;

namespace Ui {

class CUnstructuredSolverDataDock : public CSolverFilePagesForm,
                                    public CSolverReferencePageForm,
                                    public CSolverStepsPageForm
{
public:
    QWidget* dockWidgetContents = nullptr;
    // The tool box above the row of Close.
    QGridLayout* contentsLayout = nullptr;
    QToolBox* m_pToolBox = nullptr;
    // The row of Close beneath the tool box, with a spacer each side.
    QLayout* closeRow = nullptr;
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;

    // What the solvers' own first pages have alike: the flow or initial
    // condition with its pressure and temperature, the physical model with
    // its equation of state, the numerical scheme with its time marching,
    // method and relaxation, and the fourth page. Each form lays them out.
    QWidget* m_pFlowConditionPage = nullptr;
    QLabel* m_pFlowEntryT = nullptr;
    QLabel* m_pPressureT = nullptr;
    CLineEdit* m_pPressureE = nullptr;
    QLabel* m_pTemperatureT = nullptr;
    CLineEdit* m_pTemperatureE = nullptr;
    // The page's grid and the grid of its rows.
    QGridLayout* flowPageLayout = nullptr;
    QGridLayout* flowLayout = nullptr;
    QSpacerItem* verticalSpacer = nullptr;

    QWidget* m_pPhysicalModelPage = nullptr;
    QLabel* m_pEOST = nullptr;
    QComboBox* m_pEOSCB = nullptr;
    QSpacerItem* verticalSpacer_2 = nullptr;

    QWidget* m_pNumericalSchemePage = nullptr;
    QLabel* m_pTimeMarchingT = nullptr;
    QComboBox* m_pTimeMarchingCB = nullptr;
    QLabel* m_pMethodT = nullptr;
    QComboBox* m_pMethodCB = nullptr;
    QLabel* m_pUnderRelaxationT = nullptr;

    QWidget* m_pTurbulenceModelPage = nullptr;
    QSpacerItem* verticalSpacer_3 = nullptr;

    // What tells one solver's dock frame from another's.
    struct SFrame
    {
        // The dock's object name and translation context.
        const char* context;
        int width;
        // The object name of the contents' grid.
        const char* contentsGrid;
        // The tool box page that is open at first.
        int openPage;
    };

    // Builds the tree into the dock, sets the texts and connects the dock's
    // slots by name.
    void setupUi(QDockWidget* dock);
    // Every text, placeholder and tip; combo entries by index, none added.
    virtual void retranslateUi(QDockWidget* dock) = 0;

protected:
    // The solver's frame.
    virtual const SFrame& frame() const = 0;
    // The dock's own name, size and title, without the form.
    static void setupDock(QDockWidget* dock, const SFrame& frame);
    // The solver's pages in the tool box, the row of Close, the keyboard
    // order, and the contents set into the dock.
    virtual void setupPages(QDockWidget* dock) = 0;
    // The tool box on the contents widget, not yet in the grid.
    void setupToolBox();
    // A new page of the tool box with that object name.
    static QWidget* makePage(const char* name);
    // The page appended to the tool box with that icon; its title comes
    // with the texts.
    void addPage(QWidget* page, const char* icon);
    // The flow page appended with its rows' grid above a spacer.
    void addFlowPage();
    // The Output, Table and Log pages and then the Reference Values page,
    // their grids named as given.
    void setupClosingPages(const SPageLayoutNames& output, const SPageLayoutNames& table, const SPageLayoutNames& log,
                           const char* reference);
    // The title, Close and the shared pages' texts.
    void retranslateSharedPages(QDockWidget* dock);
    // The file pages (Table left out), the reference values and Close, in
    // keyboard order.
    QVector<QWidget*> closingTabChain() const;
    // Each widget follows the one before it in keyboard order.
    static void setTabChain(const QVector<QWidget*>& chain);
    // One cell of a page's grid: the widget, its row and column, and how
    // many rows and columns it spans.
    struct SCell
    {
        QWidget* widget;
        int row;
        int column;
        int rowSpan = 1;
        int columnSpan = 1;
    };
    // The cells laid into the grid in the order given. The widgets are made
    // where the cells are written, so they are made in that order too.
    static void placeCells(QGridLayout* grid, std::initializer_list<SCell> cells);
    // The editor with the clear button it owns.
    template <typename T>
    static T* clearable(T* edit)
    {
        edit->setClearButtonEnabled(true);
        return edit;
    }
    template <typename T>
    static T* named(T* object, const char* name)
    {
        object->setObjectName(QString::fromLatin1(name));
        return object;
    }
    // A text of the form, translated in the dock's context.
    QString tr(const char* text) const;
    // The combo's entries' texts, translated, by index.
    void setEntries(QComboBox* combo, std::initializer_list<const char*> texts) const;
};

} // namespace Ui
