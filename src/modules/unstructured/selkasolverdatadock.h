// CSelkaSolverDataDock is the dock in which the user edits the solver settings
// of a Selka case; the Selka module shows it bound to the active simulation.
// It holds no copy of the settings: it shows the bound case's settings and
// writes every edit back as an undoable action of that case.
#pragma once

#include "core/dvector3d.h"
#include "docks/dockwidget.h"

#include <QMap>
#include <QString>

namespace Ui {
class CSelkaSolverDataDock;
}

class CSelkaSolverDataDock : public CDockWidget
{
    Q_OBJECT

public:
    // Builds the form and fills its vocabulary combo boxes; hidden and bound
    // to nothing until the module shows it.
    explicit CSelkaSolverDataDock(QWidget* parent);
    ~CSelkaSolverDataDock() override;

    // Binds the dock to a Selka simulation (-1: none) and refills it. Does
    // nothing while the dock is hidden; hides it for a simulation that is not
    // a Selka case.
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;

    // Shows every setting of the bound case in its editor, writing nothing.
    void updateData();

    // One to three reals split at separator into a point; an empty text is
    // (999999, 999999, 999999) and ok. More than three parts, or a part that
    // is not a finite number, is not ok.
    DVector3D extractPoint(QString text, QString separator, bool& ok) const;

    // The form, read by the dock's own code and by tests.
    Ui::CSelkaSolverDataDock* form() const { return m_pUi; }

public slots:
    // Refills a visible dock from the bound case.
    void SlotRefreshAll();

private slots:
    void on_m_pCloseB_clicked();
    // Flow condition and reference values.
    void on_m_pFlowEntryCB_currentIndexChanged(int index);
    void on_m_pMachE_editingFinished();
    void on_m_pVelocityE_editingFinished();
    void on_m_pAlphaE_editingFinished();
    void on_m_pBetaE_editingFinished();
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pHeightE_editingFinished();
    void on_m_pAtmosphereE_valueChanged(int value);
    void on_m_pPressureCB_clicked(bool checked);
    void on_m_pISACB_clicked(bool checked);
    void on_m_pLowMachCB_currentIndexChanged(int index);
    void on_m_pRefLengthE_editingFinished();
    void on_m_pRefAreaE_editingFinished();
    void on_m_pRefVelocityE_editingFinished();
    void on_m_pRefMomentsLengthE_editingFinished();
    void on_m_pRefMomentsPointE_editingFinished();

private:
    void initializeData();
    // Widget state that follows the flow entry mode, the free-stream state
    // entry and the flow regime.
    void applyFlowEntryMode(int mode);
    void applyStateEntry(bool useISA);
    void applyFlowRegime(int regime);
    // The bound case while the dock is not filling its editors; else null.
    class CSelkaSimulation* editedSimulation() const;
    // One undo step storing key in the bound case's Selka settings.
    template <typename T>
    void store(const QString& key, T value, T def);
    // The edit's number when it was edited since the fill and holds one.
    void storeNumber(class QLineEdit* edit, const QString& key, double def);
    // As storeNumber, but an empty text stores 999999 (not set).
    void storeReference(class QLineEdit* edit, const QString& key);
    // A moment vector read with commas, else with blanks.
    void storeMoment(class QLineEdit* edit, bool point);
    // Fills a combo with one entry per value, showing the value's display name.
    static void fillCombo(class QComboBox* combo, const QVector<int>& values, const QStringList& names);

    Ui::CSelkaSolverDataDock* m_pUi = nullptr;
    qint64 m_nSimulationId = -1;
    bool m_bUpdating = false;
    QMap<QString, double> m_mapDefaultFraction;
};
