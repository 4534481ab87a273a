// Ui_CPhantomDataDock: the phantom docks' shared widgets, built in code.
#include "modules/nubra/docks/phantoms/phantomdatadockform.h"

#include "dialogs/fittoolbox.h"
#include "dialogs/lineedit.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/internal/nubraresources.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QToolBox>
#include <QVBoxLayout>

namespace {

// Names an object and returns it with its own type, so creation and naming fit in one expression.
// The names matter beyond debugging: connectSlotsByName matches slots such as on_m_pCloseB_clicked
// against them.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Kill and revive tables are set up alike, with one sortable column, and both give and take drags.
CTableWidget* subjectTable(QWidget* parent, const char* name)
{
    auto* table = named(new CTableWidget(parent), name);
    table->setColumnCount(1);
    // The header cell is created empty here because retranslateUi fetches it and sets its text;
    // without it that fetch would return null.
    table->setHorizontalHeaderItem(0, new QTableWidgetItem);
    table->setSortingEnabled(true);
    table->setDragDropMode(QAbstractItemView::DragDrop);
    // Dropping is not meant to move rows between the views: the dock stores a drop in the phantom
    // and then rebuilds the rows from it.
    table->setDefaultDropAction(Qt::IgnoreAction);
    table->setDragEnabled(true);
    table->setAcceptDrops(true);
    table->horizontalHeader()->setStretchLastSection(true);
    table->horizontalHeader()->setDefaultSectionSize(80);
    table->setMinimumWidth(120);
    return table;
}

// The dock is the parent, so it owns the action, and connectSlotsByName finds it among the dock's
// children.
QAction* action(QDockWidget* dock, const char* name)
{
    return named(new QAction(dock), name);
}

} // namespace

