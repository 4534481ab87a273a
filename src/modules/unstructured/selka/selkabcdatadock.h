// CSelkaBCDataDock is the dock in which the user edits the boundary
// conditions of the blocks of a Selka case (or of an unstructured CGNS case):
// their type and sub-type, wall-distance flag and flow condition, for one BC
// or several at once (a value that differs among them shows as mixed), and
// the transparency and colormap of the selected faces in their view. The
// Selka and CGNS Unstructured modules each make one; the main window adds it
// hidden. It keeps, per simulation, the BCs opened last there.
#pragma once

#include "modules/unstructured/common/unstructuredbcdatadock.h"

#include <QVector>

class CUnsBlock;
class ISimulation;
class QLabel;

namespace Ui {
class CSelkaBCDataDock;
}

class CSelkaBCDataDock : public CUnstructuredBCDataDock
{
    Q_OBJECT

public:
    explicit CSelkaBCDataDock(QWidget* parent);
    ~CSelkaBCDataDock() override;

    void initializeData();
    void updateData() override;
    // Empties the parameter editors and leaves the edit handlers blocked
    // until a refill finds BCs.
    void clearData();
    // Sub-type row of the current type; apply stores its first sub-type.
    void refreshSubType(bool apply);
    void updateFlowEntryVisibility();
    void enablePanel(bool enabled);

    // Values over the selection: 4, 0, -1 and 999999 say none or missing; a
    // parameter that differs gives the lowest double.
    qint64 getBCType() const;
    qint64 getBCSubType() const;
    qint64 getIsDistance() const;
    double getBCParameter(const QString& name) const;
    // Writes one parameter (empty text: not set) to every selected BC in one
    // undo step; text that is no finite number, or that is what the editor
    // showed, writes nothing.
    void setBCParameter(const QString& name, const QString& text);

public slots:
    void on_m_pTypeCB_currentIndexChanged(int position);
    void on_m_pSubTypeCB_currentIndexChanged(int position);
    void on_m_pIsDistanceCB_currentIndexChanged(int position);
    void on_m_pFlowEntryCB_currentIndexChanged(int position);
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pTurbIntensityE_editingFinished();
    void on_m_pMachE_editingFinished();
    void on_m_pVelocityE_editingFinished();
    void on_m_pAlphaE_editingFinished();
    void on_m_pBetaE_editingFinished();
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pMassFlowRateE_editingFinished();

protected:
    bool servesSimulation(qint64 simulationId) const override;

private:
    // The block's occurrences that an edit of the reference reaches.
    QVector<CUnsBlock*> occurrencesOf(ISimulation* simulation, const BCReference& reference) const;
    // The sub-type rules: mass flow for Outlet, no Mach and angles for
    // Stagnation-Inlet.
    void applySubTypeRules(qint64 subType);

    void createWidgets() override;

    CDockForm<Ui::CSelkaBCDataDock> m_pUi{this};
};
