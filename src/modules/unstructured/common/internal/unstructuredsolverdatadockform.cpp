// Ui::CUnstructuredSolverDataDock: the dock's frame, the shared pages' texts
// and keyboard order, and the last touches of the solver dock forms.
#include "modules/unstructured/common/internal/unstructuredsolverdatadockform.h"

#include "dialogs/fittoolbox.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

namespace Ui {

CUnstructuredSolverDataDock::CUnstructuredSolverDataDock(const char* context)
    : m_context(context)
{
}

void CUnstructuredSolverDataDock::setupDock(QDockWidget* dock, const char* context, int width)
{
    if (dock->objectName().isEmpty())
        dock->setObjectName(QString::fromLatin1(context));
    dock->resize(width, 919);
    dock->setWindowTitle(QCoreApplication::translate(context, "Solver"));
}

void CUnstructuredSolverDataDock::setupContents(const char* gridName)
{
    dockWidgetContents = new QWidget();
    dockWidgetContents->setObjectName(QStringLiteral("dockWidgetContents"));
    contentsLayout = new QGridLayout(dockWidgetContents);
    contentsLayout->setObjectName(QString::fromLatin1(gridName));
    contentsLayout->setContentsMargins(0, 0, 0, 0);
}

void CUnstructuredSolverDataDock::setupToolBox()
{
    m_pToolBox = new CFitToolBox(dockWidgetContents);
    m_pToolBox->setObjectName(QStringLiteral("m_pToolBox"));
}

void CUnstructuredSolverDataDock::retranslateSharedPages(QDockWidget* dock)
{
    dock->setWindowTitle(QCoreApplication::translate(m_context, "Solver"));
    m_pCloseB->setText(QCoreApplication::translate(m_context, "Close"));
    retranslateStepsPage(m_pToolBox, m_context);
    retranslateFilePages(m_pToolBox, m_context);
    retranslateReferencePage(m_pToolBox, m_context);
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

void CUnstructuredSolverDataDock::setTabChain(const QVector<QWidget*>& chain)
{
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void CUnstructuredSolverDataDock::finishSetup(QDockWidget* dock, int page)
{
    m_pToolBox->setCurrentIndex(page);
    m_pToolBox->layout()->setSpacing(6);
    m_pOutputTabWidget->setCurrentIndex(0);
    m_pTableTabWidget->setCurrentIndex(0);
    m_pLogTabWidget->setCurrentIndex(0);
    QMetaObject::connectSlotsByName(dock);
}

} // namespace Ui
