// CVectorDialog: vector glyph settings of the selected selectables.
#include "dialogs/vectordialog.h"

#include "core/preferences.h"
#include "dialogs/fontscaling.h"
#include "simulation/selectable.h"
#include "simulation/selectableregistry.h"
#include "simulation/simulationmanager.h"
#include "simulation/widgetmanager.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace {

// The first value of the list that is neither -1 (no drawable) nor 999999
// (not set), else the default.
template <typename Value, typename Getter>
Value firstSet(const QVector<ISelectable*>& list, Getter get, Value fallback)
{
    // Starts as "no value", and each round tests the value before reading the next one. Values -1,
    // 999999 and 2.5 in turn yield 2.5; an empty list, or one with nothing set, falls through to
    // the default in the return.
    Value current = Value(-1);
    for (const ISelectable* selectable : list) {
        if (current != Value(-1) && current != Value(999999))
            break;
        current = get(selectable);
    }
    return current == Value(-1) || current == Value(999999) ? fallback : current;
}

} // namespace

// Builds the form with neutral start values. These are set before connectSlotsByName runs, so none
// of them reaches a change slot.
CVectorDialog::CVectorDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CVectorDialog"));
    setWindowTitle(QStringLiteral("Vector Dialog"));
    setWindowIcon(QIcon(QStringLiteral(":/Icons/vector.png")));
    setModal(true);
    resize(376, 331);

    auto* top = new QGridLayout(this);
    top->setObjectName(QStringLiteral("gridLayout_3"));
    auto* settings = new QGridLayout();
    settings->setObjectName(QStringLiteral("gridLayout"));
    auto label = [this](const char* name, const QString& text) {
        auto* widget = new QLabel(text, this);
        widget->setObjectName(QLatin1String(name));
        return widget;
    };
    auto scale = [this](const char* name) {
        auto* spin = new QDoubleSpinBox(this);
        spin->setObjectName(QLatin1String(name));
        spin->setDecimals(3);
        // Values outside 0 to 30 are clamped by the spin box when the dialog loads them.
        spin->setRange(0.0, 30.0);
        spin->setSingleStep(0.1);
        spin->setValue(1.0);
        return spin;
    };
    m_pBodyScaleT = label("m_pBodyScaleT", QStringLiteral("Body Scale"));
    m_pBodyScaleE = scale("m_pBodyScaleE");
    m_pHeadScaleT = label("m_pHeadScaleT", QStringLiteral("Head Scale"));
    m_pHeadScaleE = scale("m_pHeadScaleE");
    m_pSkipT = label("m_pSkipT", QStringLiteral("Skip"));
    m_pSkipE = new QSpinBox(this);
    m_pSkipE->setObjectName(QStringLiteral("m_pSkipE"));
    m_pSkipE->setRange(0, 10000);
    // Shown in place of the number at the range's minimum, so a skip of 0 reads "None".
    m_pSkipE->setSpecialValueText(QStringLiteral("None"));
    m_pProjectPlaneT = label("m_pProjectPlaneT", QStringLiteral("Project Plane"));
    m_pProjectPlaneCB = new QComboBox(this);
    m_pProjectPlaneCB->setObjectName(QStringLiteral("m_pProjectPlaneCB"));
    // The position in this list is the stored plane value, from 0 for "None" to 4 for "Surface".
    // Inserting or moving an entry would change the meaning of stored values.
    m_pProjectPlaneCB->addItems({QStringLiteral("None"), QStringLiteral("XY"), QStringLiteral("XZ"),
                                 QStringLiteral("YZ"), QStringLiteral("Surface")});
    settings->addWidget(m_pBodyScaleT, 0, 0);
    settings->addWidget(m_pBodyScaleE, 0, 1, 1, 2);
    settings->addWidget(m_pHeadScaleT, 1, 0);
    settings->addWidget(m_pHeadScaleE, 1, 1, 1, 2);
    settings->addWidget(m_pSkipT, 3, 0);
    settings->addWidget(m_pSkipE, 3, 1, 1, 2);
    settings->addWidget(m_pProjectPlaneT, 4, 0);
    settings->addWidget(m_pProjectPlaneCB, 4, 1, 1, 2);
    top->addLayout(settings, 1, 0);
    top->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);

    auto* buttons = new QGridLayout();
    buttons->setObjectName(QStringLiteral("gridLayout_2"));
    buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    m_pCancelB = new QPushButton(QStringLiteral("Cancel"), this);
    m_pCancelB->setObjectName(QStringLiteral("m_pCancelB"));
    m_pOKB = new QPushButton(QStringLiteral("OK"), this);
    m_pOKB->setObjectName(QStringLiteral("m_pOKB"));
    m_pOKB->setDefault(true);
    m_pOKB->setFocusPolicy(Qt::StrongFocus);
    buttons->addWidget(m_pCancelB, 0, 1);
    buttons->addWidget(m_pOKB, 0, 2);
    top->addLayout(buttons, 3, 0);
    setTabOrder(m_pBodyScaleE, m_pHeadScaleE);
    setTabOrder(m_pHeadScaleE, m_pSkipE);
    setTabOrder(m_pSkipE, m_pProjectPlaneCB);
    setTabOrder(m_pProjectPlaneCB, m_pCancelB);
    setTabOrder(m_pCancelB, m_pOKB);
    // Runs after the widgets have their names, which it matches against the on_... slots.
    QMetaObject::connectSlotsByName(this);
    FontScaling().updateFont(this, false);
}

