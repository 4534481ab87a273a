// Ui_CForcingDataDock: the force overlap dock's widgets, built in code.
#include "modules/nubra/docks/forcingdatadockform.h"

#include "dialogs/lineedit.h"
#include "modules/nubra/docks/internal/rangegridform.h"
#include "modules/nubra/internal/nubraresources.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolButton>

namespace {

// Sets the object name and hands the same pointer back with its own type, so a widget, action or
// layout can be created, named and stored in one expression. The names matter: connectSlotsByName
// at the end of setupUi matches them against the dock's slots.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* boldLabel(QWidget* parent, const char* name)
{
    auto* label = named(new QLabel(parent), name);
    // QWidget::font() gives no way to alter the label's font in place, so a copy is changed and
    // set back.
    QFont font = label->font();
    font.setBold(true);
    font.setWeight(75);
    label->setFont(font);
    return label;
}

QPushButton* colorButton(QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/Icons/color.png")));
    return button;
}

// MenuButtonPopup gives the button a separate arrow for its menu, while a click on the rest of the
// button stays an ordinary click. setupUi overrides this mode for the second side.
QToolButton* displayButton(QWidget* parent, const char* name)
{
    auto* button = named(new QToolButton(parent), name);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    return button;
}

QToolButton* zoneButton(QWidget* parent, const char* name)
{
    auto* button = named(new QToolButton(parent), name);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // With InstantPopup a click anywhere on the button opens its menu, so the button itself acts
    // as the chooser.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return button;
}

QComboBox* faceBox(QWidget* parent, const char* name)
{
    auto* box = named(new QComboBox(parent), name);
    // Adds six blank entries, one per face, because retranslateUi fills in the texts by index and
    // setItemText does nothing for an index that does not exist. The first addItem moves the
    // current index from -1 to 0; no slot of the dock hears it, as the connections are made later.
    for (int face = 0; face < 6; ++face)
        box->addItem(QString());
    return box;
}

QAction* displayAction(QObject* parent, const char* name, const char* icon)
{
    auto* action = named(new QAction(parent), name);
    action->setIcon(QIcon(QString::fromLatin1(icon)));
    return action;
}

// A row with the widget centred between two spacers.
QHBoxLayout* centred(QWidget* widget, const char* name)
{
    // The row starts without a parent and gets one when it is passed to addLayout. The two
    // expanding spacers share the spare width equally, which keeps the widget in the middle.
    auto* row = named(new QHBoxLayout(), name);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return row;
}

// Lets both spin boxes of a row step faster while an arrow is held down, which helps with long
// index ranges.
void accelerate(const SRangeRow& row)
{
    row.start->setAccelerated(true);
    row.end->setAccelerated(true);
}

} // namespace

// Touches only the dock itself and none of the form's members, so it can run before setupUi.
// setupUi calls it again, which also sets the size back to 409 by 729. An object name that is
// already set is kept.
void Ui_CForcingDataDock::setupDock(QDockWidget* CForcingDataDock)
{
    if (CForcingDataDock->objectName().isEmpty())
        CForcingDataDock->setObjectName(QStringLiteral("CForcingDataDock"));
    CForcingDataDock->resize(409, 729);
    // DockWidgetClosable is left out, so the title bar has no close button; the form brings its
    // own Close button.
    CForcingDataDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    CForcingDataDock->setWindowTitle(QCoreApplication::translate("CForcingDataDock", "Force Overlap"));
}

