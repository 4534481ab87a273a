// Helpers of the analysis item tests: a filter whose data ids carry given
// names, a display widget that records every operation its item calls, and a
// custom table that shows itself in two such widgets.
#pragma once

#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitemwidget.h"
#include "analysis/tableitem.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/support/programmabledatafilter.h"

#include <QCoreApplication>
#include <QStringList>

class CNamedDataFilter : public CProgrammableDataFilter
{
public:
    explicit CNamedDataFilter(const QString& name, DataFilterType_e type = DATAFILTER_SOLUTION,
                              qint64 simulationId = -1)
        : CProgrammableDataFilter(simulationId, true, type)
    {
        setName(name);
    }
    QString getDataIdName(qint64 dataId) const override
    {
        return m_names.contains(dataId) ? m_names.value(dataId) : CProgrammableDataFilter::getDataIdName(dataId);
    }
    bool has3DDisplay() const override { return m_b3D; }

    QMap<qint64, QString> m_names;
    bool m_b3D = false;
};

class CRecordingWidget : public CAnalyzeItemWidget
{
public:
    // The place tells the two widgets of a table apart in the shared log.
    CRecordingWidget(qint64 itemId, int place, QStringList* log)
        : CAnalyzeItemWidget(itemId, nullptr), m_place(place), m_log(log)
    {
    }
    void initialize() override { note(QStringLiteral("initialize"), -1); }
    void addDataSourceDisplay(qint64 i) override { note(QStringLiteral("add"), i); }
    void removeDataSourceDisplay(qint64 i) override { note(QStringLiteral("remove"), i); }
    void updateDataSourceDisplay(qint64 i) override { note(QStringLiteral("display"), i); }
    void updateDataSourceSampleCount(qint64 i, qint64) override { note(QStringLiteral("count"), i); }
    void updateDataSourceSampleData(qint64 i) override { note(QStringLiteral("data"), i); }
    // The two selection overloads log different words, \"selection\" for a single sample and
    // \"selected\" for a list, so a test can see which one was called. The samples themselves are
    // not logged.
    void updateDataSourceSelection(qint64 i, qint64, qint64 source) override
    {
        m_lastSourceItemId = source;
        note(QStringLiteral("selection"), i);
    }
    void updateDataSourceSelection(qint64 i, QVector<qint64>, qint64 source) override
    {
        m_lastSourceItemId = source;
        note(QStringLiteral("selected"), i);
    }
    // The source item id of the last selection passed on.
    qint64 m_lastSourceItemId = -100;
    void updateDataSourceVisibility(qint64 i, qint64) override { note(QStringLiteral("visible"), i); }
    void updateDataSourceVisibility(qint64 i, QVector<qint64>) override { note(QStringLiteral("visibles"), i); }

private:
    void note(const QString& what, qint64 index)
    {
        // A list selection on source 1 in the widget at place 0 becomes \"selected 1@0\";
        // initialize has no source and logs -1.
        m_log->append(QStringLiteral("%1 %2@%3").arg(what).arg(index).arg(m_place));
    }
    int m_place;
    QStringList* m_log;
};

class CRecordingTable : public CTableItem
{
public:
    CRecordingTable() : CTableItem(false)
    {
        // The item joins the manager first; the widgets are then built with the id it has after
        // that.
        AnalyzeItemManager()->addItem(this, -1);
        m_pWidget[0] = new CRecordingWidget(getId(), 0, &m_log);
        m_pWidget[1] = new CRecordingWidget(getId(), 1, &m_log);
    }
    QWidget* getWidget(qint64 place) override { return place == 0 || place == 1 ? m_pWidget[place] : nullptr; }

    QStringList m_log;
};

// Removes every item and filter and lets the deferred deletions run.
inline void clearAnalysis()
{
    AnalyzeItemManager()->clearItems();
    DataFilterManager()->clearDataFilters();
    // Deferred deletions wait for the event loop, which a running test function does not return
    // to, so they are sent by hand here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
