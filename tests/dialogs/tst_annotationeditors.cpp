// Tests of the two annotation editors, driven by keyboard and mouse events:
// every change reaches the annotation and repaints a view at once, Cancel
// restores the annotation's bytes, OK keeps them; the colour, font and
// message dialogs they open are answered from a timer. The editors and a
// view painting the edited text are compared with reference images.

#include "colormap/annotationcolormap.h"
#include "colormap/annotationtext.h"
#include "colormap/legendpainter.h"
#include "colormap/redrawable.h"
#include "dialogs/annotationcolormapmodify.h"
#include "dialogs/annotationtextmodify.h"
#include "dialogs/textannotationeditor.h"
#include "support/documentguirecorder.h"
#include "support/imagecompare.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// A view that paints one text annotation over a plain background, the way a
// 3D view paints its overlays, and records every redraw request.
class CAnnotationView : public QWidget, public IRedrawable
{
public:
    // Keeps the bare pointer, so the annotation must outlive the view; the tests declare it first.
    // The fixed size also sets the size of the picture that images() grabs.
    explicit CAnnotationView(CAnnotation* annotation) : m_pAnnotation(annotation) { resize(260, 90); }

    // Logs the request before painting. The text is taken at the moment of the call, so m_texts
    // shows whether the annotation had already changed when the redraw was asked for. For a legend
    // the cast gives null and m_texts stays empty.
    void Redraw(bool immediate) override
    {
        m_immediate << immediate;
        if (auto* text = dynamic_cast<CAnnotationText*>(m_pAnnotation))
            m_texts << text->m_sText;
        // repaint() paints before it returns, so a visible view has raised m_nPaints by the time
        // the key event that caused it is over. update() would only queue the paint. On a hidden
        // view neither one paints, but the request is still logged.
        if (immediate)
            repaint();
        else
            update();
    }

    CAnnotation* m_pAnnotation;
    // One entry for each request, in order. SetData() adds one itself, so tests either clear the
    // list after it or count it as the "1 +" in their sums.
    QList<bool> m_immediate;
    QStringList m_texts;
    // Counts real paint events, those from showing the window included, so it is only useful as a
    // difference from a value read earlier.
    int m_nPaints = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ++m_nPaints;
        QPainter painter(this);
        painter.fillRect(rect(), QColor(105, 146, 182));
        m_pAnnotation->renderSelf(&painter);
    }
};

// Counts legend layouts the way the views' painter would do them.
struct SLayoutCounter : ILegendPainter
{
    int layouts = 0;
    // Only counts and clears the legend's flag; no size is worked out, so tests with this painter
    // can check how often a layout ran but not what it gave.
    void UpdateSize(CAnnotationColormap& legend) override
    {
        ++layouts;
        legend.m_bUpdateSize = false;
    }
    void renderSelf(CAnnotationColormap&, QPainter*) override {}
    bool Modify(CAnnotationColormap&, IRedrawable*) override { return false; }
};

// Runs action on the next modal dialog of kind T once it is open.
template <class T>
void answerModal(std::function<void(T*)> action)
{
    // Must be called before the click or call that opens the dialog: that call blocks in the
    // dialog's event loop, and it is this loop that fires the timer. The action is copied into the
    // lambda because answerModal() has long returned by then; what the action itself captures by
    // reference must still be alive.
    auto* timer = new QTimer;
    auto* tries = new int(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, action] {
        // With no modal window, or one of another class, the cast gives null and the tick counts
        // as a miss.
        if (auto* dialog = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped and released before the action runs, because the action may start an event
            // loop of its own and a further tick would then read the freed counter. The timer goes
            // through deleteLater() since it is still emitting the signal that runs this lambda.
            timer->stop();
            timer->deleteLater();
            delete tries;
            // The action has to close the dialog, or the call that opened it does not return.
            action(dialog);
        } else if (++*tries > 500) {
            // Gives up at the 501st miss, about five seconds at 10 ms a tick. The action is then
            // never run.
            timer->stop();
            timer->deleteLater();
            delete tries;
        }
    });
    timer->start(10);
}

// Looks a widget up by object name and class at any depth. A missing one ends the whole program
// through qFatal(), so callers use the result without a null check; a widget of that name but
// another class counts as missing.
template <class T>
T* child(QWidget* parent, const char* name)
{
    T* found = parent->findChild<T*>(QLatin1String(name));
    if (!found)
        qFatal("no child %s", name);
    return found;
}

// QIcon has no comparison of its own, so icons are compared as pixels. One size and one format for
// both sides keep QImage's == from failing on anything but the picture.
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

