// Every kind of file the readers refuse, opened through the real main
// window's own menu commands under Xvfb with real message boxes: a cut-short
// public Plot3D grid and Q file, an empty file, a file of another kind, an
// ASCII and two OVERFLOW-style Q files (one with its variable counts among
// the sizes, beside the public two-block grid), a JSON description of
// Plot3D files, a molecule's XYZ file, a CGNS file with a damaged header and
// a FieldView boundary file beside a grid through File > Analyze... > PLOT3D; a
// structured CGNS file, an empty CGNS file and a STAR CD vertex file without
// its companions through File > Import of a Selka case; a grid-only and an
// empty CGNS file through File > Analyze... > CGNS; a cut-short and an empty
// case file through File > Open.... Each gives one box whose text names the
// file, what it was taken for and the reason in the file's own terms, and
// nothing of it goes to the standard error; one box is compared with a
// reference image. A field that does not fit under the
// memory limit says so in a box. A case left empty by a save cut short
// while it wrote over the case in place names the whole copy kept beside
// it and opens it in the case's place when the user says so.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "cgnsfixtures.h"
#include "core/preferences.h"
#include "core/temporaryname.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "dialogs/support/modalanswer.h"
#include "io/dataservices.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "selectables/selectablemanager.h"
#include "simulation/simulationfile.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "support/boxcatcher.h"
#include "support/kindanswer.h"
#include "support/menuaction.h"
#include "support/peers.h"
#include "support/widgetimage.h"

#include <QAction>
#include <QDataStream>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include <memory>

namespace tst_gl_filerefusals {

using namespace cgnsfixtures;

namespace {

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A Fortran record of little-endian values.
template <class T>
void record(QDataStream& out, const QVector<T>& values)
{
    const qint32 bytes = qint32(values.size() * qint32(sizeof(T)));
    out << bytes;
    for (T v : values)
        out << v;
    out << bytes;
}

// An OVERFLOW Q file of one 3 x 4 x 2 grid, as that solver writes it:
// Fortran unformatted, the grid count, the sizes, the variable counts nq = 6
// and nqc = 0, then per grid the free-stream and gas values (16 of them)
// ahead of the six values per point.
QByteArray overflowQ()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    record<qint32>(out, {1});
    record<qint32>(out, {3, 4, 2});
    record<qint32>(out, {6, 0});
    record<float>(out, {0.8f, 2.0f, 1.0e6f, 0.0f, 1.4f, 0.0f, 288.0f, 0.0f, 3.5f, 0.0f, 0.0f, 287.0f, 287.0f, 0.8f,
                        288.0f, 0.0f});
    QVector<float> q;
    for (int n = 0; n < 3 * 4 * 2 * 6; ++n)
        q << 1.0f + 0.01f * float(n);
    record<float>(out, q);
    return bytes;
}

// An ASCII Q file of one 3 x 4 x 2 block: its sizes, the four reference
// values, then R, RU, RV, RW, RE per point.
QByteArray asciiQ()
{
    QByteArray text = "3 4 2\n0.8 2.0 1.0e6 0.0\n";
    for (int n = 0; n < 3 * 4 * 2 * 5; ++n)
        text += QByteArray::number(1.0 + 0.01 * n) + (n % 5 == 4 ? "\n" : " ");
    return text;
}

// An OVERFLOW Q file of the two 8 x 12 x 12 blocks of the public
// multi-bin.xyz in the layout of VTK's multi-bin-oflow.q: Fortran
// unformatted, the grid count, then one record of both blocks' sizes
// followed by nq = 5 and nqc = 0, then per block a record of 15 doubles and
// one integer (the free-stream and gas values, IGAM among them) ahead of
// the five doubles per point: 92492 bytes.
QByteArray overflowSizesRecordQ()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::DoublePrecision);
    record<qint32>(out, {2});
    record<qint32>(out, {8, 12, 12, 8, 12, 12, 5, 0});
    for (int block = 0; block < 2; ++block) {
        const qint32 references = 15 * 8 + 4;
        out << references;
        for (double v : {0.5, 0.0, 1.0e6, 0.0, 1.4, 0.0, 288.0})
            out << v;
        out << qint32(0);
        for (int n = 0; n < 8; ++n)
            out << 0.0;
        out << references;
        QVector<double> q;
        for (int n = 0; n < 8 * 12 * 12 * 5; ++n)
            q << 1.0 + 0.001 * n;
        record<double>(out, q);
    }
    return bytes;
}

