// CSimulationManager is the one registry of open simulation documents and of
// the 3D views that show them: it owns the documents, gives them their ids
// and tells which views show which simulation.
#pragma once

#include <QObject>
#include <QVector>

class ISimulation;

class CSimulationManager : public QObject
{
    Q_OBJECT

public:
    CSimulationManager();
    ~CSimulationManager() override;

    // Registers the simulation (which the registry then owns), gives it the
    // next id and shows it in the view; returns the id.
    qint64 addSimulation(ISimulation* simulation, qint64 viewId);
    // Shows a registered simulation in a view, copying the selectables of the
    // source view unless it is -1.
    void addSimulation(qint64 simulationId, qint64 viewId, qint64 sourceViewId);
    void addViewId(qint64 viewId);
    // Removes every simulation from the view, then the view.
    void removeView(qint64 viewId);
    // Takes the simulation out of the view; a simulation left in no view is
    // unregistered and deleted.
    void removeSimulation(qint64 simulationId, qint64 viewId);

    bool getIsSimulationInsideView(qint64 viewId, qint64 simulationId) const;
    const QVector<qint64>& getSimulationsIdList(qint64 viewId) const;
    // The views that show the simulation, ascending.
    QVector<qint64> getSimulationViewIdList(qint64 simulationId) const;
    const QVector<qint64>& getViewIdList() const;
    ISimulation* getSimulation(qint64 simulationId) const;

signals:
    void SignalSimulationTimeChanged(qint64 viewId, qint64 simulationId);
    void SignalSimulationNameChanged(qint64 simulationId);
    void SignalSimulationTransientChanged(qint64 simulationId);

public slots:
    void SlotSimulationNameChanged(qint64 simulationId);
    void SlotSimulationTransientChanged(qint64 simulationId);

private:
    QVector<qint64> m_simulationIdList;
    QVector<ISimulation*> m_simulationList;
    QVector<qint64> m_viewCountList;
    QVector<qint64> m_viewIdList;
    QVector<qint64> m_activeSimulationIdList;
    QVector<QVector<qint64>> m_viewSimulationIdList;
    QVector<qint64> m_emptyIdList;
};

CSimulationManager* SimulationManager();
