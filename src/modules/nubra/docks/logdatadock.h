// CLogDataDock shows one log item of a solver run as a read-only table: the
// log's column names as headers and its rows as cells, the log file's name
// above, and a button that reads the file again. It serves the log items of
// Nubra, Selka and Dravo cases and the convergence histories of CGNS
// simulations; each simulation keeps the log last double-clicked in it.
#pragma once

#include "modules/nubra/docks/nubraitemdock.h"

#include <functional>

class CLogTableModel;
class Ui_CLogDataDock;

class CLogDataDock : public CNubraItemDock
{
    Q_OBJECT

public:
    // Reads an item's log again from its file.
    using LogReader = std::function<void(CItem*)>;

    explicit CLogDataDock(QWidget* parent = nullptr);
    ~CLogDataDock() override;

    void clearData() override;
    void updateData() override;
    // "Convergence: <log name>" for a CGNS convergence history, "Log: <log
    // name>" for the other logs, "Log: Not Selected" without one.
    void refreshTitle() override;

    // Whether the dock serves simulations of that module type: Nubra, Selka,
    // Dravo and the two CGNS kinds.
    static bool isSupportedLogModule(qint64 type);
    // The selectable mask of the log items in a simulation of that type; -1
    // for the types the dock does not serve.
    static qint64 expectedLogMask(qint64 type);
    // The reader of the log items of a simulation type, which the refresh
    // button calls. Nubra's is built in; the program installs the others at
    // start-up (their item classes live in a module this one does not see).
    static void setLogReader(qint64 simulationType, LogReader reader);

    // The form and the table's model, for tests and the window's pictures.
    Ui_CLogDataDock* getForm() const { return ui; }
    CLogTableModel* getTableModel() const { return m_pModel; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    // A list of exactly one selectable is handled as a double-click on it.
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;

protected:
    void createWidgets() override;
    qint64 itemMask() const override { return 262144; }
    qint64 itemMaskFor(qint64 simulationType) const override { return expectedLogMask(simulationType); }
    QString titleKind() const override;
    bool servesSimulationType(qint64 type) const override { return isSupportedLogModule(type); }

private slots:
    void on_m_pCloseB_clicked();
    void on_m_pRefreshB_clicked();

private:
    CDockForm<Ui_CLogDataDock> ui{this};
    CLogTableModel* m_pModel = nullptr;
};
