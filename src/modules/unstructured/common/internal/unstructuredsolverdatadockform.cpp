// Ui::CUnstructuredSolverDataDock: the dock's frame, the shared pages' texts
// and keyboard order, and the last touches of the solver dock forms.
#include "modules/unstructured/common/internal/unstructuredsolverdatadockform.h"

#include "dialogs/fittoolbox.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/unstructured/common/internal/solverdockform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QIcon>
#include <QGridLayout>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace Ui {

// Builds a solver dock in a fixed order: name, size and title first, then the contents widget with
// its grid, then the solver's own pages through the virtual setupPages, then the texts, and last
// the settings that need finished pages. The helpers below serve that pages step: they make pages,
// append them to the tool box and chain the keyboard order. They work on member pointers that
// start out null, so the tool box has to exist before a page is added, and the editors before a
// tab chain is read.
void CUnstructuredSolverDataDock::setupDock(QDockWidget* dock, const SFrame& frame)
{
    // A name the caller has already given the dock is kept; the context stands in for a missing
    // one.
    if (dock->objectName().isEmpty())
        dock->setObjectName(QString::fromLatin1(frame.context));
    dock->resize(frame.width, 919);
    dock->setWindowTitle(QCoreApplication::translate(frame.context, "Solver"));
}

void CUnstructuredSolverDataDock::setupUi(QDockWidget* dock)
{
    const SFrame& f = frame();
    setupDock(dock, f);
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    contentsLayout = new QGridLayout(dockWidgetContents);
    contentsLayout->setObjectName(QString::fromLatin1(f.contentsGrid));
    contentsLayout->setContentsMargins(0, 0, 0, 0);
    // setupPages must leave the tool box and the three tab widgets made, since the lines after the
    // texts use them without a null check.
    setupPages(dock);
    retranslateUi(dock);
    // The index counts the pages already appended, so it can be set only after setupPages.
    m_pToolBox->setCurrentIndex(f.openPage);
    m_pToolBox->layout()->setSpacing(6);
    m_pOutputTabWidget->setCurrentIndex(0);
    m_pTableTabWidget->setCurrentIndex(0);
    m_pLogTabWidget->setCurrentIndex(0);
    // Qt pairs slots named on_object_signal with the dock's children by object name, so this has
    // to follow the naming of the widgets and their placing in the dock.
    QMetaObject::connectSlotsByName(dock);
}

void CUnstructuredSolverDataDock::setupToolBox()
{
    m_pToolBox = new CFitToolBox(dockWidgetContents);
    m_pToolBox->setObjectName(QStringLiteral("m_pToolBox"));
}

// The page has no parent yet; the tool box takes it over in addPage.
QWidget* CUnstructuredSolverDataDock::makePage(const char* name)
{
    QWidget* page = new QWidget();
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

void CUnstructuredSolverDataDock::addPage(QWidget* page, const char* icon)
{
    m_pToolBox->addItem(page, QIcon(QString::fromLatin1(icon)), QString());
}

void CUnstructuredSolverDataDock::addFlowPage()
{
    // The rows stand in grid row 0 and the spacer in row 1 takes up the spare height, which keeps
    // the rows at the top.
    flowPageLayout->addLayout(flowLayout, 0, 0);
    verticalSpacer = solverdockform::verticalSpacer();
    flowPageLayout->addItem(verticalSpacer, 1, 0);
    addPage(m_pFlowConditionPage, ":/Icons/flow.png");
}

void CUnstructuredSolverDataDock::setupClosingPages(const SPageLayoutNames& output, const SPageLayoutNames& table,
                                                    const SPageLayoutNames& log, const char* reference)
{
    setupOutputPage(m_pToolBox, output);
    setupTablePage(m_pToolBox, table);
    setupLogPage(m_pToolBox, log);
    setupReferencePage(m_pToolBox, reference);
}

void CUnstructuredSolverDataDock::retranslateSharedPages(QDockWidget* dock)
{
    dock->setWindowTitle(tr("Solver"));
    m_pCloseB->setText(tr("Close"));
    retranslateStepsPage(m_pToolBox, frame().context);
    retranslateFilePages(m_pToolBox, frame().context);
    retranslateReferencePage(m_pToolBox, frame().context);
}

QVector<QWidget*> CUnstructuredSolverDataDock::closingTabChain() const
{
    return {m_pOutputFilesTable,
            m_pRemoveOutputFileB,
            m_pAddOutputFileB,
            m_pOutputTabWidget,
            m_pOutputWriteIntervalE,
            m_pOutputPositionStampCB,
            m_pOutputFileFormatCB,
            m_pOutputParametersTable,
            m_pAddOutputParameterB,
            m_pLogFilesTable,
            m_pRemoveLogFileB,
            m_pAddLogFileB,
            m_pLogTabWidget,
            m_pLogWriteIntervalCB,
            m_pLogWriteToTerminalCB,
            m_pLogParametersTable,
            m_pAddLogParameterB,
            m_pRefLengthE,
            m_pRefAreaE,
            m_pRefVelocityE,
            m_pRefMomentsLengthE,
            m_pRefMomentsPointE,
            m_pCloseB};
}

void CUnstructuredSolverDataDock::placeCells(QGridLayout* grid, std::initializer_list<SCell> cells)
{
    for (const SCell& cell : cells)
        grid->addWidget(cell.widget, cell.row, cell.column, cell.rowSpan, cell.columnSpan);
}

// A chain A, B, C gives the pairs A-B and B-C, set from the front so that each link builds on the
// one before; an empty or single-entry chain sets nothing.
void CUnstructuredSolverDataDock::setTabChain(const QVector<QWidget*>& chain)
{
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

QString CUnstructuredSolverDataDock::tr(const char* text) const
{
    return QCoreApplication::translate(frame().context, text);
}

// The texts must come in the order of the combo's entries; Qt ignores an index that has no entry.
void CUnstructuredSolverDataDock::setEntries(QComboBox* combo, std::initializer_list<const char*> texts) const
{
    int i = 0;
    for (const char* text : texts)
        combo->setItemText(i++, tr(text));
}

} // namespace Ui