// The JSON text of VTK's multi.p3d: a description naming a grid, Q and
// function file, read by VTK's PLOT3D meta reader.
QByteArray plot3dMetaJson()
{
    return "{\n"
           "\"auto-detect-format\" : true,\n"
           "\"filenames\" : [ { \"time\" : 3.5, \"xyz\" : \"multi-bin.xyz\", \"q\" : \"multi-bin.q\", "
           "\"function\" : \"multi-bin.f\" } ],\n"
           "\"function-names\" : [\"density\", \"velocity_x\", \"temperature\"]\n"
           "}\n";
}

// A molecule in the XYZ format of VTK's thio3xx.xyz: the atom count, a
// comment line, then an element and its coordinates per line.
QByteArray moleculeXyz()
{
    QByteArray text = "21\nComment\n";
    for (int n = 0; n < 21; ++n)
        text += QByteArray(n % 3 == 0 ? "S" : (n % 3 == 1 ? "C" : "H")) + " " + QByteArray::number(0.5 * n) + " "
                + QByteArray::number(1.25 - 0.1 * n) + " " + QByteArray::number(0.01 * n * n) + "\n";
    return text;
}

// Records the messages the program writes to the standard error while it
// lives (Qt's warnings and debug lines among them).
class CMessageRecorder
{
public:
    CMessageRecorder() { s_pRecorder = this, m_previous = qInstallMessageHandler(&CMessageRecorder::handle); }
    ~CMessageRecorder()
    {
        qInstallMessageHandler(m_previous);
        s_pRecorder = nullptr;
    }
    QStringList m_messages;

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (s_pRecorder) {
            s_pRecorder->m_messages << text;
            if (s_pRecorder->m_previous)
                s_pRecorder->m_previous(type, context, text);
        }
    }
    static CMessageRecorder* s_pRecorder;
    QtMessageHandler m_previous = nullptr;
};
CMessageRecorder* CMessageRecorder::s_pRecorder = nullptr;

} // namespace