void Ui_CForcingDataDock::setupUi(QDockWidget* CForcingDataDock)
{
    // Must come before the icons below: a :/Icons path can only be resolved once the resource
    // holding it is registered.
    registerNubraResources();
    setupDock(CForcingDataDock);

    // The actions are children of the dock, not of a button, so that connectSlotsByName, which
    // searches the dock's descendants, finds them.
    actionChoose1 = named(new QAction(CForcingDataDock), "actionChoose1");
    actionChoose2 = named(new QAction(CForcingDataDock), "actionChoose2");
    actionOutline1 = displayAction(CForcingDataDock, "actionOutline1", ":/Icons/display-outline.png");
    actionWireframe1 = displayAction(CForcingDataDock, "actionWireframe1", ":/Icons/display-wire.ico");
    actionShaded1 = displayAction(CForcingDataDock, "actionShaded1", ":/Icons/display-shade.ico");
    actionShadedWireframe1 = displayAction(CForcingDataDock, "actionShadedWireframe1", ":/Icons/display-shadewire.ico");
    actionOutline2 = displayAction(CForcingDataDock, "actionOutline2", ":/Icons/display-outline.png");
    actionWireframe2 = displayAction(CForcingDataDock, "actionWireframe2", ":/Icons/display-wire.ico");
    actionShaded2 = displayAction(CForcingDataDock, "actionShaded2", ":/Icons/display-shade.ico");
    actionShadedWireframe2 = displayAction(CForcingDataDock, "actionShadedWireframe2", ":/Icons/display-shadewire.ico");

    // Created without a parent; setWidget near the end makes it a child of the dock.
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    QWidget* contents = dockWidgetContents;
    gridLayout = named(new QGridLayout(contents), "gridLayout");

    m_pPriorityT = named(new QLabel(contents), "m_pPriorityT");
    // The grid has seven columns: captions start in column 0, and editors start in column 3 and
    // span four, up to column 6.
    gridLayout->addWidget(m_pPriorityT, 0, 0);
    m_pPriorityE = named(new QSpinBox(contents), "m_pPriorityE");
    // The range starts at -1 so the box can also show the value getPriority gives when the bound
    // overlaps differ.
    m_pPriorityE->setRange(-1, 99);
    gridLayout->addWidget(m_pPriorityE, 0, 3, 1, 4);

    m_pOverlapMethodT = named(new QLabel(contents), "m_pOverlapMethodT");
    gridLayout->addWidget(m_pOverlapMethodT, 1, 0, 1, 2);
    m_pOverlapMethodCB = named(new QComboBox(contents), "m_pOverlapMethodCB");
    gridLayout->addWidget(m_pOverlapMethodCB, 1, 3, 1, 4);

    m_pLogiT = named(new QLabel(contents), "m_pLogiT");
    gridLayout->addWidget(m_pLogiT, 2, 0, 1, 3);
    m_pLogiE = named(new QSpinBox(contents), "m_pLogiE");
    // The minimum of 0 is also the value shown as "None", through the special value text set in
    // retranslateUi.
    m_pLogiE->setRange(0, 10000);
    m_pLogiE->setValue(0);
    gridLayout->addWidget(m_pLogiE, 2, 3, 1, 4);

    m_pLmaxT = named(new QLabel(contents), "m_pLmaxT");
    gridLayout->addWidget(m_pLmaxT, 3, 0);
    m_pLmaxE = named(new CLineEdit(contents, Validator_Double), "m_pLmaxE");
    // Emptying the field brings back the "Default" placeholder.
    m_pLmaxE->setClearButtonEnabled(true);
    gridLayout->addWidget(m_pLmaxE, 3, 3, 1, 4);

    // Each side takes four grid rows: title, zone name, face and index range. Side 0 fills rows 4
    // to 7 and side 1 rows 8 to 11, so row 12 is the first free one for the swap button. A row
    // added to one side means moving the second start and all rows after it.
    const int firstRows[2] = {4, 8};
    for (int side = 0; side < 2; ++side) {
        const int row = firstRows[side];
        // Chooses both the object names and the members filled at the end of the pass. The two
        // choices must agree, or a slot would answer to a different widget than the one its member
        // points to.
        const bool one = side == 0;
        QLabel* title = boldLabel(contents, one ? "m_pZoneToKeepT" : "m_pZoneToSubtractT");
        gridLayout->addWidget(title, row, 0, 1, one ? 2 : 3);
        QPushButton* color = colorButton(contents, one ? "m_pColor1B" : "m_pColor2B");
        gridLayout->addWidget(color, row, 3, 1, 2);
        QToolButton* display = displayButton(contents, one ? "m_pDisplay1B" : "m_pDisplay2B");
        gridLayout->addWidget(display, row, 5);
        gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), row, 6);

        QLabel* nameCaption = named(new QLabel(contents), one ? "m_pName1T" : "m_pName2T");
        gridLayout->addWidget(nameCaption, row + 1, 0);
        QToolButton* name = zoneButton(contents, one ? "m_pName1TB" : "m_pName2TB");
        gridLayout->addWidget(name, row + 1, 3, 1, 4);

        QLabel* faceCaption = named(new QLabel(contents), one ? "m_pFace1T" : "m_pFace2T");
        gridLayout->addWidget(faceCaption, row + 2, 0);
        QComboBox* face = faceBox(contents, one ? "m_pFace1CB" : "m_pFace2CB");
        gridLayout->addWidget(face, row + 2, 3, 1, 4);

        QLabel* start = nullptr;
        QLabel* end = nullptr;
        // start and end go in as null and come back as the grid's two heading labels, which are
        // stored in the members below.
        QGridLayout* range = rangeGrid(contents, one ? "gridLayout_2" : "gridLayout_3", one ? "m_pStart1T" : "m_pStart2T",
                                       start, one ? "m_pEnd1T" : "m_pEnd2T", end);
        const SRangeRow m =
            one ? rangeRow(range, contents, 1, "m_pMDirection1T", "m_pMDirectionStart1E", "m_pMDirection1Slider",
                           "m_pMDirectionEnd1E", 40)
                : rangeRow(range, contents, 1, "m_pMDirection2T", "m_pMDirectionStart2E", "m_pMDirection2Slider",
                           "m_pMDirectionEnd2E", 40);
        const SRangeRow n =
            one ? rangeRow(range, contents, 2, "m_pNDirection1T", "m_pNDirectionStart1E", "m_pNDirection1Slider",
                           "m_pNDirectionEnd1E", 40)
                : rangeRow(range, contents, 2, "m_pNDirection2T", "m_pNDirectionStart2E", "m_pNDirection2Slider",
                           "m_pNDirectionEnd2E", 40);
        accelerate(m);
        accelerate(n);
        gridLayout->addLayout(range, row + 3, 0, 1, 7);

        (one ? m_pZoneToKeepT : m_pZoneToSubtractT) = title;
        (one ? m_pColor1B : m_pColor2B) = color;
        (one ? m_pDisplay1B : m_pDisplay2B) = display;
        (one ? m_pName1T : m_pName2T) = nameCaption;
        (one ? m_pName1TB : m_pName2TB) = name;
        (one ? m_pFace1T : m_pFace2T) = faceCaption;
        (one ? m_pFace1CB : m_pFace2CB) = face;
        (one ? m_pStart1T : m_pStart2T) = start;
        (one ? m_pEnd1T : m_pEnd2T) = end;
        // SRangeRow only carries the pointers out of rangeRow; they are copied into the side's
        // members here. Every member must be set before retranslateUi, which uses them without a
        // null check.
        if (one) {
            m_pMDirection1T = m.caption, m_pMDirectionStart1E = m.start, m_pMDirection1Slider = m.slider,
            m_pMDirectionEnd1E = m.end;
            m_pNDirection1T = n.caption, m_pNDirectionStart1E = n.start, m_pNDirection1Slider = n.slider,
            m_pNDirectionEnd1E = n.end;
        } else {
            m_pMDirection2T = m.caption, m_pMDirectionStart2E = m.start, m_pMDirection2Slider = m.slider,
            m_pMDirectionEnd2E = m.end;
            m_pNDirection2T = n.caption, m_pNDirectionStart2E = n.start, m_pNDirection2Slider = n.slider,
            m_pNDirectionEnd2E = n.end;
        }
    }
    // The zone to remove's display button opens its menu on a long press.
    m_pDisplay2B->setPopupMode(QToolButton::DelayedPopup);

    m_pSwapB = named(new QPushButton(contents), "m_pSwapB");
    m_pSwapB->setIcon(QIcon(QStringLiteral(":/Icons/swap.png")));
    m_pSwapB->setIconSize(QSize(40, 40));
    gridLayout->addLayout(centred(m_pSwapB, "horizontalLayout"), 12, 0, 1, 7);
    // This stretching row takes the spare height, so the editors stay packed at the top and Close
    // sits at the bottom.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 14, 0);
    m_pCloseB = named(new QPushButton(contents), "m_pCloseB");
    gridLayout->addLayout(centred(m_pCloseB, "horizontalLayout_2"), 15, 0, 1, 6);

    // Has to precede connectSlotsByName: only now do the contents and all widgets in them become
    // descendants of the dock.
    CForcingDataDock->setWidget(contents);
    retranslateUi(CForcingDataDock);
    // Kept last so that the ranges, entries and texts set above do not call the dock's slots while
    // the form is half built. A slot is connected when its name is on_, a child's object name, an
    // underscore and the signal, as in on_m_pSwapB_clicked; renaming a widget without its slot
    // drops the connection.
    QMetaObject::connectSlotsByName(CForcingDataDock);
}

