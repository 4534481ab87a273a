// Ui::CBCDataDock: the widgets of the Nubra boundary-condition dock and their
// texts.
#include "modules/nubra/docks/bcdatadockform.h"

#include "dialogs/fitscrollarea.h"
#include "dialogs/fittoolbox.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "widgets/rangeslider.h"
#include "widgets/switchbutton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpacerItem>
#include <QSpinBox>
#include <QToolBox>
#include <QVBoxLayout>

namespace ui_bcdatadock {

// Hands back the same pointer with its concrete type, so a widget can be created, named and stored
// in its member in one expression. The name has to match the one inside the dock's
// on_<name>_<signal> slots: a mistyped name still compiles, but connectSlotsByName then finds no
// widget for that slot.
template <typename T>
T* named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Looks the text up at the moment of the call, in the fixed context "CBCDataDock", and yields the
// source text itself when there is no translation. A language change therefore shows only after
// retranslateUi has run again.
QString tr(const char* text)
{
    return QCoreApplication::translate("CBCDataDock", text);
}

// Leaves the text empty: captions come from retranslateUi, while m_pDimensionE gets no text in
// either place because it shows data.
QLabel* label(QWidget* parent, const char* name)
{
    return named(new QLabel(parent), name);
}

// The empty items are placeholders that retranslateUi names by index. QComboBox ignores
// setItemText for an index it doesn't have, so count must cover each index named there: with a
// count of 2, a text for index 2 would be lost.
QComboBox* choices(QWidget* parent, const char* name, int count)
{
    QComboBox* box = named(new QComboBox(parent), name);
    for (int i = 0; i < count; ++i)
        box->addItem(QString());
    return box;
}

// The clear button empties the field in one click, and the empty field then shows the placeholder
// that retranslateUi gives it, "Not Set" or "Default".
CLineEdit* valueEdit(QWidget* parent, const char* name)
{
    CLineEdit* edit = named(new CLineEdit(parent, Validator_Double), name);
    edit->setClearButtonEnabled(true);
    return edit;
}

// Sets no range, so Qt's 0 to 99 holds until the dock's refreshClipping supplies the limits.
// Acceleration makes stepping quicker while an arrow is held, which helps on long ranges.
QSpinBox* clipBox(QWidget* parent, const char* name)
{
    QSpinBox* box = named(new QSpinBox(parent), name);
    box->setAccelerated(true);
    return box;
}

// Auto-exclusive radio buttons with the same parent uncheck one another, and the ones made here
// share the flow page. Passing false takes a button out of that group, so Qt won't uncheck its
// counterpart and the caller has to set both states.
QRadioButton* radio(QWidget* parent, const char* name, bool exclusive)
{
    QRadioButton* button = named(new QRadioButton(parent), name);
    button->setAutoExclusive(exclusive);
    return button;
}

} // namespace ui_bcdatadock

namespace Ui {

void CBCDataDock::setupDock(QDockWidget* dock)
{
    // A name given earlier is kept. The rest of the function has no such guard, so when setupUi
    // calls it again the size goes back to 356 x 767.
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("CBCDataDock"));
    dock->resize(356, 767);
    dock->setMinimumSize(265, 113);
    // DockWidgetClosable is left out, so the title bar has no close button and m_pCloseB in the
    // form takes that part.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setAllowedAreas(Qt::AllDockWidgetAreas);
}

