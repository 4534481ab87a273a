// The property editor row: in row mode, columns in the order of adding and
// the signals that carry the row's address (a text that fails its line edit's
// check turns red and is not reported); in property mode, the editor each
// descriptor kind calls for, its checks, refreshes and dialogs, and an image
// of every kind.
#include "analysis/customdatawidget.h"
#include "core/textvalidator.h"
#include "simulation/dataproperty.h"
#include "support/widgetimage.h"
#include "widgets/rangeslider.h"
#include "widgets/singleslider.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QAction>
#include <QtTest>

#include <memory>

// Makes CDataProperty known to Qt's meta-type system, which addColumn and QFETCH rely on to store
// and hand back the values of the data tables below. The macro specialises a Qt template, so it
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(CDataProperty)

namespace
{
// A property row of a fixed size, as a property tree shows it.
std::unique_ptr<CCustomDataWidget> propertyRow(const CDataProperty& property)
{
    auto row = std::make_unique<CCustomDataWidget>();
    // The address set here is the QPoint(2, 5) that the property-mode tests expect as the first
    // argument of each signal; changing it means changing those expectations too.
    row->setAddress(QPoint(2, 5));
    row->initializeProperty(property);
    // The images are grabbed at this size, so another width or height would no longer match the
    // references.
    row->resize(400, 30);
    return row;
}

CDataProperty withParameter(CDataProperty p, const char* key, const QString& value)
{
    // The property was taken by value, so only this copy is altered and the helper can wrap a
    // temporary directly in a data row.
    p.setParameter(QString::fromLatin1(key), value, QString());
    return p;
}
} // namespace

// Each test builds its own rows and leaves nothing behind for the next, so the tests can run
// singly. Qt Test pairs a slot with the one of the same name plus "_data" and runs it once per
// table row.
class TestCustomDataWidget : public QObject
{
    Q_OBJECT

private slots:
    // A steady text cursor keeps the images from depending on the blink phase.
    void initTestCase() { QApplication::setCursorFlashTime(0); }

    void rowOfWidgetsAndButtonSignals()
    {
        CCustomDataWidget row;
        row.setAddress(QPoint(1, 42));
        // The value returned by an add call is the index among widgets of that kind, not the
        // column. The label and the line edit therefore both get 0, although they stand in columns
        // 0 and 1.
        QCOMPARE(row.addLabel(new QLabel(QStringLiteral("Q:"))), 0LL);
        QCOMPARE(row.addTextLineEdit(QStringLiteral("wing.q (3 grids)"), QString()), 0LL);
        row.addPushButton(QString(), QIcon(QStringLiteral(":/Icons/Delete.png")));
        row.addPushButton(QStringLiteral("..."), QIcon());
        // The layout is looked up by its object name, so renaming it in the widget makes the
        // lookup return null; the check on the next line then ends the test before the pointer is
        // used.
        auto* layout = row.findChild<QGridLayout*>(QStringLiteral("m_pLayout"));
        QVERIFY(layout);
        QCOMPARE(qobject_cast<QLabel*>(layout->itemAtPosition(0, 0)->widget())->text(), QStringLiteral("Q:"));
        QCOMPARE(layout->itemAtPosition(0, 1)->widget(), row.getLineEditList().at(0));
        // The label and the line edit take columns 0 and 1 and the two buttons 2 and 3, so column
        // 3 holds the button with list index 1.
        QCOMPARE(layout->itemAtPosition(0, 3)->widget(), row.getPushButtonList().at(1));
        QCOMPARE(row.getLineEditList().at(0)->text(), QStringLiteral("wing.q (3 grids)"));
        QCOMPARE(row.getPushButtonList().at(1)->text(), QStringLiteral("..."));
        QCOMPARE(row.getPushButtonList().at(0)->size(), QSize(28, 28));

        QSignalSpy clicked(&row, &CCustomDataWidget::SignalPushButton_clicked);
        // The buttons are clicked against the order of adding, so the expected indices 1 and then
        // 0 can only come from the button's place in its list, not from a count of clicks.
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
        // An empty field is reported even under a numeric check, so that a user can clear a value
        // without the text turning red.
        QTest::newRow("empty text passes") << qint64(ValidatorDouble) << "" << true;
    }
    void lineEditTextIsChecked()
    {
        QFETCH(qint64, kind);
        QFETCH(QString, text);
        QFETCH(bool, reported);
        CCustomDataWidget row;
        row.setAddress(QPoint(3, 7));
        // A first line edit takes index 0, so the edit under test gets 1 and a signal that sent a
        // constant 0 would be noticed.
        row.addTextLineEdit(QString(), QString());
        // QLineEdit emits textChanged only when the text really differs. Starting from "start"
        // makes even the empty text of the last data row a change; an edit that began empty would
        // stay silent there.
        auto* edit = new QLineEdit(QStringLiteral("start"));
        QCOMPARE(row.addLineEdit(edit, QStringLiteral("value"), kind), 1LL);
        QCOMPARE(edit->placeholderText(), QStringLiteral("value"));
        QVERIFY(edit->isClearButtonEnabled());
        // The spy is attached after the edit has been added, so whatever adding it might emit is
        // not counted.
        QSignalSpy changed(&row, &CCustomDataWidget::SignalLineEdit_textChanged);
        edit->setText(text);
        QCOMPARE(changed.count(), reported ? 1 : 0);
        // A refused text leaves the spy empty, and reading its first entry would then be out of
        // range.
        if (reported) {
            QCOMPARE(changed.at(0).at(0).toPoint(), QPoint(3, 7));
            QCOMPARE(changed.at(0).at(1).toLongLong(), 1LL);
            QCOMPARE(changed.at(0).at(2).toString(), text);
        }
        // Both sides are booleans: the text must be red exactly when it was refused, so an
        // accepted text that turned red fails as well.
        QCOMPARE(edit->palette().color(QPalette::Text) == QColor(Qt::red), !reported);
    }

