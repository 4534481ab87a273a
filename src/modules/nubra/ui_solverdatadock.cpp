// Ui_CSolverDataDock: builds the solver settings form page by page, sets its
// texts in the context "CSolverDataDock" and hands the dock its slots by name.
#include "modules/nubra/ui_solverdatadock.h"

#include "colormap/switchbutton.h"
#include "dialogs/dvectorlineedit.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/internal/nubraresources.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidgetItem>
#include <QToolBox>

#include <initializer_list>
#include <vector>

namespace {

// The controls of the form in keyboard-focus order, collected while the
// pages are built.
using FocusChain = std::vector<QWidget*>;

// Every lookup uses the fixed context "CSolverDataDock", because these helpers are free functions
// and have no class context of their own. The English text is the lookup key: changing a literal
// in retranslateUi also detaches it from an existing translation. Without a matching translation
// Qt returns the source text, so the form then appears in English. Literals with signs such as "°"
// or "Δ" are read as UTF-8.
QString tr(const char* text)
{
    return QCoreApplication::translate("CSolverDataDock", text, nullptr);
}

// The paths passed in are resource paths starting with ":/Icons/", so the resources have to be
// registered before the first call; setupUi does that ahead of building the pages.
QIcon icon(const char* path)
{
    QIcon result;
    // The empty QSize states no particular size, and the image is filed for the normal, off state.
    // Qt derives the disabled look and the other states from it, so one image per button is
    // enough.
    result.addFile(QString::fromLatin1(path), QSize(), QIcon::Normal, QIcon::Off);
    return result;
}

// Starts from a default QFont and sets only style and weight. Qt remembers which attributes were
// set explicitly and lets the widget inherit the rest, so family and size still come from its
// parents or the application font.
void setBold(QWidget* widget, bool italic = false)
{
    QFont font;
    font.setBold(true);
    font.setItalic(italic);
    // Comes after setBold and therefore has the last word on the weight. Swapping the two calls
    // would let setBold decide instead.
    font.setWeight(75);
    widget->setFont(font);
}

// Horizontal policy Ignored, vertical Fixed: the control never widens the dock.
void ignoredFixed(QWidget* widget)
{
    // Ignored makes the layout disregard the control's preferred width and give it whatever the
    // column has. A combo box with a long entry would otherwise push the column, and with it the
    // dock's contents, wider.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    policy.setHorizontalStretch(0);
    policy.setVerticalStretch(0);
    // Read from the policy the widget still has, before setWidgetPolicy replaces it below, so the
    // height-for-width property is carried over while both stretch factors are reset to 0.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// Passing the parent installs the layout as the top-level layout of that widget. A widget can have
// just one, so each page or tab calls this overload once and gets its inner grids from the
// overload without a parent.
QGridLayout* grid(QWidget* parent, const char* name)
{
    auto* layout = new QGridLayout(parent);
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

// This layout belongs to nothing until the caller hands it to addLayout, which makes the outer
// layout its owner. Controls put into it are created with the page as parent, since the grid
// itself cannot be a widget's parent.
QGridLayout* grid(const char* name)
{
    auto* layout = new QGridLayout();
    layout->setObjectName(QString::fromLatin1(name));
    return layout;
}

// Made without a parent. Ownership passes on when the finished page is given to QToolBox::addItem,
// QTabWidget::addTab or a setWidget call, so every page made here has to end in one of these.
QWidget* page(const char* name)
{
    auto* widget = new QWidget();
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Labels take no FocusChain argument and so never become tab stops. The object name is set all the
// same, as for the other widgets, so that each can be found by name among the dock's children.
QLabel* newLabel(QWidget* parent, const char* name, bool bold = false)
{
    auto* result = new QLabel(parent);
    result->setObjectName(QString::fromLatin1(name));
    if (bold)
        setBold(result);
    return result;
}

// A real-number entry (or, with kind, another kind of number).
CLineEdit* real(QWidget* parent, const char* name, FocusChain& focus, bool clearButton = true,
                Validator_e kind = Validator_Double)
{
    auto* result = new CLineEdit(parent, kind);
    result->setObjectName(QString::fromLatin1(name));
    result->setClearButtonEnabled(clearButton);
    // The entry joins the focus chain at the moment it is created. The order of the creating calls
    // is therefore the tab order, even where the grid position says something else. Moving a call
    // moves the tab stop as well.
    focus.push_back(result);
    return result;
}

// Differs from real() by its widget class, which is made for a vector typed in one field. The
// gravitation vector and the two reference points use it; the clear button is the caller's choice
// each time.
CDVectorLineEdit* vectorEntry(QWidget* parent, const char* name, FocusChain& focus, bool clearButton)
{
    auto* result = new CDVectorLineEdit(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setClearButtonEnabled(clearButton);
    focus.push_back(result);
    return result;
}

// A plain QLineEdit without any validator attached here, used among others for folders, files and
// component names. Numeric fields that should be checked while typing go through real() instead.
QLineEdit* text(QWidget* parent, const char* name, FocusChain& focus, bool clearButton)
{
    auto* result = new QLineEdit(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setClearButtonEnabled(clearButton);
    focus.push_back(result);
    return result;
}

// A combo box with items empty texts; retranslateUi gives them their texts.
QComboBox* combo(QWidget* parent, const char* name, FocusChain& focus, int items, bool ignored = false)
{
    auto* result = new QComboBox(parent);
    // The entries are only placeholders that fix the count, so the later translation step can
    // rename them by index without adding any. The first one added becomes the current item, so a
    // box with entries starts at index 0. With items 0 the box stays empty, and retranslateUi
    // assigns no entry texts to it.
    for (int i = 0; i < items; ++i)
        result->addItem(QString());
    result->setObjectName(QString::fromLatin1(name));
    if (ignored)
        ignoredFixed(result);
    focus.push_back(result);
    return result;
}

// A spin box; min > max leaves the toolkit's range.
QSpinBox* spin(QWidget* parent, const char* name, FocusChain& focus, int min, int max, bool ignored = false)
{
    // A new QSpinBox runs from 0 to 99 and starts at 0. Callers that pass 1 and 0 as limits, such
    // as the sub-iteration counts, keep exactly that range.
    auto* result = new QSpinBox(parent);
    result->setObjectName(QString::fromLatin1(name));
    if (ignored)
        ignoredFixed(result);
    if (min <= max) {
        // Lower limit first, then the upper one. Raising the minimum also lifts the current value:
        // for the range 1 to 10 the box goes from its initial 0 to 1, so it starts at its minimum.
        result->setMinimum(min);
        result->setMaximum(max);
    }
    focus.push_back(result);
    return result;
}

// Leaves Qt's defaults in place: 0.00 to 99.99 with two decimals. Callers that need 100 or finer
// steps have to widen the box afterwards, as the gas and vapor fractions do.
QDoubleSpinBox* doubleSpin(QWidget* parent, const char* name, FocusChain& focus, bool ignored)
{
    auto* result = new QDoubleSpinBox(parent);
    result->setObjectName(QString::fromLatin1(name));
    if (ignored)
        ignoredFixed(result);
    focus.push_back(result);
    return result;
}

// The text is set later by retranslateUi. The bold variant serves a check box that also acts as
// the heading of its group, like the axisymmetric mode.
QCheckBox* check(QWidget* parent, const char* name, FocusChain& focus, bool bold = false)
{
    auto* result = new QCheckBox(parent);
    result->setObjectName(QString::fromLatin1(name));
    if (bold)
        setBold(result);
    focus.push_back(result);
    return result;
}

// Radio buttons with the same parent widget exclude each other automatically. The form uses no
// button group, so two buttons belong together simply because they were created with the same page
// or tab as parent. Exactly one call per such set passes true for checked.
QRadioButton* radio(QWidget* parent, const char* name, FocusChain& focus, bool checked)
{
    auto* result = new QRadioButton(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setChecked(checked);
    focus.push_back(result);
    return result;
}

// Takes no focus chain, so push buttons are left out of the explicit tab order unless the caller
// adds them. setupUi does that for Close alone; the browse, add, remove and pick buttons are not
// listed.
QPushButton* button(QWidget* parent, const char* name)
{
    auto* result = new QPushButton(parent);
    result->setObjectName(QString::fromLatin1(name));
    return result;
}

// An icon button without text; width 0 leaves its width free.
QPushButton* iconButton(QWidget* parent, const char* name, const char* path, bool flat, int width)
{
    auto* result = button(parent, name);
    if (width > 0) {
        // Equal minimum and maximum pin the width. The maximum height 16777215 is the largest size
        // Qt allows for a widget, so the height stays free for the layout to decide.
        result->setMinimumSize(QSize(width, 0));
        result->setMaximumSize(QSize(width, 16777215));
    }
    // The button carries no text at this point; retranslateUi sets an empty one on most icon
    // buttons, so the picture and, where given, the tooltip have to explain it.
    result->setIcon(icon(path));
    result->setFlat(flat);
    return result;
}

// A horizontal rule made from a frame: HLine draws the line and Sunken gives it the etched look.
// It holds no text and is not part of the focus chain.
QFrame* separator(QWidget* parent, const char* name)
{
    auto* result = new QFrame(parent);
    result->setObjectName(QString::fromLatin1(name));
    result->setFrameShape(QFrame::HLine);
    result->setFrameShadow(QFrame::Sunken);
    return result;
}

// The "Advanced Options" header of a page: caption, spacer, "Off" and switch.
void advancedHeader(QWidget* parent, QGridLayout* layout, QLabel*& caption, const char* captionName,
                    QLabel*& off, const char* offName, CSwitchButton*& toggle, const char* toggleName,
                    FocusChain& focus)
{
    // The pointers arrive by reference because they are members of the form: the assignment here
    // is what makes the caption, the "Off" label and the switch reachable for retranslateUi and
    // the dock. The header occupies columns 0 to 3 of row 0 in a grid of its own.
    caption = newLabel(parent, captionName);
    layout->addWidget(caption, 0, 0, 1, 1);
    // The expanding spacer takes all spare width, which keeps the caption at the left edge and the
    // label with its switch at the right. The layout owns the spacer from here on.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1, 1, 1);
    off = newLabel(parent, offName);
    // A floor for the width of the short state text, so that replacing it by another short word
    // does not shift the switch beside it.
    off->setMinimumSize(QSize(25, 0));
    layout->addWidget(off, 0, 2, 1, 1);
    toggle = new CSwitchButton(parent);
    toggle->setObjectName(QString::fromLatin1(toggleName));
    // Minimum and maximum are the same, which fixes the switch at 60 by 28 pixels however much
    // room the row has.
    toggle->setMinimumSize(QSize(60, 28));
    toggle->setMaximumSize(QSize(60, 28));
    // Makes the switch keep its state between clicks. Without it the control would behave like a
    // push button and could not stand for an on or off setting.
    toggle->setCheckable(true);
    layout->addWidget(toggle, 0, 3, 1, 1);
    focus.push_back(toggle);
}

CTableWidget* table(QWidget* parent, const char* name, FocusChain& focus, int columns)
{
    auto* result = new CTableWidget(parent);
    // Grows the table to the wanted column count but never shrinks it, so columns that the widget
    // class might set up itself are left alone.
    if (result->columnCount() < columns)
        result->setColumnCount(columns);
    // A new table has no header items, and horizontalHeaderItem returns null for a column without
    // one. Creating them here is what allows setHeaders to write its texts straight into the
    // items. The table takes ownership.
    for (int i = 0; i < columns; ++i)
        result->setHorizontalHeaderItem(i, new QTableWidgetItem());
    result->setObjectName(QString::fromLatin1(name));
    // The last column fills whatever width remains. The default section sizes that some pages set
    // later therefore show in the columns before the last.
    result->horizontalHeader()->setStretchLastSection(true);
    focus.push_back(result);
    return result;
}

// An expanding spacer in the row below the last control absorbs the spare height of a page.
// Without it the grid would spread the rows over the full height instead of keeping them at the
// top.
void addVerticalSpacer(QGridLayout* layout, int row, int column, int columnSpan = 1)
{
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row, column, 1, columnSpan);
}

// Returns a spacer without an owner; the addItem call that receives it takes it over. Depending on
// its column it pushes the neighbouring buttons to the right or, used on both sides, centres them.
QSpacerItem* horizontalSpacer()
{
    return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
}

// Renames existing entries by position and adds none. The list has to be as long as the count
// given to combo(): a surplus text would be dropped by setItemText, and a missing one would leave
// an empty entry. The current index and the item count are untouched, so running it again keeps
// the selection.
void setItems(QComboBox* box, std::initializer_list<const char*> texts)
{
    int i = 0;
    for (const char* item : texts)
        box->setItemText(i++, tr(item));
}

// The table must have a header item for each text, since the result of horizontalHeaderItem is
// used without a null check. Passing more texts than the columns created by table() would
// dereference null, so both numbers have to change together.
void setHeaders(QTableWidget* table, std::initializer_list<const char*> texts)
{
    int i = 0;
    for (const char* header : texts)
        table->horizontalHeaderItem(i++)->setText(tr(header));
}

} // namespace

// Sets up the dock itself and touches none of the form's widgets, so it does not depend on any
// page being built. The parameter has the same name as the dock class and hides it inside the
// body.
void Ui_CSolverDataDock::setupDock(QDockWidget* CSolverDataDock)
{
    // A name given by the caller beforehand is kept. Qt identifies docks by object name when it
    // saves and restores a window layout, so overwriting it would lose the dock's stored place.
    if (CSolverDataDock->objectName().isEmpty())
        CSolverDataDock->setObjectName(QString::fromUtf8("CSolverDataDock"));
    CSolverDataDock->resize(496, 808);
    CSolverDataDock->setMinimumSize(QSize(265, 113));
    // The list leaves out DockWidgetClosable, so the title bar offers no close button. The form
    // has its own Close button under the tool box instead.
    CSolverDataDock->setFeatures(QDockWidget::DockWidgetFloatable | QDockWidget::DockWidgetMovable);
    // The left dock area is missing from the list, so the user cannot drop the dock there.
    CSolverDataDock->setAllowedAreas(Qt::BottomDockWidgetArea | Qt::RightDockWidgetArea | Qt::TopDockWidgetArea);
    // retranslateUi sets the same title again. Having it here as well gives the dock a title even
    // while its form has not been built.
    CSolverDataDock->setWindowTitle(tr("Solver"));
}

// Builds the form in a fixed order: resources, frame, the thirteen pages, assembly, texts, tab
// order and finally the slots. The pages share one FocusChain, which lives only for this call and
// collects the controls as they are created. The later steps rely on the earlier ones: texts need
// all members set, tab order needs all controls in one window, and slots are found by name among
// the dock's children.
void Ui_CSolverDataDock::setupUi(QDockWidget* CSolverDataDock)
{
    // Has to run before the pages, which load their pictures from ":/Icons/" paths. Unregistered
    // resources would leave icons blank without any error.
    registerNubraResources();
    FocusChain focus;

    setupDock(CSolverDataDock);

    // The frame: a scroll area around the tool box, Close centred under it.
    dockWidgetContents = page("dockWidgetContents");
    gridLayout = grid(dockWidgetContents, "gridLayout");
    // No margin at this level or in the inner grid, so the scroll area reaches the edges of the
    // dock. The pages bring their own margins.
    gridLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new QScrollArea(dockWidgetContents);
    scrollArea->setObjectName(QString::fromUtf8("scrollArea"));
    // Lets the contents follow the width of the dock. Without it the scroll area would keep the
    // contents at their own preferred size, and widening the dock would not widen the entries.
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = page("scrollAreaWidgetContents");
    gridLayout_2 = grid(scrollAreaWidgetContents, "gridLayout_2");
    gridLayout_2->setSpacing(7);
    gridLayout_2->setContentsMargins(0, 0, 0, 0);
    // Row 1 holds spacer, button, spacer. Both spacers expand equally, which keeps Close in the
    // middle; row 0 stays free for the tool box, which is added once its pages exist.
    gridLayout_2->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pCloseB = button(scrollAreaWidgetContents, "m_pCloseB");
    gridLayout_2->addWidget(m_pCloseB, 1, 1, 1, 1);
    gridLayout_2->addItem(horizontalSpacer(), 1, 2, 1, 1);
    // Pushed by hand because button() does not do it. As this happens before any page is built,
    // Close is the first element of the chain and the first field of the execution page follows
    // it.
    focus.push_back(m_pCloseB);
    m_pToolBox = new QToolBox(scrollAreaWidgetContents);
    m_pToolBox->setObjectName(QString::fromUtf8("m_pToolBox"));
    // A vertical policy of Minimum treats the preferred height as the lower bound. A tall page is
    // therefore not squeezed to fit the dock; the surrounding scroll area scrolls instead.
    QSizePolicy toolBoxPolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    toolBoxPolicy.setHeightForWidth(m_pToolBox->sizePolicy().hasHeightForWidth());
    m_pToolBox->setSizePolicy(toolBoxPolicy);
    // Fixes the direction for the tool box, and its pages inherit it. The columns keep captions on
    // the left and controls on the right even if the application runs right to left.
    m_pToolBox->setLayoutDirection(Qt::LeftToRight);
    m_pToolBox->setFrameShape(QFrame::NoFrame);
    m_pToolBox->setFrameShadow(QFrame::Plain);
    m_pToolBox->setMidLineWidth(0);

    // Each call creates one page, fills it and appends it to the tool box, so the order of these
    // calls gives both the page index and the tab order across pages. The execution page gets
    // index 0 and the chimera page index 12. Moving a call renumbers the pages after it.
    setupExecution(focus);
    setupFlowCondition(focus);
    setupNumericalScheme(focus);
    setupTurbulenceModel(focus);
    setupMultiplePhaseGas(focus);
    setupMultipleComponentGas(focus);
    setupStepsIterations(focus);
    setupCutoff(focus);
    setupCFL(focus);
    setupOutput(focus);
    setupLog(focus);
    setupReferenceValues(focus);
    setupChimera(focus);

    // Spans the three columns of the button row beneath it, so the spacers and Close share the
    // full width of the tool box.
    gridLayout_2->addWidget(m_pToolBox, 0, 0, 1, 3);
    // Called only after the contents have their layout, as QScrollArea asks for: a layout added
    // later would not make the contents visible properly. From here the scroll area owns them.
    scrollArea->setWidget(scrollAreaWidgetContents);
    gridLayout->addWidget(scrollArea, 0, 0, 1, 1);
    // Brings the whole tree under the dock. The tab order and the slot search further down both
    // depend on it, since until now the contents had no parent.
    CSolverDataDock->setWidget(dockWidgetContents);

    // Needs every page built, because it writes through nearly all members of the form without
    // checking them. A control added to a page but not mentioned there keeps the empty text it was
    // created with.
    retranslateUi(CSolverDataDock);

    // Uses the layout that QToolBox creates for itself, tightening the gap between the page titles
    // to one pixel.
    m_pToolBox->layout()->setSpacing(1);
    // Both tab widgets are put on their first tab explicitly, so the starting view does not depend
    // on what the building steps did to the current index.
    m_pOutputTabWidget->setCurrentIndex(0);
    m_pLogTabWidget->setCurrentIndex(0);

    // Links each control to the one created before it. For a chain of Close, tolerance, chimera
    // tolerance it sets Close before tolerance and tolerance before chimera tolerance. Starting at
    // 1 makes an empty or one-element chain do nothing. It has to wait until here because
    // setTabOrder works only for widgets in the same window, and the pages were separate until
    // they joined the dock.
    for (size_t i = 1; i < focus.size(); ++i)
        QWidget::setTabOrder(focus[i - 1], focus[i]);

    // Searches the dock's children for object names and connects slots called on_name_signal, so
    // on_m_pCloseB_clicked answers the button named m_pCloseB. Renaming an object breaks such a
    // link with no compile error. It runs last, so the values and texts set during the build do
    // not reach slots connected here. A second call would connect each slot twice.
    QMetaObject::connectSlotsByName(CSolverDataDock);
}

// Shows the pattern of the simpler pages: caption in column 0, control in column 1, one row each
// with fixed numbers. The page is handed to the tool box at the end with an empty title, which
// retranslateUi fills in.
void Ui_CSolverDataDock::setupExecution(FocusChainRef focus)
{
    // Sets the member and the short local name p in one step. All widgets below take p as parent,
    // so they belong to the page even before the page has an owner.
    QWidget* p = m_pExecution = page("m_pExecution");
    gridLayout_30 = grid(p, "gridLayout_30");
    m_pSimulationDefaultT = newLabel(p, "m_pSimulationDefaultT", true);
    gridLayout_30->addWidget(m_pSimulationDefaultT, 0, 0, 1, 2);
    m_pToleranceT = newLabel(p, "m_pToleranceT");
    gridLayout_30->addWidget(m_pToleranceT, 1, 0, 1, 1);
    m_pToleranceE = real(p, "m_pToleranceE", focus);
    gridLayout_30->addWidget(m_pToleranceE, 1, 1, 1, 1);
    m_pChimeraToleranceT = newLabel(p, "m_pChimeraToleranceT");
    gridLayout_30->addWidget(m_pChimeraToleranceT, 2, 0, 1, 1);
    m_pChimeraToleranceE = real(p, "m_pChimeraToleranceE", focus);
    gridLayout_30->addWidget(m_pChimeraToleranceE, 2, 1, 1, 1);
    m_pBCDetectT = newLabel(p, "m_pBCDetectT");
    gridLayout_30->addWidget(m_pBCDetectT, 3, 0, 1, 1);
    // Created without entries, and the translation step gives it only a tooltip. Whoever needs
    // choices in it has to add them after the form is built.
    m_pBCDetectCB = combo(p, "m_pBCDetectCB", focus, 0);
    gridLayout_30->addWidget(m_pBCDetectCB, 3, 1, 1, 1);
    m_pWallFunctionT = newLabel(p, "m_pWallFunctionT");
    gridLayout_30->addWidget(m_pWallFunctionT, 4, 0, 1, 1);
    m_pWallFunctionCB = combo(p, "m_pWallFunctionCB", focus, 2);
    gridLayout_30->addWidget(m_pWallFunctionCB, 4, 1, 1, 1);
    label_2 = newLabel(p, "label_2");
    gridLayout_30->addWidget(label_2, 5, 0, 1, 1);
    // The lower limit 0 doubles as "no limit": retranslateUi gives the box a special text that Qt
    // shows in place of the minimum. Raising the minimum to 1 would put that text on the value 1.
    m_pLoadThreadsE = spin(p, "m_pLoadThreadsE", focus, 0, 10000);
    gridLayout_30->addWidget(m_pLoadThreadsE, 5, 1, 1, 1);
    addVerticalSpacer(gridLayout_30, 6, 0);
    // The title is empty on purpose at this stage. The translation step looks the page up with
    // indexOf and sets the title, so titles do not depend on the page's position.
    m_pToolBox->addItem(p, icon(":/Icons/preferences.png"), QString());
}

// Two grids are stacked here. The inner one holds the velocity entries and the two ways to state
// the atmosphere, in three columns; the page's own grid takes it as row 0 and continues below it
// with the gas and vapor fractions.
void Ui_CSolverDataDock::setupFlowCondition(FocusChainRef focus)
{
    QWidget* p = m_pFlowCondition = page("m_pFlowCondition");
    gridLayout_27 = grid(p, "gridLayout_27");
    gridLayout_23 = grid("gridLayout_23");
    QGridLayout* g = gridLayout_23;
    m_pFlowEntryT = newLabel(p, "m_pFlowEntryT", true);
    g->addWidget(m_pFlowEntryT, 0, 0, 1, 2);
    // The four entries decide what the three fields below mean. Only the texts for the first
    // choice are set by this form, so relabelling the fields after another choice is left to the
    // code that uses it.
    m_pFlowEntryCB = combo(p, "m_pFlowEntryCB", focus, 4);
    m_pFlowEntryCB->setMinimumSize(QSize(105, 0));
    g->addWidget(m_pFlowEntryCB, 0, 2, 1, 1);
    // Holds references to the member pointers, not copies. The assignments in the loop therefore
    // fill the members of the form, which are still unset when the table is written down.
    struct Row { QLabel*& caption; const char* captionName; CLineEdit*& entry; const char* entryName; bool clear; };
    // The last column switches the clear button: the three flow fields go without it, while heat
    // capacity ratio and gas constant, which show "Default" when empty, have it so that the user
    // can return to that state.
    const Row entries[] = {
        {m_pFlowEntry1T, "m_pFlowEntry1T", m_pFlowEntry1E, "m_pFlowEntry1E", false},
        {m_pFlowEntry2T, "m_pFlowEntry2T", m_pFlowEntry2E, "m_pFlowEntry2E", false},
        {m_pFlowEntry3T, "m_pFlowEntry3T", m_pFlowEntry3E, "m_pFlowEntry3E", false},
        {m_pGammaT, "m_pGammaT", m_pGammaE, "m_pGammaE", true},
        {m_pRT, "m_pRT", m_pRE, "m_pRE", true},
    };
    // The five entries take rows 1 to 5, and the separator below sits at the fixed row 6. One more
    // line in the table would run into it, so the row numbers from there on have to move along.
    int row = 1;
    for (const Row& r : entries) {
        r.caption = newLabel(p, r.captionName);
        g->addWidget(r.caption, row, 1, 1, 1);
        r.entry = real(p, r.entryName, focus, r.clear);
        g->addWidget(r.entry, row, 2, 1, 1);
        ++row;
    }
    line = separator(p, "line");
    g->addWidget(line, 6, 0, 1, 3);
    // This button and m_pISACB have the same parent and are therefore exclusive: pressure with
    // temperature, or height with atmosphere. The first way is the initial one. Their own texts
    // are empty, as the captions stand in column 1.
    m_pPressureCB = radio(p, "m_pPressureCB", focus, true);
    g->addWidget(m_pPressureCB, 7, 0, 1, 1);
    m_pPressureT = newLabel(p, "m_pPressureT");
    g->addWidget(m_pPressureT, 7, 1, 1, 1);
    m_pPressureE = real(p, "m_pPressureE", focus, false);
    g->addWidget(m_pPressureE, 7, 2, 1, 1);
    m_pTemperatureT = newLabel(p, "m_pTemperatureT");
    g->addWidget(m_pTemperatureT, 8, 1, 1, 1);
    m_pTemperatureE = real(p, "m_pTemperatureE", focus, false);
    g->addWidget(m_pTemperatureE, 8, 2, 1, 1);
    m_pISACB = radio(p, "m_pISACB", focus, false);
    g->addWidget(m_pISACB, 9, 0, 1, 1);
    m_pHeightT = newLabel(p, "m_pHeightT");
    g->addWidget(m_pHeightT, 9, 1, 1, 1);
    // Height and the atmosphere offset belong to the second radio button. This function enables or
    // disables neither group; it only lays both out.
    m_pHeightE = real(p, "m_pHeightE", focus, false);
    g->addWidget(m_pHeightE, 9, 2, 1, 1);
    m_pAtmosphereT = newLabel(p, "m_pAtmosphereT");
    g->addWidget(m_pAtmosphereT, 10, 1, 1, 1);
    // Shown together with prefix and suffix, so the initial value 15 reads "ISA 15°". The limits
    // allow negative values, unlike the counts elsewhere on the form.
    m_pAtmosphereE = spin(p, "m_pAtmosphereE", focus, -100, 100);
    m_pAtmosphereE->setValue(15);
    g->addWidget(m_pAtmosphereE, 10, 2, 1, 1);
    // The inner grid becomes row 0 of the page and spans all three columns. From here on the row
    // numbers refer to the page's grid and start again at 1.
    gridLayout_27->addLayout(g, 0, 0, 1, 3);

    m_pTalmoLine = separator(p, "m_pTalmoLine");
    gridLayout_27->addWidget(m_pTalmoLine, 1, 0, 1, 3);
    m_pSolveGasCB = check(p, "m_pSolveGasCB", focus);
    gridLayout_27->addWidget(m_pSolveGasCB, 2, 0, 1, 2);
    m_pGasFractionT = newLabel(p, "m_pGasFractionT");
    gridLayout_27->addWidget(m_pGasFractionT, 3, 0, 1, 1);
    // The last argument keeps the normal size policy, so this box may claim its preferred width,
    // in contrast to the percentages on the turbulence page.
    m_pGasFractionE = doubleSpin(p, "m_pGasFractionE", focus, false);
    // Five decimals are set before the maximum because QDoubleSpinBox rounds its limits to the
    // current number of decimals. Both fraction boxes then accept 0 to 100 in steps as fine as
    // 0.00001.
    m_pGasFractionE->setDecimals(5);
    m_pGasFractionE->setMaximum(100.0);
    gridLayout_27->addWidget(m_pGasFractionE, 3, 2, 1, 1);
    m_pSolveVaporCB = check(p, "m_pSolveVaporCB", focus);
    gridLayout_27->addWidget(m_pSolveVaporCB, 4, 0, 1, 2);
    m_pVaporFractionT = newLabel(p, "m_pVaporFractionT");
    gridLayout_27->addWidget(m_pVaporFractionT, 5, 0, 1, 1);
    m_pVaporFractionE = doubleSpin(p, "m_pVaporFractionE", focus, false);
    m_pVaporFractionE->setDecimals(5);
    m_pVaporFractionE->setMaximum(100.0);
    gridLayout_27->addWidget(m_pVaporFractionE, 5, 2, 1, 1);
    // Holds a fixed message. No comparison of the two fractions takes place in the form, so
    // showing it at the right time is up to the code that reads them.
    m_pFractionWarningT = newLabel(p, "m_pFractionWarningT");
    gridLayout_27->addWidget(m_pFractionWarningT, 6, 0, 1, 3);
    addVerticalSpacer(gridLayout_27, 7, 0);
    m_pToolBox->addItem(p, icon(":/Icons/flow.png"), QString());
}

// The longest page of plain rows. A running row counter with two small lambdas replaces fixed
// numbers, so inserting a control is a matter of adding its lines at the wanted place; the rows
// after it move down by themselves.
void Ui_CSolverDataDock::setupNumericalScheme(FocusChainRef focus)
{
    QWidget* p = m_pNumericalScheme = page("m_pNumericalScheme");
    gridLayout_6 = grid(p, "gridLayout_6");
    gridLayout_22 = grid("gridLayout_22");
    // The header sits in its own grid, since its four columns are spaced differently from those of
    // the settings below it.
    advancedHeader(p, gridLayout_22, m_pAdvanceNumericalT, "m_pAdvanceNumericalT", m_pAdvanceNumericalLabel,
                   "m_pAdvanceNumericalLabel", m_pAdvanceNumericalCB, "m_pAdvanceNumericalCB", focus);
    gridLayout_6->addLayout(gridLayout_22, 0, 0, 1, 1);

    QGridLayout* g = gridLayout_5 = grid("gridLayout_5");
    // Captured by reference in both lambdas. Each call uses the current row and then advances it,
    // so the order of the statements is the order on the screen and, for the controls, in the tab
    // chain.
    int row = 0;
    // A caption in column 0 and its control over columns 1 to 3.
    const auto put = [&](QLabel* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 1);
        g->addWidget(control, row, 1, 1, 3);
        ++row;
    };
    // For widgets that need no caption of their own: headings and check boxes. It increases the
    // row inside the call, so it must not be mixed with a direct addWidget for the same row.
    const auto wide = [&](QWidget* widget) { g->addWidget(widget, row++, 0, 1, 4); };

    m_pPhysicalModelT = newLabel(p, "m_pPhysicalModelT");
    // The assignment inside the call stores the new box in the member and passes it on. The true
    // that other boxes hand over as last argument makes them ignore their preferred width.
    put(m_pPhysicalModelT, m_pPhysicalModelCB = combo(p, "m_pPhysicalModelCB", focus, 6));
    wide(m_pTalmoCB = check(p, "m_pTalmoCB", focus));
    m_pEquationSetT = newLabel(p, "m_pEquationSetT");
    put(m_pEquationSetT, m_pEquationSetCB = combo(p, "m_pEquationSetCB", focus, 3));
    m_pTimeMarchingT = newLabel(p, "m_pTimeMarchingT");
    put(m_pTimeMarchingT, m_pTimeMarchingCB = combo(p, "m_pTimeMarchingCB", focus, 3, true));
    m_pTemporalOrderT = newLabel(p, "m_pTemporalOrderT");
    // Starts without entries, like the spatial sub-type further down and the blend function. The
    // form gives these boxes a caption and a place but no choices.
    put(m_pTemporalOrderT, m_pTemporalOrderCB = combo(p, "m_pTemporalOrderCB", focus, 0));
    m_pMethodT = newLabel(p, "m_pMethodT");
    put(m_pMethodT, m_pMethodCB = combo(p, "m_pMethodCB", focus, 3, true));
    m_pSpatialOrderT = newLabel(p, "m_pSpatialOrderT");
    put(m_pSpatialOrderT, m_pSpatialOrderCB = combo(p, "m_pSpatialOrderCB", focus, 3, true));
    m_pSpatialOrderSubTypeT = newLabel(p, "m_pSpatialOrderSubTypeT");
    put(m_pSpatialOrderSubTypeT, m_pSpatialOrderSubTypeCB = combo(p, "m_pSpatialOrderSubTypeCB", focus, 0));
    m_pSpatialOrderEpsilonT = newLabel(p, "m_pSpatialOrderEpsilonT");
    put(m_pSpatialOrderEpsilonT, m_pSpatialOrderEpsilonE = real(p, "m_pSpatialOrderEpsilonE", focus));
    m_pNumericalSchemeT = newLabel(p, "m_pNumericalSchemeT");
    put(m_pNumericalSchemeT, m_pNumericalSchemeCB = combo(p, "m_pNumericalSchemeCB", focus, 5, true));
    m_pSubIterT = newLabel(p, "m_pSubIterT");
    // The limits 1 and 0 are the wrong way round deliberately: spin() then leaves Qt's own range
    // of 0 to 99.
    put(m_pSubIterT, m_pSubIterE = spin(p, "m_pSubIterE", focus, 1, 0, true));
    m_pLimiterT = newLabel(p, "m_pLimiterT");
    put(m_pLimiterT, m_pLimiterCB = combo(p, "m_pLimiterCB", focus, 7, true));
    m_pLimiterParemterT = newLabel(p, "m_pLimiterParemterT");
    m_pLimiterParameterE = real(p, "m_pLimiterParameterE", focus);
    // real() has no switch for the size policy, so it is applied here by hand before the entry is
    // placed.
    ignoredFixed(m_pLimiterParameterE);
    put(m_pLimiterParemterT, m_pLimiterParameterE);
    m_pConvectionFluxT = newLabel(p, "m_pConvectionFluxT");
    put(m_pConvectionFluxT, m_pConvectionFluxCB = combo(p, "m_pConvectionFluxCB", focus, 4, true));
    m_pFluxDeltaT = newLabel(p, "m_pFluxDeltaT");
    put(m_pFluxDeltaT, m_pFluxDeltaE = real(p, "m_pFluxDeltaE", focus));
    m_pConvectionJacobianT = newLabel(p, "m_pConvectionJacobianT");
    put(m_pConvectionJacobianT, m_pConvectionJacobianCB = combo(p, "m_pConvectionJacobianCB", focus, 5, true));
    m_pJacobianDeltaT = newLabel(p, "m_pJacobianDeltaT");
    put(m_pJacobianDeltaT, m_pJacobianDeltaE = text(p, "m_pJacobianDeltaE", focus, true));

    // A heading row: the bold label over all four columns starts a group, and the captions that
    // follow belong to it until the next such label.
    wide(m_pSORT = newLabel(p, "m_pSORT", true));
    m_pSORMFT = newLabel(p, "m_pSORMFT");
    put(m_pSORMFT, m_pSORMFE = real(p, "m_pSORMFE", focus));
    m_pSORTurbT = newLabel(p, "m_pSORTurbT");
    put(m_pSORTurbT, m_pSORTurbE = real(p, "m_pSORTurbE", focus));
    m_pSORNEQT = newLabel(p, "m_pSORNEQT");
    put(m_pSORNEQT, m_pSORNEQE = real(p, "m_pSORNEQE", focus));

    wide(label_3 = newLabel(p, "label_3", true));
    m_pHybridBlendFunctionT = newLabel(p, "m_pHybridBlendFunctionT");
    put(m_pHybridBlendFunctionT, m_pHybridBlendFunctionCB = combo(p, "m_pHybridBlendFunctionCB", focus, 0));
    m_pHybridCentralOrderT = newLabel(p, "m_pHybridCentralOrderT");
    put(m_pHybridCentralOrderT, m_pHybridCentralOrderCB = combo(p, "m_pHybridCentralOrderCB", focus, 2));
    m_pHybridSigma0T = newLabel(p, "m_pHybridSigma0T");
    put(m_pHybridSigma0T, m_pHybridSigma0E = real(p, "m_pHybridSigma0E", focus));

    wide(label_4 = newLabel(p, "label_4", true));
    m_pMultigridLevelT = newLabel(p, "m_pMultigridLevelT");
    // Placed without the lambda because this row has three parts: caption, a spin box over columns
    // 1 and 2, and the "Max" button in column 3. The row counter therefore stays put until the
    // button is added.
    g->addWidget(m_pMultigridLevelT, row, 0, 1, 1);
    // The smallest level, 1, is displayed as "Disabled" through the special text, so a single
    // level means no multigrid. The box starts there. The upper limit is 10.
    m_pMultigridLevelE = spin(p, "m_pMultigridLevelE", focus, 1, 10);
    m_pMultigridLevelE->setValue(1);
    g->addWidget(m_pMultigridLevelE, row, 1, 1, 2);
    m_pMultigridLevelMaxB = button(p, "m_pMultigridLevelMaxB");
    m_pMultigridLevelMaxB->setMinimumSize(QSize(30, 0));
    m_pMultigridLevelMaxB->setMaximumSize(QSize(30, 16777215));
    // The increment belongs to the last widget of the row. Moving it to one of the two earlier
    // calls would place the button one row too low.
    g->addWidget(m_pMultigridLevelMaxB, row++, 3, 1, 1);
    m_pMultigridInitIterationsT = newLabel(p, "m_pMultigridInitIterationsT");
    // Here and for the defect correction the minimum 0 is displayed as "None". The three iteration
    // counts for the level changes have no such text and show a plain 0.
    put(m_pMultigridInitIterationsT, m_pMultigridInitIterationsE = spin(p, "m_pMultigridInitIterationsE", focus, 0, 100000));
    m_pMultigridDefectIterationsT = newLabel(p, "m_pMultigridDefectIterationsT");
    put(m_pMultigridDefectIterationsT,
        m_pMultigridDefectIterationsE = spin(p, "m_pMultigridDefectIterationsE", focus, 0, 100000));
    m_pMultigridFineToCoarseT = newLabel(p, "m_pMultigridFineToCoarseT");
    put(m_pMultigridFineToCoarseT, m_pMultigridFineToCoarseE = spin(p, "m_pMultigridFineToCoarseE", focus, 0, 10000));
    m_pMultigridCoarseToFineT = newLabel(p, "m_pMultigridCoarseToFineT");
    put(m_pMultigridCoarseToFineT, m_pMultigridCoarseToFineE = spin(p, "m_pMultigridCoarseToFineE", focus, 0, 10000));
    m_pMultigridCoarsestIterationsT = newLabel(p, "m_pMultigridCoarsestIterationsT");
    put(m_pMultigridCoarsestIterationsT,
        m_pMultigridCoarsestIterationsE = spin(p, "m_pMultigridCoarsestIterationsE", focus, 0, 10000));
    wide(m_pMultigridDampingCB = check(p, "m_pMultigridDampingCB", focus));

    wide(m_pTurbGradientEstimationT = newLabel(p, "m_pTurbGradientEstimationT", true));
    m_pTurbLHST = newLabel(p, "m_pTurbLHST");
    // The two gradient boxes look alike but their second entries differ: "Same As RHS" for the
    // left side and "Metrics" for the right. Index 1 therefore does not mean the same in both.
    put(m_pTurbLHST, m_pTurbLHSCB = combo(p, "m_pTurbLHSCB", focus, 2, true));
    m_pTurbRHST = newLabel(p, "m_pTurbRHST");
    put(m_pTurbRHST, m_pTurbRHSCB = combo(p, "m_pTurbRHSCB", focus, 2, true));
    wide(m_pLowMachPreconditioningCB = check(p, "m_pLowMachPreconditioningCB", focus));
    // Bold because the check box is the heading of its group; the angle in the next row belongs to
    // it.
    wide(m_pAxisymmetricModeCB = check(p, "m_pAxisymmetricModeCB", focus, true));
    m_pAxisymmetricAngleT = newLabel(p, "m_pAxisymmetricAngleT");
    put(m_pAxisymmetricAngleT, m_pAxisymmetricAngleE = real(p, "m_pAxisymmetricAngleE", focus));
    wide(m_pUniformDT = check(p, "m_pUniformDT", focus));

    wide(m_pDeltaQFactorT = newLabel(p, "m_pDeltaQFactorT", true));
    m_pDeltaQMassT = newLabel(p, "m_pDeltaQMassT");
    // These five factors show "1" as a grey hint when empty. The hint is not a value: text()
    // returns an empty string until something is typed.
    put(m_pDeltaQMassT, m_pDeltaQMassE = real(p, "m_pDeltaQMassE", focus));
    m_pDeltaQMomT = newLabel(p, "m_pDeltaQMomT");
    put(m_pDeltaQMomT, m_pDeltaQMomE = real(p, "m_pDeltaQMomE", focus));
    m_pDeltaQEnergyT = newLabel(p, "m_pDeltaQEnergyT");
    put(m_pDeltaQEnergyT, m_pDeltaQEnergyE = real(p, "m_pDeltaQEnergyE", focus));
    m_pDeltaQTurbT = newLabel(p, "m_pDeltaQTurbT");
    put(m_pDeltaQTurbT, m_pDeltaQTurbE = real(p, "m_pDeltaQTurbE", focus));
    m_pDeltaQPhiT = newLabel(p, "m_pDeltaQPhiT");
    put(m_pDeltaQPhiT, m_pDeltaQPhiE = real(p, "m_pDeltaQPhiE", focus));

    wide(m_pExcludedTimeStepDirectionT = newLabel(p, "m_pExcludedTimeStepDirectionT", true));
    // A small container widget so that the three direction boxes can share one row in equal cells,
    // independent of the page's four columns. The boxes take this container as parent, not the
    // page.
    widget = new QWidget(p);
    widget->setObjectName(QString::fromUtf8("widget"));
    gridLayout_3 = grid(widget, "gridLayout_3");
    // A margin of -1 keeps the style's default on that side. Left and right stay as usual, while 2
    // pixels above and below keep the row low.
    gridLayout_3->setContentsMargins(-1, 2, -1, 2);
    m_pExcludedTimeStepDirectionICB = check(widget, "m_pExcludedTimeStepDirectionICB", focus);
    gridLayout_3->addWidget(m_pExcludedTimeStepDirectionICB, 0, 0, 1, 1);
    m_pExcludedTimeStepDirectionJCB = check(widget, "m_pExcludedTimeStepDirectionJCB", focus);
    gridLayout_3->addWidget(m_pExcludedTimeStepDirectionJCB, 0, 1, 1, 1);
    m_pExcludedTimeStepDirectionKCB = check(widget, "m_pExcludedTimeStepDirectionKCB", focus);
    gridLayout_3->addWidget(m_pExcludedTimeStepDirectionKCB, 0, 2, 1, 1);
    // Added once its content is complete. The function finishes by giving the settings grid its
    // place beneath the header grid.
    wide(widget);

    gridLayout_6->addLayout(gridLayout_5, 1, 0, 1, 1);
    // Goes into the outer grid below both inner ones, so the spare height gathers under the
    // settings and does not stretch their rows.
    addVerticalSpacer(gridLayout_6, 2, 0);
    m_pToolBox->addItem(p, icon(":/Icons/sum.ico"), QString());
}

// Uses the page's grid directly for the rows, without an inner settings grid as on the numerical
// page. The header takes row 0 over all three columns, so the row counter starts at 1.
void Ui_CSolverDataDock::setupTurbulenceModel(FocusChainRef focus)
{
    QWidget* p = m_pTurbulenceModel = page("m_pTurbulenceModel");
    QGridLayout* g = gridLayout_7 = grid(p, "gridLayout_7");
    gridLayout_28 = grid("gridLayout_28");
    advancedHeader(p, gridLayout_28, m_pAdvanceTurbT, "m_pAdvanceTurbT", m_pAdvanceTurbLabel, "m_pAdvanceTurbLabel",
                   m_pAdvanceTurbCB, "m_pAdvanceTurbCB", focus);
    g->addLayout(gridLayout_28, 0, 0, 1, 3);
    int row = 1;
    // The caption is a QWidget and not a QLabel because the wall distance row uses its check box
    // as the caption.
    const auto put = [&](QWidget* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 1);
        g->addWidget(control, row, 1, 1, 2);
        ++row;
    };

    m_pTurbModelT = newLabel(p, "m_pTurbModelT");
    put(m_pTurbModelT, m_pTurbModelCB = combo(p, "m_pTurbModelCB", focus, 5, true));
    m_pHybridModelT = newLabel(p, "m_pHybridModelT");
    put(m_pHybridModelT, m_pHybridModelCB = combo(p, "m_pHybridModelCB", focus, 2));
    // The method row and the value row below it form a pair for one hybrid model. Both are laid
    // out for all models; hiding them when they do not apply is not done here.
    m_pFkMethodT = newLabel(p, "m_pFkMethodT");
    put(m_pFkMethodT, m_pFkMethodCB = combo(p, "m_pFkMethodCB", focus, 3));
    m_pFkValueT = newLabel(p, "m_pFkValueT");
    put(m_pFkValueT, m_pFkValueE = real(p, "m_pFkValueE", focus));
    m_pCompressCorrectionCB = check(p, "m_pCompressCorrectionCB", focus);
    // Placed directly because check boxes need no caption. Leaving them out of the lambda means
    // that the row has to be advanced in this call.
    g->addWidget(m_pCompressCorrectionCB, row++, 0, 1, 2);
    m_pMixLayerCorrectionCB = check(p, "m_pMixLayerCorrectionCB", focus);
    g->addWidget(m_pMixLayerCorrectionCB, row++, 0, 1, 3);
    m_pTurbConvectionJacobianT = newLabel(p, "m_pTurbConvectionJacobianT");
    // No entries are created for this box, nor for the subgrid length, the realize option and the
    // limiter on this page. The others get their number here and their texts in retranslateUi.
    put(m_pTurbConvectionJacobianT, m_pTurbConvectionJacobianCB = combo(p, "m_pTurbConvectionJacobianCB", focus, 0));
    m_pSGSLengthT = newLabel(p, "m_pSGSLengthT");
    put(m_pSGSLengthT, m_pSGSLengthCB = combo(p, "m_pSGSLengthCB", focus, 0));
    m_pGISShieldT = newLabel(p, "m_pGISShieldT");
    put(m_pGISShieldT, m_pGISShieldCB = combo(p, "m_pGISShieldCB", focus, 4));
    m_pGISWallDistanceCB = check(p, "m_pGISWallDistanceCB", focus);
    // The check box stands where other rows have a label, with the distance beside it, so switch
    // and value read as one line.
    put(m_pGISWallDistanceCB, m_pGISWallDistanceE = real(p, "m_pGISWallDistanceE", focus));
    m_pRealizeRSMT = newLabel(p, "m_pRealizeRSMT");
    put(m_pRealizeRSMT, m_pRealizeRSMCB = combo(p, "m_pRealizeRSMCB", focus, 0));
    m_pTurbOrderT = newLabel(p, "m_pTurbOrderT");
    put(m_pTurbOrderT, m_pTurbOrderCB = combo(p, "m_pTurbOrderCB", focus, 2));
    m_pTurbLimiterT = newLabel(p, "m_pTurbLimiterT");
    put(m_pTurbLimiterT, m_pTurbLimiterCB = combo(p, "m_pTurbLimiterCB", focus, 0));
    m_pTurbSchemeT = newLabel(p, "m_pTurbSchemeT");
    put(m_pTurbSchemeT, m_pTurbSchemeCB = combo(p, "m_pTurbSchemeCB", focus, 5, true));
    m_pTurbSubIterT = newLabel(p, "m_pTurbSubIterT");
    // The range starts at 0 here, whereas 99999 allows far more steps than the sub-iteration box
    // of the numerical page, which keeps Qt's maximum of 99.
    put(m_pTurbSubIterT, m_pTurbSubIterE = spin(p, "m_pTurbSubIterE", focus, 0, 99999, true));
    // The two percentages read "Default" at their minimum, -0.01: not set.
    const auto percent = [&](QLabel*& caption, const char* captionName, QDoubleSpinBox*& entry, const char* entryName) {
        // Creates label and box into the members passed by reference, then places them through
        // put, so the two percentages take one row each and cannot drift apart in their setup.
        caption = newLabel(p, captionName);
        entry = doubleSpin(p, entryName, focus, true);
        // One step below zero at two decimals, the number a new box has. With fewer decimals -0.01
        // would be rounded to 0, and a real 0 % could no longer be told from "not set".
        entry->setMinimum(-0.01);
        entry->setMaximum(100.0);
        // Necessary because a new box stands at 0, and widening the range downwards does not move
        // it. Without this line the field would open with "0.00 %" instead of "Default". Code
        // reading the value has to treat -0.01 as unset and not as a percentage.
        entry->setValue(-0.01);
        put(caption, entry);
    };
    percent(m_pTurbViscousityT, "m_pTurbViscousityT", m_pTurbViscousityE, "m_pTurbViscousityE");
    percent(m_pTurbIntensityT, "m_pTurbIntensityT", m_pTurbIntensityE, "m_pTurbIntensityE");
    m_pExactWallDistance = check(p, "m_pExactWallDistance", focus);
    g->addWidget(m_pExactWallDistance, row++, 0, 1, 2);
    // The counter already points to the first free row, so the spacer follows the last check box
    // even if rows are added above.
    addVerticalSpacer(g, row, 0);
    m_pToolBox->addItem(p, icon(":/Icons/turbulence.png"), QString());
}

// Lays out cavitation, gravitation and then the model with its coefficients for gas, vapor and
// liquid. The phases are built by one loop over a table, which keeps their rows and their tab
// order identical.
void Ui_CSolverDataDock::setupMultiplePhaseGas(FocusChainRef focus)
{
    QWidget* p = m_pMPG = page("m_pMPG");
    gridLayout_26 = grid(p, "gridLayout_26");
    // Narrow side margins of 4 pixels leave more width for the entries, while -1 keeps the style's
    // margins at top and bottom.
    gridLayout_26->setContentsMargins(4, -1, 4, -1);
    QGridLayout* g = gridLayout_25 = grid("gridLayout_25");
    int row = 0;
    const auto put = [&](QLabel* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 1);
        // A null control marks a heading row: the caption goes in alone and the row still
        // advances. Without the check addWidget would be called with a null widget.
        if (control)
            g->addWidget(control, row, 1, 1, 1);
        ++row;
    };

    put(m_pCavitationHeadlineT = newLabel(p, "m_pCavitationHeadlineT"), nullptr);
    m_pCavitationProductionT = newLabel(p, "m_pCavitationProductionT");
    // Production and destruction have seven entries each and receive the same texts in the same
    // order, so an index means the same model name in both boxes.
    put(m_pCavitationProductionT, m_pCavitationProductionCB = combo(p, "m_pCavitationProductionCB", focus, 7));
    m_pCavitationProductionValueT = newLabel(p, "m_pCavitationProductionValueT");
    put(m_pCavitationProductionValueT, m_pCavitationProductionValueE = real(p, "m_pCavitationProductionValueE", focus));
    m_pCavitationDestructionT = newLabel(p, "m_pCavitationDestructionT");
    put(m_pCavitationDestructionT, m_pCavitationDestructionCB = combo(p, "m_pCavitationDestructionCB", focus, 7));
    m_pCavitationDestructionValueT = newLabel(p, "m_pCavitationDestructionValueT");
    put(m_pCavitationDestructionValueT,
        m_pCavitationDestructionValueE = real(p, "m_pCavitationDestructionValueE", focus));
    put(m_pGravitationT = newLabel(p, "m_pGravitationT"), nullptr);
    m_pGravitationSchemeT = newLabel(p, "m_pGravitationSchemeT");
    put(m_pGravitationSchemeT, m_pGravitationSchemeCB = combo(p, "m_pGravitationSchemeCB", focus, 6));
    m_pGravitationTimeSplitT = newLabel(p, "m_pGravitationTimeSplitT");
    put(m_pGravitationTimeSplitT, m_pGravitationTimeSplitCB = combo(p, "m_pGravitationTimeSplitCB", focus, 3));
    m_pGravitationVectorT = newLabel(p, "m_pGravitationVectorT");
    // The only vector on this page, typed into one field. It has no clear button; when empty it
    // shows the hint "Default".
    put(m_pGravitationVectorT, m_pGravitationVectorE = vectorEntry(p, "m_pGravitationVectorE", focus, false));
    put(m_pGEOSModelT = newLabel(p, "m_pGEOSModelT"), nullptr);

    // Each phase: its model, then the coefficients Cp, γ, A, B, C.
    struct Phase {
        // The model pointers can be plain references, but C++ has no arrays of references. The
        // five captions and entries are therefore held as pointers to the member pointers and
        // written through a dereference.
        QLabel*& modelT; const char* modelTName; QComboBox*& model; const char* modelName;
        QLabel** captions[5]; const char* captionNames[5]; CLineEdit** entries[5]; const char* entryNames[5];
    };
    // Position i stands for the same coefficient in the captions, the entries and their names, in
    // the order Cp, γ, A, B, C. retranslateUi has a second table that relies on the same order, so
    // a change here needs one there.
    const Phase phases[] = {
        {m_pGasModelT, "m_pGasModelT", m_pGasModelCB, "m_pGasModelCB",
         {&m_pGasCpT, &m_pGasGammaT, &m_pGasAT, &m_pGasBT, &m_pGasCT},
         {"m_pGasCpT", "m_pGasGammaT", "m_pGasAT", "m_pGasBT", "m_pGasCT"},
         {&m_pGasCpE, &m_pGasGammaE, &m_pGasAE, &m_pGasBE, &m_pGasCE},
         {"m_pGasCpE", "m_pGasGammaE", "m_pGasAE", "m_pGasBE", "m_pGasCE"}},
        {m_pVaporModelT, "m_pVaporModelT", m_pVaporModelCB, "m_pVaporModelCB",
         {&m_pVaporCpT, &m_pVaporGammaT, &m_pVaporAT, &m_pVaporBT, &m_pVaporCT},
         {"m_pVaporCpT", "m_pVaporGammaT", "m_pVaporAT", "m_pVaporBT", "m_pVaporCT"},
         {&m_pVaporCpE, &m_pVaporGammaE, &m_pVaporAE, &m_pVaporBE, &m_pVaporCE},
         {"m_pVaporCpE", "m_pVaporGammaE", "m_pVaporAE", "m_pVaporBE", "m_pVaporCE"}},
        {m_pLiquidModelT, "m_pLiquidModelT", m_pLiquidModelCB, "m_pLiquidModelCB",
         {&m_pLiquidCpT, &m_pLiquidGammaT, &m_pLiquidAT, &m_pLiquidBT, &m_pLiquidCT},
         {"m_pLiquidCpT", "m_pLiquidGammaT", "m_pLiquidAT", "m_pLiquidBT", "m_pLiquidCT"},
         {&m_pLiquidCpE, &m_pLiquidGammaE, &m_pLiquidAE, &m_pLiquidBE, &m_pLiquidCE},
         {"m_pLiquidCpE", "m_pLiquidGammaE", "m_pLiquidAE", "m_pLiquidBE", "m_pLiquidCE"}},
    };
    // Ten rows, 0 to 9, are taken when the loop starts, and each phase adds one model row and five
    // coefficient rows. Gas therefore fills rows 10 to 15, vapor 16 to 21 and liquid 22 to 27.
    for (const Phase& phase : phases) {
        phase.modelT = newLabel(p, phase.modelTName);
        put(phase.modelT, phase.model = combo(p, phase.modelName, focus, 5));
        // Caption and entry are created in pairs, so the tab key walks from the model through the
        // five coefficients before it reaches the next phase.
        for (int i = 0; i < 5; ++i) {
            *phase.captions[i] = newLabel(p, phase.captionNames[i]);
            *phase.entries[i] = real(p, phase.entryNames[i], focus);
            put(*phase.captions[i], *phase.entries[i]);
        }
    }
    // The settings grid is handed over only after it is filled. The spacer in the next row of the
    // outer grid then keeps the rows at the top.
    gridLayout_26->addLayout(g, 0, 0, 1, 1);
    addVerticalSpacer(gridLayout_26, 1, 0);
    m_pToolBox->addItem(p, icon(":/Icons/multiphase.png"), QString());
}

// Rows run in columns 1 to 4 with captions at 1 and controls at 3; column 0 stays empty. Besides
// single controls there are rows made of small grids, such as a path with its browse button or a
// pair of limits, and these go in through putLayout.
void Ui_CSolverDataDock::setupMultipleComponentGas(FocusChainRef focus)
{
    QWidget* p = m_pChemistry = page("m_pChemistry");
    QGridLayout* g = gridLayout_32 = grid(p, "gridLayout_32");
    int row = 0;
    // A caption in column 1 (long ones over 1 and 2) and its control in 3.
    const auto put = [&](QLabel* caption, QWidget* control, bool longCaption = false) {
        // A short caption takes column 1 alone, a long one also column 2. The control is in column
        // 3 either way, so the controls line up.
        if (caption)
            g->addWidget(caption, row, 1, 1, longCaption ? 2 : 1);
        g->addWidget(control, row, 3, 1, 1);
        ++row;
    };
    // The counterpart of put for rows whose right side is a grid. The caption may be null, which
    // leaves the left side empty, as in the row with the "Min" and "Max" headings.
    const auto putLayout = [&](QLabel* caption, QGridLayout* layout) {
        if (caption)
            g->addWidget(caption, row, 1, 1, 2);
        g->addLayout(layout, row, 3, 1, 1);
        ++row;
    };
    // A path entry with its flat browse button, in an inner grid.
    const auto pathRow = [&](QGridLayout*& layout, const char* layoutName, QLineEdit*& entry, const char* entryName,
                             bool clear, QPushButton*& browse, const char* browseName) {
        // Builds the small grid but does not place it. Each use has to be followed by putLayout,
        // which gives the grid its row and its owner. The browse button is not part of the tab
        // chain; the path field is.
        layout = grid(layoutName);
        entry = text(p, entryName, focus, clear);
        layout->addWidget(entry, 0, 0, 1, 1);
        browse = iconButton(p, browseName, ":/Icons/Browse.png", true, 0);
        layout->addWidget(browse, 0, 1, 1, 1);
    };

    // The number of entries is part of the row and has to agree with the list of texts that
    // retranslateUi sets on the same box, for instance three for the kinetics and two for the
    // properties.
    struct ComboRow { QLabel*& caption; const char* captionName; QComboBox*& box; const char* boxName; int items; bool longCaption; };
    const ComboRow first[] = {
        {m_pChemicalKineticsT, "m_pChemicalKineticsT", m_pChemicalKineticsCB, "m_pChemicalKineticsCB", 3, true},
        {m_pThermalRelaxationT, "m_pThermalRelaxationT", m_pThermalRelaxationCB, "m_pThermalRelaxationCB", 3, true},
        {m_pThermodynamicalPropertiesT, "m_pThermodynamicalPropertiesT", m_pThermodynamicalPropertiesCB,
         "m_pThermodynamicalPropertiesCB", 2, true},
        {m_pTransportModelT, "m_pTransportModelT", m_pTransportModelCB, "m_pTransportModelCB", 3, true},
        {m_pViscousModelT, "m_pViscousModelT", m_pViscousModelCB, "m_pViscousModelCB", 1, true},
        {m_pMassDiffusionT, "m_pMassDiffusionT", m_pMassDiffusionCB, "m_pMassDiffusionCB", 3, true},
    };
    // The caption is assigned in its own statement before put uses it. The members behind r are
    // null or unset until this loop has handled their row.
    for (const ComboRow& r : first) {
        r.caption = newLabel(p, r.captionName);
        put(r.caption, r.box = combo(p, r.boxName, focus, r.items), r.longCaption);
    }
    // Sits between the two tables of combo boxes, because the value belongs to the mass diffusion
    // box placed just before it. This is why the combo rows are split in two: a single loop could
    // not leave room for these number fields.
    m_pMassDiffusionValueT = newLabel(p, "m_pMassDiffusionValueT");
    put(m_pMassDiffusionValueT, m_pMassDiffusionValueE = real(p, "m_pMassDiffusionValueE", focus));
    m_pTurbSchmidtT = newLabel(p, "m_pTurbSchmidtT");
    put(m_pTurbSchmidtT, m_pTurbSchmidtE = real(p, "m_pTurbSchmidtE", focus), true);
    // Continues at row 8, after six boxes and two number fields. The same Row type and the same
    // steps as above apply.
    const ComboRow second[] = {
        {m_pChemicalEquillibriumT, "m_pChemicalEquillibriumT", m_pChemicalEquillibriumCB, "m_pChemicalEquillibriumCB",
         3, true},
        {m_pNeqModelLimiterT, "m_pNeqModelLimiterT", m_pNeqModelLimiterCB, "m_pNeqModelLimiterCB", 5, true},
        {m_pNeqModelSchemeT, "m_pNeqModelSchemeT", m_pNeqModelSchemeCB, "m_pNeqModelSchemeCB", 6, true},
    };
    for (const ComboRow& r : second) {
        r.caption = newLabel(p, r.captionName);
        put(r.caption, r.box = combo(p, r.boxName, focus, r.items), r.longCaption);
    }
    m_pNeqSubIterT = newLabel(p, "m_pNeqSubIterT");
    // Keeps Qt's range of 0 to 99, as on the numerical page, and ignores its preferred width.
    put(m_pNeqSubIterT, m_pNeqSubIterE = spin(p, "m_pNeqSubIterE", focus, 1, 0, true));
    m_pVibrationalTemperatureT = newLabel(p, "m_pVibrationalTemperatureT");
    put(m_pVibrationalTemperatureT, m_pVibrationalTemperatureE = real(p, "m_pVibrationalTemperatureE", focus), true);
    m_pMCGPresetT = newLabel(p, "m_pMCGPresetT");
    // The box chooses between two standard sets and a custom one. The reaction file, the fractions
    // table and the check box below are created regardless of the choice.
    put(m_pMCGPresetT, m_pMCGPresetCB = combo(p, "m_pMCGPresetCB", focus, 3));
    m_pDisableChemicalKineticsCB = check(p, "m_pDisableChemicalKineticsCB", focus);
    g->addWidget(m_pDisableChemicalKineticsCB, row++, 1, 1, 3);

    m_pReactionsFileT = newLabel(p, "m_pReactionsFileT");
    // No clear button on the reactions file, in contrast to the other two paths of the page, which
    // show "Default" when left empty.
    pathRow(gridLayout_31, "gridLayout_31", m_pReactionsFileE, "m_pReactionsFileE", false, m_pReactionsFileB,
            "m_pReactionsFileB");
    putLayout(m_pReactionsFileT, gridLayout_31);
    m_pKestalDBPathT = newLabel(p, "m_pKestalDBPathT");
    pathRow(m_pTabulatePathLayout, "m_pTabulatePathLayout", m_pKestalDBPathE, "m_pKestalDBPathE", true,
            m_pKestalDBPathB, "m_pKestalDBPathB");
    putLayout(m_pKestalDBPathT, m_pTabulatePathLayout);
    m_pTabulateCB = check(p, "m_pTabulateCB", focus);
    // The check box fills column 1 only. The resolution and the limits in the following rows are
    // the settings that go with it.
    g->addWidget(m_pTabulateCB, row++, 1, 1, 1);
    m_pTabulationResolutionT = newLabel(p, "m_pTabulationResolutionT");
    put(m_pTabulationResolutionT, m_pTabulationResolutionE = text(p, "m_pTabulationResolutionE", focus, false), true);

    // Headings for the two limit rows that follow. They sit in a two-column grid in column 3, just
    // like the limits, so that "Min" and "Max" stand above the matching fields.
    m_pTabulateLabelsLayout = grid("m_pTabulateLabelsLayout");
    m_pTabulatePMinT = newLabel(p, "m_pTabulatePMinT");
    m_pTabulateLabelsLayout->addWidget(m_pTabulatePMinT, 0, 0, 1, 1);
    m_pTabulatePMaxT = newLabel(p, "m_pTabulatePMaxT");
    m_pTabulateLabelsLayout->addWidget(m_pTabulatePMaxT, 0, 1, 1, 1);
    putLayout(nullptr, m_pTabulateLabelsLayout);
    // Makes one row of limits: minimum at the left, maximum at the right, created in that order so
    // that the tab key goes from one to the other. The fields are plain text entries; no check
    // that the minimum is below the maximum happens here.
    const auto limits = [&](QLabel*& caption, const char* captionName, QGridLayout*& layout, const char* layoutName,
                            QLineEdit*& min, const char* minName, QLineEdit*& max, const char* maxName) {
        caption = newLabel(p, captionName);
        layout = grid(layoutName);
        min = text(p, minName, focus, false);
        layout->addWidget(min, 0, 0, 1, 1);
        max = text(p, maxName, focus, false);
        layout->addWidget(max, 0, 1, 1, 1);
        putLayout(caption, layout);
    };
    limits(m_pTabulatePressureT, "m_pTabulatePressureT", m_pTabulatePLayout, "m_pTabulatePLayout", m_pTabulatePMinE,
           "m_pTabulatePMinE", m_pTabulatePMaxE, "m_pTabulatePMaxE");
    limits(m_pTabulateTemperatureT, "m_pTabulateTemperatureT", m_pTabulateTLayout, "m_pTabulateTLayout",
           m_pTabulateTMinE, "m_pTabulateTMinE", m_pTabulateTMaxE, "m_pTabulateTMaxE");
    m_pCanteraDBFileT = newLabel(p, "m_pCanteraDBFileT");
    pathRow(m_pCanteraDBPathLayout, "m_pCanteraDBPathLayout", m_pCanteraDBFileE, "m_pCanteraDBFileE", true,
            m_pCanteraDBFileB, "m_pCanteraDBFileB");
    putLayout(m_pCanteraDBFileT, m_pCanteraDBPathLayout);
    m_pDominantComponentT = newLabel(p, "m_pDominantComponentT");
    // A free text for the component's name. Nothing on the form compares it with the components
    // listed in the table below.
    put(m_pDominantComponentT, m_pDominantComponentE = text(p, "m_pDominantComponentE", focus, false), true);

    m_pComponentsTable = table(p, "m_pComponentsTable", focus, 2);
    // Expanding in both directions, unlike the rows above. The table takes the spare height
    // itself, which is why this page ends without a vertical spacer.
    QSizePolicy expanding(QSizePolicy::Expanding, QSizePolicy::Expanding);
    expanding.setHeightForWidth(m_pComponentsTable->sizePolicy().hasHeightForWidth());
    m_pComponentsTable->setSizePolicy(expanding);
    // Guarantees a usable height inside the scroll area: the page grows beyond the dock and
    // scrolls rather than reducing the table to a few rows.
    m_pComponentsTable->setMinimumSize(QSize(0, 350));
    // The table measures its contents the first time it is shown and not after each change, so
    // filling it again later does not make the page jump.
    m_pComponentsTable->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContentsOnFirstShow);
    m_pComponentsTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With two columns and the last one stretched, this width applies to the component names, and
    // the fraction column takes the rest.
    m_pComponentsTable->horizontalHeader()->setDefaultSectionSize(105);
    g->addWidget(m_pComponentsTable, row++, 1, 1, 4);

    // The spacer in column 0 pushes the three buttons to the right edge under the table. Like
    // other buttons they are not listed in the tab chain.
    m_pComponentTableButtonLayout = grid("m_pComponentTableButtonLayout");
    m_pComponentTableButtonLayout->addItem(horizontalSpacer(), 0, 0, 1, 1);
    m_pSetDefaultFractionB = button(p, "m_pSetDefaultFractionB");
    m_pComponentTableButtonLayout->addWidget(m_pSetDefaultFractionB, 0, 1, 1, 1);
    m_pRemoveComponentB = iconButton(p, "m_pRemoveComponentB", ":/Icons/201-minus.png", false, 28);
    m_pComponentTableButtonLayout->addWidget(m_pRemoveComponentB, 0, 2, 1, 1);
    m_pAddComponentB = iconButton(p, "m_pAddComponentB", ":/Icons/200-add.png", false, 28);
    m_pComponentTableButtonLayout->addWidget(m_pAddComponentB, 0, 3, 1, 1);
    // The button grid takes one row over three columns, one fewer than the table above it.
    g->addLayout(m_pComponentTableButtonLayout, row++, 1, 1, 3);
    m_pToolBox->addItem(p, icon(":/Icons/flask.png"), QString());
}

// Step counts, folders and the stop criterion in five columns: caption in 0, control over 1 to 3,
// and column 4 reserved for browse buttons. Two lambdas build on put, one for counts and one for
// folders.
void Ui_CSolverDataDock::setupStepsIterations(FocusChainRef focus)
{
    QWidget* p = m_pStepsIterations = page("m_pStepsIterations");
    QGridLayout* g = gridLayout_8 = grid(p, "gridLayout_8");
    int row = 0;
    // Caption and browse button are both optional. The overwrite check box uses neither a caption
    // nor a browse button and so lines up with the fields above it.
    const auto put = [&](QLabel* caption, QWidget* control, QWidget* browse = nullptr) {
        if (caption)
            g->addWidget(caption, row, 0, 1, 1);
        g->addWidget(control, row, 1, 1, 3);
        if (browse)
            g->addWidget(browse, row, 4, 1, 1);
        ++row;
    };
    // All counts share the range 0 to 9999999. The box ignores its preferred width, which such a
    // large maximum would otherwise make wide.
    const auto count = [&](QLabel*& caption, const char* captionName, QSpinBox*& entry, const char* entryName) {
        caption = newLabel(p, captionName);
        put(caption, entry = spin(p, entryName, focus, 0, 9999999, true));
    };
    // Entry and button are created first and placed together by put. The field is named by the
    // caller, so a slot can be tied to each browse button by name.
    const auto folder = [&](QLabel*& caption, const char* captionName, QLineEdit*& entry, const char* entryName,
                            QPushButton*& browse, const char* browseName) {
        caption = newLabel(p, captionName);
        entry = text(p, entryName, focus, true);
        browse = iconButton(p, browseName, ":/Icons/Browse.png", true, 30);
        put(caption, entry, browse);
    };

    count(m_pStepsT, "m_pStepsT", m_pStepsE, "m_pStepsE");
    m_pTimeStepT = newLabel(p, "m_pTimeStepT");
    // Without a clear button and without a hint, so an empty field looks just empty. The counts
    // around it always contain a number.
    m_pTimeStepE = real(p, "m_pTimeStepE", focus, false);
    ignoredFixed(m_pTimeStepE);
    put(m_pTimeStepT, m_pTimeStepE);
    count(m_pIterationsT, "m_pIterationsT", m_pIterationsE, "m_pIterationsE");
    count(m_pSaveEveryT, "m_pSaveEveryT", m_pSaveEveryE, "m_pSaveEveryE");
    // The check box stands directly below the save interval, in the control column, because it
    // qualifies that setting and not the backup amount after it.
    put(nullptr, m_pOverwriteSaveCB = check(p, "m_pOverwriteSaveCB", focus));
    count(m_pBackupAmountT, "m_pBackupAmountT", m_pBackupAmountE, "m_pBackupAmountE");
    m_pWallDistanceT = newLabel(p, "m_pWallDistanceT", true);
    // The three bold headings are placed directly, since put would add a control beside them. Each
    // advances the row on its own.
    g->addWidget(m_pWallDistanceT, row++, 0, 1, 1);
    folder(m_pWallDistanceSaveT, "m_pWallDistanceSaveT", m_pWallDistanceSaveE, "m_pWallDistanceSaveE",
           m_pWallDistanceSaveB, "m_pWallDistanceSaveB");
    folder(m_pWallDistanceLoadT, "m_pWallDistanceLoadT", m_pWallDistanceLoadE, "m_pWallDistanceLoadE",
           m_pWallDistanceLoadB, "m_pWallDistanceLoadB");
    m_pChimeraT = newLabel(p, "m_pChimeraT", true);
    g->addWidget(m_pChimeraT, row++, 0, 1, 1);
    // The same labels, "Save Folder" and "Load Folder", appear under wall distance and under
    // chimera data, and only the headings tell the two pairs apart.
    folder(m_pChimeraSaveT, "m_pChimeraSaveT", m_pChimeraSaveE, "m_pChimeraSaveE", m_pChimeraSaveB, "m_pChimeraSaveB");
    folder(m_pChimeraLoadT, "m_pChimeraLoadT", m_pChimeraLoadE, "m_pChimeraLoadE", m_pChimeraLoadB, "m_pChimeraLoadB");
    m_pStopCriteriaT = newLabel(p, "m_pStopCriteriaT", true);
    g->addWidget(m_pStopCriteriaT, row++, 0, 1, 2);
    // A check box, although its name ends like that of a label. It switches the criterion on, and
    // the amount stands beside it.
    m_pNSResDropT = check(p, "m_pNSResDropT", focus);
    g->addWidget(m_pNSResDropT, row, 0, 1, 3);
    // Shares the row with the check box: columns 0 to 2 for the box, 3 and 4 for the number, and
    // only this second call moves on. The range stays at Qt's default of 0.00 to 99.99, shown with
    // the suffix "[Magnitude]".
    m_pNSResDropE = doubleSpin(p, "m_pNSResDropE", focus, true);
    g->addWidget(m_pNSResDropE, row++, 3, 1, 2);
    addVerticalSpacer(g, row, 0);
    m_pToolBox->addItem(p, icon(":/Icons/steps.png"), QString());
}

// A small table of limits made from single entries: one row per quantity, minimum in column 1 and
// maximum in column 2, with the two headings in row 0.
void Ui_CSolverDataDock::setupCutoff(FocusChainRef focus)
{
    QWidget* p = m_pCutoff = page("m_pCutoff");
    QGridLayout* g = gridLayout_24 = grid(p, "gridLayout_24");
    g->setContentsMargins(4, -1, 4, -1);
    m_pCutoffMinT = newLabel(p, "m_pCutoffMinT", true);
    g->addWidget(m_pCutoffMinT, 0, 1, 1, 1);
    m_pCutoffMaxT = newLabel(p, "m_pCutoffMaxT", true);
    g->addWidget(m_pCutoffMaxT, 0, 2, 1, 1);
    // One line of the table creates three widgets. The references let the loop set the form's
    // members, and the names have to match them, as later lookups by name depend on it.
    struct Row { QLabel*& caption; const char* captionName; CLineEdit*& min; const char* minName; CLineEdit*& max; const char* maxName; bool clear; };
    const Row rows[] = {
        {m_pPressureCutoffT, "m_pPressureCutoffT", m_pPressureCutoffMin, "m_pPressureCutoffMin", m_pPressureCutoffMax,
         "m_pPressureCutoffMax", true},
        {m_pTemperatureCutoffT, "m_pTemperatureCutoffT", m_pTemperatureCutoffMin, "m_pTemperatureCutoffMin",
         m_pTemperatureCutoffMax, "m_pTemperatureCutoffMax", true},
        {m_pDensityCutoffT, "m_pDensityCutoffT", m_pDensityCutoffMin, "m_pDensityCutoffMin", m_pDensityCutoffMax,
         "m_pDensityCutoffMax", true},
        {m_pGasFractionCutoffT, "m_pGasFractionCutoffT", m_pGasFractionCutoffMin, "m_pGasFractionCutoffMin",
         m_pGasFractionCutoffMax, "m_pGasFractionCutoffMax", true},
        {m_pVaporFractionCutoffT, "m_pVaporFractionCutoffT", m_pVaporFractionCutoffMin, "m_pVaporFractionCutoffMin",
         m_pVaporFractionCutoffMax, "m_pVaporFractionCutoffMax", true},
        {m_pMassFractionCutoffT, "m_pMassFractionCutoffT", m_pMassFractionCutoffMin, "m_pMassFractionCutoffMin",
         m_pMassFractionCutoffMax, "m_pMassFractionCutoffMax", false},
    };
    int row = 1;
    for (const Row& r : rows) {
        r.caption = newLabel(p, r.captionName);
        g->addWidget(r.caption, row, 0, 1, 1);
        // The minimum is created before the maximum of the same row, so the tab key moves across a
        // row and then down to the next quantity.
        r.min = real(p, r.minName, focus, r.clear);
        g->addWidget(r.min, row, 1, 1, 1);
        r.max = real(p, r.maxName, focus, r.clear);
        g->addWidget(r.max, row, 2, 1, 1);
        ++row;
    }
    // Six quantities fill rows 1 to 6, so the spacer lands in row 7.
    addVerticalSpacer(g, row, 0);
    // Equal stretch for the two entry columns: they share the width evenly, and the caption column
    // keeps just what its longest text needs.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(2, 1);
    m_pToolBox->addItem(p, icon(":/Icons/cut.png"), QString());
}

// Three similar blocks, for mean flow, turbulence and NEQ. Each has an initial value and a table
// of segments; the last two also have a box that chooses which CFL is used. Mean flow has no such
// box, because the others can refer to it.
void Ui_CSolverDataDock::setupCFL(FocusChainRef focus)
{
    QWidget* p = m_pCFL = page("m_pCFL");
    QGridLayout* g = gridLayout_9 = grid(p, "gridLayout_9");
    g->setContentsMargins(4, -1, 4, -1);
    int row = 0;
    const auto put = [&](QLabel* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 1);
        g->addWidget(control, row, 1, 1, 2);
        ++row;
    };
    // Table, then its add button alone in column 2, pushed right.
    // The three segment tables alike: no editing in place, whole rows.
    const auto cflTable = [&](CTableWidget*& tableWidget, const char* tableName, QPushButton*& add,
                              const char* addName) {
        // Three columns, named "Growth", "Iterations" and "CFL" by retranslateUi. The member is
        // set through the reference, so the dock reaches the table by the usual name.
        tableWidget = table(p, tableName, focus, 3);
        // Typing into a cell is switched off, and selection works on whole rows, so a segment is
        // handled as a unit and its three values cannot be edited one by one in the table.
        tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
        tableWidget->horizontalHeader()->setCascadingSectionResizes(false);
        // Applies to the first two columns, as the last one stretches. Cascading is off, so
        // dragging one column edge does not take the width from its neighbours in turn.
        tableWidget->horizontalHeader()->setDefaultSectionSize(75);
        g->addWidget(tableWidget, row++, 0, 1, 3);
        // Uses the row without advancing it, because the add button goes into the same row. The
        // button's own addWidget call does the increment.
        g->addItem(horizontalSpacer(), row, 0, 1, 2);
        add = iconButton(p, addName, ":/Icons/200-add.png", false, 0);
        // The width argument 0 left the button free, so width and height are fixed here together
        // to give a square of 28 pixels.
        add->setMinimumSize(QSize(28, 28));
        add->setMaximumSize(QSize(28, 28));
        g->addWidget(add, row++, 2, 1, 1);
    };

