// The questions Ctrl+Q puts before it closes the cases of the real main
// window under Xvfb, read from the real boxes: cases of one name opened by
// File > Analyze... > CGNS from folders of their own (unstructured CGNS
// files written by cgnslib) and each changed in its block dock are named
// with their folders, as their tabs are, the first box pictured against a
// reference; a case just opened, or whose only change was a Refresh refused
// for a file cut short, asks nothing.
#include "app/itempanel.h"
#include "app/mainwindow.h"
#include "app/tabbar.h"
#include "cgnsfixtures.h"
#include "dialogs/documentgui.h"
#include "dialogs/filebrowser.h"
#include "modules/unstructured/cgns/cgnsunstructsimulation.h"
#include "modules/unstructured/common/unstructuredblockdatadock.h"
#include "selectables/selectablemanager.h"
#include "simulation/selectable.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "support/boxcatcher.h"
#include "support/menuaction.h"
#include "support/widgetimage.h"
#include "support/windowfixture.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cgnslib.h>

#include <memory>

namespace tst_gl_closequestions {

namespace {

// Adds a global convergence history of 5 iterations (one array, "RSD") to
// the first base of the CGNS file.
bool addConvergenceHistory(const QString& path)
{
    int file = 0;
    if (cg_open(QFile::encodeName(path).constData(), CG_MODE_MODIFY, &file) != CG_OK)
        return false;
    const double residuals[5] = {1.0, 0.5, 0.25, 0.125, 0.0625};
    const cgsize_t count = 5;
    const bool written = cg_goto(file, 1, "end") == CG_OK && cg_convergence_write(5, "residuals") == CG_OK
                         && cg_goto(file, 1, "ConvergenceHistory_t", 1, "end") == CG_OK
                         && cg_array_write("RSD", CGNS_ENUMV(RealDouble), 1, &count, residuals) == CG_OK;
    return cg_close(file) == CG_OK && written;
}

} // namespace

// Answers the boxes of a quit: OK to each question whether to give up
// unsaved data, Close to any other; keeps their titles and texts, and the
// first one's picture with the test's folder as one of fixed name.
class CQuitAnswers : public QObject
{
public:
    explicit CQuitAnswers(const QString& folder) : m_folder(folder)
    {
        m_timer.setInterval(10);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible() || box == m_last)
                return;
            m_last = box;
            const QString text = box->text();
            m_said << box->windowTitle() + QLatin1Char('|') + text;
            if (m_first.isNull()) {
                box->setText(QString(text).replace(m_folder, QStringLiteral("/cases")));
                m_first = settledGrab(box);
            }
            const QString wanted = text.contains(QLatin1String("data is not saved")) ? QStringLiteral("OK")
                                                                                      : QStringLiteral("Close");
            for (QAbstractButton* button : box->buttons())
                if (button->text() == wanted) {
                    button->click();
                    return;
                }
            box->close();
        });
        m_timer.start();
    }

    QStringList m_said;
    QImage m_first;

private:
    const QString m_folder;
    QMessageBox* m_last = nullptr;
    QTimer m_timer;
};

