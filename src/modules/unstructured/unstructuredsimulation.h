// CUnstructuredSimulation is what the Selka and Dravo case documents share:
// a document whose items are unstructured blocks (type 0) and solver log
// items (type 1) and which owns the solver settings of its solver. It gives
// their identification and byte form (the document bytes, then the
// settings bytes), item creation and removal (telling the settings about
// removed items), the closing question, selection and highlight rules,
// physical time, the selection commands of a view and the display items
// (coordinate surfaces, iso-surfaces, streamlines, extreme points) made in
// it. The solver documents add their settings object and item classes.
#pragma once

#include "simulation/simulation.h"

#include <QVector>

class CUnstructuredSolverSettings;

class CUnstructuredSimulation : public ISimulation
{
public:
    explicit CUnstructuredSimulation(qint64 simulationType);
    ~CUnstructuredSimulation() override;

    // The document bytes and the settings bytes, each as a byte array.
    QByteArray saveToByteArray() const override;
    // Both arrays are read whole and the settings checked before anything
    // changes: refused document bytes or settings that do not load give
    // false with the settings as they were. Then missing grid files are put
    // to the user (issues dialog) and the selectables made in every view.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // Also stores the id in the settings as "#SimulationId".
    void setId(qint64 id) override;
    QIcon getTabIcon() const override;
    // The simulation type, the simulation file's path and the "Directory".
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;

    // Display state of the document: so far only the blocks keep theirs.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    QJsonObject saveDispToJson(qint64 viewId) override;
    double getDispVersion() const override;
    bool backupDisplayToFile(qint64 viewId) override;
    bool restoreDisplayFromFile(qint64 viewId) override;
    bool importDispFromFile(const QString& path, qint64 viewId) override;

    // Yes while editing; in an analysis as the preferences
    // "Display.HighlightSelectInAnalyze" or "Display.HighlightSelectOutline" say.
    bool allowSelection() const override;
    bool allowHighlight() const override;
    QString startClosingSimulation() override;
    // Drops every item; the settings forget each.
    void releaseMemory() override;
    void clearItemList(qint64 type) override;
    void removeItem(qint64 id, qint64 dataKey) override;
    // Type 0 a block, type 1 a log item, anything else -1. Index -1 places
    // the item where the ids stay ascending (the end for a new id).
    qint64 createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                      qint64 dataKey) override;
    // Block bytes wrap the item bytes with the grid path; log items' are plain.
    bool checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                            qint64& itemType, qint64& itemKind) const override;
    // dt × step with "Steps.TimeStep" (default 0.1) when positive, else the
    // time code of the step.
    double getPhysicalTimeForStep(double step) const override;
    bool getIsTransient() const override;
    bool getIsGradientAvailable() const override;
    bool supportsGradientFunctions() const override;
    void initializeDataFilter(CDataFilter* filter) override;

    // ---- Selection commands and display items of a view ----------------------
    void selectAdjacent(qint64 viewId) override;
    void editSelected(qint64 viewId) override;
    // Selected blocks are removed after a question; with none selected the
    // selected selectables go without one. View -1: every view in turn.
    void deleteSelected(qint64 viewId) override;
    // Copies the selected blocks, coordinate surfaces, iso-surfaces and
    // extreme points.
    void duplicateSelected(qint64 viewId) override;
    void transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool compose) override;
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;
    // Each returns the new selectable's id; interactive prepares, opens and
    // selects it as a user's request does.
    qint64 createCoordinateSurface(qint64 viewId, bool interactive);
    qint64 createISOSurface(qint64 viewId, bool interactive);
    qint64 createStreamline(qint64 viewId, bool interactive);
    qint64 createExtremePoint(qint64 viewId, bool interactive) override;
    // The selected block selectables (mask 1) of the view.
    QVector<ISelectable*> getSelectedItemsSelectables(qint64 viewId);

    // The blocks in item-list order (log items are never part of it).
    QVector<CItem*> getItemListSorted() const;

    // How the case was opened: 0 editing, 2 full analysis.
    void setOpenMode(qint64 mode);
    qint64 getOpenMode() const;
    void setIsTransientGrid(bool transient);
    virtual void setIsContinueRun(bool continueRun);
    virtual bool getIsContinueRun() const;

    virtual CUnstructuredSolverSettings& getSolverSettings() = 0;
    virtual const CUnstructuredSolverSettings& getSolverSettings() const = 0;

protected:
    // New items of the solver's classes.
    virtual CItem* newBlock() const = 0;
    virtual CItem* newLogItem() const = 0;
    // Empties the item list and deletes its items, in list order.
    void deleteItems();

private:
    qint64 m_nOpenMode = 0;
    bool m_bIsTransientGrid = false;
    bool m_bIsContinueRun = false;
};
