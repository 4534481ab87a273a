// The legend editor of a view's selection.
#include "dialogs/colormapdialog.h"

#include "simulation/drawable.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

CColormapDialog::CColormapDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CColormapDialog"));
    setWindowTitle(QStringLiteral("Colormap"));
    resize(362, 570);

    auto* grid = new QGridLayout(this);
    m_pTabWidget = new QTabWidget(this);
    m_pColormapTab = new QWidget;
    m_pLegendTab = new QWidget;
    m_pTabWidget->addTab(m_pColormapTab, QStringLiteral("Colormap"));
    m_pTabWidget->addTab(m_pLegendTab, QStringLiteral("Legend"));
    grid->addWidget(m_pTabWidget, 0, 0, 1, 3);
    grid->addItem(new QSpacerItem(28, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setDefault(true);
    grid->addWidget(m_pCancelB, 1, 1);
    grid->addWidget(m_pOKB, 1, 2);

    auto* legendLayout = new QVBoxLayout(m_pLegendTab);
    m_pShowLegendCB = new QGroupBox(QStringLiteral("Show Legend"), m_pLegendTab);
    m_pShowLegendCB->setFlat(true);
    m_pShowLegendCB->setCheckable(true);
    legendLayout->addWidget(m_pShowLegendCB);
    auto* form = new QFormLayout(m_pShowLegendCB);
    m_pTitleE = new QLineEdit;
    m_pTitleE->setToolTip(QStringLiteral("Headline text"));
    m_pTitleE->setPlaceholderText(QStringLiteral("Variable Name"));
    m_pSubTitleE = new QLineEdit;
    m_pSubTitleE->setPlaceholderText(QStringLiteral("Object Name"));
    m_pLabelE = new QSpinBox;
    m_pLabelE->setRange(1, 100);
    m_pLabelE->setToolTip(QStringLiteral("Number of labels"));
    m_pNumericalFormatCB = new QComboBox;
    m_pNumericalFormatCB->addItems({QStringLiteral("Floating Point"), QStringLiteral("Exponential")});
    m_pNumericalFormatCB->setToolTip(QStringLiteral("Choose labels' numerical format"));
    m_pFloatingPointE = new QSpinBox;
    m_pFloatingPointE->setToolTip(QStringLiteral("Choose floating points amount"));
    m_pColorbarWidthE = new QSpinBox;
    m_pColorbarWidthE->setRange(1, 5000);
    m_pColorbarWidthE->setToolTip(QStringLiteral("Set colorbar width"));
    m_pColorbarHeightE = new QSpinBox;
    m_pColorbarHeightE->setRange(1, 5000);
    m_pColorbarHeightE->setToolTip(QStringLiteral("Set colorbar height"));
    m_pBackgroundCB = new QComboBox;
    m_pBackgroundCB->addItems({QStringLiteral("None"), QStringLiteral("Solid"), QStringLiteral("Outline")});
    m_pBackgroundCB->setToolTip(QStringLiteral("Set annotation background"));
    form->addRow(QStringLiteral("Title"), m_pTitleE);
    form->addRow(QStringLiteral("Object"), m_pSubTitleE);
    form->addRow(QStringLiteral("Labels"), m_pLabelE);
    form->addRow(QStringLiteral("Numerical\nFormat"), m_pNumericalFormatCB);
    form->addRow(QStringLiteral("Floating\nPoint"), m_pFloatingPointE);
    form->addRow(QStringLiteral("Colorbar\nWidth"), m_pColorbarWidthE);
    form->addRow(QStringLiteral("Colorbar\nHeight"), m_pColorbarHeightE);
    form->addRow(QStringLiteral("Background"), m_pBackgroundCB);
    legendLayout->addStretch(1);
    m_pLegendTab->setEnabled(false);

    connect(m_pOKB, &QPushButton::clicked, this, &CColormapDialog::on_m_pOKB_clicked);
    connect(m_pCancelB, &QPushButton::clicked, this, &CColormapDialog::on_m_pCancelB_clicked);
    connect(m_pShowLegendCB, &QGroupBox::clicked, this,
            [this](bool on) { edit([on](CAnnotationColormap* l) { l->m_bVisible = on; }); });
    connect(m_pTitleE, &QLineEdit::textChanged, this,
            [this](const QString& text) { edit([text](CAnnotationColormap* l) { l->m_sTitle = text; }); });
    connect(m_pSubTitleE, &QLineEdit::textChanged, this,
            [this](const QString& text) { edit([text](CAnnotationColormap* l) { l->m_sSubTitle = text; }); });
    connect(m_pLabelE, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int n) { edit([n](CAnnotationColormap* l) { l->m_nLabelCount = n; }); });
    connect(m_pNumericalFormatCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int f) { edit([f](CAnnotationColormap* l) { l->m_nNumericalFormat = f; }); });
    connect(m_pFloatingPointE, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int n) { edit([n](CAnnotationColormap* l) { l->m_nFloatingPoint = n; }); });
    connect(m_pColorbarWidthE, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int w) { edit([w](CAnnotationColormap* l) { l->m_sizeColorbar.setWidth(w); }); });
    connect(m_pColorbarHeightE, QOverload<int>::of(&QSpinBox::valueChanged), this,
            [this](int h) { edit([h](CAnnotationColormap* l) { l->m_sizeColorbar.setHeight(h); }); });
    connect(m_pBackgroundCB, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        edit([index](CAnnotationColormap* l) {
            l->m_bBackground = index == 1;
            l->m_bOutline = index == 2;
        });
    });
}

