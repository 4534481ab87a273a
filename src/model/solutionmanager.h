// CSolutionManager is the solution registry of the process. It owns the
// file-backed solutions that simulation loaders register, gives each a
// solution id that is never reused, files the ids per simulation, item,
// variable, IJK block and time (CSimulationSolution), and hands solutions out
// with one memory-manager use that the holder gives back with Dispose(). A
// registered solution is deleted once the index no longer refers to it and
// nobody uses it. The lookup of a variable's solution at a time builds time
// blends, packs of blocks, grid-coordinate solutions and, through the
// installed derived-solution factory, solutions computed from others.
//
// The tables belong to the GUI thread (asserted in debug builds). The three
// per-file caches of solution file classification are the exception: the
// file-type detection and the readers use them on loader threads too, so they
// are read and written under one lock.
#pragma once

#include "core/dvector3d.h"
#include "core/ivector3d.h"
#include "model/gridenums.h"
#include "model/pathcache.h"
#include "model/simulationsolution.h"

#include <QMap>
#include <atomic>
#include <mutex>
#include <QObject>
#include <QPair>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QVector>

class ISolution;

class CSolutionManager : public QObject
{
    Q_OBJECT

public:
    CSolutionManager();
    ~CSolutionManager() override;

    // Registers one structured file block as a lazy solution (native scalar
    // variables only; anything else is ignored).
    void addSolution(const long long& simulation, const long long& item, const long long& variable,
                     const QString& fileName, const long long& fileIndex, const long long& solutionIndex,
                     const double& time, const IVector3D& dimension, const IVector3D& offset, bool isByte);
    // Registers one unstructured CGNS field; the last flag has no effect.
    void addUnstructredSolution(const long long& simulation, const long long& item, const long long& variable,
                                const QStringList& fileNames, const QString& name, const long long& first,
                                const long long& second, const double& time, const IVector3D& dimension,
                                const IVector3D& offset, bool);
    // Takes ownership of an object and files it under a new id (in no index).
    long long addSolution(ISolution* solution);

    // The registered solution's actual solution, initialised, with one use
    // added; null for an unknown id. The caller disposes it.
    ISolution* getSolution(long long id);
    // The solution of a variable in an item at a time, covering the IJK box
    // between the corners; null when there is none. The caller disposes it.
    ISolution* getSolution(long long variable, long long simulation, long long item, double time,
                           IVector3D corner1, IVector3D corner2);
    // The cheapest single (first id, second id, weight) triple whose first
    // block holds both corners; every triple when none does.
    QVector<DVector3D> getBestCover(const QVector<DVector3D>& triples, const IVector3D& corner1,
                                    const IVector3D& corner2) const;

    bool hasSolution(long long variable, long long simulation) const;
    QStringList getItemSolutionNameList(long long simulation, long long item) const;
    QString getSolutionFileName(long long id) const;
    QPair<double, double> getTimeRange(long long simulation, long long item, long long variable) const;

    // Indexes the solutions of an item under another item of the simulation
    // that has none (a copy of it): the same solutions, one more index
    // reference each.
    void duplicateSolutions(long long simulation, long long sourceItem, long long targetItem);
    // Drops an item's (or every item's, -1) solutions of a variable (-1: all)
    // from a simulation's index.
    void removeSolution(long long simulation, long long item, long long variable);
    // Drops one index reference to a registered solution.
    void removeSolution(long long id);
    // A user gives back one use of a solution it was handed.
    void disposeSolution(ISolution* solution);
    // The index no longer refers to the solution at all.
    void removeSolutionReference(ISolution* solution);
    // Moves a simulation's solutions to the time codes of their files; those
    // whose files are not listed leave the index.
    void updateSimulationSolutions(long long simulation, QStringList fileNames, QVector<long long> timeCodes);

    // A number that changes whenever the values a lookup gives may have
    // changed: solutions indexed or dropped, a simulation's files moved, or a
    // derived variable's definition changed (noteSolutionsChanged). What is
    // computed from solutions stays valid while the number stays the same.
    quint64 getRevision() const { return m_revision.load(); }
    // Called when the values of derived solutions change without any
    // solution being indexed or dropped (a formula edited).
    void noteSolutionsChanged() { ++m_revision; }

    // The index of a simulation, or null.
    const CSimulationSolution* getSimulationSolution(long long simulation) const;
    // The registered object of an id (no use added), or null.
    ISolution* getRegisteredSolution(long long id) const;
    // The ids of every registered solution, ascending.
    QVector<long long> getSolutionIdList() const;
    // The number of index references to an id (-1 when it is not registered).
    long long getIndexReferenceCount(long long id) const;

    // Per-file classification, served while the file is the version it was
    // learnt from (CPathCache).
    bool getCachedFileType(const QString& path, FileType_e& type) const;
    void setCachedFileType(const QString& path, FileType_e type);
    bool getCachedDimensionList(const QString& path, QVector<IVector3D>& list) const;
    void setCachedDimensionList(const QString& path, const QVector<IVector3D>& list);
    bool getCachedSolutionCount(const QString& path, long long& count) const;
    void setCachedSolutionCount(const QString& path, long long count);
    // Empties all three caches.
    void clearFileClassificationCaches();

private:
    // Whether a variable may hold registered file solutions; fills its name.
    bool acceptsFileSolution(long long variable, QString& name) const;
    void indexSolution(long long simulation, long long item, long long variable, const IVector3D& dimension,
                       const IVector3D& offset, long long id, double time);
    // The registered object behind a handed-out solution, or null.
    ISolution* registeredSolutionOf(ISolution* solution, long long& id) const;
    void deleteSolution(long long id);
    ISolution* getStoredSolution(long long variable, long long simulation, long long item, double time,
                                 const IVector3D& corner1, const IVector3D& corner2);
    ISolution* getDerivedSolution(const QVector<QPointF>& references, long long variable, long long simulation,
                                  long long item, double time, const IVector3D& corner1, const IVector3D& corner2);

    CPathCache<FileType_e> m_fileTypeCache;
    CPathCache<QVector<IVector3D>> m_dimensionCache;
    CPathCache<long long> m_solutionCountCache;

    QVector<long long> m_simulationIdList;
    QVector<CSimulationSolution> m_simulationSolutionList;
    long long m_nextSolutionId = 1;
    QMap<long long, ISolution*> m_solutionMap;
    QMap<long long, long long> m_referenceMap;
    // Atomic: pool threads that locate points under the hit-test lock may
    // drop references while the GUI thread waits.
    std::atomic<quint64> m_revision{1};
};

CSolutionManager* SolutionManager();