    // Creates the heading, stores it in the member and takes a row in one statement. The mean flow
    // block fills rows 0 to 3, turbulence 4 to 8 and NEQ 9 to 13.
    g->addWidget(m_pMeanFlowCFLT = newLabel(p, "m_pMeanFlowCFLT", true), row++, 0, 1, 1);
    m_pInitialMFCFLT = newLabel(p, "m_pInitialMFCFLT");
    put(m_pInitialMFCFLT, m_pInitialMFCFLE = real(p, "m_pInitialMFCFLE", focus, false));
    cflTable(m_pMFCFLTable, "m_pMFCFLTable", m_pAddMFCFLB, "m_pAddMFCFLB");

    g->addWidget(m_pTurbulenceCFLT = newLabel(p, "m_pTurbulenceCFLT", true), row++, 0, 1, 1);
    m_pTurbCFLT = newLabel(p, "m_pTurbCFLT");
    // The choices are "Infinite", "Mean Flow" and "Custom". Initial value and table are built for
    // every choice; this function does not disable them when they do not apply.
    put(m_pTurbCFLT, m_pTurbCFLCB = combo(p, "m_pTurbCFLCB", focus, 3));
    m_pInitialTurbCFLT = newLabel(p, "m_pInitialTurbCFLT");
    put(m_pInitialTurbCFLT, m_pInitialTurbCFLE = real(p, "m_pInitialTurbCFLE", focus, false));
    cflTable(m_pTurbCFLTable, "m_pTurbCFLTable", m_pAddTurbCFLB, "m_pAddTurbCFLB");