class TestGlFileRefusals : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    std::unique_ptr<CDocumentGui> m_gui;
    std::unique_ptr<CMainWindow> m_window;
    QStringList m_chosenFiles;
    // The boxes shown ("title|text") and the picture of the first.
    QStringList m_boxes;
    QImage m_firstBox;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    void removeSimulations()
    {
        for (qint64 view : SimulationManager()->getViewIdList())
            for (qint64 id : SimulationManager()->getSimulationsIdList(view))
                SimulationManager()->removeSimulation(id, view);
    }

    void recordBox(QMessageBox* box)
    {
        const QString text = box->text();
        m_boxes << box->windowTitle() + QLatin1Char('|') + text;
        if (m_firstBox.isNull()) {
            // Pictured with the test's folder as one of fixed name.
            box->setText(QString(text).replace(m_dir.path(), QStringLiteral("/cases")));
            m_firstBox = box->grab().toImage();
        }
        box->close();
    }

    // File > Analyze... > PLOT3D; in the import dialog a pair whose grid and
    // Q files the dialog's chooser answers, then Cancel (or OK).
    void analyzePlot3D(const QString& grid, const QString& q, bool accept = false)
    {
        m_chosenFiles = q.isEmpty() ? QStringList{grid} : QStringList{grid, q};
        CPlot3DDialog::setFileChooser([this](const QString&, const QString&, const QString&) {
            return m_chosenFiles.isEmpty() ? QString() : m_chosenFiles.takeFirst();
        });
        CModalAnswer import([&](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            {
                // The grids of an accepted file keep their preselection.
                CKindAnswer<CListDialog> grids([](CListDialog* list) { list->m_pOKB->click(); });
                CKindAnswer<QMessageBox> box([this](QMessageBox* refusal) { recordBox(refusal); });
                dialog->SlotPushButtonClicked(QPoint(0, -1), 0);
            }
            if (!q.isEmpty()) {
                CKindAnswer<QMessageBox> box([this](QMessageBox* refusal) { recordBox(refusal); });
                dialog->SlotPushButtonClicked(QPoint(1, 1), 1);
            }
            if (accept)
                dialog->on_m_pOKB_clicked();
            else
                dialog->on_m_pCancelB_clicked();
        });
        QAction* plot3d = visibleMenuAction(m_window.get(), {"File", "Analyze...", "PLOT3D"});
        QVERIFY(plot3d);
        CKindAnswer<QMessageBox> box([this](QMessageBox* refusal) { recordBox(refusal); });
        plot3d->trigger();
        QVERIFY(import.m_answered);
        CPlot3DDialog::setFileChooser(nullptr);
    }

    // The menu command, its file (or folder) browsers answered with the path.
    void runCommand(const QStringList& menuPath, const QString& chosen)
    {
        CFileBrowser::setAnswerer([chosen](const QString&, const QString&) { return chosen; });
        QAction* action = visibleMenuAction(m_window.get(), menuPath);
        QVERIFY2(action, qPrintable(menuPath.join(QStringLiteral(" > "))));
        CBoxCatcher boxes;
        action->trigger();
        QTest::qWait(50);
        for (int n = 0; n < boxes.m_titles.size(); ++n)
            m_boxes << boxes.m_titles[n] + QLatin1Char('|') + boxes.m_texts[n];
        CFileBrowser::setAnswerer(nullptr);
    }

    void newSelkaCase()
    {
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", "Selka"});
        QVERIFY(create);
        create->trigger();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        // Real boxes, answered by the test.
        m_gui = std::make_unique<CDocumentGui>(CDocumentGui::AUDIENCE_ALWAYS);
        IDocumentGui::install(m_gui.get());
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    void init()
    {
        m_boxes.clear();
        m_firstBox = QImage();
    }

    void cleanup()
    {
        removeSimulations();
        Preferences()->setParameter(QStringLiteral("Data.MemoryLimitByte"), 0LL, 0LL);
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("said");
        REQUIRE_TEST_DATA(QStringLiteral("plot3d/bluntfinxyz.bin"));
        REQUIRE_TEST_DATA(QStringLiteral("cgns/multi.cgns"));
        REQUIRE_TEST_DATA(QStringLiteral("starcd/prostar.vrt"));
        const QString data = peers::testDataDir();
        const QString grid = path("bluntfinxyz.bin");
        QFile::remove(grid);
        QVERIFY(QFile::copy(data + QStringLiteral("/plot3d/bluntfinxyz.bin"), grid));

        // The public grid (491532 bytes) cut to 300000.
        QVERIFY(writeBytes(path("cut.x"), readBytes(grid).left(300000)));
        QTest::newRow("cut short") << "grid" << path("cut.x") << "Invalid file"
                                   << " (taken for a Plot3D grid file): the file is cut short: it holds 300000 bytes "
                                      "where one 3D block of 40 x 32 x 32 points (single precision, C binary) needs "
                                      "491532";
        // The public Q file (819712 bytes) cut to 500000: the size its own
        // layout needs, not the grid's.
        REQUIRE_TEST_DATA(QStringLiteral("plot3d/bluntfinq.bin"));
        QVERIFY(writeBytes(path("cut.q"), readBytes(data + QStringLiteral("/plot3d/bluntfinq.bin")).left(500000)));
        QTest::newRow("cut-short Q file") << "q" << path("cut.q") << "Invalid file"
                                          << " (taken for a Plot3D Q file): the file is cut short: it holds 500000 "
                                             "bytes where one 3D block of 40 x 32 x 32 points (5 values per point, "
                                             "single precision, C binary) needs 819228";
        QVERIFY(writeBytes(path("empty.x"), QByteArray()));
        QTest::newRow("empty") << "grid" << path("empty.x") << "Invalid file"
                               << " (taken for a Plot3D grid file): the file is empty";
        QTest::newRow("another kind") << "q" << grid << "Invalid file"
                                      << " (taken for a Plot3D Q file): it is a Plot3D grid file, not a Q file";
        QVERIFY(writeBytes(path("ascii.q"), asciiQ()));
        QTest::newRow("ASCII Q file") << "q" << path("ascii.q") << "Invalid file"
                                      << " (taken for a Plot3D Q file): ASCII Plot3D solution files are not read";
        QVERIFY(writeBytes(path("overflow.q"), overflowQ()));
        QTest::newRow("OVERFLOW Q file") << "q" << path("overflow.q") << "Invalid file"
                                         << " (taken for a Plot3D Q file): OVERFLOW-style Q files (with extra header "
                                            "values) are not read";
        // Files of the layouts of three public files of VTK's test data
        // (multi-bin-oflow.q with multi-bin.xyz, multi.p3d, thio3xx.xyz).
        REQUIRE_TEST_DATA(QStringLiteral("plot3d/multi-bin.xyz"));
        QFile::remove(path("multi-bin.xyz"));
        QVERIFY(QFile::copy(data + QStringLiteral("/plot3d/multi-bin.xyz"), path("multi-bin.xyz")));
        QVERIFY(writeBytes(path("multi-bin-oflow.q"), overflowSizesRecordQ()));
        QCOMPARE(QFileInfo(path("multi-bin-oflow.q")).size(), 92492LL);
        QTest::newRow("OVERFLOW Q file, variable counts among the sizes")
            << "q-multi" << path("multi-bin-oflow.q") << "Invalid file"
            << " (taken for a Plot3D Q file): OVERFLOW-style Q files (with extra header values) are not read";
        QVERIFY(writeBytes(path("multi.p3d"), plot3dMetaJson()));
        QTest::newRow("JSON text naming Plot3D files")
            << "grid" << path("multi.p3d") << "Invalid file"
            << " (taken for a Plot3D grid file): it is a text file of another kind (JSON), not a Plot3D grid file";
        QVERIFY(writeBytes(path("thio3xx.xyz"), moleculeXyz()));
        QTest::newRow("molecule XYZ file")
            << "grid" << path("thio3xx.xyz") << "Invalid file"
            << " (taken for a Plot3D grid file): as an ASCII grid, line 2 holds 'Comment' where block sizes are "
               "expected";

        // The public ADF file with a tag of its header overwritten.
        QByteArray adf = readBytes(data + QStringLiteral("/cgns/multi.cgns"));
        QVERIFY(adf.mid(32, 4) == "AdF0");
        adf.replace(32, 4, "XXXX");
        QVERIFY(writeBytes(path("damaged.cgns"), adf));
        QTest::newRow("damaged CGNS header")
            << "grid" << path("damaged.cgns") << "Invalid file"
            << " (taken for a CGNS file): its ADF header is damaged (a tag is missing)";

        const QString structured = path("multi.cgns");
        QFile::remove(structured);
        QVERIFY(QFile::copy(data + QStringLiteral("/cgns/multi.cgns"), structured));
        QVERIFY(QFile::setPermissions(structured, QFile::ReadOwner | QFile::WriteOwner));
        QTest::newRow("structured CGNS into an unstructured import")
            << "selka-cgns" << structured << "Import CGNS Files Error"
            << " (taken for a CGNS file): it is a structured CGNS file, which File > Analyze... > CGNS (on its folder) "
               "or File > Analyze... > PLOT3D opens";

        const QString emptyCgns = path("emptycgns");
        QVERIFY(QDir().mkpath(emptyCgns));
        QVERIFY(writeBytes(emptyCgns + QStringLiteral("/empty.cgns"), QByteArray()));
        QTest::newRow("empty CGNS file into an unstructured import")
            << "selka-cgns" << emptyCgns + QStringLiteral("/empty.cgns") << "Import CGNS Files Error"
            << " (taken for a CGNS file): the file is empty";
        QTest::newRow("empty CGNS file into Analyze")
            << "analyze-cgns" << emptyCgns + QStringLiteral("/empty.cgns") << "CGNS"
            << " (taken for a CGNS file): the file is empty";

        const QString star = path("star");
        QVERIFY(QDir().mkpath(star));
        for (const char* name : {"prostar.vrt", "prostar.cel"})
            QVERIFY(QFile::copy(data + QStringLiteral("/starcd/") + QLatin1String(name),
                                star + QLatin1Char('/') + QLatin1String(name)));
        QTest::newRow("STAR CD vertex file without its companions")
            << "selka-starcd" << star + QStringLiteral("/prostar.vrt") << "Import ZORI"
            << " (taken for a STAR CD file): its companion files prostar.inp and prostar.bnd are missing";

        const QString gridOnly = path("gridonly");
        QVERIFY(QDir().mkpath(gridOnly));
        QVERIFY(writeMesh(gridOnly + QStringLiteral("/grid.cgns"), {cubeZone(1, 0.0, {QStringLiteral("wall")})}));
        QTest::newRow("grid-only CGNS into Analyze")
            << "analyze-cgns" << gridOnly + QStringLiteral("/grid.cgns") << "Analyze Error"
            << " (taken for a CGNS file): it holds a grid without a flow solution; File > Import > CGNS... of a "
               "Selka or Dravo case reads such a grid";

        // A grid that loads, beside a FieldView boundary file that does not.
        const QString boundaries = path("bounded");
        QVERIFY(QDir().mkpath(boundaries));
        QVERIFY(QFile::copy(grid, boundaries + QStringLiteral("/bluntfin.x")));
        QVERIFY(writeBytes(boundaries + QStringLiteral("/bluntfin.fvbnd"), "BOUNDARIES\nwall\n"));
        QTest::newRow("FieldView boundary file beside a grid")
            << "grid-accepted" << boundaries + QStringLiteral("/bluntfin.fvbnd") << "FieldView Boundary File"
            << " (taken for a FieldView boundary file): Missing FVBND header token";

        CSimulationFile::SContents contents;
        contents.moduleName = QStringLiteral("Nubra");
        contents.simulationBytes = QByteArray(500, 'x');
        QVERIFY(CSimulationFile::writeFile(path("whole.orvel"), contents));
        QVERIFY(writeBytes(path("cut.orvel"), readBytes(path("whole.orvel")).left(40)));
        QTest::newRow("cut-short case file") << "open" << path("cut.orvel") << "Open Simulation"
                                             << " (taken for a case file): the case file ends after 40 bytes";
        QVERIFY(writeBytes(path("empty.orvel"), QByteArray()));
        QTest::newRow("empty case file") << "open" << path("empty.orvel") << "Open Simulation"
                                         << " (taken for a case file): the file is empty";
    }

    void refusals()
    {
        QFETCH(QString, command);
        QFETCH(QString, file);
        QFETCH(QString, title);
        QFETCH(QString, said);
        CMessageRecorder messages;
        if (command == QLatin1String("grid")) {
            analyzePlot3D(file, QString());
        } else if (command == QLatin1String("q-multi")) {
            analyzePlot3D(path("multi-bin.xyz"), file);
        } else if (command == QLatin1String("grid-accepted")) {
            analyzePlot3D(QFileInfo(file).absolutePath() + QStringLiteral("/bluntfin.x"), QString(), true);
        } else if (command == QLatin1String("q")) {
            analyzePlot3D(path("bluntfinxyz.bin"), file);
        } else if (command == QLatin1String("selka-cgns")) {
            newSelkaCase();
            runCommand({"File", "Import", "CGNS..."}, file);
        } else if (command == QLatin1String("selka-starcd")) {
            newSelkaCase();
            runCommand({"File", "Import", "STAR CD..."}, file);
        } else if (command == QLatin1String("analyze-cgns")) {
            runCommand({"File", "Analyze...", "CGNS"}, QFileInfo(file).absolutePath());
        } else {
            runCommand({"File", "Open..."}, file);
        }
        QCOMPARE(m_boxes.size(), 1);
        QVERIFY2(m_boxes.first().startsWith(title + QLatin1Char('|')), qPrintable(m_boxes.first()));
        // The file and the reason on a line of their own (the first, when
        // the box leads with the reason).
        QVERIFY2(QString(m_boxes.first()).replace(title + QLatin1Char('|'), QStringLiteral("\n"))
                     .contains(QLatin1Char('\n') + file + said),
                 qPrintable(m_boxes.first()));
        // Told in the box alone, not also on the standard error.
        for (const QString& message : qAsConst(messages.m_messages))
            QVERIFY2(!message.contains(file), qPrintable(message));
        if (QByteArray(QTest::currentDataTag()) == "cut short") {
            const QString mismatch = checkWidgetImage(m_firstBox, "app", "refusal-cut-short-grid", 16, 300);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        }
    }

    // The public grid and its Q file analysed, a surface of the block made,
    // the memory limit set below what the density needs, the density chosen
    // on the Analyze toolbar.
    // A Selka case with a second name, saved, then left as a save killed
    // while it wrote over the case in place leaves it: empty, the whole
    // copy beside it (with the case's mode). File > Open... names the copy
    // in its box and, on Yes, opens it as the case, which counts as changed;
    // a save of the case then puts whole bytes in it and the copy goes.
    void tornCaseOpensItsKeptCopy()
    {
        const QString folder = path(QStringLiteral("torn"));
        QVERIFY(QDir().mkpath(folder));
        const QString casePath = folder + QStringLiteral("/case.orvel");
        newSelkaCase();
        CFileBrowser::setAnswerer([casePath](const QString&, const QString&) { return casePath; });
        QAction* saveAs = visibleMenuAction(m_window.get(), {"File", "Save As..."});
        QVERIFY(saveAs);
        saveAs->trigger();
        CFileBrowser::setAnswerer(nullptr);
        const QByteArray whole = readBytes(casePath);
        QVERIFY(!whole.isEmpty());
        removeSimulations();
        const QString copy = CTemporaryName::makePath(casePath);
        QVERIFY(writeBytes(copy, whole));
        QVERIFY(writeBytes(casePath, QByteArray()));

        QString title;
        QString text;
        QString details;
        QImage picture;
        CFileBrowser::setAnswerer([casePath](const QString&, const QString&) { return casePath; });
        {
            CKindAnswer<QMessageBox> box([&](QMessageBox* question) {
                title = question->windowTitle();
                text = question->text();
                details = question->informativeText();
                // Pictured with the folder and the copy's random letters fixed.
                const auto fixed = [&](QString shown) {
                    return shown.replace(m_dir.path(), QStringLiteral("/cases"))
                        .replace(QFileInfo(copy).fileName(), QStringLiteral(".case.orvel.orvel~k3x9q0m2za.part"));
                };
                question->setText(fixed(text));
                question->setInformativeText(fixed(details));
                picture = question->grab().toImage();
                question->button(QMessageBox::Yes)->click();
            });
            QAction* open = visibleMenuAction(m_window.get(), {"File", "Open..."});
            QVERIFY(open);
            open->trigger();
            QTest::qWait(50);
        }
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(title, QStringLiteral("Open Simulation"));
        QVERIFY2(text.contains(casePath + QStringLiteral(" (taken for a case file): the file is empty; kept beside it"))
                     && text.contains(QStringLiteral("%1 (a whole case file of %2 bytes)").arg(copy).arg(whole.size())),
                 qPrintable(text));
        QVERIFY2(details.contains(copy), qPrintable(details));
        const QString mismatch = checkWidgetImage(picture, "app", "refusal-torn-case-copy", 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        ISimulation* opened = m_window->getActiveSimulation(-1);
        QVERIFY(opened);
        QCOMPARE(opened->getFilePath(), casePath);
        QVERIFY(opened->getSavedSimulationBytes() != opened->saveToByteArray());
        QVERIFY(QFileInfo::exists(copy));
        // Saved, with no box: the case is whole again, and the copy the user
        // chose goes.
        CFileBrowser::setAnswerer([casePath](const QString&, const QString&) { return casePath; });
        CBoxCatcher boxes;
        saveAs->trigger();
        QTest::qWait(50);
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(boxes.m_texts, QStringList());
        CSimulationFile::SContents saved;
        QVERIFY(CSimulationFile::readFile(casePath, saved));
        QVERIFY(!QFileInfo::exists(copy));
    }

    void fieldBeyondMemoryLimit()
    {
        REQUIRE_TEST_DATA(QStringLiteral("plot3d/bluntfinq.bin"));
        // A folder of their own: no boundary file of another row lies in or
        // below it.
        const QString folder = path(QStringLiteral("memory"));
        QVERIFY(QDir().mkpath(folder));
        for (const char* name : {"bluntfinxyz.bin", "bluntfinq.bin"})
            QVERIFY(QFile::copy(peers::testDataDir() + QStringLiteral("/plot3d/") + QLatin1String(name),
                                folder + QLatin1Char('/') + QLatin1String(name)));
        m_chosenFiles =
            QStringList{folder + QStringLiteral("/bluntfinxyz.bin"), folder + QStringLiteral("/bluntfinq.bin")};
        CPlot3DDialog::setFileChooser([this](const QString&, const QString&, const QString&) {
            return m_chosenFiles.isEmpty() ? QString() : m_chosenFiles.takeFirst();
        });
        CModalAnswer import([&](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            {
                CKindAnswer<CListDialog> grids([](CListDialog* list) { list->m_pOKB->click(); });
                dialog->SlotPushButtonClicked(QPoint(0, -1), 0);
            }
            dialog->SlotPushButtonClicked(QPoint(1, 1), 1);
            dialog->on_m_pOKB_clicked();
        });
        QAction* plot3d = visibleMenuAction(m_window.get(), {"File", "Analyze...", "PLOT3D"});
        QVERIFY(plot3d);
        plot3d->trigger();
        CPlot3DDialog::setFileChooser(nullptr);
        auto* simulation = dynamic_cast<CPlot3DSimulation*>(m_window->getActiveSimulation(-1));
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemIdList(0).size(), 1);
        const qint64 view = m_window->getActiveViewId();
        SelectableManager()->selectOnly(view, simulation->getId(),
                                        SelectableManager()->getSelectableList(view, simulation->getId(), 16, false));
        QAction* surface = visibleMenuAction(m_window.get(), {"Create", "Surface"});
        QVERIFY(surface);
        surface->trigger();
        // The density takes 40 x 32 x 32 doubles, 320 KB, beside the grid
        // and the fields already loaded.
        Preferences()->setParameter(QStringLiteral("Data.MemoryLimitByte"), 256LL * 1024, 0LL);
        auto* bar = m_window->findChild<QToolBar*>(QStringLiteral("AnalyzeToolbar"));
        QVERIFY(bar);
        QLineEdit* scalar = nullptr;
        for (QAction* action : bar->actions())
            if (auto* edit = qobject_cast<QLineEdit*>(bar->widgetForAction(action)); edit && !scalar)
                scalar = edit;
        QVERIFY(scalar);
        CBoxCatcher boxes;
        scalar->setText(QStringLiteral("R"));
        emit scalar->editingFinished();
        QTest::qWait(100);
        QCOMPARE(boxes.m_titles, QStringList{QStringLiteral("Memory Limit")});
        const QRegularExpression said(QStringLiteral("^R needs 320 KB; the memory limit is 256 KB and \\d+ KB are in "
                                                     "use\\.\nRaise the memory limit \\(File > Preferences\\.\\.\\., "
                                                     "Memory\\) to load it\\.$"));
        QVERIFY2(said.match(boxes.m_texts.first()).hasMatch(), qPrintable(boxes.m_texts.first()));
    }
};

} // namespace tst_gl_filerefusals

using tst_gl_filerefusals::TestGlFileRefusals;

QTEST_MAIN(TestGlFileRefusals)
#include "tst_gl_filerefusals.moc"
