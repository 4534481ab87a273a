// The row widget of labels, line edits and push buttons: columns in the
// order of adding, and the signals that carry the row's address (a text that
// fails its line edit's check turns red and is not reported).
#include "analysis/customdatawidget.h"
#include "core/textvalidator.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestCustomDataWidget : public QObject
{
    Q_OBJECT

private slots:
    void rowOfWidgetsAndButtonSignals()
    {
        CCustomDataWidget row;
        row.setAddress(QPoint(1, 42));
        QCOMPARE(row.addLabel(new QLabel(QStringLiteral("Q:"))), 0LL);
        QCOMPARE(row.addTextLineEdit(QStringLiteral("wing.q (3 grids)"), QString()), 0LL);
        row.addPushButton(QString(), QIcon(QStringLiteral(":/Icons/Delete.png")));
        row.addPushButton(QStringLiteral("..."), QIcon());
        auto* layout = row.findChild<QGridLayout*>(QStringLiteral("m_pLayout"));
        QVERIFY(layout);
        QCOMPARE(qobject_cast<QLabel*>(layout->itemAtPosition(0, 0)->widget())->text(), QStringLiteral("Q:"));
        QCOMPARE(layout->itemAtPosition(0, 1)->widget(), row.getLineEditList().at(0));
        QCOMPARE(layout->itemAtPosition(0, 3)->widget(), row.getPushButtonList().at(1));
        QCOMPARE(row.getLineEditList().at(0)->text(), QStringLiteral("wing.q (3 grids)"));
        QCOMPARE(row.getPushButtonList().at(1)->text(), QStringLiteral("..."));
        QCOMPARE(row.getPushButtonList().at(0)->size(), QSize(28, 28));

        QSignalSpy clicked(&row, &CCustomDataWidget::SignalPushButton_clicked);
        row.getPushButtonList().at(1)->click();
        row.getPushButtonList().at(0)->click();
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(0).at(0).toPoint(), QPoint(1, 42));
        QCOMPARE(clicked.at(0).at(1).toLongLong(), 1LL);
        QCOMPARE(clicked.at(1).at(1).toLongLong(), 0LL);
    }

    void lineEditTextIsChecked_data()
    {
        QTest::addColumn<qint64>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reported");
        QTest::newRow("no check") << 999999LL << "anything" << true;
        QTest::newRow("integer accepted") << qint64(ValidatorInteger) << "12" << true;
        QTest::newRow("integer refused") << qint64(ValidatorInteger) << "1.5x" << false;
        QTest::newRow("empty text passes") << qint64(ValidatorDouble) << "" << true;
    }
    void lineEditTextIsChecked()
    {
        QFETCH(qint64, kind);
        QFETCH(QString, text);
        QFETCH(bool, reported);
        CCustomDataWidget row;
        row.setAddress(QPoint(3, 7));
        row.addTextLineEdit(QString(), QString());
        auto* edit = new QLineEdit(QStringLiteral("start"));
        QCOMPARE(row.addLineEdit(edit, QStringLiteral("value"), kind), 1LL);
        QCOMPARE(edit->placeholderText(), QStringLiteral("value"));
        QVERIFY(edit->isClearButtonEnabled());
        QSignalSpy changed(&row, &CCustomDataWidget::SignalLineEdit_textChanged);
        edit->setText(text);
        QCOMPARE(changed.count(), reported ? 1 : 0);
        if (reported) {
            QCOMPARE(changed.at(0).at(0).toPoint(), QPoint(3, 7));
            QCOMPARE(changed.at(0).at(1).toLongLong(), 1LL);
            QCOMPARE(changed.at(0).at(2).toString(), text);
        }
        QCOMPARE(edit->palette().color(QPalette::Text) == QColor(Qt::red), !reported);
    }
};

QTEST_MAIN(TestCustomDataWidget)
#include "tst_customdatawidget.moc"