// Needs setupUi to have created the widgets, and can then be called again, for instance after a
// language change. It replaces texts in place and leaves values and selections alone.
void Ui_CForcingDataDock::retranslateUi(QDockWidget* CForcingDataDock)
{
    // The form is not a QObject and has no tr() of its own, so the lambda looks texts up under the
    // dock's class name as context.
    auto tr = [](const char* text) { return QCoreApplication::translate("CForcingDataDock", text); };
    CForcingDataDock->setWindowTitle(tr("Force Overlap"));
    actionChoose1->setText(tr("Choose..."));
    actionChoose1->setToolTip(tr("Choose zone to keep"));
    actionChoose2->setText(tr("Choose..."));
    actionChoose2->setToolTip(tr("Choose zone to subtract"));
    for (QAction* action : {actionOutline1, actionOutline2})
        action->setText(tr("Outline"));
    for (QAction* action : {actionWireframe1, actionWireframe2})
        action->setText(tr("Wireframe"));
    for (QAction* action : {actionShaded1, actionShaded2})
        action->setText(tr("Shaded"));
    for (QAction* action : {actionShadedWireframe1, actionShadedWireframe2})
        action->setText(tr("ShadedWireframe"));
    m_pPriorityT->setText(tr("Priority"));
    m_pPriorityE->setToolTip(tr("Set forcing priority"));
    m_pPriorityE->setStatusTip(tr("Define the order in which the force overlap is written to the input file"));
    m_pOverlapMethodT->setText(tr("Overlap Method"));
    m_pLogiT->setText(tr("Logical Interpolaton"));
    m_pLogiE->setSpecialValueText(tr("None"));
    m_pLmaxT->setText(tr("Lmax"));
    m_pLmaxE->setPlaceholderText(tr("Default"));
    m_pZoneToKeepT->setText(tr("Zone To Keep"));
    m_pZoneToSubtractT->setText(tr("Zone To Remove"));
    m_pColor1B->setToolTip(tr("Change color"));
    m_pColor2B->setToolTip(tr("Change color"));
    m_pDisplay1B->setToolTip(tr("Change display"));
    m_pDisplay2B->setToolTip(tr("Change Display"));
    // The order fixes what an index in the face boxes means: 0 is Imin, 3 is Jmax and 5 is Kmax.
    // The dock's face slots receive that index, so the list must keep its order and match the six
    // entries made by faceBox.
    const QStringList faces = {tr("Imin"), tr("Imax"), tr("Jmin"), tr("Jmax"), tr("Kmin"), tr("Kmax")};
    for (QComboBox* box : {m_pFace1CB, m_pFace2CB})
        for (int face = 0; face < faces.size(); ++face)
            box->setItemText(face, faces.at(face));
    for (QLabel* label : {m_pName1T, m_pName2T})
        label->setText(tr("Name"));
    for (QLabel* label : {m_pFace1T, m_pFace2T})
        label->setText(tr("Face"));
    for (QLabel* label : {m_pStart1T, m_pStart2T})
        label->setText(tr("Start"));
    for (QLabel* label : {m_pEnd1T, m_pEnd2T})
        label->setText(tr("End"));
    for (QLabel* label : {m_pMDirection1T, m_pMDirection2T})
        label->setText(tr("I"));
    for (QLabel* label : {m_pNDirection1T, m_pNDirection2T})
        label->setText(tr("J"));
    m_pSwapB->setToolTip(tr("Swap Zones"));
    m_pCloseB->setText(tr("Close"));
}
