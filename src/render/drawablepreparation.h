// CDrawablePreparation prepares the drawables of one 3D view before it
// draws: drawables that can build their arrays off the GUI thread do so in
// parallel on the view's own pool, the others one after another; a drawable
// whose preparation throws is reset, left out of the paint and stays dirty.
// Why it threw is logged (an array too large to hold, say), and a lack of
// memory is also told to the user ("Not enough memory for ...").
#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVector>

class IDrawable;

class CDrawablePreparation
{
public:
    CDrawablePreparation();
    ~CDrawablePreparation();
    CDrawablePreparation(const CDrawablePreparation&) = delete;
    CDrawablePreparation& operator=(const CDrawablePreparation&) = delete;

    // Prepares every drawable, in parallel where the preferences
    // "Data.UseParallelSurfacePrep" and "Data.ParallelSurfacePrepThreads",
    // the drawables and the calling thread allow it; returns when all are
    // done. The result holds the drawables whose preparation threw: they are
    // reset and stay dirty, and the caller leaves them out of this paint.
    QSet<IDrawable*> prepareDrawableArrays(const QVector<IDrawable*>& drawables);
    // Calls prepareArrays() on each drawable in order on the calling thread.
    QSet<IDrawable*> prepareDrawableArraysSerially(const QVector<IDrawable*>& drawables);

    // A preparation is running (a nested call takes the serial path).
    bool isPreparing() const { return m_bPreparing; }
    // The failure line was logged for the current run of failing paints.
    bool isFailureReported() const { return m_bPrepareFailureReported; }
    QThreadPool& threadPool() { return m_threadPool; }

    // The text logged for a run of failing paints.
    static QString failureMessage(int count);
    // The title of the message that tells the user of a lack of memory.
    static QString shortageTitle();

private:
    // Logs the failure line and the reasons once per run of failing
    // preparations, and shows the user the message of a lack of memory
    // (after the paint); a preparation without failures ends the run.
    void report(int failures, const QStringList& reasons, const QString& shortage);

    bool m_bPreparing = false;
    bool m_bPrepareFailureReported = false;
    QThreadPool m_threadPool;
};