// Starts highlighted and with a solid background, so a test can see the highlight go when an
// editor opens and return when it closes. Returned by value: changes in one test do not reach
// another.
CAnnotationText sampleText()
{
    CAnnotationText text(QStringLiteral("Inlet"));
    text.m_font = QFont(QStringLiteral("DejaVu Sans"), 12);
    text.m_bVisible = true;
    text.m_bHighlighted = true;
    text.m_bBackground = true;
    text.m_brushBackground = QBrush(QColor(255, 255, 220), Qt::SolidPattern);
    text.m_color = QColor(160, 0, 0);
    text.setPosition(QPoint(20, 30));
    return text;
}

// Outline without background makes the editor open on background index 2, and the hidden labels
// make the label eye start closed while the headline's starts open.
CAnnotationColormap sampleLegend()
{
    CAnnotationColormap legend;
    legend.m_sTitle = QStringLiteral("Pressure");
    legend.m_nLabelCount = 5;
    legend.m_nNumericalFormat = 1;
    legend.m_nFloatingPoint = 2;
    legend.m_sizeColorbar = QSize(30, 250);
    legend.m_bLabelVisible = false;
    legend.m_bOutline = true;
    legend.m_nDrawableId = 9;
    return legend;
}

} // namespace

// Qt Test runs initTestCase() first and then the slots in the order declared, feeding each test
// from the _data slot of the same name where there is one. The tests build their own annotation,
// view and dialog on the stack, in that order, so the dialog goes before what it points to. The
// legend painter is different: it is set through a static call and shared by the whole process, so
// a test that counts layouts has to install its counter and take it out again.
class TestAnnotationEditors : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textEditorForm();
    void textSetData_data();
    void textSetData();
    void textTypingRepaintsAtEveryKeystroke();
    void textBackgroundChoice();
    void textColourAndFontDialogs();
    void textCancelRestoresBytes_data();
    void textCancelRestoresBytes();
    void textOkWithEmptyText();
    void textModifyRunsTheEditor();
    void legendEditorForm();
    void legendSetDataChangesNothing_data();
    void legendSetDataChangesNothing();
    void legendFields();
    void legendSpinBoxesClamp();
    void legendEyes();
    void legendDialogs();
    void legendCancelAndOk();
    void images();
};

// textModifyRunsTheEditor() rests on the install below: it calls Modify() on the annotation itself
// and expects the dialog to open.
void TestAnnotationEditors::initTestCase()
{
    // A steady text cursor keeps the dialog images alike from run to run.
    QApplication::setCursorFlashTime(0);
    // What a view does at start-up: text annotations edit in their dialog.
    CTextAnnotationEditor::install();
}