// Meant to run once per dock: nothing checks for existing widgets, so a second call would build
// another set and overwrite the pointers. Texts and slot connections come last, because both need
// the finished widgets.
void CBCDataDock::setupUi(QDockWidget* dock)
{
    using namespace ui_bcdatadock;
    setupDock(dock);

    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    auto* outer = new QVBoxLayout(dockWidgetContents);
    outer->setContentsMargins(2, 22, 2, 2);
    m_pScrollArea = named(new CFitScrollArea(dockWidgetContents), "m_pScrollArea");
    // Lets the content follow the width of the dock; otherwise it would stay at its own size hint.
    m_pScrollArea->setWidgetResizable(true);
    m_pScrollArea->setFrameShape(QFrame::NoFrame);
    auto* scrolled = named(new QWidget(), "scrollAreaWidgetContents");
    auto* column = new QVBoxLayout(scrolled);
    column->setContentsMargins(0, 0, 0, 0);

    auto* advanced = new QHBoxLayout();
    m_pAdvanceBCT = label(scrolled, "m_pAdvanceBCT");
    m_pAdvanceBCLabel = label(scrolled, "m_pAdvanceBCLabel");
    m_pAdvanceBCLabel->setMinimumWidth(25);
    m_pAdvanceBCCB = named(new CSwitchButton(scrolled), "m_pAdvanceBCCB");
    // The dock's on_m_pAdvanceBCCB_clicked slot takes the switch state as its argument, which
    // needs a button that holds a state.
    m_pAdvanceBCCB->setCheckable(true);
    m_pAdvanceBCCB->setFixedSize(60, 28);
    advanced->addWidget(m_pAdvanceBCT);
    advanced->addStretch();
    advanced->addWidget(m_pAdvanceBCLabel);
    advanced->addWidget(m_pAdvanceBCCB);
    column->addLayout(advanced);

    m_pToolBox = named(new CFitToolBox(scrolled), "m_pToolBox");
    m_pToolBox->layout()->setSpacing(2);

    // Description.
    m_pDescriptionPage = named(new QWidget(), "m_pDescriptionPage");
    auto* description = new QGridLayout(m_pDescriptionPage);
    // Parent of the widgets that follow; it is pointed at the next page when that page begins.
    QWidget* page = m_pDescriptionPage;
    m_pDimensionT = label(page, "m_pDimensionT");
    m_pDimensionE = label(page, "m_pDimensionE");
    m_pTypeT = label(page, "m_pTypeT");
    // The type, face and subtype boxes stay empty here and in retranslateUi, unlike the flag boxes
    // below. Subtype choices, for one, depend on the selected BC's type and face and come from
    // refreshSubType.
    m_pTypeCB = named(new QComboBox(page), "m_pTypeCB");
    m_pFaceT = label(page, "m_pFaceT");
    m_pFaceCB = named(new QComboBox(page), "m_pFaceCB");
    m_pSubTypeT = label(page, "m_pSubTypeT");
    m_pSubTypeCB = named(new QComboBox(page), "m_pSubTypeCB");
    m_pIsForceT = label(page, "m_pIsForceT");
    m_pIsForceCB = choices(page, "m_pIsForceCB", 2);
    m_pIsEntityT = label(page, "m_pIsEntityT");
    m_pIsEntityCB = choices(page, "m_pIsEntityCB", 2);
    m_pIsDistanceT = label(page, "m_pIsDistanceT");
    m_pIsDistanceCB = choices(page, "m_pIsDistanceCB", 3);
    m_pPriorityT = label(page, "m_pPriorityT");
    m_pPriorityE = named(new QSpinBox(page), "m_pPriorityE");
    m_pPriorityE->setRange(0, 99);
    // The position in this list is the grid row. The eight pairs fill rows 0 to 7, with priority
    // at 7, so the clipping box is placed at row 8 and the spacer at row 9 by hand. A new pair
    // means moving both down.
    const QVector<QPair<QWidget*, QWidget*>> rows = {
        {m_pDimensionT, m_pDimensionE}, {m_pTypeT, m_pTypeCB},         {m_pFaceT, m_pFaceCB},
        {m_pSubTypeT, m_pSubTypeCB},    {m_pIsForceT, m_pIsForceCB},   {m_pIsEntityT, m_pIsEntityCB},
        {m_pIsDistanceT, m_pIsDistanceCB}, {m_pPriorityT, m_pPriorityE}};
    for (int row = 0; row < rows.size(); ++row) {
        description->addWidget(rows[row].first, row, 0);
        description->addWidget(rows[row].second, row, 1);
    }
    m_pClippingBox = named(new QGroupBox(page), "m_pClippingBox");
    auto* clipping = new QGridLayout(m_pClippingBox);
    m_pStartT = label(m_pClippingBox, "m_pStartT");
    m_pEndT = label(m_pClippingBox, "m_pEndT");
    m_pMDirectionT = label(m_pClippingBox, "m_pMDirectionT");
    m_pMDirectionStartE = clipBox(m_pClippingBox, "m_pMDirectionStartE");
    // The dock's handlers for the sliders, such as SlotMMinChanged, don't follow the
    // on_<name>_<signal> pattern, so connectSlotsByName passes them over and they need explicit
    // connections.
    m_pMDirectionSlider = named(new CRangeSlider(m_pClippingBox), "m_pMDirectionSlider");
    m_pMDirectionSlider->setOrientation(Qt::Horizontal);
    m_pMDirectionEndE = clipBox(m_pClippingBox, "m_pMDirectionEndE");
    m_pNDirectionT = label(m_pClippingBox, "m_pNDirectionT");
    m_pNDirectionStartE = clipBox(m_pClippingBox, "m_pNDirectionStartE");
    m_pNDirectionSlider = named(new CRangeSlider(m_pClippingBox), "m_pNDirectionSlider");
    m_pNDirectionSlider->setOrientation(Qt::Horizontal);
    m_pNDirectionEndE = clipBox(m_pClippingBox, "m_pNDirectionEndE");
    // Columns are direction label, start, slider and end; the two headings in row 0 stand above
    // the spin boxes in columns 1 and 3.
    clipping->addWidget(m_pStartT, 0, 1);
    clipping->addWidget(m_pEndT, 0, 3);
    clipping->addWidget(m_pMDirectionT, 1, 0);
    clipping->addWidget(m_pMDirectionStartE, 1, 1);
    clipping->addWidget(m_pMDirectionSlider, 1, 2);
    clipping->addWidget(m_pMDirectionEndE, 1, 3);
    clipping->addWidget(m_pNDirectionT, 2, 0);
    clipping->addWidget(m_pNDirectionStartE, 2, 1);
    clipping->addWidget(m_pNDirectionSlider, 2, 2);
    clipping->addWidget(m_pNDirectionEndE, 2, 3);
    // The other columns have stretch 0, so extra width goes to the slider.
    clipping->setColumnStretch(2, 1);
    description->addWidget(m_pClippingBox, 8, 0, 1, 2);
    // The expanding spacer takes the spare height, which keeps the rows together at the top of the
    // page.
    description->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 0);
    // Added without a title: retranslateUi names the pages by index, so the order of the three
    // addItem calls has to stay Description, Solver, Flow Condition.
    m_pToolBox->addItem(m_pDescriptionPage, QIcon(QStringLiteral(":/Icons/Info.png")), QString());

    // Solver.
    m_pSolverPage = named(new QWidget(), "m_pSolverPage");
    auto* solver = new QGridLayout(m_pSolverPage);
    page = m_pSolverPage;
    m_pWallFunctionT = label(page, "m_pWallFunctionT");
    m_pWallFunctionCB = named(new QComboBox(page), "m_pWallFunctionCB");
    m_pLogiZoneT = label(page, "m_pLogiZoneT");
    // The button's text is the value display as well as the way to change it; "None" is its
    // starting text.
    m_pLogiZoneB = named(new QPushButton(page), "m_pLogiZoneB");
    m_pSurfaceAngleTolT = label(page, "m_pSurfaceAngleTolT");
    m_pSurfaceAngleTolE = valueEdit(page, "m_pSurfaceAngleTolE");
    m_pSurfaceDistanceTolT = label(page, "m_pSurfaceDistanceTolT");
    m_pSurfaceDistanceTolE = valueEdit(page, "m_pSurfaceDistanceTolE");
    m_pSurfacePriorityT = label(page, "m_pSurfacePriorityT");
    m_pSurfacePriorityCB = named(new QComboBox(page), "m_pSurfacePriorityCB");
    // As on the first page, list position is grid row: five pairs fill rows 0 to 4 and the spacer
    // is fixed at row 5.
    const QVector<QPair<QWidget*, QWidget*>> solverRows = {{m_pWallFunctionT, m_pWallFunctionCB},
                                                           {m_pLogiZoneT, m_pLogiZoneB},
                                                           {m_pSurfaceAngleTolT, m_pSurfaceAngleTolE},
                                                           {m_pSurfaceDistanceTolT, m_pSurfaceDistanceTolE},
                                                           {m_pSurfacePriorityT, m_pSurfacePriorityCB}};
    for (int row = 0; row < solverRows.size(); ++row) {
        solver->addWidget(solverRows[row].first, row, 0);
        solver->addWidget(solverRows[row].second, row, 1);
    }
    solver->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
    m_pToolBox->addItem(m_pSolverPage, QIcon(QStringLiteral(":/Icons/solver.png")), QString());

    // Flow condition.
    m_pFlowConditionPage = named(new QWidget(), "m_pFlowConditionPage");
    auto* flow = new QGridLayout(m_pFlowConditionPage);
    page = m_pFlowConditionPage;
    m_pUT = label(page, "m_pUT");
    m_pUE = valueEdit(page, "m_pUE");
    m_pVT = label(page, "m_pVT");
    m_pVE = valueEdit(page, "m_pVE");
    m_pWT = label(page, "m_pWT");
    m_pWE = valueEdit(page, "m_pWE");
    m_pPT = label(page, "m_pPT");
    m_pPE = valueEdit(page, "m_pPE");
    m_pTurbIntensityT = label(page, "m_pTurbIntensityT");
    m_pTurbIntensityE = valueEdit(page, "m_pTurbIntensityE");
    m_pRQT = label(page, "m_pRQT");
    m_pRQE = valueEdit(page, "m_pRQE");
    m_pMuTT = label(page, "m_pMuTT");
    m_pMuTE = valueEdit(page, "m_pMuTE");
    // The temperature and flux buttons, and the vibrational pair below, are outside Qt's
    // exclusivity. Otherwise choosing a vibrational option would uncheck the wall temperature or
    // flux choice on the same page.
    m_pTRB = radio(page, "m_pTRB", false);
    m_pTT = label(page, "m_pTT");
    m_pTE = valueEdit(page, "m_pTE");
    m_pFRB = radio(page, "m_pFRB", false);
    m_pFT = label(page, "m_pFT");
    // The text contains a <sup> tag for the square; stating the format avoids relying on Qt's
    // detection of rich text.
    m_pFT->setTextFormat(Qt::RichText);
    m_pFE = valueEdit(page, "m_pFE");
    // The one button created as auto-exclusive, so it has no partner in that group and leaves the
    // other four alone.
    m_pERB = radio(page, "m_pERB", true);
    m_pET = label(page, "m_pET");
    m_pEE = valueEdit(page, "m_pEE");
    m_pVTRB = radio(page, "m_pVTRB", false);
    m_pVTT = label(page, "m_pVTT");
    m_pVTE = valueEdit(page, "m_pVTE");
    m_pVFRB = radio(page, "m_pVFRB", false);
    m_pVFT = label(page, "m_pVFT");
    m_pVFT->setTextFormat(Qt::RichText);
    m_pVFE = valueEdit(page, "m_pVFE");
    struct SRow
    {
        // Null for a row that has no alternative to choose from.
        QRadioButton* radio;
        QLabel* label;
        CLineEdit* edit;
    };
    // The index is the grid row again: twelve entries fill rows 0 to 11, ending with the
    // vibrational flux. The catalytic row, table, fractions and spacer below use the fixed rows 12
    // to 16, so an entry added here shifts all of them.
    const QVector<SRow> flowRows = {{nullptr, m_pUT, m_pUE},         {nullptr, m_pVT, m_pVE},
                                    {nullptr, m_pWT, m_pWE},         {nullptr, m_pPT, m_pPE},
                                    {nullptr, m_pTurbIntensityT, m_pTurbIntensityE},
                                    {nullptr, m_pRQT, m_pRQE},       {nullptr, m_pMuTT, m_pMuTE},
                                    {m_pTRB, m_pTT, m_pTE},          {m_pFRB, m_pFT, m_pFE},
                                    {m_pERB, m_pET, m_pEE},          {m_pVTRB, m_pVTT, m_pVTE},
                                    {m_pVFRB, m_pVFT, m_pVFE}};
    for (int row = 0; row < flowRows.size(); ++row) {
        // Rows without a radio button leave column 0 empty, which keeps the labels aligned in
        // column 1.
        if (flowRows[row].radio)
            flow->addWidget(flowRows[row].radio, row, 0);
        flow->addWidget(flowRows[row].label, row, 1);
        flow->addWidget(flowRows[row].edit, row, 2);
    }
    auto* catalytic = new QHBoxLayout();
    m_pUseComponentsCB = named(new QCheckBox(page), "m_pUseComponentsCB");
    // The third state gives room for selected BCs that differ. getBCUseComponents reports that
    // case as 2, whereas Qt::PartiallyChecked is 1 and Qt::Checked is 2, so its result can't be
    // cast straight to a check state.
    m_pUseComponentsCB->setTristate(true);
    m_pResetComponentsB = named(new QPushButton(page), "m_pResetComponentsB");
    m_pResetComponentsB->setFlat(true);
    m_pResetComponentsB->setMaximumSize(25, 25);
    m_pResetComponentsB->setIcon(QIcon(QStringLiteral(":/Icons/refresh.png")));
    catalytic->addWidget(m_pUseComponentsCB);
    catalytic->addStretch();
    catalytic->addWidget(m_pResetComponentsB);
    flow->addLayout(catalytic, 12, 0, 1, 3);
    m_pComponentsTable = named(new CTableWidget(page), "m_pComponentsTable");
    // The columns must exist before retranslateUi sets the two header labels. Rows are not created
    // here; they depend on the gas components.
    m_pComponentsTable->setColumnCount(2);
    m_pComponentsTable->setMinimumHeight(200);
    m_pComponentsTable->horizontalHeader()->setStretchLastSection(true);
    m_pComponentsTable->verticalHeader()->setVisible(false);
    flow->addWidget(m_pComponentsTable, 13, 0, 1, 3);
    m_pGasFractionT = label(page, "m_pGasFractionT");
    m_pGasFractionE = valueEdit(page, "m_pGasFractionE");
    m_pVaporFractionT = label(page, "m_pVaporFractionT");
    m_pVaporFractionE = valueEdit(page, "m_pVaporFractionE");
    // Starts in column 1 to line up with the labels and fields of the rows above.
    flow->addWidget(m_pGasFractionT, 14, 1);
    flow->addWidget(m_pGasFractionE, 14, 2);
    flow->addWidget(m_pVaporFractionT, 15, 1);
    flow->addWidget(m_pVaporFractionE, 15, 2);
    flow->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 16, 0);
    m_pToolBox->addItem(m_pFlowConditionPage, QIcon(QStringLiteral(":/Icons/flow.png")), QString());
    column->addWidget(m_pToolBox);

    // Belongs to the scrolled column and so moves with the pages, while the transparency row
    // further down is in the outer layout and stays in view.
    auto* closeRow = new QHBoxLayout();
    m_pCloseB = named(new QPushButton(scrolled), "m_pCloseB");
    closeRow->addStretch();
    closeRow->addWidget(m_pCloseB);
    closeRow->addStretch();
    column->addLayout(closeRow);
    // The content gets its layout before it is handed over, as QScrollArea requires for it to show
    // properly; the scroll area then owns it.
    m_pScrollArea->setWidget(scrolled);
    outer->addWidget(m_pScrollArea);

    auto* transparency = new QHBoxLayout();
    m_pTransparencyT = label(dockWidgetContents, "m_pTransparencyT");
    m_pTransparencySlider = named(new QSlider(Qt::Horizontal, dockWidgetContents), "m_pTransparencySlider");
    // Slider and spin box have the same range, so a value passes between them unchanged: 30 on the
    // slider is 30 % in the box.
    m_pTransparencySlider->setRange(0, 100);
    m_pTransparencySpinBox = named(new QSpinBox(dockWidgetContents), "m_pTransparencySpinBox");
    m_pTransparencySpinBox->setRange(0, 100);
    m_pColormapB = named(new QPushButton(dockWidgetContents), "m_pColormapB");
    m_pColormapB->setFlat(true);
    m_pColormapB->setFixedSize(22, 22);
    transparency->addWidget(m_pTransparencyT);
    transparency->addWidget(m_pTransparencySlider);
    transparency->addWidget(m_pTransparencySpinBox);
    transparency->addWidget(m_pColormapB);
    outer->addLayout(transparency);

    // dockWidgetContents was created without a parent and joins the dock here. This has to come
    // before connectSlotsByName, which searches only the dock's descendants.
    dock->setWidget(dockWidgetContents);
    retranslateUi(dock);
    m_pToolBox->setCurrentIndex(0);
    // Connects, for example, m_pTypeCB's currentIndexChanged(int) to
    // on_m_pTypeCB_currentIndexChanged(int). Being last, it keeps signals sent while the boxes
    // were being filled with placeholder items from reaching the edit slots.
    QMetaObject::connectSlotsByName(dock);
}

