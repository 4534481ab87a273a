// Damaged CGNS files through the real main window under Xvfb with real
// message boxes, written with cgnslib in ADF and HDF5 storage and then cut
// short (a structured case of 1.5 MB cut to 400,000 bytes, as users met one)
// or damaged (a disk pointer that is no hexadecimal, a zone size of 0, an ADF
// header with bytes put into its "what" string, a file fuzzing left whose
// table of children the library's lookup of a zone overruns, and two counts
// of children swapped). File > Analyze... > CGNS on
// their folder gives one box that lists every file with its reason, the
// reason first, compared with a reference image; a box of 20 such files
// keeps to the screen, its list scrolling; on a folder where one file
// reads, the case opens from it and a box names the file left out. Each file
// is then refused with the same reason, the one its check gives, through the
// Analyze > PLOT3D grid and Q choosers, File > Import > Plot3D... of a
// Plot3D and of a Nubra case, File > Import > CGNS... of a Selka and a Dravo
// case and the batch command "Nubra 0" of the built program: never read as a
// Plot3D file, never taken for an unstructured CGNS or a case file. A grid
// the check passes and the reader cannot take (a zone without two of its
// coordinate arrays) is refused by its imports with the reader's reason;
// Refresh Simulation of a case whose file changed names the file and why,
// and keeps the case (a structured CGNS case, a Plot3D case whose Q file
// was cut short, an unstructured CGNS case whose file was); a time-out
// raised in Preferences checks a file again.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/modulefactories.h"
#include "cgnsfixtures.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "dialogs/listdialog.h"
#include "dialogs/preferencesdialog.h"
#include "dialogs/support/modalanswer.h"
#include "io/dataservices.h"
#include "io/gridio.h"
#include "modules/plot3d/plot3ddialog.h"
#include "modules/plot3d/plot3dsimulation.h"
#include "modules/plot3d/support/plot3dfiles.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "variables/variablemanager.h"
#include "modules/unstructured/cgns/cgnsstructsimulation.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "simulation/simulationmanager.h"
#include "support/kindanswer.h"
#include "support/popupanswers.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"
#include "views/oglviewer.h"
#include "views/opengldrawer.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cgnslib.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace tst_gl_cgnsdamaged {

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

// A structured case of four 30 x 20 x 20 blocks with a density field, in
// ADF or HDF5 storage: about 1.5 MB.
bool writeBlocks(const QString& path, bool adf)
{
    SStructuredZone zone;
    zone.size = IVector3D(30, 20, 20);
    zone.fields = QStringList{QStringLiteral("Density")};
    cg_set_file_type(adf ? CG_FILE_ADF : CG_FILE_HDF5);
    const bool written = writeStructured(path, {zone, zone, zone, zone});
    cg_set_file_type(CG_FILE_NONE);
    return written;
}

// The ADF file with the disk pointer of the entry 'child' in its parent's
// table of children (a 32-byte name, then 12 hexadecimal digits) replaced by
// letters.
QByteArray damagePointer(QByteArray bytes, const QByteArray& child)
{
    const QByteArray name = child.leftJustified(32, ' ');
    for (int at = bytes.indexOf(name); at >= 0; at = bytes.indexOf(name, at + 1)) {
        const QByteArray pointer = bytes.mid(at + 32, 12);
        if (QRegularExpression(QStringLiteral("^[0-9A-Fa-f]{12}$")).match(QString::fromLatin1(pointer)).hasMatch())
            return bytes.replace(at + 32, 12, QByteArray(12, 'Z'));
    }
    return QByteArray();
}

// The ADF file with the counts of children of the nodes 'one' and 'other'
// (by name) swapped, as in files damaged in transfer: the header and every
// table of children stay intact.
QByteArray swapChildCounts(QByteArray bytes, const QByteArray& one, const QByteArray& other)
{
    const auto countAt = [&bytes](const QByteArray& name) {
        const int at = bytes.indexOf("NoDe" + name.leftJustified(32, ' '));
        return at < 0 ? -1 : at + 4 + 64;
    };
    const int first = countAt(one);
    const int second = countAt(other);
    if (first < 0 || second < 0 || bytes.mid(first, 8) == bytes.mid(second, 8))
        return QByteArray();
    const QByteArray kept = bytes.mid(first, 8);
    bytes.replace(first, 8, bytes.mid(second, 8));
    bytes.replace(second, 8, kept);
    return bytes;
}

// The pixels of two pictures of one size that differ by more than the
// tolerance in a channel; every pixel when the sizes differ.
int differingPixels(const QImage& one, const QImage& other, int tolerance)
{
    if (one.size() != other.size() || one.isNull())
        return std::max(one.width() * one.height(), 1);
    int count = 0;
    for (int y = 0; y < one.height(); ++y)
        for (int x = 0; x < one.width(); ++x) {
            const QRgb a = one.pixel(x, y);
            const QRgb b = other.pixel(x, y);
            count += std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
                             || std::abs(qBlue(a) - qBlue(b)) > tolerance
                         ? 1
                         : 0;
        }
    return count;
}

// A 3 x 4 x 2 block as a Plot3D grid: C binary, single precision.
QByteArray plot3dGrid()
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out << qint32(3) << qint32(4) << qint32(2);
    for (int axis = 0; axis < 3; ++axis)
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 3; ++i)
                    out << float(axis == 0 ? i : axis == 1 ? j : k);
    return bytes;
}

