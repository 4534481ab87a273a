// Ui_CFormationDataDock: the formation dock's widgets, built in code.
#include "modules/nubra/docks/formationdatadockform.h"

#include "dialogs/fittoolbox.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/internal/nubraresources.h"

#include <QAction>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

// Names the widget and returns it under its own type, so that creating, naming and assigning to a
// member fit in one expression. The name is more than a label: connectSlotsByName at the end of
// setupUi matches slots against it, so changing a name here silently cuts off the slot written for
// it.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The default validator suits a field that holds one number. Callers whose field takes several
// numbers pass Validator_None, because a validator for a single double would refuse the
// separators.
CLineEdit* numberEdit(QWidget* parent, const char* name, Validator_e kind = Validator_Double)
{
    auto* edit = named(new CLineEdit(parent, kind), name);
    edit->setClearButtonEnabled(true);
    return edit;
}

// The button is flat and shows a square icon, side by side pixels large. It has no text, and
// retranslateUi keeps it that way.
QPushButton* iconButton(QWidget* parent, const char* name, const char* icon, int side)
{
    auto* button = named(new QPushButton(parent), name);
    button->setFlat(true);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(side, side));
    return button;
}

// The 28 pixel cap on a 16 pixel icon keeps the button narrow, so the edit beside it gets the
// width of the grid.
QPushButton* pickButton(QWidget* parent, const char* name)
{
    auto* button = iconButton(parent, name, ":/Icons/pick.png", 16);
    button->setMaximumSize(QSize(28, 28));
    return button;
}

} // namespace

// Touches the dock only and no member of the form, which is why it can be static and run long
// before setupUi. setupUi calls it again; a second run sets the same values. The title is set here
// directly because retranslateUi reads widgets that do not exist yet at this point.
void Ui_CFormationDataDock::setupDock(QDockWidget* CFormationDataDock)
{
    // A name given by the creator wins. QMainWindow saves and restores dock positions by object
    // name, so it should stay stable.
    if (CFormationDataDock->objectName().isEmpty())
        CFormationDataDock->setObjectName(QStringLiteral("CFormationDataDock"));
    CFormationDataDock->setMinimumSize(QSize(265, 248));
    // Without DockWidgetClosable the title bar has no close button, which leaves closing to
    // m_pCloseB.
    CFormationDataDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    CFormationDataDock->setWindowTitle(QCoreApplication::translate("CFormationDataDock", "Formation"));
}

