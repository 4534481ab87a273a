// The numbers an engineer takes from the bundled sample case in the real main
// window under Xvfb: the case written afresh by make_sample_case.py (its
// blocks are left-handed) and a copy with every block's I index reversed
// (right-handed), each opened as the program opens a file. A Force / Moment
// Integration pane takes the four wall patches by a drop, its pressure
// coordinate from the property dock's "Select Data" dialog; its rows (and
// the analysis window's) name each patch's block, and both copies give the
// pressure force of the flow on each patch that numpy integrates from the
// files (tests/support/numpy_wall_force.py), pointing into the body; with a
// static pressure and a pivot, each row's moments are those of its own
// force (numpy's of p - ps about the pivot). The pane's export and the
// table's Copy Text write the digits the item shows, Copy Text after a row
// of the column names; the pane as drawn is compared with a reference image.
#include "analysis/analysiswindow.h"
#include "analysis/analyzeitem.h"
#include "analysis/analyzeitemmanager.h"
#include "analysis/analyzeitempropertydock.h"
#include "analysis/analyzeitemviewer.h"
#include "analysis/datasourcedialog.h"
#include "app/mainwindow.h"
#include "app/startup.h"
#include "core/buildversion.h"
#include "dialogs/filebrowser.h"
#include "dialogs/support/modalanswer.h"
#include "dialogs/tablewidget.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/filters/forceintegrationdatafilter.h"
#include "simulation/selectable.h"
#include "simulation/simulationmanager.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/itempaneldrop.h"
#include "support/widgetimage.h"
#include "variables/variablemanager.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

QString run(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, arguments);
    *ok = process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (!*ok)
        qWarning("%s: %s", qPrintable(program), process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput());
}

bool near(double a, double b, double relative) { return std::fabs(a - b) <= relative * std::max(1.0, std::fabs(b)); }

// The reference values of the pane's second look: the static pressure of
// the sample's free stream, a pivot off the origin, and a dynamic pressure
// and reference area whose product divides by 1.
const QString kStaticPressure = QStringLiteral("7.936507937");
const QString kPivot = QStringLiteral("0.25,0,0");

} // namespace

