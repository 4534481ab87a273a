// The preferences dialog edits a working copy: nothing reaches Preferences()
// or the settings store before Apply or OK, and a module page that holds
// invalid values stops Apply before anything is committed.
#include "core/preferences.h"
#include "dialogs/preferencesdialog.h"
#include "simulation/modulemanager.h"
#include "simulation/support/stubmodule.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A module with a preferences page of one value that it writes on apply.
class CPageModule : public CStubModule
{
public:
    CPageModule() : CStubModule(MODULE_SELKA, QStringLiteral("Selka")) {}
    bool hasPreferencesWidget() const override { return true; }
    QWidget* getPreferencesWidget(CPreferences*) const override { return new QWidget; }
    bool getIsPreferencesWidgetValid(QWidget*) const override { return m_bValid; }
    void applyPreferencesWidget(CPreferences* preferences, QWidget*) override
    {
        preferences->setParameter(QStringLiteral("Selka.PageValue"), 7LL, 0LL);
    }
    bool m_bValid = true;
};

CPageModule* g_module = nullptr;

CPreferences stored()
{
    CPreferences preferences;
    preferences.loadPreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    return preferences;
}

} // namespace

class TestPreferencesDialog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", m_config.path().toLocal8Bit());
        ModuleManager()->setModuleFactory(MODULE_SELKA, [] { return g_module = new CPageModule; });
        ModuleManager()->createModules();
    }

    void opensOnTheDisplayPage()
    {
        CPreferencesDialog dialog(nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
        auto* list = dialog.findChild<QListWidget*>("m_pListWidget");
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->item(0)->text(), QStringLiteral("Display"));
        // The module's page follows the fixed pages, row n showing page n.
        QCOMPARE(list->item(list->count() - 1)->text(), QStringLiteral("Selka"));
        auto* stack = dialog.findChild<QStackedWidget*>("m_pStack");
        QCOMPARE(stack->count(), list->count());
        list->setCurrentRow(list->count() - 1);
        QCOMPARE(stack->currentIndex(), list->count() - 1);
        QCOMPARE(dialog.findChild<QComboBox*>("m_pThemeCB")->currentText(), QStringLiteral("Light"));
        QCOMPARE(dialog.findChild<QDoubleSpinBox*>("m_pLineThicknessE")->value(), 2.0);
    }

    // Apply commits only a working copy whose module pages are valid; Cancel
    // drops what was not applied.
    void applyAndCancel()
    {
        CPreferencesDialog dialog(nullptr);
        dialog.findChild<QDoubleSpinBox*>("m_pLineThicknessE")->setValue(3.5);
        QCOMPARE(Preferences()->getParameterDouble("Display.LineThickness", 2.0), 2.0);

        g_module->m_bValid = false;
        dialog.findChild<QPushButton*>("m_pApplyB")->click();
        QCOMPARE(Preferences()->getParameterDouble("Display.LineThickness", 2.0), 2.0);
        QCOMPARE(stored().getParameterDouble("Display.LineThickness", 2.0), 2.0);

        g_module->m_bValid = true;
        dialog.findChild<QPushButton*>("m_pApplyB")->click();
        QCOMPARE(Preferences()->getParameterDouble("Display.LineThickness", 2.0), 3.5);
        QCOMPARE(Preferences()->getParameterInt("Selka.PageValue", 0), 7LL);
        QCOMPARE(stored().getParameterDouble("Display.LineThickness", 2.0), 3.5);

        dialog.findChild<QComboBox*>("m_pThemeCB")->setCurrentIndex(2);
        dialog.findChild<QPushButton*>("m_pCancelB")->click();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(Preferences()->getParameterInt("GUI.Theme", 0), 0LL);
        QCOMPARE(stored().getParameterInt("GUI.Theme", 0), 0LL);
    }
};

QTEST_MAIN(TestPreferencesDialog)
#include "tst_preferencesdialog.moc"
