// Ui::CUnstructuredSolverDataDock is what the Selka and Dravo solver dock
// forms share around their own pages: the dock's contents with its tool box
// and Close button, the Steps & Iterations, Output, Table, Log and Reference
// Values pages, the dock's name, size and title, the keyboard order of the
// shared pages and the last touches after the texts are set.
#pragma once

#include "modules/unstructured/common/internal/solverfilepagesform.h"
#include "modules/unstructured/common/internal/solverreferencepageform.h"
#include "modules/unstructured/common/internal/solverstepspageform.h"

#include <QVector>

class QDockWidget;
class QGridLayout;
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
    // The spacers each side of Close.
    QSpacerItem* horizontalSpacer = nullptr;
    QPushButton* m_pCloseB = nullptr;
    QSpacerItem* horizontalSpacer_2 = nullptr;

protected:
    // context is the dock's object name and translation context.
    explicit CUnstructuredSolverDataDock(const char* context);

    // The dock's own name, size and title, without the form.
    static void setupDock(QDockWidget* dock, const char* context, int width);
    // The dock's contents widget and its grid (named gridName), without
    // margins.
    void setupContents(const char* gridName);
    // The tool box on the contents widget, not yet in the grid.
    void setupToolBox();
    // The title, Close and the shared pages' texts.
    void retranslateSharedPages(QDockWidget* dock);
    // The file pages (Table left out), the reference values and Close, in
    // keyboard order.
    QVector<QWidget*> closingTabChain() const;
    // Each widget follows the one before it in keyboard order.
    static void setTabChain(const QVector<QWidget*>& chain);
    // After the texts: the tool box opens at page and the file pages at
    // their Data tabs; the dock's slots are connected by name.
    void finishSetup(QDockWidget* dock, int page);

    const char* context() const { return m_context; }

private:
    const char* m_context;
};

} // namespace Ui