    void rowModeColumnsCountSpacersAndGrids()
    {
        CCustomDataWidget row;
        row.setAddress(QPoint(4, 1));
        row.addLabel(new QLabel(QStringLiteral("File")));
        // The spacer uses up a column but has no index of its own. The label is in column 0 and
        // the spacer in column 1, so the button lands in column 2 while its index is still 0.
        row.addSeperator(10, QSizePolicy::Fixed);
        QCOMPARE(row.addPushButton(new QPushButton(QStringLiteral("..."))), 0LL);
        QCOMPARE(row.addGridLayout(), 0LL);
        QCOMPARE(row.addSpinBox(1, 9), 0LL);
        QCOMPARE(row.addComboBox(QStringList{"I", "J", "K"}), 0LL);
        QCOMPARE(row.addToolButton(QStringList{"Nodes", "Cells"}), 0LL);
        QCOMPARE(row.getLayout()->itemAtPosition(0, 2)->widget(), row.getPushButtonList().at(0));
        QCOMPARE(row.getLayout()->itemAtPosition(0, 3)->layout(), row.getGridLayoutList().at(0));
        QCOMPARE(row.getLayout()->itemAtPosition(0, 4)->widget(), row.getSpinBoxList().at(0));
        // Counting on from the button in column 2, the grid takes 3, the spin box 4, the combo box
        // 5 and the tool button 6.
        QCOMPARE(row.getLayout()->itemAtPosition(0, 6)->widget(), row.getToolButtonList().at(0));
        QCOMPARE(row.getToolButtonList().at(0)->text(), QStringLiteral("Nodes"));

        QSignalSpy clicked(&row, &CCustomDataWidget::SignalPushButton_clicked);
        QSignalSpy spin(&row, &CCustomDataWidget::SignalSpinBox_valueChanged);
        QSignalSpy combo(&row, &CCustomDataWidget::SignalComboBox_currentIndexChanged);
        QSignalSpy tool(&row, &CCustomDataWidget::SignalToolButton_actionTriggered);
        row.getPushButtonList().at(0)->click();
        row.getSpinBoxList().at(0)->setValue(7);
        row.getComboBoxList().at(0)->setCurrentIndex(2);
        // Triggering the second entry reports index 1 and also changes the button's own text from
        // "Nodes" to "Cells", which is checked last.
        row.getToolButtonList().at(0)->actions().at(1)->trigger();
        // value(0) gives an empty list when nothing was signalled, so a missing signal shows up as
        // a failed comparison and not as an out-of-range access.
        QCOMPARE(clicked.value(0), (QList<QVariant>{QPoint(4, 1), 0LL}));
        QCOMPARE(spin.value(0), (QList<QVariant>{QPoint(4, 1), 0LL, 7LL}));
        QCOMPARE(combo.value(0), (QList<QVariant>{QPoint(4, 1), 0LL, 2LL}));
        QCOMPARE(tool.value(0), (QList<QVariant>{QPoint(4, 1), 0LL, 1LL}));
        QCOMPARE(row.getToolButtonList().at(0)->text(), QStringLiteral("Cells"));
    }

