// CTerminalDockWidget: the solver output dock's form, binding and appending.
#include "docks/terminaldockwidget.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "simulation/simulationmanager.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QPlainTextEdit>

CTerminalDockWidget::CTerminalDockWidget(QWidget* parent)
    : CDockWidget(parent)
{
    setObjectName(QStringLiteral("CTerminalDockWidget"));
    resize(400, 300);
    setWindowTitle(QStringLiteral("Terminal Output"));
    setDockArea(Qt::BottomDockWidgetArea);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationProcessDataChanged, this,
            &CTerminalDockWidget::SlotSimulationProcessDataChanged);
    setupWidgets();
}

void CTerminalDockWidget::createWidgets()
{
    auto* contents = new QWidget(this);
    contents->setObjectName(QStringLiteral("dockWidgetContents"));
    auto* layout = new QGridLayout(contents);
    layout->setObjectName(QStringLiteral("gridLayout"));
    m_pTextBox = new QPlainTextEdit(contents);
    m_pTextBox->setObjectName(QStringLiteral("m_pTextBox"));
    m_pTextBox->setReadOnly(true);
    m_pTextBox->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_pTextBox->setBackgroundVisible(false);
    layout->addWidget(m_pTextBox, 0, 0);
    setWidget(contents);

    FontScaling().updateFont(this, true);
    m_pTextBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Built late, the box shows what the bound simulation wrote meanwhile.
    updateData();
}

QPlainTextEdit* CTerminalDockWidget::textBox()
{
    buildWidgets();
    return m_pTextBox;
}

void CTerminalDockWidget::hideDock() {}

void CTerminalDockWidget::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CTerminalDockWidget::setSimulationId(qint64 simulationId)
{
    if (simulationId == m_nSimulationId)
        return;
    m_nSimulationId = simulationId;
    updateData();
}

void CTerminalDockWidget::updateData()
{
    clearData();
    appendLines(SimulationManager()->getSimulationProcessOutput(m_nSimulationId));
}

void CTerminalDockWidget::clearData()
{
    if (m_pTextBox)
        m_pTextBox->clear();
    m_nShownLines = 0;
}

void CTerminalDockWidget::showTerminal()
{
    show();
}

void CTerminalDockWidget::SlotSimulationProcessDataChanged(qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId)
        return;
    const QStringList lines = SimulationManager()->getSimulationProcessOutput(nSimulationId);
    if (lines.size() < m_nShownLines)
        clearData();
    appendLines(lines);
}

void CTerminalDockWidget::appendLines(const QStringList& lines)
{
    // Without its box yet, the dock reads the whole output when it builds it.
    if (!m_pTextBox || m_nShownLines >= lines.size())
        return;
    // One append of the new lines joined: each still becomes a paragraph of
    // its own, at a fraction of the cost of one append per line.
    m_pTextBox->setUpdatesEnabled(false);
    const QStringList added = lines.mid(int(m_nShownLines));
    m_pTextBox->appendPlainText(added.join(QLatin1Char('\n')));
    m_nShownLines += added.size();
    m_pTextBox->setUpdatesEnabled(true);
}
