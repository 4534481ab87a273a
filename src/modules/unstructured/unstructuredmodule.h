// CUnstructuredModule is the base of the modules for unstructured data: the
// Selka and Dravo solver modules and the unstructured CGNS module. It builds
// their common create, category and import actions, menus, toolbar and
// categories in a fixed order, with hooks a derived module fills in (its
// vocabulary, its docks, its last touches), answers which categories a
// simulation of its type shows, and refreshes an analysed simulation.
#pragma once

#include "simulation/moduleinterface.h"

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QVector>

#include <functional>

class CUnstructuredModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    CUnstructuredModule(ModuleType_e type, QString name);

    // extractModuleData, the actions, menus, toolbar and categories,
    // initializeDockWidgets, then onInitializeData.
    void initializeData() override;
    void showWidgets(qint64 simulationId) override;
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    // The category actions and masks for a simulation of the module's type,
    // else empty lists.
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getCategoryName(qint64 mask) const override;
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getCategoryIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;
    bool canRefreshSimulation(qint64 simulationId) const override;
    // Re-reads an analysed simulation of the module's type: with two or more
    // time levels after the user's choice between loading additional
    // transient data and reloading everything.
    bool startRefreshSimulation(qint64 simulationId) const override;

    // Edit (0) and full-analysis (2) open modes of the module's documents.
    virtual qint64 getEditOpenMode() const { return 0; }
    virtual qint64 getFullAnalysisOpenMode() const { return 2; }

    // Category masks of the module's selectables.
    virtual qint64 getMaskUnsBlock() const { return 1; }
    virtual qint64 getMaskBC() const { return 2; }
    virtual qint64 getMaskCoordinateSurface() const { return 4; }
    virtual qint64 getMaskISOSurface() const { return 8; }
    virtual qint64 getMaskExtreme() const { return 16; }
    virtual qint64 getMaskStreamline() const { return 64; }
    virtual qint64 getItemTypeUnsBlock() const { return 0; }

    // The two entries of the refresh menu of a transient simulation; tests
    // answer it with a function of their own (an empty answer closes the
    // menu without a choice).
    static QStringList refreshMenuEntries();
    using RefreshMenuAnswerer = std::function<QString(const QStringList& entries)>;
    static void setRefreshMenuAnswerer(RefreshMenuAnswerer answerer);

protected:
    // The module's vocabulary, read before anything is built.
    virtual void extractModuleData() {}
    // The module's docks, made after its categories.
    virtual void initializeDockWidgets() {}
    // The last step of initializeData.
    virtual void onInitializeData() {}
    // The solver module's log action; none makes the log category a hidden,
    // nameless placeholder.
    virtual QAction* getLogAction() const { return nullptr; }
    // The two refresh paths of an analysed simulation.
    virtual void simRefreshAnalyze(ISimulation* simulation) const;
    virtual void simLoadAdditionalTransient(ISimulation* simulation) const;

    // The registered simulation of the id when its type is this module's.
    ISimulation* ownSimulation(qint64 simulationId) const;

    QVector<QAction*> m_maskActionList;
    QStringList m_maskNameList;
    QVector<QIcon> m_maskIconList;

    QAction* m_pCoordinateSurfaceA = nullptr;
    QAction* m_pISOSurfaceA = nullptr;
    QAction* m_pExtremePointA = nullptr;
    QAction* m_pStreamlineA = nullptr;
    QAction* m_pModifyA = nullptr;
    QAction* m_pImportCgnsA = nullptr;
    QAction* m_pImportAnalyzeDispA = nullptr;
};