// The boxes that open while it lives: titles and texts, the first one's
// picture, each closed.
class CBoxes : public QObject
{
public:
    explicit CBoxes(const QString& folder) : m_folder(folder)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            take(box);
        });
        m_timer.start();
    }

    void take(QMessageBox* box)
    {
        const QString text = box->text();
        m_said << box->windowTitle() + QLatin1Char('|') + text;
        if (m_first.isNull()) {
            // Pictured with the test's folder as one of fixed name.
            box->setText(QString(text).replace(m_folder, QStringLiteral("/cases")));
            m_first = box->grab().toImage();
        }
        box->close();
    }

    QStringList m_said;
    QImage m_first;

private:
    const QString m_folder;
    QTimer m_timer;
};

} // namespace

class TestGlCgnsDamaged : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    std::unique_ptr<CDocumentGui> m_gui;
    std::unique_ptr<CMainWindow> m_window;
    // The damaged files in name order, each with what its refusal says.
    QStringList m_files;
    QStringList m_reasons;

    QString path(const QString& name) const { return QDir(m_dir.path()).filePath(name); }
    QString damagedFolder() const { return path(QStringLiteral("damaged")); }

    void removeSimulations()
    {
        for (qint64 view : SimulationManager()->getViewIdList())
            for (qint64 id : SimulationManager()->getSimulationsIdList(view))
                SimulationManager()->removeSimulation(id, view);
    }

    // The menu command, its file or folder browsers answered with the path;
    // the boxes it showed.
    QStringList runCommand(const QStringList& menuPath, const QString& chosen, QImage* first = nullptr)
    {
        CFileBrowser::setAnswerer([chosen](const QString&, const QString&) { return chosen; });
        CFileBrowser::setFilesAnswerer([chosen](const QString&, const QString&) { return QStringList{chosen}; });
        QAction* action = visibleMenuAction(m_window.get(), menuPath);
        if (!action)
            return {QStringLiteral("no ") + menuPath.join(QStringLiteral(" > "))};
        CBoxes boxes(m_dir.path());
        action->trigger();
        QTest::qWait(50);
        CFileBrowser::setAnswerer(nullptr);
        CFileBrowser::setFilesAnswerer(nullptr);
        if (first)
            *first = boxes.m_first;
        return boxes.m_said;
    }

    // In the Plot3D import dialog that the menu command opens: the grid
    // chooser answered with 'grid', then, when given, the Q chooser with
    // 'q'; then OK when 'accept', else Cancel. The boxes the choices showed.
    QStringList plot3dDialog(const QStringList& menuPath, const QString& grid, const QString& q = QString(),
                             bool accept = false)
    {
        QStringList chosen = q.isEmpty() ? QStringList{grid} : QStringList{grid, q};
        CPlot3DDialog::setFileChooser([&chosen](const QString&, const QString&, const QString&) {
            return chosen.isEmpty() ? QString() : chosen.takeFirst();
        });
        QStringList said;
        CModalAnswer import([&](QWidget* modal) {
            auto* dialog = qobject_cast<CPlot3DDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            CBoxes boxes(m_dir.path());
            {
                CKindAnswer<CListDialog> grids([](CListDialog* list) { list->m_pOKB->click(); });
                CKindAnswer<QMessageBox> box([&boxes](QMessageBox* refusal) { boxes.take(refusal); });
                dialog->SlotPushButtonClicked(QPoint(0, -1), 0);
            }
            if (!q.isEmpty()) {
                CKindAnswer<QMessageBox> box([&boxes](QMessageBox* refusal) { boxes.take(refusal); });
                dialog->SlotPushButtonClicked(QPoint(1, 1), 1);
            }
            said = boxes.m_said;
            if (accept)
                dialog->on_m_pOKB_clicked();
            else
                dialog->on_m_pCancelB_clicked();
        });
        QAction* action = visibleMenuAction(m_window.get(), menuPath);
        if (!action)
            return {QStringLiteral("no ") + menuPath.join(QStringLiteral(" > "))};
        CBoxes others(m_dir.path());
        action->trigger();
        CPlot3DDialog::setFileChooser(nullptr);
        if (!import.m_answered)
            return {QStringLiteral("no import dialog")};
        return said + others.m_said;
    }

    void newCase(const char* module)
    {
        QAction* create = visibleMenuAction(m_window.get(), {"File", "New Simulation...", module});
        QVERIFY(create);
        create->trigger();
    }

    // Preferences > Memory > CGNS Check Time-Out set to the seconds, OK.
    bool setCheckTimeout(int seconds)
    {
        bool set = false;
        CModalAnswer answer([seconds, &set](QWidget* modal) {
            auto* dialog = qobject_cast<CPreferencesDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            auto* timeout = dialog->findChild<QSpinBox*>(QStringLiteral("m_pCgnsCheckTimeoutE"));
            set = timeout != nullptr;
            if (timeout)
                timeout->setValue(seconds);
            dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB"))->click();
        });
        QAction* preferences = visibleMenuAction(m_window.get(), {"File", "Preferences..."});
        if (!preferences)
            return false;
        preferences->trigger();
        return answer.m_answered && set && Preferences()->getCgnsCheckTimeout() == seconds;
    }

    // The item panel's Refresh Simulation button, clicked; the boxes shown
    // (and the first one's picture).
    QStringList refreshSimulation(QImage* first = nullptr)
    {
        QPushButton* refresh = nullptr;
        for (QPushButton* button : m_window->findChildren<QPushButton*>(QStringLiteral("m_pRefreshSimulationB")))
            if (button->isVisible())
                refresh = button;
        if (!refresh)
            return {QStringLiteral("no Refresh Simulation button")};
        CBoxes boxes(m_dir.path());
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTest::qWait(50);
        if (first)
            *first = boxes.m_first;
        return boxes.m_said;
    }

    QImage viewImage()
    {
        COpenGLDrawer* drawer = m_window->getOglViewerList().value(0)->m_pOglDrawer;
        drawer->Redraw(false);
        QTest::qWait(300);
        return drawer->grabFramebuffer();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        installModuleFactories();
        CItemPanel::installItemPanelCreator();
        m_gui = std::make_unique<CDocumentGui>(CDocumentGui::AUDIENCE_ALWAYS);
        IDocumentGui::install(m_gui.get());
        QApplication::setQuitOnLastWindowClosed(false);
        m_window = std::make_unique<CMainWindow>();
        m_window->resize(900, 700);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

        QVERIFY(QDir().mkpath(damagedFolder()));
        const QString adf = path(QStringLiteral("blocks.adf"));
        const QString hdf5 = path(QStringLiteral("blocks.hdf5"));
        QVERIFY(writeBlocks(adf, true));
        QVERIFY(writeBlocks(hdf5, false));
        const QByteArray adfBytes = readBytes(adf);
        const QByteArray hdf5Bytes = readBytes(hdf5);
        QVERIFY(adfBytes.size() > 1400000 && hdf5Bytes.size() > 1400000);
        const QString folder = damagedFolder() + QLatin1Char('/');

        m_files << folder + QStringLiteral("a-blocks-cut.adf.cgns");
        QVERIFY(writeBytes(m_files.last(), adfBytes.left(400000)));
        // Where the header puts the file's end: in the writer's last block.
        const QString adfEnd = QString::fromLatin1(adfBytes.mid(146, 12));
        const long long adfNeeds = adfEnd.left(8).toLongLong(nullptr, 16) * 4096 + adfEnd.mid(8).toLongLong(nullptr, 16) + 1;
        QVERIFY(adfNeeds > adfBytes.size() - 4096 && adfNeeds <= adfBytes.size());
        m_reasons << QStringLiteral("the file is cut short: it holds 400000 bytes where its ADF header "
                                    "describes a file of %1 bytes")
                         .arg(adfNeeds);

        m_files << folder + QStringLiteral("b-blocks-cut.hdf.cgns");
        QVERIFY(writeBytes(m_files.last(), hdf5Bytes.left(400000)));
        m_reasons << QStringLiteral("the file is cut short: it holds 400000 bytes where its HDF5 superblock "
                                    "describes a file of %1 bytes")
                         .arg(hdf5Bytes.size());

        m_files << folder + QStringLiteral("c-pointer.cgns");
        const QByteArray pointer = damagePointer(adfBytes, "Density");
        QVERIFY(!pointer.isEmpty());
        QVERIFY(writeBytes(m_files.last(), pointer));
        m_reasons << QStringLiteral("the file is damaged: the CGNS library stops reading it with \"%1\"");

        m_files << folder + QStringLiteral("d-zone-size.cgns");
        QVERIFY(writeBytes(m_files.last(), hdf5Bytes));
        QVERIFY(patchZoneSize(m_files.last(), "Base", "Zone1", 1, 0));
        m_reasons << QStringLiteral("the file is damaged: the CGNS library stops reading it with \"Invalid "
                                    "structured zone dimensions\"");

        // As fuzzing left some: "@(#)ADF Dat.HDFabase Version ...".
        m_files << folder + QStringLiteral("e-header.cgns");
        QByteArray header = adfBytes;
        QVERIFY(header.mid(4, 7) == "ADF Dat");
        header.insert(11, ".HDF");
        QVERIFY(writeBytes(m_files.last(), header));
        m_reasons << QStringLiteral("its ADF header is damaged (a tag is missing)");

        // The library's own words for the damaged pointer, as its check met
        // them (the whole refusal when it does not read so: the boxes then
        // fail on it).
        const QString said = CGridIO::cgnsRefusal(m_files[2]);
        const QRegularExpressionMatch words =
            QRegularExpression(QStringLiteral("^the file is damaged: the CGNS library stops reading it with "
                                              "\"(.*ADF +5: String is not an ASCII-HEX string\\.)\"$"))
                .match(said);
        m_reasons[2] = m_reasons[2].arg(words.hasMatch() ? words.captured(1) : QStringLiteral("?: ") + said);

        // Left by fuzzing: a base found only among the root's children by its
        // name, whose table of children is longer than the base says; the
        // library overruns its heap looking up a zone below it. Kept out of
        // the folder of the others: its reason is glibc's word on the
        // overrun, which the check's heap may word otherwise.
        QVERIFY(QDir().mkpath(path(QStringLiteral("overrun"))));
        m_files << path(QStringLiteral("overrun/f-child-table.cgns"));
        QVERIFY(writeBytes(m_files.last(), readBytes(QStringLiteral(ORVEL_SOURCE_DIR
                                                                    "/fuzz/corpus/fuzz_cgns/"
                                                                    "damaged_child_table_by_name_adf.cgns"))));
        m_reasons << CGridIO::cgnsRefusal(m_files.last());
        QVERIFY2(QRegularExpression(QStringLiteral("^the file is damaged: the CGNS library crashed on it \\(signal 6, "
                                                   "Aborted.*\\) while finding the arrays of base 2 zone 1$"))
                     .match(m_reasons.last())
                     .hasMatch(),
                 qPrintable(m_reasons.last()));

        // Two counts of children swapped: the base counts none, so that the
        // library opens a file of a base without zones.
        QVERIFY(QDir().mkpath(path(QStringLiteral("counts"))));
        m_files << path(QStringLiteral("counts/g-child-counts.cgns"));
        const QByteArray swapped = swapChildCounts(adfBytes, "CGNSLibraryVersion", "Base");
        QVERIFY(!swapped.isEmpty());
        QVERIFY(writeBytes(m_files.last(), swapped));
        m_reasons << QStringLiteral("the file is damaged: the node \"/Base\" counts 0 children, but its table of "
                                    "children lists more (\"/Base/Zone1\")");

        QVERIFY(writeBytes(path(QStringLiteral("grid.x")), plot3dGrid()));
    }

    void cleanup()
    {
        removeSimulations();
        CPlot3DDialog::setFileChooser(nullptr);
    }

    void cleanupTestCase()
    {
        const QVector<qint64> views = SimulationManager()->getViewIdList();
        for (qint64 v : views)
            SimulationManager()->removeView(v);
        m_window.reset();
        IDocumentGui::install(nullptr);
    }

    // One box, every file with its reason, the reason first; nothing opens.
    void analyzeFolderOfDamagedFiles()
    {
        const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
        QImage picture;
        const QStringList boxes = runCommand({"File", "Analyze...", "CGNS"}, damagedFolder(), &picture);
        QCOMPARE(boxes.size(), 1);
        QStringList lines;
        for (int n = 0; n < m_files.size(); ++n)
            if (m_files[n].startsWith(damagedFolder() + QLatin1Char('/')))
                lines << m_files[n] + QStringLiteral(" (taken for a CGNS file): ") + m_reasons[n];
        QCOMPARE(boxes.first(), QStringLiteral("CGNS|") + lines.join(QLatin1Char('\n'))
                                    + QStringLiteral("\n\nNone of the 5 CGNS files of %1 could be read, so it was "
                                                     "not opened.")
                                          .arg(damagedFolder()));
        QCOMPARE(SimulationManager()->getSimulationIdList(), simulations);
        const QString mismatch = checkWidgetImage(picture, "app", "cgns-damaged-folder-box", 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // A damaged file beside one that reads: the case opens from the sound
    // one, and a box names the file left out with its reason.
    void folderWithOneDamagedFile()
    {
        const QString folder = path(QStringLiteral("mixed"));
        QVERIFY(QDir().mkpath(folder));
        const QString damaged = folder + QStringLiteral("/a-cut.cgns");
        QVERIFY(QFile::copy(m_files.first(), damaged));
        SStructuredZone zone;
        zone.size = IVector3D(4, 3, 2);
        QVERIFY(writeStructured(folder + QStringLiteral("/b-block.cgns"), {zone}));
        const QStringList boxes = runCommand({"File", "Analyze...", "CGNS"}, folder);
        QCOMPARE(boxes, QStringList{QStringLiteral("CGNS|%1 (taken for a CGNS file): %2\n\nThe folder was opened "
                                                   "without this file.")
                                        .arg(damaged, m_reasons.first())});
        QVERIFY(dynamic_cast<CCgnsStructSimulation*>(m_window->getActiveSimulation(-1)));
    }

    // Two counts of children swapped hide the base's zones from the library,
    // which opens the file as a base without zones: its check compares each
    // node's count with its table of children and refuses it with what it
    // found, where no zones were found before.
    void countsOfChildrenSwapped()
    {
        const QString file = m_files[6];
        const QString folder = QFileInfo(file).absolutePath();
        const QStringList boxes = runCommand({"File", "Analyze...", "CGNS"}, folder);
        QCOMPARE(boxes, QStringList{QStringLiteral("CGNS|%1 (taken for a CGNS file): %2\n\n%3 holds no other CGNS "
                                                   "file, so it was not opened.")
                                        .arg(file, m_reasons[6], folder)});
    }

    // A grid whose zone lost its CoordinateY and CoordinateZ arrays passes
    // the check, but the reader cannot take it: File > Analyze... > CGNS on
    // its folder and File > Import > CGNS... of a Selka case refuse it with
    // the reader's reason, and no block is listed.
    void zoneWithoutCoordinates()
    {
        const QString folder = path(QStringLiteral("nocyz"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/nocyz.cgns");
        SMeshZone zone = cubeZone(2, 0.0, {});
        QVector<double> pressure;
        for (double x : zone.x)
            pressure << 100000.0 + x;
        zone.fields = {{"Pressure", pressure}};
        QVERIFY(writeMesh(file, {zone}));
        int handle = -1;
        QVERIFY(cg_open(qPrintable(file), CG_MODE_MODIFY, &handle) == CG_OK);
        const bool deleted = cg_goto(handle, 1, "Zone_t", 1, "GridCoordinates_t", 1, "end") == CG_OK
                             && cg_delete_node("CoordinateY") == CG_OK && cg_delete_node("CoordinateZ") == CG_OK;
        cg_close(handle);
        QVERIFY(deleted);
        const QString line = QStringLiteral("%1 (taken for a CGNS file): zone 1 (Zone) has fewer than three "
                                            "coordinate arrays")
                                 .arg(file);

        const QVector<qint64> simulations = SimulationManager()->getSimulationIdList();
        QStringList boxes = runCommand({"File", "Analyze...", "CGNS"}, folder);
        QCOMPARE(boxes, QStringList{QStringLiteral("Analyze Error|Failed to analyze simulation.\n") + line});
        QCOMPARE(SimulationManager()->getSimulationIdList(), simulations);

        newCase("Selka");
        auto* selka = dynamic_cast<CUnstructuredSimulation*>(m_window->getActiveSimulation(-1));
        QVERIFY(selka);
        boxes = runCommand({"File", "Import", "CGNS..."}, file);
        QCOMPARE(boxes,
                 QStringList{QStringLiteral("Import CGNS Files Error|The selected file cannot be imported.\n") + line});
        QVERIFY(selka->getItemIdList(0).isEmpty());
    }

    // Refresh Simulation of a structured CGNS case after its file changed
    // on disk: replaced by a damaged file, the box names the file and the
    // reason its check gives; replaced by a valid file of other blocks, the
    // box says so; each time the case keeps its block and its picture. The
    // file as it was refreshes without a box.
    void refreshAfterTheFileChanged()
    {
        const QString folder = path(QStringLiteral("refresh"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/case.cgns");
        SStructuredZone zone;
        zone.size = IVector3D(5, 4, 3);
        QVERIFY(writeStructured(file, {zone}));
        const QByteArray original = readBytes(file);
        QStringList boxes = runCommand({"File", "Analyze...", "CGNS"}, folder);
        QCOMPARE(boxes, QStringList());
        auto* simulation = dynamic_cast<CCgnsStructSimulation*>(m_window->getActiveSimulation(-1));
        QVERIFY(simulation);
        QCOMPARE(simulation->getItemIdList(0).size(), 1);
        const QImage before = viewImage();

        // The first file that was damaged, in its place.
        QVERIFY(QFile::remove(file) && QFile::copy(m_files[0], file));
        boxes = refreshSimulation();
        QCOMPARE(boxes, QStringList{QStringLiteral("CGNS (Structured)|Failed to read the structured CGNS grid.\n%1 "
                                                   "(taken for a CGNS file): %2")
                                        .arg(file, m_reasons[0])});
        QCOMPARE(simulation->getItemIdList(0).size(), 1);
        QVERIFY(differingPixels(before, viewImage(), 16) <= 50);

        // Another layout: two blocks of other sizes.
        SStructuredZone other;
        other.size = IVector3D(3, 3, 2);
        QVERIFY(QFile::remove(file) && writeStructured(file, {other, other}));
        boxes = refreshSimulation();
        QCOMPARE(boxes, QStringList{QStringLiteral("CGNS (Structured)|The simulation was not refreshed: its file "
                                                   "holds other blocks now.\n%1 (taken for a CGNS file): it holds 2 "
                                                   "blocks (3 x 3 x 2, 3 x 3 x 2) where the simulation holds 1 block "
                                                   "(5 x 4 x 3); File > Analyze... > CGNS opens it as a simulation of "
                                                   "its own")
                                        .arg(file)});
        QCOMPARE(simulation->getItemIdList(0).size(), 1);
        const QImage after = viewImage();
        QVERIFY(differingPixels(before, after, 16) <= 50);

        QVERIFY(writeBytes(file, original));
        QCOMPARE(refreshSimulation(), QStringList());
        QCOMPARE(simulation->getItemIdList(0).size(), 1);
        QVERIFY(differingPixels(before, viewImage(), 16) <= 50);
    }

    // Refresh Simulation of a Plot3D case after its Q file was cut short on
    // disk: the box names the file and why, and the case keeps its
    // variables and its faces coloured by the density, as drawn. The whole
    // file back, the refresh goes through without a box.
    void refreshAfterTheQFileWasCut()
    {
        const QString folder = path(QStringLiteral("cut-q"));
        QVERIFY(QDir().mkpath(folder));
        const QString grid = folder + QStringLiteral("/wing.x");
        const QString q = folder + QStringLiteral("/wing.q");
        const QVector<IVector3D> dims{IVector3D(40, 32, 24)};
        QVERIFY(plot3dfiles::writeGrid(grid, dims));
        QVERIFY(plot3dfiles::writeFile(q, dims, false, 1, 5, true));
        const QByteArray whole = readBytes(q);
        QVERIFY(whole.size() > 120000);
        QStringList boxes = plot3dDialog({"File", "Analyze...", "PLOT3D"}, grid, q, true);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        auto* simulation = dynamic_cast<CPlot3DSimulation*>(m_window->getActiveSimulation(-1));
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const QStringList names{"R", "RU", "RV", "RW", "RE"};
        const auto variables = [id, &names]() {
            QVector<qint64> found;
            for (const QString& name : names)
                found << VariableManager()->searchVariable(id, name, POSITION_NODES);
            return found;
        };
        const QVector<qint64> held = variables();
        QVERIFY(!held.contains(-1));
        const qint64 view = m_window->getActiveViewId();
        const QVector<ISelectable*> faces = SelectableManager()->getSelectableList(view, id, 8, false);
        QVERIFY(!faces.isEmpty());
        for (ISelectable* face : faces) {
            face->setDisplayType(DISPLAY_SHADED, false);
            face->setScalarVariable(held.first(), false);
        }
        const QImage before = viewImage();

        QVERIFY(writeBytes(q, whole.left(120000)));
        QImage picture;
        boxes = refreshSimulation(&picture);
        QCOMPARE(boxes.size(), 1);
        const QString mismatch = checkWidgetImage(picture, "app", "refresh-cut-q-box", 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        const QString said = QStringLiteral("Refresh Simulation|The simulation was not refreshed and keeps what it "
                                            "held.\nThe file %1 is not valid\n%1 (taken for a Plot3D Q file): the "
                                            "file is cut short: it holds 120000 bytes where ")
                                 .arg(q);
        QVERIFY2(boxes.first().startsWith(said), qPrintable(boxes.first()));
        QCOMPARE(variables(), held);
        QCOMPARE(SelectableManager()->getSelectableList(view, id, 8, false), faces);
        for (ISelectable* face : faces)
            QCOMPARE(face->getScalarVariable(), held.first());
        QVERIFY(differingPixels(before, viewImage(), 16) <= 50);

        QVERIFY(writeBytes(q, whole));
        QCOMPARE(refreshSimulation(), QStringList());
        QVERIFY(!variables().contains(-1));
    }

    // The same for an unstructured CGNS case whose file was cut short: the
    // box names the file and the reason its check gives, not a folder
    // without results, and the case keeps its zone and its density.
    void refreshAfterTheUnstructuredFileWasCut()
    {
        const QString folder = path(QStringLiteral("cut-unstructured"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/flow.cgns");
        SMeshZone zone = cubeZone(6, 0.0, {QStringLiteral("wall")});
        QVector<double> density;
        for (int n = 0; n < zone.x.size(); ++n)
            density << 1.0 + 0.01 * n;
        zone.fields = {{QByteArrayLiteral("Density"), density}};
        QVERIFY(writeMesh(file, {zone}));
        const QByteArray whole = readBytes(file);
        QStringList boxes = runCommand({"File", "Analyze...", "CGNS"}, folder);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        auto* simulation = dynamic_cast<CUnstructuredSimulation*>(m_window->getActiveSimulation(-1));
        QVERIFY(simulation);
        const qint64 id = simulation->getId();
        const QVector<qint64> blocks = simulation->getItemIdList(0);
        QVERIFY(!blocks.isEmpty());
        const qint64 density0 = VariableManager()->searchVariable(id, QStringLiteral("Density"), POSITION_NODES);
        QVERIFY(density0 >= 0);

        QVERIFY(writeBytes(file, whole.left(whole.size() / 2)));
        boxes = refreshSimulation();
        QCOMPARE(boxes.size(), 1);
        const QString said = QStringLiteral("Refresh Simulation|The simulation was not refreshed and keeps what it "
                                            "held.\n%1 (taken for a CGNS file): the file is cut short: it holds %2 "
                                            "bytes")
                                 .arg(file)
                                 .arg(whole.size() / 2);
        QVERIFY2(boxes.first().startsWith(said), qPrintable(boxes.first()));
        QCOMPARE(simulation->getItemIdList(0), blocks);
        QCOMPARE(VariableManager()->searchVariable(id, QStringLiteral("Density"), POSITION_NODES), density0);

        QVERIFY(writeBytes(file, whole));
        QCOMPARE(refreshSimulation(), QStringList());
        QVERIFY(!simulation->getItemIdList(0).isEmpty());
    }

    // "Load additional transient data" of an unstructured CGNS series whose
    // new level's file is cut short: the box names it, and no level is
    // added; whole, it is.
    void additionalLevelCutShort()
    {
        const QString folder = path(QStringLiteral("cut-series"));
        QVERIFY(QDir().mkpath(folder));
        const auto level = [&folder](int step) {
            return QDir(folder).filePath(QStringLiteral("flow.t%1.cgns").arg(step));
        };
        SMeshZone zone = cubeZone(4, 0.0, {QStringLiteral("wall")});
        QVector<double> density;
        for (int n = 0; n < zone.x.size(); ++n)
            density << 1.0 + 0.01 * n;
        zone.fields = {{QByteArrayLiteral("Density"), density}};
        for (int step : {1, 2, 3})
            QVERIFY(writeMesh(level(step), {zone}));
        const QByteArray third = readBytes(level(3));
        QVERIFY(QFile::remove(level(3)));
        runCommand({"File", "Analyze...", "CGNS"}, folder);
        auto* simulation = dynamic_cast<CUnstructuredSimulation*>(m_window->getActiveSimulation(-1));
        QVERIFY(simulation);
        QCOMPARE(simulation->getTimeCodeCount(), 2LL);

        QVERIFY(writeBytes(level(3), third.left(third.size() / 2)));
        QStringList boxes;
        {
            CPopupAnswers answers({QStringLiteral("Load additional transient data")});
            boxes = refreshSimulation();
            QCOMPARE(answers.m_seen, QStringList{"Load additional transient data|Reload all simulations' data"});
        }
        QCOMPARE(boxes.size(), 1);
        const QString said = QStringLiteral("Refresh Simulation|The simulation was not refreshed and keeps what it "
                                            "held.\n%1 (taken for a CGNS file): the file is cut short: it holds %2 "
                                            "bytes")
                                 .arg(level(3))
                                 .arg(third.size() / 2);
        QVERIFY2(boxes.first().startsWith(said), qPrintable(boxes.first()));
        QCOMPARE(simulation->getTimeCodeCount(), 2LL);

        QVERIFY(writeBytes(level(3), third));
        {
            CPopupAnswers answers({QStringLiteral("Load additional transient data")});
            QCOMPARE(refreshSimulation(), QStringList());
        }
        QCOMPARE(simulation->getTimeCodeCount(), 3LL);
    }

    // A check that outlasts CGNS Check Time-Out refuses the file and says
    // to raise it; raised in Preferences, the next Analyze of the folder
    // checks the file again and opens it.
    void raisedTimeOutChecksAgain()
    {
        const QString folder = path(QStringLiteral("slow"));
        QVERIFY(QDir().mkpath(folder));
        const QString file = folder + QStringLiteral("/slow.cgns");
        SStructuredZone zone;
        zone.size = IVector3D(4, 3, 2);
        QVERIFY(writeStructured(file, {zone}));
        // A check program that hangs while the marker is there, and is the
        // real one when it is gone.
        const QString marker = path(QStringLiteral("check-hangs"));
        QVERIFY(writeBytes(marker, "1"));
        const QByteArray program = qgetenv("ORVEL_CGNS_CHECK_PROGRAM");
        const QString standIn = path(QStringLiteral("slowcheck.sh"));
        QVERIFY(writeBytes(standIn, QStringLiteral("#!/bin/sh\nif [ -e '%1' ]; then exec sleep 60; fi\nexec '%2' \"$@\"\n")
                                        .arg(marker, QString::fromLocal8Bit(program))
                                        .toUtf8()));
        QVERIFY(QFile::setPermissions(standIn, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("ORVEL_CGNS_CHECK_PROGRAM", QFile::encodeName(standIn));
        const qint64 timeout = Preferences()->getCgnsCheckTimeout();

        QVERIFY(setCheckTimeout(1));
        QStringList boxes = runCommand({"File", "Analyze...", "CGNS"}, folder);
        QCOMPARE(boxes.size(), 1);
        QVERIFY2(boxes.first().contains(QStringLiteral("took longer than 1 s")) && boxes.first().contains("now 1 s"),
                 qPrintable(boxes.first()));
        QVERIFY(!dynamic_cast<CCgnsStructSimulation*>(m_window->getActiveSimulation(-1)));

        QVERIFY(QFile::remove(marker));
        QVERIFY(setCheckTimeout(2));
        boxes = runCommand({"File", "Analyze...", "CGNS"}, folder);
        qputenv("ORVEL_CGNS_CHECK_PROGRAM", program);
        QVERIFY(setCheckTimeout(int(timeout)));
        QCOMPARE(boxes, QStringList());
        QVERIFY(dynamic_cast<CCgnsStructSimulation*>(m_window->getActiveSimulation(-1)));
    }

    // The box that lists 20 damaged files keeps to the screen: the list
    // scrolls inside it, and its OK button lies on the screen. Its picture
    // is compared with a reference.
    void manyDamagedFilesFitTheScreen()
    {
        const QString folder = path(QStringLiteral("many"));
        QVERIFY(QDir().mkpath(folder));
        const QByteArray cut = readBytes(m_files[0]);
        QStringList lines;
        for (int n = 1; n <= 20; ++n) {
            const QString file = folder + QStringLiteral("/run-%1-blocks-cut.cgns").arg(n, 2, 10, QLatin1Char('0'));
            QVERIFY(writeBytes(file, cut));
            lines << file + QStringLiteral(" (taken for a CGNS file): ") + m_reasons[0];
        }
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QRect frame;
        QRect ok;
        int range = 0;
        QString text;
        QImage picture;
        CKindAnswer<QMessageBox> box([&](QMessageBox* shown) {
            QTest::qWait(50);
            frame = shown->frameGeometry();
            if (QAbstractButton* button = shown->button(QMessageBox::Ok))
                ok = QRect(button->mapToGlobal(QPoint(0, 0)), button->size());
            if (auto* area = shown->findChild<QScrollArea*>())
                range = area->verticalScrollBar()->maximum();
            text = shown->text();
            shown->setText(QString(text).replace(m_dir.path(), QStringLiteral("/cases")));
            QTest::qWait(50);
            picture = shown->grab().toImage();
            shown->button(QMessageBox::Ok)->click();
        });
        CFileBrowser::setAnswerer([folder](const QString&, const QString&) { return folder; });
        QAction* analyze = visibleMenuAction(m_window.get(), {"File", "Analyze...", "CGNS"});
        QVERIFY(analyze);
        analyze->trigger();
        CFileBrowser::setAnswerer(nullptr);
        QCOMPARE(text, lines.join(QLatin1Char('\n'))
                           + QStringLiteral("\n\nNone of the 20 CGNS files of %1 could be read, so it was not opened.")
                                 .arg(folder));
        QVERIFY2(screen.contains(frame), qPrintable(QStringLiteral("box %1,%2 %3x%4 on a screen of %5x%6")
                                                        .arg(frame.x())
                                                        .arg(frame.y())
                                                        .arg(frame.width())
                                                        .arg(frame.height())
                                                        .arg(screen.width())
                                                        .arg(screen.height())));
        QVERIFY(screen.contains(ok));
        QVERIFY(range > 0);
        const QString mismatch = checkWidgetImage(picture, "app", "cgns-damaged-many-box", 16, 300);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    void oneReasonEverywhere_data()
    {
        QTest::addColumn<int>("file");
        QTest::newRow("ADF file cut short") << 0;
        QTest::newRow("HDF5 file cut short") << 1;
        QTest::newRow("ADF pointer damaged") << 2;
        QTest::newRow("zone size of 0") << 3;
        QTest::newRow("ADF header with bytes put in") << 4;
        QTest::newRow("ADF table of children overrun") << 5;
        QTest::newRow("ADF counts of children swapped") << 6;
    }

    void oneReasonEverywhere()
    {
        QFETCH(int, file);
        const QString picked = m_files[file];
        const QString line = QLatin1Char('\n') + picked + QStringLiteral(" (taken for a CGNS file): ") + m_reasons[file];
        const auto saysIt = [&line](const QStringList& boxes, const QString& title) {
            return boxes.size() == 1 && boxes.first().startsWith(title + QLatin1Char('|'))
                   && boxes.first().endsWith(line);
        };

        QStringList boxes = plot3dDialog({"File", "Analyze...", "PLOT3D"}, picked);
        QVERIFY2(saysIt(boxes, QStringLiteral("Invalid file")), qPrintable(boxes.join(QLatin1Char('\n'))));
        // The refusal's first line leads into the file's.
        QCOMPARE(boxes.first(), QStringLiteral("Invalid file|The selected file could not be identified:") + line);
        boxes = plot3dDialog({"File", "Analyze...", "PLOT3D"}, path(QStringLiteral("grid.x")), picked);
        QVERIFY2(saysIt(boxes, QStringLiteral("Invalid file")), qPrintable(boxes.join(QLatin1Char('\n'))));

        // A Plot3D case's import; the case of a folder of its own, where no
        // display file of another row's case lies.
        const QString own = path(QStringLiteral("case-%1").arg(file));
        QVERIFY(QDir().mkpath(own));
        QVERIFY(QFile::copy(path(QStringLiteral("grid.x")), own + QStringLiteral("/grid.x")));
        boxes = plot3dDialog({"File", "Analyze...", "PLOT3D"}, own + QStringLiteral("/grid.x"), QString(), true);
        QVERIFY2(boxes.isEmpty(), qPrintable(boxes.join(QLatin1Char('\n'))));
        QVERIFY(dynamic_cast<CPlot3DSimulation*>(m_window->getActiveSimulation(-1)));
        boxes = plot3dDialog({"File", "Import", "Plot3D..."}, picked);
        QVERIFY2(saysIt(boxes, QStringLiteral("Invalid file")), qPrintable(boxes.join(QLatin1Char('\n'))));
        removeSimulations();

        newCase("Nubra");
        boxes = runCommand({"File", "Import", "Plot3D..."}, picked);
        QVERIFY2(saysIt(boxes, QStringLiteral("Grid File Error")), qPrintable(boxes.join(QLatin1Char('\n'))));
        removeSimulations();

        for (const char* module : {"Selka", "Dravo"}) {
            newCase(module);
            boxes = runCommand({"File", "Import", "CGNS..."}, picked);
            QVERIFY2(saysIt(boxes, QStringLiteral("Import CGNS Files Error")),
                     qPrintable(QString::fromLatin1(module) + QLatin1Char(' ') + boxes.join(QLatin1Char('\n'))));
            removeSimulations();
        }

        // The built program's batch command, with no one to see a box.
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_config.path());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ORVEL_BINARY_DIR "/src/orvel"),
                      {QStringLiteral("Nubra"), QStringLiteral("0"), picked, QStringLiteral("damaged")});
        QVERIFY(program.waitForFinished(60000));
        const QString err = QString::fromLocal8Bit(program.readAllStandardError());
        // The box's lines in one: the file and the reason end it.
        QVERIFY2(err.contains(QStringLiteral(": ") + line.mid(1) + QLatin1Char('\n')), qPrintable(err));
    }
};

} // namespace tst_gl_cgnsdamaged

using tst_gl_cgnsdamaged::TestGlCgnsDamaged;

QTEST_MAIN(TestGlCgnsDamaged)
#include "tst_gl_cgnsdamaged.moc"