class TestGlSampleNumbers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_case;
    CRecordingDocumentGui m_gui;
    std::unique_ptr<CMainWindow> m_window;
    // Per folder, numpy's force on each block's wall; and that of the
    // pressure less the static pressure, with its moment about the pivot.
    QHash<QString, QJsonArray> m_numpy;
    QHash<QString, QJsonArray> m_numpyReferenced;

    QString folder(const QString& name) const { return m_case.filePath(name); }

    CPlot3DSimulation* open(const QString& name)
    {
        m_window->SlotOpenSimulation(folder(name) + QStringLiteral("/sample.orvel"));
        const qint64 view = m_window->getActiveViewId();
        QTest::qWait(300);
        return dynamic_cast<CPlot3DSimulation*>(
            SimulationManager()->getSimulation(SimulationManager()->getActiveSimulationId(view)));
    }

    // The wall patches of the document in the active view, by block.
    QVector<ISelectable*> walls(const CPlot3DSimulation* simulation) const
    {
        QVector<ISelectable*> list =
            SelectableManager()->getSelectableList(m_window->getActiveViewId(), simulation->getId(), 128, false);
        std::sort(list.begin(), list.end(),
                  [](const ISelectable* a, const ISelectable* b) { return a->getItemId() < b->getItemId(); });
        return list;
    }

    // The cell texts of the table, row by row, the header first.
    static QVector<QStringList> cells(const CTableWidget* table)
    {
        QVector<QStringList> rows;
        QStringList header;
        for (int c = 0; c < table->columnCount(); ++c)
            header << (table->horizontalHeaderItem(c) ? table->horizontalHeaderItem(c)->text() : QString());
        rows << header;
        for (int r = 0; r < table->rowCount(); ++r) {
            QStringList row;
            for (int c = 0; c < table->columnCount(); ++c)
                row << (table->item(r, c) ? table->item(r, c)->text() : QString());
            rows << row;
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_case.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        bool ok = false;
        run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(ORVEL_SOURCE_DIR "/tools/samplecase/make_sample_case.py"), folder("sample")}, &ok);
        QVERIFY(ok);
        run(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(ORVEL_SOURCE_DIR "/tests/app/mirror_plot3d_i.py"), folder("sample"), folder("mirrored")},
            &ok);
        QVERIFY(ok);
        for (const QString name : {QStringLiteral("sample"), QStringLiteral("mirrored")}) {
            run(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel_samplecase"), {folder(name)}, &ok);
            QVERIFY(ok);
            const QString numpy = run(QStringLiteral("/usr/bin/python3"),
                                      {QStringLiteral(ORVEL_SOURCE_DIR "/tests/support/numpy_wall_force.py"),
                                       QStringLiteral("plot3d"), folder(name) + "/sample.x",
                                       folder(name) + "/sample.q"},
                                      &ok);
            QVERIFY2(ok, "numpy for /usr/bin/python3 integrates the reference forces");
            m_numpy.insert(name, QJsonDocument::fromJson(numpy.toUtf8()).array());
            QCOMPARE(m_numpy.value(name).size(), 4);
            const QString referenced =
                run(QStringLiteral("/usr/bin/python3"),
                    {QStringLiteral(ORVEL_SOURCE_DIR "/tests/support/numpy_wall_force.py"), QStringLiteral("plot3d"),
                     folder(name) + "/sample.x", folder(name) + "/sample.q",
                     QStringLiteral("--reference=") + kStaticPressure, QStringLiteral("--pivot=") + kPivot},
                    &ok);
            QVERIFY(ok);
            m_numpyReferenced.insert(name, QJsonDocument::fromJson(referenced.toUtf8()).array());
            QCOMPARE(m_numpyReferenced.value(name).size(), 4);
        }

        CStartup::installServices();
        CBuildVersion::install();
        IDocumentGui::install(&m_gui);
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->showInitial();
        m_window->resize(1260, 960);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void cleanup()
    {
        CFileBrowser::setAnswerer(nullptr);
        for (CAnalyzeItemViewer* pane : m_window->getAnalyzeItemViewerList())
            m_window->SlotViewerClose(pane->m_nViewIndex);
        AnalyzeItemManager()->clearItems();
        DataFilterManager()->clearDataFilters();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const qint64 view = m_window->getActiveViewId();
        const qint64 simulation = SimulationManager()->getActiveSimulationId(view);
        if (simulation != -1)
            SimulationManager()->removeSimulation(simulation, view);
    }

    void cleanupTestCase()
    {
        m_window->startExit();
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void wallForcesOfBothHandednesses_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("rightHanded");
        QTest::newRow("the sample, left-handed blocks") << "sample" << false;
        QTest::newRow("its I index reversed, right-handed blocks") << "mirrored" << true;
    }

    void wallForcesOfBothHandednesses()
    {
        QFETCH(QString, name);
        QFETCH(bool, rightHanded);
        CPlot3DSimulation* simulation = open(name);
        QVERIFY(simulation);
        const qint64 view = m_window->getActiveViewId();
        const QVector<ISelectable*> patches = walls(simulation);
        QCOMPARE(patches.size(), 4);
        {
            IGrid* grid = GridManager()->getTransformGrid(simulation->getId(), patches.first()->getItemId(), -1);
            QVERIFY(grid);
            const bool handedness = grid->getIsRightHand();
            grid->Dispose();
            QCOMPARE(handedness, rightHanded);
        }

        // A Force / Moment Integration pane beside the 3D view, the walls dropped on it.
        m_window->SlotViewerSplit(m_window->getActiveViewIndex(), Qt::Horizontal, VIEW_SPLIT_PLOTTER,
                                  ANALYZEITEM_FORCE_INTEGRATION);
        QCOMPARE(m_window->getAnalyzeItemViewerList().size(), 1);
        CAnalyzeItemViewer* pane = m_window->getAnalyzeItemViewerList().first();
        CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(pane->getAnalyzeItemId());
        QVERIFY(item);
        QWidget* widget = item->getWidget(0);
        auto* table = widget->findChild<CTableWidget*>(QStringLiteral("m_pTable"));
        QVERIFY(table);
        itempanel::drop(widget, simulation->getId(), view, patches);
        QCOMPARE(item->getDataSourceCount(), qint64(1));
        auto* filter = dynamic_cast<CForceIntegrationDataFilter*>(
            DataFilterManager()->getDataFilter(item->getDataSource(0).m_nDataFilterId));
        QVERIFY(filter);

        // The pressure coordinate, chosen in the property dock's dialog.
        const qint64 pressure =
            VariableManager()->searchVariable(simulation->getId(), QStringLiteral("P[Q]"), POSITION_NODES);
        QVERIFY(pressure != -1);
        auto* dock = m_window->findChild<CAnalyzeItemPropertyDock*>();
        QVERIFY(dock);
        dock->SlotAnalyzeItemActivated(item->getId());
        const int select = dock->getPropertyNameList(PROPERTY_PACK_DATA_FILTER).indexOf("SelectData");
        QVERIFY(select >= 0);
        CModalAnswer chooser([pressure](QWidget* window) {
            auto* dialog = qobject_cast<CDataSourceDialog*>(window);
            QVERIFY(dialog);
            dialog->setSelectedDataIdList({pressure}, 0);
            dialog->accept();
        });
        dock->SlotButtonPressed(QPoint(PROPERTY_PACK_DATA_FILTER, select));
        QVERIFY(chooser.m_answered);
        QCOMPARE(filter->getForceDataIdList().value(0), pressure);

        // Ten digits, as the user sets them in the item's "# Of Digits".
        item->setPropertyValue(QStringLiteral("Digits"), QStringLiteral("10"));
        const QVector<QStringList> shown = cells(table);
        const QStringList header = shown.first();
        QCOMPARE(shown.size(), 5);
        const int subject = header.indexOf("Subject");
        const int drag = header.indexOf("Drag Force [Pressure]");
        const int side = header.indexOf("Side Force [Pressure]");
        const int lift = header.indexOf("Lift Force [Pressure]");
        const int area = header.indexOf("Area");
        QVERIFY2(subject > 0 && drag > 0 && side > 0 && lift > 0 && area > 0, qPrintable(header.join('|')));
        const QJsonArray numpy = m_numpy.value(name);
        for (int b = 0; b < 4; ++b) {
            const QStringList& row = shown.at(b + 1);
            // Four patches named "wall": each row names its block.
            QCOMPARE(row.at(subject), QStringLiteral("wall J (Block %1)").arg(b + 1));
            const QJsonArray force = numpy.at(b).toObject().value("force").toArray();
            const int columns[3] = {drag, side, lift};
            for (int c = 0; c < 3; ++c) {
                bool number = false;
                const double value = row.at(columns[c]).toDouble(&number);
                QVERIFY2(number, qPrintable(row.at(columns[c])));
                QVERIFY2(near(value, force.at(c).toDouble(), 1e-9) || std::fabs(force.at(c).toDouble()) < 1e-12,
                         qPrintable(QStringLiteral("block %1 component %2: %3, numpy %4")
                                        .arg(b + 1)
                                        .arg(c)
                                        .arg(row.at(columns[c]))
                                        .arg(force.at(c).toDouble(), 0, 'g', 17)));
            }
            QVERIFY(near(row.at(area).toDouble(), numpy.at(b).toObject().value("area").toDouble(), 1e-9));
        }
        // Block 1's patch lies at x > 0, y > 0: the flow pushes it towards -x, -y.
        QVERIFY(shown.at(1).at(drag).startsWith('-') && shown.at(1).at(side).startsWith('-'));
        QCOMPARE(shown.at(1).at(drag), QStringLiteral("-5.825776507"));
        // The analysis window's own view of the item reads the same.
        m_window->SlotShowAnalyzeWindow(true);
        CAnalysisWindow* analysis = m_window->getAnalysisWindow();
        analysis->SlotAnalyzeItemActivated(item->getId());
        QVERIFY(analysis->getSubWindow(item->getId()));
        auto* windowTable = item->getWidget(1)->findChild<CTableWidget*>(QStringLiteral("m_pTable"));
        QVERIFY(windowTable);
        QCOMPARE(cells(windowTable), shown);
        m_window->SlotShowAnalyzeWindow(false);

        // The pane's export writes what the table shows.
        const QString exported = m_case.filePath(name + "-forces.txt");
        CFileBrowser::setAnswerer([exported](const QString& caption, const QString&) {
            return caption == QLatin1String("Export Data") ? exported : QString();
        });
        pane->m_pExportB->click();
        QFile file(exported);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(file.readAll()).split('\n');
        QCOMPARE(lines.size(), 5);
        QVERIFY2(lines.first().startsWith("# ") && lines.first().contains("Subject\tArea\t"),
                 qPrintable(lines.first()));
        for (int b = 0; b < 4; ++b)
            QCOMPARE(lines.at(b + 1).split('\t'), shown.at(b + 1).mid(1));

        // Copy Text over every row: the column names, then the rows.
        table->selectAll();
        CModalAnswer menu(
            [](QWidget* window) {
                auto* popup = qobject_cast<QMenu*>(window);
                QVERIFY(popup);
                for (QAction* action : popup->actions())
                    if (action->text() == QLatin1String("Copy Text"))
                        QTest::mouseClick(popup, Qt::LeftButton, Qt::NoModifier,
                                          popup->actionGeometry(action).center());
            },
            true);
        QMetaObject::invokeMethod(widget, "SlotCustomContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
        QVERIFY(menu.m_answered);
        const QStringList copied = QApplication::clipboard()->text().split('\n');
        QCOMPARE(copied.size(), 5);
        QCOMPARE(copied.first().split('\t'), header);
        for (int b = 0; b < 4; ++b)
            QCOMPARE(copied.at(b + 1).split('\t').mid(1), shown.at(b + 1).mid(1));

        if (!rightHanded) {
            table->clearSelection();
            QTest::qWait(300);
            const QString failure = checkWidgetImage(settledGrab(widget), QStringLiteral("app"),
                                                     QStringLiteral("sample-force-rows"), 24, 400);
            QVERIFY2(failure.isEmpty(), qPrintable(failure));
        }

        // The static pressure taken off the surface pressure, about a pivot
        // off the origin: each row's moments are those of its own force,
        // as numpy integrates p - ps about the pivot. (The patches are
        // open: the moments of the raw pressure differ.)
        filter->setPropertyValue(QStringLiteral("StaticPressure"), kStaticPressure);
        filter->setPropertyValue(QStringLiteral("DynamicPressure"), QStringLiteral("0.5"));
        filter->setPropertyValue(QStringLiteral("RefArea"), QStringLiteral("2"));
        filter->setPropertyValue(QStringLiteral("PivotPoint"), kPivot);
        QTest::qWait(100);
        const QVector<QStringList> referenced = cells(table);
        QCOMPARE(referenced.first(), header);
        const QJsonArray expected = m_numpyReferenced.value(name);
        const QStringList loads{"Drag Force [Pressure]", "Side Force [Pressure]", "Lift Force [Pressure]",
                                "Roll Moment [Pressure]", "Pitch Moment [Pressure]", "Yaw Moment [Pressure]",
                                "Drag Force [Total]", "Roll Moment [Total]"};
        for (int b = 0; b < 4; ++b) {
            const QJsonObject entry = expected.at(b).toObject();
            const QJsonArray force = entry.value("force").toArray(), moment = entry.value("moment").toArray();
            const double numbers[8] = {force.at(0).toDouble(),  force.at(1).toDouble(),  force.at(2).toDouble(),
                                       moment.at(0).toDouble(), moment.at(1).toDouble(), moment.at(2).toDouble(),
                                       force.at(0).toDouble(),  moment.at(0).toDouble()};
            for (int l = 0; l < loads.size(); ++l) {
                const int column = header.indexOf(loads.at(l));
                QVERIFY2(column > 0, qPrintable(loads.at(l)));
                const QString shownText = referenced.at(b + 1).at(column);
                QVERIFY2(near(shownText.toDouble(), numbers[l], 1e-9) || std::fabs(numbers[l]) < 1e-12,
                         qPrintable(QStringLiteral("block %1 %2: %3, numpy %4")
                                        .arg(b + 1)
                                        .arg(loads.at(l), shownText)
                                        .arg(numbers[l], 0, 'g', 17)));
            }
        }
    }
};

QTEST_MAIN(TestGlSampleNumbers)
#include "tst_gl_samplenumbers.moc"
