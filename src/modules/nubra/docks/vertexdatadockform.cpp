// Ui_CVertexDataDock: the vertex dock's widgets, built in code.
#include "modules/nubra/docks/vertexdatadockform.h"

#include "dialogs/lineedit.h"
#include "modules/nubra/internal/nubraresources.h"

#include <QCoreApplication>
#include <QDockWidget>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Builds the vertex dock's widgets in code: a three-column grid with the names on top, the
// coordinate group below them, a stretch, and Close at the bottom. The small helpers create a
// widget, give it its object name and return it, so creation and naming are one step. setupUi puts
// the finished contents into the dock before it sets the texts and connects the slots, because
// that connection searches the dock's children by name.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

CLineEdit* coordinateEdit(QWidget* parent, const char* name)
{
    auto* edit = named(new CLineEdit(parent, Validator_Double), name);
    edit->setClearButtonEnabled(true);
    return edit;
}

// The group box is already bold when this runs and its children inherit that font, so the label
// turns bold off for itself.
QLabel* axisLabel(QWidget* parent, const char* name)
{
    auto* label = named(new QLabel(parent), name);
    label->setAlignment(Qt::AlignCenter);
    QFont font = label->font();
    font.setBold(false);
    label->setFont(font);
    return label;
}

} // namespace

void Ui_CVertexDataDock::setupUi(QDockWidget* CVertexDataDock)
{
    registerNubraResources();
    if (CVertexDataDock->objectName().isEmpty())
        CVertexDataDock->setObjectName(QStringLiteral("CVertexDataDock"));
    CVertexDataDock->resize(341, 580);

    dockWidgetContents = named(new QWidget(), "dockWidgetContents");
    gridLayout = named(new QGridLayout(dockWidgetContents), "gridLayout");

    m_pNameT = named(new QLabel(dockWidgetContents), "m_pNameT");
    // The four numbers are row, column, row span and column span. The name editor starts in column
    // 1 and spans two columns, while the group in row 2 spans all three.
    gridLayout->addWidget(m_pNameT, 0, 0, 1, 1);
    m_pNameE = named(new QLineEdit(dockWidgetContents), "m_pNameE");
    gridLayout->addWidget(m_pNameE, 0, 1, 1, 2);

    m_pPositionT = named(new QLabel(dockWidgetContents), "m_pPositionT");
    gridLayout->addWidget(m_pPositionT, 1, 0, 1, 1);
    m_pPositionE = named(new QLineEdit(dockWidgetContents), "m_pPositionE");
    m_pPositionE->setClearButtonEnabled(true);
    gridLayout->addWidget(m_pPositionE, 1, 1, 1, 2);

    m_pCoordinateG = named(new QGroupBox(dockWidgetContents), "m_pCoordinateG");
    QFont bold = m_pCoordinateG->font();
    bold.setBold(true);
    m_pCoordinateG->setFont(bold);
    gridLayout_2 = named(new QGridLayout(m_pCoordinateG), "gridLayout_2");
    m_pXT = axisLabel(m_pCoordinateG, "m_pXT");
    m_pYT = axisLabel(m_pCoordinateG, "m_pYT");
    m_pZT = axisLabel(m_pCoordinateG, "m_pZT");
    gridLayout_2->addWidget(m_pXT, 0, 0, 1, 1);
    gridLayout_2->addWidget(m_pYT, 0, 1, 1, 1);
    gridLayout_2->addWidget(m_pZT, 0, 2, 1, 1);
    m_pXE = coordinateEdit(m_pCoordinateG, "m_pXE");
    m_pYE = coordinateEdit(m_pCoordinateG, "m_pYE");
    m_pZE = coordinateEdit(m_pCoordinateG, "m_pZE");
    // Undoes the bold inherited from the group, as axisLabel does, so that only the group's title
    // stands out.
    for (CLineEdit* edit : {m_pXE, m_pYE, m_pZE}) {
        QFont normal = edit->font();
        normal.setBold(false);
        edit->setFont(normal);
    }
    gridLayout_2->addWidget(m_pXE, 1, 0, 1, 1);
    gridLayout_2->addWidget(m_pYE, 1, 1, 1, 1);
    gridLayout_2->addWidget(m_pZE, 1, 2, 1, 1);
    m_pPickB = named(new QPushButton(m_pCoordinateG), "m_pPickB");
    m_pPickB->setMaximumSize(QSize(22, 22));
    m_pPickB->setFlat(true);
    m_pPickB->setIcon(QIcon(QStringLiteral(":/Icons/pick.png")));
    gridLayout_2->addWidget(m_pPickB, 1, 3, 1, 1);
    gridLayout->addWidget(m_pCoordinateG, 2, 0, 1, 3);

    // This expanding row takes the spare height, which keeps the fields at the top when the dock
    // grows.
    gridLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0, 1, 3);

    auto* closeRow = named(new QHBoxLayout(), "horizontalLayout");
    // Equal expanding spacers on both sides keep Close centred.
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pCloseB = named(new QPushButton(dockWidgetContents), "m_pCloseB");
    m_pCloseB->setDefault(true);
    closeRow->addWidget(m_pCloseB);
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(closeRow, 4, 0, 1, 3);

    CVertexDataDock->setWidget(dockWidgetContents);
    // Each call places its second widget after its first, so the pairs must run as one chain from
    // the name to Close.
    QWidget::setTabOrder(m_pNameE, m_pPositionE);
    QWidget::setTabOrder(m_pPositionE, m_pXE);
    QWidget::setTabOrder(m_pXE, m_pYE);
    QWidget::setTabOrder(m_pYE, m_pZE);
    QWidget::setTabOrder(m_pZE, m_pPickB);
    QWidget::setTabOrder(m_pPickB, m_pCloseB);

    retranslateUi(CVertexDataDock);
    // Must stay last: a widget that is not yet named, or not yet below the dock through setWidget,
    // would get no connection.
    QMetaObject::connectSlotsByName(CVertexDataDock);
}

void Ui_CVertexDataDock::retranslateUi(QDockWidget* CVertexDataDock)
{
    // This class has no tr of its own, so the texts are looked up in the dock's translation
    // context.
    auto tr = [](const char* text) { return QCoreApplication::translate("CVertexDataDock", text); };
    CVertexDataDock->setWindowTitle(tr("Vertex"));
    m_pNameT->setText(tr("Name"));
    m_pPositionT->setText(tr("Position"));
    m_pPositionE->setPlaceholderText(tr("None"));
    m_pCoordinateG->setTitle(tr("Coordinate"));
    m_pXT->setText(tr("X"));
    m_pYT->setText(tr("Y"));
    m_pZT->setText(tr("Z"));
    // A placeholder is only a hint: the editor's text stays empty, which updateCoordinate doesn't
    // read as 0.
    for (CLineEdit* edit : {m_pXE, m_pYE, m_pZE})
        edit->setPlaceholderText(tr("0"));
    m_pPickB->setText(QString());
    m_pCloseB->setText(tr("Close"));
}
