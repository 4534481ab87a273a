// A global log read into a fresh Nubra case, the import or the analysis
// order, or a saved case (".orvel") opened into one, and the case written
// out as JSON with sorted keys: the items (type,
// names, log name, pack, children, issue, registered grids), the solver
// pack, the force directions, the messages the case put to the user and the
// lines it sent to the terminal. The orvel-logdump tool and the log reader
// tests share it. Header-only.
#pragma once

#include "core/datapack.h"
#include "core/documentgui.h"
#include "model/gridmanager.h"
#include "modules/nubra/items/nubraitem.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/globallog/nubralogimport.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "simulation/simulationfile.h"
#include "simulation/simulationmanager.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace logdump {

// Answers the case's questions as cancelled (the yes-or-no ones as set)
// and keeps its messages.
class CRecordingGui : public IDocumentGui
{
public:
    CAnnotationColormap* createViewLegend() override { return nullptr; }
    void deleteViewLegend(CAnnotationColormap*) override {}
    void showCriticalMessage(const QString& title, const QString& text) override
    {
        m_messages.append(QJsonArray{QStringLiteral("critical"), title, text});
    }
    void showWarningMessage(const QString& title, const QString& text) override
    {
        m_messages.append(QJsonArray{QStringLiteral("warning"), title, text});
    }
    qint64 chooseOption(const QString&, const QString&, const QString&, const QStringList&) override { return -1; }
    CloseAnswer_e askCloseSimulation(const QString&) override { return CLOSE_CANCEL; }
    bool confirm(const QString&, const QString&) override { return false; }
    bool ask(const QString&, const QString&) override { return m_askAnswer; }
    QString getSaveDisplayFileName(const QString&) override { return QString(); }
    QString chooseDisplayFile(const QStringList&, const QString&, const QString&) override { return QString(); }

    QJsonArray m_messages;
    // The answer to the yes-or-no questions.
    bool m_askAnswer = false;
};

// The terminal lines of a reading (warnings and debug lines).
inline QStringList& terminalLines()
{
    static QStringList lines;
    return lines;
}

inline void recordTerminal(QtMsgType, const QMessageLogContext&, const QString& text)
{
    terminalLines().append(text);
}

inline QJsonValue number(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QString::number(value));
}

// Every key of the pack under prefix, dotted, with its value.
inline void dumpPack(const CDataPack& pack, const QString& prefix, QJsonObject& out)
{
    const QString dot = prefix.isEmpty() ? QString() : prefix + QLatin1Char('.');
    for (const QString& name : pack.getIntParameterNameList(prefix))
        out[dot + name] = double(pack.getParameterInt(dot + name, 0));
    for (const QString& name : pack.getDoubleParameterNameList(prefix))
        out[dot + name] = number(pack.getParameterDouble(dot + name, 0.0));
    for (const QString& name : pack.getBoolParameterNameList(prefix))
        out[dot + name] = pack.getParameterBool(dot + name, false);
    for (const QString& name : pack.getStringParameterNameList(prefix))
        out[dot + name] = pack.getParameterString(dot + name, QString());
    for (const QString& name : pack.getIVector3DParameterNameList(prefix)) {
        const IVector3D v = pack.getParameterIVector3D(dot + name, IVector3D());
        out[dot + name] = QJsonArray{double(v.x), double(v.y), double(v.z)};
    }
    for (const QString& name : pack.getQPointFParameterNameList(prefix)) {
        const QPointF v = pack.getParameterQPointF(dot + name, QPointF());
        out[dot + name] = QJsonArray{number(v.x()), number(v.y())};
    }
    for (const QString& name : pack.getDVector3DParameterNameList(prefix)) {
        const DVector3D v = pack.getParameterDVector3D(dot + name, DVector3D());
        out[dot + name] = QJsonArray{number(v.x), number(v.y), number(v.z)};
    }
    for (const QString& sub : pack.getSubParameterNameList(prefix))
        dumpPack(pack, dot + sub, out);
}

inline QJsonArray vector(const DVector3D& v) { return QJsonArray{number(v.x), number(v.y), number(v.z)}; }

