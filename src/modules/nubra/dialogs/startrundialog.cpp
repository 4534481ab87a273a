// CStartRunDialog: the form, its filling from the case, the browse buttons
// and the checks of Start.
#include "modules/nubra/dialogs/startrundialog.h"

#include "dialogs/filebrowser.h"
#include "dialogs/messageboxes.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "simulation/simulationmanager.h"

#include <QComboBox>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace {

// Names the widget and hands it back with its own type. The names of the buttons and of the method
// list must match the slot names, because connectSlotsByName pairs them by text.
template <class Widget>
Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Both path rows use this small flat button, fixed at 22 by 22 pixels. Its name decides which
// browse slot it triggers.
QPushButton* browseButton(QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setFixedSize(22, 22);
    button->setIcon(QIcon(QStringLiteral(":/Icons/Browse.png")));
    // Keeps Enter from opening a file browser while this button has the focus.
    button->setAutoDefault(false);
    return button;
}

// The range is set before any value arrives, so a later setValue is clamped to it: a board count
// of 0 becomes 1.
QSpinBox* spinBox(QWidget* parent, const char* name, int lower, int upper)
{
    auto* box = named(new QSpinBox(parent), name);
    box->setRange(lower, upper);
    return box;
}

} // namespace

// Builds the form with neutral contents; the values of the case arrive later through
// setSimulationId, which must be called before Start can find a simulation to work on.
CStartRunDialog::CStartRunDialog(QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Start Run"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/media_play.png")));
    auto* layout = new QGridLayout(this);

    m_pSolverPathT = named(new QLabel(QStringLiteral("Solver Path"), this), "m_pSolverPathT");
    m_pSolverPathE = named(new QLineEdit(this), "m_pSolverPathE");
    m_pSolverPathB = browseButton(this, "m_pSolverPathB");
    layout->addWidget(m_pSolverPathT, 0, 0);
    layout->addWidget(m_pSolverPathE, 0, 1);
    layout->addWidget(m_pSolverPathB, 0, 2);

    m_pWorkingDirectoryT = named(new QLabel(QStringLiteral("Working Directory"), this), "m_pWorkingDirectoryT");
    m_pWorkingDirectoryE = named(new QLineEdit(this), "m_pWorkingDirectoryE");
    m_pWorkingDirectoryE->setClearButtonEnabled(true);
    m_pWorkingDirectoryE->setPlaceholderText(QStringLiteral("Simulation file directory"));
    m_pWorkingDirectoryB = browseButton(this, "m_pWorkingDirectoryB");
    layout->addWidget(m_pWorkingDirectoryT, 1, 0);
    layout->addWidget(m_pWorkingDirectoryE, 1, 1);
    layout->addWidget(m_pWorkingDirectoryB, 1, 2);

    m_pBoardCountT = named(new QLabel(QStringLiteral("Boards Count"), this), "m_pBoardCountT");
    m_pBoardCountE = spinBox(this, "m_pBoardCountE", 1, 1000);
    layout->addWidget(m_pBoardCountT, 2, 0);
    layout->addWidget(m_pBoardCountE, 2, 1, 1, 2);

    m_pCoresPerBoardT = named(new QLabel(QStringLiteral("Cores Per Board"), this), "m_pCoresPerBoardT");
    m_pCoresPerBoardE = spinBox(this, "m_pCoresPerBoardE", 1, 1000);
    layout->addWidget(m_pCoresPerBoardT, 3, 0);
    layout->addWidget(m_pCoresPerBoardE, 3, 1, 1, 2);

    m_pCropMethodT = named(new QLabel(QStringLiteral("Parallel Method"), this), "m_pCropMethodT");
    m_pCropMethodCB = named(new QComboBox(this), "m_pCropMethodCB");
    // The position in this list is stored as the crop method number, so the order is part of the
    // data: 0 None, 1 By Size, 2 By Boards.
    m_pCropMethodCB->addItems({QStringLiteral("None"), QStringLiteral("By Size"), QStringLiteral("By Boards")});
    layout->addWidget(m_pCropMethodT, 4, 0);
    layout->addWidget(m_pCropMethodCB, 4, 1, 1, 2);

    m_pCropSizeT = named(new QLabel(QStringLiteral("Maximum Points\nPer Zone"), this), "m_pCropSizeT");
    m_pCropSizeE = spinBox(this, "m_pCropSizeE", 0, 1000000000);
    // Qt shows this text in place of the minimum value, so a limit of 0 reads as "Unlimited".
    m_pCropSizeE->setSpecialValueText(QStringLiteral("Unlimited"));
    layout->addWidget(m_pCropSizeT, 5, 0);
    layout->addWidget(m_pCropSizeE, 5, 1, 1, 2);

    m_pSimPointsT = named(new QLabel(QStringLiteral("# Simulations' Points:"), this), "m_pSimPointsT");
    m_pSimPointsE = named(new QLineEdit(this), "m_pSimPointsE");
    m_pSimPointsE->setReadOnly(true);
    m_pSimPointsE->setPlaceholderText(QStringLiteral("Not Calculated"));
    layout->addWidget(m_pSimPointsT, 6, 0);
    layout->addWidget(m_pSimPointsE, 6, 1, 1, 2);

    layout->addItem(new QSpacerItem(0, 8, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_pCancelB = named(new QPushButton(QStringLiteral("Cancel"), this), "m_pCancelB");
    m_pCancelB->setAutoDefault(false);
    m_pStartB = named(new QPushButton(QStringLiteral("Start"), this), "m_pStartB");
    m_pStartB->setDefault(true);
    buttons->addWidget(m_pCancelB);
    buttons->addWidget(m_pStartB);
    layout->addLayout(buttons, 8, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    setMinimumWidth(420);

    QMetaObject::connectSlotsByName(this);
    // The first item was selected before the slot was connected, so the slot is called by hand to
    // hide the size fields at the start.
    on_m_pCropMethodCB_currentIndexChanged(m_pCropMethodCB->currentIndex());
}

// The dialog keeps the id and looks the simulation up on every use instead of holding a pointer
// that could outlive it. The result is null when the id leads to no simulation or to one of
// another kind, so callers test it.
CNubraSimulation* CStartRunDialog::simulation() const
{
    return dynamic_cast<CNubraSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
}

void CStartRunDialog::critical(const QString& title, const QString& text)
{
    CMessageBoxes::critical(this, title, text);
}

// Stores the id and fills the form from that simulation. If it cannot be found, the dialog is
// rejected and the fields stay as they are.
void CStartRunDialog::setSimulationId(long long id)
{
    m_nSimulationId = id;
    CNubraSimulation* document = simulation();
    if (!document) {
        reject();
        return;
    }
    m_pSolverPathE->setText(document->getSolverPath());
    m_pBoardCountE->setValue(int(document->getBoardCount()));
    m_pCoresPerBoardE->setValue(int(document->getCorePerBoardCount()));
    m_pWorkingDirectoryE->setText(document->getWorkingDirectory());
    m_pCropMethodCB->setCurrentIndex(int(document->getCropMethod()));
    // The limit is clamped as a 64-bit number before the cast to int: 5000000000 becomes
    // 1000000000, the top of the spin box range.
    m_pCropSizeE->setValue(int(qBound<qint64>(0, document->getCropMaximumPoints(), 1000000000)));
    // The combo box signals a change of index, not a repeated one, so this call brings the size
    // fields into line in either case.
    on_m_pCropMethodCB_currentIndexChanged(m_pCropMethodCB->currentIndex());
    m_pSimPointsE->setText(QString::number(document->getNodeCount()));
}

void CStartRunDialog::on_m_pSolverPathB_clicked()
{
    const QString path = CFileBrowser::getOpenFileName(this, QStringLiteral("Select solver path"), QString(),
                                                       QStringLiteral("All Files (*)"));
    // A cancelled browser returns an empty path, which must not wipe the entry already there.
    if (!path.isEmpty())
        m_pSolverPathE->setText(path);
}

void CStartRunDialog::on_m_pWorkingDirectoryB_clicked()
{
    const QString path = CFileBrowser::getExistingDirectory(this, QStringLiteral("Select working directory"),
                                                            m_pWorkingDirectoryE->text(), QFileDialog::ShowDirsOnly);
    if (!path.isEmpty())
        m_pWorkingDirectoryE->setText(path);
}

// Shows the point limit and the point count for "By Size" and hides them for the other methods.
// Connected by name to the method list, and also called directly after the form is built and after
// it is filled.
void CStartRunDialog::on_m_pCropMethodCB_currentIndexChanged(int index)
{
    // An index of -1 means no selection; the fields then stay as they are.
    if (index == -1)
        return;
    const bool bySize = index == 1;
    // The casts give the braced list one element type, since labels, a spin box and a line edit do
    // not deduce to a common one.
    for (QWidget* widget : {static_cast<QWidget*>(m_pCropSizeT), static_cast<QWidget*>(m_pCropSizeE),
                            static_cast<QWidget*>(m_pSimPointsT), static_cast<QWidget*>(m_pSimPointsE)})
        widget->setVisible(bySize);
}

// Checks the solver and then the directory, asks how to proceed if restart files exist, and only
// then stores the settings and accepts. The order matters: each failed check returns with the
// dialog open so that the user can correct the entry.
void CStartRunDialog::on_m_pStartB_clicked()
{
    CNubraSimulation* document = simulation();
    if (!document) {
        reject();
        return;
    }
    // Only an existing executable file can run: a folder or a data file
    // would fail to start unseen.
    const QFileInfo solver(m_pSolverPathE->text());
    if (m_pSolverPathE->text().isEmpty() || !solver.isFile() || !solver.isExecutable()) {
        critical(QStringLiteral("Invalid Solver"), QStringLiteral("Please select the desired solver to run"));
        return;
    }
    // The simulation itself works out which directory would be used, so the new entry has to be
    // set on it before it can be tested. The old value is kept so that a failed test can put it
    // back.
    const QString kept = document->getWorkingDirectory();
    document->setWorkingDirectory(m_pWorkingDirectoryE->text());
    const QString used = document->getUsedWorkingDirectory();
    if (used.isEmpty()) {
        document->setWorkingDirectory(kept);
        critical(QStringLiteral("Invalid Directory"), QStringLiteral("Please set the working directory"));
        return;
    }
    bool continueRun = false;
    // For a used directory of /work/case this is /work/case/restart.
    const QDir restart(QStringLiteral("%1%2restart").arg(QDir(used).absolutePath(), QDir::separator()));
    if (restart.exists()) {
        QStringList filters;
        for (const QString& extension : QStringList{QStringLiteral("load")})
            filters << QStringLiteral("*.%1").arg(extension);
        // One entry ending in .load is enough to offer the choice; without any, the run counts as
        // a new one and no question is asked.
        if (!restart.entryList(filters, QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty()) {
            QMenu menu;
            QAction* continued = menu.addAction(QStringLiteral("Continue Simulation"));
            QAction* restarted = menu.addAction(QStringLiteral("Restart Simulation"));
            // The call blocks until an entry is picked and returns null when the menu is
            // dismissed. That counts as changing one's mind: the start is dropped and the dialog
            // stays open.
            QAction* chosen = menu.exec(QCursor::pos());
            if (!chosen || (chosen != continued && chosen != restarted))
                return;
            continueRun = chosen == continued;
            // The menu ran an event loop of its own.
            document = simulation();
            // The simulation may have been closed while the menu was open, so the fresh lookup is
            // tested before anything is written to it.
            if (!document) {
                reject();
                return;
            }
        }
    }
    const int method = m_pCropMethodCB->currentIndex();
    document->setCropMethod(method);
    // The limit is stored just for "By Size"; with another method its field is hidden and the
    // simulation keeps its former limit.
    if (method == 1)
        document->setCropMaximumPoints(m_pCropSizeE->value());
    document->setSolverPath(m_pSolverPathE->text());
    document->setWorkingDirectory(m_pWorkingDirectoryE->text());
    document->setBoardCount(m_pBoardCountE->value());
    document->setCorePerBoardCount(m_pCoresPerBoardE->value());
    // Written on every start, so a "continue" from an earlier run does not carry over to a new
    // one.
    document->setIsContinueRun(continueRun);
    // Accepting comes last, so that whoever reacts to it finds all settings already in the
    // simulation.
    accept();
}

void CStartRunDialog::on_m_pCancelB_clicked()
{
    reject();
}
