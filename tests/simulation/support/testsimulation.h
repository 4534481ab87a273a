// CTestSimulation is a small document kind for the tests: it makes blocks
// (type 0) and groups (type 1) of kind 0, and its display state in a view is
// the display state of its items there.
#pragma once

#include "simulation/simulation.h"

#include <QJsonObject>
#include <QMap>

class CTestSimulation : public ISimulation
{
public:
    // A kind number that belongs to no module.
    static constexpr qint64 kModuleType = 4;

    CTestSimulation();

    // A new document registered with the simulation registry and shown in a view.
    static CTestSimulation* createRegistered(qint64 viewId);
    // Removes every view from the simulation registry, which closes the
    // documents shown there.
    static void removeAllViews();
    // An editing step that adds a block: the display differs from the one
    // the document was shown, saved or backed up with.
    void changeDisplay();

    qint64 createItem(qint64 type, qint64 kind, bool createSelectable, qint64 index, qint64 id,
                      qint64 dataKey) override;
    bool getIsStateIncludingData() const override;

    QByteArray saveDispToByteArray(qint64 viewId) const override;
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    // The display JSON of a view is a free object here (m_jsonDisplay).
    QJsonObject saveDispToJson(qint64 viewId) override;
    bool loadDispFromJson(const QJsonObject& display, qint64 viewId, double version);
    double getDispVersion() const override;
    bool backupDisplayToFile(qint64 viewId) override;
    bool restoreDisplayFromFile(qint64 viewId) override;
    bool importDispFromFile(const QString& path, qint64 viewId) override;

    void selectAdjacent(qint64 viewId) override;
    void editSelected(qint64 viewId) override;
    void deleteSelected(qint64 viewId) override;
    void duplicateSelected(qint64 viewId) override;
    void transformSelected(QVector<ISelectable*> selectables, CTransform transform, bool preview) override;
    bool canEditSelected(qint64 viewId) override;
    bool canDeleteSelected(qint64 viewId) override;
    bool canDuplicateSelected(qint64 viewId) override;
    bool canTransformSelected(qint64 viewId) override;

    // False makes snapshots hold the display state only.
    bool m_bStateIncludingData = true;
    QMap<qint64, QJsonObject> m_jsonDisplay;
    // False makes the display readers refuse every display.
    bool m_bAcceptDisplay = true;
    double m_lastJsonVersion = 0.0;
    // The views of the edit and delete requests, in order.
    QVector<qint64> m_editedViews, m_deletedViews;
};
