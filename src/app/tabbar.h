// CTabBar is the tab bar of the simulation tabs: it knows the simulation of
// each tab, renames a simulation on a left double click of its tab and
// follows name changes. A name longer than the room is elided, its tool tip
// holding it whole, so that the tab's close button stays in reach.
#pragma once

#include <QTabBar>
#include <QVector>

class ISimulation;

class CTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit CTabBar(QWidget* parent = nullptr);

    // Every tab of the simulation gets the name, and the tool tip that goes
    // with it; other tabs stay as they are.
    void setSimulationName(qint64 simulationId, QString name);

    // The tool tip of a tab showing the name: the simulation's own tool tip,
    // led by the whole name when it does not hold it.
    static QString toolTipFor(const QString& name, const QString& toolTip);
    // Where the simulation lies (ISimulation::getPlace), which tells apart
    // cases of one name (the copies of a case folder).
    static QString placeOf(const ISimulation& simulation);
    // The tool tip of the simulation's tab: its name, then its place.
    static QString toolTipFor(const ISimulation& simulation);

    // The simulation of each tab in tab order, -1 for none; tabs beyond count as -1.
    QVector<qint64> m_listSimulationId;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
