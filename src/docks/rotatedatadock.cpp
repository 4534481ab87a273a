// CRotateDataDock: its form, the rotation about an axis through a start
// point, the two modes, picked points and the stored inputs.
#include "docks/rotatedatadock.h"

#include "dialogs/lineedit.h"

#include <QComboBox>
#include <QDataStream>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Twenty significant digits are more than the 17 a double needs to survive the way through text
// and back, so an editor's text parses to the very value it was filled from. The price is long
// text: 0.1 shows as 0.10000000000000000555, while 0.5 stays 0.5.
QString coordinateText(double value)
{
    return QString::number(value, 'g', 20);
}

DVector3D unitAlong(int direction)
{
    DVector3D unit(0.0, 0.0, 0.0);
    // The clamp keeps the subscript valid when a combo without a selection passes -1, which then
    // means X. Direction 1 gives (0, 1, 0).
    unit[qBound(0, direction, 2)] = 1.0;
    return unit;
}

} // namespace

CRotateDataDock::CRotateDataDock(QWidget* parent)
    : CTransformDataDock(parent, 1)
{
    setObjectName(QStringLiteral("CRotateDataDock"));
    resize(265, 485);
    setMinimumSize(265, 113);
    QWidget* contents = createContents(true);
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout_10"));

    auto* top = new QGridLayout();
    top->setObjectName(QStringLiteral("gridLayout_6"));
    m_pRotateAngleT = new QLabel(QStringLiteral("Rotate Angle [deg]"), contents);
    m_pRotateAngleT->setObjectName(QStringLiteral("m_pRotateAngleT"));
    m_pRotateAngleE = new CLineEdit(contents, Validator_Double);
    m_pRotateAngleE->setObjectName(QStringLiteral("m_pRotateAngleE"));
    m_pRotateAngleE->setText(QStringLiteral("0"));
    m_pRotationAxisCB = new QRadioButton(QStringLiteral("Rotation Axis"), contents);
    m_pRotationAxisCB->setObjectName(QStringLiteral("m_pRotationAxisCB"));
    m_pRotationAxisCB->setChecked(true);
    m_pRotationAxisE = new QComboBox(contents);
    m_pRotationAxisE->setObjectName(QStringLiteral("m_pRotationAxisE"));
    m_pRotationAxisE->addItems(
        {QStringLiteral("X Direction"), QStringLiteral("Y Direction"), QStringLiteral("Z Direction")});
    // Both radio buttons have the same parent, and Qt makes such siblings exclusive by itself, so
    // no button group is needed. Moving one to another parent would let both be checked.
    m_pPointRotationCB = new QRadioButton(QStringLiteral("2 Point Rotation"), contents);
    m_pPointRotationCB->setObjectName(QStringLiteral("m_pPointRotationCB"));
    top->addWidget(m_pRotateAngleT, 0, 0);
    top->addWidget(m_pRotateAngleE, 0, 1);
    top->addWidget(m_pRotationAxisCB, 1, 0);
    top->addWidget(m_pRotationAxisE, 1, 1);
    top->addWidget(m_pPointRotationCB, 2, 0);
    grid->addLayout(top, 0, 0);

    m_pPointF = new QFrame(contents);
    m_pPointF->setObjectName(QStringLiteral("m_pPointF"));
    m_pPointF->setFrameShape(QFrame::StyledPanel);
    m_pPointF->setFrameShadow(QFrame::Raised);
    auto* frameLayout = new QVBoxLayout(m_pPointF);
    // The two calls fill the start and end members, so they must come before the tab order and the
    // enabling below, which use those pointers.
    frameLayout->addWidget(createPointGroup(m_pPointF, true));
    frameLayout->addWidget(createPointGroup(m_pPointF, false));
    grid->addWidget(m_pPointF, 1, 0);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    grid->addLayout(createButtonRow(contents, QStringLiteral("gridLayout_8")), 3, 0);

    setWindowTitle(QStringLiteral("Rotate Items"));
    QWidget* const tabOrder[] = {m_pRotateAngleE, m_pRotationAxisCB, m_pRotationAxisE, m_pPointRotationCB,
                                 m_pStartPointB,  m_pXStartE,        m_pYStartE,       m_pZStartE,
                                 m_pEndPointB,    m_pXEndE,          m_pYEndE,         m_pZEndE,
                                 m_pCancelB};
    // Each call links one neighbouring pair, so the array's order is the whole tab chain and a new
    // editor only needs its place in it.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    // The form starts in axis mode, where the end point is worked out from the start point and the
    // direction and is not typed.
    setEndPointWidgetsEnabled(false);
    finishForm();
}