    void propertyTextIsChecked_data()
    {
        QTest::addColumn<qint64>("validator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("reported");
        QTest::newRow("real refuses abc") << 2LL << "abc" << false;
        QTest::newRow("real takes 1.5") << 2LL << "1.5" << true;
        // Validator 1 lets "1.5" through just as validator 2 does, so it must not be taken for an
        // integer check.
        QTest::newRow("kind 1 takes a real too") << 1LL << "1.5" << true;
        QTest::newRow("empty passes") << 2LL << "" << true;
        QTest::newRow("three reals") << 3LL << "1, 0, 0.5" << true;
        // The number of parts counts as well as their form: "1, 0" holds two valid reals but is
        // refused because three are needed.
        QTest::newRow("three reals refuse two") << 3LL << "1, 0" << false;
        // One bad part spoils the whole text: 1 and 2 are integers, 3.5 is not, and nothing is
        // reported.
        QTest::newRow("three integers refuse a real") << 4LL << "1, 2, 3.5" << false;
        QTest::newRow("no check") << 0LL << "anything" << true;
        QTest::newRow("999999 left out: no check") << 999999LL << "anything" << true;
    }
    void propertyTextIsChecked()
    {
        QFETCH(qint64, validator);
        QFETCH(QString, text);
        QFETCH(bool, reported);
        auto row = propertyRow(CDataProperty::TextProperty("", "Limit", "Limit", false, "0", "", validator));
        QLineEdit* edit = row->getLineEditList().at(0);
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->placeholderText(), QStringLiteral("0"));
        // Taken before any text is entered, as the colour that an accepted or corrected text must
        // show.
        const QColor normal = edit->palette().color(QPalette::Text);
        QSignalSpy changed(row.get(), &CCustomDataWidget::SignalTextChanged);
        edit->setText(text);
        // setText does not emit editingFinished, which normally follows Return or the loss of
        // focus, so the test emits it by hand. The expected count of 1 covers both steps together:
        // an accepted text must not be reported twice.
        emit edit->editingFinished();
        QCOMPARE(changed.count(), reported ? 1 : 0);
        // A palette keeps a separate text colour for each colour group. Reading the inactive group
        // by name makes sure the red is set there too and would still show when the window is not
        // the active one.
        QCOMPARE(edit->palette().color(QPalette::Inactive, QPalette::Text),
                 reported ? normal : QColor(Qt::red));
        if (reported)
            QCOMPARE(changed.first(), (QList<QVariant>{QPoint(2, 5), text}));
        // Correcting the text (an empty one always passes) restores the normal colours.
        edit->clear();
        emit edit->editingFinished();
        QCOMPARE(edit->palette().color(QPalette::Text), normal);
    }