    g->addWidget(m_pNEQCFLT = newLabel(p, "m_pNEQCFLT", true), row++, 0, 1, 1);
    m_pUsedNEQCFLT = newLabel(p, "m_pUsedNEQCFLT");
    put(m_pUsedNEQCFLT, m_pUsedNEQCFLCB = combo(p, "m_pUsedNEQCFLCB", focus, 3));
    m_pInitialNEQCFLT = newLabel(p, "m_pInitialNEQCFLT");
    put(m_pInitialNEQCFLT, m_pInitialNEQCFLE = real(p, "m_pInitialNEQCFLE", focus, false));
    cflTable(m_pNEQCFLTable, "m_pNEQCFLTable", m_pAddNEQCFLB, "m_pAddNEQCFLB");
    // Columns 0 and 1 stay at the width of captions and entries, and column 2 takes the rest; the
    // controls span 1 and 2 and so still reach the right edge.
    g->setColumnStretch(2, 1);
    m_pToolBox->addItem(p, icon(":/Icons/cfl.png"), QString());
}

// The list of output files stands above a tab widget with the settings of a file. The settings are
// one set of widgets shared by all files, so they have to be refilled whenever another row is
// selected.
void Ui_CSolverDataDock::setupOutput(FocusChainRef focus)
{
    QWidget* p = m_pOutput = page("m_pOutput");
    gridLayout_18 = grid(p, "gridLayout_18");
    gridLayout_18->setContentsMargins(4, -1, 4, -1);
    gridLayout_15 = grid("gridLayout_15");
    m_pOutputFilesTable = table(p, "m_pOutputFilesTable", focus, 1);
    // A double click edits the entry in place, in contrast to the parameter and scope tables
    // below, where editing is off.
    m_pOutputFilesTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    // A single selected row at a time, so there is exactly one candidate for the settings shown in
    // the tabs.
    m_pOutputFilesTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pOutputFilesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With sorting off, the files stay in the order in which they were inserted, and a row number
    // can be relied on as a position.
    m_pOutputFilesTable->setSortingEnabled(false);
    m_pOutputFilesTable->horizontalHeader()->setSortIndicatorShown(false);
    gridLayout_15->addWidget(m_pOutputFilesTable, 0, 0, 1, 3);
    gridLayout_15->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pRemoveOutputFileB = iconButton(p, "m_pRemoveOutputFileB", ":/Icons/201-minus.png", false, 28);
    gridLayout_15->addWidget(m_pRemoveOutputFileB, 1, 1, 1, 1);
    m_pAddOutputFileB = iconButton(p, "m_pAddOutputFileB", ":/Icons/200-add.png", false, 28);
    gridLayout_15->addWidget(m_pAddOutputFileB, 1, 2, 1, 1);
    gridLayout_18->addLayout(gridLayout_15, 0, 0, 1, 1);

    m_pOutputTabWidget = new QTabWidget(p);
    m_pOutputTabWidget->setObjectName(QString::fromUtf8("m_pOutputTabWidget"));
    // Ignored horizontally so that wide tables inside the tabs do not widen the page, Expanding
    // vertically so that the tabs take the height left over by the file list.
    QSizePolicy tabPolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    tabPolicy.setHeightForWidth(m_pOutputTabWidget->sizePolicy().hasHeightForWidth());
    m_pOutputTabWidget->setSizePolicy(tabPolicy);

    // The local t stands for the tab being built and is reused for the next two. Widgets below
    // must take t as parent and not the page.
    QWidget* t = m_pOutputDataTab = page("m_pOutputDataTab");
    QGridLayout* g = gridLayout_16 = grid(t, "gridLayout_16");
    // The last column decides whether the box ignores its preferred width. The first three do, the
    // save option does not.
    struct Row { QLabel*& caption; const char* captionName; QComboBox*& box; const char* boxName; int items; bool ignored; };
    const Row rows[] = {
        {m_pOutputFileTypeT, "m_pOutputFileTypeT", m_pOutputFileTypeCB, "m_pOutputFileTypeCB", 3, true},
        {m_pOutputValuesOnT, "m_pOutputValuesOnT", m_pOutputValuesOnCB, "m_pOutputValuesOnCB", 2, true},
        {m_pOutputWriteEveryT, "m_pOutputWriteEveryT", m_pOutputWriteEveryCB, "m_pOutputWriteEveryCB", 3, true},
        {m_pOutputOverwriteT, "m_pOutputOverwriteT", m_pOutputOverwriteCB, "m_pOutputOverwriteCB", 4, false},
    };
    int row = 0;
    for (const Row& r : rows) {
        // The caption uses the row and the box advances it in the following statement. They are
        // two separate statements, so the order is certain.
        g->addWidget(r.caption = newLabel(t, r.captionName), row, 0, 1, 1);
        g->addWidget(r.box = combo(t, r.boxName, focus, r.items, r.ignored), row++, 1, 1, 1);
    }
    g->addWidget(m_pOutputWriteEveryAmountT = newLabel(t, "m_pOutputWriteEveryAmountT"), row, 0, 1, 1);
    // The number of steps goes with the entry "# Steps" in the box for the writing interval. It is
    // present at all times, also for "Start" and "End".
    m_pOutputWriteEveryAmountE = spin(t, "m_pOutputWriteEveryAmountE", focus, 0, 9999999, true);
    g->addWidget(m_pOutputWriteEveryAmountE, row++, 1, 1, 1);
    addVerticalSpacer(g, row, 0);
    // The tab gets an empty title and from here on owns its page. The titles are set through
    // indexOf, so the order of the tabs can change without touching them.
    m_pOutputTabWidget->addTab(t, QString());

    t = m_pOutputParametersTab = page("m_pOutputParametersTab");
    gridLayout_17 = grid(t, "gridLayout_17");
    gridLayout_17->setContentsMargins(0, 0, 0, 0);
    m_pOutputParametersTable = table(t, "m_pOutputParametersTable", focus, 2);
    // Parameters are displayed but not edited in the cells, and drag and drop is off as well; the
    // add button below is the control offered here for extending the list.
    m_pOutputParametersTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pOutputParametersTable->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_pOutputParametersTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pOutputParametersTable->horizontalHeader()->setSortIndicatorShown(false);
    gridLayout_17->addWidget(m_pOutputParametersTable, 0, 0, 1, 2);
    gridLayout_17->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pAddOutputParameterB = iconButton(t, "m_pAddOutputParameterB", ":/Icons/200-add.png", false, 28);
    gridLayout_17->addWidget(m_pAddOutputParameterB, 1, 1, 1, 1);
    m_pOutputTabWidget->addTab(t, QString());

    t = m_pOutputScopeTab = page("m_pOutputScopeTab");
    gridLayout_20 = grid(t, "gridLayout_20");
    gridLayout_20->setContentsMargins(0, 0, 0, 0);
    m_pOutputScopeTable = table(t, "m_pOutputScopeTable", focus, 2);
    // Turns the table into a drop target for scopes dragged from elsewhere. It also switches off
    // editing, so the cells show only what was dropped or added.
    dropTable(m_pOutputScopeTable);
    m_pOutputScopeTable->horizontalHeader()->setSortIndicatorShown(true);
    // The table spans six columns, while the buttons below occupy 3, 4 and 5. The spacer covers
    // the first three and moves the buttons to the right.
    gridLayout_20->addWidget(m_pOutputScopeTable, 0, 0, 1, 6);
    gridLayout_20->addItem(horizontalSpacer(), 1, 0, 1, 3);
    m_pMoveOutputScopeDownB = iconButton(t, "m_pMoveOutputScopeDownB", ":/Icons/down.png", false, 28);
    gridLayout_20->addWidget(m_pMoveOutputScopeDownB, 1, 3, 1, 1);
    m_pMoveOutputScopeUpB = iconButton(t, "m_pMoveOutputScopeUpB", ":/Icons/up.png", false, 28);
    gridLayout_20->addWidget(m_pMoveOutputScopeUpB, 1, 4, 1, 1);
    m_pAddOutputGlobalScopeB = iconButton(t, "m_pAddOutputGlobalScopeB", ":/Icons/globaladd.png", false, 28);
    gridLayout_20->addWidget(m_pAddOutputGlobalScopeB, 1, 5, 1, 1);
    m_pOutputTabWidget->addTab(t, QString());

    gridLayout_18->addWidget(m_pOutputTabWidget, 1, 0, 1, 1);
    m_pToolBox->addItem(p, icon(":/Icons/save.png"), QString());
}

