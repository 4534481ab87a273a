// The main window made with a font size increase in the preferences: every
// dock builds its widgets at once, so that the increase reaches them as it
// reaches the rest of the window (docks that build their widgets on first
// show do so only without one).
#include "app/mainwindow.h"
#include "core/preferences.h"
#include "docks/dockwidget.h"
#include "docks/streamlinedatadock.h"
#include "support/recordingdocumentgui.h"
#include "support/windowfixture.h"

#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestFontIncrease : public QObject
{
    Q_OBJECT

private slots:
    void docksBuiltAtOnce();
};

void TestFontIncrease::docksBuiltAtOnce()
{
    QTemporaryDir config;
    QVERIFY(config.isValid());
    CRecordingDocumentGui gui;
    installProgramModules(config.path(), &gui);
    Preferences()->setParameter(QStringLiteral("Data.FontInc"), 2LL, 0LL);
    Preferences()->savePreferences(QStringLiteral("Tamrix"), QStringLiteral("Orvel"));
    Preferences()->setParameter(QStringLiteral("Data.FontInc"), 0LL, 0LL);
    std::unique_ptr<CMainWindow> window = showMainWindow(QSize(1200, 900));
    QCOMPARE(Preferences()->getParameterInt(QStringLiteral("Data.FontInc"), 0LL), 2LL);
    const QList<CDockWidget*> docks = window->findChildren<CDockWidget*>();
    QVERIFY(docks.size() > 20);
    for (const CDockWidget* dock : docks)
        QVERIFY2(!dock->hasPendingWidgets(), qPrintable(dock->objectName()));
    // The increase reached a dock that waits without one.
    const auto* streamline = window->findChild<CStreamlineDataDock*>();
    QVERIFY(streamline && streamline->widget());
    QVERIFY(streamline->widget()->font().pointSize() >= QApplication::font().pointSize() + 2);
    closeProgramWindow(window);
}

QTEST_MAIN(TestFontIncrease)
#include "tst_gl_fontincrease.moc"
