// CMirrorDataDock: its form, the mirror matrix and its stored plane.
#include "docks/mirrordatadock.h"

#include <QComboBox>
#include <QDataStream>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CMirrorDataDock::CMirrorDataDock(QWidget* parent)
    : CTransformDataDock(parent, 2)
{
    setObjectName(QStringLiteral("CMirrorDataDock"));
    resize(313, 531);
    setMinimumSize(255, 114);
    QWidget* contents = createContents(false);
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout"));
    label = new QLabel(QStringLiteral("Mirror Plane"), contents);
    label->setObjectName(QStringLiteral("label"));
    m_pMirrorPlaneCB = new QComboBox(contents);
    // The change slot is named after this object name in Qt's on_<object>_<signal> pattern, so the
    // two must be renamed together for a match by name.
    m_pMirrorPlaneCB->setObjectName(QStringLiteral("m_pMirrorPlaneCB"));
    m_pMirrorPlaneCB->addItems({QStringLiteral("X Plane"), QStringLiteral("Y Plane"), QStringLiteral("Z Plane")});
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pMirrorPlaneCB, 0, 1);
    grid->addItem(new QSpacerItem(20, 414, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 1);
    grid->addLayout(createButtonRow(contents, QStringLiteral("gridLayout_2")), 2, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setWindowTitle(QStringLiteral("Mirror Items"));
    m_bStayOpenWithoutTarget = true;
    finishForm();
}

void CMirrorDataDock::setSelectableList(QVector<ISelectable*> list)
{
    CTransformDataDock::setSelectableList(list);
    showTransform(true);
}

void CMirrorDataDock::initializeData()
{
    // The flag keeps the change slot from calling showTransform(true) while the default, Y Plane,
    // is set. Stored state is loaded last so that it can replace that default.
    m_bUpdating = true;
    m_pMirrorPlaneCB->setCurrentIndex(1);
    showTransform(false);
    m_bUpdating = false;
    loadState();
}

CTransform CMirrorDataDock::buildTransform() const
{
    // The combo index is the coordinate to negate: index 1 turns (2, 3, 4) into (2, -3, 4). A
    // combo without a selection reports -1, which is raised to 0.
    const int axis = qBound(0, m_pMirrorPlaneCB->currentIndex(), 2);
    DMatrix4x4 mirror;
    mirror(axis, axis) = -1.0;
    CTransform transform;
    transform.setMatrix(mirror * transform.m_matrix);
    return transform;
}

void CMirrorDataDock::on_m_pMirrorPlaneCB_currentIndexChanged(int)
{
    if (!m_bUpdating)
        showTransform(true);
}

void CMirrorDataDock::writeState(QDataStream& stream) const
{
    stream << qint64(m_pMirrorPlaneCB->currentIndex());
}

void CMirrorDataDock::readState(QDataStream& stream)
{
    // A failed read leaves 0 in the variable, which is a valid index, so the stream status is
    // tested as well as the range. When either test fails the combo keeps its plane.
    qint64 index = 1;
    stream >> index;
    if (stream.status() == QDataStream::Ok && index >= 0 && index < m_pMirrorPlaneCB->count())
        m_pMirrorPlaneCB->setCurrentIndex(int(index));
}