// Shared setup for the scope table of the output page and the parameter table of the log page:
// both accept items and give none away.
void Ui_CSolverDataDock::dropTable(CTableWidget* tableWidget)
{
    tableWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tableWidget->setDragEnabled(false);
    tableWidget->setAcceptDrops(true);
    // DropOnly is set after the single drag and drop switches and agrees with them. In Qt this
    // mode itself disables dragging and accepts drops on the viewport, so changing only the two
    // calls above would be overruled here.
    tableWidget->setDragDropMode(QAbstractItemView::DropOnly);
    tableWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
}

// Has the same structure as the output page: a file list with remove and add buttons, then tabs
// for the settings. There are two tabs, since scope and parameter share one table.
void Ui_CSolverDataDock::setupLog(FocusChainRef focus)
{
    QWidget* p = m_pLog = page("m_pLog");
    gridLayout_14 = grid(p, "gridLayout_14");
    gridLayout_14->setContentsMargins(4, -1, 4, -1);
    gridLayout_11 = grid("gridLayout_11");
    m_pLogFileTable = table(p, "m_pLogFileTable", focus, 1);
    m_pLogFileTable->setEditTriggers(QAbstractItemView::DoubleClicked);
    // One log file can be selected at a time, so the tabs below refer to a single file.
    m_pLogFileTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pLogFileTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pLogFileTable->horizontalHeader()->setSortIndicatorShown(true);
    gridLayout_11->addWidget(m_pLogFileTable, 0, 0, 1, 3);
    gridLayout_11->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pRemoveLogFileB = iconButton(p, "m_pRemoveLogFileB", ":/Icons/201-minus.png", false, 28);
    gridLayout_11->addWidget(m_pRemoveLogFileB, 1, 1, 1, 1);
    m_pAddLogFileB = iconButton(p, "m_pAddLogFileB", ":/Icons/200-add.png", false, 28);
    gridLayout_11->addWidget(m_pAddLogFileB, 1, 2, 1, 1);
    gridLayout_14->addLayout(gridLayout_11, 0, 0, 1, 1);

    // No size policy is set here, unlike on the output page, so this tab widget keeps Qt's own.
    m_pLogTabWidget = new QTabWidget(p);
    m_pLogTabWidget->setObjectName(QString::fromUtf8("m_pLogTabWidget"));
    QWidget* t = m_pLogDataTab = page("m_pLogDataTab");
    gridLayout_12 = grid(t, "gridLayout_12");
    gridLayout_12->setContentsMargins(0, 0, 0, 0);
    m_pLogWriteEveryT = newLabel(t, "m_pLogWriteEveryT");
    gridLayout_12->addWidget(m_pLogWriteEveryT, 0, 0, 1, 1);
    // The three radio buttons have the tab as their common parent and so exclude each other; "Time
    // Step" is the one checked at the start. They are independent of the radio buttons on the flow
    // page, whose parent is different.
    m_pLogWriteEveryStepCB = radio(t, "m_pLogWriteEveryStepCB", focus, true);
    gridLayout_12->addWidget(m_pLogWriteEveryStepCB, 0, 1, 1, 1);
    m_pLogWriteEveryIterationCB = radio(t, "m_pLogWriteEveryIterationCB", focus, false);
    gridLayout_12->addWidget(m_pLogWriteEveryIterationCB, 1, 1, 1, 1);
    m_pLogWriteEveryCycleCB = radio(t, "m_pLogWriteEveryCycleCB", focus, false);
    gridLayout_12->addWidget(m_pLogWriteEveryCycleCB, 2, 1, 1, 1);
    addVerticalSpacer(gridLayout_12, 3, 0);
    m_pLogTabWidget->addTab(t, QString());

    t = m_pLogParametersTab = page("m_pLogParametersTab");
    gridLayout_13 = grid(t, "gridLayout_13");
    gridLayout_13->setContentsMargins(0, 0, 0, 0);
    m_pLogParameterTable = table(t, "m_pLogParameterTable", focus, 2);
    // Items are dropped here as on the output scope table. The buttons in the row below reorder
    // the rows and add a global scope.
    dropTable(m_pLogParameterTable);
    // With two columns, the width of 100 applies to the parameter and the scope takes the rest of
    // the line.
    m_pLogParameterTable->horizontalHeader()->setDefaultSectionSize(100);
    gridLayout_13->addWidget(m_pLogParameterTable, 0, 0, 1, 4);
    // A table over four columns with the spacer in the first and one button in each of the other
    // three.
    gridLayout_13->addItem(horizontalSpacer(), 1, 0, 1, 1);
    m_pMoveLogParameterDownB = iconButton(t, "m_pMoveLogParameterDownB", ":/Icons/down.png", false, 28);
    gridLayout_13->addWidget(m_pMoveLogParameterDownB, 1, 1, 1, 1);
    m_pMoveLogParameterUpB = iconButton(t, "m_pMoveLogParameterUpB", ":/Icons/up.png", false, 28);
    gridLayout_13->addWidget(m_pMoveLogParameterUpB, 1, 2, 1, 1);
    m_pAddGlobalLogScopeB = iconButton(t, "m_pAddGlobalLogScopeB", ":/Icons/globaladd.png", false, 28);
    gridLayout_13->addWidget(m_pAddGlobalLogScopeB, 1, 3, 1, 1);
    m_pLogTabWidget->addTab(t, QString());

    gridLayout_14->addWidget(m_pLogTabWidget, 1, 0, 1, 1);
    m_pToolBox->addItem(p, icon(":/Icons/log.png"), QString());
}

