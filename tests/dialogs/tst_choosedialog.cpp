// The choose dialog, and the document's questions answered through it: the
// link question with its three answers and the item error box.
#include "dialogs/choosedialog.h"
#include "dialogs/documentgui.h"
#include "support/modalanswer.h"
#include "support/testblockitem.h"
#include "support/testgroupitem.h"
#include "support/testsimulation.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace
{
// The states come in the order of m_radioButtonList, so entry i belongs to option i. A dialog
// without options gives an empty vector, which is what the "no options" row expects.
QVector<bool> checkedStates(const CChooseDialog& dialog)
{
    QVector<bool> states;
    for (QRadioButton* button : dialog.m_radioButtonList) {
        states.append(button->isChecked());
    }
    return states;
}
}  // namespace

class TestChooseDialog : public QObject
{
    Q_OBJECT

private:
    // The test answers the boxes itself, on the offscreen platform.
    CDocumentGui m_gui{CDocumentGui::AUDIENCE_ALWAYS};

private slots:
    void initTestCase()
    {
        // The installed pointer is to a member, so it stays valid for every row: the test object
        // outlives them all.
        IDocumentGui::install(&m_gui);
    }

    // Qt Test calls this after each test function and after each data row, so the views of one row
    // are gone before the next one registers its own simulation.
    void cleanup()
    {
        CTestSimulation::removeAllViews();
    }

