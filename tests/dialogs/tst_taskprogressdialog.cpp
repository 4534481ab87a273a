// The busy dialog of a background task as the user sees it: application
// modal, the task's texts, its button stopping the loads not yet started,
// and gone once the task has ended.
#include "dialogs/taskprogressdialog.h"
#include "io/dataservices.h"
#include "io/loaddatatask.h"
#include "io/support/testmemoryitem.h"
#include "io/taskprogress.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <memory>
#include <mutex>
#include <vector>

namespace tst_taskprogressdialog {

namespace
{
// Collects the end states reported by a task. The mutex lets TaskFinished and the polling test run
// on different threads.
class CEnds : public CTaskCreator
{
public:
    void TaskFinished(qint64, TaskStatus_e eStatus) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_ends.append(eStatus);
    }
    // Returns a copy made under the lock, so the caller can read it while further ends are added.
    QVector<TaskStatus_e> ends()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ends;
    }

private:
    std::mutex m_mutex;
    QVector<TaskStatus_e> m_ends;
};

// topLevelWidgets also lists hidden windows, so a dialog is found here before it has been shown.
QList<QProgressDialog*> progressDialogs()
{
    QList<QProgressDialog*> dialogs;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QProgressDialog*>(widget))
            dialogs.append(dialog);
    return dialogs;
}
} // namespace

class TestTaskProgressDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installDataServices();
        CTaskProgressDialog::install();
    }
    // An empty factory takes back the one installed in initTestCase.
    void cleanupTestCase() { ITaskProgress::installFactory({}); }

    void abortButtonStopsTheLoads()
    {
        std::vector<std::unique_ptr<CTestMemoryItem>> items;
        QVector<CMemoryItem*> list;
        // Every load sleeps 10 ms, so 50 of them hold 500 ms of waiting in total, and many are
        // still due when the button is clicked. The items vector owns them; the list passed to the
        // task only points to them.
        for (int i = 0; i < 50; ++i) {
            items.push_back(std::make_unique<CTestMemoryItem>(64, nullptr, i));
            items.back()->beforeLoad = []() { QThread::msleep(10); };
            list.append(items.back().get());
        }
        CEnds ends;
        auto* task = new CLoadDataTask(&ends, list);
        QVERIFY(progressDialogs().isEmpty());
        task->EnableProgressDialog();
        task->setLabelText("Loading");
        task->setCancelButtonText("Stop");
        QCOMPARE(progressDialogs().size(), 1);
        // QPointer turns null when the dialog is deleted, which is what the check near the end
        // waits for.
        QPointer<QProgressDialog> dialog = progressDialogs().first();
        QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
        QCOMPARE(dialog->findChild<QLabel*>()->text(), QString("Loading"));
        QPushButton* button = dialog->findChild<QPushButton*>();
        QCOMPARE(button->text(), QString("Stop"));
        bool shown = false;
        // With the button as context, the call is dropped if the button is deleted first.
        QTimer::singleShot(150, button, [&] {
            shown = dialog->isVisible();
            button->click();
        });
        // The timer needs a running event loop, which the QTRY macro below provides while it waits
        // for the end.
        task->setWaitForFinished(false);
        task->Start();

        QTRY_COMPARE_WITH_TIMEOUT(ends.ends().size(), 1, 30000);
        QVERIFY(shown);
        QCOMPARE(ends.ends().first(), TASK_ABORTED);
        int loaded = 0;
        for (const auto& item : items)
            loaded += item->isLoaded() ? 1 : 0;
        // At most 48 of the 50 may be loaded, so at least two loads were really stopped.
        QVERIFY2(loaded < 49, qPrintable(QString("%1 items loaded").arg(loaded)));
        QTRY_VERIFY(!dialog);
        QTRY_COMPARE(CTask::getLiveTaskCount(), 0LL);
    }
};

} // namespace tst_taskprogressdialog

using tst_taskprogressdialog::TestTaskProgressDialog;

QTEST_MAIN(TestTaskProgressDialog)

#include "tst_taskprogressdialog.moc"
