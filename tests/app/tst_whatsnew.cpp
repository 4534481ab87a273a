// The what's-new dialog: how one release's lines become paragraphs (text and
// weight), how releases are separated in both tabs, the newest headed with the
// program's version, which tab accepts typing, and the dialog as drawn,
// compared with a reference image.
#include "app/whatsnew.h"
#include "core/buildversion.h"
#include "support/widgetimage.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QtTest>

namespace {

// Each paragraph as "text|B" (bold) or "text|N".
QStringList paragraphs(QTextEdit* edit)
{
    QStringList list;
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        QString weight = QStringLiteral("N");
        // One bold fragment makes the whole paragraph "B". An empty paragraph has no fragments and
        // stays "N".
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().fontWeight() >= QFont::Bold)
                weight = QStringLiteral("B");
        }
        list << block.text() + "|" + weight;
    }
    return list;
}

} // namespace

// Tests that need a dialog build their own, so text typed in one test cannot reach the next. What
// they share is the program version installed in initTestCase.
class TestWhatsNew : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void addText_data();
    void addText();
    void releasesAreSeparatedByOneEmptyParagraph();
    void newestReleaseIsTheProgramsVersion();
    void onlyBugFixesAcceptTyping();
    void closeButtonAccepts();
    void image();
};

// What start-up does before any window.
void TestWhatsNew::initTestCase()
{
    // The version has to be in place before a dialog is built, since
    // newestReleaseIsTheProgramsVersion expects CBuildVersion::text() in the headings.
    CBuildVersion::install();
}

void TestWhatsNew::addText_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("expected");

    // The first line is the release heading whatever it looks like. Rows about later lines
    // therefore start with a plain "R", which comes out as "R:|B".
    QTest::newRow("first line gets a colon, bold") << QStringList{"3.2 (December 2026)"}
                                                   << QStringList{"3.2 (December 2026):|B"};
    QTest::newRow("first line ending in a colon gets a second") << QStringList{"Views:"}
                                                                << QStringList{"Views::|B"};
    QTest::newRow("first line trimmed, never an item") << QStringList{"    3.1  "} << QStringList{"3.1:|B"};
    QTest::newRow("section unindented") << QStringList{"R", "Views:"} << QStringList{"R:|B", "Views:|B"};
    QTest::newRow("section under two blanks keeps them")
        << QStringList{"R", "  Import: "} << QStringList{"R:|B", "  Import:|B"};
    // Section indentation stops at two blanks: four blanks before "Deep:" come out as two.
    QTest::newRow("section under four blanks keeps two")
        << QStringList{"R", "    Deep:"} << QStringList{"R:|B", "  Deep:|B"};
    // Items keep an indentation of 0, 2 or 4 blanks in front of the dash. Six blanks are cut to
    // four, and the blank after "six" is trimmed.
    QTest::newRow("items at three depths")
        << QStringList{"R", "plain", "  two", "    four", "      six "}
        << QStringList{"R:|B", "- plain|N", "  - two|N", "    - four|N", "    - six|N"};
    QTest::newRow("a single blank is an empty item") << QStringList{"R", " "} << QStringList{"R:|B", "- |N"};
    QTest::newRow("weight returns to normal after a section")
        << QStringList{"R", "A:", "item", "B:"} << QStringList{"R:|B", "A:|B", "- item|N", "B:|B"};
}

void TestWhatsNew::addText()
{
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    CWhatsNew dialog;
    QTextEdit edit;
    // AddText writes to the editor it is handed, so a bare QTextEdit shows one release without the
    // dialog's own notes around it.
    dialog.AddText(&edit, lines);
    QCOMPARE(paragraphs(&edit), expected);
}