    void rangeSpinBoxesAndSliders()
    {
        auto row = propertyRow(CDataProperty::MinMaxRangeProperty("", "R", "Range", QPointF(0, 10), QPointF(2, 8), true));
        QCOMPARE(row->getSpinBoxList().size(), 2);
        QSpinBox* lower = row->getSpinBoxList().at(0);
        QSpinBox* upper = row->getSpinBoxList().at(1);
        // Each box is limited by the other's value so that the two cannot cross. With the range 0
        // to 10 and the values 2 and 8, the lower box runs from 0 to 8 and the upper from 2 to 10.
        // QPoint serves here only as a pair.
        QCOMPARE(QPoint(lower->minimum(), lower->maximum()), QPoint(0, 8));
        QCOMPARE(QPoint(upper->minimum(), upper->maximum()), QPoint(2, 10));
        QSignalSpy minMax(row.get(), &CCustomDataWidget::SignalMinMaxChanged);
        lower->setValue(3);
        upper->setValue(9);
        // A report carries the new value in the place of the end that moved and 999999 in the
        // other: (3, 999999) for the lower box, then (999999, 9) for the upper. A receiver has to
        // tell the two apart before storing them.
        QCOMPARE(minMax.value(0), (QList<QVariant>{QPoint(2, 5), QPointF(3, 999999)}));
        QCOMPARE(minMax.value(1), (QList<QVariant>{QPoint(2, 5), QPointF(999999, 9)}));

        // A reversed range gives a slider over (0, 1); the refresh passes it on, and the slider ignores it.
        auto single = propertyRow(CDataProperty::SingleRangeProperty("", "S", "S", QPointF(10, 5), 0.5, false));
        CSingleSlider* slider = single->getSingleSliderList().at(0);
        // Handles -1 and 1 give the two ends of the slider's range and handle 0 its current value.
        QCOMPARE(QPointF(slider->getHandleValue(-1), slider->getHandleValue(1)), QPointF(0, 1));
        single->updateProperty(CDataProperty::SingleRangeProperty("", "S", "S", QPointF(10, 5), 0.25, false));
        QCOMPARE(QPointF(slider->getHandleValue(-1), slider->getHandleValue(1)), QPointF(0, 1));
        // Although the reversed range is ignored, the new value of the same refresh is taken: 0.25
        // replaces 0.5.
        QCOMPARE(slider->getHandleValue(0), 0.25);

        auto spin = propertyRow(CDataProperty::SpinBoxProperty("", "N", "N", QPoint(1, 20), "auto", "4", true));
        QSignalSpy spun(spin.get(), &CCustomDataWidget::SignalSpinBoxChanged);
        QCOMPARE(spin->getSpinBoxList().at(0)->maximum(), 20);
        QCOMPARE(spin->getSingleSliderList().size(), 1);
        // The property starts at 4, so 6 is a real change; QSpinBox does not signal when it is set
        // to the value it already has.
        spin->getSpinBoxList().at(0)->setValue(6);
        QCOMPARE(spun.value(0), (QList<QVariant>{QPoint(2, 5), 6LL}));
    }