    void options_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QVector<int>>("clicks");
        QTest::addColumn<qint64>("chosen");
        QTest::addColumn<QVector<bool>>("checked");
        const QStringList three{"One", "Two", "Three"};
        QTest::newRow("three options, no click") << three << QVector<int>{} << qint64(0)
                                                 << QVector<bool>{true, false, false};
        // The click on button 2 moves the index from 0 to 2, and the click on button 1 then moves
        // it to 1. The buttons exclude one another, so only the second stays checked.
        QTest::newRow("third, then second") << three << QVector<int>{2, 1} << qint64(1)
                                            << QVector<bool>{false, true, false};
        // Clicking the checked button of an exclusive group does not uncheck it, so index and
        // states stay as they were preselected.
        QTest::newRow("the checked option clicked again") << three << QVector<int>{0} << qint64(0)
                                                          << QVector<bool>{true, false, false};
        // With an empty list there is nothing to preselect, and the index keeps its "none" value
        // of -1.
        QTest::newRow("no options") << QStringList{} << QVector<int>{} << qint64(-1) << QVector<bool>{};
    }

    void options()
    {
        QFETCH(QStringList, options);
        QFETCH(QVector<int>, clicks);
        QFETCH(qint64, chosen);
        QFETCH(QVector<bool>, checked);
        CChooseDialog dialog(nullptr);
        // Checked before setOptionList, so the 0 in the first row can only come from the
        // preselection made there.
        QCOMPARE(dialog.m_nSelectedIndex, qint64(-1));
        dialog.setTitle("Pick one");
        dialog.setOptionList(options);
        for (int click : clicks) {
            // click() sends the signals of a user's click, while setChecked() would not emit
            // clicked(). at() needs a valid index, so the row without options has no clicks.
            dialog.m_radioButtonList.at(click)->click();
        }
        QCOMPARE(dialog.m_nSelectedIndex, chosen);
        QCOMPARE(checkedStates(dialog), checked);
        auto* title = dialog.findChild<QLabel*>("m_pTitle");
        QVERIFY(title && title->font().bold());
        QCOMPARE(title->text(), QString("Pick one"));
        for (int i = 0; i < options.size(); ++i) {
            QCOMPARE(dialog.m_radioButtonList.at(i)->text(), options.at(i));
        }
    }

    // Linking N to the group L1 L2 with other data puts the question; the
    // row clicks an option (-1: none) and then OK or Cancel.
    void linkQuestion_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("linked");
        QTest::addColumn<QString>("groupData");
        QTest::addColumn<QString>("itemData");
        QTest::newRow("OK on the preselected Cancel link") << -1 << "m_pOKB" << false << "g" << "n";
        // Option 1 changes only the new item, from "n" to "g". Option 2 in the next row leaves N
        // alone and turns both L1 and L2 from "g" to "n".
        QTest::newRow("Unify items to group") << 1 << "m_pOKB" << true << "g" << "g";
        QTest::newRow("Unify group to items") << 2 << "m_pOKB" << true << "n" << "n";
        // The Cancel button overrules the option already clicked: although option 2 was chosen,
        // "g" and "n" stay as they were.
        QTest::newRow("Cancel after choosing") << 2 << "m_pCancelB" << false << "g" << "n";
    }

    void linkQuestion()
    {
        QFETCH(int, option);
        QFETCH(QString, button);
        QFETCH(bool, linked);
        QFETCH(QString, groupData);
        QFETCH(QString, itemData);
        CTestSimulation* simulation = CTestSimulation::createRegistered(1);
        QVector<CTestBlockItem*> blocks;
        for (const char* name : {"L1", "L2", "N"}) {
            const qint64 id = simulation->createItem(CTestBlockItem::kType, 0, false, -1, -1, 0);
            auto* block = dynamic_cast<CTestBlockItem*>(simulation->getItem(id, -1));
            block->setName(name, 0);
            block->setDimension(IVector3D(2, 2, 2));
            block->setData(QString(name) == "N" ? "n" : "g");
            // L1 and L2 are marked as linked directly and hold equal data, so the mismatch first
            // arises when N is linked below.
            block->setIsLinked(QString(name) != "N");
            blocks.append(block);
        }

        QString windowTitle;
        QStringList texts;
        // These flags start at the value their check rejects, so a dialog that never came fails
        // the row. The exception is saved: only the row with option -1 writes an image, and the
        // others must pass with true.
        bool hasIcon = false;
        bool hasParent = true;
        bool saved = true;
        // Set up before linkItems, which returns only after its dialog has been answered.
        CModalAnswer answer([&](QWidget* modal) {
            auto* dialog = qobject_cast<CChooseDialog*>(modal);
            // Any other window is closed so that the call can go on; the title and texts stay
            // empty and fail the comparisons.
            if (!dialog) {
                modal->close();
                return;
            }
            windowTitle = dialog->windowTitle();
            texts.append(dialog->findChild<QLabel*>("m_pTitle")->text());
            for (QRadioButton* radio : dialog->m_radioButtonList) {
                texts.append(radio->text());
            }
            hasIcon = !dialog->windowIcon().isNull();
            hasParent = dialog->parentWidget() != nullptr;
            if (option < 0) {
                // Seen as the user sees it before answering.
                saved = dialog->grab().save(QStringLiteral(ORVEL_BINARY_DIR "/link_items_dialog.png"));
            } else {
                dialog->m_radioButtonList.at(option)->click();
            }
            // The column holds the button's object name, not its label.
            dialog->findChild<QPushButton*>(button)->click();
        });
        QCOMPARE(simulation->linkItems({blocks.at(2)->getItemId()}, true), linked);
        QVERIFY(answer.m_answered);
        QVERIFY(hasIcon);
        QVERIFY(!hasParent);
        QVERIFY(saved);
        QCOMPARE(windowTitle, QString("Link Items: N"));
        QCOMPARE(texts, (QStringList{"The data between the linked items must match. What would you like to do?",
                                     "Cancel link", "Unify items to group", "Unify group to items"}));
        QCOMPARE(blocks.at(2)->getIsLinked(), linked);
        QCOMPARE(blocks.at(0)->getData(), groupData);
        QCOMPARE(blocks.at(1)->getData(), groupData);
        QCOMPARE(blocks.at(2)->getData(), itemData);
    }

    void itemErrorBox()
    {
        CTestGroupItem outside;
        // No simulation is registered under this id, so addChild finds none and reports the error.
        outside.setSimulationId(12345);
        QString title;
        QString text;
        bool critical = false;
        int buttons = 0;
        CModalAnswer answer([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            // Everything is copied out before the click, since the box need not exist any more
            // once addChild returns.
            title = box->windowTitle();
            text = box->text();
            critical = box->icon() == QMessageBox::Critical;
            buttons = box->buttons().size();
            box->button(QMessageBox::Ok)->click();
        });
        outside.addChild(2, false);
        QVERIFY(answer.m_answered);
        QVERIFY(critical);
        QCOMPARE(buttons, 1);
        QCOMPARE(title, QString("Item Error"));
        QCOMPARE(text, QString("Item is not inside any simulation"));
    }
};

QTEST_MAIN(TestChooseDialog)
#include "tst_choosedialog.moc"