class TestGlCloseQuestions : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_dir;
    CDocumentGui m_gui{CDocumentGui::AUDIENCE_ALWAYS};
    std::unique_ptr<CMainWindow> m_pWindow;

    // Ctrl+Q, which reaches the window that has the focus.
    void pressCtrlQ()
    {
        CMainWindow* window = m_pWindow.get();
        window->activateWindow();
        if (QTest::qWaitForWindowActive(window))
            QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
    }

    // File > Analyze... > CGNS on the folder; the boxes it showed.
    QStringList analyze(const QString& folder)
    {
        CFileBrowser::setAnswerer([folder](const QString&, const QString&) { return folder; });
        CFileBrowser::setFilesAnswerer([folder](const QString&, const QString&) { return QStringList{folder}; });
        QAction* action = visibleMenuAction(m_pWindow.get(), {"File", "Analyze...", "CGNS"});
        if (!action)
            return {QStringLiteral("no File > Analyze... > CGNS")};
        CBoxCatcher boxes;
        action->trigger();
        QTest::qWait(50);
        CFileBrowser::setAnswerer(nullptr);
        CFileBrowser::setFilesAnswerer(nullptr);
        return boxes.m_texts;
    }

    // The case's block opened in its dock by a double click, as a user
    // opens it, and given the grid scale typed there.
    bool scaleBlock(ISimulation* simulation, const QString& scale)
    {
        const QVector<ISelectable*> blocks =
            SelectableManager()->getSelectableList(m_pWindow->getActiveViewId(), simulation->getId(), 1, false);
        if (blocks.isEmpty())
            return false;
        for (CUnstructuredBlockDataDock* dock : m_pWindow->findChildren<CUnstructuredBlockDataDock*>()) {
            dock->SlotSelectableDoubleClicked(blocks.first());
            if (dock->getSimulationId() != simulation->getId())
                continue;
            auto* edit = dock->findChild<QLineEdit*>(QStringLiteral("m_pScaleE"));
            if (!edit)
                return false;
            edit->setText(scale);
            emit edit->editingFinished();
            dock->hideDock();
            return true;
        }
        return false;
    }

    // The item panel's Refresh Simulation button, clicked; the boxes shown.
    QStringList refreshSimulation()
    {
        QPushButton* refresh = nullptr;
        for (QPushButton* button : m_pWindow->findChildren<QPushButton*>(QStringLiteral("m_pRefreshSimulationB")))
            if (button->isVisible())
                refresh = button;
        if (!refresh)
            return {QStringLiteral("no Refresh Simulation button")};
        CBoxCatcher boxes;
        QTest::mouseClick(refresh, Qt::LeftButton);
        QTest::qWait(50);
        return boxes.m_texts;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_dir.isValid());
        installProgramModules(m_config.path(), &m_gui);
        // Each case gets its tab.
        CItemPanel::installItemPanelCreator();
        m_pWindow = showMainWindow(QSize(800, 600));
    }

    void cleanupTestCase() { closeProgramWindow(m_pWindow); }

    void casesOfOneNameAreToldApart()
    {
        // Four folders, each with the same case written by cgnslib.
        cgnsfixtures::SMeshZone zone = cgnsfixtures::cubeZone(4, 0.0, {QStringLiteral("wall")});
        QVector<double> density;
        for (int n = 0; n < zone.x.size(); ++n)
            density << 1.0 + 0.01 * n;
        zone.fields = {{QByteArrayLiteral("Density"), density}};
        QStringList folders;
        QVector<ISimulation*> cases;
        for (const char* name : {"first", "second", "third", "refreshed"}) {
            const QString folder = QDir(m_dir.path()).filePath(QString::fromLatin1(name) + QStringLiteral("/run"));
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(cgnsfixtures::writeMesh(folder + QStringLiteral("/flow.cgns"), {zone}));
            if (folders.size() == 3)
                QVERIFY(addConvergenceHistory(folder + QStringLiteral("/flow.cgns")));
            QCOMPARE(analyze(folder), QStringList());
            ISimulation* simulation = m_pWindow->getActiveSimulation(-1);
            QVERIFY(simulation && !cases.contains(simulation));
            QCOMPARE(simulation->getName(), QStringLiteral("CGNS"));
            folders << QDir::toNativeSeparators(folder);
            cases << simulation;
        }
        auto* refreshed = dynamic_cast<CCgnsUnstructSimulation*>(cases.last());
        QVERIFY(refreshed && refreshed->getHasConvergenceHistory());
        // The item type of the unstructured CGNS case's convergence items.
        const qint64 convergenceType = 1001;
        QCOMPARE(refreshed->getItemIdList(convergenceType).size(), 1);
        // Just opened, no case asks.
        for (ISimulation* simulation : qAsConst(cases))
            QCOMPARE(simulation->startClosingSimulation(), QString());

        // The last one's file (which holds its convergence history) cut
        // short: its Refresh is refused and changes nothing, its history
        // kept.
        const QString cut = folders.last() + QStringLiteral("/flow.cgns");
        QFile file(cut);
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QByteArray whole = file.readAll();
        QVERIFY(file.resize(whole.size() / 2));
        file.close();
        const QStringList refused = refreshSimulation();
        QCOMPARE(refused.size(), 1);
        QVERIFY2(refused.first().startsWith(QStringLiteral("The simulation was not refreshed")),
                 qPrintable(refused.first()));
        QVERIFY(refreshed->getHasConvergenceHistory());
        QCOMPARE(refreshed->getItemIdList(convergenceType).size(), 1);
        QCOMPARE(refreshed->startClosingSimulation(), QString());
        // Whole again, the file refreshes the case, which is as it was opened.
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(whole), qint64(whole.size()));
        file.close();
        QCOMPARE(refreshSimulation(), QStringList());
        QVERIFY(refreshed->getHasConvergenceHistory());
        QCOMPARE(refreshed->startClosingSimulation(), QString());

        // The other three changed in their block docks.
        for (int n = 0; n < 3; ++n)
            QVERIFY(scaleBlock(cases.at(n), QStringLiteral("2")));

        // Each tab names its case's folder in its tool tip: the questions
        // name it the same way.
        auto* tabs = m_pWindow->findChild<CTabBar*>();
        QVERIFY(tabs);
        for (int n = 0; n < cases.size(); ++n) {
            const int tab = tabs->m_listSimulationId.indexOf(cases.at(n)->getId());
            QVERIFY(tab >= 0);
            QVERIFY2(tabs->tabToolTip(tab).contains(folders.at(n)), qPrintable(tabs->tabToolTip(tab)));
        }
        QStringList asked;
        for (int n = 0; n < 3; ++n)
            asked << QStringLiteral("Close Simulation|Simulation 'CGNS' (%1) data is not saved. Continue?")
                         .arg(folders.at(n));

        CQuitAnswers answers(m_dir.path());
        pressCtrlQ();
        QTRY_VERIFY_WITH_TIMEOUT(!m_pWindow->isVisible(), 10000);
        QStringList questions;
        for (const QString& said : qAsConst(answers.m_said))
            if (said.contains(QLatin1String("data is not saved")))
                questions << said;
        QCOMPARE(questions, asked);
        const QString mismatch = checkWidgetImage(answers.m_first, "app", "close-question-names-folder", 16, 40);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

} // namespace tst_gl_closequestions

using tst_gl_closequestions::TestGlCloseQuestions;

QTEST_MAIN(TestGlCloseQuestions)
#include "tst_gl_closequestions.moc"