// Builds the same block for either point and stores its widgets in the start or the end members.
// Object names are put together from axis and prefix, as in m_pXStartE, and the slots are named
// after them, so the patterns here and the slot names must change together.
QWidget* CRotateDataDock::createPointGroup(QWidget* parent, bool start)
{
    auto* group = new QWidget(parent);
    auto* layout = new QVBoxLayout(group);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout();
    const QString prefix = start ? QStringLiteral("Start") : QStringLiteral("End");
    auto* label = new QLabel(start ? QStringLiteral("Start Point") : QStringLiteral("End Point"), group);
    label->setObjectName(QStringLiteral("m_p%1PointT").arg(prefix));
    QPushButton* button = createPickButton(group, QStringLiteral("m_p%1PointB").arg(prefix));
    title->addWidget(label);
    title->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    title->addWidget(button);
    layout->addLayout(title);
    auto* coordinates = new QGridLayout();
    coordinates->setHorizontalSpacing(15);
    QLabel* labels[3];
    CLineEdit* edits[3];
    const QString axes[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    // The end point starts at (1, 0, 0), one unit along X from the start point, so that the two
    // already span an axis.
    const QString initial[3] = {start ? QStringLiteral("0") : QStringLiteral("1"), QStringLiteral("0"),
                                QStringLiteral("0")};
    for (int axis = 0; axis < 3; ++axis) {
        labels[axis] = new QLabel(axes[axis], group);
        labels[axis]->setObjectName(QStringLiteral("m_p%1%2T").arg(axes[axis], prefix));
        edits[axis] = new CLineEdit(group, Validator_Double);
        edits[axis]->setObjectName(QStringLiteral("m_p%1%2E").arg(axes[axis], prefix));
        edits[axis]->setText(initial[axis]);
        coordinates->addWidget(labels[axis], axis, 0);
        coordinates->addWidget(edits[axis], axis, 1);
    }
    layout->addLayout(coordinates);
    if (start) {
        m_pStartPointT = label;
        m_pStartPointB = button;
        m_pXStartT = labels[0], m_pYStartT = labels[1], m_pZStartT = labels[2];
        m_pXStartE = edits[0], m_pYStartE = edits[1], m_pZStartE = edits[2];
    } else {
        m_pEndPointT = label;
        m_pEndPointB = button;
        m_pXEndT = labels[0], m_pYEndT = labels[1], m_pZEndT = labels[2];
        m_pXEndE = edits[0], m_pYEndE = edits[1], m_pZEndE = edits[2];
    }
    return group;
}

void CRotateDataDock::setEndPointWidgetsEnabled(bool enabled)
{
    for (QWidget* widget : std::initializer_list<QWidget*>{m_pEndPointT, m_pEndPointB, m_pXEndT, m_pYEndT, m_pZEndT,
                                                           m_pXEndE, m_pYEndE, m_pZEndE})
        widget->setEnabled(enabled);
}

// Setting a text emits textChanged, which leads back into startCoordinateChanged. Callers
// therefore hold m_bUpdating, or each of the three texts could trigger its own recalculation.
void CRotateDataDock::fillStartEditors()
{
    m_pXStartE->setText(coordinateText(m_dStartPoint.x));
    m_pYStartE->setText(coordinateText(m_dStartPoint.y));
    m_pZStartE->setText(coordinateText(m_dStartPoint.z));
}

void CRotateDataDock::fillEndEditors()
{
    m_pXEndE->setText(coordinateText(m_dEndPoint.x));
    m_pYEndE->setText(coordinateText(m_dEndPoint.y));
    m_pZEndE->setText(coordinateText(m_dEndPoint.z));
}

// Puts the end point one unit from the start along the direction: start (2, 3, 4) with direction 2
// gives (2, 3, 5). The earlier flag is restored instead of cleared, because handleMouseClick calls
// this with the flag already set and still needs it afterwards.
void CRotateDataDock::followAxisDirection(int direction)
{
    const bool updating = m_bUpdating;
    m_bUpdating = true;
    m_dEndPoint = m_dStartPoint + unitAlong(direction);
    fillEndEditors();
    m_bUpdating = updating;
}

// Resets numbers, texts and modes together under the flag, so the edit slots do not react to
// half-reset inputs. The enabled states are set by hand because setChecked() does not emit
// clicked(), so the mode slots do not run. Stored inputs are loaded last, over these defaults.
void CRotateDataDock::initializeData()
{
    m_bUpdating = true;
    m_dAngle = 0.0;
    m_pRotateAngleE->setText(QStringLiteral("0"));
    m_pRotationAxisCB->setChecked(true);
    m_pRotationAxisE->setEnabled(true);
    m_pRotationAxisE->setCurrentIndex(0);
    m_dStartPoint = DVector3D(0.0, 0.0, 0.0);
    m_dEndPoint = DVector3D(1.0, 0.0, 0.0);
    fillStartEditors();
    fillEndEditors();
    m_nPickTarget = -1;
    withdrawMouseClickReceiver();
    setEndPointWidgetsEnabled(false);
    showTransform(false);
    m_bUpdating = false;
    loadState();
}

CTransform CRotateDataDock::buildTransform() const
{
    const DVector3D axis = m_dEndPoint - m_dStartPoint;
    const double radians = m_dAngle * 3.141592653589793 / 180.0;
    DMatrix4x4 matrix;
    // The start point is moved to the origin, the rotation is made there, and the move is undone,
    // which leaves points on the axis in place. With start (1, 0, 0), a Z axis and 180 degrees,
    // (2, 0, 0) goes to (1, 0, 0), then (-1, 0, 0), and ends at (0, 0, 0).
    matrix.Translate(-m_dStartPoint);
    matrix.Rotate(radians, axis);
    matrix.Translate(m_dStartPoint);
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

// Equal points give no axis and a zero angle moves nothing. The angle is not reduced to one turn,
// so 360 degrees still counts as effective.
bool CRotateDataDock::isEffective() const
{
    return !(m_dEndPoint - m_dStartPoint == DVector3D(0.0, 0.0, 0.0)) && m_dAngle * 3.141592653589793 / 180.0 != 0.0;
}

void CRotateDataDock::endPicking()
{
    m_nPickTarget = -1;
}

void CRotateDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    // Target 0 is the start point, 1 the end point and -1 no pick in progress. One click serves
    // one pick: the target returns to -1 below, and a further click is ignored until a pick button
    // is pressed again.
    if (m_nPickTarget != 0 && m_nPickTarget != 1)
        return;
    // The picked coordinates are already in the member, so the text slots must stay quiet while
    // the editors are filled; one showTransform call then covers all three.
    m_bUpdating = true;
    if (m_nPickTarget == 0) {
        m_dStartPoint = point;
        fillStartEditors();
    } else {
        m_dEndPoint = point;
        fillEndEditors();
    }
    withdrawMouseClickReceiver();
    if (m_pRotationAxisCB->isChecked() && m_nPickTarget == 0)
        followAxisDirection(m_pRotationAxisE->currentIndex());
    m_nPickTarget = -1;
    showTransform(true);
    m_bUpdating = false;
}

void CRotateDataDock::on_m_pRotationAxisCB_clicked()
{
    // A pending pick is dropped first, since it could be for the end point, which this mode
    // derives from the start point.
    m_nPickTarget = -1;
    withdrawMouseClickReceiver();
    m_pRotationAxisE->setEnabled(true);
    setEndPointWidgetsEnabled(false);
    followAxisDirection(m_pRotationAxisE->currentIndex());
    showTransform(true);
}

void CRotateDataDock::on_m_pPointRotationCB_clicked()
{
    m_pRotationAxisE->setEnabled(false);
    setEndPointWidgetsEnabled(true);
    // The disabled combo still supplies the first end point: with start (2, 0, 0) and X Direction
    // the user begins from (3, 0, 0) and edits from there.
    on_m_pRotationAxisE_currentIndexChanged(m_pRotationAxisE->currentIndex());
}

void CRotateDataDock::on_m_pRotationAxisE_currentIndexChanged(int index)
{
    if (m_bUpdating)
        return;
    followAxisDirection(index);
    showTransform(true);
}

void CRotateDataDock::on_m_pStartPointB_clicked()
{
    // Set before the signal is emitted, so that a directly connected slot already finds the target
    // in place.
    m_nPickTarget = 0;
    emit SignalMouseClickReceiver(this);
}

void CRotateDataDock::on_m_pEndPointB_clicked()
{
    m_nPickTarget = 1;
    emit SignalMouseClickReceiver(this);
}

// Writes the value only when the whole text is a number, and tells the caller whether to
// recalculate. Text such as "-" or an empty field, met while typing, leaves the last good number
// in use. Parsing follows the C locale, so "1.5" is taken and "1,5" is not.
bool CRotateDataDock::takeTypedNumber(const QString& text, double& value) const
{
    if (m_bUpdating)
        return false;
    bool ok = false;
    const double typed = text.toDouble(&ok);
    if (ok)
        value = typed;
    return ok;
}

void CRotateDataDock::on_m_pRotateAngleE_textChanged(const QString& text)
{
    if (takeTypedNumber(text, m_dAngle))
        showTransform(true);
}

void CRotateDataDock::startCoordinateChanged(int axis, const QString& text)
{
    if (!takeTypedNumber(text, m_dStartPoint[axis]))
        return;
    // In axis mode the end point moves along, which keeps the direction: with X Direction and
    // start (1, 0, 0), typing 4 for Y gives start (1, 4, 0) and end (2, 4, 0). Without this the
    // axis would tilt.
    if (m_pRotationAxisCB->isChecked())
        followAxisDirection(m_pRotationAxisE->currentIndex());
    showTransform(true);
}

void CRotateDataDock::endCoordinateChanged(int axis, const QString& text)
{
    if (takeTypedNumber(text, m_dEndPoint[axis]))
        showTransform(true);
}

// These slots only add the coordinate index, 0 to 2 for X to Z, so the rules for typed numbers
// stay in the two shared handlers.
void CRotateDataDock::on_m_pXStartE_textChanged(const QString& text) { startCoordinateChanged(0, text); }
void CRotateDataDock::on_m_pYStartE_textChanged(const QString& text) { startCoordinateChanged(1, text); }
void CRotateDataDock::on_m_pZStartE_textChanged(const QString& text) { startCoordinateChanged(2, text); }
void CRotateDataDock::on_m_pXEndE_textChanged(const QString& text) { endCoordinateChanged(0, text); }
void CRotateDataDock::on_m_pYEndE_textChanged(const QString& text) { endCoordinateChanged(1, text); }
void CRotateDataDock::on_m_pZEndE_textChanged(const QString& text) { endCoordinateChanged(2, text); }

void CRotateDataDock::writeState(QDataStream& stream) const
{
    // Numbers and texts are both stored because they can differ: a field showing "-" still has its
    // last good number behind it. Order and types must match readState exactly, as the stream
    // carries no field names; hence the index is written as qint64.
    stream << m_dAngle << m_pRotateAngleE->text() << m_pRotationAxisCB->isChecked()
           << m_pRotationAxisE->isEnabled() << qint64(m_pRotationAxisE->currentIndex());
    stream << m_dStartPoint.x << m_dStartPoint.y << m_dStartPoint.z;
    stream << m_pXStartE->text() << m_pYStartE->text() << m_pZStartE->text();
    stream << m_dEndPoint.x << m_dEndPoint.y << m_dEndPoint.z;
    stream << m_pXEndE->text() << m_pYEndE->text() << m_pZEndE->text();
}

void CRotateDataDock::readState(QDataStream& stream)
{
    // Everything is read into locals and applied only if the whole record was read, so a short or
    // damaged one leaves the form as it was.
    double angle = 0.0;
    QString angleText;
    bool aboutAxis = true;
    bool comboEnabled = true;
    qint64 direction = 0;
    DVector3D start, end;
    QString startText[3], endText[3];
    stream >> angle >> angleText >> aboutAxis >> comboEnabled >> direction;
    stream >> start.x >> start.y >> start.z >> startText[0] >> startText[1] >> startText[2];
    stream >> end.x >> end.y >> end.z >> endText[0] >> endText[1] >> endText[2];
    if (stream.status() != QDataStream::Ok)
        return;
    m_dAngle = angle;
    m_pRotateAngleE->setText(angleText);
    // The wanted button is checked instead of the other being unchecked, because Qt does not let
    // the checked button of an exclusive set be unchecked directly.
    if (aboutAxis)
        m_pRotationAxisCB->setChecked(true);
    else
        m_pPointRotationCB->setChecked(true);
    // setChecked() does not run the clicked slots, so the enabled states that go with the mode are
    // restored here.
    setEndPointWidgetsEnabled(!aboutAxis);
    m_pRotationAxisE->setEnabled(comboEnabled);
    if (direction >= 0 && direction < m_pRotationAxisE->count())
        m_pRotationAxisE->setCurrentIndex(int(direction));
    m_dStartPoint = start;
    m_pXStartE->setText(startText[0]);
    m_pYStartE->setText(startText[1]);
    m_pZStartE->setText(startText[2]);
    // The end point follows the start texts on purpose. Outside m_bUpdating, a changed start text
    // in axis mode moves the end point, and this assignment then puts the stored one back.
    m_dEndPoint = end;
    m_pXEndE->setText(endText[0]);
    m_pYEndE->setText(endText[1]);
    m_pZEndE->setText(endText[2]);
}