// Builds every widget once and in a fixed order: resources, actions, the three pages, the Close
// row, tab order, texts, and slot connections last. Pages and tabs are added without text, since
// retranslateUi fills the texts in by index.
void Ui_CFormationDataDock::setupUi(QDockWidget* CFormationDataDock)
{
    // The icon paths below start with ":/Icons", so the resources have to be registered before the
    // first button is built.
    registerNubraResources();
    setupDock(CFormationDataDock);

    // Both actions are children of the dock. That gives them an owner and lets connectSlotsByName
    // find them, although this form puts them in no menu.
    actionSelect_Items = named(new QAction(CFormationDataDock), "actionSelect_Items");
    actionModify_Items_Inside = named(new QAction(CFormationDataDock), "actionModify_Items_Inside");

    // Created without a parent; setWidget below hands it to the dock, which then owns the whole
    // tree.
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    auto* outer = named(new QVBoxLayout(dockWidgetContents), "verticalLayout");
    m_pToolBox = named(new CFitToolBox(dockWidgetContents), "m_pToolBox");
    m_pToolBox->layout()->setSpacing(2);
    outer->addWidget(m_pToolBox);

    // Description and reference values.
    m_pDescriptionPage = named(new QWidget(), "m_pDescriptionPage");
    auto* description = named(new QGridLayout(m_pDescriptionPage), "gridLayout");
    m_pNameT = named(new QLabel(m_pDescriptionPage), "m_pNameT");
    description->addWidget(m_pNameT, 0, 0);
    // Spans columns 1 and 2, so that it ends flush with the rows below that have a pick button in
    // column 2.
    m_pNameE = named(new QLineEdit(m_pDescriptionPage), "m_pNameE");
    description->addWidget(m_pNameE, 0, 1, 1, 2);
    m_pPositionT = named(new QLabel(m_pDescriptionPage), "m_pPositionT");
    description->addWidget(m_pPositionT, 1, 0);
    m_pPositionE = named(new QLineEdit(m_pDescriptionPage), "m_pPositionE");
    m_pPositionE->setClearButtonEnabled(true);
    description->addWidget(m_pPositionE, 1, 1, 1, 2);
    m_pRefValueT = named(new QLabel(m_pDescriptionPage), "m_pRefValueT");
    QFont bold = m_pRefValueT->font();
    bold.setBold(true);
    bold.setWeight(75);
    m_pRefValueT->setFont(bold);
    description->addWidget(m_pRefValueT, 2, 0, 1, 3);
    m_pRefAreaT = named(new QLabel(m_pDescriptionPage), "m_pRefAreaT");
    description->addWidget(m_pRefAreaT, 3, 0);
    // The area is a single number, so this field keeps the default double validator, unlike the
    // length and the point.
    m_pRefAreaE = numberEdit(m_pDescriptionPage, "m_pRefAreaE");
    description->addWidget(m_pRefAreaE, 3, 1);
    // The point fields take one to three numbers, which the dock parses and
    // marks itself.
    m_pRefLengthT = named(new QLabel(m_pDescriptionPage), "m_pRefLengthT");
    description->addWidget(m_pRefLengthT, 4, 0);
    m_pRefLengthE = numberEdit(m_pDescriptionPage, "m_pRefLengthE", Validator_None);
    description->addWidget(m_pRefLengthE, 4, 1);
    m_pRefLengthB = pickButton(m_pDescriptionPage, "m_pRefLengthB");
    description->addWidget(m_pRefLengthB, 4, 2);
    m_pRefPointT = named(new QLabel(m_pDescriptionPage), "m_pRefPointT");
    description->addWidget(m_pRefPointT, 5, 0);
    m_pRefPointE = numberEdit(m_pDescriptionPage, "m_pRefPointE", Validator_None);
    description->addWidget(m_pRefPointE, 5, 1);
    m_pRefPointB = pickButton(m_pDescriptionPage, "m_pRefPointB");
    description->addWidget(m_pRefPointB, 5, 2);
    // The expanding spacer in the last row takes up the spare height and keeps the fields together
    // at the top of the page.
    description->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 6, 0, 1, 3);
    // This becomes page 0, the items page 1 and the motion page 2. retranslateUi titles them by
    // these numbers, so a page inserted or moved here needs the same change there.
    m_pToolBox->addItem(m_pDescriptionPage, QIcon(QStringLiteral(":/Icons/Info.png")), QString());

    // Items inside.
    m_pItemsPage = named(new QWidget(), "m_pItemsPage");
    auto* items = named(new QGridLayout(m_pItemsPage), "gridLayout_2");
    m_pItemsInsideTable = named(new CTableWidget(m_pItemsPage), "m_pItemsInsideTable");
    m_pItemsInsideTable->setColumnCount(1);
    // The header item must exist before retranslateUi runs: horizontalHeaderItem(0) returns null
    // for a column without one, and its result is used there unchecked.
    m_pItemsInsideTable->setHorizontalHeaderItem(0, new QTableWidgetItem());
    m_pItemsInsideTable->setAcceptDrops(true);
    m_pItemsInsideTable->setDragEnabled(false);
    // Items can be dropped into the table but its rows cannot be dragged out.
    m_pItemsInsideTable->setDragDropMode(QAbstractItemView::DropOnly);
    m_pItemsInsideTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With sorting on, setting a cell in the sort column can move its row at once. Code that fills
    // rows has to turn sorting off first or allow for the move.
    m_pItemsInsideTable->setSortingEnabled(true);
    m_pItemsInsideTable->horizontalHeader()->setStretchLastSection(true);
    m_pItemsInsideTable->verticalHeader()->setVisible(false);
    items->addWidget(m_pItemsInsideTable, 0, 0);
    m_pToolBox->addItem(m_pItemsPage, QIcon(QStringLiteral(":/Icons/user.ico")), QString());

    // Motion stages.
    m_pMotionPage = named(new QWidget(), "m_pMotionPage");
    auto* motion = named(new QGridLayout(m_pMotionPage), "gridLayout_3");
    // Has no parent widget of its own; addLayout below makes it part of the page's grid.
    auto* stageRow = named(new QHBoxLayout(), "horizontalLayout_2");
    m_pStagesT = named(new QLabel(m_pMotionPage), "m_pStagesT");
    stageRow->addWidget(m_pStagesT);
    m_pStagesE = named(new QSpinBox(m_pMotionPage), "m_pStagesE");
    stageRow->addWidget(m_pStagesE);
    stageRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pStageRemoveB = iconButton(m_pMotionPage, "m_pStageRemoveB", ":/Icons/201-minus.png", 15);
    stageRow->addWidget(m_pStageRemoveB);
    m_pStageAddB = iconButton(m_pMotionPage, "m_pStageAddB", ":/Icons/200-add.png", 15);
    stageRow->addWidget(m_pStageAddB);
    motion->addLayout(stageRow, 0, 0);

    m_pStageData = named(new QTabWidget(m_pMotionPage), "m_pStageData");
    m_pStageData->setTabPosition(QTabWidget::East);
    m_pStageData->setElideMode(Qt::ElideNone);
    // Every stage tab whole: the page grows (and scrolls) rather than hiding
    // tabs behind scroll arrows.
    m_pStageData->setUsesScrollButtons(false);
    m_pSpanTab = named(new QWidget(), "m_pSpanTab");
    auto* span = named(new QGridLayout(m_pSpanTab), "gridLayout_4");
    m_pSpanStartT = named(new QLabel(m_pSpanTab), "m_pSpanStartT");
    span->addWidget(m_pSpanStartT, 0, 0);
    m_pSpanStartE = numberEdit(m_pSpanTab, "m_pSpanStartE");
    span->addWidget(m_pSpanStartE, 0, 1);
    m_pSpanEndT = named(new QLabel(m_pSpanTab), "m_pSpanEndT");
    span->addWidget(m_pSpanEndT, 1, 0);
    m_pSpanEndE = numberEdit(m_pSpanTab, "m_pSpanEndE");
    span->addWidget(m_pSpanEndE, 1, 1);
    span->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0, 1, 2);
    // The tabs are numbered in the order they are added, from 0 for the span to 4 for the
    // integration, and retranslateUi relies on that.
    m_pStageData->addTab(m_pSpanTab, QString());
    m_pDynamicsTab = named(new QWidget(), "m_pDynamicsTab");
    m_pStageData->addTab(m_pDynamicsTab, QString());
    m_pMotionLocksTab = named(new QWidget(), "m_pMotionLocksTab");
    m_pStageData->addTab(m_pMotionLocksTab, QString());
    m_pForcesMomentsTab = named(new QWidget(), "m_pForcesMomentsTab");
    m_pStageData->addTab(m_pForcesMomentsTab, QString());
    m_pIntegrationTab = named(new QWidget(), "m_pIntegrationTab");
    m_pStageData->addTab(m_pIntegrationTab, QString());
    motion->addWidget(m_pStageData, 1, 0);

    m_pDryRunBox = named(new QGroupBox(m_pMotionPage), "m_pDryRunBox");
    auto* dryRun = named(new QGridLayout(m_pDryRunBox), "gridLayout_5");
    m_pTimeStepT = named(new QLabel(m_pDryRunBox), "m_pTimeStepT");
    dryRun->addWidget(m_pTimeStepT, 0, 0);
    m_pTimeStepE = named(new QDoubleSpinBox(m_pDryRunBox), "m_pTimeStepE");
    m_pTimeStepE->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    dryRun->addWidget(m_pTimeStepE, 0, 1);
    // Only column 1 stretches, so extra width goes to the time step box and the play buttons keep
    // their size.
    dryRun->setColumnStretch(1, 1);
    auto* playRow = named(new QHBoxLayout(), "horizontalLayout_3");
    playRow->setSpacing(0);
    m_pStopB = iconButton(m_pDryRunBox, "m_pStopB", ":/Icons/stop.ico", 20);
    playRow->addWidget(m_pStopB);
    m_pPlayB = iconButton(m_pDryRunBox, "m_pPlayB", ":/Icons/start.ico", 20);
    playRow->addWidget(m_pPlayB);
    dryRun->addLayout(playRow, 0, 2);
    motion->addWidget(m_pDryRunBox, 2, 0);
    m_pToolBox->addItem(m_pMotionPage, QIcon(QStringLiteral(":/Icons/vector.png")), QString());

    auto* closeRow = named(new QHBoxLayout(), "horizontalLayout");
    // Equal expanding spacers on both sides keep the Close button centred at any width.
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    closeRow->addWidget(m_pCloseB);
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    outer->addLayout(closeRow);

    // Comes after the layout is in place, as QDockWidget asks for. It also makes all widgets
    // descendants of the dock, without which connectSlotsByName would not reach them.
    CFormationDataDock->setWidget(dockWidgetContents);
    // Focus follows this list from the top of the first page to Close. Each call places one widget
    // after its predecessor, so the 18 entries make 17 calls, and they have to run in list order.
    QWidget* order[] = {m_pNameE,        m_pPositionE,  m_pRefAreaE,     m_pRefLengthE, m_pRefLengthB,
                        m_pRefPointE,    m_pRefPointB,  m_pItemsInsideTable, m_pStagesE, m_pStageRemoveB,
                        m_pStageAddB,    m_pStageData,  m_pSpanStartE,   m_pSpanEndE,   m_pTimeStepE,
                        m_pStopB,        m_pPlayB,      m_pCloseB};
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    // Every widget exists by now, which this call needs.
    retranslateUi(CFormationDataDock);
    m_pToolBox->setCurrentIndex(0);
    m_pStageData->setCurrentIndex(0);
    // Runs last because it connects only children that already exist and have names. The index
    // changes just above therefore do not reach any slot connected by name.
    QMetaObject::connectSlotsByName(CFormationDataDock);
}

