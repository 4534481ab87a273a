// Ui_CEnvelopeDataDock: the envelope dock's widgets, built in code.
#include "modules/nubra/docks/envelopedatadockform.h"

#include "dialogs/fitscrollarea.h"
#include "dialogs/tablewidget.h"
#include "modules/nubra/docks/internal/rangegridform.h"
#include "modules/nubra/internal/nubraresources.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QSpinBox>

namespace {

// Sets the object name and returns the same pointer, so a widget, layout or action can be created,
// named and stored in one expression. The name has to be spelled like the slot's middle part,
// since connectSlotsByName at the end of setupUi matches on it.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

void Ui_CEnvelopeDataDock::setupDock(QDockWidget* CEnvelopeDataDock)
{
    // A name set earlier by the caller is kept. QMainWindow recognises docks by object name when
    // it restores a saved layout, so the name should stay stable.
    if (CEnvelopeDataDock->objectName().isEmpty())
        CEnvelopeDataDock->setObjectName(QStringLiteral("CEnvelopeDataDock"));
    CEnvelopeDataDock->resize(265, 612);
    CEnvelopeDataDock->setMinimumSize(265, 113);
    // DockWidgetClosable is left out, so the title bar shows no close button and the form's own
    // Close button takes its place.
    CEnvelopeDataDock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    CEnvelopeDataDock->setWindowTitle(QCoreApplication::translate("CEnvelopeDataDock", "Envelope: [Zone NONAME]"));
}

void Ui_CEnvelopeDataDock::setupUi(QDockWidget* CEnvelopeDataDock)
{
    registerNubraResources();
    setupDock(CEnvelopeDataDock);

    // Both actions are children of the dock, which lets connectSlotsByName find them although no
    // widget here displays them.
    actionSelect_Items = named(new QAction(CEnvelopeDataDock), "actionSelect_Items");
    actionModify_Cutted_Items = named(new QAction(CEnvelopeDataDock), "actionModify_Cutted_Items");

    scrollArea = named(new CFitScrollArea(), "scrollArea");
    // Lets the contents follow the width of the scroll area; otherwise they would keep their own
    // size when the dock is widened.
    scrollArea->setWidgetResizable(true);
    scrollArea->setFrameShape(QFrame::NoFrame);
    scrollAreaWidgetContents = named(new QWidget(), "scrollAreaWidgetContents");
    QWidget* contents = scrollAreaWidgetContents;
    gridLayout = named(new QGridLayout(contents), "gridLayout");

    m_pDimensionT = named(new QLabel(contents), "m_pDimensionT");
    gridLayout->addWidget(m_pDimensionT, 0, 0);
    m_pDimensionE = named(new QLabel(contents), "m_pDimensionE");
    m_pDimensionE->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    gridLayout->addWidget(m_pDimensionE, 0, 1);

    // The two caption pointers are filled in by this call; retranslateUi dereferences them later.
    QGridLayout* range = rangeGrid(contents, "gridLayout_2", "m_pStartT", m_pStartT, "m_pEndT", m_pEndT);
    const SRangeRow i = rangeRow(range, contents, 1, "m_pIT", "m_pISE", "m_pISlider", "m_pIEE", 0);
    const SRangeRow j = rangeRow(range, contents, 2, "m_pJT", "m_pJSE", "m_pJSlider", "m_pJEE", 0);
    const SRangeRow k = rangeRow(range, contents, 3, "m_pKT", "m_pKSE", "m_pKSlider", "m_pKEE", 0);
    // The rows exist only as local values, so their widgets are copied to the members here. This
    // has to happen before retranslateUi, which writes the captions through them.
    m_pIT = i.caption, m_pISE = i.start, m_pISlider = i.slider, m_pIEE = i.end;
    m_pJT = j.caption, m_pJSE = j.start, m_pJSlider = j.slider, m_pJEE = j.end;
    m_pKT = k.caption, m_pKSE = k.start, m_pKSlider = k.slider, m_pKEE = k.end;
    for (QSpinBox* box : {m_pISE, m_pIEE, m_pJEE, m_pKEE})
        box->setMinimumWidth(50);
    gridLayout->addLayout(range, 1, 0, 1, 2);

    m_pKillRegionCB = named(new QCheckBox(contents), "m_pKillRegionCB");
    gridLayout->addWidget(m_pKillRegionCB, 2, 0, 1, 2);
    m_pReviveRegionCB = named(new QCheckBox(contents), "m_pReviveRegionCB");
    gridLayout->addWidget(m_pReviveRegionCB, 3, 0, 1, 2);

    m_pCutHolesTable = named(new CTableWidget(contents), "m_pCutHolesTable");
    m_pCutHolesTable->setColumnCount(1);
    // The header item must exist before retranslateUi runs, because horizontalHeaderItem(0)
    // returns null for a column without one.
    m_pCutHolesTable->setHorizontalHeaderItem(0, new QTableWidgetItem());
    m_pCutHolesTable->setAcceptDrops(true);
    m_pCutHolesTable->setDragEnabled(false);
    // Rows can be dropped on the table but not dragged out of it.
    m_pCutHolesTable->setDragDropMode(QAbstractItemView::DropOnly);
    m_pCutHolesTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With sorting on, a row can move as soon as its text is set, so a row number does not
    // identify a cut item; code has to go by the cell itself.
    m_pCutHolesTable->setSortingEnabled(true);
    m_pCutHolesTable->horizontalHeader()->setStretchLastSection(true);
    m_pCutHolesTable->verticalHeader()->setVisible(false);
    gridLayout->addWidget(m_pCutHolesTable, 4, 0, 1, 2);

    auto* closeRow = named(new QHBoxLayout(), "horizontalLayout");
    // Equal expanding spacers on both sides keep the button centred.
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCloseB = named(new QPushButton(contents), "m_pCloseB");
    closeRow->addWidget(m_pCloseB);
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(closeRow, 5, 0, 1, 2);

    // The scroll area takes ownership of the contents here, after their layout is in place.
    scrollArea->setWidget(contents);
    auto* frame = named(new QWidget(), "dockWidgetContents");
    auto* frameLayout = named(new QGridLayout(frame), "gridLayout_3");
    frameLayout->setContentsMargins(0, 0, 0, 0);
    frameLayout->addWidget(scrollArea, 0, 0);
    CEnvelopeDataDock->setWidget(frame);

    // Texts come after all widgets exist, and the slots are connected last. connectSlotsByName
    // searches only the dock's descendants, and the widgets become descendants through setWidget
    // above; connecting earlier would leave their slots unconnected.
    retranslateUi(CEnvelopeDataDock);
    QMetaObject::connectSlotsByName(CEnvelopeDataDock);
}

void Ui_CEnvelopeDataDock::retranslateUi(QDockWidget* CEnvelopeDataDock)
{
    auto tr = [](const char* text) { return QCoreApplication::translate("CEnvelopeDataDock", text); };
    // A repeated call, as after a change of language, puts the placeholder title back, so the dock
    // has to write its real title again afterwards.
    CEnvelopeDataDock->setWindowTitle(tr("Envelope: [Zone NONAME]"));
    actionSelect_Items->setText(tr("Select Items"));
    actionSelect_Items->setToolTip(tr("Select current items in view"));
    actionModify_Cutted_Items->setText(tr("Modify Cut Items"));
    m_pDimensionT->setText(tr("Zone Dimension"));
    m_pDimensionE->setText(tr("Zone Dimension"));
    m_pStartT->setText(tr("Start"));
    m_pEndT->setText(tr("End"));
    m_pIT->setText(tr("I"));
    m_pJT->setText(tr("J"));
    m_pKT->setText(tr("K"));
    m_pKillRegionCB->setText(tr("Act as kill region"));
    m_pReviveRegionCB->setText(tr("Act as revive region"));
    m_pCutHolesTable->horizontalHeaderItem(0)->setText(tr("Cut Holes In"));
    m_pCutHolesTable->setToolTip(tr("Drop items to add..."));
    m_pCloseB->setText(tr("Close"));
}
