// CInstructionDialog: the form and the lines OK builds from it.
#include "modules/nubra/dialogs/instructiondialog.h"

#include "dialogs/lineedit.h"
#include "dialogs/messageboxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// Sets the object name and returns the widget with its own type, so that creation and naming fit
// in one expression. The names matter: connectSlotsByName finds the buttons by them.
template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// A number the solver can take: finite and not below 0 (Qt's parser also
// reads "nan" and "inf").
bool isValidAmount(const QString& text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok && std::isfinite(value) && value >= 0.0;
}

} // namespace

// Each instruction gets one row with a check box and, except for the Plot3D row, a field that
// stays disabled until its box is ticked. The slots are connected by name at the end, once all
// children exist.
CInstructionDialog::CInstructionDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Simulation Instructions"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/cmd.png")));
    auto* layout = new QGridLayout(this);

    label = named(new QLabel(QStringLiteral("Select Desired Instructions"), this), "label");
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label, 0, 0, 1, 2);

    int row = 1;
    // The check box is passed as a reference to the member pointer, so the helper both creates the
    // box and stores it. The row counter is captured by reference and moves on with each call,
    // which makes the order of the calls the order on screen.
    auto addRow = [&](QCheckBox*& box, const char* boxName, const QString& text, QWidget* field,
                      const QString& tip) {
        box = named(new QCheckBox(text, this), boxName);
        box->setToolTip(tip);
        layout->addWidget(box, row, 0);
        if (field) {
            field->setToolTip(tip);
            field->setEnabled(false);
            // The clicked signal carries the new check state but is emitted for user clicks, not
            // for setChecked. Code that ticks a box itself must enable the field too.
            connect(box, &QCheckBox::clicked, field, &QWidget::setEnabled);
            layout->addWidget(field, row, 1);
        }
        ++row;
    };
    auto numberEdit = [this](const char* name) { return named(new CLineEdit(this, Validator_Double), name); };
    auto countBox = [this](const char* name) {
        auto* box = named(new QSpinBox(this), name);
        // The lower limit of 1 means that OK needs no check of its own for iterations and steps.
        box->setRange(1, 10000000);
        box->setValue(1);
        return box;
    };
    m_pCFLE = numberEdit("m_pCFLE");
    addRow(m_pCFLCB, "m_pCFLCB", QStringLiteral("CFL"), m_pCFLE, QStringLiteral("Change to constant cfl"));
    m_pTurbCFLE = numberEdit("m_pTurbCFLE");
    addRow(m_pTurbCFLCB, "m_pTurbCFLCB", QStringLiteral("Turbulence CFL"), m_pTurbCFLE,
           QStringLiteral("Change to constant cfl.tu"));
    m_pTimeStepE = numberEdit("m_pTimeStepE");
    addRow(m_pTimeStepCB, "m_pTimeStepCB", QStringLiteral("Time Step"), m_pTimeStepE,
           QStringLiteral("Change to constant time step"));
    m_pIterationsE = countBox("m_pIterationsE");
    addRow(m_pIterationsCB, "m_pIterationsCB", QStringLiteral("Iterations"), m_pIterationsE,
           QStringLiteral("Change number of iterations"));
    m_pStepsE = countBox("m_pStepsE");
    addRow(m_pStepsCB, "m_pStepsCB", QStringLiteral("Steps"), m_pStepsE, QStringLiteral("Change number of steps"));
    addRow(m_pP3DCB, "m_pP3DCB", QStringLiteral("Write Plot3D Results"), nullptr,
           QStringLiteral("Dump all p3d files requested by the user at the next available oppertunity"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pCancelB = named(new QPushButton(QStringLiteral("Cancel"), this), "m_pCancelB");
    m_pCancelB->setAutoDefault(false);
    m_pOKB = named(new QPushButton(QStringLiteral("OK"), this), "m_pOKB");
    m_pOKB->setDefault(true);
    buttons->addWidget(m_pCancelB);
    buttons->addWidget(m_pOKB);
    // Six rows starting at 1 have moved the counter to 7, so the buttons land below the last one.
    layout->addLayout(buttons, row, 0, 1, 2);
    layout->setColumnStretch(1, 1);

    QMetaObject::connectSlotsByName(this);
}

void CInstructionDialog::on_m_pOKB_clicked()
{
    // Each OK starts from an empty list; otherwise a second attempt after an error would repeat
    // lines from the first.
    m_instructionList.clear();
    struct SNumberRow
    {
        QCheckBox* box;
        CLineEdit* field;
        const char* line;
        const char* message;
    };
    // The order of this table is the order of the lines, and it ties each box to its field, its
    // line pattern and its error text.
    const SNumberRow rows[] = {
        {m_pCFLCB, m_pCFLE, "cfl %1", "Please enter a valid CFL value"},
        {m_pTurbCFLCB, m_pTurbCFLE, "cfl.tu %1", "Please enter a valid turbulence CFL value"},
        {m_pTimeStepCB, m_pTimeStepE, "dt %1", "Please enter a valid time step value"},
    };
    for (const SNumberRow& row : rows) {
        // An unticked row is skipped before its text is read, so leftover or empty text there does
        // not block OK.
        if (!row.box->isChecked())
            continue;
        const QString text = row.field->text();
        if (!isValidAmount(text)) {
            CMessageBoxes::critical(this, QStringLiteral("Invalid Data"), QLatin1String(row.message));
            // The first bad value ends the attempt with the dialog still open, so the user sees
            // one message at a time.
            return;
        }
        // The text goes in as typed, not as a reformatted number: "0.50" gives "cfl 0.50".
        m_instructionList << QString::fromLatin1(row.line).arg(text);
    }
    if (m_pIterationsCB->isChecked())
        m_instructionList << QStringLiteral("iters %1").arg(m_pIterationsE->value());
    if (m_pStepsCB->isChecked())
        m_instructionList << QStringLiteral("steps %1").arg(m_pStepsE->value());
    if (m_pP3DCB->isChecked())
        m_instructionList << QStringLiteral("p3d");
    accept();
}

void CInstructionDialog::on_m_pCancelB_clicked()
{
    reject();
}
