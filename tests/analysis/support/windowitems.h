// Items and filters for the analysis window, property dock and pane tests:
// an item kind with one property of each editor the dock writes back, a
// chart stand-in that has a work table, and a filter whose button starts a
// pick in the 3D views.
#pragma once

#include "analysis/worktableitem.h"
#include "analysisfixtures.h"

#include <functional>

// A table whose item tree shows every kind of row the dock builds.
class CPropertyTable : public CRecordingTable
{
public:
    CPropertyTable()
    {
        setDataProperty(CDataProperty::TextProperty(QStringLiteral("Chart"), QStringLiteral("Title"),
                                                    QStringLiteral("Title"), false, QString(), QString(), 0));
        setDataProperty(CDataProperty::TextProperty(QStringLiteral("Axis"), QStringLiteral("XMin"),
                                                    QStringLiteral("X[min]"), false, QString(), QString(), 1));
        CDataProperty hidden(QStringLiteral("Axis"), QStringLiteral("Secret"), QStringLiteral("Secret"),
                             PROPERTY_CHECKBOX, QString());
        hidden.setParameter(QStringLiteral("IsHiddenData"), true, false);
        setDataProperty(hidden);
        CDataProperty invisible(QStringLiteral("Axis"), QStringLiteral("Later"), QStringLiteral("Later"),
                                PROPERTY_CHECKBOX, QString());
        invisible.setParameter(QStringLiteral("IsVisible"), false, true);
        setDataProperty(invisible);
        setDataProperty(CDataProperty(QString(), QStringLiteral("Loose"), QStringLiteral("Loose"), PROPERTY_CHECKBOX,
                                      QString()));
    }
};

// A filter kind with a 3D display and a button that starts a pick.
class CPickFilter : public CNamedDataFilter
{
public:
    explicit CPickFilter(const QString& name, DataFilterType_e type = DATAFILTER_PLANE_INTERSECT,
                         qint64 simulationId = -1)
        : CNamedDataFilter(name, type, simulationId)
    {
        m_b3D = true;
        setDataProperty(CDataProperty::ButtonProperty(QStringLiteral("Pick"), QStringLiteral("AddPoint"),
                                                      QStringLiteral("Add Point"), QString()));
    }
    void modifyProperty(QString name) override
    {
        if (name == QLatin1String("AddPoint"))
            startPick(QStringLiteral("AddPoint"), -1);
        else
            CNamedDataFilter::modifyProperty(name);
    }
    void refreshDynamicProperties() override
    {
        if (m_onRefresh)
            m_onRefresh();
        CNamedDataFilter::refreshDynamicProperties();
    }
    // Runs while a property dock rebuilds its data tree.
    std::function<void()> m_onRefresh;
};

// Gives the item one data source on the filter, with its first data id.
inline void addSource(CAnalyzeItem* item, const CDataFilter* filter)
{
    CDataSource source(item->getId(), filter->getId());
    source.setDataIdList({0}, 0);
    item->addDataSource(source);
}

// Gives the item a source of two columns, x/c then Cp, over three samples of
// a new filter.
inline CNamedDataFilter* addWakeCut(CAnalyzeItem* item)
{
    auto* filter = new CNamedDataFilter("Wake cut");
    filter->m_names = {{0, "Cp"}, {1, "x/c"}};
    filter->setSamples(3, {{0, {0.5, -0.25, 0.125}}, {1, {0, 0.5, 1}}});
    CDataSource source(item->getId(), filter->getId());
    source.setDataIdList({1, 0}, 0);
    item->addDataSource(source);
    return filter;
}

// A work table that shows itself in recording widgets, for a chart stand-in.
class CRecordingWorkTable : public CWorkTableItem
{
public:
    explicit CRecordingWorkTable(qint64 chartId) : CWorkTableItem(chartId)
    {
        m_pWidget[0] = new CRecordingWidget(getId(), 0, &m_log);
        m_pWidget[1] = new CRecordingWidget(getId(), 1, &m_log);
    }
    QWidget* getWidget(qint64 place) override { return place == 0 || place == 1 ? m_pWidget[place] : nullptr; }

    QStringList m_log;
};