// Two points with a pick button, then six plain reference numbers or vectors. Here put creates the
// caption itself, so the entries are made first and handed over finished.
void Ui_CSolverDataDock::setupReferenceValues(FocusChainRef focus)
{
    QWidget* p = m_pReferenceValues = page("m_pReferenceValues");
    QGridLayout* g = gridLayout_10 = grid(p, "gridLayout_10");
    g->setContentsMargins(4, -1, 4, -1);
    int row = 0;
    const auto put = [&](QLabel*& caption, const char* captionName, bool wrap, CLineEdit* entry,
                         QPushButton* pick = nullptr) {
        caption = newLabel(p, captionName);
        caption->setAlignment(Qt::AlignCenter);
        // Most captions wrap, which lets the caption column become narrow. The gravitation point
        // passes false, and its text brings its own line break.
        caption->setWordWrap(wrap);
        g->addWidget(caption, row, 0, 1, 1);
        // Accepts both kinds of entry, because the vector field is passed as a CLineEdit. Setting
        // the clear button here makes it uniform for all rows, whatever the creating call asked
        // for.
        entry->setClearButtonEnabled(true);
        g->addWidget(entry, row, 1, 1, 1);
        // Only the two points have a third cell. For the other rows pick is null and the column
        // stays empty.
        if (pick)
            g->addWidget(pick, row, 2, 1, 1);
        ++row;
    };
    m_pRefPointE = vectorEntry(p, "m_pRefPointE", focus, true);
    ignoredFixed(m_pRefPointE);
    // Width 0 leaves the button's size to its icon. It lets the user take the point from the view
    // instead of typing three coordinates.
    m_pRefPointB = iconButton(p, "m_pRefPointB", ":/Icons/pick.png", true, 0);
    put(m_pRefPointT, "m_pRefPointT", true, m_pRefPointE, m_pRefPointB);
    m_pGravitationReferencePointE = vectorEntry(p, "m_pGravitationReferencePointE", focus, true);
    m_pGravitationReferencePointB = iconButton(p, "m_pGravitationReferencePointB", ":/Icons/pick.png", true, 0);
    put(m_pGravitationReferencePointT, "m_pGravitationReferencePointT", false, m_pGravitationReferencePointE,
        m_pGravitationReferencePointB);
    // Moments length and dynamic-pressure velocity are vectors of three.
    struct Row { QLabel*& caption; const char* captionName; CLineEdit*& entry; const char* entryName; Validator_e kind; };
    const Row rows[] = {
        {m_pMomentsLengthT, "m_pMomentsLengthT", m_pMomentsLengthE, "m_pMomentsLengthE", Validator_DVector},
        {m_pReynoldsLenghtT, "m_pReynoldsLenghtT", m_pReynoldsLengthE, "m_pReynoldsLengthE", Validator_Double},
        {m_pDynamicPressureVelocityT, "m_pDynamicPressureVelocityT", m_pDynamicPressureVelocityE,
         "m_pDynamicPressureVelocityE", Validator_DVector},
        {m_pTurbVelocityT, "m_pTurbVelocityT", m_pTurbVelocityE, "m_pTurbVelocityE", Validator_Double},
        {m_pForceSummationPressureT, "m_pForceSummationPressureT", m_pForceSummationPressureE,
         "m_pForceSummationPressureE", Validator_Double},
        {m_pReferenceAreaT, "m_pReferenceAreaT", m_pReferenceAreaE, "m_pReferenceAreaE", Validator_Double},
    };
    for (const Row& r : rows) {
        // The kind is handed to the entry when it is created. Validator_Double is real()'s default
        // and is written out here so that each row states what it accepts.
        r.entry = real(p, r.entryName, focus, true, r.kind);
        ignoredFixed(r.entry);
        put(r.caption, r.captionName, true, r.entry);
    }
    // Two points and six rows fill 0 to 7, so the spacer is placed in row 8.
    addVerticalSpacer(g, row, 0);
    g->setColumnStretch(1, 1);
    m_pToolBox->addItem(p, icon(":/Icons/ruler.png"), QString());
}

