// CTabBar is the tab bar of the simulation tabs: it knows the simulation of
// each tab, renames a simulation on a left double click of its tab and
// follows name changes.
#pragma once

#include <QTabBar>
#include <QVector>

class CTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit CTabBar(QWidget* parent = nullptr) : QTabBar(parent) {}

    // Every tab of the simulation gets the name; other tabs stay as they are.
    void setSimulationName(qint64 simulationId, QString name);

    // The simulation of each tab in tab order, -1 for none; tabs beyond count as -1.
    QVector<qint64> m_listSimulationId;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
