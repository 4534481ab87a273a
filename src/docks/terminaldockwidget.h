// CTerminalDockWidget shows what the solver process of one simulation writes
// to its standard output, line by line as the simulation manager buffers it.
// It sits at the bottom of the main window, follows the active simulation
// while open and never hides on the window's requests.
#pragma once

#include "docks/dockwidget.h"

class QPlainTextEdit;

class CTerminalDockWidget : public CDockWidget
{
    Q_OBJECT

public:
    explicit CTerminalDockWidget(QWidget* parent = nullptr);
    // Never hides through the window's requests; only the user closes it.
    void hideDock() override;
    // Follows the active simulation while open.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Binds to the simulation and reloads its output when the id changes.
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }
    // Rebuilds the text from the simulation's whole output list.
    void updateData();
    void clearData();
    void showTerminal();
    // The box of the output, built first when the dock put it off.
    QPlainTextEdit* textBox();

public slots:
    // Appends the lines buffered since the last call; rebuilds when the list shrank.
    void SlotSimulationProcessDataChanged(qint64 nSimulationId);

protected:
    // The text box, filled with the bound simulation's output so far.
    void createWidgets() override;

private:
    void appendLines(const QStringList& lines);

    QPlainTextEdit* m_pTextBox = nullptr;
    qint64 m_nSimulationId = -1;
    qint64 m_nShownLines = 0;   // lines of the output list the text box holds
};
