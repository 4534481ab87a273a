// Ui_CPossibleForceOverlapDock: the candidate force overlap dock's widgets,
// built in code.
#include "modules/nubra/docks/possibleforceoverlapdockform.h"

#include "dialogs/lineedit.h"
#include "modules/nubra/internal/nubraresources.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>
#include <QTreeWidget>

namespace {

// Builds the dock's contents in a four-column grid, names each widget as it is created, and then
// hands over to retranslateUi for the texts. setupUi has to run first, because retranslateUi
// writes through the pointers that it fills. The helpers here join creation and naming in one
// expression. Ownership lies with the Qt parents, so the form class deletes nothing itself.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Minimum and maximum are the same 93 pixels, so the three buttons of the bottom row stay equally
// wide whatever the length of their translated captions.
QPushButton* rowButton(QWidget* parent, const char* name)
{
    auto* button = named(new QPushButton(parent), name);
    button->setMinimumWidth(93);
    button->setMaximumWidth(93);
    return button;
}

} // namespace

void Ui_CPossibleForceOverlapDock::setupUi(QDockWidget* CPossibleForceOverlapDock)
{
    // Comes before the first ":/Icons" path is used, since a resource path resolves only once its
    // resource is registered.
    registerNubraResources();
    // A name set by the caller is kept. QMainWindow identifies docks by object name when it saves
    // and restores its state, so the name should not stay empty.
    if (CPossibleForceOverlapDock->objectName().isEmpty())
        CPossibleForceOverlapDock->setObjectName(QStringLiteral("CPossibleForceOverlapDock"));
    CPossibleForceOverlapDock->resize(347, 570);

    // Created without a parent: nothing owns it until setWidget hands it to the dock near the end.
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    gridLayout = named(new QGridLayout(dockWidgetContents), "gridLayout");

    m_pFilterE = named(new QLineEdit(dockWidgetContents), "m_pFilterE");
    gridLayout->addWidget(m_pFilterE, 0, 0, 1, 4);

    m_pForcingList = named(new QTreeWidget(dockWidgetContents), "m_pForcingList");
    m_pForcingList->setColumnCount(2);
    m_pForcingList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pForcingList->setRootIsDecorated(false);
    // With stretching of the last section off, both columns start at 150 pixels, and a view
    // narrower than 300 scrolls sideways.
    m_pForcingList->header()->setDefaultSectionSize(150);
    m_pForcingList->header()->setStretchLastSection(false);
    m_pForcingList->headerItem()->setIcon(0, QIcon(QStringLiteral(":/Icons/force.png")));
    gridLayout->addWidget(m_pForcingList, 1, 0, 1, 4);

    m_pAngleToleranceT = named(new QLabel(dockWidgetContents), "m_pAngleToleranceT");
    gridLayout->addWidget(m_pAngleToleranceT, 2, 0);
    m_pAngleToleranceE = named(new QDoubleSpinBox(dockWidgetContents), "m_pAngleToleranceE");
    // Decimals and range come before the value, because a spin box rounds and clamps a value to
    // the settings in force when it is set.
    m_pAngleToleranceE->setDecimals(2);
    m_pAngleToleranceE->setRange(0.0, 180.0);
    m_pAngleToleranceE->setValue(30.0);
    gridLayout->addWidget(m_pAngleToleranceE, 2, 1, 1, 3);

    m_pDistanceToleranceT = named(new QLabel(dockWidgetContents), "m_pDistanceToleranceT");
    gridLayout->addWidget(m_pDistanceToleranceT, 3, 0);
    // No value is set, so the field starts empty and 1e-3 appears only as its placeholder; whoever
    // reads the field has to handle the empty text.
    m_pDistanceToleranceE = named(new CLineEdit(dockWidgetContents, Validator_Double), "m_pDistanceToleranceE");
    gridLayout->addWidget(m_pDistanceToleranceE, 3, 1, 1, 3);

    m_pZonesSubSetCB = named(new QCheckBox(dockWidgetContents), "m_pZonesSubSetCB");
    gridLayout->addWidget(m_pZonesSubSetCB, 4, 0, 1, 4);

    m_pSearchB = rowButton(dockWidgetContents, "m_pSearchB");
    m_pSearchB->setIcon(QIcon(QStringLiteral(":/Icons/search.ico")));
    gridLayout->addWidget(m_pSearchB, 5, 0);
    // The expanding spacer pushes Create and Close to the right edge while Search stays at the
    // left.
    gridLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 5, 1);
    m_pCreateB = rowButton(dockWidgetContents, "m_pCreateB");
    gridLayout->addWidget(m_pCreateB, 5, 2);
    m_pCloseB = rowButton(dockWidgetContents, "m_pCloseB");
    gridLayout->addWidget(m_pCloseB, 5, 3);

    CPossibleForceOverlapDock->setWidget(dockWidgetContents);
    retranslateUi(CPossibleForceOverlapDock);
    // Has to follow setWidget: the search by object name covers only the dock's descendants, and
    // the contents become part of them there.
    QMetaObject::connectSlotsByName(CPossibleForceOverlapDock);
}

void Ui_CPossibleForceOverlapDock::retranslateUi(QDockWidget* CPossibleForceOverlapDock)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("CPossibleForceOverlapDock", text); };
    CPossibleForceOverlapDock->setWindowTitle(tr("Possible Force Overlap"));
    m_pFilterE->setPlaceholderText(tr("Filter"));
    m_pForcingList->headerItem()->setText(0, tr("Force Overlap"));
    // Cleared explicitly, because a tree widget otherwise shows the column's number, here 2, as
    // its caption.
    m_pForcingList->headerItem()->setText(1, QString());
    m_pAngleToleranceT->setText(tr("Angle Tolerance"));
    m_pAngleToleranceE->setSuffix(tr("[deg]"));
    m_pDistanceToleranceT->setText(tr("Distance Tolerance"));
    m_pDistanceToleranceE->setPlaceholderText(tr("1e-3"));
    m_pZonesSubSetCB->setText(tr("Search Zones' Sub-Set"));
    m_pSearchB->setText(tr("Search"));
    m_pCreateB->setText(tr("Create"));
    m_pCloseB->setText(tr("Close"));
}