// Looks at the dialog as constructed, with no SetData(). The object names matter beyond this test,
// since the others find their widgets by them.
void TestAnnotationEditors::textEditorForm()
{
    CAnnotationTextModify dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("CAnnotationTextModify"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Modify Text Annotation"));
    QCOMPARE(dialog.size(), QSize(297, 192));
    QVERIFY(!dialog.windowIcon().isNull());
    QCOMPARE(child<QLineEdit>(&dialog, "m_pTextE")->placeholderText(), QStringLiteral("Enter Text"));
    auto* background = child<QComboBox>(&dialog, "m_pBackgroundCB");
    QCOMPARE(background->count(), 3);
    QCOMPARE(background->itemText(1), QStringLiteral("Solid"));
    for (const char* name : {"m_pTextColorB", "m_pTextFontB", "m_pBackgroundColorB"}) {
        auto* button = child<QPushButton>(&dialog, name);
        QVERIFY(button->isFlat() && button->text().isEmpty() && !button->icon().isNull());
        QCOMPARE(button->minimumSize(), QSize(28, 28));
        QCOMPARE(button->maximumSize(), QSize(28, 28));
    }
    // Tab order.
    QStringList order;
    // The focus chain is a ring that also holds widgets which take no focus, such as labels and
    // the dialog itself; the inner loop steps over those. It comes to an end because the text
    // field, at least, accepts focus.
    QWidget* w = child<QLineEdit>(&dialog, "m_pTextE");
    for (int i = 0; i < 7; ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    QCOMPARE(order, (QStringList{"m_pTextE", "m_pTextColorB", "m_pTextFontB", "m_pBackgroundCB",
                                 "m_pBackgroundColorB", "m_pCancelB", "m_pOKB"}));
}

// The annotation has two independent flags but the combo box shows one choice: 0 for none, 1 for
// solid, 2 for outline. The last row is the combination that the combo box cannot show.
void TestAnnotationEditors::textSetData_data()
{
    QTest::addColumn<bool>("solid");
    QTest::addColumn<bool>("outline");
    QTest::addColumn<int>("index");
    QTest::newRow("no background") << false << false << 0;
    QTest::newRow("solid") << true << false << 1;
    QTest::newRow("outline") << false << true << 2;
    QTest::newRow("both flags: solid wins") << true << true << 1;
}

// Filling the dialog changes nothing but the selection outline.
void TestAnnotationEditors::textSetData()
{
    QFETCH(bool, solid);
    QFETCH(bool, outline);
    QFETCH(int, index);
    CAnnotationText text = sampleText();
    text.m_bBackground = solid;
    text.m_bOutline = outline;
    CAnnotationView view(&text);
    CAnnotationTextModify dialog;
    // Copied before SetData(), with only the highlight taken off. Comparing the saved bytes then
    // proves that filling the widgets wrote nothing back: in the row with both flags the combo box
    // shows index 1, yet m_bOutline must still be true.
    CAnnotationText expected = text;
    expected.m_bHighlighted = false;
    dialog.SetData(&view, &text);
    QCOMPARE(text.saveToByteArray(), expected.saveToByteArray());
    QCOMPARE(child<QComboBox>(&dialog, "m_pBackgroundCB")->currentIndex(), index);
    QCOMPARE(child<QLineEdit>(&dialog, "m_pTextE")->text(), QStringLiteral("Inlet"));
    // Exactly one request, for the highlight that went; filling the fields must not add more.
    QCOMPARE(view.m_immediate, QList<bool>{true});
}

// The view has to be shown and exposed first, because repaint() on a hidden widget paints nothing
// and the paint count would not move.
void TestAnnotationEditors::textTypingRepaintsAtEveryKeystroke()
{
    CAnnotationText text = sampleText();
    CAnnotationView view(&text);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    CAnnotationTextModify dialog;
    dialog.SetData(&view, &text);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Drops the request and the text that SetData() logged, so the lists hold the keystrokes
    // alone.
    view.m_immediate.clear();
    view.m_texts.clear();
    const int paints = view.m_nPaints;
    const QRect frameBefore = text.getRect();

    auto* edit = child<QLineEdit>(&dialog, "m_pTextE");
    edit->setFocus();
    // Moves the cursor without changing the text, so it must cause no redraw; the lists below have
    // no entry for it.
    QTest::keyClick(edit, Qt::Key_End);
    // Sent as two separate keys: the space gives "Inlet ", the digit "Inlet 2", and the Backspace
    // after them "Inlet " again, which makes three changes.
    QTest::keyClicks(edit, QStringLiteral(" 2"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(view.m_texts, (QStringList{"Inlet ", "Inlet 2", "Inlet "}));
    QCOMPARE(view.m_immediate, (QList<bool>{true, true, true}));
    QCOMPARE(view.m_nPaints, paints + 3); // repainted at once, each time
    QCOMPARE(text.m_sText, QStringLiteral("Inlet "));
    // Only the trailing space is left of the typing, and even that must widen the frame.
    QVERIFY(text.getRect().width() > frameBefore.width()); // laid out again
}

void TestAnnotationEditors::textBackgroundChoice()
{
    CAnnotationText text = sampleText();
    text.m_bOutline = true; // both flags: opens on "Solid"
    CAnnotationView view(&text);
    CAnnotationTextModify dialog;
    dialog.SetData(&view, &text);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* combo = child<QComboBox>(&dialog, "m_pBackgroundCB");
    QCOMPARE(combo->currentText(), QStringLiteral("Solid"));
    view.m_immediate.clear();
    combo->setFocus();
    // Down goes from index 1 to 2 and has to clear one flag as well as set the other. Home then
    // goes to index 0, which clears both.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), QStringLiteral("Outline"));
    QVERIFY(!text.m_bBackground && text.m_bOutline);
    QTest::keyClick(combo, Qt::Key_Home);
    QVERIFY(!text.m_bBackground && !text.m_bOutline);
    QCOMPARE(view.m_immediate, (QList<bool>{true, true}));
}

void TestAnnotationEditors::textColourAndFontDialogs()
{
    CAnnotationText text = sampleText();
    // A pattern other than the sample's solid one, so a handler that built a fresh solid brush
    // from the chosen colour would fail the comparison of whole brushes below.
    text.m_brushBackground = QBrush(QColor(10, 10, 10), Qt::Dense3Pattern);
    CAnnotationView view(&text);
    CAnnotationTextModify dialog;
    dialog.SetData(&view, &text);
    dialog.show();
    // From here the count goes 1 for the text colour, still 1 after the rejected dialog, 2 for the
    // background and 3 for the font.
    view.m_immediate.clear();

    // Text colour: accepted, then a rejected dialog changes nothing.
    QColor offered;
    // Armed before the click, which returns only once the dialog has closed. That is why the
    // action may write to a local by reference and why the results can be compared on the lines
    // right after the click.
    answerModal<QColorDialog>([&](QColorDialog* colors) {
        offered = colors->currentColor();
        QVERIFY(colors->testOption(QColorDialog::DontUseNativeDialog));
        colors->setCurrentColor(QColor(0, 90, 200));
        colors->accept();
    });
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pTextColorB"), Qt::LeftButton);
    QCOMPARE(offered, QColor(160, 0, 0));
    QCOMPARE(text.m_color, QColor(0, 90, 200));
    QCOMPARE(view.m_immediate.size(), 1);
    answerModal<QColorDialog>([](QColorDialog* colors) {
        // Another colour is picked before rejecting, so the editor has to heed the dialog's result
        // and not just read its current colour.
        colors->setCurrentColor(Qt::green);
        colors->reject();
    });
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pTextColorB"), Qt::LeftButton);
    QCOMPARE(text.m_color, QColor(0, 90, 200));
    QCOMPARE(view.m_immediate.size(), 1);

    // Background colour: the brush keeps its pattern.
    answerModal<QColorDialog>([&](QColorDialog* colors) {
        offered = colors->currentColor();
        colors->setCurrentColor(QColor(250, 240, 0));
        colors->accept();
    });
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pBackgroundColorB"), Qt::LeftButton);
    QCOMPARE(offered, QColor(10, 10, 10));
    QCOMPARE(text.m_brushBackground, QBrush(QColor(250, 240, 0), Qt::Dense3Pattern));
    QCOMPARE(view.m_immediate.size(), 2);

    // Font: stored and laid out again.
    const QFont bigger(QStringLiteral("DejaVu Serif"), 30, QFont::Bold);
    answerModal<QFontDialog>([&](QFontDialog* fonts) {
        QVERIFY(fonts->testOption(QFontDialog::DontUseNativeDialog));
        fonts->setCurrentFont(bigger);
        fonts->accept();
    });
    // m_size comes from the layout, so its growth from 12 to 30 points shows that the text was
    // measured again and not merely given a new font.
    const int heightBefore = text.m_size.height();
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pTextFontB"), Qt::LeftButton);
    QCOMPARE(text.m_font.family(), bigger.family());
    QCOMPARE(text.m_font.pointSize(), 30);
    QVERIFY(text.m_size.height() > heightBefore);
    QCOMPARE(view.m_immediate.size(), 3);
}

void TestAnnotationEditors::textCancelRestoresBytes_data()
{
    QTest::addColumn<bool>("escape");
    // False clicks the Cancel button, true presses Escape, which QDialog turns into reject().
    // Restoring must therefore work for any rejection, not just for the button.
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

void TestAnnotationEditors::textCancelRestoresBytes()
{
    QFETCH(bool, escape);
    CAnnotationText text = sampleText();
    // Taken before SetData() switches the highlight off, so matching these bytes later means going
    // back to the state before the editor was opened.
    const QByteArray before = text.saveToByteArray();
    CAnnotationView view(&text);
    CAnnotationTextModify dialog;
    dialog.SetData(&view, &text);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_pTextE"), QStringLiteral(" outlet"));
    // Set from code rather than by a key, which emits currentIndexChanged but not activated; the
    // editor has to follow the former.
    child<QComboBox>(&dialog, "m_pBackgroundCB")->setCurrentIndex(2);
    answerModal<QFontDialog>([](QFontDialog* fonts) {
        fonts->setCurrentFont(QFont(QStringLiteral("DejaVu Serif"), 28));
        fonts->accept();
    });
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pTextFontB"), Qt::LeftButton);
    // Proves that the edits reached the annotation; without this the comparison after Cancel could
    // pass with nothing to restore.
    QVERIFY(text.saveToByteArray() != before);

    // Leaves only what closing the dialog asks for: one immediate redraw.
    view.m_immediate.clear();
    if (escape)
        QTest::keyClick(&dialog, Qt::Key_Escape);
    else
        QTest::mouseClick(child<QPushButton>(&dialog, "m_pCancelB"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(text.saveToByteArray(), before);
    QVERIFY(text.m_bHighlighted); // the selection outline comes back too
    QCOMPARE(view.m_immediate, QList<bool>{true});
}

// Presses OK twice: with an empty text it is refused and editing goes on, with a new text it
// closes the dialog.
void TestAnnotationEditors::textOkWithEmptyText()
{
    CAnnotationText text = sampleText();
    CAnnotationView view(&text);
    CAnnotationTextModify dialog;
    dialog.SetData(&view, &text);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = child<QLineEdit>(&dialog, "m_pTextE");
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    // The empty text does go into the annotation while typing; it is only OK that turns it down.
    QCOMPARE(text.m_sText, QString());

    // A critical message without parent, OK alone.
    {
        // Lives for this block only, around the refused click; the accepted OK further down runs
        // without it.
        CDocumentGuiRecorder box;
        QTest::mouseClick(child<QPushButton>(&dialog, "m_pOKB"), Qt::LeftButton);
        QCOMPARE(box.m_kind, QStringLiteral("critical"));
        QCOMPARE(box.m_title, QStringLiteral("Input Error"));
        QCOMPARE(box.m_text, QStringLiteral("Please enter the annotation text"));
    }
    QVERIFY(dialog.isVisible());
    // Still in the editing state: the highlight returns only when the dialog closes, as checked
    // after the second OK.
    QVERIFY(!text.m_bHighlighted);

    QTest::keyClicks(edit, QStringLiteral("Outlet"));
    view.m_immediate.clear();
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pOKB"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(text.m_sText, QStringLiteral("Outlet"));
    QVERIFY(text.m_bHighlighted);
    QCOMPARE(view.m_immediate, QList<bool>{true});
}

// Goes in through the annotation's own Modify(), which blocks until the dialog closes and returns
// true for OK and false for Cancel. The answer is therefore armed before each call.
void TestAnnotationEditors::textModifyRunsTheEditor()
{
    CAnnotationText text = sampleText();
    CAnnotationView view(&text);
    answerModal<CAnnotationTextModify>([](CAnnotationTextModify* dialog) {
        QVERIFY(!dialog->parentWidget());
        // No End key is needed: QLineEdit leaves its cursor behind the text it was given, so "!"
        // lands at the end of "Inlet".
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("m_pTextE")), QStringLiteral("!"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("m_pOKB")), Qt::LeftButton);
    });
    QVERIFY(text.Modify(&view));
    QCOMPARE(text.m_sText, QStringLiteral("Inlet!"));

    answerModal<CAnnotationTextModify>([](CAnnotationTextModify* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("m_pTextE")), QStringLiteral("??"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("m_pCancelB")), Qt::LeftButton);
    });
    // Cancel goes back to the text this second dialog opened with, "Inlet!", not to the "Inlet" of
    // the start.
    QVERIFY(!text.Modify(&view));
    QCOMPARE(text.m_sText, QStringLiteral("Inlet!"));
}

void TestAnnotationEditors::legendEditorForm()
{
    CAnnotationColormapModify dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("CAnnotationColormapModify"));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Modify Colormap Annotation"));
    QCOMPARE(dialog.size(), QSize(324, 355));
    QCOMPARE(child<QLineEdit>(&dialog, "m_pTextE")->placeholderText(), QStringLiteral("Use Variable Name"));
    // The lowest and highest value of each spin box; only the digits may be 0.
    // legendSpinBoxesClamp() drives the same ranges against the legend.
    const struct { const char* name; int low, high; } spins[] = {
        {"m_pLabelE", 1, 100}, {"m_pFloatingPointE", 0, 99}, {"m_pColorbarWidthE", 1, 5000},
        {"m_pColorbarHeightE", 1, 5000}};
    for (const auto& s : spins) {
        auto* spin = child<QSpinBox>(&dialog, s.name);
        QCOMPARE(spin->minimum(), s.low);
        QCOMPARE(spin->maximum(), s.high);
    }
    QCOMPARE(child<QComboBox>(&dialog, "m_pNumericalFormatCB")->itemText(1), QStringLiteral("Exponential"));
    QCOMPARE(child<QLabel>(&dialog, "m_pNumericalFormatT")->text(), QStringLiteral("Numerical\nFormat"));
    QCOMPARE(child<QPushButton>(&dialog, "m_pHeadlineVisibleB")->toolTip(), QStringLiteral("Show / hide headline"));
    // QWIDGETSIZE_MAX is Qt's value for no limit, so this button may grow, while the label eye
    // next checked is held to 28 pixels.
    QCOMPARE(child<QPushButton>(&dialog, "m_pHeadlineVisibleB")->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    QCOMPARE(child<QPushButton>(&dialog, "m_pLabelVisibleB")->maximumSize(), QSize(28, 28));
    // No legend has been set yet, so this is the icon the eye has from construction.
    QCOMPARE(iconImage(child<QPushButton>(&dialog, "m_pLabelVisibleB")->icon()),
             iconImage(QIcon(QStringLiteral(":/Icons/visible.png"))));
}

// The numbers carry LL because Qt Test checks the type of each value against its column at run
// time, and these columns are qint64.
void TestAnnotationEditors::legendSetDataChangesNothing_data()
{
    QTest::addColumn<qint64>("labels");
    QTest::addColumn<qint64>("digits");
    QTest::addColumn<int>("format");
    QTest::newRow("sample legend") << 5LL << 2LL << 1;
    // Zero labels lie below the spin box's minimum of 1: the box shows 1 while the legend must
    // keep its 0.
    QTest::newRow("no labels, outside the spin box") << 0LL << 0LL << 0;
    QTest::newRow("format 7 shows as exponential") << 100LL << 99LL << 7;
}

void TestAnnotationEditors::legendSetDataChangesNothing()
{
    QFETCH(qint64, labels);
    QFETCH(qint64, digits);
    QFETCH(int, format);
    SLayoutCounter counter;
    // Installed before SetData(), so a layout caused by filling the fields would be counted.
    CAnnotationColormap::setLegendPainter(&counter);
    CAnnotationColormap legend = sampleLegend();
    legend.m_nLabelCount = labels;
    legend.m_nFloatingPoint = digits;
    legend.m_nNumericalFormat = format;
    const QByteArray before = legend.saveToByteArray();
    CAnnotationView view(&legend);
    CAnnotationColormapModify dialog;
    dialog.SetData(&view, &legend);
    // Taken out before the first comparison, since a failing QCOMPARE returns from the test at
    // once and the counter lives on this stack.
    CAnnotationColormap::setLegendPainter(nullptr);
    // Catches a value that a widget adjusted and wrote back: 0 labels must not become 1, nor
    // format 7 become 1.
    QCOMPARE(legend.saveToByteArray(), before);
    QCOMPARE(counter.layouts, 0);
    QCOMPARE(view.m_immediate, QList<bool>{true});
    QCOMPARE(child<QLineEdit>(&dialog, "m_pTextE")->text(), QStringLiteral("Pressure"));
    QCOMPARE(child<QSpinBox>(&dialog, "m_pLabelE")->value(), int(qMax<qint64>(labels, 1)));
    QCOMPARE(child<QSpinBox>(&dialog, "m_pFloatingPointE")->value(), int(digits));
    // Any format but 0 is shown as index 1, so both 1 and 7 give 1.
    QCOMPARE(child<QComboBox>(&dialog, "m_pNumericalFormatCB")->currentIndex(), format ? 1 : 0);
    QCOMPARE(child<QSpinBox>(&dialog, "m_pColorbarHeightE")->value(), 250);
    QCOMPARE(child<QComboBox>(&dialog, "m_pBackgroundCB")->currentIndex(), 2);
    QCOMPARE(iconImage(child<QPushButton>(&dialog, "m_pLabelVisibleB")->icon()),
             iconImage(QIcon(QStringLiteral(":/Icons/novisible.ico"))));
}

// Each field goes into the legend, lays it out and repaints the view.
void TestAnnotationEditors::legendFields()
{
    SLayoutCounter counter;
    CAnnotationColormap::setLegendPainter(&counter);
    CAnnotationColormap legend = sampleLegend();
    CAnnotationView view(&legend);
    CAnnotationColormapModify dialog;
    dialog.SetData(&view, &legend);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    view.m_immediate.clear();

    // Five characters, each a change of its own, hence the five layouts below.
    QTest::keyClicks(child<QLineEdit>(&dialog, "m_pTextE"), QStringLiteral(" [Pa]"));
    QCOMPARE(legend.m_sTitle, QStringLiteral("Pressure [Pa]"));
    QCOMPARE(counter.layouts, 5);

    auto* labels = child<QSpinBox>(&dialog, "m_pLabelE");
    labels->setFocus();
    QTest::keyClick(labels, Qt::Key_Up);
    QCOMPARE(legend.m_nLabelCount, 6LL);
    auto* digits = child<QSpinBox>(&dialog, "m_pFloatingPointE");
    digits->setFocus();
    QTest::keyClick(digits, Qt::Key_Down);
    QCOMPARE(legend.m_nFloatingPoint, 1LL);
    auto* width = child<QSpinBox>(&dialog, "m_pColorbarWidthE");
    width->setFocus();
    width->selectAll();
    // With the old 30 selected, the first key gives 5 and the second 55. Both lie within 1 to
    // 5000, so the width is stored twice on the way.
    QTest::keyClicks(width, QStringLiteral("55"));
    QCOMPARE(legend.m_sizeColorbar, QSize(55, 250));
    auto* height = child<QSpinBox>(&dialog, "m_pColorbarHeightE");
    height->setFocus();
    // Page Up moves a spin box by ten steps in one change: 250 becomes 260 with a single layout.
    QTest::keyClick(height, Qt::Key_PageUp);
    QCOMPARE(legend.m_sizeColorbar, QSize(55, 260));
    auto* format = child<QComboBox>(&dialog, "m_pNumericalFormatCB");
    format->setFocus();
    QTest::keyClick(format, Qt::Key_Up);
    QCOMPARE(legend.m_nNumericalFormat, 0);
    const int layouts = counter.layouts;
    QCOMPARE(layouts, 5 + 1 + 1 + 2 + 1 + 1); // "55" is two keystrokes

    // The background choice sets the flags without a new layout.
    auto* background = child<QComboBox>(&dialog, "m_pBackgroundCB");
    background->setFocus();
    QTest::keyClick(background, Qt::Key_Up);
    QVERIFY(legend.m_bBackground && !legend.m_bOutline);
    QCOMPARE(counter.layouts, layouts);
    // Eleven layouts came with eleven redraws, and the background choice adds a twelfth redraw
    // without a layout.
    QCOMPARE(view.m_immediate.size(), layouts + 1);
    QVERIFY(!view.m_immediate.contains(false));
    CAnnotationColormap::setLegendPainter(nullptr);
}

void TestAnnotationEditors::legendSpinBoxesClamp()
{
    CAnnotationColormap legend = sampleLegend();
    CAnnotationView view(&legend);
    CAnnotationColormapModify dialog;
    dialog.SetData(&view, &legend);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    const struct { const char* name; int low, high; } spins[] = {
        {"m_pLabelE", 1, 100}, {"m_pFloatingPointE", 0, 99}, {"m_pColorbarWidthE", 1, 5000},
        {"m_pColorbarHeightE", 1, 5000}};
    // Reads back from the legend, not the widget, the value a spin box controls. The name becomes
    // a QByteArray so that == compares characters and not pointers; a name matching none of the
    // three gives the height. Returning qint64 for all gives QCOMPARE the same type on both sides.
    const auto field = [&](const char* name) -> qint64 {
        const QByteArray n(name);
        if (n == "m_pLabelE")
            return legend.m_nLabelCount;
        if (n == "m_pFloatingPointE")
            return legend.m_nFloatingPoint;
        if (n == "m_pColorbarWidthE")
            return legend.m_sizeColorbar.width();
        return legend.m_sizeColorbar.height();
    };
    for (const auto& s : spins) {
        auto* spin = child<QSpinBox>(&dialog, s.name);
        spin->setFocus();
        // Far outside the range on purpose: for the labels 1100 becomes 100 here, and further down
        // -999 becomes 1. The arrow key after each shows that the value stops at the end and does
        // not wrap round.
        spin->setValue(s.high + 1000);
        QCOMPARE(field(s.name), qint64(s.high));
        QTest::keyClick(spin, Qt::Key_Up);
        QCOMPARE(field(s.name), qint64(s.high));
        spin->setValue(s.low - 1000);
        QCOMPARE(field(s.name), qint64(s.low));
        QTest::keyClick(spin, Qt::Key_Down);
        QCOMPARE(field(s.name), qint64(s.low));
        // Typed digits past the maximum are refused.
        spin->selectAll();
        // For the labels this types "1009": 1, 10 and 100 are taken, the 9 would make 1009 and is
        // dropped, so the legend ends at 100. It starts from the minimum, so reaching the maximum
        // shows the typing worked.
        QTest::keyClicks(spin, QString::number(s.high) + QStringLiteral("9"));
        QCOMPARE(field(s.name), qint64(s.high));
    }
}

void TestAnnotationEditors::legendEyes()
{
    SLayoutCounter counter;
    CAnnotationColormap::setLegendPainter(&counter);
    CAnnotationColormap legend = sampleLegend();
    CAnnotationView view(&legend);
    CAnnotationColormapModify dialog;
    dialog.SetData(&view, &legend);
    dialog.show();
    const QImage shown = iconImage(QIcon(QStringLiteral(":/Icons/visible.png")));
    const QImage hidden = iconImage(QIcon(QStringLiteral(":/Icons/novisible.ico")));
    // Two icons that failed to load would both be null images and compare equal, and the checks
    // below would then tell nothing apart.
    QVERIFY(shown != hidden && !hidden.isNull());
    auto* headline = child<QPushButton>(&dialog, "m_pHeadlineVisibleB");
    auto* labels = child<QPushButton>(&dialog, "m_pLabelVisibleB");
    QCOMPARE(iconImage(headline->icon()), shown);

    // The two eyes start in opposite states, so the clicks cover both directions: the headline is
    // switched off and on again, the labels on. Each click flips one flag, swaps the icon and
    // costs one layout.
    QTest::mouseClick(headline, Qt::LeftButton);
    QVERIFY(!legend.m_bTitleVisible);
    QCOMPARE(iconImage(headline->icon()), hidden);
    QTest::mouseClick(labels, Qt::LeftButton);
    QVERIFY(legend.m_bLabelVisible);
    QCOMPARE(iconImage(labels->icon()), shown);
    QTest::mouseClick(headline, Qt::LeftButton);
    QVERIFY(legend.m_bTitleVisible);
    QCOMPARE(counter.layouts, 3);
    // The list was not cleared here: one request from SetData() and one for each of the three
    // clicks.
    QCOMPARE(view.m_immediate.size(), 1 + 3);
    CAnnotationColormap::setLegendPainter(nullptr);
}

void TestAnnotationEditors::legendDialogs()
{
    CAnnotationColormap legend = sampleLegend();
    CAnnotationView view(&legend);
    CAnnotationColormapModify dialog;
    dialog.SetData(&view, &legend);
    dialog.show();
    // Only arms the answer; the click that follows opens the dialog. The colour is captured by
    // value because this helper has returned before the timer fires.
    const auto pickColor = [](QColor color) {
        answerModal<QColorDialog>([color](QColorDialog* colors) {
            colors->setCurrentColor(color);
            colors->accept();
        });
    };
    const auto pickFont = [](QFont font) {
        answerModal<QFontDialog>([font](QFontDialog* fonts) {
            fonts->setCurrentFont(font);
            fonts->accept();
        });
    };
    pickColor(QColor(200, 0, 0));
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pTextColorB"), Qt::LeftButton);
    QCOMPARE(legend.m_colorTitle, QColor(200, 0, 0));
    pickColor(QColor(0, 0, 200));
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pLabelColorB"), Qt::LeftButton);
    QCOMPARE(legend.m_colorLabel, QColor(0, 0, 200));
    pickColor(QColor(1, 2, 3));
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pBackgroundColorB"), Qt::LeftButton);
    QCOMPARE(legend.m_brushBackground.color(), QColor(1, 2, 3));
    QCOMPARE(legend.m_brushBackground.style(), Qt::SolidPattern);
    pickFont(QFont(QStringLiteral("DejaVu Serif"), 21));
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pTextFontB"), Qt::LeftButton);
    QCOMPARE(legend.m_fontTitle.pointSize(), 21);
    pickFont(QFont(QStringLiteral("DejaVu Sans Mono"), 8));
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pLabelFontB"), Qt::LeftButton);
    QCOMPARE(legend.m_fontLabel.pointSize(), 8);
    // The label font must not spill over into the title font set just before.
    QCOMPARE(legend.m_fontTitle.pointSize(), 21);
    // SetData()'s own request and one for each accepted dialog: three colours and two fonts.
    QCOMPARE(view.m_immediate.size(), 1 + 5);

    // A rejected font dialog changes nothing.
    answerModal<QFontDialog>([](QFontDialog* fonts) { fonts->reject(); });
    QTest::mouseClick(child<QPushButton>(&dialog, "m_pLabelFontB"), Qt::LeftButton);
    QCOMPARE(legend.m_fontLabel.pointSize(), 8);
    QCOMPARE(view.m_immediate.size(), 1 + 5);
}

void TestAnnotationEditors::legendCancelAndOk()
{
    CAnnotationColormap legend = sampleLegend();
    // The state before either dialog; the first block has to come back to it after changing a
    // title, a size, a visibility flag and the background.
    const QByteArray before = legend.saveToByteArray();
    CAnnotationView view(&legend);
    {
        CAnnotationColormapModify dialog;
        dialog.SetData(&view, &legend);
        dialog.show();
        QTest::keyClicks(child<QLineEdit>(&dialog, "m_pTextE"), QStringLiteral("!"));
        child<QSpinBox>(&dialog, "m_pColorbarWidthE")->setValue(400);
        QTest::mouseClick(child<QPushButton>(&dialog, "m_pLabelVisibleB"), Qt::LeftButton);
        child<QComboBox>(&dialog, "m_pBackgroundCB")->setCurrentIndex(0);
        QVERIFY(legend.saveToByteArray() != before);
        QTest::mouseClick(child<QPushButton>(&dialog, "m_pCancelB"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(legend.saveToByteArray(), before);
    }
    {
        // A new dialog on the restored legend, which is why the height is expected to be 250 again
        // next to the new width of 400.
        CAnnotationColormapModify dialog;
        dialog.SetData(&view, &legend);
        dialog.show();
        child<QSpinBox>(&dialog, "m_pColorbarWidthE")->setValue(400);
        view.m_immediate.clear();
        QTest::mouseClick(child<QPushButton>(&dialog, "m_pOKB"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(legend.m_sizeColorbar, QSize(400, 250));
        // The width was already in the legend when the list was cleared, so this one request comes
        // from OK itself.
        QCOMPARE(view.m_immediate, QList<bool>{true});
    }
}

void TestAnnotationEditors::images()
{
    CAnnotationText text = sampleText();
    CAnnotationView view(&text);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    CAnnotationTextModify textDialog;
    textDialog.SetData(&view, &text);
    textDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&textDialog));
    QTest::keyClicks(child<QLineEdit>(&textDialog, "m_pTextE"), QStringLiteral(" boundary"));
    child<QComboBox>(&textDialog, "m_pBackgroundCB")->setCurrentIndex(2);
    // Grabbed while the dialog is still open, as is the view after it, so the view's picture has
    // the edited text and outline but not the selection highlight.
    ORVEL_COMPARE_IMAGE(textDialog.grab().toImage(), "dialogs", QStringLiteral("annotationtextmodify"), 24,
                        120);
    ORVEL_COMPARE_IMAGE(view.grab().toImage(), "dialogs", QStringLiteral("annotationview"), 24, 60);

    CAnnotationColormap legend = sampleLegend();
    // Never shown or grabbed; it is there because SetData() takes a view to redraw.
    CAnnotationView legendView(&legend);
    CAnnotationColormapModify legendDialog;
    legendDialog.SetData(&legendView, &legend);
    legendDialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&legendDialog));
    ORVEL_COMPARE_IMAGE(legendDialog.grab().toImage(), "dialogs", QStringLiteral("annotationcolormapmodify"), 24,
                        120);
}

// Creates a QApplication, which the widgets here need. The moc file is included below because the
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestAnnotationEditors)
#include "tst_annotationeditors.moc"
