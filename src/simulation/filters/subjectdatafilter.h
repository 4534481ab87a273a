// CSubjectDataFilter is the frame of the load filters (flux, force
// integration, force distribution): they integrate quantities over surfaces
// of one simulation shown in one view, their subjects, for the time level
// the view shows or a range of time levels, and offer the results as
// samples grouped by time level. The frame keeps the subjects in the order
// they were first added, the sampled time codes and the variables the kind
// integrates (its coordinates), builds the properties the kinds share and
// reacts to their edits, rebuilds and publishes the samples, reads the
// shared data ids, writes and reads the byte form, opens the two selection
// dialogs and follows the selectables and the simulation. Each kind adds its
// records, their cache, its data ids and its own properties.
#pragma once

#include "simulation/internal/plaindatafilter.h"

#include <QIcon>
#include <QPoint>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class CIntegralWork;
class ISimulation;

class CSubjectDataFilter : public CPlainDataFilter
{
    Q_OBJECT

public:
    CSubjectDataFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId);
    ~CSubjectDataFilter() override;

    // The shared properties ("Sample Source", the kind's own, "Sample
    // Data", "Sample Time"), then a first rebuild.
    void initializeProperties() override;
    QByteArray saveToByteArray() const override;
    // Reads and checks the whole form before anything changes: false, and
    // nothing changed, when it is corrupt. Rebuilds after a load.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    void applyFilter(qint64 sampleLimit, bool notify) override;
    // 999999 for the id -1 and for samples outside the filter; then the
    // subject, and the kind's values while the simulation is registered.
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    // The values of the samples range.x() to range.y() (visible ones only
    // when asked); empty for the id -1, an id the kind does not know, or
    // without the simulation.
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    using CDataFilter::getSampleData;
    // The data id alone, as a qint64.
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(QByteArray bytes) const override;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;

    // The subjects: a list equal to the current one in any order changes
    // nothing; otherwise new ids are appended, missing ones removed, and the
    // samples are rebuilt.
    void setSubjectIdList(const QVector<qint64>& ids);
    // Append (unless present) or remove one subject with its cache entry;
    // neither rebuilds.
    void addSubjectId(qint64 selectableId);
    void removeSubjectId(qint64 selectableId);
    const QVector<qint64>& getSubjectIdList() const { return m_subjectIdList; }
    bool isSubject(qint64 selectableId) const { return m_subjectIdSet.contains(selectableId); }
    // Rebuilds the samples: the sampled time codes, the kind's integration
    // of what is not cached, then the counts, flags, filter and signal.
    // Inside a window command's computing scope the integrals run as one
    // computation the window waits for while it paints; a rebuild the user
    // stopped there keeps the samples it had (see wasStopped). One asked for
    // while another waits for its integrals follows it.
    virtual void updateBaseSamples();
    // Whether the user stopped the last rebuild: nothing it integrated was
    // kept, the records it would have integrated are integrated next time.
    bool wasStopped() const { return m_bStopped; }
    // The busy window's label of a window command's rebuild.
    static QString integratingLabel() { return QStringLiteral("Integrating over the surfaces..."); }
    // The time codes of the last rebuild, in sampling order.
    const QVector<double>& getTimeCodeList() const { return m_timeCodeList; }
    // The variables integrated, by position (-1: not set).
    const QVector<qint64>& getCoordinateIdList() const { return m_coordinateIdList; }
    // The coordinate at the position, -1 when the list has none there.
    qint64 getCoordinateId(int position) const;
    // The variables of the simulation that may become coordinates, with
    // their names (empty for an unknown id) and position icons (nodes for
    // an unknown id).
    QVector<qint64> getCoordinateCandidateIdList() const;
    static QString getCoordinateName(qint64 variableId);
    static QIcon getCoordinateIcon(qint64 variableId);
    QStringList getCoordinateCandidateNameList() const;
    QVector<QIcon> getCoordinateCandidateIconList() const;

    // The window layer's dialogs behind the buttons "EvaluatedItems" (a
    // check list of the candidate selectables, the subjects checked) and
    // "SelectData" (an ordered choice of variables); each answers whether
    // the user accepted and fills the chosen ids.
    using SubjectDialogRunner = bool (*)(qint64 simulationId, qint64 viewId, const QVector<ISelectable*>& candidates,
                                         const QVector<qint64>& checked, QVector<qint64>& chosen);
    using CoordinateDialogRunner = bool (*)(const QString& title, const QVector<qint64>& ids,
                                            const QStringList& names, const QVector<QIcon>& icons,
                                            const QStringList& positionNames, QPoint limits,
                                            const QVector<qint64>& preselected, QVector<qint64>& chosen);
    static void setDialogRunners(SubjectDialogRunner subjects, CoordinateDialogRunner coordinates);

