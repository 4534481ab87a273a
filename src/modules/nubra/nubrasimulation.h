// CNubraSimulation is the case document of the structured overset solver
// Nubra: the solver settings, the items of the case (zones, bodies,
// formations, vertices and the further kinds), the per-run settings, and the
// operations the Nubra module and the views call on a case. A document is an
// editable case (open mode 0) or a run directory loaded for analysis (any
// other open mode), which writes no simulation bytes and asks nothing when
// it is closed.
#pragma once

#include "core/dvector3d.h"
#include "modules/nubra/solver/globallog.h"
#include "modules/nubra/solver/solver.h"
#include "simulation/simulation.h"

#include <QStringList>
#include <QVector>

class CLogItem;
class CZone;

// How much of a simulation file is applied when it is opened.
enum NubraLoadSimulationLevel_e : qint64
{
    NUBRA_LOAD_INTERACTIVE = 0, // display state applied, display backups written
    NUBRA_LOAD_DATA_ONLY = 1    // the batch commands' level
};

class CNubraSimulation : public ISimulation
{
public:
    CNubraSimulation();
    ~CNubraSimulation() override;

    // The simulation base's bytes, then the solver settings' bytes; empty in
    // analysis mode.
    QByteArray saveToByteArray() const override;
    // Refuses (false) bytes the base or the solver settings cannot read,
    // before the solver settings change. Then settles the items' grid
    // issues, clamps every item and the solver settings, and creates the
    // selectables in every view.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    void setId(qint64 id) override;
    // ":/Icons/analyze.png" in analysis mode, else ":/Icons/edit.png".
    QIcon getTabIcon() const override;
    // Module type, file path, "Directory" and open mode.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    void setOSGroup(QString group) override;
    QString getOSGroup() const override;

    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    QJsonObject saveDispToJson(qint64 viewId) override;
    double getDispVersion() const override;
    bool backupDisplayToFile(qint64 viewId) override;
    bool restoreDisplayFromFile(qint64 viewId) override;
    bool importDispFromFile(const QString& path, qint64 viewId) override;