// Creates the widgets without their texts and without connections; both follow in finishUi. In
// between, the shape can fill m_pGeometryLayout. Pages and contents start without a parent and get
// one when the tool box and the dock take them in.
void Ui_CPhantomDataDock::setupUi(QDockWidget* dock)
{
    // Comes first because the tool box items below load their icons from resource paths.
    registerNubraResources();
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    gridLayout = named(new QGridLayout(dockWidgetContents), "gridLayout");

    m_pToolBox = named(new CFitToolBox(dockWidgetContents), "m_pToolBox");
    m_pToolBox->layout()->setSpacing(2);

    m_pDescriptionPage = named(new QWidget(), "m_pDescriptionPage");
    auto* description = named(new QGridLayout(m_pDescriptionPage), "descriptionLayout");
    m_pNameT = named(new QLabel(m_pDescriptionPage), "m_pNameT");
    m_pNameE = named(new QLineEdit(m_pDescriptionPage), "m_pNameE");
    m_pPosNameT = named(new QLabel(m_pDescriptionPage), "m_pPosNameT");
    m_pPosNameE = named(new QLineEdit(m_pDescriptionPage), "m_pPosNameE");
    m_pPosNameE->setClearButtonEnabled(true);
    description->addWidget(m_pNameT, 0, 0);
    description->addWidget(m_pNameE, 0, 1);
    description->addWidget(m_pPosNameT, 1, 0);
    description->addWidget(m_pPosNameE, 1, 1);
    description->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0, 1, 2);

    m_pGeometryPage = named(new QWidget(), "m_pGeometryPage");
    // Left empty on purpose: the geometry widgets differ from shape to shape and are added by the
    // derived dock.
    m_pGeometryLayout = named(new QGridLayout(m_pGeometryPage), "geometryLayout");

    m_pChimeraPage = named(new QWidget(), "m_pChimeraPage");
    auto* chimera = named(new QGridLayout(m_pChimeraPage), "chimeraLayout");
    m_pExternalT = named(new QLabel(m_pChimeraPage), "m_pExternalT");
    m_pExternalCB = named(new QComboBox(m_pChimeraPage), "m_pExternalCB");
    // Two blank entries hold the places for "No" at index 0 and "Yes" at index 1. retranslateUi
    // only changes the text of existing entries, and the dock reads index 1 as true.
    m_pExternalCB->addItem(QString());
    m_pExternalCB->addItem(QString());
    m_pKillTable = subjectTable(m_pChimeraPage, "m_pKillTable");
    m_pReviveTable = subjectTable(m_pChimeraPage, "m_pReviveTable");
    chimera->addWidget(m_pExternalT, 0, 0);
    chimera->addWidget(m_pExternalCB, 0, 1);
    chimera->addWidget(m_pKillTable, 1, 0, 1, 2);
    chimera->addWidget(m_pReviveTable, 2, 0, 1, 2);

    m_pParameterPage = named(new QWidget(), "m_pParameterPage");
    auto* parameters = named(new QGridLayout(m_pParameterPage), "parameterLayout");
    m_pInitialParameterCB = named(new QCheckBox(m_pParameterPage), "m_pInitialParameterCB");
    parameters->addWidget(m_pInitialParameterCB, 0, 0, 1, 2);
    // Each row holds the addresses of two form members, so the loop can both create the widgets
    // and store them. A new initial value also needs an entry in parameterLabels, parameterEditors
    // and the label texts.
    const struct {
        QLabel** label;
        CLineEdit** edit;
        const char* labelName;
        const char* editName;
    } rows[] = {{&m_pUT, &m_pUE, "m_pUT", "m_pUE"},
                {&m_pVT, &m_pVE, "m_pVT", "m_pVE"},
                {&m_pWT, &m_pWE, "m_pWT", "m_pWE"},
                {&m_pPT, &m_pPE, "m_pPT", "m_pPE"},
                {&m_pTT, &m_pTE, "m_pTT", "m_pTE"},
                {&m_pGasFractionT, &m_pGasFractionE, "m_pGasFractionT", "m_pGasFractionE"},
                {&m_pVaporFractionT, &m_pVaporFractionE, "m_pVaporFractionT", "m_pVaporFractionE"}};
    // Row 0 belongs to the check box. The seven fields take rows 1 to 7, which leaves row at 8 for
    // the spacer that pushes them to the top.
    int row = 1;
    for (const auto& r : rows) {
        *r.label = named(new QLabel(m_pParameterPage), r.labelName);
        *r.edit = named(new CLineEdit(m_pParameterPage, Validator_Double), r.editName);
        (*r.edit)->setClearButtonEnabled(true);
        parameters->addWidget(*r.label, row, 0);
        parameters->addWidget(*r.edit, row, 1);
        ++row;
    }
    parameters->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row, 0, 1, 2);

    // The order of these four calls fixes the page indices 0 to 3 that retranslateUi uses for the
    // captions.
    m_pToolBox->addItem(m_pDescriptionPage, QIcon(QStringLiteral(":/Icons/Info.png")), QString());
    m_pToolBox->addItem(m_pGeometryPage, QIcon(QStringLiteral(":/Icons/ruler.png")), QString());
    m_pToolBox->addItem(m_pChimeraPage, QIcon(QStringLiteral(":/Icons/chimera.png")), QString());
    m_pToolBox->addItem(m_pParameterPage, QIcon(QStringLiteral(":/Icons/Annotation.png")), QString());
    m_pToolBox->setCurrentIndex(0);
    gridLayout->addWidget(m_pToolBox, 0, 0);

    auto* closeRow = named(new QHBoxLayout(), "closeLayout");
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    closeRow->addWidget(m_pCloseB);
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(closeRow, 1, 0);

    actionSelect_Kill_Items = action(dock, "actionSelect_Kill_Items");
    actionModify_Killed_Items = action(dock, "actionModify_Killed_Items");
    actionSelect_Revive_Items = action(dock, "actionSelect_Revive_Items");
    actionModify_Revive_Items = action(dock, "actionModify_Revive_Items");

    dock->setWidget(dockWidgetContents);
}