void TestWhatsNew::releasesAreSeparatedByOneEmptyParagraph()
{
    CWhatsNew dialog;
    QCOMPARE(dialog.m_pStack->currentIndex(), 0);
    QCOMPARE(dialog.m_pStack->tabText(0), QString("Features"));
    QCOMPARE(dialog.m_pStack->tabText(1), QString("Bug Fixes"));
    const struct
    {
        QTextEdit* edit;
        QVector<QStringList> notes;
    } tabs[] = {{dialog.m_pFeaturesT, CWhatsNew::featureNotes()}, {dialog.m_pBugsT, CWhatsNew::bugFixNotes()}};
    for (const auto& tab : tabs) {
        // With fewer than two releases there would be no separator to check.
        QVERIFY(tab.notes.size() >= 2);
        QStringList expected;
        for (int i = 0; i < tab.notes.size(); ++i) {
            // The expected text is built by rendering each release alone and joining the results,
            // so this test depends on AddText's output but not on its formatting rules, which
            // addText() covers.
            QTextEdit single;
            QStringList lines = tab.notes[i];
            dialog.AddText(&single, lines);
            for (const QString& p : paragraphs(&single))
                expected << p.section('|', 0, 0);
            // The separator goes between releases and not after the last: three releases give two
            // empty paragraphs.
            if (i + 1 < tab.notes.size())
                expected << QString();
        }
        QStringList actual;
        for (const QString& p : paragraphs(tab.edit))
            actual << p.section('|', 0, 0);
        QCOMPARE(actual, expected);
        if (tab.edit == dialog.m_pFeaturesT) {
            // The notes take the family and size of the empty document's body.
            const QTextCharFormat format = tab.edit->document()->begin().begin().fragment().charFormat();
            QCOMPARE(format.font().family(), QString("MS Shell Dlg 2"));
            QCOMPARE(format.font().pointSizeF(), 7.8);
        }
        // The newest release shows at the top.
        QCOMPARE(tab.edit->textCursor().position(), 0);
    }
}

// Both tabs head their newest release with the version the title and the
// About box name.
void TestWhatsNew::newestReleaseIsTheProgramsVersion()
{
    CWhatsNew dialog;
    // The closing colon is the one AddText puts after a release's first line; it is not part of
    // the note itself.
    const QString heading = QStringLiteral("Orvel %1 (December 2026):").arg(CBuildVersion::text());
    // value(0) gives an empty string for an empty list, so a tab without paragraphs fails the
    // comparison instead of indexing out of range.
    QCOMPARE(paragraphs(dialog.m_pFeaturesT).value(0), heading + QStringLiteral("|B"));
    QCOMPARE(paragraphs(dialog.m_pBugsT).value(0), heading + QStringLiteral("|B"));
}

void TestWhatsNew::onlyBugFixesAcceptTyping()
{
    CWhatsNew dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    const QString features = dialog.m_pFeaturesT->toPlainText();
    QVERIFY(dialog.m_pFeaturesT->isReadOnly());
    QTest::keyClicks(dialog.m_pFeaturesT, "typed");
    QCOMPARE(dialog.m_pFeaturesT->toPlainText(), features);

    // The Bug Fixes page must be the current one before its editor can take the focus and receive
    // keys.
    dialog.m_pStack->setCurrentIndex(1);
    const QString bugs = dialog.m_pBugsT->toPlainText();
    QVERIFY(!dialog.m_pBugsT->isReadOnly());
    dialog.m_pBugsT->setFocus();
    QTest::keyClicks(dialog.m_pBugsT, "typed");
    QVERIFY(dialog.m_pBugsT->toPlainText() != bugs);
    // The typed text lands in front because the cursor starts at position 0, where the newest
    // release is shown.
    QVERIFY(dialog.m_pBugsT->toPlainText().startsWith("typed"));

    // A new dialog starts from the notes again.
    CWhatsNew again;
    QCOMPARE(again.m_pBugsT->toPlainText(), bugs);
}

void TestWhatsNew::closeButtonAccepts()
{
    CWhatsNew dialog;
    QCOMPARE(dialog.windowTitle(), QString("Whats New"));
    QVERIFY(!dialog.windowIcon().isNull());
    QVERIFY(dialog.m_pCloseB->isDefault());
    dialog.show();
    QTest::mouseClick(dialog.m_pCloseB, Qt::LeftButton);
    // Closing goes through accept(), which hides the dialog and sets its result; a rejected dialog
    // would be hidden too, so both are checked.
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
}

void TestWhatsNew::image()
{
    CWhatsNew dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The size is checked before the picture, so a changed layout size is reported as such and not
    // as an image difference.
    QCOMPARE(dialog.size(), QSize(400, 300));
    // The helper returns a description of the mismatch, and an empty string means the images
    // agree.
    const QString failure = checkWidgetImage(settledGrab(&dialog), "app", "whatsnew", 24, 60);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
}

QTEST_MAIN(TestWhatsNew)
#include "tst_whatsnew.moc"