CVectorDialog::~CVectorDialog() = default;

// Collects the selected selectables once and shows their common settings. The list holds plain
// pointers the dialog does not own, and a later change of the selection does not reach it until
// the next call.
void CVectorDialog::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    ISelectableRegistry* registry = SelectableRegistry();
    if (!SimulationManager()->getSimulation(simulationId) || !registry)
        return;
    m_selectableList.clear();
    for (ISelectable* selectable : registry->getSelectableList(viewId, simulationId, -1, false)) {
        if (selectable && selectable->getIsSelected())
            m_selectableList.append(selectable);
    }
    // Loading an editor fires its change signal. Without this flag edit() would take that for user
    // input and write the first selectable's settings to all the others.
    m_bUpdating = true;
    const auto& list = m_selectableList;
    // Each editor shows the first set value in the list, independently of the other editors. Other
    // selectables may differ and keep their own values until the user changes that editor.
    const double head = firstSet(list, [](const ISelectable* s) { return s->getVectorHeadScale(); }, 1.0);
    const double body = firstSet(list, [](const ISelectable* s) { return s->getVectorBodyScale(); }, 1.0);
    const qint64 plane = firstSet(list, [](const ISelectable* s) { return s->getVectorPlane(); }, qint64(0));
    const qint64 skip = firstSet(list, [](const ISelectable* s) { return s->getVectorSkip(); }, qint64(0));
    m_pHeadScaleE->setValue(head);
    m_pBodyScaleE->setValue(body);
    m_pProjectPlaneCB->setCurrentIndex(int(plane));
    m_pSkipE->setValue(int(skip));
    m_bUpdating = false;
}

template <typename Change>
void CVectorDialog::edit(Change change)
{
    // Stops changes that come from setViewSimulationId filling the editors.
    if (m_bUpdating)
        return;
    // The view is refreshed once after the whole loop instead of once per selectable.
    for (ISelectable* selectable : m_selectableList)
        change(selectable);
    // Drawn at the view's next paint, which spreads the display lists of
    // thousands of blocks over frames.
    WidgetManager()->refreshView(m_nViewId, false, false);
}

void CVectorDialog::on_m_pProjectPlaneCB_currentIndexChanged(int index)
{
    // The combo index goes through unchanged as the plane value.
    edit([index](ISelectable* s) { s->setVectorPlane(index, false); });
}

void CVectorDialog::on_m_pOKB_clicked()
{
    accept();
}

void CVectorDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CVectorDialog::on_m_pBodyScaleE_valueChanged(double value)
{
    edit([value](ISelectable* s) { s->setVectorBodyScale(value, false); });
}

void CVectorDialog::on_m_pHeadScaleE_valueChanged(double value)
{
    edit([value](ISelectable* s) { s->setVectorHeadScale(value, false); });
}

void CVectorDialog::on_m_pSkipE_valueChanged(int value)
{
    // A value of 0 is what the editor shows as "None".
    edit([value](ISelectable* s) { s->setVectorSkip(value, false); });
}