// The case as JSON; the folder base is written "$DIR" in paths and lines.
inline QJsonObject dumpCase(CNubraSimulation& simulation, bool result, const QString& base,
                            const CRecordingGui& gui)
{
    QJsonObject root;
    root[QStringLiteral("result")] = result;
    QJsonArray items;
    for (CItem* item : simulation.getItemList(-1)) {
        QJsonObject entry;
        entry[QStringLiteral("id")] = double(item->getItemId());
        entry[QStringLiteral("type")] = double(item->getItemType());
        QJsonArray names;
        for (qint64 n = 0; n < 2; ++n)
            names.append(item->getName(n));
        entry[QStringLiteral("names")] = names;
        if (auto* nubraItem = dynamic_cast<CNubraItem*>(item))
            entry[QStringLiteral("#AnalyzeName")] = nubraItem->getAnalyzeName();
        QJsonObject pack;
        dumpPack(*item, QString(), pack);
        for (auto it = pack.begin(); it != pack.end(); ++it)
            if (it.value().isString() && !base.isEmpty() && it.value().toString().startsWith(base))
                it.value() = QStringLiteral("$DIR") + it.value().toString().mid(base.size());
        entry[QStringLiteral("pack")] = pack;
        QJsonArray children;
        for (qint64 child : item->getChildIdList(-1, false))
            children.append(double(child));
        entry[QStringLiteral("children")] = children;
        const DMatrix4x4 matrix = item->getGridTransform();
        if (!matrix.isIdentity()) {
            QJsonArray rows;
            for (int r = 0; r < 4; ++r)
                rows.append(QJsonArray{number(matrix(r, 0)), number(matrix(r, 1)), number(matrix(r, 2)),
                                       number(matrix(r, 3))});
            entry[QStringLiteral("transform")] = rows;
        }
        entry[QStringLiteral("issue")] = double(item->getIssue());
        const IVector3D size = item->getDimension();
        entry[QStringLiteral("size")] = QJsonArray{double(size.x), double(size.y), double(size.z)};
        entry[QStringLiteral("grids")] =
            double(GridManager()->getItemGridNameList(simulation.getId(), item->getItemId()).size());
        items.append(entry);
    }
    root[QStringLiteral("items")] = items;
    QJsonObject solver;
    dumpPack(simulation.getSolver(), QString(), solver);
    solver.remove(QStringLiteral("#SimulationId"));
    root[QStringLiteral("solver")] = solver;
    root[QStringLiteral("directions")] = QJsonArray{vector(simulation.getDragDirection()),
                                                    vector(simulation.getSideDirection()),
                                                    vector(simulation.getLiftDirection())};
    QJsonArray legends;
    const QStringList legendNames = simulation.getLegendNameList();
    const QVector<double> legendValues = simulation.getLegendValueList();
    for (int i = 0; i < legendNames.size(); ++i)
        legends.append(QJsonArray{legendNames.at(i), number(legendValues.value(i))});
    root[QStringLiteral("legends")] = legends;
    root[QStringLiteral("messages")] = gui.m_messages;
    QJsonArray terminal;
    for (QString line : terminalLines())
        terminal.append(base.isEmpty() ? line : line.replace(base, QStringLiteral("$DIR")));
    root[QStringLiteral("terminal")] = terminal;
    return root;
}

// Reads the log into a fresh registered case, in the import order or, with
// importing false, in the analysis loader's (the log's folder made current,
// zones named with "~" kept, the legends after the
// transformations). The current directory is restored afterwards.
inline QJsonObject readLog(const QString& logPath, bool importing, qint64 viewId)
{
    if (getComponentNameList().isEmpty())
        ExtractVyreComponents();
    // The output and log parameter names, as the module loads them at start.
    if (getOutputParameterExtractedNames(TAMRIX_SOLVER_TALMO).isEmpty())
        ExtractP3DData();
    if (getLogParameterExtractedNames(TAMRIX_SOLVER_TALMO).isEmpty())
        ExtractLogData();
    CRecordingGui gui;
    IDocumentGui* previousGui = DocumentGui();
    IDocumentGui::install(&gui);
    terminalLines().clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(recordTerminal);
    const QString previousDirectory = QDir::currentPath();
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, viewId);
    const QString folder = QFileInfo(logPath).absolutePath();
    bool result = false;
    if (importing) {
        result = simulation->importGlobalLog(logPath);
    } else {
        QDir::setCurrent(folder);
        CNubraLogImport reader(*simulation);
        result = simulation->readGlobalLogLocally(QFileInfo(logPath).absoluteFilePath())
                 && reader.readZoneData(false);
        if (result) {
            reader.readBodyData();
            reader.readFormationData();
            reader.readEnvelopeData();
            reader.readForcingData();
            reader.readVertexData();
            reader.readPhantomData();
            reader.readTransformationData(true);
            reader.readLegendData();
            reader.readSolverData();
            reader.readDragSideLiftDirection();
        }
    }
    QDir::setCurrent(previousDirectory);
    qInstallMessageHandler(previousHandler);
    const QJsonObject json = dumpCase(*simulation, result, folder, gui);
    SimulationManager()->removeSimulation(simulation->getId(), viewId);
    IDocumentGui::install(previousGui);
    return json;
}

// Opens a saved Nubra case into a fresh registered case, as the module
// opens it, and dumps it; the file's folder is written "$DIR". "result" is
// false for a file that is no Nubra case or does not load.
inline QJsonObject readCase(const QString& path, qint64 viewId)
{
    if (getComponentNameList().isEmpty())
        ExtractVyreComponents();
    CRecordingGui gui;
    IDocumentGui* previousGui = DocumentGui();
    IDocumentGui::install(&gui);
    terminalLines().clear();
    const QtMessageHandler previousHandler = qInstallMessageHandler(recordTerminal);
    CSimulationFile::SContents contents;
    auto* simulation = new CNubraSimulation;
    SimulationManager()->addSimulation(simulation, viewId);
    const bool result = CSimulationFile::readFile(path, contents) && contents.moduleName == QLatin1String("Nubra")
                        && simulation->loadFromByteArray(contents.simulationBytes, contents.dataVersion);
    qInstallMessageHandler(previousHandler);
    const QJsonObject json = dumpCase(*simulation, result, QFileInfo(path).absolutePath(), gui);
    SimulationManager()->removeSimulation(simulation->getId(), viewId);
    IDocumentGui::install(previousGui);
    return json;
}

} // namespace logdump
