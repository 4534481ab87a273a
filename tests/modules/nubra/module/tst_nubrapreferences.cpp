// The Nubra preferences: their keys and letter case in the real settings
// file, their defaults, and the module's page in the real preferences
// dialog, filled from and applied to the dialog's copy (trimmed, dropped
// and equal pairs, rows removed from several selected cells, the browse
// button through the file chooser seam).
#include "core/datapack.h"
#include "core/preferences.h"
#include "dialogs/filebrowser.h"
#include "dialogs/preferencesdialog.h"
#include "modules/nubra/module/nubramodule.h"
#include "modules/nubra/module/nubrapreferenceswidget.h"
#include "simulation/modulemanager.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace tst_nubrapreferences {

namespace {

// The parameter pack that the settings file under the folder holds.
CDataPack settingsPack(const QString& config)
{
    // QSettings on Linux keeps a user's file as organisation/application.conf under the
    // configuration folder, so this path has to match the two names passed to savePreferences and
    // loadPreferences.
    const QString path = config + QStringLiteral("/Tamrix/Orvel.conf");
    CDataPack pack;
    // A missing file leaves the pack empty, so a test that expects stored values fails on its
    // comparison. The whole pack sits as one byte array under the single key "data".
    if (QFile::exists(path))
        pack.loadFromByteArray(QSettings(path, QSettings::IniFormat).value(QStringLiteral("data")).toByteArray(), -1.0);
    return pack;
}

// The table takes ownership of the new item and deletes the one it replaces. A fresh item also
// serves rows just added, whose cells may hold none yet.
void setCell(QTableWidget* table, int row, int column, const QString& text)
{
    table->setItem(row, column, new QTableWidgetItem(text));
}

// Gives each row as "first|second". A cell without an item reads as empty text, so a row with no
// items gives "|" instead of dereferencing null.
QStringList rows(const QTableWidget* table)
{
    QStringList list;
    for (int r = 0; r < table->rowCount(); ++r)
        list << (table->item(r, 0) ? table->item(r, 0)->text() : QString()) + QLatin1Char('|')
                    + (table->item(r, 1) ? table->item(r, 1)->text() : QString());
    return list;
}

} // namespace