// Follows the turbulence page in using the page's grid with a header in row 0, but with four
// columns: captions over 0 and 1, controls in 3, and headings or check boxes over all four.
void Ui_CSolverDataDock::setupChimera(FocusChainRef focus)
{
    QWidget* p = m_pChimera = page("m_pChimera");
    QGridLayout* g = gridLayout_21 = grid(p, "gridLayout_21");
    gridLayout_19 = grid("gridLayout_19");
    advancedHeader(p, gridLayout_19, m_pAdvanceChimeraT, "m_pAdvanceChimeraT", m_pAdvanceChimeraLabel,
                   "m_pAdvanceChimeraLabel", m_pAdvanceChimeraCB, "m_pAdvanceChimeraCB", focus);
    g->addLayout(gridLayout_19, 0, 0, 1, 4);
    int row = 1;
    // Captions over columns 0 and 1, controls in column 3.
    const auto put = [&](QLabel* caption, QWidget* control) {
        g->addWidget(caption, row, 0, 1, 2);
        g->addWidget(control, row, 3, 1, 1);
        ++row;
    };
    const auto wide = [&](QWidget* widget) { g->addWidget(widget, row++, 0, 1, 4); };
    // Creates caption and box together. The label is assigned before put is called, so its pointer
    // is valid when it is passed on.
    const auto putCombo = [&](QLabel*& caption, const char* captionName, QComboBox*& box, const char* boxName,
                              int items) {
        caption = newLabel(p, captionName);
        put(caption, box = combo(p, boxName, focus, items));
    };

    wide(m_pOrphanPointsT = newLabel(p, "m_pOrphanPointsT", true));
    wide(m_pAllowInnerInterpolationCB = check(p, "m_pAllowInnerInterpolationCB", focus));
    wide(m_pAllowFSInterpolationCB = check(p, "m_pAllowFSInterpolationCB", focus));
    wide(m_pAllowUnhandledInterpCB = check(p, "m_pAllowUnhandledInterpCB", focus));
    // This box and the three above it are independent check boxes, so the form itself permits any
    // combination of them.
    wide(m_pDisableInterpCB = check(p, "m_pDisableInterpCB", focus));
    wide(m_pValueInterpolationT = newLabel(p, "m_pValueInterpolationT", true));
    // This box and the trilinear one after it start without entries; the same goes for the two
    // priority boxes further down.
    putCombo(m_pInterpolationT, "m_pInterpolationT", m_pInterpolationCB, "m_pInterpolationCB", 0);
    putCombo(m_pTrilinearT, "m_pTrilinearT", m_pTrilinearCB, "m_pTrilinearCB", 0);
    m_pMinInterPointsT = newLabel(p, "m_pMinInterPointsT");
    // Keeps Qt's range from 0 to 99. The minimum 0 is shown as "Default", so a count of zero
    // points cannot be entered as such.
    put(m_pMinInterPointsT, m_pMinInterpPointsE = spin(p, "m_pMinInterpPointsE", focus, 1, 0));
    m_pLayersT = newLabel(p, "m_pLayersT");
    // Only 0, 1 and 2 are possible, and 0 reads "Default". An explicit choice is therefore one or
    // two layers.
    put(m_pLayersT, m_pLayersE = spin(p, "m_pLayersE", focus, 0, 2));
    m_pLayersE->setValue(0);
    wide(m_pAllowSingleLayerCB = check(p, "m_pAllowSingleLayerCB", focus));
    wide(m_pHoleCuttingT = newLabel(p, "m_pHoleCuttingT", true));
    label = newLabel(p, "label");
    // A grid around a single box. It has no spacing of its own and is placed like a control in
    // column 3, next to the label in columns 0 and 1.
    gridLayout_4 = grid("gridLayout_4");
    gridLayout_4->setSpacing(0);
    m_pSurfaceCutCB = combo(p, "m_pSurfaceCutCB", focus, 4);
    gridLayout_4->addWidget(m_pSurfaceCutCB, 0, 0, 1, 1);
    g->addWidget(label, row, 0, 1, 2);
    // Label and grid share the row, so only this second call increments the counter.
    g->addLayout(gridLayout_4, row++, 3, 1, 1);
    wide(line_2 = separator(p, "line_2"));
    wide(m_pAutoOverlapCB = check(p, "m_pAutoOverlapCB", focus));
    putCombo(m_pCuttingAlgorithmT, "m_pCuttingAlgorithmT", m_pCuttingAlgorithmCB, "m_pCuttingAlgorithmCB", 3);
    m_pLeafSizeT = newLabel(p, "m_pLeafSizeT");
    m_pLeafSizeT->setAlignment(Qt::AlignCenter);
    // Centred in column 0 alone, which sets this caption off from its neighbours: the leaf size is
    // a detail of the search chosen in the row above.
    g->addWidget(m_pLeafSizeT, row, 0, 1, 1);
    // Starts at 1, since spin() raises the minimum and the value follows. Unlike the layers and
    // points above, no number here is replaced by a special text.
    m_pLeafSizeE = spin(p, "m_pLeafSizeE", focus, 1, 10000);
    g->addWidget(m_pLeafSizeE, row++, 3, 1, 1);
    putCombo(m_pAutoEnclaveT, "m_pAutoEnclaveT", m_pAutoEnclaveCB, "m_pAutoEnclaveCB", 4);
    putCombo(m_pMinimizationPriorityT, "m_pMinimizationPriorityT", m_pMinimizationPriorityCB,
             "m_pMinimizationPriorityCB", 0);
    m_pSuitabilityFunctionT = newLabel(p, "m_pSuitabilityFunctionT");
    // Bold and italic, the only label of the form with both. Passing bold to newLabel would give
    // an upright heading, so the style is set afterwards.
    setBold(m_pSuitabilityFunctionT, true);
    m_pSuitabilityFunctionT->setAlignment(Qt::AlignCenter);
    wide(m_pSuitabilityFunctionT);
    m_pSuitabilityFunctionTable = table(p, "m_pSuitabilityFunctionTable", focus, 2);
    // A minimum height keeps several weights visible at once. The table has a "Parameter" and a
    // "Weight" column and starts without rows.
    m_pSuitabilityFunctionTable->setMinimumSize(QSize(0, 210));
    wide(m_pSuitabilityFunctionTable);
    wide(m_pAutoLogiCB = check(p, "m_pAutoLogiCB", focus));
    m_pAutoForceCB = check(p, "m_pAutoForceCB", focus);
    g->addWidget(m_pAutoForceCB, row++, 0, 1, 3);
    m_pSurfaceAngleTolT = newLabel(p, "m_pSurfaceAngleTolT");
    // Angle and distance tolerance are number fields that show "Default" when empty, so an empty
    // field and a typed 0 are different inputs.
    put(m_pSurfaceAngleTolT, m_pSurfaceAngleTolE = real(p, "m_pSurfaceAngleTolE", focus));
    m_pSurfaceDistanceTolT = newLabel(p, "m_pSurfaceDistanceTolT");
    put(m_pSurfaceDistanceTolT, m_pSurfaceDistanceTolE = real(p, "m_pSurfaceDistanceTolE", focus));
    putCombo(m_pSurfacePriorityT, "m_pSurfacePriorityT", m_pSurfacePriorityCB, "m_pSurfacePriorityCB", 0);
    addVerticalSpacer(g, row, 0);
    m_pToolBox->addItem(p, icon(":/Icons/chimera.png"), QString());
}

