// The log dock on real logs: a Nubra column log, Selka and Dravo logs and
// CGNS convergence histories written by cgnslib; which solvers and masks it
// takes, its titles, the table (short and long rows), the refresh button
// after the files grew, logs too large to read refused, the list slot, the
// frame through this dock, and pictures of a Nubra log and a convergence
// history.
#include "app/modulefactories.h"
#include "io/dataservices.h"
#include "modules/nubra/docks/logdatadock.h"
#include "modules/nubra/items/logitem.h"
#include "modules/nubra/docks/logtablemodel.h"
#include "modules/nubra/docks/logdatadockform.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/unstructured/cgns/cgnsconvergenceitem.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/dravo/dravologitem.h"
#include "modules/unstructured/dravo/dravosimulation.h"
#include "modules/unstructured/selka/selkalogitem.h"
#include "modules/unstructured/selka/selkasimulation.h"
#include "remote/logfileparser.h"
#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/support/recordingdocumentgui.h"
#include "simulation/widgetmanager.h"
#include "support/cgnscasefiles.h"
#include "support/documentguirecorder.h"
#include "support/nubracase.h"
#include "support/stubmainwindow.h"
#include "support/widgetimage.h"
#include "support/zoneblocks.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace tst_log_dock {

using namespace nubracase;

// A Nubra column log: its header block, then rows with fields in the
// character ranges 2-6, 8-12 and 14-18.
const QStringList kNubraHeader = {"#! solver log", "# Iter  Res   CL", "#", "#", "# ----- ----- -----"};
// Pads each value to five characters, left-justified, so that the fields land in the columns of
// kNubraHeader: nubraRow(2, 0.5, 0.2) has "2" at 2-6, "0.5" at 8-12 and "0.2" at 14-18. The
// padding widens but never cuts, so a value longer than five characters would push the later
// fields out of their ranges. No line break is added; the callers do that.
QString nubraRow(int iteration, double residual, double lift)
{
    // Two significant digits keep the residuals used here within five characters, for example 1.0
    // / 12 becomes 0.083.
    return QStringLiteral("  %1 %2 %3").arg(iteration, -5).arg(residual, -5, 'g', 2).arg(lift, -5, 'g', 3);
}

// A Selka or Dravo column log: a title, the dash lines around the column
// names, then the rows.
const QByteArray kSolverHeader = "# history\n#----- ---------- ----------\n# step residual   lift\n"
                                 "#----- ---------- ----------\n";
// One leading blank stands under the "#" of the dash line, so the fields start at characters 1, 7
// and 18, as the dash groups do. Unlike nubraRow() the row brings its own line break, so rows can
// simply be joined with +.
QByteArray solverRow(int step, double residual, double lift)
{
    // The residual has a fixed form of nine characters, such as 5.000e-01, which fits the ten
    // dashes above it.
    return QStringLiteral(" %1 %2 %3\n").arg(step, -5).arg(residual, -10, 'e', 3).arg(lift, -5, 'g', 3).toUtf8();
}