CColormapDialog::~CColormapDialog() = default;

void CColormapDialog::setViewSimulationId(qint64 viewId, qint64 simulationId, bool deselect)
{
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    ISelectableRegistry* registry = SelectableRegistry();
    if (!simulation || !registry)
        return;
    const QVector<ISelectable*> all = registry->getSelectableList(viewId, simulationId, -1, false);
    m_selectableList.clear();
    qint64 visible = 0;
    for (ISelectable* selectable : all) {
        if (!selectable)
            continue;
        if (selectable->getIsSelected())
            m_selectableList.append(selectable);
        if (selectable->getVisible(false))
            ++visible;
    }
    const bool global = visible > 0 && m_selectableList.size() >= visible;
    if (deselect)
        for (ISelectable* selectable : m_selectableList)
            selectable->setIsSelected(false);

    m_legendList.clear();
    m_legendBackupList.clear();
    if (global) {
        if (CAnnotationColormap* legend = simulation->getViewGlobalLegend(viewId, true)) {
            // The global legend shows the first drawable with a scalar
            // variable, else the first drawable.
            qint64 first = -1, withVariable = -1;
            for (ISelectable* selectable : all) {
                for (IDrawable* drawable : selectable ? selectable->getDrawableList(false) : QVector<IDrawable*>()) {
                    if (!drawable)
                        continue;
                    if (first == -1)
                        first = drawable->getId();
                    if (withVariable == -1 && drawable->getScalarVariable() != -1)
                        withVariable = drawable->getId();
                }
            }
            if (withVariable != -1 || first != -1)
                legend->DrawableId(withVariable != -1 ? withVariable : first);
            legend->m_bSubTitleVisible = false;
            legend->UpdateSize();
            m_legendList.append(legend);
            m_legendBackupList.append(*legend);
        }
    } else {
        for (ISelectable* selectable : m_selectableList) {
            CAnnotationColormap* legend =
                selectable->getIsSupportAnnotationColormap() ? selectable->getAnnotationColormap() : nullptr;
            if (legend) {
                m_legendList.append(legend);
                m_legendBackupList.append(*legend);
            }
        }
    }
    m_pLegend = m_legendList.value(0, nullptr);
    m_pLegendTab->setEnabled(m_pLegend != nullptr);
    if (m_pLegend)
        initializeLegendData();
    if (deselect && WidgetManager())
        WidgetManager()->refreshView(viewId, false, true);
    m_nViewId = viewId;
}

void CColormapDialog::openInLegend()
{
    m_pTabWidget->setCurrentWidget(m_pLegendTab);
}

void CColormapDialog::initializeLegendData()
{
    if (!m_pLegend)
        return;
    m_bUpdating = true;
    m_pShowLegendCB->setChecked(m_pLegend->m_bVisible);
    m_pTitleE->setText(m_pLegend->m_sTitle);
    m_pSubTitleE->setText(m_pLegend->m_sSubTitle);
    m_pLabelE->setValue(int(m_pLegend->m_nLabelCount));
    m_pNumericalFormatCB->setCurrentIndex(m_pLegend->m_nNumericalFormat != 0 ? 1 : 0);
    m_pFloatingPointE->setValue(int(m_pLegend->m_nFloatingPoint));
    m_pColorbarWidthE->setValue(m_pLegend->m_sizeColorbar.width());
    m_pColorbarHeightE->setValue(m_pLegend->m_sizeColorbar.height());
    m_pBackgroundCB->setCurrentIndex(m_pLegend->m_bBackground ? 1 : m_pLegend->m_bOutline ? 2 : 0);
    m_bUpdating = false;
}

void CColormapDialog::applyToLegends(const std::function<void(CAnnotationColormap*)>& change)
{
    const QVector<CAnnotationColormap*> legends = m_legendList;
    for (CAnnotationColormap* legend : legends) {
        if (!legend)
            continue;
        change(legend);
        legend->UpdateSize();
    }
    if (WidgetManager())
        WidgetManager()->refreshView(m_nViewId, false, true);
}

void CColormapDialog::edit(const std::function<void(CAnnotationColormap*)>& change)
{
    if (!m_bUpdating)
        applyToLegends(change);
}

void CColormapDialog::on_m_pOKB_clicked()
{
    accept();
}

void CColormapDialog::on_m_pCancelB_clicked()
{
    for (int i = 0; i < m_legendList.size() && i < m_legendBackupList.size(); ++i) {
        if (m_legendList[i]) {
            *m_legendList[i] = m_legendBackupList[i];
            m_legendList[i]->UpdateSize();
        }
    }
    if (WidgetManager())
        WidgetManager()->refreshView(m_nViewId, false, true);
    reject();
}
