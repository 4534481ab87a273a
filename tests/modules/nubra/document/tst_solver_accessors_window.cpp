// The typed accessors of the Nubra solver settings in the window state,
// after the Nubra module pruned its option lists as the main window's start
// does: every accessor's key and both defaults, and defaults that follow
// option lists the test edits.
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/solver/nubraparsers.h"
#include "modules/nubra/solver/support/accessorcases.h"

#include <QtTest>

namespace tst_solver_accessors_window {

class TestSolverAccessorsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ExtractVyreComponents();
        QCOMPARE(getComponentNameList().mid(0, 2), (QStringList{"N2", "O2"}));
        CNubraModule module;
        module.pruneOptionLists();
        QCOMPARE(getNeqSchemeValueList(), QVector<int>{0});
    }

    void accessors_data() { accessorcases::addRows(true); }
    void accessors()
    {
        QFETCH(SAccessorCase, accessor);
        accessorcases::checkRow(accessor);
    }
    void editedLists_data() { accessorcases::addEditedListRows(true); }
    void editedLists()
    {
        QFETCH(SEditedListCase, option);
        accessorcases::checkEditedList(option);
    }
};

} // namespace tst_solver_accessors_window

using tst_solver_accessors_window::TestSolverAccessorsWindow;

QTEST_MAIN(TestSolverAccessorsWindow)
#include "tst_solver_accessors_window.moc"