// Replaces the file unless append is set, and reports a failed open or a short write as false. The
// QFile closes when it leaves scope, so a reader that starts after the call finds the complete
// bytes.
bool writeBytes(const QString& path, const QByteArray& bytes, bool append = false)
{
    QFile file(path);
    // The | binds tighter than ?:, so Truncate belongs to the WriteOnly branch alone and appending
    // keeps the old content.
    if (!file.open(append ? QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

// A CGNS file whose base has one convergence history of CL and CD over the
// iterations.
bool writeHistory(const QString& path, int iterations)
{
    // Both columns get one value for each iteration and depend on n only. Writing the same path
    // again with 4 instead of 2 iterations therefore repeats the first two rows and adds two, as a
    // solver that ran on would.
    QVector<double> cl, cd;
    for (int n = 0; n < iterations; ++n) {
        cl.append(0.25 + 0.01 * n);
        cd.append(0.0123 + 0.0001 * n);
    }
    cgnscasefiles::SNodes base;
    // Only CL and CD are stored. The refresh test still expects "4" as the first cell of the
    // fourth row, so that column does not come from an array written here.
    base.convergenceHistory = {cgnscasefiles::SArray{"CL", cl}, cgnscasefiles::SArray{"CD", cd}};
    return cgnscasefiles::writeCase(path, {cgnscasefiles::SBase{"Base", base}});
}

// Each test follows the same path: a simulation is put in a view of its own by shown(), an item is
// read from a file made for it, bind() ties the dock to the simulation, and a double click on the
// item's selectable fills the panel that is then checked. The dock lives for one test; the main
// window, the answers, the directory and the two counters live for the whole run.
class TestLogDock : public QObject
{
    Q_OBJECT

    // Answers the case's questions Yes.
    CDocumentGuiRecorder m_answers;

    // Holds the files of all tests until the test object goes, so their names must not collide;
    // newPath() numbers them.
    QTemporaryDir m_dir;
    CStubMainWindow m_window;
    // Built in init() and destroyed in cleanup(), so no test sees the panel state of another.
    std::unique_ptr<CLogDataDock> m_dock;
    // The view handed out last. shown() raises it before use, so the first view is 9101, and
    // bind() and the direct uses in the tests mean the newest view.
    qint64 m_view = 9100;
    // Never reset between tests, which keeps the file names unique in the shared directory.
    int m_files = 0;

    Ui_CLogDataDock* ui() const { return m_dock->getForm(); }
    CLogTableModel* table() const { return m_dock->getTableModel(); }
    // The number runs on across suffixes: a Nubra log followed by a Selka log gives log1.log and
    // log2.dat.
    QString newPath(const char* suffix) { return m_dir.filePath(QStringLiteral("log%1.%2").arg(++m_files).arg(suffix)); }
    // The simulation in a view of its own, made active there.
    template <class TSimulation>
    TSimulation* shown(TSimulation* simulation)
    {
        // The simulation is registered in the view before it is made active there by its id.
        // m_view stays on this view afterwards, so a test that needs an earlier one has to save it
        // before the next call.
        SimulationManager()->addSimulation(simulation, ++m_view);
        SimulationManager()->setActiveSimulationId(m_view, simulation->getId());
        return simulation;
    }
    // Asks for the first view that holds the simulation and not for m_view, so it also works for a
    // case shown before the newest one. With no view at all value(0) gives view id 0.
    ISelectable* selectableOf(CItem* item) const
    {
        return item->getMainSelectable(SimulationManager()->getSimulationViewIdList(item->getSimulationId()).value(0));
    }
    // Reads the model and not the view, so the names are compared in model order. A table without
    // columns gives an empty list.
    QStringList headers() const
    {
        QStringList names;
        for (int c = 0; c < table()->columnCount(); ++c)
            names << table()->headerData(c, Qt::Horizontal).toString();
        return names;
    }
    // An invalid variant turns into an empty string here, so a cell the row does not have reads as
    // "". shortAndLongRows() counts on that.
    QStringList rowTexts(int row) const
    {
        QStringList cells;
        for (int c = 0; c < table()->columnCount(); ++c)
            cells << table()->data(table()->index(row, c)).toString();
        return cells;
    }

    // A Nubra case's log item read from a file of the rows.
    CLogItem* nubraLog(CNubraSimulation* simulation, const QString& name, int rows, QString* file = nullptr)
    {
        // Writes the file first and then lets the item read it, so the test runs through the real
        // reader. A null return means that writing or reading failed; the callers check it with
        // QVERIFY.
        const QString path = newPath("log");
        QStringList lines = kNubraHeader;
        // Row n holds n, 1 / n and 0.1 * n, so row 2 reads 2, 0.5 and 0.2.
        for (int n = 1; n <= rows; ++n)
            lines << nubraRow(n, 1.0 / n, 0.1 * n);
        // join() puts breaks only between the lines. The last one is added by hand, or rows
        // appended later would continue the last line.
        if (!writeBytes(path, lines.join('\n').toUtf8() + '\n'))
            return nullptr;
        auto* log = createItem<CLogItem>(simulation, ITEM_TYPE_LOG, name);
        // The file name must be set before readLogFile(), which takes no path of its own.
        log->setFileName(path);
        log->setLogName(name);
        if (!log->readLogFile())
            return nullptr;
        // The dock is driven through selectables, so the item needs one before selectableOf() can
        // be used on it.
        log->createSelectable(-1);
        // The path is handed out only on success; after a null return the caller's string is
        // unchanged.
        if (file)
            *file = path;
        return log;
    }
    // A Selka or Dravo log item (item type 1) read from a file of the rows.
    CItem* solverLog(ISimulation* simulation, const QString& name, int rows, QString* file = nullptr)
    {
        // Works for any simulation whose item type 1 is a CUnstructuredLogItem: besides Selka and
        // Dravo, the unstructured CGNS case uses it too.
        const QString path = newPath("dat");
        QByteArray bytes = kSolverHeader;
        for (int n = 1; n <= rows; ++n)
            bytes += solverRow(n, 1.0 / n, 0.1 * n);
        if (!writeBytes(path, bytes))
            return nullptr;
        // createItem() gives an id, which getItem() turns into the item. The cast below then
        // rejects a simulation that makes something else of type 1.
        CItem* item = simulation->getItem(simulation->createItem(1, -1, false, -1, -1, 0), -1);
        auto* log = dynamic_cast<CUnstructuredLogItem*>(item);
        if (!log)
            return nullptr;
        // The parameters are set by name, which serves both solvers' items without knowing their
        // classes, and before the read that depends on the file name.
        log->setParameter(QStringLiteral("FileName"), path, QString());
        log->setParameter(QStringLiteral("LogName"), name, QString());
        if (!log->readLogFile())
            return nullptr;
        log->createSelectable(-1);
        if (file)
            *file = path;
        return log;
    }
    // A convergence item of the CGNS simulation reading history 0 of a file
    // of that many iterations.
    CCgnsConvergenceItem* convergence(ISimulation* simulation, qint64 itemType, int iterations, QString* file = nullptr)
    {
        // The caller passes the item type because it differs by simulation: 1000 in the structured
        // CGNS case and 1001 in the unstructured one.
        const QString path = newPath("cgns");
        if (!writeHistory(path, iterations))
            return nullptr;
        auto* item = dynamic_cast<CCgnsConvergenceItem*>(
            simulation->getItem(simulation->createItem(itemType, -1, false, -1, -1, 0), -1));
        if (!item)
            return nullptr;
        // File and history index say what is to be read, so they have to be set before
        // readConvergenceHistory().
        item->setParameter(QStringLiteral("FileName"), path, QString());
        item->setParameter(QStringLiteral("HistoryIndex"), 0LL, 999999LL);
        item->setParameter(QStringLiteral("LogName"), QStringLiteral("GlobalConvergenceHistory"), QString());
        if (!item->readConvergenceHistory())
            return nullptr;
        item->createSelectable(-1);
        if (file)
            *file = path;
        return item;
    }
    // Always names the newest view, even for an older simulation: after two shown() calls
    // bind(first) ties the first case to the second one's view. A null simulation is passed on as
    // id -1.
    void bind(ISimulation* simulation) { m_dock->setViewSimulationId(m_view, simulation ? simulation->getId() : -1); }

private slots:
    void initTestCase()
    {
        // All test files go into this directory, so nothing can run without it.
        QVERIFY(m_dir.isValid());
        installDataServices();
        installModuleFactories();
        // Registers the pointer type with Qt's meta-object system, which needs it to carry such an
        // argument in queued calls.
        qRegisterMetaType<ISelectable*>();
        // The window is a member and outlives each test; cleanupTestCase() has to take it out
        // again.
        WidgetManager()->addWidget(&m_window, WIDGET_MAIN_WINDOW);
        m_answers.m_answer = true;
    }
    void cleanupTestCase()
    {
        // Removed while m_window still exists, or the manager would be left with a pointer to a
        // destroyed window.
        WidgetManager()->removeWidget(&m_window);
    }
    // Runs before each test, also before each data row, so every row starts with an empty, hidden
    // dock.
    void init()
    {
        m_dock = std::make_unique<CLogDataDock>();
        // Tells the dock about deleted selectables; frameThroughThisDock() needs this link for its
        // last part. The string form is matched by text at run time, so a renamed signal or slot
        // fails only with a warning and not in the build.
        connect(SelectableManager(), SIGNAL(SignalSelectableDeleted(ISelectable*)), m_dock.get(),
                SLOT(SlotSelectableDeleted(ISelectable*)));
    }
    void cleanup()
    {
        // The dock goes before the views, so selectables deleted along with the views no longer
        // reach its slot.
        m_dock.reset();
        zoneblocks::removeAllViews();
    }

    // Runs one step past the known types on both sides, so -1 and 9 check that unknown types are
    // refused as well.
    void lookups_data()
    {
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("supported");
        QTest::addColumn<qint64>("mask");
        // Indexed by type + 1, because the types start at -1: type 0 finds 262144 and type 7 finds
        // 256. A further type needs a new entry here and a higher loop end.
        const qint64 masks[] = {-1, 262144, -1, 32, 32, -1, -1, -1, 256, 32, -1};
        for (qint64 type = -1; type <= 9; ++type)
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type)))
                << type << (type == 0 || type == 2 || type == 3 || type == 7 || type == 8) << masks[type + 1];
    }
    void lookups()
    {
        QFETCH(qint64, type);
        QFETCH(bool, supported);
        QFETCH(qint64, mask);
        QCOMPARE(CLogDataDock::isSupportedLogModule(type), supported);
        QCOMPARE(CLogDataDock::expectedLogMask(type), mask);
    }

    // Pins the state before any case is bound. Other tests expect the same title and the same zero
    // columns again after the dock was cleared.
    void constructedEmpty()
    {
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: Not Selected"));
        QCOMPARE(m_dock->size(), QSize(400, 492));
        QVERIFY(ui()->m_pFileNameE->isReadOnly());
        QCOMPARE(ui()->m_pLogDataTable->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(ui()->m_pRefreshB->size(), QSize(28, 28));
        QCOMPARE(table()->columnCount(), 0);
        QVERIFY(m_dock->isHidden());
    }

    // A Nubra log is shown; a zone of the same case is not this dock's.
    void nubraLogShownZoneIgnored()
    {
        // The spy is made after bind(), so it counts double clicks only. One signal for the log
        // and none for the zone or the null pointer shows that refused items do not even close
        // other panels.
        CNubraSimulation* simulation = shown(new CNubraSimulation);
        QString file;
        CLogItem* log = nubraLog(simulation, QStringLiteral("residuals"), 3, &file);
        QVERIFY(log);
        QCOMPARE(selectableOf(log)->getMask(), qint64(262144));
        bind(simulation);
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));
        m_dock->SlotSelectableDoubleClicked(selectableOf(log));
        QCOMPARE(closeExcept.size(), 1);
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: residuals"));
        QCOMPARE(ui()->m_pFileNameE->text(), file);
        QCOMPARE(headers(), (QStringList{"Iter", "Res", "CL"}));
        QCOMPARE(table()->rowCount(), 3);
        // The second row was written as 2, 1 / 2 and 0.1 * 2.
        QCOMPARE(rowTexts(1), (QStringList{"2", "0.5", "0.2"}));
        QVERIFY(!(table()->flags(table()->index(0, 0)) & Qt::ItemIsEditable));

        const QString path = m_dir.filePath(QStringLiteral("box.x"));
        // A grid of one block with 2 x 2 x 2 nodes is enough to give the case a real zone.
        QVERIFY(nubracase::writeGrid(path, {IVector3D(2, 2, 2)}, boxNodes));
        CZone* zone = zoneOnBlock(simulation, QStringLiteral("Z"), path, 0, IVector3D(2, 2, 2));
        zone->createSelectable(-1);
        QCOMPARE(selectableOf(zone)->getMask(), qint64(128));
        m_dock->SlotSelectableDoubleClicked(selectableOf(zone));
        m_dock->SlotSelectableDoubleClicked(nullptr);
        // The count still stands at 1, and the id below is still the log's: a refused double click
        // neither announces the dock nor replaces what it shows.
        QCOMPARE(closeExcept.size(), 1);
        QCOMPARE(m_dock->getCurrentItemId(), log->getItemId());
    }

    // Selka and Dravo log items (mask 32) are taken; a Plot3D case hides the dock.
    void solverLogs_data()
    {
        QTest::addColumn<int>("kind"); // 0 Selka, 1 Dravo
        QTest::newRow("Selka") << 0;
        QTest::newRow("Dravo") << 1;
    }
    void solverLogs()
    {
        QFETCH(int, kind);
        // The two branches have different pointer types, so both are cast to the common base that
        // ?: needs.
        ISimulation* simulation = kind == 0 ? static_cast<ISimulation*>(shown(new CSelkaSimulation))
                                            : static_cast<ISimulation*>(shown(new CDravoSimulation));
        CItem* log = solverLog(simulation, QStringLiteral("history"), 2);
        QVERIFY(log);
        QVERIFY(kind == 0 ? dynamic_cast<CSelkaLogItem*>(log) != nullptr : dynamic_cast<CDravoLogItem*>(log) != nullptr);
        QCOMPARE(selectableOf(log)->getMask(), qint64(32));
        bind(simulation);
        m_dock->SlotSelectableDoubleClicked(selectableOf(log));
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: history"));
        QCOMPARE(headers(), (QStringList{"step", "residual", "lift"}));
        // The residual appears with the digits of the file, 1.0 / 2 written as 5.000e-01, and not
        // shortened to 0.5.
        QCOMPARE(rowTexts(1), (QStringList{"2", "5.000e-01", "0.2"}));

        // shown() has moved m_view on, so this binding names the Plot3D case's own view. Its type
        // is not supported, and the log's title must not remain.
        CPlot3DSimulation* plot3d = shown(new CPlot3DSimulation);
        bind(plot3d);
        QVERIFY(m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: Not Selected"));
    }

    // A log past the size limit is not read into memory, whichever solver
    // wrote it: a box names it and its table stays empty.
    void hugeLogsRefused()
    {
        // Takes over the messages for the two reads, so their exact text and order can be compared
        // at the end.
        CRecordingDocumentGui gui;
        IDocumentGui::install(&gui);
        const QString nubraFile = newPath("log");
        const QString selkaFile = newPath("dat");
        // Both files start as readable logs with one row. If the size were not checked, that row
        // would be found and the sample counts below would not be 0.
        QVERIFY(writeBytes(nubraFile, kNubraHeader.join('\n').toUtf8() + '\n' + nubraRow(1, 1, 1).toUtf8() + '\n'));
        QVERIFY(writeBytes(selkaFile, kSolverHeader + solverRow(1, 1, 1)));
        for (const QString& path : {nubraFile, selkaFile}) {
            QFile file(path);
            // One byte past the limit is the smallest size that has to be refused. resize()
            // extends the file without the test building that much data in memory.
            QVERIFY(file.resize(CLogFileParser::kMaxFileSize + 1));
        }
        // The items stand alone, without a simulation, because only the reader and its message are
        // of interest.
        CLogItem nubra;
        nubra.setFileName(nubraFile);
        const bool nubraRead = nubra.readLogFile();
        CSelkaLogItem selka;
        selka.setParameter(QStringLiteral("FileName"), selkaFile, QString());
        const bool selkaRead = selka.readLogFile();
        // Put back before the checks below: a failing QVERIFY returns at once and destroys gui,
        // which must not be the installed one by then.
        IDocumentGui::install(&m_answers);
        QVERIFY(!nubraRead && !selkaRead);
        QCOMPARE(nubra.getLogSampleCount(), qint64(0));
        QCOMPARE(selka.getLogSampleCount(), qint64(0));
        // One message for each file, in the order of the reads, with the text that sizeRefusal()
        // builds from the path.
        QCOMPARE(gui.m_messages, (QStringList{"Read File: " + CLogFileParser::sizeRefusal(nubraFile),
                                              "Read File: " + CLogFileParser::sizeRefusal(selkaFile)}));
    }

    // Three column names and no rows; "Convergence: " with the log name.
    void namesWithoutRows()
    {
        CCgnsStructSimulation* simulation = shown(new CCgnsStructSimulation);
        auto* item = dynamic_cast<CCgnsConvergenceItem*>(
            simulation->getItem(simulation->createItem(1000, -1, false, -1, -1, 0), -1));
        QVERIFY(item);
        // The history is handed to the item directly and no file is involved, so a state without
        // rows is easy to make.
        CgnsCommon::SConvergenceHistory history;
        history.columnNames = QStringList{"Iteration", "CL", "CD"};
        // One flag for each column name; the two lists go together.
        history.numericColumns = QVector<bool>(3, true);
        item->setConvergenceHistory(history);
        item->setParameter(QStringLiteral("LogName"), QStringLiteral("GlobalConvergenceHistory"), QString());
        item->createSelectable(-1);
        QCOMPARE(selectableOf(item)->getMask(), qint64(256));
        bind(simulation);
        m_dock->SlotSelectableDoubleClicked(selectableOf(item));
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Convergence: GlobalConvergenceHistory"));
        QCOMPARE(headers(), (QStringList{"Iteration", "CL", "CD"}));
        QCOMPARE(table()->rowCount(), 0);
        // The header view still has its three sections, so the names can be seen although there is
        // nothing below them.
        QCOMPARE(ui()->m_pLogDataTable->horizontalHeader()->count(), 3);
    }

    // A row shorter than the header leaves its last cells empty; a longer
    // one shows the header's columns only.
    void shortAndLongRows()
    {
        CCgnsUnstructSimulation* simulation = shown(new CCgnsUnstructSimulation);
        auto* item = dynamic_cast<CCgnsConvergenceItem*>(
            simulation->getItem(simulation->createItem(1001, -1, false, -1, -1, 0), -1));
        QVERIFY(item);
        CgnsCommon::SConvergenceHistory history;
        history.columnNames = QStringList{"Iteration", "RSD", "CL"};
        history.numericColumns = QVector<bool>(3, true);
        // Against three columns the first row is one value short and the second has one too many,
        // the 99.
        history.rows = {{1, 0.5}, {2, 0.25, 0.125, 99}};
        item->setConvergenceHistory(history);
        item->createSelectable(-1);
        QCOMPARE(selectableOf(item)->getMask(), qint64(32));
        bind(simulation);
        m_dock->SlotSelectableDoubleClicked(selectableOf(item));
        // No LogName was set, so the title ends after the colon and its blank.
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Convergence: "));
        QCOMPARE(table()->columnCount(), 3);
        QCOMPARE(rowTexts(0), (QStringList{"1", "0.5", ""}));
        QCOMPARE(rowTexts(1), (QStringList{"2", "0.25", "0.125"}));
        // Column 3 is past the last one, so the 99 cannot be reached through the model either.
        QVERIFY(!table()->data(table()->index(1, 3)).isValid());
    }

    // Refresh after the solver appended lines shows them, for each reader.
    void refreshShowsAppendedRows_data()
    {
        QTest::addColumn<int>("kind"); // 0 Nubra, 1 Selka, 2 Dravo, 3 structured CGNS
        QTest::newRow("Nubra column log") << 0;
        QTest::newRow("Selka log") << 1;
        QTest::newRow("Dravo log") << 2;
        QTest::newRow("structured CGNS convergence history") << 3;
    }
    void refreshShowsAppendedRows()
    {
        QFETCH(int, kind);
        QString file;
        CItem* item = nullptr;
        ISimulation* simulation = nullptr;
        if (kind == 0) {
            auto* nubra = shown(new CNubraSimulation);
            simulation = nubra;
            item = nubraLog(nubra, QStringLiteral("residuals"), 2, &file);
        } else if (kind == 3) {
            simulation = shown(new CCgnsStructSimulation);
            item = convergence(simulation, 1000, 2, &file);
        } else {
            // Selka and Dravo differ only in the simulation; the item and its file are made the
            // same way.
            simulation = kind == 1 ? static_cast<ISimulation*>(shown(new CSelkaSimulation))
                                   : static_cast<ISimulation*>(shown(new CDravoSimulation));
            item = solverLog(simulation, QStringLiteral("history"), 2, &file);
        }
        QVERIFY(item);
        bind(simulation);
        m_dock->SlotSelectableDoubleClicked(selectableOf(item));
        QCOMPARE(table()->rowCount(), 2);
        // Taken after the double click, so the comparison at the end covers the refresh alone.
        const int steps = simulation->getUndoList().size();

        // The text logs grow at their end, and the Nubra rows need their line breaks added here.
        // The CGNS file cannot be extended that way and is written again with 4 iterations.
        if (kind == 0)
            QVERIFY(writeBytes(file, (nubraRow(3, 0.25, 0.3) + '\n' + nubraRow(4, 0.125, 0.4) + '\n').toUtf8(), true));
        else if (kind == 3)
            QVERIFY(writeHistory(file, 4));
        else
            QVERIFY(writeBytes(file, solverRow(3, 0.25, 0.3) + solverRow(4, 0.125, 0.4), true));
        // The changed file alone must not alter the table; the rows appear only with the click.
        QCOMPARE(table()->rowCount(), 2);
        QTest::mouseClick(ui()->m_pRefreshB, Qt::LeftButton);
        QCOMPARE(table()->rowCount(), 4);
        QCOMPARE(rowTexts(3).value(0), QStringLiteral("4"));
        // Reading a file again is no edit of the case, so it must not leave an undo step.
        QCOMPARE(simulation->getUndoList().size(), steps);
    }

    // In a CGNS case, Refresh for an item that is not a convergence history
    // reads nothing and only redraws.
    void refreshOfAnotherTypeInCgnsOnlyRedraws()
    {
        CCgnsUnstructSimulation* simulation = shown(new CCgnsUnstructSimulation);
        QString file;
        CItem* log = solverLog(simulation, QStringLiteral("history"), 2, &file);
        QVERIFY(log);
        // Guards the point of the test: 1000 and 1001 are the convergence types, and with one of
        // them the refresh would read.
        QVERIFY(log->getItemType() != 1000 && log->getItemType() != 1001);
        bind(simulation);
        m_dock->SlotSelectableDoubleClicked(selectableOf(log));
        QCOMPARE(table()->rowCount(), 2);
        // This third row must stay out of the table; it would show up if the file were read.
        QVERIFY(writeBytes(file, solverRow(3, 0.25, 0.3), true));
        // The new name makes the redraw visible: the title changes while the row count stays at 2.
        log->setParameter(QStringLiteral("LogName"), QStringLiteral("renamed"), QString());
        QTest::mouseClick(ui()->m_pRefreshB, Qt::LeftButton);
        QCOMPARE(table()->rowCount(), 2);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: renamed"));
    }

    // A list of one log opens the dock; two change nothing.
    void listSlot()
    {
        CNubraSimulation* simulation = shown(new CNubraSimulation);
        CLogItem* a = nubraLog(simulation, QStringLiteral("a"), 1);
        CLogItem* b = nubraLog(simulation, QStringLiteral("b"), 1);
        QVERIFY(a && b);
        bind(simulation);
        QSignalSpy closeExcept(m_dock.get(), SIGNAL(SignalCloseExcept(QWidget*)));
        // Three lists that must not open the dock: two logs, one null entry and no entry. The spy
        // counts across all of them.
        m_dock->SlotSelectableDoubleClicked(QVector<ISelectable*>{selectableOf(a), selectableOf(b)});
        m_dock->SlotSelectableDoubleClicked(QVector<ISelectable*>{nullptr});
        m_dock->SlotSelectableDoubleClicked(QVector<ISelectable*>());
        QCOMPARE(closeExcept.size(), 0);
        QVERIFY(m_dock->isHidden());
        m_dock->SlotSelectableDoubleClicked(QVector<ISelectable*>{selectableOf(b)});
        QVERIFY(!m_dock->isHidden());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: b"));
    }

    // The frame through this dock: a second case appends, binding switches,
    // Close forgets, deleting the shown log clears the panel (never disabled).
    void frameThroughThisDock()
    {
        // The two logs have 1 and 2 rows, so the row count and the title both tell which one is
        // shown.
        CNubraSimulation* first = shown(new CNubraSimulation);
        // Saved because the next shown() moves m_view on; selecting and deleting further down need
        // the first case's own view.
        const qint64 firstView = m_view;
        CLogItem* a = nubraLog(first, QStringLiteral("first"), 1);
        CNubraSimulation* second = shown(new CNubraSimulation);
        CLogItem* b = nubraLog(second, QStringLiteral("second"), 2);
        QVERIFY(a && b);
        bind(first);
        m_dock->SlotSelectableDoubleClicked(selectableOf(a));
        // The dock is bound to the first case at this moment. The second id must be added to the
        // list without dropping the first.
        m_dock->SlotSelectableDoubleClicked(selectableOf(b));
        QCOMPARE(m_dock->getSimulationIdList(), (QVector<qint64>{first->getId(), second->getId()}));
        bind(first);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: first"));
        QCOMPARE(table()->rowCount(), 1);
        bind(second);
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: second"));
        QCOMPARE(table()->rowCount(), 2);

        QTest::mouseClick(ui()->m_pCloseB, Qt::LeftButton);
        QVERIFY(m_dock->isHidden());
        // Close forgets the entry of the case being shown and leaves the other one.
        QCOMPARE(m_dock->getSimulationIdList(), QVector<qint64>{first->getId()});

        bind(first);
        m_dock->SlotSelectableDoubleClicked(selectableOf(a));
        // deleteSelected() works on the selection of a view, so the log must be the only thing
        // selected there.
        SelectableManager()->selectOnly(firstView, first->getId(), QVector<ISelectable*>{selectableOf(a)});
        // The case deletes the log's selectable (its run files keep the item).
        first->deleteSelected(firstView);
        // The deletion reaches the dock through the signal connected in init(). The panel is
        // emptied but stays open and enabled.
        QVERIFY(m_dock->getSimulationIdList().isEmpty());
        QCOMPARE(m_dock->windowTitle(), QStringLiteral("Log: Not Selected"));
        QCOMPARE(table()->columnCount(), 0);
        QCOMPARE(ui()->m_pFileNameE->text(), QString());
        QVERIFY(m_dock->isEnabled());
        QVERIFY(!m_dock->isHidden());
    }

    // The row names are also the picture names that pictures() looks up through currentDataTag(),
    // so renaming a row means renaming its picture.
    void pictures_data()
    {
        QTest::addColumn<int>("kind"); // 0 Nubra log, 1 convergence history
        QTest::newRow("log-dock-nubra-log") << 0;
        QTest::newRow("log-dock-convergence") << 1;
    }
    void pictures()
    {
        QFETCH(int, kind);
        CItem* item = nullptr;
        ISimulation* simulation = nullptr;
        if (kind == 0) {
            auto* nubra = shown(new CNubraSimulation);
            simulation = nubra;
            // Twelve rows are the most that this file writes with nubraRow(); the last residual,
            // 0.083, still fits its five characters.
            item = nubraLog(nubra, QStringLiteral("residuals"), 12);
        } else {
            simulation = shown(new CCgnsStructSimulation);
            item = convergence(simulation, 1000, 12);
        }
        QVERIFY(item);
        // The picture shows a file name that does not change from run to run.
        item->setParameter(QStringLiteral("FileName"),
                           kind == 0 ? QStringLiteral("/cases/wing/run1/residuals.log")
                                     : QStringLiteral("/cases/wing/wing.cgns"),
                           QString());
        bind(simulation);
        m_dock->SlotSelectableDoubleClicked(selectableOf(item));
        // Grabbed only after the window system has shown the dock, or the picture could be taken
        // too early.
        QVERIFY(QTest::qWaitForWindowExposed(m_dock.get()));
        // An empty string means that the picture matches; otherwise the text says what differs and
        // becomes the failure message.
        const QString failure = checkWidgetImage(settledGrab(m_dock), QStringLiteral("modules/nubra"),
                                                 QString::fromLatin1(QTest::currentDataTag()), 24, 300);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_log_dock

using tst_log_dock::TestLogDock;
// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestLogDock)
#include "tst_log_dock.moc"