// The tests share the global preferences and one settings file in a temporary folder. Qt Test
// calls init before and cleanup after each test function, so none depends on what another stored.
class TestNubraPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

    // Both copies have to go: the global object in memory, which is overwritten in place so that
    // pointers to it stay valid, and the file that an earlier test may have saved.
    void resetSettings()
    {
        *Preferences() = CPreferences();
        QFile::remove(m_config.path() + QStringLiteral("/Tamrix/Orvel.conf"));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // QSettings takes its user folder from this variable, so it is set before the tests open
        // any settings; otherwise they would read and write the real configuration of whoever runs
        // them.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        if (!ModuleManager()->getModule(MODULE_NUBRA)) {
            // The factory has to be in place before createModules runs.
            ModuleManager()->setModuleFactory(MODULE_NUBRA, [] { return new CNubraModule; });
            ModuleManager()->createModules();
        }
    }
    void init() { resetSettings(); }
    // The answerer in browseForTheSolver captures that test's locals by reference. Clearing it
    // here, which also happens after a failed check returns early, keeps it from outliving them.
    void cleanup() { CFileBrowser::setAnswerer(nullptr); }

    void defaultsAndKeys()
    {
        CPreferences fresh;
        QVERIFY(CNubraModule::getIsSplitInputFile(&fresh));
        QCOMPARE(CNubraModule::getDefaultNubraExectuable(&fresh), QString());
        QVERIFY(CNubraModule::getPrefixTranslationList(&fresh).isEmpty());
        // Values equal to their defaults are not kept.
        CNubraModule::setIsSplitInputFile(true, &fresh);
        CNubraModule::setDefaultNubraExecutable(QString(), &fresh);
        CNubraModule::setPrefixTranslationList({}, &fresh);
        QVERIFY(fresh.isEmpty());

        // Without a pack argument the setters and getters work on the global preferences, which
        // are the ones saved below.
        CNubraModule::setDefaultNubraExecutable(QStringLiteral("/opt/nubra/bin/nubra"));
        CNubraModule::setIsSplitInputFile(false);
        CNubraModule::setPrefixTranslationList({QStringLiteral("/cluster/home"), QStringLiteral("/Users/me/c")});
        Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
        const CDataPack stored = settingsPack(m_config.path());
        // The two group names differ only in case and both must survive in the file: the
        // executable is stored under "Nubra", the other two values under "NUBRA".
        const QStringList groups = stored.getSubParameterNameList(QString());
        QVERIFY2(groups.contains(QStringLiteral("Nubra")) && groups.contains(QStringLiteral("NUBRA")),
                 qPrintable(groups.join(QLatin1Char(','))));
        QCOMPARE(stored.getStringParameterNameList(QStringLiteral("Nubra")), QStringList{"DefaultNubraExec"});
        QCOMPARE(stored.getBoolParameterNameList(QStringLiteral("NUBRA")), QStringList{"IsSplitInputFile"});
        QCOMPARE(stored.getStringListParameterNameList(QStringLiteral("NUBRA")),
                 QStringList{"PrefixTranslationList"});
        QCOMPARE(stored.getParameterString(QStringLiteral("Nubra.DefaultNubraExec"), QString()),
                 QStringLiteral("/opt/nubra/bin/nubra"));
        QVERIFY(stored.getStringParameterNameList(QStringLiteral("NUBRA")).isEmpty());

        *Preferences() = CPreferences();
        // The global preferences were emptied just before, so the values checked next can only
        // come from the file.
        Preferences()->loadPreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
        QCOMPARE(CNubraModule::getDefaultNubraExectuable(), QStringLiteral("/opt/nubra/bin/nubra"));
        QVERIFY(!CNubraModule::getIsSplitInputFile());
        QCOMPARE(CNubraModule::getPrefixTranslationList(),
                 (QStringList{QStringLiteral("/cluster/home"), QStringLiteral("/Users/me/c")}));
    }

    void pageInTheDialog()
    {
        CNubraModule::setDefaultNubraExecutable(QStringLiteral("/old/nubra"));
        // The list is flat, with the two columns alternating. Five entries make two rows, and the
        // fifth, having no partner, gets no row.
        CNubraModule::setPrefixTranslationList(
            {QStringLiteral("/r1"), QStringLiteral("/l1"), QStringLiteral("/r2"), QStringLiteral("/l2"),
             QStringLiteral("/unpaired")});
        CPreferencesDialog dialog(nullptr);
        dialog.initializeData();
        auto* page = dialog.findChild<CNubraPreferencesWidget*>();
        QVERIFY(page);
        auto* exec = page->findChild<QLineEdit*>(QStringLiteral("m_pNubraE"));
        auto* split = page->findChild<QCheckBox*>(QStringLiteral("m_pSeperateInputCB"));
        auto* table = page->findChild<QTableWidget*>(QStringLiteral("m_pPrefixTable"));
        QVERIFY(exec && split && table);
        QCOMPARE(exec->text(), QStringLiteral("/old/nubra"));
        QCOMPARE(exec->placeholderText(), QStringLiteral("Not Set"));
        QVERIFY(split->isChecked());
        QCOMPARE(rows(table), (QStringList{"/r1|/l1", "/r2|/l2"}));

        exec->setText(QStringLiteral(" /new/nubra "));
        split->setChecked(false);
        page->findChild<QToolButton*>(QStringLiteral("m_pAddPrefixB"))->click();
        page->findChild<QToolButton*>(QStringLiteral("m_pAddPrefixB"))->click();
        page->findChild<QToolButton*>(QStringLiteral("m_pAddPrefixB"))->click();
        QCOMPARE(table->rowCount(), 5);
        // Of the five rows three survive Apply. Row 0 is trimmed, tab included; row 1 stays as
        // loaded; row 2 is "/a" on both sides once trimmed and is dropped; row 3 has no second
        // cell and is dropped; row 4 is kept. That gives the six strings expected below.
        setCell(table, 0, 0, QStringLiteral("  /cluster/home "));
        setCell(table, 0, 1, QStringLiteral("/Users/me/cluster\t"));
        setCell(table, 2, 0, QStringLiteral(" /a "));
        setCell(table, 2, 1, QStringLiteral("/a"));
        setCell(table, 3, 0, QStringLiteral("/only/remote"));
        setCell(table, 4, 0, QStringLiteral("/r4"));
        setCell(table, 4, 1, QStringLiteral("/l4"));
        // Nothing reaches the preferences before Apply.
        QCOMPARE(CNubraModule::getDefaultNubraExectuable(), QStringLiteral("/old/nubra"));
        QVERIFY(CNubraModule::getIsSplitInputFile());

        dialog.findChild<QPushButton*>(QStringLiteral("m_pApplyB"))->click();
        // The spaces around the executable are kept; only the table's cells are trimmed.
        QCOMPARE(CNubraModule::getDefaultNubraExectuable(), QStringLiteral(" /new/nubra "));
        QVERIFY(!CNubraModule::getIsSplitInputFile());
        QCOMPARE(CNubraModule::getPrefixTranslationList(),
                 (QStringList{"/cluster/home", "/Users/me/cluster", "/r2", "/l2", "/r4", "/l4"}));
        // Apply also writes the settings file, which is read here without going through the global
        // preferences.
        QCOMPARE(settingsPack(m_config.path())
                     .getParameterStringList(QStringLiteral("NUBRA.PrefixTranslationList"), QStringList()),
                 CNubraModule::getPrefixTranslationList());

        // An empty field clears the executable.
        exec->clear();
        dialog.findChild<QPushButton*>(QStringLiteral("m_pApplyB"))->click();
        QCOMPARE(CNubraModule::getDefaultNubraExectuable(), QString());
    }

    void removeRowsOfSelectedCells()
    {
        CNubraPreferencesWidget page;
        CPreferences preferences;
        CNubraModule::setPrefixTranslationList({"/r0", "/l0", "/r1", "/l1", "/r2", "/l2", "/r3", "/l3", "/r4", "/l4"},
                                               &preferences);
        page.initializeData(&preferences);
        auto* table = page.findChild<QTableWidget*>(QStringLiteral("m_pPrefixTable"));
        table->setSelectionMode(QAbstractItemView::MultiSelection);
        // Row 3 is selected twice and the rows come out of order. Each row must go once, and
        // earlier removals must not shift later ones: if row 1 went first, index 3 would then hold
        // "/r4" instead of "/r3". Rows 0 and 2 remain.
        for (const QPair<int, int>& cell : {qMakePair(3, 0), qMakePair(1, 1), qMakePair(3, 1), qMakePair(4, 0)})
            table->item(cell.first, cell.second)->setSelected(true);
        page.findChild<QToolButton*>(QStringLiteral("m_pRemovePrefixB"))->click();
        QCOMPARE(rows(table), (QStringList{"/r0|/l0", "/r2|/l2"}));
        // Nothing selected: nothing removed.
        table->clearSelection();
        page.findChild<QToolButton*>(QStringLiteral("m_pRemovePrefixB"))->click();
        QCOMPARE(table->rowCount(), 2);
        page.applyData(&preferences);
        QCOMPARE(CNubraModule::getPrefixTranslationList(&preferences), (QStringList{"/r0", "/l0", "/r2", "/l2"}));
    }

    void browseForTheSolver()
    {
        CNubraPreferencesWidget page;
        page.initializeData(nullptr);
        QStringList captions;
        QString answer = QStringLiteral("/opt/solver/nubra");
        // The captures are by reference, so changing answer between clicks changes what the
        // chooser returns.
        CFileBrowser::setAnswerer([&](const QString& caption, const QString&) {
            captions << caption;
            return answer;
        });
        auto* exec = page.findChild<QLineEdit*>(QStringLiteral("m_pNubraE"));
        auto* browse = page.findChild<QToolButton*>(QStringLiteral("m_pNubraB"));
        browse->click();
        QCOMPARE(exec->text(), QStringLiteral("/opt/solver/nubra"));
        // An empty answer stands for a cancelled chooser and must leave the field's text alone.
        // The two captions checked below show that the second click did ask.
        answer.clear();
        browse->click();
        QCOMPARE(exec->text(), QStringLiteral("/opt/solver/nubra"));
        QCOMPARE(captions, (QStringList{"Select solver path", "Select solver path"}));
        // Only Apply stores it.
        QCOMPARE(CNubraModule::getDefaultNubraExectuable(), QString());
    }

    void moduleOperations()
    {
        CNubraModule module;
        QVERIFY(module.hasPreferencesWidget());
        CPreferences preferences;
        CNubraModule::setDefaultNubraExecutable(QStringLiteral("/x"), &preferences);
        // The page comes without a parent, so the caller owns it and the unique_ptr deletes it.
        std::unique_ptr<QWidget> page(module.getPreferencesWidget(&preferences));
        QVERIFY(qobject_cast<CNubraPreferencesWidget*>(page.get()));
        QVERIFY(!page->parent());
        QVERIFY(module.getIsPreferencesWidgetValid(page.get()));
        page->findChild<QCheckBox*>()->setChecked(false);
        module.applyPreferencesWidget(&preferences, page.get());
        QVERIFY(!CNubraModule::getIsSplitInputFile(&preferences));
        // The change went to the pack passed in; the global preferences still give the default,
        // true.
        QVERIFY(CNubraModule::getIsSplitInputFile());
        // A null page has to be accepted; the test passes this step simply by returning from the
        // call.
        module.applyPreferencesWidget(&preferences, nullptr);
    }
};

} // namespace tst_nubrapreferences

using tst_nubrapreferences::TestNubraPreferences;
// The macro supplies a main with a QApplication, which the widgets need. The moc include follows
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestNubraPreferences)
#include "tst_nubrapreferences.moc"
