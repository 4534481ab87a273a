// CSweepSimulationDialog: the form and the case folders Create writes.
#include "modules/nubra/dialogs/sweepsimulationdialog.h"

#include "dialogs/filebrowser.h"
#include "dialogs/lineedit.h"
#include "dialogs/messageboxes.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "simulation/moduleinterface.h"
#include "simulation/modulemanager.h"
#include "simulation/simulationmanager.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include <cmath>

namespace {

// Names the widget and hands it back with its own type, so it can be created, named and stored in
// one expression. connectSlotsByName matches children by these names: "m_pCreateB_2" has to equal
// the middle part of on_m_pCreateB_2_clicked, or the button does nothing.
template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The text as a finite number in C-locale notation (Qt's parser also reads
// "nan" and "inf").
bool readNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value);
}

} // namespace

// Keeps the case's id instead of a pointer, so Create can look the case up again when it is
// needed. The combo box stays empty until setParameterList is called.
CSweepSimulationDialog::CSweepSimulationDialog(long long simulationId, QWidget* parent)
    : QDialog(parent), m_nSimulationId(simulationId)
{
    setWindowTitle(QStringLiteral("Sweep Simulation"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/InputFile.png")));
    auto* layout = new QGridLayout(this);

    auto label = [this](const char* name, const QString& text) {
        auto* widget = named(new QLabel(text, this), name);
        QFont bold = widget->font();
        bold.setBold(true);
        widget->setFont(bold);
        return widget;
    };
    auto numberEdit = [this](const char* name) {
        auto* edit = named(new CLineEdit(this, Validator_Double), name);
        edit->setPlaceholderText(QStringLiteral("Not Set"));
        return edit;
    };
    m_pParameterT = label("m_pParameterT", QStringLiteral("Parameter"));
    m_pParameterCB = named(new QComboBox(this), "m_pParameterCB");
    m_pMinimumT = label("m_pMinimumT", QStringLiteral("Minimum"));
    m_pMinimumE = numberEdit("m_pMinimumE");
    m_pMaximumT = label("m_pMaximumT", QStringLiteral("Maximum"));
    m_pMaximumE = numberEdit("m_pMaximumE");
    m_pValuesT = label("m_pValuesT", QStringLiteral("# Values"));
    m_pValuesE = named(new QSpinBox(this), "m_pValuesE");
    // The lower bound of 2 keeps count - 1 at 1 or more; Create divides by it.
    m_pValuesE->setRange(2, 1000);
    m_pValuesE->setValue(2);

    const QVector<QPair<QLabel*, QWidget*>> rows = {
        {m_pParameterT, m_pParameterCB}, {m_pMinimumT, m_pMinimumE}, {m_pMaximumT, m_pMaximumE}, {m_pValuesT, m_pValuesE}};
    for (int row = 0; row < rows.size(); ++row) {
        layout->addWidget(rows.at(row).first, row, 0);
        layout->addWidget(rows.at(row).second, row, 1);
    }
    // With four field rows, the empty row 4 takes the spare height, which holds the fields at the
    // top and the buttons in row 5 at the bottom.
    layout->setRowStretch(rows.size(), 1);
    layout->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pCancelB_2 = named(new QPushButton(QStringLiteral("Cancel"), this), "m_pCancelB_2");
    m_pCancelB_2->setAutoDefault(false);
    m_pCreateB_2 = named(new QPushButton(QStringLiteral("Create"), this), "m_pCreateB_2");
    m_pCreateB_2->setDefault(true);
    buttons->addWidget(m_pCancelB_2);
    buttons->addWidget(m_pCreateB_2);
    layout->addLayout(buttons, rows.size() + 1, 0, 1, 2);

    // Has to come last: it connects the on_..._clicked slots to the named children that exist at
    // this moment.
    QMetaObject::connectSlotsByName(this);
}

// The combo box row is the index into the other four lists. Their lengths are not compared here;
// Create checks the row against each list separately, and a list that is too short simply
// contributes nothing.
void CSweepSimulationDialog::setParameterList(QStringList names, QStringList keys, QVector<double> defaults,
                                              QVector<Check_e> checks, QVector<long long> entryIds)
{
    m_pParameterCB->clear();
    m_pParameterCB->addItems(names);
    m_pParameterCB->setCurrentIndex(names.isEmpty() ? -1 : 0);
    m_keys = std::move(keys);
    m_defaults = std::move(defaults);
    m_checks = std::move(checks);
    m_entryIds = std::move(entryIds);
}

// Checks the range, asks for the base folder, then changes the open case's own solver settings for
// one value after another, saving and preparing a copy each time. The settings, path and saved
// bytes taken beforehand are put back at the end.
void CSweepSimulationDialog::on_m_pCreateB_2_clicked()
{
    double minimum = 0.0;
    double maximum = 0.0;
    if (!readNumber(m_pMinimumE->text(), minimum)) {
        CMessageBoxes::critical(this, QStringLiteral("Invalid Value"), QStringLiteral("Invalid minimum value"));
        return;
    }
    if (!readNumber(m_pMaximumE->text(), maximum)) {
        CMessageBoxes::critical(this, QStringLiteral("Invalid Value"), QStringLiteral("Invalid maximum value"));
        return;
    }
    // Equal limits are refused as well: 5 to 5 would give the same case again and again.
    if (!(minimum < maximum)) {
        CMessageBoxes::critical(this, QStringLiteral("Invalid Range"), QStringLiteral("Please enter a valid range"));
        return;
    }
    const QString base = CFileBrowser::getExistingDirectory(nullptr, QStringLiteral("Select Base Directory"),
                                                            QString(), QFileDialog::ShowDirsOnly);
    if (base.isEmpty())
        return;
    // The folder dialog ran an event loop of its own: the case may be gone.
    auto* simulation = dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
    if (!simulation)
        return;
    CModuleInterface* module = ModuleManager()->getModule(simulation->getModuleType());
    if (!module)
        return;

    // Taken before the first setParameter, because the loop works on the live case and the saves
    // below can change its path and saved bytes.
    CSolver& solver = simulation->getSolver();
    const QByteArray keptSolver = solver.saveToByteArray();
    const QString keptPath = simulation->getFilePath();
    const QByteArray keptSaved = simulation->getSavedSimulationBytes();
    const QByteArray keptDisplay = simulation->getSavedDisplayBytes();

    const int row = m_pParameterCB->currentIndex();
    // These two settings belong to the chosen row and not to the value, so they are set once ahead
    // of the loop and undone with the rest of the solver.
    if (row >= 0 && row < m_checks.size() && m_checks.at(row) != CHECK_UNCHANGED)
        solver.setParameter(QStringLiteral("Flow.UseISA"), m_checks.at(row) == CHECK_TRUE, false);
    if (row >= 0 && row < m_entryIds.size() && m_entryIds.at(row) != -1)
        solver.setParameter(QStringLiteral("Flow.Entry"), m_entryIds.at(row), 0LL);
    const QString key = row >= 0 && row < m_keys.size() ? m_keys.at(row) : QString();
    const double def = row >= 0 && row < m_defaults.size() ? m_defaults.at(row) : CSolver::kNotSet;

    const QString separator = QDir::separator();
    const int count = m_pValuesE->value();
    for (int j = 0; j < count; ++j) {
        // Both ends are included. From 0 to 10 with 5 values the step is 10 / 4, giving 0, 2.5, 5,
        // 7.5 and 10 for case1 to case5.
        const double value = double(j) * (maximum - minimum) / double(count - 1) + minimum;
        solver.setParameter(key, value, def);
        const QString folder = base + separator + QStringLiteral("case") + QString::number(j + 1);
        // An existing folder is reused. When one cannot be made, just that value is skipped, and
        // the numbering still follows the value: without case3 the next folder is case4.
        if (!QFileInfo(folder).isDir() && !QDir().mkdir(folder)) {
            CMessageBoxes::warning(this, QStringLiteral("Create Directory"),
                                   QStringLiteral("Failed to create directory %1").arg(folder));
            continue;
        }
        // A failed save leaves the case's path as it was: preparing then
        // would write this case's input file into the open case's run folder.
        const QString file = folder + separator + QStringLiteral("simulation.orvel");
        if (module->startSaveSimulation(file, simulation->getId()))
            simulation->prepareRun(false);
    }

    // Reached after the last value whether or not the saves succeeded, so the dialog closes with
    // the case holding its former settings, path and saved state.
    solver.loadFromByteArray(keptSolver, -1.0);
    simulation->setFilePath(keptPath);
    simulation->setSavedSimulationBytes(keptSaved);
    simulation->setSavedDisplayBytes(keptDisplay);
    accept();
}

void CSweepSimulationDialog::on_m_pCancelB_2_clicked()
{
    reject();
}