public slots:
    // An evaluated subject of this view and simulation that is deleted
    // leaves the subjects; one that is updated is integrated anew. Each
    // rebuilds at once, except inside long work taking turns (CEventTurns:
    // a case's close, an undo step), where all of them lead to one rebuild
    // after the work; the last subject deleted rebuilds at once.
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotSelectableUpdated(ISelectable* pSelectable);
    void SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId);
    void SlotSimulationNameChanged(qint64 nSimulationId);

protected:
    // The kind's coordinate positions: each names a read-only property of
    // "Sample Data" (key the name, label "<name> Coordinate").
    virtual QStringList coordinatePositionNames() const = 0;
    virtual QString coordinateDialogTitle() const = 0;
    // Whether a selectable of the view and simulation may be a subject.
    virtual bool isSubjectCandidate(const ISelectable* selectable) const = 0;
    // The kind's properties between "EvaluatedItems" and "SelectData".
    virtual void addOwnProperties() {}
    // The kind's properties after the coordinates, before "Sample Time".
    virtual void addOwnDataProperties() {}
    // Runs after a new subject list was stored and the samples rebuilt.
    virtual void subjectListChanged() {}
    // Whether the kind declares the category "Sample Data" in its list.
    virtual bool declaresSampleDataCategory() const { return false; }
    // Cache entries follow the subjects: one appended, one removed, records
    // marked for integrating anew (-1: every subject's).
    virtual void appendSubjectRecords() = 0;
    virtual void removeSubjectRecords(int subject) = 0;
    virtual void invalidateSubjectRecords(int subject) = 0;
    // The kind's step of a rebuild: every subject's records for
    // getTimeCodeList(), from the cache or integrated.
    virtual void integrateSubjects() = 0;
    // The samples of one time level; the subjects by default.
    virtual qint64 samplesPerTimeLevel() const;
    // Whether the kind gives values of the id (its table of ids).
    virtual bool isSampleDataId(qint64 dataId) const = 0;
    // The time code of the record of the subject at the level.
    virtual double sampleTimeCode(int subject, int level) const = 0;
    // The value of one of the kind's ids (not the time ids, not "Subject")
    // for the subject at the level.
    virtual double sampleValue(int subject, int level, qint64 dataId) const = 0;
    // Fields a kind appends to the byte form: written after the frame's,
    // read into pending state while the whole form is checked, applied
    // once it was found sound.
    virtual void writeOwnBytes(QDataStream& out) const;
    virtual bool readOwnBytes(QDataStream& in);
    virtual void applyOwnBytes() {}

    // Runs the integrals a rebuild made ready (CIntegralWork) as one
    // computation, the busy window's steps the integrals done, and disposes
    // of them; false, and the rebuild marked stopped, when the user stopped
    // it: the kind keeps none of their results and leaves its samples.
    bool runIntegrals(std::vector<std::unique_ptr<CIntegralWork>>& works);

    // Stores the coordinates when they differ, shows their names, drops
    // every cached record and rebuilds.
    void setCoordinateIdList(const QVector<qint64>& ids);
    // Connects the slots and registers when asked; the kinds call it last.
    void finishFrame(bool registerFilter);
    // The registered simulation of the filter, or null.
    ISimulation* simulation() const;
    // The subject's selectable in the filter's view and simulation, or null.
    ISelectable* subjectSelectable(int subject) const;
    // The name of a force or moment component id: blocks of four from 3
    // (force: total, pressure, viscous) and from 23 (moment: the same),
    // offsets Drag/Roll, Side/Pitch, Lift/Yaw (the fourth as the third);
    // empty for other ids.
    static QString forceComponentName(qint64 dataId);
    // The icon of a load filter's data id: the filter, the clock for the
    // time ids, the node position for the rest.
    static QIcon loadDataIdIcon(qint64 dataId);

private:
    // A rebuild's step before its counts and signal: the time codes and the
    // kind's records; false when the user stopped it or the filter went.
    bool integrateRecords(const ISimulation* s);
    // The rebuild after a deleted or updated subject: at once, or gathered
    // into one queued rebuild inside long work taking turns.
    void rebuildAfterChange();
    void runPendingRebuild();
    // The time codes the sample time properties ask for.
    QVector<double> collectTimeCodes(const ISimulation* simulation) const;
    void chooseSubjects();
    void chooseCoordinates();

    QVector<qint64> m_subjectIdList;
    // The same ids, for the question whether one is a subject.
    QSet<qint64> m_subjectIdSet;
    QVector<double> m_timeCodeList;
    // A rebuild waits for its integrals; another was asked for meanwhile;
    // the user stopped the last one.
    bool m_bIntegrating = false;
    bool m_bRebuildAgain = false;
    bool m_bStopped = false;
    // Changes wait for a queued rebuild; its single shot is on its way.
    bool m_bRebuildPending = false;
    bool m_bRebuildQueued = false;
    QVector<qint64> m_coordinateIdList;
};
