// Ui::CSolverReferencePageForm: the Reference Values page and its texts.
#include "modules/unstructured/common/internal/solverreferencepageform.h"

#include "dialogs/lineedit.h"
#include "modules/unstructured/common/internal/solverdockform.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QToolBox>

namespace Ui {

void CSolverReferencePageForm::setupReferencePage(QToolBox* toolBox, const char* layoutName)
{
    QWidget* p = new QWidget();
    p->setObjectName(QStringLiteral("m_pReferenceValuePage"));
    m_pReferenceValuePage = p;
    auto* grid = new QGridLayout(p);
    grid->setObjectName(QString::fromLatin1(layoutName));
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    struct SRow
    {
        QLabel** label;
        const char* labelName;
        CLineEdit** edit;
        const char* editName;
        bool moment;
    };
    const SRow rows[] = {
        {&m_pRefLengthT, "m_pRefLengthT", &m_pRefLengthE, "m_pRefLengthE", false},
        {&m_pRefAreaT, "m_pRefAreaT", &m_pRefAreaE, "m_pRefAreaE", false},
        {&m_pRefVelocityT, "m_pRefVelocityT", &m_pRefVelocityE, "m_pRefVelocityE", false},
        {&m_pRefMomentsLengthT, "m_pRefMomentsLengthT", &m_pRefMomentsLengthE, "m_pRefMomentsLengthE", true},
        {&m_pRefMomentsPointT, "m_pRefMomentsPointT", &m_pRefMomentsPointE, "m_pRefMomentsPointE", true},
    };
    int row = 0;
    for (const SRow& r : rows) {
        *r.label = solverdockform::makeLabel(p, r.labelName);
        grid->addWidget(*r.label, row, 0);
        *r.edit = r.moment ? makeMomentEdit(p, r.editName) : solverdockform::makeReal(p, r.editName);
        (*r.edit)->setClearButtonEnabled(true);
        grid->addWidget(*r.edit, row, 1);
        ++row;
    }
    grid->addItem(solverdockform::verticalSpacer(), 5, 0);
    toolBox->addItem(p, QIcon(QStringLiteral(":/Icons/ruler.png")), QString());
}

void CSolverReferencePageForm::retranslateReferencePage(QToolBox* toolBox, const char* context)
{
    auto tr = [context](const char* text) { return QCoreApplication::translate(context, text); };
    m_pRefLengthT->setText(tr("Reference Length"));
    m_pRefAreaT->setText(tr("Reference Area"));
    m_pRefVelocityT->setText(tr("Reference Velocity"));
    m_pRefMomentsLengthT->setText(tr("Moments Reference Length"));
    m_pRefMomentsPointT->setText(tr("Moments Reference Point"));
    for (CLineEdit* edit : {m_pRefLengthE, m_pRefAreaE, m_pRefVelocityE, m_pRefMomentsLengthE, m_pRefMomentsPointE})
        edit->setPlaceholderText(tr("Default"));
    toolBox->setItemText(toolBox->indexOf(m_pReferenceValuePage), tr("Reference Values"));
}

} // namespace Ui