    // The question before closing; empty in analysis mode and for a saved,
    // idle case.
    QString startClosingSimulation() override;
    void releaseMemory() override;
    void clearItemList(qint64 type) override;
    void removeItem(qint64 id, qint64 occurrence) override;
    // Zone bytes hold the item bytes and the grid path, phantom bytes the
    // item bytes and three matrices.
    bool checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& occurrence,
                            qint64& itemType, qint64& itemKind) const override;
    // Zones, bodies, phantoms (by kind), formations, force overlaps, log items
    // and vertices; -1 for any other type or kind.
    qint64 createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                      qint64 occurrence) override;

    void selectAdjacent(qint64 viewId) override;
    void editSelected(qint64 viewId) override;
    void deleteSelected(qint64 viewId) override;
    void duplicateSelected(qint64 viewId) override;
    void transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool preview) override;
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;

    // Gives flux and force filters the case's density, velocity, pressure and
    // temperature variables, and force filters its reference values and its
    // drag, side and lift directions; other filters are left alone.
    void initializeDataFilter(CDataFilter* filter) override;

    bool getIsGradientAvailable() const override;
    bool supportsGradientFunctions() const override;
    // "Flow.Gamma" inside (1, 100), else 1.4.
    double getGasGamma() const override;
    // "Flow.R" inside (0, 100000), else 287.22.
    double getGasConstant() const override;
    bool getIsGasPropertyAssumed() const override;
    // "Flow.Mach" inside (0, 100), else 1.0.
    double getFreeStreamMach() const override;
    bool getIsFreeStreamAssumed() const override;
    // The zone's own hit test over the node window.
    qint64 zoneWindowHitTest(CItem* zone, qint64 i0, qint64 i1, qint64 j0, qint64 j1, qint64 k0, qint64 k1,
                             double x, double y, double z, double timeCode) override;

    // Run settings of the document's pack.
    virtual void setCorePerBoardCount(qint64 count);
    virtual qint64 getCorePerBoardCount() const;
    virtual void setBoardCount(qint64 count);
    virtual qint64 getBoardCount() const;
    // 0 no automatic cropping, 1 to a maximum of points, 2 by board.
    virtual void setCropMethod(qint64 method);
    virtual qint64 getCropMethod() const;
    virtual void setCropMaximumPoints(qint64 points);
    virtual qint64 getCropMaximumPoints() const;
    virtual void setIsContinueRun(bool continueRun);
    virtual bool getIsContinueRun() const;

    // Derived display objects of a view; with show set, the new object is
    // filled, opened in its dock and selected alone. Their selectable ids.
    qint64 createCoordinateSurface(qint64 viewId, bool show);
    qint64 createStreamline(qint64 viewId, bool show);
    qint64 createISOSurface(qint64 viewId, bool show);

    CSolver& getSolver() { return m_solver; }
    const CSolver& getSolver() const { return m_solver; }
    void setOpenMode(qint64 mode) { m_nOpenMode = mode; }
    qint64 getOpenMode() const { return m_nOpenMode; }
    void setLoadLevel(NubraLoadSimulationLevel_e level) { m_nLoadLevel = level; }
    NubraLoadSimulationLevel_e getLoadLevel() const { return m_nLoadLevel; }
    void setIsBatchMode(bool batch);
    bool getIsBatchMode() const;

    // The running numbers the item writers take while the geometry section
    // is written, by item type: the current value, which then grows by one.
    qint64 takeInputFileNumber(qint64 itemType);
    void setInputFileNumber(qint64 itemType, qint64 value);
    const QVector<qint64>& getInputFileNumberList() const { return m_inputFileNumberList; }

    // The lines of the last run of the case's global log, and what the log
    // readers cut from them.
    void setGlobalLogLineList(const QStringList& lines) { m_globalLog.setLineList(lines); }
    const QStringList& getGlobalLogLineList() const { return m_globalLog.getLineList(); }
    QStringList getGlobalLogSection(QString header, QStringList endMarkers, QStringList exceptions) const
    {
        return m_globalLog.getGlobalLogSection(header, endMarkers, exceptions);
    }
    QStringList getGlobalLogSection(QString header, QString endMarker1, QString endMarker2) const
    {
        return m_globalLog.getGlobalLogSection(header, endMarker1, endMarker2);
    }
    QVector<SOutputFileRecord> extractOutputFileData() const { return m_globalLog.extractOutputFileData(); }
    qint64 searchPrefixStartIndex(const QString& prefix, const QStringList& list, const qint64& first,
                                  const qint64& last) const
    {
        return CGlobalLog::searchPrefixStartIndex(prefix, list, first, last);
    }
    // A new log item for each log file of the "###### Out ######" section,
    // its file in the current directory (where the log import reads the
    // global log); the caller owns them (nubrasimulationlog.cpp).
    QVector<CLogItem*> extractLogItemList() const;
    CTransform getItemTransform(QString kind, QString name) const { return m_globalLog.getItemTransform(kind, name); }
    IVector3D getItemConvert(QString kind, QString name) const { return m_globalLog.getItemConvert(kind, name); }

    // Finds the grid, Q and function files of the output definitions of the
    // global log in the run directory (that of path, else "Directory") and
    // registers them by zone and time level; files of steps below
    // minimumStep are left out. Always true.
    bool readSolutionData(QString path, qint64 minimumStep);
    // Turns the per-cell flag words of "ORVEL.ERR" into cell packs per zone,
    // flag and view: interpolation errors (red, shown), solver warnings
    // (yellow) and used interpolation (blue), the last two hidden.
    void createErrorWarningPack();
    // Reads each zone's force polygons from "<run directory>/<zone>.force",
    // else from the text form beside it ("<zone>.force.fmt"), into one hidden
    // polygon pack per view. path is the run's global log. Always true.
    bool readPolygonData(QString path);

    DVector3D getDragDirection() const { return m_dragDirection; }
    DVector3D getSideDirection() const { return m_sideDirection; }
    DVector3D getLiftDirection() const { return m_liftDirection; }

private:
    bool isAnalysis() const { return m_nOpenMode != 0; }
    // Shows the issues dialog while items have grid issues; without a main
    // window each issued file goes to the debug log instead.
    void settleGridIssues();
    void destroyItems(bool tellSolver);
    // The id of the case's variable of that name and position, made as a
    // file variable when there is none.
    qint64 fileVariableId(const QString& name, qint64 position, bool listed, bool hole);

    QStringList m_legendNameList;
    QVector<double> m_legendValueList;
    qint64 m_nOpenMode = 0;
    NubraLoadSimulationLevel_e m_nLoadLevel = NUBRA_LOAD_INTERACTIVE;
    QVector<qint64> m_inputFileNumberList;
    QVector<CItem*> m_possibleForcingList;
    CSolver m_solver;
    CGlobalLog m_globalLog;
    DVector3D m_dragDirection;
    DVector3D m_sideDirection;
    DVector3D m_liftDirection;
    QStringList m_pendingInstructionList;
    bool m_bIsContinueRun = false;
};

// The number of blocks in a Plot3D grid file (0 when it cannot be read).
qint64 getGridBlockCount(QString path);