// Can run again on a built form, but needs the pages and placeholder items in place. It also
// rewrites texts that show state, namely the window title, the "Off" beside the switch and the
// "None" on the zone button, so a later call replaces what the dock had put there.
void CBCDataDock::retranslateUi(QDockWidget* dock)
{
    using ui_bcdatadock::tr;
    dock->setWindowTitle(tr("Boundary: [Zone NONAME]"));
    m_pAdvanceBCT->setText(tr("Advanced Options"));
    m_pAdvanceBCLabel->setText(tr("Off"));
    m_pToolBox->setItemText(0, tr("Description"));
    m_pToolBox->setItemText(1, tr("Solver"));
    m_pToolBox->setItemText(2, tr("Flow Condition"));
    m_pDimensionT->setText(tr("Zone Dimension"));
    m_pTypeT->setText(tr("Type"));
    m_pFaceT->setText(tr("Face"));
    m_pSubTypeT->setText(tr("Sub Type"));
    m_pIsForceT->setText(tr("IsForce"));
    m_pIsEntityT->setText(tr("IsEntity"));
    m_pIsDistanceT->setText(tr("IsDistance"));
    // Renames the items in place, which leaves the current index alone and so triggers no
    // currentIndexChanged.
    for (QComboBox* box : {m_pIsForceCB, m_pIsEntityCB, m_pIsDistanceCB}) {
        box->setItemText(0, tr("No"));
        box->setItemText(1, tr("Yes"));
    }
    // Only this box was created with a third item.
    m_pIsDistanceCB->setItemText(2, tr("Default"));
    m_pPriorityT->setText(tr("Priority"));
    m_pClippingBox->setTitle(tr("Clipping"));
    m_pStartT->setText(tr("Start"));
    m_pEndT->setText(tr("End"));
    m_pMDirectionT->setText(tr("I"));
    m_pNDirectionT->setText(tr("J"));
    m_pWallFunctionT->setText(tr("Wall Function"));
    m_pLogiZoneT->setText(tr("Logical Interpolation\nZone"));
    m_pLogiZoneB->setText(tr("None"));
    m_pSurfaceAngleTolT->setText(tr("Surface Angle \nTolerance [deg]"));
    m_pSurfaceDistanceTolT->setText(tr("Surface Distance\nTolerance[deg]"));
    m_pSurfacePriorityT->setText(tr("Surface Priority"));
    // An empty tolerance reads "Default", whereas an empty flow value further down reads "Not
    // Set".
    m_pSurfaceAngleTolE->setPlaceholderText(tr("Default"));
    m_pSurfaceDistanceTolE->setPlaceholderText(tr("Default"));
    m_pUT->setText(tr("U [m/sec]"));
    m_pVT->setText(tr("V [m/sec]"));
    m_pWT->setText(tr("W [m/sec]"));
    m_pPT->setText(tr("Pressure [Pa]"));
    m_pTurbIntensityT->setText(tr("Turbulence Intensity"));
    m_pRQT->setText(tr("RQ"));
    // The escapes are the UTF-8 bytes of the Greek letter mu, which keeps the source plain ASCII.
    // A hex escape runs on through any hex digits that follow; T is not one, but a letter from A
    // to F in its place would be swallowed.
    m_pMuTT->setText(QCoreApplication::translate("CBCDataDock", "\xce\xbcT"));
    m_pTT->setText(tr("Temperature [K]"));
    m_pFT->setText(tr("Flux [W / m<sup>2</sup>]"));
    m_pET->setText(tr("Emissivity"));
    m_pVTT->setText(tr("Vib. Temperature [K]"));
    m_pVFT->setText(tr("Vib. Flux [W / m<sup>2</sup>]"));
    m_pGasFractionT->setText(tr("Gas Fraction [%]"));
    m_pVaporFractionT->setText(tr("Vapor Fraction [%]"));
    for (CLineEdit* edit : {m_pUE, m_pVE, m_pWE, m_pPE, m_pTurbIntensityE, m_pRQE, m_pMuTE, m_pTE, m_pFE, m_pEE,
                            m_pVTE, m_pVFE, m_pGasFractionE, m_pVaporFractionE})
        edit->setPlaceholderText(tr("Not Set"));
    m_pUseComponentsCB->setText(tr("Catalytic Wall"));
    m_pResetComponentsB->setToolTip(tr("Reset to free-stream"));
    // One label for each of the two columns set in setupUi.
    m_pComponentsTable->setHorizontalHeaderLabels({tr("Component"), tr("Fraction [%]")});
    m_pCloseB->setText(tr("Close"));
    m_pTransparencyT->setText(tr("Transparency"));
    m_pTransparencySpinBox->setSuffix(tr("%"));
    m_pColormapB->setToolTip(tr("Colormap"));
}

} // namespace Ui
