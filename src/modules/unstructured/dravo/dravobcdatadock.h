// CDravoBCDataDock is the dock in which the user edits the thermal boundary
// conditions of the blocks of a Dravo case: their type, wall sub-type and
// thirteen boundary parameters, for one BC or several at once (a value that
// differs among them shows as mixed), each change written to every selected
// BC and every occurrence of its block in one undo step; and the
// transparency and colormap of the selected faces in their view. The Dravo
// module makes it; the main window adds it hidden. It keeps, per simulation,
// the BCs opened last there.
#pragma once

#include "modules/unstructured/dravo/dravoenums.h"
#include "modules/unstructured/common/unstructuredbcdatadock.h"

#include <QList>
#include <QStringList>
#include <QVector>

class CDravoUnsBlock;
class CLineEdit;
class ISimulation;
class QLabel;

namespace Ui {
class CDravoBCDataDock;
}

class CDravoBCDataDock : public CUnstructuredBCDataDock
{
    Q_OBJECT

public:
    explicit CDravoBCDataDock(QWidget* parent);
    ~CDravoBCDataDock() override;

    void initializeData();
    void updateData() override;
    // Empties the parameter editors and leaves the edit handlers blocked
    // until a refill finds BCs.
    void clearData();
    // Sub-type row of the current type; apply stores its first sub-type.
    void refreshSubType(bool apply);

    // Values over the selection: 4 (type) and 0 (sub-type) say none; a
    // parameter reads 999999 when not set or missing and the lowest double
    // when it differs.
    int getBCType() const;
    int getBCSubType() const;
    double getBCParameter(const QString& name) const;
    // Writes one parameter (empty text: not set) to every selected BC and
    // every occurrence of its block in one undo step; a text that is no
    // finite number, or a value all of them have, writes nothing.
    void setBCParameter(const QString& name, const QString& text);

public slots:
    void on_m_pTypeCB_currentIndexChanged(int index);
    // The field rules: the editors a wall sub-type, or 2D, uses stay; every
    // other one is emptied, disabled and (unless filling) erased.
    void enableFieldsInParametersTab(DravoBCSubType_e subType);
    void changeVisibilityOfFields(QList<CLineEdit*>& enabled, QList<CLineEdit*>& all, QList<QString>& names);
    void enableFieldsOf2D();
    void disableAll();
    void on_m_pSubTypeCB_currentIndexChanged(int index);
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pRobin_AE_editingFinished();
    void on_m_pRobin_GE_editingFinished();
    void on_m_pQsE_editingFinished();
    void on_m_pRadEqE_editingFinished();
    void on_m_pTInfE_editingFinished();
    void on_m_pConvE_editingFinished();
    void on_m_pHrE_editingFinished();
    void on_m_pLambdaE_editingFinished();
    void on_m_pNodeXE_editingFinished();
    void on_m_pNodeYE_editingFinished();
    void on_m_pNodeZE_editingFinished();

protected:
    bool servesSimulation(qint64 simulationId) const override;

private:
    CDravoUnsBlock* blockOf(qint64 blockId) const;
    bool exists(const BCReference& reference) const;
    // The block's occurrences that an edit of the reference reaches.
    QVector<CDravoUnsBlock*> occurrencesOf(ISimulation* simulation, const BCReference& reference) const;
    // An editor's handler: writes its parameter only when the user changed
    // its text since the dock filled it.
    void editorFinished(int position);
    void setPanelEnabled(bool enabled);

    void createWidgets() override;

    CDockForm<Ui::CDravoBCDataDock> m_pUi{this};
    QList<CLineEdit*> m_editList;
    QList<QString> m_parameterNameList;
};
