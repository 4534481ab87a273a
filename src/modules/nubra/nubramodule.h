// CNubraModule is the module of the structured overset solver Nubra: its cases,
// runs and the menus, toolbars and docks it brings to the main window.
// So far it answers with its type and name, trims the solver's choice lists
// when the main window starts it, reads the solver's resources when it is
// initialised, and names its item types.
#pragma once

#include "modules/nubra/solver/nubraenums.h"
#include "simulation/moduleinterface.h"

#include <QObject>
#include <QString>
#include <QStringList>

class CPreferences;

class CNubraModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    CNubraModule();

    // Reads the solver help texts and the species database (output functions,
    // log parameters, components, in this order) before anything else.
    void initializeData() override;

    // Removes, once per process, the values that the running application does
    // not offer from the convection-flux, mass-diffusion, chemical-kinetics,
    // transport-model, chemical-equilibrium and NEQ-scheme value lists, each
    // walked from its last value to its first with the matching filter below.
    // The name lists keep every entry; a batch run never prunes.
    void pruneOptionLists() override;
    bool IncludeConvectionFlux(ConvectionFlux_e value) const;
    bool IncludeMassDiffusion(MassDiffusion_e value) const;
    bool IncludeChemicalKinetics(ChemicalKinetics_e value) const;
    bool IncludeTransportModel(TransportModel_e value) const;
    bool IncludeChemicalEquillibrium(ChemicalEquillibrium_e value) const;
    bool IncludeNeqScheme(NeqScheme_e value) const;

    void showWidgets(qint64 simulationId) override;
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getCategoryName(qint64 mask) const override;
    // "Zone" to "Vertex" for the item types 0 to 8, "Unknown" otherwise.
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getCategoryIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;

    // The module's preferences; a null pack means the application's.
    // "Nubra.DefaultNubraExec": the solver a new case starts with.
    static QString getDefaultNubraExectuable(CPreferences* preferences = nullptr);
    // "NUBRA.PrefixTranslationList": remote prefix, local prefix, remote
    // prefix, ... (an unpaired last entry counts for nothing).
    static QStringList getPrefixTranslationList(CPreferences* preferences = nullptr);
    // "NUBRA.IsSplitInputFile": write the solver and geometry parts as two files.
    static bool getIsSplitInputFile(CPreferences* preferences = nullptr);
    // The path with the first pair whose remote (local) prefix starts it
    // translated to the other side, compared as plain text; unchanged when
    // no pair matches.
    static QString getLocalPath(QString path);
    static QString getRemotePath(QString path);
};