// Needs a finished setupUi, as it uses the pointers unchecked. It can run again after a language
// change: it rewrites labels, titles and placeholders but leaves what the user typed alone.
void Ui_CFormationDataDock::retranslateUi(QDockWidget* CFormationDataDock)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("CFormationDataDock", text); };
    CFormationDataDock->setWindowTitle(tr("Formation"));
    actionSelect_Items->setText(tr("Select Items"));
    actionModify_Items_Inside->setText(tr("Modify Items Inside"));
    m_pToolBox->setItemText(0, tr("Description"));
    m_pToolBox->setItemText(1, tr("Items"));
    m_pToolBox->setItemText(2, tr("Motion"));
    m_pNameT->setText(tr("Name"));
    m_pPositionT->setText(tr("Position"));
    m_pPositionE->setPlaceholderText(tr("None"));
    m_pRefValueT->setText(tr("Reference Values"));
    m_pRefAreaT->setText(tr("Reference Area"));
    m_pRefLengthT->setText(tr("Reference Length"));
    m_pRefPointT->setText(tr("Reference Point"));
    // A placeholder shows only while its field is empty, so "Default" is a hint and never part of
    // the field's text.
    for (CLineEdit* edit : {m_pRefAreaE, m_pRefLengthE, m_pRefPointE, m_pSpanStartE, m_pSpanEndE})
        edit->setPlaceholderText(tr("Default"));
    for (QPushButton* button : {m_pRefLengthB, m_pRefPointB, m_pStageRemoveB, m_pStageAddB, m_pStopB, m_pPlayB})
        button->setText(QString());
    m_pItemsInsideTable->horizontalHeaderItem(0)->setText(tr("Items Inside"));
    m_pStagesT->setText(tr("Motion Stages"));
    m_pStageData->setTabText(0, tr("Span"));
    m_pStageData->setTabText(1, tr("Dynamics"));
    // A single ampersand in a tab's text would mark a shortcut letter; the doubled one is shown as
    // one "&".
    m_pStageData->setTabText(2, tr("Motion && Locks"));
    m_pStageData->setTabText(3, tr("Forces && Moments"));
    m_pStageData->setTabText(4, tr("Integration"));
    m_pSpanStartT->setText(tr("Time Span Start"));
    m_pSpanEndT->setText(tr("Time Span End"));
    m_pDryRunBox->setTitle(tr("Dry Run"));
    m_pTimeStepT->setText(tr("\u0394t [sec]:"));
    m_pCloseB->setText(tr("Close"));
}
