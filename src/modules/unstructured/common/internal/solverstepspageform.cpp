// Ui::CSolverStepsPageForm: the Steps & Iterations page and its texts.
#include "modules/unstructured/common/internal/solverstepspageform.h"

#include "dialogs/lineedit.h"
#include "modules/unstructured/common/internal/solverdockform.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolBox>

using namespace solverdockform;

namespace Ui {

void CSolverStepsPageForm::setupStepsPage(QToolBox* toolBox, const SStepsPageLayout& layout)
{
    QWidget* p = new QWidget();
    p->setObjectName(QStringLiteral("m_pStepsAndIterationsPage"));
    m_pStepsAndIterationsPage = p;
    stepsLayout = new QGridLayout(p);
    stepsLayout->setObjectName(QString::fromLatin1(layout.grid));
    const int column = layout.editColumn;
    m_pStepsT = makeLabel(p, "m_pStepsT");
    stepsLayout->addWidget(m_pStepsT, 0, 0);
    m_pStepsE = makeSpin(p, "m_pStepsE", 1, 1000000);
    stepsLayout->addWidget(m_pStepsE, 0, column);
    m_pTimeStepT = makeLabel(p, "m_pTimeStepT");
    stepsLayout->addWidget(m_pTimeStepT, 1, 0);
    m_pTimeStepE = makeReal(p, "m_pTimeStepE");
    stepsLayout->addWidget(m_pTimeStepE, 1, column);
    m_pIterationT = makeLabel(p, "m_pIterationT");
    stepsLayout->addWidget(m_pIterationT, 2, 0);
    m_pIterationE = makeSpin(p, "m_pIterationE", 1, 10000000);
    stepsLayout->addWidget(m_pIterationE, 2, column);
    m_pSaveEveryT = makeLabel(p, "m_pSaveEveryT");
    stepsLayout->addWidget(m_pSaveEveryT, 3, 0);
    m_pSaveEveryE = makeSpin(p, "m_pSaveEveryE", 1, 10000);
    m_pSaveEveryE->setValue(1);
    stepsLayout->addWidget(m_pSaveEveryE, 3, column);
    m_pSaveDirectoryT = makeLabel(p, "m_pSaveDirectoryT");
    stepsLayout->addWidget(m_pSaveDirectoryT, 4, 0);
    m_pSaveDirectoryE = makeEdit(p, "m_pSaveDirectoryE", layout.directoryClearButton);
    stepsLayout->addWidget(m_pSaveDirectoryE, 4, column);
    m_pStopCriteriaT = makeLabel(p, "m_pStopCriteriaT");
    m_pNSResDropT = new QCheckBox(p);
    m_pNSResDropT->setObjectName(QStringLiteral("m_pNSResDropT"));
    m_pNSResDropE = new QDoubleSpinBox(p);
    m_pNSResDropE->setObjectName(QStringLiteral("m_pNSResDropE"));
    m_pNSResDropE->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    placeStopCriteria(stepsLayout);
    toolBox->addItem(p, QIcon(QStringLiteral(":/Icons/steps.png")), QString());
}

void CSolverStepsPageForm::retranslateStepsPage(QToolBox* toolBox, const char* context)
{
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    m_pStepsT->setText(tr("Steps"));
    m_pTimeStepT->setText(tr("Time Step"));
    m_pTimeStepE->setPlaceholderText(QString());
    m_pIterationT->setText(tr("Iterations"));
    m_pSaveEveryT->setText(tr("Save Checkpoint Every"));
    m_pSaveDirectoryT->setText(tr("Save Directory"));
    m_pSaveDirectoryE->setPlaceholderText(tr("Default"));
    m_pStopCriteriaT->setText(tr("Stop Criteria"));
    m_pNSResDropT->setText(tr("NS Residual\nDrop Of"));
    m_pNSResDropT->setToolTip(tr("Stop the simulation based on residual drop"));
    m_pNSResDropE->setSuffix(tr(" [Magnitude]"));
    toolBox->setItemText(toolBox->indexOf(m_pStepsAndIterationsPage), tr("Steps && Iterations"));
}

QVector<QWidget*> CSolverStepsPageForm::stepsTabChain() const
{
    return {m_pStepsE, m_pTimeStepE, m_pIterationE, m_pSaveEveryE, m_pSaveDirectoryE};
}

} // namespace Ui