// Sets the texts of all pages in one place and creates no widgets. It assumes that each setup
// function has run, since the members are used without a null check. Texts are looked up afresh on
// each call, so the active translation decides the result. Combo entries and headers are changed
// by index, which makes the counts from the setup functions binding.
void Ui_CSolverDataDock::retranslateUi(QDockWidget* CSolverDataDock)
{
    CSolverDataDock->setWindowTitle(tr("Solver"));

    // Page 0.
    m_pSimulationDefaultT->setText(tr("Simulation Defaults"));
    m_pToleranceT->setText(tr("Detect Tolerance"));
    m_pToleranceE->setToolTip(tr("Simulation tolerance"));
    // A placeholder is the grey text of an empty field. The field's text() stays empty, so
    // "Default" must be recognised by emptiness and not by comparing with this word.
    m_pToleranceE->setPlaceholderText(tr("Default"));
    m_pChimeraToleranceT->setText(tr("Chimera Tolerance"));
    m_pChimeraToleranceE->setPlaceholderText(tr("Default"));
    m_pBCDetectT->setText(tr("BC Detection"));
    m_pBCDetectCB->setToolTip(tr("Simulation default boundary detection"));
    m_pWallFunctionT->setText(tr("Wall Function"));
    // The position carries the meaning: index 0 is "No" and index 1 "Yes". Translation changes the
    // words, so code should go by the index and not by the text.
    setItems(m_pWallFunctionCB, {"No", "Yes"});
    label_2->setText(tr("Load Threads Limit"));
    m_pLoadThreadsE->setToolTip(tr("Limits the loading threads amount. Set 0 for unlimited value"));
    // Qt shows this text instead of the number whenever the box is at its minimum, here 0. value()
    // still returns 0.
    m_pLoadThreadsE->setSpecialValueText(tr("Unlimited"));
    // Looks the page up by its widget. If pages are reordered in setupUi, the titles stay with the
    // right page.
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pExecution), tr("Execution"));

    // Page 1.
    m_pFlowEntryT->setText(tr("Enter:"));
    setItems(m_pFlowEntryCB, {"Mach", "Velocity TAS", "Velocity CAS", "U, V, W"});
    // The three captions fit the first entry of the box above, "Mach", which is also the one
    // selected at the start.
    m_pFlowEntry1T->setText(tr("Mach"));
    m_pFlowEntry2T->setText(tr("Alpha [deg]"));
    m_pFlowEntry3T->setText(tr("Beta [deg]"));
    m_pGammaT->setText(tr("Heat Capacity Ratio"));
    m_pGammaE->setPlaceholderText(tr("Default"));
    m_pRT->setText(tr("Gas Constant"));
    m_pRE->setPlaceholderText(tr("Default"));
    // The radio button stays blank because its caption is a separate label in the next column.
    // That keeps the captions of both alternatives in line with those of the rows between them.
    m_pPressureCB->setText(QString());
    m_pPressureT->setText(tr("Pressure [Pa]"));
    m_pTemperatureT->setText(tr("Temperature [K]"));
    m_pISACB->setText(QString());
    m_pHeightT->setText(tr("Height [m]"));
    m_pAtmosphereT->setText(tr("Atmosphere"));
    // Prefix and suffix are only display. value() returns the bare number, so 15 is read back and
    // not "ISA 15°".
    m_pAtmosphereE->setSuffix(tr("°"));
    m_pAtmosphereE->setPrefix(tr("ISA "));
    m_pSolveGasCB->setText(tr("Solve Gas Phase"));
    m_pGasFractionT->setText(tr("Gas Fraction"));
    m_pGasFractionE->setSuffix(tr(" %"));
    m_pSolveVaporCB->setText(tr("Solve Vapor Phase"));
    m_pVaporFractionT->setText(tr("Vapor Fraction"));
    m_pVaporFractionE->setSuffix(tr(" %"));
    // Rich text: QLabel recognises the markup by itself and shows the sentence in red. The whole
    // markup is the key for translation, so a change of colour also needs a new translation entry.
    m_pFractionWarningT->setText(tr("<html><head/><body><p><span style=\" color:#ff0000;\">Warning: Total fraction "
                                    "exceeds 100%</span></p></body></html>"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pFlowCondition), tr("Flow Condition"));

    // Page 2.
    m_pAdvanceNumericalT->setText(tr("Advanced Options"));
    m_pAdvanceNumericalLabel->setText(tr("Off"));
    m_pAdvanceNumericalCB->setText(QString());
    m_pPhysicalModelT->setText(tr("Physical Model"));
    setItems(m_pPhysicalModelCB, {"Ideal Air", "MPG", "GEOS", "Tait", "MCG", ""});
    m_pTalmoCB->setText(tr("Run Talmo Solver"));
    m_pEquationSetT->setText(tr("Equation Set"));
    setItems(m_pEquationSetCB, {"Inviscid", "Laminar", "Turbulent"});
    m_pTimeMarchingT->setText(tr("Time Marching"));
    setItems(m_pTimeMarchingCB, {"Steady State", "Dual Time", "Unsteady"});
    m_pTemporalOrderT->setText(tr("Temporal Order"));
    m_pMethodT->setText(tr("Method"));
    setItems(m_pMethodCB, {"Explicit", "Implicit", "Implicit With B2"});
    m_pSpatialOrderT->setText(tr("Spatial Order"));
    setItems(m_pSpatialOrderCB, {"1st", "Upwind 2", "Upwind 3 Biased"});
    m_pSpatialOrderSubTypeT->setText(tr("Spatial Order Sub-Type"));
    m_pSpatialOrderEpsilonT->setText(tr("Spatial Order Epsilon"));
    m_pSpatialOrderEpsilonE->setPlaceholderText(tr("None"));
    m_pNumericalSchemeT->setText(tr("Numerical Scheme"));
    setItems(m_pNumericalSchemeCB, {"PGS", "LGS", "ADI", "DDADI", "DDADII"});
    // The line break splits the caption in two and keeps the caption column narrow. It is part of
    // the lookup text.
    m_pSubIterT->setText(tr("# Of Sub\nIterations"));
    m_pLimiterT->setText(tr("Limiter"));
    setItems(m_pLimiterCB, {"None", "1st", "Koren", "Minmod", "Vanalbada", "Vanalbada.P", "Vanalbada.All"});
    m_pLimiterParemterT->setText(tr("Limiter Parameter"));
    m_pLimiterParameterE->setPlaceholderText(tr("Default"));
    m_pConvectionFluxT->setText(tr("Convection Flux"));
    setItems(m_pConvectionFluxCB, {"HLLC.D", "HLLC.R", "AUSM", "MAPS"});
    m_pFluxDeltaT->setText(tr("Flux MAPS Delta"));
    m_pFluxDeltaE->setPlaceholderText(tr("Default"));
    m_pConvectionJacobianT->setText(tr("Convection Jacobian"));
    setItems(m_pConvectionJacobianCB, {"HLLC", "Vanleer", "Rossow", "Rossow Low Mach", "MAPS"});
    m_pJacobianDeltaT->setText(tr("Jacobian MAPS Delta"));
    m_pJacobianDeltaE->setPlaceholderText(tr("Default"));
    m_pSORT->setText(tr("Successive Over-Relaxation"));
    m_pSORMFT->setText(tr("Mean Flow"));
    m_pSORMFE->setPlaceholderText(tr("Not Set"));
    m_pSORTurbT->setText(tr("Turbulence"));
    m_pSORTurbE->setPlaceholderText(tr("Not Set"));
    m_pSORNEQT->setText(tr("NEQ"));
    m_pSORNEQE->setPlaceholderText(tr("Not Set"));
    label_3->setText(tr("Hybrid Central Upwind"));
    m_pHybridBlendFunctionT->setText(tr("Blending Weight Function"));
    m_pHybridCentralOrderT->setText(tr("Central Differences Order"));
    setItems(m_pHybridCentralOrderCB, {"2nd", "4th"});
    m_pHybridSigma0T->setToolTip(tr("Blending Weight Function Cutoff"));
    // Markup is needed for the subscript zero after σ. The literal is split over three source
    // lines, but the compiler joins the pieces into one string before the lookup.
    m_pHybridSigma0T->setText(
        tr("<html><head/><body><p><span style=\" font-family:'sans-serif'; font-size:14px; color:#222222; "
           "background-color:#ffffff;\">Blending Weight Cutoff σ</span><span style=\" font-family:'sans-serif'; "
           "font-size:14px; color:#222222; background-color:#ffffff; vertical-align:sub;\">0</span></p></body></html>"));
    m_pHybridSigma0E->setPlaceholderText(tr("Default"));
    label_4->setText(tr("Multigrid"));
    m_pMultigridLevelT->setText(tr("# Multigrid Level"));
    // Tied to the minimum 1 set on the numerical page. If that minimum changed, the word would
    // move with it to another level.
    m_pMultigridLevelE->setSpecialValueText(tr("Disabled"));
    m_pMultigridLevelMaxB->setToolTip(tr("Set maximum multigrid level supported by current zones"));
    m_pMultigridLevelMaxB->setText(tr("Max"));
    m_pMultigridInitIterationsT->setText(tr("# Of Init Iterations"));
    m_pMultigridInitIterationsE->setSpecialValueText(tr("None"));
    m_pMultigridDefectIterationsT->setText(tr("# Of Defect Correction Iterations"));
    m_pMultigridDefectIterationsE->setSpecialValueText(tr("None"));
    m_pMultigridFineToCoarseT->setText(tr("# Of Fine-To-Coarse Iterations"));
    m_pMultigridCoarseToFineT->setText(tr("# Of Coarse-To-Fine Iterations"));
    m_pMultigridCoarsestIterationsT->setText(tr("# Of Coarsest Iterations"));
    m_pMultigridDampingCB->setText(tr("Enable damping"));
    m_pTurbGradientEstimationT->setText(tr("Gradient Estimation"));
    m_pTurbLHST->setText(tr("LHS"));
    setItems(m_pTurbLHSCB, {"Thin Layer", "Same As RHS"});
    m_pTurbRHST->setText(tr("RHS"));
    setItems(m_pTurbRHSCB, {"Thin Layer", "Metrics"});
    m_pLowMachPreconditioningCB->setText(tr("Low Mach Preconditioning"));
    m_pAxisymmetricModeCB->setText(tr("Axisymmetric Mode"));
    m_pAxisymmetricAngleT->setText(tr("Axisymmetric Angle [deg]"));
    m_pAxisymmetricAngleE->setPlaceholderText(tr("Default"));
    m_pUniformDT->setText(tr("Uniform.dt"));
    m_pDeltaQFactorT->setText(tr("ΔQ Factor"));
    m_pDeltaQMassT->setText(tr("ΔQ Mass"));
    // The hint names the factor 1 for an empty field, and nothing is written into the field
    // itself. The same holds for the four factors below it.
    m_pDeltaQMassE->setPlaceholderText(tr("1"));
    m_pDeltaQMomT->setText(tr("ΔQ Momentum"));
    m_pDeltaQMomE->setPlaceholderText(tr("1"));
    m_pDeltaQEnergyT->setText(tr("ΔQ Energy"));
    m_pDeltaQEnergyE->setPlaceholderText(tr("1"));
    m_pDeltaQTurbT->setText(tr("ΔQ Turbulent"));
    m_pDeltaQTurbE->setPlaceholderText(tr("1"));
    m_pDeltaQPhiT->setText(tr("ΔQ Phi"));
    m_pDeltaQPhiE->setPlaceholderText(tr("1"));
    m_pExcludedTimeStepDirectionT->setText(tr("Excluded Virtual Time Step Calculation Directions"));
    m_pExcludedTimeStepDirectionICB->setText(tr("I"));
    m_pExcludedTimeStepDirectionJCB->setText(tr("J"));
    m_pExcludedTimeStepDirectionKCB->setText(tr("K"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pNumericalScheme), tr("Numerical Scheme"));

    // Page 3.
    m_pAdvanceTurbT->setText(tr("Advanced Options"));
    m_pAdvanceTurbLabel->setText(tr("Off"));
    m_pAdvanceTurbCB->setText(QString());
    m_pTurbModelT->setText(tr("Turbulence Model"));
    setItems(m_pTurbModelCB, {"None", "SST", "SST γ-Reθ", "TNT", "XLES"});
    m_pHybridModelT->setText(tr("Hybrid RANS/LES"));
    setItems(m_pHybridModelCB, {"None", "PANS"});
    // The subscript in the caption requires markup, as does the caption of the value two rows on.
    // Plain text would show "fK" on one level.
    m_pFkMethodT->setText(tr("<html><head/><body><p>f<span style=\" vertical-align:sub;\">K</span> "
                             "Method</p></body></html>"));
    setItems(m_pFkMethodCB, {"Const", "GAH", "FAY"});
    m_pFkValueT->setText(tr("<html><head/><body><p>f<span style=\" vertical-align:sub;\">K</span> "
                            "Value</p></body></html>"));
    m_pFkValueE->setPlaceholderText(tr("0"));
    m_pCompressCorrectionCB->setText(tr("Include Compressibility Correction"));
    m_pMixLayerCorrectionCB->setText(tr("Mix Layer Correction"));
    m_pTurbConvectionJacobianT->setText(tr("Convection Jacobian"));
    m_pSGSLengthT->setText(tr("SGS Length"));
    m_pSGSLengthCB->setToolTip(tr("XLES Filter Type"));
    m_pGISShieldT->setToolTip(tr("Grid Induced Seperation Shield"));
    m_pGISShieldT->setText(tr("GIS Shield"));
    setItems(m_pGISShieldCB, {"None", "Upwind-Central", "RANS-LES", "All"});
    m_pGISWallDistanceCB->setText(tr("GIS Wall Distance"));
    m_pGISWallDistanceE->setToolTip(tr("XLES Filter Wall Distance Cutoff"));
    m_pGISWallDistanceE->setPlaceholderText(tr("Not Set"));
    m_pRealizeRSMT->setText(tr("Realize RSM"));
    m_pTurbOrderT->setText(tr("Turbulence Order"));
    setItems(m_pTurbOrderCB, {"1st", "2nd"});
    m_pTurbLimiterT->setText(tr("Turbulence Limiter"));
    m_pTurbSchemeT->setText(tr("Turbulence Scheme"));
    setItems(m_pTurbSchemeCB, {"Mean Flow", "PGS", "LGS", "DDADI", "DDADII"});
    m_pTurbSubIterT->setText(tr("# Of Sub Iterations"));
    m_pTurbViscousityT->setText(tr("Turbulence Viscosity"));
    // Shown at the minimum of -0.01. Qt leaves the suffix out for the special text, so the field
    // reads "Default" and not "Default %", while any other value gets the percent sign.
    m_pTurbViscousityE->setSpecialValueText(tr("Default"));
    m_pTurbViscousityE->setSuffix(tr(" %"));
    m_pTurbIntensityT->setText(tr("Turbulence Intensity"));
    m_pTurbIntensityE->setSpecialValueText(tr("Default"));
    m_pTurbIntensityE->setSuffix(tr(" %"));
    m_pExactWallDistance->setText(tr("Calculate Exact Wall Distance"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pTurbulenceModel), tr("Turbulence Model"));

    // Page 4.
    m_pCavitationHeadlineT->setText(tr("Cavitation"));
    m_pCavitationProductionT->setText(tr("Cavitation Production"));
    setItems(m_pCavitationProductionCB, {"None", "Merkle", "Kunz99", "Boger99", "Lindau01", "Lindau01a", "Lindau03"});
    // The leading spaces indent the caption under its heading line. They belong to the translated
    // text, so a translation has to bring its own.
    m_pCavitationProductionValueT->setText(tr("    Production Value"));
    m_pCavitationProductionValueE->setPlaceholderText(tr("Default"));
    m_pCavitationDestructionT->setText(tr("Cavitation Destruction"));
    setItems(m_pCavitationDestructionCB, {"None", "Merkle", "Kunz99", "Boger99", "Lindau01", "Lindau01a", "Lindau03"});
    m_pCavitationDestructionValueT->setText(tr("    Destruction Value"));
    m_pCavitationDestructionValueE->setPlaceholderText(tr("Default"));
    m_pGravitationT->setText(tr("Gravitation"));
    m_pGravitationSchemeT->setText(tr("Gravitation Scheme"));
    setItems(m_pGravitationSchemeCB,
             {"None", "Naive", "W.B", "W.B Isentropic", "W.B Ideal Gas", "W.B Incompressible"});
    m_pGravitationTimeSplitT->setText(tr("Time Split"));
    setItems(m_pGravitationTimeSplitCB, {"Alternate", "Before", "After"});
    m_pGravitationVectorT->setText(tr("Gravitation Vector"));
    m_pGravitationVectorE->setPlaceholderText(tr("Default"));
    m_pGEOSModelT->setText(tr("GEOS Model"));
    // One set of five captions serves all three phases. The order Cp, γ, A, B, C has to match the
    // order of the label and entry arrays below.
    const char* const coefficient[5] = {
        "<html><head/><body><p align=\"center\">Cp</p></body></html>",
        "<html><head/><body><p align=\"center\"><span style=\" font-family:'sans-serif'; font-weight:400; "
        "color:#000000; background-color:#f9f9f9;\">γ</span></p></body></html>",
        "<html><head/><body><p align=\"center\">A</p></body></html>",
        "<html><head/><body><p align=\"center\"><span style=\" font-family:'sans-serif'; font-weight:400; "
        "color:#000000; background-color:#f9f9f9;\">B</span></p></body></html>",
        "<html><head/><body><p align=\"center\"><span style=\" font-family:'sans-serif'; font-weight:400; "
        "color:#000000; background-color:#f9f9f9;\">C</span></p></body></html>",
    };
    // Copies the member pointers, which is enough here because the widgets exist by now. The
    // similar table in setupMultiplePhaseGas has to hold references, as it creates them.
    const struct {
        QLabel* model;
        QComboBox* box;
        const char* caption;
        QLabel* captions[5];
        CLineEdit* entries[5];
    } phases[] = {
        {m_pGasModelT, m_pGasModelCB, "Gas Model", {m_pGasCpT, m_pGasGammaT, m_pGasAT, m_pGasBT, m_pGasCT},
         {m_pGasCpE, m_pGasGammaE, m_pGasAE, m_pGasBE, m_pGasCE}},
        {m_pVaporModelT, m_pVaporModelCB, "Vapor Model",
         {m_pVaporCpT, m_pVaporGammaT, m_pVaporAT, m_pVaporBT, m_pVaporCT},
         {m_pVaporCpE, m_pVaporGammaE, m_pVaporAE, m_pVaporBE, m_pVaporCE}},
        {m_pLiquidModelT, m_pLiquidModelCB, "Liquid Model",
         {m_pLiquidCpT, m_pLiquidGammaT, m_pLiquidAT, m_pLiquidBT, m_pLiquidCT},
         {m_pLiquidCpE, m_pLiquidGammaE, m_pLiquidAE, m_pLiquidBE, m_pLiquidCE}},
    };
    // Each phase gets its model caption, the same five entries and the same five coefficient
    // captions. Index 2 is "Tait" in the gas, vapor and liquid box alike.
    for (const auto& phase : phases) {
        phase.model->setText(tr(phase.caption));
        setItems(phase.box, {"Ideal Air", "Ideal Vapor", "Tait", "Ideal Gas", "Stiffened Gas"});
        for (int i = 0; i < 5; ++i) {
            // The text is looked up for each phase again, although it is the same literal, because
            // the array holds the untranslated keys.
            phase.captions[i]->setText(tr(coefficient[i]));
            phase.entries[i]->setPlaceholderText(tr("Default"));
        }
    }
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pMPG), tr("Multiple Phase Gas"));

    // Page 5.
    m_pChemicalKineticsT->setText(tr("Chemical Kinetics"));
    setItems(m_pChemicalKineticsCB, {"Equillibrium", "Non-Equillibrium", "Frozen"});
    m_pThermalRelaxationT->setText(tr("Thermal Relaxation"));
    setItems(m_pThermalRelaxationCB, {"Equillibrium", "Non-Equillibrium", "Perfect Gas"});
    m_pThermodynamicalPropertiesT->setText(tr("Thermodynamical Properties"));
    setItems(m_pThermodynamicalPropertiesCB, {"NASA", "Cantera"});
    m_pTransportModelT->setText(tr("Transport Model"));
    setItems(m_pTransportModelCB, {"Sutherland", "Blottner / Wilke", "Gupta"});
    m_pViscousModelT->setText(tr("Viscous Model"));
    setItems(m_pViscousModelCB, {"NASA"});
    m_pMassDiffusionT->setText(tr("Mass Diffusion"));
    setItems(m_pMassDiffusionCB, {"Lewis Number", "Schmidt Number", "Binary Diffusion"});
    m_pMassDiffusionValueT->setText(tr("Value"));
    m_pMassDiffusionValueE->setPlaceholderText(tr("Default"));
    // This caption and several others on the page contain a line break, which leaves more width
    // for the controls in column 3.
    m_pTurbSchmidtT->setText(tr("Turbulent Schmidt\nNumber"));
    m_pTurbSchmidtE->setPlaceholderText(tr("Default"));
    m_pChemicalEquillibriumT->setText(tr("Chemical Equillibrium\nConstant"));
    setItems(m_pChemicalEquillibriumCB, {"Arrhenius", "Park 90", "Gibbs"});
    m_pNeqModelLimiterT->setText(tr("Neq Model Limiter"));
    setItems(m_pNeqModelLimiterCB, {"None", "1st", "Koren", "Minmod", "Vanalbada"});
    m_pNeqModelSchemeT->setText(tr("Neq Model Scheme"));
    setItems(m_pNeqModelSchemeCB, {"Mean Flow", "PGS", "LGS", "RK4", "DDADI", "DDADII"});
    m_pNeqSubIterT->setText(tr("# Of Sub\nIterations"));
    m_pVibrationalTemperatureT->setText(tr("Vibrational\nTemperature [K]"));
    m_pVibrationalTemperatureE->setPlaceholderText(tr("Default"));
    m_pMCGPresetT->setText(tr("Reactions"));
    setItems(m_pMCGPresetCB, {"Standard 1", "Standard 2", "Custom"});
    m_pDisableChemicalKineticsCB->setText(tr("Disable Chemical Kinetics"));
    m_pReactionsFileT->setText(tr("Reactions File"));
    // The browse buttons show only their icon. An empty text is set explicitly, so no caption can
    // appear beside it.
    m_pReactionsFileB->setText(QString());
    m_pKestalDBPathT->setText(tr("Kestal DB Path"));
    m_pKestalDBPathE->setPlaceholderText(tr("Default"));
    m_pKestalDBPathB->setText(QString());
    m_pTabulateCB->setText(tr("Create Kestal DB"));
    m_pTabulationResolutionT->setText(tr("Tabulation Resolution"));
    m_pTabulationResolutionE->setPlaceholderText(tr("Default"));
    // These two headings serve both the pressure and the temperature limits, which stand in the
    // two rows below them.
    m_pTabulatePMinT->setText(tr("Min"));
    m_pTabulatePMaxT->setText(tr("Max"));
    m_pTabulatePressureT->setText(tr("Pressure Limits"));
    m_pTabulatePMinE->setPlaceholderText(tr("Default"));
    m_pTabulatePMaxE->setPlaceholderText(tr("Default"));
    m_pTabulateTemperatureT->setText(tr("Temperature Limits"));
    m_pTabulateTMinE->setPlaceholderText(tr("Default"));
    m_pTabulateTMaxE->setPlaceholderText(tr("Default"));
    m_pCanteraDBFileT->setText(tr("Cantera DB File"));
    m_pCanteraDBFileE->setPlaceholderText(tr("Default"));
    m_pCanteraDBFileB->setText(QString());
    m_pDominantComponentT->setText(tr("Inert Component"));
    m_pDominantComponentE->setToolTip(tr("Enter inert components' name"));
    // Two texts for the two columns requested from table(). The same pairing holds for the other
    // setHeaders calls: one for the file lists, three for the CFL tables.
    setHeaders(m_pComponentsTable, {"Component", "Fraction [%]"});
    m_pSetDefaultFractionB->setText(tr("Set Default"));
    m_pRemoveComponentB->setToolTip(tr("Remove component"));
    m_pRemoveComponentB->setText(QString());
    m_pAddComponentB->setToolTip(tr("Add component"));
    m_pAddComponentB->setText(QString());
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pChemistry), tr("Multiple Component Gas"));

    // Page 6.
    m_pStepsT->setText(tr("Steps"));
    m_pStepsE->setToolTip(tr("Define the steps amount (not possible for steady state)"));
    m_pTimeStepT->setText(tr("Time Step [sec]"));
    m_pTimeStepE->setToolTip(tr("Define the time step (not possible for steady state)"));
    m_pIterationsT->setText(tr("Iterations"));
    m_pIterationsE->setToolTip(tr("Define the iterations amount (not possible for unsteady)"));
    m_pSaveEveryT->setText(tr("Save Every\n[Iterations]"));
    m_pOverwriteSaveCB->setText(tr("Overwrite"));
    m_pBackupAmountT->setText(tr("Backup Amount"));
    m_pBackupAmountE->setToolTip(tr("Define the amount of cyclic backups"));
    m_pWallDistanceT->setText(tr("Wall Distance"));
    m_pWallDistanceSaveT->setText(tr("Save Folder"));
    m_pWallDistanceSaveE->setPlaceholderText(tr("None"));
    m_pWallDistanceSaveB->setText(QString());
    m_pWallDistanceLoadT->setText(tr("Load Folder"));
    m_pWallDistanceLoadE->setPlaceholderText(tr("None"));
    m_pWallDistanceLoadB->setText(QString());
    m_pChimeraT->setText(tr("Chimera Data"));
    m_pChimeraSaveT->setText(tr("Save Folder"));
    m_pChimeraSaveE->setPlaceholderText(tr("None"));
    m_pChimeraSaveB->setText(QString());
    m_pChimeraLoadT->setText(tr("Load Folder"));
    m_pChimeraLoadE->setPlaceholderText(tr("None"));
    m_pChimeraLoadB->setText(QString());
    m_pStopCriteriaT->setText(tr("Stop Criteria"));
    m_pNSResDropT->setToolTip(tr("Stop the simulation based on residual drop"));
    m_pNSResDropT->setText(tr("NS Residual\nDrop Of"));
    m_pNSResDropE->setSuffix(tr(" [Magnitude]"));
    // Qt takes a single & in a page title as the mark for a shortcut key. Doubling it yields one
    // visible character, so the title reads "Steps & Iterations".
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pStepsIterations), tr("Steps && Iterations"));

    // Page 7.
    m_pCutoffMinT->setText(tr("Min"));
    m_pCutoffMaxT->setText(tr("Max"));
    m_pPressureCutoffT->setText(tr("Pressure [Pa]"));
    m_pPressureCutoffMin->setToolTip(tr("Pressure Minimum Value"));
    m_pPressureCutoffMax->setToolTip(tr("Pressure Maximum Value"));
    m_pTemperatureCutoffT->setText(tr("Temperature [K]"));
    m_pTemperatureCutoffMin->setToolTip(tr("Temperature Minimum Value"));
    m_pTemperatureCutoffMax->setToolTip(tr("Temperature Maximum Value"));
    // Markup again, here for the raised 3 of the cubic metre. The units are only part of the
    // caption; the form converts nothing.
    m_pDensityCutoffT->setText(tr("<html><head/><body><p>Density [Kg / m<span style=\" "
                                  "vertical-align:super;\">3</span>]</p></body></html>"));
    m_pDensityCutoffMin->setToolTip(tr("Density Minimum Value"));
    m_pDensityCutoffMax->setToolTip(tr("Density Maximum Value"));
    m_pGasFractionCutoffT->setText(tr("Gas Fraction [%]"));
    m_pGasFractionCutoffMin->setToolTip(tr("Gas Fraction Minimum Value"));
    m_pGasFractionCutoffMax->setToolTip(tr("Gas Fraction Maximum Value"));
    m_pVaporFractionCutoffT->setText(tr("Vapor Fraction [%]"));
    m_pVaporFractionCutoffMin->setToolTip(tr("Vapor Fraction Minimum Value"));
    m_pVaporFractionCutoffMax->setToolTip(tr("Vapor Fraction Maximum Value"));
    m_pMassFractionCutoffT->setText(tr("Mass Fraction [%]"));
    // All twelve limits get the same hint, so an empty limit reads "None". No cast is needed in
    // the list because all members are of type CLineEdit*.
    for (CLineEdit* entry : {m_pPressureCutoffMin, m_pPressureCutoffMax, m_pTemperatureCutoffMin,
                             m_pTemperatureCutoffMax, m_pDensityCutoffMin, m_pDensityCutoffMax,
                             m_pGasFractionCutoffMin, m_pGasFractionCutoffMax, m_pVaporFractionCutoffMin,
                             m_pVaporFractionCutoffMax, m_pMassFractionCutoffMin, m_pMassFractionCutoffMax})
        entry->setPlaceholderText(tr("None"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pCutoff), tr("Cutoff"));

    // Page 8.
    m_pMeanFlowCFLT->setText(tr("Mean Flow CFL"));
    m_pInitialMFCFLT->setText(tr("Initial CFL"));
    m_pTurbulenceCFLT->setText(tr("Turbulence CFL"));
    m_pTurbCFLT->setText(tr("Used CFL"));
    // The same three words are used for the NEQ box, in the same order, so the index means the
    // same for turbulence and NEQ.
    setItems(m_pTurbCFLCB, {"Infinite", "Mean Flow", "Custom"});
    m_pInitialTurbCFLT->setText(tr("Initial CFL"));
    m_pNEQCFLT->setText(tr("NEQ CFL"));
    m_pUsedNEQCFLT->setText(tr("Used CFL"));
    setItems(m_pUsedNEQCFLCB, {"Infinite", "Mean Flow", "Custom"});
    m_pInitialNEQCFLT->setText(tr("Initial CFL"));
    // The three tables share their column titles. The loop variable is the base type
    // QTableWidget*, which is what setHeaders takes.
    for (QTableWidget* cfl : {m_pMFCFLTable, m_pTurbCFLTable, m_pNEQCFLTable})
        setHeaders(cfl, {"Growth", "Iterations", "CFL"});
    for (QPushButton* add : {m_pAddMFCFLB, m_pAddTurbCFLB, m_pAddNEQCFLB})
        add->setText(QString());
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pCFL), tr("CFL"));

    // Page 9.
    setHeaders(m_pOutputFilesTable, {"Output Files"});
    m_pRemoveOutputFileB->setToolTip(tr("Remove output file"));
    m_pRemoveOutputFileB->setText(QString());
    m_pAddOutputFileB->setToolTip(tr("Add output file"));
    m_pAddOutputFileB->setText(QString());
    m_pOutputFileTypeT->setText(tr("Type"));
    // Index 0 is "Plot3D", followed by the two table forms. Code that reads the box depends on
    // this order.
    setItems(m_pOutputFileTypeCB, {"Plot3D", "Horizontal Table", "Vertical Table"});
    m_pOutputValuesOnT->setText(tr("Values On"));
    setItems(m_pOutputValuesOnCB, {"Nodes", "Cell Centers"});
    m_pOutputWriteEveryT->setText(tr("Write Every"));
    setItems(m_pOutputWriteEveryCB, {"Start", "End", "# Steps"});
    m_pOutputOverwriteT->setText(tr("Save Option"));
    setItems(m_pOutputOverwriteCB, {"Default", "Overwrite", "Solution", "All"});
    m_pOutputWriteEveryAmountT->setText(tr("#Steps"));
    // Tab titles are set through the tab's page, as with the tool box, because addTab received an
    // empty text.
    m_pOutputTabWidget->setTabText(m_pOutputTabWidget->indexOf(m_pOutputDataTab), tr("Data"));
    setHeaders(m_pOutputParametersTable, {"Parameter", "Description"});
    m_pAddOutputParameterB->setToolTip(tr("Add parameter"));
    m_pAddOutputParameterB->setText(QString());
    m_pOutputTabWidget->setTabText(m_pOutputTabWidget->indexOf(m_pOutputParametersTab), tr("Parameters"));
    setHeaders(m_pOutputScopeTable, {"Scope", "Data"});
    // The tooltip is the only hint that the table accepts dropped items, since it starts out empty
    // and cannot be edited by typing.
    m_pOutputScopeTable->setToolTip(tr("Drop items to add..."));
    m_pMoveOutputScopeDownB->setToolTip(tr("Move down"));
    m_pMoveOutputScopeDownB->setText(QString());
    m_pMoveOutputScopeUpB->setToolTip(tr("Move up"));
    m_pMoveOutputScopeUpB->setText(QString());
    m_pAddOutputGlobalScopeB->setToolTip(tr("Add global scope"));
    m_pAddOutputGlobalScopeB->setText(QString());
    m_pOutputTabWidget->setTabText(m_pOutputTabWidget->indexOf(m_pOutputScopeTab), tr("Scope"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pOutput), tr("Output"));

    // Page 10.
    setHeaders(m_pLogFileTable, {"Log Files"});
    m_pRemoveLogFileB->setToolTip(tr("Remove log file"));
    m_pRemoveLogFileB->setText(QString());
    m_pAddLogFileB->setToolTip(tr("Add log file"));
    m_pAddLogFileB->setText(QString());
    m_pLogWriteEveryT->setText(tr("Write Every"));
    m_pLogWriteEveryStepCB->setText(tr("Time Step"));
    m_pLogWriteEveryIterationCB->setText(tr("Iteration"));
    m_pLogWriteEveryCycleCB->setText(tr("Cycle"));
    m_pLogTabWidget->setTabText(m_pLogTabWidget->indexOf(m_pLogDataTab), tr("Data"));
    // Parameter and scope are reversed in role compared with the output page: here one table holds
    // both, and each row pairs a parameter with its scope.
    setHeaders(m_pLogParameterTable, {"Parameter", "Scope"});
    m_pLogParameterTable->setToolTip(tr("Drop items to add..."));
    m_pMoveLogParameterDownB->setToolTip(tr("Move down"));
    m_pMoveLogParameterDownB->setText(QString());
    m_pMoveLogParameterUpB->setToolTip(tr("Move up"));
    m_pMoveLogParameterUpB->setText(QString());
    m_pAddGlobalLogScopeB->setToolTip(tr("Add global scope"));
    m_pAddGlobalLogScopeB->setText(QString());
    m_pLogTabWidget->setTabText(m_pLogTabWidget->indexOf(m_pLogParametersTab), tr("Parameters"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pLog), tr("Log"));

    // Page 11.
    m_pRefPointT->setText(tr("Reference Point"));
    m_pRefPointE->setToolTip(tr("Reference Point [m, m, m]"));
    m_pRefPointB->setToolTip(tr("Pick Reference Point"));
    m_pRefPointB->setText(QString());
    m_pGravitationReferencePointT->setText(tr("Gravitation Reference\nPoint"));
    m_pGravitationReferencePointE->setToolTip(tr("Gravitation Reference Point [m, m, m]"));
    m_pGravitationReferencePointB->setToolTip(tr("Pick Gravitation Reference Point"));
    m_pGravitationReferencePointB->setText(QString());
    m_pMomentsLengthT->setText(tr("Moments Length"));
    m_pMomentsLengthE->setToolTip(tr("Moments Length [m, m, m]"));
    m_pReynoldsLenghtT->setText(tr("Reynolds Length"));
    m_pReynoldsLengthE->setToolTip(tr("Reynolds Length [m]"));
    m_pDynamicPressureVelocityT->setText(tr("Dynamic Pressure\nVelocity"));
    m_pDynamicPressureVelocityE->setToolTip(tr("Dynamic Pressure Velocity [m/sec, m/sec, m/sec]"));
    m_pDynamicPressureVelocityE->setText(QString());
    m_pTurbVelocityT->setText(tr("Turbulence Velocity"));
    m_pTurbVelocityE->setToolTip(tr("Turbulence Velocity [m / sec]"));
    m_pForceSummationPressureT->setText(tr("Force Summation\nPressure"));
    m_pForceSummationPressureE->setToolTip(tr("Force Summation Pressure [Pa]"));
    m_pReferenceAreaT->setText(tr("Reference Area"));
    m_pReferenceAreaE->setToolTip(tr("Reference Area [m²]"));
    // The casts give the braced list a single element type. The two points are CDVectorLineEdit
    // and the rest CLineEdit, and a range-for cannot deduce a common base from mixed pointer
    // types.
    for (QLineEdit* entry : {static_cast<QLineEdit*>(m_pRefPointE), static_cast<QLineEdit*>(m_pGravitationReferencePointE),
                             static_cast<QLineEdit*>(m_pMomentsLengthE), static_cast<QLineEdit*>(m_pReynoldsLengthE),
                             static_cast<QLineEdit*>(m_pDynamicPressureVelocityE), static_cast<QLineEdit*>(m_pTurbVelocityE),
                             static_cast<QLineEdit*>(m_pForceSummationPressureE), static_cast<QLineEdit*>(m_pReferenceAreaE)})
        entry->setPlaceholderText(tr("Default"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pReferenceValues), tr("Reference Values"));

    // Page 12.
    m_pAdvanceChimeraT->setText(tr("Advanced Options"));
    m_pAdvanceChimeraLabel->setText(tr("Off"));
    m_pAdvanceChimeraCB->setText(QString());
    m_pOrphanPointsT->setText(tr("Interpolation Handling"));
    m_pAllowInnerInterpolationCB->setText(tr("Allow Inner Interpolation"));
    m_pAllowFSInterpolationCB->setText(tr("Allow Free Stream Interpolation"));
    m_pAllowUnhandledInterpCB->setText(tr("Allow Unhandled Interpolation"));
    m_pDisableInterpCB->setText(tr("Disable Interpolation"));
    m_pValueInterpolationT->setText(tr("Value Interpolation"));
    m_pInterpolationT->setText(tr("Interpolation"));
    m_pTrilinearT->setText(tr("Trilinear Option"));
    m_pMinInterPointsT->setText(tr("Minimum # Of\nInterpolation Points"));
    // Applies at the box's minimum of 0, which comes from Qt's default range. The number of layers
    // below uses the same word for its own 0.
    m_pMinInterpPointsE->setSpecialValueText(tr("Default"));
    m_pLayersT->setText(tr("# Of Layers"));
    m_pLayersE->setSpecialValueText(tr("Default"));
    m_pAllowSingleLayerCB->setText(tr("Allow Single Layer"));
    m_pHoleCuttingT->setText(tr("Hole Cutting"));
    label->setText(tr("Surface Cut"));
    // Index 0 is "None", and the next three name increasingly different cuts by word only. The box
    // was created with four entries for exactly this list.
    setItems(m_pSurfaceCutCB, {"None", "Far", "Near", "Tight"});
    m_pAutoOverlapCB->setText(tr("Automatic Overlap Minimization"));
    m_pCuttingAlgorithmT->setText(tr("Optimization Search"));
    setItems(m_pCuttingAlgorithmCB, {"Global", "Front", "Front.Tree"});
    m_pLeafSizeT->setText(tr("Leaf Size"));
    m_pAutoEnclaveT->setText(tr("Automatic Enclave"));
    setItems(m_pAutoEnclaveCB, {"None", "Match", "Differ", "All"});
    m_pMinimizationPriorityT->setText(tr("Minimization Priority"));
    m_pSuitabilityFunctionT->setText(tr("Hole Cutting Suitability Function"));
    setHeaders(m_pSuitabilityFunctionTable, {"Parameter", "Weight"});
    m_pAutoLogiCB->setText(tr("Automatic Logical Wall-Distance Interpolation"));
    m_pAutoForceCB->setText(tr("Automatic Force Overlap"));
    // The space before the line break is part of the source text and so of the translation key.
    m_pSurfaceAngleTolT->setText(tr("Surface Angle \nTolerance [deg]"));
    m_pSurfaceAngleTolE->setPlaceholderText(tr("Default"));
    m_pSurfaceDistanceTolT->setText(tr("Surface Distance\nTolerance[deg]"));
    m_pSurfaceDistanceTolE->setPlaceholderText(tr("Default"));
    m_pSurfacePriorityT->setText(tr("Surface Priority"));
    m_pToolBox->setItemText(m_pToolBox->indexOf(m_pChimera), tr("Chimera"));

    // Close stands outside the tool box, so its text is set after the pages. Its behaviour comes
    // from the slot found by its object name, not from this text.
    m_pCloseB->setText(tr("Close"));
}