    void comboRefill()
    {
        // The last argument is the chosen index as text, so "1" selects "Y", the second entry.
        auto row = propertyRow(CDataProperty::ComboBoxProperty("", "C", "Axis", {"X", "Y", "Z"}, "1"));
        QComboBox* combo = row->getComboBoxList().at(0);
        QCOMPARE(combo->currentIndex(), 1);
        QSignalSpy changed(row.get(), &CCustomDataWidget::SignalComboBoxChanged);
        // Same count: renamed in place, nothing cleared or signalled.
        row->updateProperty(CDataProperty::ComboBoxProperty("", "C", "Axis", {"U", "V", "W"}, "1"));
        QCOMPARE(combo->itemText(2), QStringLiteral("W"));
        QCOMPARE(changed.count(), 0);
        // Another count: refilled, and the final index reported last.
        row->updateProperty(CDataProperty::ComboBoxProperty("", "C", "Axis", {"A", "B"}, "1"));
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentIndex(), 1);
        // Going from three entries to two may signal passing indices on the way, so no exact count
        // is required. This check also keeps last() from being called on an empty spy.
        QVERIFY(!changed.isEmpty());
        QCOMPARE(changed.last(), (QList<QVariant>{QPoint(2, 5), 1LL}));
    }

    void labelOnlyKinds_data()
    {
        QTest::addColumn<CDataProperty>("property");
        QTest::newRow("no kind") << CDataProperty("", "A", "Label", PROPERTY_NONE, "x");
        QTest::newRow("kind 1") << CDataProperty("", "A", "Label", PROPERTY_TEXT_NO_EDITOR, "x");
        QTest::newRow("label") << CDataProperty::LabelProperty("", "A", "Label", true);
    }
    void labelOnlyKinds()
    {
        QFETCH(CDataProperty, property);
        auto row = propertyRow(property);
        QCOMPARE(row->getLabelList().size(), 1);
        QCOMPARE(row->getLabelList().at(0)->text(), QStringLiteral("Label"));
        QVERIFY(row->getLineEditList().isEmpty() && row->getPushButtonList().isEmpty());
        // A refresh takes its own path through the widget, so it is run as well: it must cope with
        // a row that has no editor and must not create one.
        row->updateProperty(property);
        QVERIFY(row->getLineEditList().isEmpty());
    }

    void checkBoxAndButtons()
    {
        auto check = propertyRow(CDataProperty("", "V", "Visible", PROPERTY_CHECKBOX, "0"));
        QSignalSpy checked(check.get(), &CCustomDataWidget::SignalCheckboxChanged);
        // The box starts unchecked because the value is "0", so one click has to report true.
        check->getCheckBoxList().at(0)->click();
        QCOMPARE(checked.value(0), (QList<QVariant>{QPoint(2, 5), true}));
        auto button = propertyRow(CDataProperty::ButtonProperty("", "U", "Unify", ":/Icons/unify.png"));
        auto text = propertyRow(CDataProperty::TextButtonProperty("", "E", "Excluded", "", "", "0", true, 0));
        QSignalSpy pressedButton(button.get(), &CCustomDataWidget::SignalButtonPressed);
        QSignalSpy pressedText(text.get(), &CCustomDataWidget::SignalButtonPressed);
        button->getPushButtonList().at(0)->click();
        // The plain button and the button beside a text field both report through
        // SignalButtonPressed. With one spy per row, each press must arrive once and only from its
        // own row.
        text->getPushButtonList().at(0)->click();
        QCOMPARE(pressedButton.count(), 1);
        QCOMPARE(pressedText.count(), 1);
        // The field beside the button only displays its text; the value is changed through the
        // button.
        QVERIFY(text->getLineEditList().at(0)->isReadOnly());
    }

    void colourDialogAnswersFromTimer()
    {
        auto row = propertyRow(CDataProperty("", "Color", "Color", PROPERTY_COLOR, "#00aaff"));
        QCOMPARE(row->getLineEditList().at(0)->text(), QStringLiteral("#00aaff"));
        QSignalSpy chosen(row.get(), &CCustomDataWidget::SignalColorChanged);
        bool answered = false;
        // The colour dialog is modal and click() does not return until it closes, so the answer
        // has to be queued beforehand. The timer fires inside the dialog's own event loop.
        QTimer::singleShot(0, [&answered] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The dialog must open on the row's present colour: 00, aa and ff in hexadecimal are
            // 0, 170 and 255.
            QCOMPARE(dialog->currentColor(), QColor(0, 170, 255));
            dialog->setCurrentColor(QColor(255, 0, 0));
            dialog->accept();
            answered = true;
        });
        row->getPushButtonList().at(0)->click();
        // The flag is set only at the end of the timer's function. Without it, a dialog that never
        // appeared would pass unnoticed up to this point.
        QVERIFY(answered);
        QCOMPARE(chosen.value(0), (QList<QVariant>{QPoint(2, 5), QColor(255, 0, 0)}));
        // The swatch follows only the host's refresh.
        QCOMPARE(row->getColor(), QColor(0, 170, 255));
        // This is the step the host has to do after SignalColorChanged: only the refresh brings
        // the chosen colour into the text field and the button's style sheet.
        row->updateProperty(CDataProperty("", "Color", "Color", PROPERTY_COLOR, "#ff0000"));
        QCOMPARE(row->getLineEditList().at(0)->text(), QStringLiteral("#ff0000"));
        QCOMPARE(row->getPushButtonList().at(0)->styleSheet(), QStringLiteral("background-color: #ff0000"));
    }

    void imagePerKind_data()
    {
        QTest::addColumn<CDataProperty>("property");
        QTest::addColumn<QString>("name");
        QTest::newRow("text") << CDataProperty::TextProperty("", "T", "Title", false, "Time History", "Lift", 0)
                              << "property_text";
        QTest::newRow("colour") << CDataProperty("", "C", "Color", PROPERTY_COLOR, "#00aaff") << "property_color";
        // The font is passed as the parameter "Value" in the text form of QFont::toString, while
        // the value given to the constructor stays empty.
        QTest::newRow("font") << withParameter(CDataProperty("", "F", "Font", PROPERTY_FONT, ""), "Value",
                                               QFont("DejaVu Sans", 10).toString())
                              << "property_font";
        QTest::newRow("combo box") << CDataProperty::ComboBoxProperty("", "B", "Direction", {"I", "J", "K"}, "1")
                                   << "property_combobox";
        QTest::newRow("text with button")
            << CDataProperty::TextButtonProperty("", "E", "Range Filtering", "", ":/Icons/preferences.png", "2", true, 0)
            << "property_textbutton";
        QTest::newRow("button") << CDataProperty::ButtonProperty("", "U", "Unify Data", ":/Icons/unify.png")
                                << "property_button";
        QTest::newRow("check box") << CDataProperty("", "V", "Visible", PROPERTY_CHECKBOX, "1") << "property_checkbox";
        QTest::newRow("spin box with slider")
            << CDataProperty::SpinBoxProperty("", "N", "Line Width", QPoint(1, 10), "", "3", true) << "property_spinbox";
        QTest::newRow("single range") << CDataProperty::SingleRangeProperty("", "S", "Opacity", QPointF(0, 100), 40, true)
                                      << "property_singlerange";
        QTest::newRow("range spin boxes")
            << CDataProperty::MinMaxRangeProperty("", "R", "Index Range", QPointF(0, 10), QPointF(2, 8), true)
            << "property_minmax";
        QTest::newRow("range slider")
            << CDataProperty::DoubleRangeProperty("", "R", "Value Range", QPointF(0, 10), QPointF(2, 8), false, false)
            << "property_doublerange";
        QTest::newRow("label") << CDataProperty::LabelProperty("", "L", "General", true) << "property_label";
    }
    void imagePerKind()
    {
        QFETCH(CDataProperty, property);
        QFETCH(QString, name);
        auto row = propertyRow(property);
        row->show();
        // The grab has to wait until the window system has really shown the row.
        QVERIFY(QTest::qWaitForWindowExposed(row.get()));
        // An empty string means that the image matched; otherwise the text says what went wrong
        // and becomes the test's failure message.
        const QString failure = checkWidgetImage(settledGrab(row), "analysis", name, 24, 40);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // An editor deleted while one of its fields has the focus (the dock
    // rebuilding its tree) reports nothing: the field's focus-out comes
    // after the editor's own part is gone.
    void deletedWithFocusReportsNothing_data()
    {
        QTest::addColumn<CDataProperty>("property");
        QTest::addColumn<bool>("spin");
        QTest::newRow("text") << CDataProperty::TextProperty("", "T", "Title", false, "", "Lift", 0) << false;
        QTest::newRow("spin box")
            << CDataProperty::SpinBoxProperty("", "N", "Line Width", QPoint(1, 10), "", "3", true) << true;
    }
    void deletedWithFocusReportsNothing()
    {
        QFETCH(CDataProperty, property);
        QFETCH(bool, spin);
        auto row = propertyRow(property);
        row->show();
        // A widget gets the keyboard focus only in the active window, so the row is activated and
        // waited for before the field asks for it.
        QApplication::setActiveWindow(row.get());
        QVERIFY(QTest::qWaitForWindowActive(row.get()));
        // Both branches of the conditional need a common type, so one pointer is cast to QWidget*
        // and the other follows implicitly.
        QWidget* field = spin ? static_cast<QWidget*>(row->findChild<QSpinBox*>()) : row->findChild<QLineEdit*>();
        QVERIFY(field);
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        // The spies start only once the field has the focus, so they record nothing but what the
        // deletion sets off. They outlive the row, and their records can still be read after it is
        // gone.
        QSignalSpy text(row.get(), &CCustomDataWidget::SignalTextChanged);
        QSignalSpy number(row.get(), &CCustomDataWidget::SignalSpinBoxChanged);
        row.reset();
        QCOMPARE(text.count() + number.count(), 0);
    }
};

// Creates the application object and runs the test class. The moc file has to be included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestCustomDataWidget)
#include "tst_customdatawidget.moc"