// Runs once the geometry widgets exist. Those are placed in the tab order between the position
// field and "Cut Outside", following the order of the pages.
void Ui_CPhantomDataDock::finishUi(QDockWidget* dock, const QList<QWidget*>& geometryTabOrder)
{
    QList<QWidget*> order{m_pNameE, m_pPosNameE};
    order << geometryTabOrder << m_pExternalCB << m_pKillTable << m_pReviveTable << m_pInitialParameterCB;
    for (CLineEdit* edit : parameterEditors())
        order << edit;
    order << m_pCloseB;
    // setTabOrder links two widgets at a time, so the list is walked in overlapping pairs: A, B, C
    // gives A to B, then B to C.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
    retranslateUi(dock);
    // Looks only at children that exist at this moment, hence its place at the end. Filling the
    // combo box in setupUi thus reached no slot of the dock.
    QMetaObject::connectSlotsByName(dock);
}

// Sets every visible text of the shared form and creates nothing, so the widgets, header cells and
// combo entries must already be there.
void Ui_CPhantomDataDock::retranslateUi(QDockWidget* dock)
{
    // The context is the dock's class name, the same one its own tr() uses, so form and dock share
    // their translations.
    auto tr = [](const char* text) { return QCoreApplication::translate("CPhantomDataDock", text); };
    dock->setWindowTitle(tr("Phantom: NONAME"));
    m_pToolBox->setItemText(0, tr("Description"));
    m_pToolBox->setItemText(1, tr("Geometry"));
    m_pToolBox->setItemText(2, tr("Chimera"));
    m_pToolBox->setItemText(3, tr("Initialize Parameters"));
    m_pNameT->setText(tr("Name"));
    m_pPosNameT->setText(tr("Position"));
    m_pPosNameE->setPlaceholderText(tr("None"));
    m_pExternalT->setText(tr("Cut Outside"));
    m_pExternalCB->setItemText(0, tr("No"));
    m_pExternalCB->setItemText(1, tr("Yes"));
    m_pKillTable->horizontalHeaderItem(0)->setText(tr("Kill"));
    m_pReviveTable->horizontalHeaderItem(0)->setText(tr("Revive"));
    m_pKillTable->setToolTip(tr("Drop items to add..."));
    m_pReviveTable->setToolTip(tr("Drop items to add..."));
    m_pInitialParameterCB->setText(tr("Initialize Parameters"));
    // Matched to parameterLabels by position, and the loop runs over the length of that list. Both
    // hold seven entries; a label added there without a text here would read past the end of this
    // array.
    const char* labels[] = {"U [m/sec]",       "V [m/sec]",        "W [m/sec]",         "Pressure [Pa]",
                            "Temperature [K]", "Gas Fraction [%]", "Vapor Fraction [%]"};
    const QList<QLabel*> labelList = parameterLabels();
    for (int i = 0; i < labelList.size(); ++i)
        labelList.at(i)->setText(tr(labels[i]));
    for (CLineEdit* edit : parameterEditors())
        edit->setPlaceholderText(tr("Not Set"));
    actionSelect_Kill_Items->setText(tr("Select Items"));
    actionSelect_Kill_Items->setToolTip(tr("Select current items in view"));
    actionModify_Killed_Items->setText(tr("Modify Killed Items"));
    actionSelect_Revive_Items->setText(tr("Select Items"));
    actionSelect_Revive_Items->setToolTip(tr("Select current items in view"));
    actionModify_Revive_Items->setText(tr("Modify Revive Items"));
    m_pCloseB->setText(tr("Close"));
}

// Same order as parameterEditors, velocity components first and the two fractions last, so index i
// names the same quantity in both lists.
QList<QLabel*> Ui_CPhantomDataDock::parameterLabels() const
{
    return {m_pUT, m_pVT, m_pWT, m_pPT, m_pTT, m_pGasFractionT, m_pVaporFractionT};
}

// The dock uses this list to clear and to switch the fields, and finishUi takes the tab order from
// it. A field left out would be skipped in all three.
QList<CLineEdit*> Ui_CPhantomDataDock::parameterEditors() const
{
    return {m_pUE, m_pVE, m_pWE, m_pPE, m_pTE, m_pGasFractionE, m_pVaporFractionE};
}
