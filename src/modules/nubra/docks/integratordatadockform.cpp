// Ui::CIntegratorDataDock: the widgets of the integrator dock and their texts.
#include "modules/nubra/docks/integratordatadockform.h"

#include "dialogs/tablewidget.h"
#include "widgets/rangeslider.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

namespace ui_integratordatadock {

// Builds the integrator dock's widget tree in code and gives each widget the object name used to
// connect the dock's slots. setupUi starts with setupDock, fills the page's grid from top to
// bottom, then sets the texts and connects the slots. That order matters, because retranslateUi
// dereferences the widget pointers and the name lookup finds only children that already exist.
// setupDock can run alone, since it touches nothing but the dock itself.
template <typename T>
T* named(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// The literal passed in is the lookup key within the fixed context, so rewording it at a call also
// loses its existing translation.
QString tr(const char* text)
{
    return QCoreApplication::translate("CIntegratorDataDock", text);
}

QSpinBox* limitBox(QWidget* parent, const char* name)
{
    // No range is set here, so the box starts with Qt's default of 0 to 99. A value of 150 set
    // before the maximum is raised would be clamped to 99.
    QSpinBox* box = named(new QSpinBox(parent), name);
    box->setMinimumWidth(40);
    box->setAccelerated(true);
    return box;
}

CRangeSlider* limitSlider(QWidget* parent, const char* name)
{
    CRangeSlider* slider = named(new CRangeSlider(parent), name);
    slider->setOrientation(Qt::Horizontal);
    return slider;
}

} // namespace ui_integratordatadock

namespace Ui {

void CIntegratorDataDock::setupDock(QDockWidget* dock)
{
    // A name given to the dock beforehand is kept.
    if (dock->objectName().isEmpty())
        dock->setObjectName(QStringLiteral("CIntegratorDataDock"));
    dock->resize(288, 450);
    // This replaces the whole feature set. Without DockWidgetClosable the title bar has no close
    // button, which leaves closing to the form's own button.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWindowTitle(ui_integratordatadock::tr("Force: MyForce"));
}

void CIntegratorDataDock::setupUi(QDockWidget* dock)
{
    using namespace ui_integratordatadock;
    setupDock(dock);

    // The page has no parent until setWidget hands it to the dock near the end.
    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    QWidget* page = dockWidgetContents;
    auto* grid = new QGridLayout(page);
    m_pNameT = named(new QLabel(page), "m_pNameT");
    m_pNameE = named(new QLineEdit(page), "m_pNameE");
    m_pNameE->setClearButtonEnabled(true);
    m_pTypeT = named(new QLabel(page), "m_pTypeT");
    m_pTypeCB = named(new QComboBox(page), "m_pTypeCB");
    m_pSubTypeT = named(new QLabel(page), "m_pSubTypeT");
    m_pSubTypeCB = named(new QComboBox(page), "m_pSubTypeCB");
    grid->addWidget(m_pNameT, 0, 0);
    grid->addWidget(m_pNameE, 0, 1);
    grid->addWidget(m_pTypeT, 1, 0);
    grid->addWidget(m_pTypeCB, 1, 1);
    grid->addWidget(m_pSubTypeT, 2, 0);
    grid->addWidget(m_pSubTypeCB, 2, 1);
    m_pSubjectTable = named(new CTableWidget(page), "m_pSubjectTable");
    m_pSubjectTable->setColumnCount(2);
    m_pSubjectTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pSubjectTable->horizontalHeader()->setVisible(true);
    m_pSubjectTable->horizontalHeader()->setDefaultSectionSize(125);
    // Both columns start at 125 pixels, but the last one stretches, so that width holds in effect
    // only for the first.
    m_pSubjectTable->horizontalHeader()->setStretchLastSection(true);
    grid->addWidget(m_pSubjectTable, 3, 0, 1, 2);
    m_pFaceT = named(new QLabel(page), "m_pFaceT");
    m_pFaceCB = named(new QComboBox(page), "m_pFaceCB");
    grid->addWidget(m_pFaceT, 4, 0);
    grid->addWidget(m_pFaceCB, 4, 1);

    // The limit widgets share one container, so hiding or disabling it acts on both directions at
    // once.
    m_pLimitW = named(new QWidget(page), "m_pLimitW");
    auto* limits = new QGridLayout(m_pLimitW);
    limits->setContentsMargins(0, 0, 0, 0);
    m_pStartT = named(new QLabel(m_pLimitW), "m_pStartT");
    m_pEndT = named(new QLabel(m_pLimitW), "m_pEndT");
    m_pMDirectionT = named(new QLabel(m_pLimitW), "m_pMDirectionT");
    m_pMDirectionStartE = limitBox(m_pLimitW, "m_pMDirectionStartE");
    m_pMDirectionSlider = limitSlider(m_pLimitW, "m_pMDirectionSlider");
    m_pMDirectionEndE = limitBox(m_pLimitW, "m_pMDirectionEndE");
    m_pNDirectionT = named(new QLabel(m_pLimitW), "m_pNDirectionT");
    m_pNDirectionStartE = limitBox(m_pLimitW, "m_pNDirectionStartE");
    m_pNDirectionSlider = limitSlider(m_pLimitW, "m_pNDirectionSlider");
    m_pNDirectionEndE = limitBox(m_pLimitW, "m_pNDirectionEndE");
    limits->addWidget(m_pStartT, 0, 1);
    limits->addWidget(m_pEndT, 0, 3);
    limits->addWidget(m_pMDirectionT, 1, 0);
    limits->addWidget(m_pMDirectionStartE, 1, 1);
    limits->addWidget(m_pMDirectionSlider, 1, 2);
    limits->addWidget(m_pMDirectionEndE, 1, 3);
    limits->addWidget(m_pNDirectionT, 2, 0);
    limits->addWidget(m_pNDirectionStartE, 2, 1);
    limits->addWidget(m_pNDirectionSlider, 2, 2);
    limits->addWidget(m_pNDirectionEndE, 2, 3);
    // Only the slider column has a stretch factor, so extra width goes to the sliders and not to
    // the spin boxes.
    limits->setColumnStretch(2, 1);
    grid->addWidget(m_pLimitW, 5, 0, 1, 2);

    auto* closeRow = new QHBoxLayout();
    m_pCloseB = named(new QPushButton(page), "m_pCloseB");
    closeRow->addStretch();
    closeRow->addWidget(m_pCloseB);
    closeRow->addStretch();
    grid->addLayout(closeRow, 6, 0, 1, 2);

    // The action belongs to the dock, not the page. It must be a descendant of the dock for its
    // triggered slot to be found by name.
    actionAdd_Zones = named(new QAction(dock), "actionAdd_Zones");
    dock->setWidget(dockWidgetContents);
    retranslateUi(dock);
    // A renamed object or slot still compiles but is no longer connected, so both names must
    // change together.
    QMetaObject::connectSlotsByName(dock);
}

void CIntegratorDataDock::retranslateUi(QDockWidget* dock)
{
    using ui_integratordatadock::tr;
    // Calling this again puts the placeholder title back, so a title showing a real integrator has
    // to be set afterwards.
    dock->setWindowTitle(tr("Force: MyForce"));
    m_pNameT->setText(tr("Name"));
    m_pNameE->setPlaceholderText(tr("Default"));
    m_pTypeT->setText(tr("Type"));
    m_pSubTypeT->setText(tr("Subtype"));
    m_pFaceT->setText(tr("Face"));
    m_pStartT->setText(tr("Start"));
    m_pEndT->setText(tr("End"));
    m_pMDirectionT->setText(tr("I"));
    m_pNDirectionT->setText(tr("J"));
    m_pCloseB->setText(tr("Close"));
    actionAdd_Zones->setText(tr("Add Zones"));
    actionAdd_Zones->setToolTip(tr("Add zones to the integrator"));
}

} // namespace Ui
