// The preferences dialog in real windows: every page shows the stored values
// (the defaults on empty settings) without writing them back, edits go to a
// working copy in the stored form, and only Apply and OK hand it to
// Preferences() and the settings file; a module page that holds invalid
// values stops Apply and keeps the dialog open on OK.
#include "core/namelists.h"
#include "core/preferences.h"
#include "dialogs/preferencesdialog.h"
#include "io/dataservices.h"
#include "io/support/testmemoryitem.h"
#include "simulation/modulemanager.h"
#include "simulation/support/stubmodule.h"
#include "support/modalanswer.h"
#include "support/widgetimage.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace tst_gl_preferencesdialog {

namespace {

// 2 to the power of 30, as a 64-bit constant: products such as 128 * GiB, which is 137438953472,
// do not fit in 32 bits.
constexpr long long GiB = 1073741824LL;

// A module with a preferences page of one value, written on apply, whose
// validity the test switches.
class CPageModule : public CStubModule
{
public:
    // The name given here is the one the dialog lists for the module's page, after its four
    // built-in pages.
    CPageModule() : CStubModule(MODULE_SELKA, QStringLiteral("Selka")) {}
    bool hasPreferencesWidget() const override { return true; }
    // Builds the page from the preferences it is handed. The page has no parent when it is
    // returned, so the caller has to take it over.
    QWidget* getPreferencesWidget(CPreferences* preferences) const override
    {
        auto* page = new QWidget;
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(new QLabel(QStringLiteral("Solver Page Value"), page));
        auto* value = new QSpinBox(page);
        // applyPreferencesWidget() and applyOkCancel() find the spin box by this name.
        value->setObjectName(QStringLiteral("pageValue"));
        value->setValue(int(preferences->getParameterInt(QStringLiteral("Selka.PageValue"), 0LL)));
        layout->addWidget(value);
        layout->addStretch(1);
        return page;
    }
    // Ignores what the page holds; the test decides through m_bValid whether Apply and OK may go
    // ahead.
    bool getIsPreferencesWidgetValid(QWidget*) const override { return m_bValid; }
    // Writes into the preferences it is given, so the value takes the same way as the dialog's own
    // settings. The last argument is the default, 0.
    void applyPreferencesWidget(CPreferences* preferences, QWidget* page) override
    {
        const int value = page->findChild<QSpinBox*>(QStringLiteral("pageValue"))->value();
        preferences->setParameter(QStringLiteral("Selka.PageValue"), (long long)value, 0LL);
    }
    // init() sets this back to true before each test, so a test that refuses a page does not
    // affect the next one.
    bool m_bValid = true;
};

// Set by the module factory while createModules() runs in initTestCase(); the tests use it only to
// switch m_bValid.
CPageModule* g_module = nullptr;

// The dialog's control of that name; the test stops when there is none.
template <typename T> T* control(const QWidget& dialog, const char* name)
{
    // findChild() searches the whole tree below the dialog, pages that are not showing included.
    // Stopping with the name of a missing control is clearer than a crash on a null pointer.
    T* widget = dialog.findChild<T*>(QLatin1String(name));
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

QString settingsPath()
{
    // Follows the variable that initTestCase() sets, so the path is only right after that has run.
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Tamrix/Orvel.conf");
}

// The pack bytes the settings file holds.
QByteArray storedData()
{
    // Opens the file by its path and returns the stored bytes undecoded, which lets
    // untouchedApplyKeepsStoredValues() compare them exactly.
    return QSettings(settingsPath(), QSettings::IniFormat).value(QStringLiteral("data")).toByteArray();
}

// Loads the settings into an object of its own, so a test can compare what was saved with
// Preferences() without changing the latter.
CPreferences stored()
{
    CPreferences preferences;
    preferences.loadPreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    return preferences;
}

void save(const CPreferences& preferences)
{
    preferences.savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
}

// Whether the key is absent: both defaults come back.
bool intAbsent(const CPreferences& preferences, const QString& key)
{
    // A single query could not tell an absent key from a stored value that equals the default.
    // With two defaults, a stored -7 fails the second comparison and a stored 7 the first.
    return preferences.getParameterInt(key, -7) == -7 && preferences.getParameterInt(key, 7) == 7;
}

QString buttonColor(const QWidget& dialog, const char* name)
{
    // The colour buttons show their colour through the style sheet, so comparing its text compares
    // the colour.
    return control<QPushButton>(dialog, name)->styleSheet();
}

QString colorSheet(const QColor& color)
{
    // name() gives the lower-case #rrggbb form: QColor(200, 10, 20) becomes "background-color:
    // #c80a14".
    return QStringLiteral("background-color: %1").arg(color.name());
}

// Answers the next colour dialog with the colour, or cancels it for an
// invalid one.
std::unique_ptr<CModalAnswer> answerColor(const QColor& color)
{
    // The caller has to hold the returned pointer until the click that opens the colour dialog has
    // returned. The colour is captured by value, because the callback runs after this function has
    // ended.
    return std::make_unique<CModalAnswer>([color](QWidget* window) {
        auto* dialog = qobject_cast<QColorDialog*>(window);
        if (!dialog || !color.isValid()) {
            window->close();
            return;
        }
        // The colour must be set before accept(), which ends the dialog with the current one.
        dialog->setCurrentColor(color);
        dialog->accept();
    });
}

} // namespace

// Opens CPreferencesDialog on Preferences() and follows a value through its three places: the
// control, the dialog's working copy, and Preferences() with the settings file. initTestCase()
// redirects the settings to a temporary folder, installs the module with its page and fixes the
// memory and thread figures; init() empties both the preferences and the file, so each test starts
// from the defaults. Most tests then set a control, read getWorkingPreferences(), press Apply, OK
// or Cancel, and read the result through Preferences() or stored(). Picture checks cover the pages
// themselves.
class TestPreferencesDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        // Has to come before the first access to the settings, so that nothing is read from or
        // written to the user's own folder.
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        installDataServices();
        // The factory must be registered before createModules(), which calls it; after that
        // g_module is usable.
        ModuleManager()->setModuleFactory(MODULE_SELKA, [] { return g_module = new CPageModule; });
        ModuleManager()->createModules();
        // Fixed figures in place of the machine's own keep the thread maximum, the memory texts,
        // the warning and the pictures the same on every computer.
        CPreferencesDialog::setIdealThreadCountSource([] { return 2; });
        // The three numbers are the total, the free and the used bytes. The 128 GB in use is the
        // limit below which the warning appears.
        CPreferencesDialog::setMemoryInfoSource(
            [] { return IVector3D(qint64(15.63 * GiB), qint64(0.4532 * GiB), 128 * GiB); });
    }

    void init()
    {
        g_module->m_bValid = true;
        *Preferences() = CPreferences();
        // clear() comes before the removal: the temporary QSettings writes its change when it is
        // destroyed at the end of this statement, which would otherwise bring the file back. The
        // file has to be gone because several tests check that it does not exist.
        QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tamrix"), QStringLiteral("Orvel"))
            .clear();
        QFile::remove(settingsPath());
    }

    // Empty settings: the Display page with the defaults, and the defaults of
    // the other pages.
    void defaultsShown()
    {
        CPreferencesDialog dialog(nullptr);
        QCOMPARE(control<QListWidget>(dialog, "m_pListWidget")->currentRow(), 0);
        QCOMPARE(control<QStackedWidget>(dialog, "m_pStack")->currentIndex(), 0);
        QStringList pages;
        for (int row = 0; row < control<QListWidget>(dialog, "m_pListWidget")->count(); ++row)
            pages << control<QListWidget>(dialog, "m_pListWidget")->item(row)->text();
        // The order matters beyond this test: memoryLimit(), applyOkCancel() and pages() select
        // pages by these row numbers, 2 for Memory and 4 for the module.
        QCOMPARE(pages, (QStringList{"Display", "Accelerator", "Memory", "Remote Servers", "Selka"}));

        QCOMPARE(control<QComboBox>(dialog, "m_pThemeCB")->currentText(), QStringLiteral("Light"));
        QCOMPARE(control<QComboBox>(dialog, "m_pDefaultColormapCB")->count(), getColormapNameList().size());
        QCOMPARE(control<QComboBox>(dialog, "m_pDefaultColormapCB")->currentIndex(), 17);
        QCOMPARE(control<QSpinBox>(dialog, "m_pPointSizeE")->value(), 8);
        QCOMPARE(control<QDoubleSpinBox>(dialog, "m_pLineThicknessE")->value(), 2.0);
        QCOMPARE(control<QSpinBox>(dialog, "m_pMouseSensitivityE")->value(), 6);
        // Sensitivities are shown in hundredths, so the stored default of 0.1 reads 10 here, and
        // 0.06 reads 6 for the mouse.
        QCOMPARE(control<QSpinBox>(dialog, "m_pKeyboardSensitivityE")->value(), 10);
        QCOMPARE(control<QSpinBox>(dialog, "m_pZoomSensitivityE")->value(), 50);
        // The name is passed on as the failure message, since the line alone would not tell which
        // box of the loop was wrong.
        for (const char* name : {"m_pZoomOnMouseCB", "m_pUseOutlineColorCB", "m_pShowAxesCB"})
            QVERIFY2(control<QCheckBox>(dialog, name)->isChecked(), name);
        for (const char* name :
             {"m_pFlipDirectionCB", "m_pShowScaling", "m_pHighlightSelectInAnalyze", "m_pHighlightSelectOutline"})
            QVERIFY2(!control<QCheckBox>(dialog, name)->isChecked(), name);
        QCOMPARE(control<QSpinBox>(dialog, "m_pFontIncE")->value(), 0);
        QCOMPARE(control<QComboBox>(dialog, "m_pPhantomDetailLevelCB")->currentText(), QStringLiteral("Low"));
        QCOMPARE(buttonColor(dialog, "m_pBGColorB1"), colorSheet(QColor(105, 146, 182)));
        QCOMPARE(buttonColor(dialog, "m_pHighlightColorB"), QStringLiteral("background-color: #ffffff"));
        QCOMPARE(buttonColor(dialog, "m_pOutlineColorB"), QStringLiteral("background-color: #3399ff"));

        QCOMPARE(control<QSpinBox>(dialog, "m_pMemoryLimitE")->text(), QStringLiteral("Unlimited"));
        // The dialog is not shown here, so isVisible() would be false for each of its controls;
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(control<QLabel>(dialog, "m_pMemoryWarn")->isHidden());
        QCOMPARE(control<QSpinBox>(dialog, "m_pCgnsCheckTimeoutE")->text(), QStringLiteral("10 s"));
        QVERIFY(!control<QGroupBox>(dialog, "m_pParallelPrepGB")->isChecked());
        QCOMPARE(control<QSpinBox>(dialog, "m_pParallelThreadsE")->text(), QStringLiteral("Automatic"));
        QCOMPARE(control<QComboBox>(dialog, "m_pAcceleratorKeysE")->currentText(), QStringLiteral("Pointwise"));
        QCOMPARE(control<QTableWidget>(dialog, "m_pRemoteComputerTable")->rowCount(), 0);

        // Filling wrote nothing into the working copy.
        QCOMPARE(dialog.getWorkingPreferences().saveToByteArray(), CPreferences().saveToByteArray());
    }

    // Sensitivities in hundredths: the keyboard value is written when its
    // editing finishes, the mouse value at every change; a stored value of
    // whole hundredths shows that number.
    void sensitivities()
    {
        Preferences()->setParameter(QStringLiteral("Basic.KeyboardSensitivity"), 0.25, 0.1);
        // 0.29 times 100 is slightly less than 29 in double arithmetic, so cutting off the
        // fraction would show 28. The dialog has to round such a value; 0.58 further down behaves
        // the same way.
        Preferences()->setParameter(QStringLiteral("Basic.MouseSensitivity"), 0.29, 0.06);
        Preferences()->initializeQuickData();
        CPreferencesDialog dialog(nullptr);
        auto* keyboard = control<QSpinBox>(dialog, "m_pKeyboardSensitivityE");
        auto* mouse = control<QSpinBox>(dialog, "m_pMouseSensitivityE");
        QCOMPARE(keyboard->value(), 25);
        QCOMPARE(mouse->value(), 29);

        // setValue() does not emit editingFinished(), so the working copy must still hold 0.25
        // until the signal is emitted by hand.
        keyboard->setValue(30);
        QCOMPARE(dialog.getWorkingPreferences().getParameterDouble("Basic.KeyboardSensitivity", 0.1), 0.25);
        emit keyboard->editingFinished();
        QCOMPARE(dialog.getWorkingPreferences().getParameterDouble("Basic.KeyboardSensitivity", 0.1), 0.3);
        // The member has to follow the stored parameter at once; code that reads the member must
        // not see the old number.
        QCOMPARE(dialog.getWorkingPreferences().m_dKeyboardSensitivity, 0.3);

        mouse->setValue(58);
        QCOMPARE(dialog.getWorkingPreferences().getParameterDouble("Basic.MouseSensitivity", 0.06), 0.58);
        QCOMPARE(dialog.getWorkingPreferences().m_dMouseSensitivity, 0.58);
        control<QPushButton>(dialog, "m_pOKB")->click();
        // A second dialog starts from what OK handed to Preferences(), which shows that 0.58 and
        // 0.3 survive the way out and back.
        CPreferencesDialog reopened(nullptr);
        QCOMPARE(control<QSpinBox>(reopened, "m_pMouseSensitivityE")->value(), 58);
        QCOMPARE(control<QSpinBox>(reopened, "m_pKeyboardSensitivityE")->value(), 30);
    }

    // Whole gigabytes in 64-bit bytes, as typed; 0 is no limit and removes
    // the key. The warning shows while the limit is below the 128 GB that
    // the grids and solutions take.
    void memoryLimit()
    {
        {
            // The inner block destroys this dialog before the second one below is built from the
            // stored values.
            CPreferencesDialog dialog(nullptr);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            // The spin box can take the focus and the typed keys only while its page is the one
            // showing.
            control<QListWidget>(dialog, "m_pListWidget")->setCurrentRow(2);
            auto* limit = control<QSpinBox>(dialog, "m_pMemoryLimitE");
            auto* warning = control<QLabel>(dialog, "m_pMemoryWarn");
            // 128 is the edge: the warning is for limits below the 128 GB in use, so a limit equal
            // to it shows none.
            const struct {
                const char* typed;
                const char* shown;
                bool warned;
            } rows[] = {{"300", "300 GB", false}, {"1", "1 GB", true}, {"128", "128 GB", false},
                        {"100", "100 GB", true}};
            for (const auto& row : rows) {
                limit->setFocus();
                // Selecting the old text, suffix included, lets the typed digits replace it.
                limit->selectAll();
                QTest::keyClicks(limit, QString::fromLatin1(row.typed));
                QCOMPARE(limit->text(), QString::fromLatin1(row.shown));
                // The limit is computed in 64 bits: 300 becomes 322122547200 bytes.
                QCOMPARE(dialog.getWorkingPreferences().getParameterInt("Data.MemoryLimitByte", 0),
                         QString::fromLatin1(row.typed).toLongLong() * GiB);
                QVERIFY2(warning->isVisible() == row.warned, row.typed);
                if (row.shown == QLatin1String("300 GB")) {
                    limit->clearFocus(); // the picture without the caret
                    // checkWidgetImage() returns a description of the failure, and an empty string
                    // when the picture matches.
                    const QString failure = checkWidgetImage(settledGrab(&dialog), QStringLiteral("dialogs"),
                                                             QStringLiteral("preferences-memory-typed"), 24, 60);
                    QVERIFY2(failure.isEmpty(), qPrintable(failure));
                }
            }
            // 100 times 1073741824. This is the last row of the table above, and the checks after
            // OK depend on it as well, so the order of the rows matters.
            QCOMPARE(dialog.getWorkingPreferences().getMemoryLimitByte(), 107374182400LL);
            control<QPushButton>(dialog, "m_pOKB")->click();
        }
        QCOMPARE(stored().getParameterInt("Data.MemoryLimitByte", 0), 107374182400LL);
        QCOMPARE(Preferences()->getMemoryLimitByte(), 107374182400LL);

        CPreferencesDialog dialog(nullptr);
        QCOMPARE(control<QSpinBox>(dialog, "m_pMemoryLimitE")->value(), 100);
        // This dialog is never shown, hence isHidden() here where the loop above could use
        // isVisible().
        QVERIFY(!control<QLabel>(dialog, "m_pMemoryWarn")->isHidden());
        // Going back to 0 must hide the warning, although 0 is below 128 as a number, and must
        // remove the key from the copy. Apply then removes it from the file too.
        control<QSpinBox>(dialog, "m_pMemoryLimitE")->setValue(0);
        QVERIFY(control<QLabel>(dialog, "m_pMemoryWarn")->isHidden());
        QVERIFY(intAbsent(dialog.getWorkingPreferences(), "Data.MemoryLimitByte"));
        control<QPushButton>(dialog, "m_pApplyB")->click();
        QVERIFY(intAbsent(stored(), "Data.MemoryLimitByte"));
    }

    // The seconds the check of a CGNS file may take reach the copy that
    // the check reads; 10 is the default and removes the key.
    void cgnsCheckTimeout()
    {
        {
            CPreferencesDialog dialog(nullptr);
            dialog.show();
            control<QSpinBox>(dialog, "m_pCgnsCheckTimeoutE")->setValue(45);
            QCOMPARE(dialog.getWorkingPreferences().getParameterInt("Data.CgnsCheckTimeout", 10), 45LL);
            // The edit is in the working copy only; until OK, readers of Preferences() still get
            // 10.
            QCOMPARE(Preferences()->getCgnsCheckTimeout(), 10LL);
            control<QPushButton>(dialog, "m_pOKB")->click();
        }
        QCOMPARE(stored().getParameterInt("Data.CgnsCheckTimeout", 10), 45LL);
        QCOMPARE(Preferences()->getCgnsCheckTimeout(), 45LL);

        CPreferencesDialog dialog(nullptr);
        QCOMPARE(control<QSpinBox>(dialog, "m_pCgnsCheckTimeoutE")->value(), 45);
        control<QSpinBox>(dialog, "m_pCgnsCheckTimeoutE")->setValue(10);
        QVERIFY(intAbsent(dialog.getWorkingPreferences(), "Data.CgnsCheckTimeout"));
        control<QPushButton>(dialog, "m_pApplyB")->click();
        QVERIFY(intAbsent(stored(), "Data.CgnsCheckTimeout"));
        // With the key gone the getter has to fall back to the default, not stay at the 45 of the
        // earlier OK.
        QCOMPARE(Preferences()->getCgnsCheckTimeout(), 10LL);
    }

    // The expected maximum is the largest of 8, twice the ideal count and the stored count: 2
    // cores give 8, 6 cores give 12, and a stored 40 lifts it to 40, while a stored 5 changes
    // nothing.
    void threadMaximum_data()
    {
        QTest::addColumn<int>("ideal");
        QTest::addColumn<long long>("storedCount");
        QTest::addColumn<int>("maximum");
        QTest::newRow("two cores: at least 8") << 2 << 0LL << 8;
        QTest::newRow("six cores: twice the cores") << 6 << 0LL << 12;
        QTest::newRow("stored 40 raises the maximum") << 6 << 40LL << 40;
        QTest::newRow("stored 5 within the maximum") << 2 << 5LL << 8;
    }

    void threadMaximum()
    {
        QFETCH(int, ideal);
        QFETCH(long long, storedCount);
        QFETCH(int, maximum);
        // Must be set before the dialog is built, which takes the count from this source.
        CPreferencesDialog::setIdealThreadCountSource([ideal] { return ideal; });
        Preferences()->setParameter(QStringLiteral("Data.ParallelSurfacePrepThreads"), storedCount, 0LL);
        CPreferencesDialog dialog(nullptr);
        // Put back right after the dialog is built and before the first comparison, because a
        // failing QCOMPARE returns at once and would leave the row's count to the tests that
        // follow.
        CPreferencesDialog::setIdealThreadCountSource([] { return 2; });
        auto* threads = control<QSpinBox>(dialog, "m_pParallelThreadsE");
        QCOMPARE(threads->maximum(), maximum);
        // A stored 40 would be clipped by a maximum of 12; showing it unchanged is the reason why
        // the stored count raises the maximum.
        QCOMPARE(threads->value(), int(storedCount));
        threads->setValue(3);
        QCOMPARE(dialog.getWorkingPreferences().getParameterInt("Data.ParallelSurfacePrepThreads", 0), 3LL);
        // 0 means automatic and is the default, so the key has to disappear.
        threads->setValue(0);
        QVERIFY(intAbsent(dialog.getWorkingPreferences(), "Data.ParallelSurfacePrepThreads"));
    }

    // Wireframe and outline exclude each other; both may be off.
    void highlightExclusion()
    {
        CPreferencesDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* wireframe = control<QCheckBox>(dialog, "m_pHighlightSelectInAnalyze");
        auto* outline = control<QCheckBox>(dialog, "m_pHighlightSelectOutline");
        // A reference and not a copy, so each check below sees the state after the latest click.
        const CPreferences& copy = dialog.getWorkingPreferences();

        wireframe->click();
        QVERIFY(copy.getParameterBool("Display.HighlightSelectInAnalyze", false));
        outline->click();
        QVERIFY(outline->isChecked());
        QVERIFY(!wireframe->isChecked());
        QVERIFY(copy.getParameterBool("Display.HighlightSelectOutline", false));
        // Stored false, which is the default: the key goes.
        QVERIFY(!copy.getParameterBool("Display.HighlightSelectInAnalyze", false));
        QVERIFY(copy.getParameterBool("Display.HighlightSelectInAnalyze", true));
        QVERIFY(copy.m_bHighlightSelectOutline && !copy.m_bHighlightSelectInAnalyze);

        wireframe->click();
        QVERIFY(!outline->isChecked());
        QVERIFY(!copy.m_bHighlightSelectOutline && copy.m_bHighlightSelectInAnalyze);
        // Clicking the checked box clears it and must not switch the other one on in exchange.
        wireframe->click();
        QVERIFY(!outline->isChecked() && !wireframe->isChecked());
        QVERIFY(!copy.getParameterBool("Display.HighlightSelectInAnalyze", false));
        QVERIFY(!copy.getParameterBool("Display.HighlightSelectOutline", false));
    }

    // Colours chosen in a colour dialog, a cancelled one changing nothing,
    // and Reset bringing back the built-in colours.
    void colorsAndReset()
    {
        CPreferencesDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const CPreferences& copy = dialog.getWorkingPreferences();
        const QColor red(200, 10, 20);
        const QColor green(10, 200, 20);
        {
            // Each answer lives in a block of its own, so the one for the first colour is gone
            // before the next colour dialog opens.
            auto answer = answerColor(red);
            control<QPushButton>(dialog, "m_pHighlightColorB")->click();
            QVERIFY(answer->m_answered);
        }
        {
            auto answer = answerColor(green);
            control<QPushButton>(dialog, "m_pBGColorB2")->click();
            QVERIFY(answer->m_answered);
        }
        {
            // An invalid colour makes answerColor() close the dialog, which counts as cancelling.
            auto answer = answerColor(QColor());
            control<QPushButton>(dialog, "m_pSelectColorB")->click();
            QVERIFY(answer->m_answered);
        }
        QCOMPARE(copy.getParameterColor("Color.HighlightColor", Qt::white), red);
        QCOMPARE(copy.m_highlightColor, red);
        // The background colours count from 0 while the buttons count from 1, so index 1 belongs
        // to m_pBGColorB2.
        QCOMPARE(copy.getBackgroundColor(1), green);
        QCOMPARE(buttonColor(dialog, "m_pHighlightColorB"), colorSheet(red));
        QCOMPARE(buttonColor(dialog, "m_pBGColorB2"), colorSheet(green));
        QCOMPARE(buttonColor(dialog, "m_pSelectColorB"), QStringLiteral("background-color: #ff00ff"));
        // Showing the old colour is not enough: a cancelled choice must not write a key either,
        // not even one with the default value.
        QVERIFY(copy.getColorParameterNameList("Color").contains("SelectColor") == false);
        // Changed before Reset so that the test can see whether Reset touches more than the
        // colours.
        control<QCheckBox>(dialog, "m_pShowAxesCB")->click();

        control<QPushButton>(dialog, "m_pResetColorsB")->click();
        QCOMPARE(buttonColor(dialog, "m_pHighlightColorB"), QStringLiteral("background-color: #ffffff"));
        QCOMPARE(buttonColor(dialog, "m_pBGColorB2"), colorSheet(QColor(81, 113, 150)));
        QCOMPARE(copy.m_highlightColor, QColor(Qt::white));
        // Reset has to remove the keys and not store the built-in colours under them, so both
        // groups must be empty.
        QVERIFY(copy.getColorParameterNameList("Color").isEmpty());
        QVERIFY(copy.getColorParameterNameList("Color.BG").isEmpty());
        // The check boxes beside the colours keep their values.
        QVERIFY(!control<QCheckBox>(dialog, "m_pShowAxesCB")->isChecked());
        QVERIFY(!copy.getParameterBool("Display.ShowAxes", true));
    }

    // A key preset chosen by the user shows its bindings at once; Cancel
    // drops it.
    void keyPreset()
    {
        CPreferencesDialog dialog(nullptr);
        auto* presets = control<QComboBox>(dialog, "m_pAcceleratorKeysE");
        auto* table = control<QTableWidget>(dialog, "m_pAcceleratorKeysTable");
        QCOMPARE(table->rowCount(), 30);
        const QStringList names = getAcceleratorTypeNameList();
        // A flat table with five bindings per action, one for each preset: action i under preset p
        // stands at i * 5 + p, so action 2 under preset 3 is entry 13. The first loop reads preset
        // 0.
        const QVector<SKeyAccelerator> bindings = SKeyAccelerator::defaultTable();
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(table->item(i, 0)->text(), names[i]);
            QCOMPARE(table->item(i, 1)->text(), bindings[i * 5].getName());
        }
        presets->setCurrentIndex(3);
        // setCurrentIndex() does not emit activated(), which QComboBox keeps for a choice by the
        // user, so the test emits it.
        emit presets->activated(3);
        int differing = 0;
        for (int i = 0; i < 30; ++i) {
            QCOMPARE(table->item(i, 1)->text(), bindings[i * 5 + 3].getName());
            differing += bindings[i * 5 + 3].getName() != bindings[i * 5].getName();
        }
        // If presets 0 and 3 had the same bindings, the loop above would pass even with a table
        // that was never refilled.
        QVERIFY(differing > 0);
        QCOMPARE(dialog.getWorkingPreferences().getParameterInt("Basic.KeyPreset", 0), 3LL);
        QCOMPARE(dialog.getWorkingPreferences().m_nKeyPreset, 3LL);

        control<QPushButton>(dialog, "m_pCancelB")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(Preferences()->getParameterInt("Basic.KeyPreset", 0), 0LL);
        QCOMPARE(Preferences()->m_nKeyPreset, 0LL);
        // Cancel must leave no trace: neither Preferences() nor a settings file created along the
        // way.
        QVERIFY(!QFile::exists(settingsPath()));
    }

    // The figures in gigabytes with two significant digits; Clear Memory
    // frees the loaded data and shows the figures again.
    void memoryFigures()
    {
        // The used figure comes from the memory manager here and not from a constant, because
        // Clear Memory has to change it.
        CPreferencesDialog::setMemoryInfoSource([] {
            return IVector3D(qint64(15.63 * GiB), qint64(0.4532 * GiB), MemoryManager()->getMemoryUsageTotal());
        });
        CTestMemoryItem item(128 * GiB);
        // The usage covers the loading and is dropped afterwards. The item then stays loaded with
        // no one using it, which is the state in which Clear Memory can free it.
        MemoryManager()->AddUsage(item.getMemoryItemId());
        QCOMPARE(MemoryManager()->LoadMemoryItem(&item), int(TASK_SUCCESS));
        MemoryManager()->RemoveUsage(item.getMemoryItemId());

        CPreferencesDialog dialog(nullptr);
        // Two significant digits: 15.63 rounds to 16, 0.4532 to 0.45, and 128 needs an exponent,
        // 1.3e+02.
        QCOMPARE(control<QLineEdit>(dialog, "m_pTotalMemoryE")->text(), QStringLiteral("16 GB"));
        QCOMPARE(control<QLineEdit>(dialog, "m_pFreeMemoryE")->text(), QStringLiteral("0.45 GB"));
        QCOMPARE(control<QLineEdit>(dialog, "m_pUsedMemoryE")->text(), QStringLiteral("1.3e+02 GB"));
        control<QPushButton>(dialog, "m_pClearMemoryB")->click();
        QVERIFY(!item.isLoaded());
        QCOMPARE(control<QLineEdit>(dialog, "m_pUsedMemoryE")->text(), QStringLiteral("0 GB"));

        // Brings back the fixed figures of initTestCase(), on which the warning and the pictures
        // of the other tests depend.
        CPreferencesDialog::setMemoryInfoSource(
            [] { return IVector3D(qint64(15.63 * GiB), qint64(0.4532 * GiB), 128 * GiB); });
    }

    // Showing values writes nothing: stored values the controls cannot show
    // exactly survive an untouched Apply and OK byte for byte.
    void untouchedApplyKeepsStoredValues()
    {
        // Each setting gets a value other than its default, and several do not fit their control:
        // 1.5 GB in a box of whole gigabytes, 0.065 in hundredths, 500 threads, colormap 99.
        // Writing the shown value back would change them.
        CPreferences odd;
        odd.setParameter(QStringLiteral("Data.MemoryLimitByte"), 3 * GiB / 2, 0LL);
        odd.setParameter(QStringLiteral("Basic.MouseSensitivity"), 0.065, 0.06);
        odd.setParameter(QStringLiteral("Basic.KeyboardSensitivity"), 0.125, 0.1);
        odd.setParameter(QStringLiteral("Display.LineThickness"), 2.25, 2.0);
        odd.setParameter(QStringLiteral("Data.ParallelSurfacePrepThreads"), 500LL, 0LL);
        odd.setParameter(QStringLiteral("Display.DefaultColormap"), 99LL, 17LL);
        odd.setParameter(QStringLiteral("Display.PointSize"), 40LL, 8LL);
        odd.setParameter(QStringLiteral("Basic.KeyPreset"), 2LL, 0LL);
        odd.setParameter(QStringLiteral("Nubra.PhantomDetail"), 2LL, 0LL);
        odd.setParameter(QStringLiteral("Data.FontInc"), -3LL, 0LL);
        odd.setParameter(QStringLiteral("Color.HighlightColor"), QColor(1, 2, 3), QColor(Qt::white));
        save(odd);
        Preferences()->loadPreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
        const QByteArray before = storedData();
        // Without this check two empty results would compare equal and the test would prove
        // nothing.
        QVERIFY(!before.isEmpty());

        CPreferencesDialog dialog(nullptr);
        // What the controls make of the odd values: 1.5 GB shows as 1, 0.065 as 6 and 0.125 as 12.
        // These are display values only and must not find their way into the copy.
        QCOMPARE(control<QSpinBox>(dialog, "m_pMemoryLimitE")->value(), 1);
        QCOMPARE(control<QSpinBox>(dialog, "m_pMouseSensitivityE")->value(), 6);
        QCOMPARE(control<QSpinBox>(dialog, "m_pKeyboardSensitivityE")->value(), 12);
        QCOMPARE(control<QComboBox>(dialog, "m_pPhantomDetailLevelCB")->currentText(), QStringLiteral("High"));
        QCOMPARE(control<QComboBox>(dialog, "m_pAcceleratorKeysE")->currentText(), QStringLiteral("Gridgen"));
        control<QPushButton>(dialog, "m_pApplyB")->click();
        QCOMPARE(storedData(), before);
        control<QPushButton>(dialog, "m_pOKB")->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // OK after Apply has to write the same bytes once more; the two lines below check that
        // Preferences() kept the exact values as well.
        QCOMPARE(storedData(), before);
        QCOMPARE(Preferences()->getParameterInt("Data.MemoryLimitByte", 0), 3 * GiB / 2);
        QCOMPARE(Preferences()->getParameterDouble("Basic.MouseSensitivity", 0), 0.065);
    }

    // Edits reach Preferences() and the settings file only through a valid
    // Apply or OK; an invalid module page stops both and OK keeps the dialog
    // open on that page; Cancel drops what was not applied.
    void applyOkCancel()
    {
        CPreferencesDialog dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // One edit for many kinds of control, the module's page included, each set to something
        // other than its default so that the checks after Apply can tell it arrived.
        control<QComboBox>(dialog, "m_pThemeCB")->setCurrentIndex(2);
        control<QSpinBox>(dialog, "m_pPointSizeE")->setValue(11);
        control<QDoubleSpinBox>(dialog, "m_pLineThicknessE")->setValue(3.5);
        control<QCheckBox>(dialog, "m_pFlipDirectionCB")->click();
        control<QComboBox>(dialog, "m_pPhantomDetailLevelCB")->setCurrentIndex(3);
        control<QSpinBox>(dialog, "m_pFontIncE")->setValue(2);
        control<QGroupBox>(dialog, "m_pParallelPrepGB")->setChecked(true);
        control<QSpinBox>(dialog, "m_pZoomSensitivityE")->setValue(70);
        control<QComboBox>(dialog, "m_pDefaultColormapCB")->setCurrentIndex(4);
        dialog.findChild<QSpinBox*>(QStringLiteral("pageValue"))->setValue(7);
        QCOMPARE(Preferences()->getParameterInt("GUI.Theme", 0), 0LL);
        QVERIFY(!QFile::exists(settingsPath()));

        // From here the module refuses its page, which must stop the whole Apply and not just the
        // module's own value.
        g_module->m_bValid = false;
        control<QPushButton>(dialog, "m_pApplyB")->click();
        QVERIFY(!QFile::exists(settingsPath()));
        // Equal to a fresh object: no setting from a valid page may slip through either.
        QCOMPARE(Preferences()->saveToByteArray(), CPreferences().saveToByteArray());
        // Apply brings the refused page to the front, row 4. The next line leaves it again, so
        // that OK has to find its own way back.
        QCOMPARE(control<QListWidget>(dialog, "m_pListWidget")->currentRow(), 4);
        control<QListWidget>(dialog, "m_pListWidget")->setCurrentRow(0);
        control<QPushButton>(dialog, "m_pOKB")->click();
        QVERIFY(dialog.isVisible());
        // Rejected is also the result a dialog has before it is closed, so this only rules out an
        // acceptance; that the dialog stayed open is shown by isVisible().
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(control<QStackedWidget>(dialog, "m_pStack")->currentIndex(), 4);
        QVERIFY(!QFile::exists(settingsPath()));
        QCOMPARE(Preferences()->getParameterInt("GUI.Theme", 0), 0LL);

        g_module->m_bValid = true;
        control<QPushButton>(dialog, "m_pApplyB")->click();
        // The list holds two copies, the preferences in memory and those read back from the file,
        // so one set of checks covers both destinations.
        for (const CPreferences& p : {*Preferences(), stored()}) {
            QCOMPARE(p.getParameterInt("GUI.Theme", 0), 2LL);
            QCOMPARE(p.getParameterInt("Display.PointSize", 8), 11LL);
            QCOMPARE(p.getParameterDouble("Display.LineThickness", 2.0), 3.5);
            QVERIFY(p.getParameterBool("Basic.FlipZoomDirection", false));
            QCOMPARE(p.getParameterInt("Nubra.PhantomDetail", 0), 3LL);
            QCOMPARE(p.getParameterInt("Data.FontInc", 0), 2LL);
            QVERIFY(p.getParameterBool("Data.UseParallelSurfacePrep", false));
            QCOMPARE(p.getParameterInt("Basic.ZoomSensitivity", 50), 70LL);
            QCOMPARE(p.getParameterInt("Display.DefaultColormap", 17), 4LL);
            QCOMPARE(p.getParameterInt("Selka.PageValue", 0), 7LL);
        }
        // The members must be refreshed by Apply as well, not only the parameters behind them.
        QCOMPARE(Preferences()->m_nPointSize, 11LL);
        QVERIFY(Preferences()->m_bFlipZoomDirection);
        QVERIFY(dialog.isVisible());

        // Two edits after the Apply. Cancel has to drop them and keep what was applied before, so
        // the theme stays 2 and not 1.
        control<QComboBox>(dialog, "m_pThemeCB")->setCurrentIndex(1);
        control<QCheckBox>(dialog, "m_pZoomOnMouseCB")->click();
        control<QPushButton>(dialog, "m_pCancelB")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(Preferences()->getParameterInt("GUI.Theme", 0), 2LL);
        QVERIFY(Preferences()->m_bZoomOnMouse);
        QCOMPARE(stored().getParameterInt("GUI.Theme", 0), 2LL);
        QVERIFY(stored().getParameterBool("Basic.ZoomOnMouse", true));

        // The OK path alone, without an Apply before it: it must store the value and close the
        // dialog.
        CPreferencesDialog again(nullptr);
        again.show();
        control<QComboBox>(again, "m_pThemeCB")->setCurrentIndex(3);
        control<QPushButton>(again, "m_pOKB")->click();
        QCOMPARE(again.result(), int(QDialog::Accepted));
        QVERIFY(!again.isVisible());
        QCOMPARE(stored().getParameterInt("GUI.Theme", 0), 3LL);
    }

    // Each page as the user sees it.
    void pages_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::newRow("display") << 0 << "preferences-display";
        QTest::newRow("accelerator") << 1 << "preferences-accelerator";
        QTest::newRow("memory") << 2 << "preferences-memory";
        QTest::newRow("remote servers") << 3 << "preferences-remoteservers";
        QTest::newRow("module page") << 4 << "preferences-module";
    }

    void pages()
    {
        QFETCH(int, row);
        QFETCH(QString, name);
        // Two computers written directly (no password change to store).
        Preferences()->setRemoteServerName(1, QStringLiteral("cluster"));
        // Servers are addressed by a number starting at 1. The second one differs in its port,
        // authentication type and key file, so the picture shows both kinds of entry.
        Preferences()->setRemoteServerHost(1, QStringLiteral("cluster.example.org"));
        Preferences()->setRemoteServerPort(1, 22);
        Preferences()->setRemoteServerUser(1, QStringLiteral("engineer"));
        Preferences()->setRemoteServerName(2, QStringLiteral("workstation"));
        Preferences()->setRemoteServerHost(2, QStringLiteral("10.0.0.7"));
        Preferences()->setRemoteServerPort(2, 2222);
        Preferences()->setRemoteServerUser(2, QStringLiteral("cfd"));
        Preferences()->setRemoteServerAuthenticationType(2, 1);
        Preferences()->setRemoteServerKeyFile(2, QStringLiteral("/home/cfd/.ssh/id_ecdsa"));
        // 8 GB is below the 128 GB in use, so the picture of the memory page includes the warning.
        Preferences()->setParameter(QStringLiteral("Data.MemoryLimitByte"), 8 * GiB, 0LL);

        CPreferencesDialog dialog(nullptr);
        // The page is chosen before the dialog is shown, so the window opens on it.
        control<QListWidget>(dialog, "m_pListWidget")->setCurrentRow(row);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::qWait(200);
        const QString failure = checkWidgetImage(settledGrab(&dialog), QStringLiteral("dialogs"), name, 24, 60);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }
};

} // namespace tst_gl_preferencesdialog

using tst_gl_preferencesdialog::TestPreferencesDialog;

QTEST_MAIN(TestPreferencesDialog)
#include "tst_gl_preferencesdialog.moc"
