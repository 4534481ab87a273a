// CTranslateDataDock: its form, the offset from two picked points or a typed
// vector, and the stored inputs.
#include "docks/translatedatadock.h"

#include "dialogs/dvectorlineedit.h"

#include <QDataStream>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

// The same 8 significant digits as vectorText(), so the labels and the offset field agree.
QString number8(double value)
{
    return QString::number(value, 'g', 8);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    if (bold) {
        QFont font = label->font();
        font.setWeight(75);
        label->setFont(font);
    }
    return label;
}

} // namespace

// The 0 passed to the base is the key under which this dock's inputs are stored; another dock with
// the same key would overwrite them.
CTranslateDataDock::CTranslateDataDock(QWidget* parent)
    : CTransformDataDock(parent, 0)
{
    setObjectName(QStringLiteral("CTranslateDataDock"));
    resize(265, 393);
    setMinimumSize(265, 113);
    // DockWidgetClosable is left out, so the title bar offers no close button.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    QWidget* contents = createContents(true);
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout_5"));

    frame = new QFrame(contents);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::Box);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(2);
    auto* points = new QGridLayout(frame);
    points->setObjectName(QStringLiteral("gridLayout_3"));
    points->setHorizontalSpacing(15);
    points->setVerticalSpacing(7);
    points->setColumnStretch(2, 1);
    const QString axes[3] = {QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Z")};
    const QString lower[3] = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("z")};
    // Indexed by axis so that one loop can build all the rows; the members take the pointers over
    // after it.
    QLabel* startNames[3];
    QLabel* startValues[3];
    QLabel* endNames[3];
    QLabel* endValues[3];
    m_pStartPointT = makeLabel(frame, QStringLiteral("m_pStartPointT"), QStringLiteral("Start Point"), true);
    m_pEndPointT = makeLabel(frame, QStringLiteral("m_pEndPointT"), QStringLiteral("End Point"), true);
    points->addWidget(m_pStartPointT, 0, 0);
    points->addWidget(m_pEndPointT, 3, 0);
    for (int a = 0; a < 3; ++a) {
        startNames[a] = makeLabel(frame, QStringLiteral("m_pStartPoint%1T").arg(axes[a]), lower[a], true);
        startValues[a] = makeLabel(frame, QStringLiteral("m_pStartPoint%1E").arg(axes[a]), QStringLiteral("0"), false);
        endNames[a] = makeLabel(frame, QStringLiteral("m_pEndPoint%1T").arg(axes[a]), lower[a], true);
        endValues[a] = makeLabel(frame, QStringLiteral("m_pEndPoint%1E").arg(axes[a]), QStringLiteral("0"), false);
        // The start point takes rows 0 to 2, the end point rows 3 to 5 and the distance row 6. For
        // Y, a = 1, the labels land in rows 1 and 4.
        points->addWidget(startNames[a], a, 1);
        points->addWidget(startValues[a], a, 2);
        points->addWidget(endNames[a], 3 + a, 1);
        points->addWidget(endValues[a], 3 + a, 2);
    }
    m_pStartPointXT = startNames[0], m_pStartPointYT = startNames[1], m_pStartPointZT = startNames[2];
    m_pStartPointXE = startValues[0], m_pStartPointYE = startValues[1], m_pStartPointZE = startValues[2];
    m_pEndPointXT = endNames[0], m_pEndPointYT = endNames[1], m_pEndPointZT = endNames[2];
    m_pEndPointXE = endValues[0], m_pEndPointYE = endValues[1], m_pEndPointZE = endValues[2];
    m_pDistanceT = makeLabel(frame, QStringLiteral("m_pDistanceT"), QStringLiteral("Distance"), true);
    m_pDistanceE = makeLabel(frame, QStringLiteral("m_pDistanceE"), QStringLiteral("Not Set"), false);
    points->addWidget(m_pDistanceT, 6, 0);
    points->addWidget(m_pDistanceE, 6, 1, 1, 2);
    grid->addWidget(frame, 0, 0, 1, 2);

    m_pOffsetT = makeLabel(contents, QStringLiteral("m_pOffsetT"), QStringLiteral("Offset Vector"), false);
    m_pOffsetE = new CDVectorLineEdit(contents);
    m_pOffsetE->setObjectName(QStringLiteral("m_pOffsetE"));
    m_pOffsetE->setStatusTip(QStringLiteral("Enter translate vector"));
    grid->addWidget(m_pOffsetT, 1, 0);
    grid->addWidget(m_pOffsetE, 1, 1);

    auto* clearRow = new QGridLayout();
    clearRow->setObjectName(QStringLiteral("gridLayout_4"));
    m_pClearB = new QPushButton(QStringLiteral("Clear Translation Vector"), contents);
    m_pClearB->setObjectName(QStringLiteral("m_pClearB"));
    m_pClearB->setStatusTip(QStringLiteral("Clear translate vector"));
    clearRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 0);
    clearRow->addWidget(m_pClearB, 0, 1);
    clearRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    grid->addLayout(clearRow, 2, 0, 1, 2);
    // Takes up the spare height and so keeps the button row at the bottom.
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 3, 0);
    // createButtonRow() also sets m_pCancelB, which the tab order below needs.
    grid->addLayout(createButtonRow(contents, QStringLiteral("gridLayout_2")), 4, 0, 1, 2);

    setWindowTitle(QStringLiteral("Translate Items"));
    QWidget::setTabOrder(m_pOffsetE, m_pClearB);
    QWidget::setTabOrder(m_pClearB, m_pCancelB);
    // Comes last because it connects the handlers by the names of widgets that must already exist.
    finishForm();
}

void CTranslateDataDock::showPoint(const DVector3D& point, QLabel* x, QLabel* y, QLabel* z)
{
    x->setText(number8(point.x));
    y->setText(number8(point.y));
    z->setText(number8(point.z));
}

void CTranslateDataDock::resetInputs()
{
    // The flag is cleared at the end, not put back to its earlier value, so this must not be
    // called from code that relies on it staying set.
    m_bUpdating = true;
    m_dStartPoint = DVector3D(0.0, 0.0, 0.0);
    m_dEndPoint = DVector3D(0.0, 0.0, 0.0);
    for (QLabel* label : {m_pStartPointXE, m_pStartPointYE, m_pStartPointZE, m_pEndPointXE, m_pEndPointYE,
                          m_pEndPointZE})
        label->clear();
    m_pDistanceE->setText(QStringLiteral("Not Set"));
    m_pOffsetE->clear();
    // Back at 0, handleMouseClick() accepts clicks again, and the next one sets the start point.
    m_nPickCount = 0;
    emit SignalMouseClickReceiver(this);
    // Both points are zero by now, so the selectables receive a zero offset along with the preview
    // switched off.
    showTransform(false);
    m_bUpdating = false;
}

void CTranslateDataDock::initializeData()
{
    // The reset must come first: loadState() changes nothing when no inputs are stored. The pick
    // count is not among them, so even with a restored offset the dock takes two new clicks.
    resetInputs();
    loadState();
}

CTransform CTranslateDataDock::buildTransform() const
{
    DMatrix4x4 matrix;
    // A start of (1, 2, 3) and an end of (4, 6, 3) give the offset (3, 4, 0). The points are used
    // at full precision, not as the rounded texts of the labels.
    matrix.Translate(m_dEndPoint - m_dStartPoint);
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

void CTranslateDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    // Further clicks are ignored until a reset, so a finished offset is not changed by accident.
    if (m_nPickCount >= 2)
        return;
    if (m_nPickCount == 0) {
        m_dStartPoint = point;
        showPoint(point, m_pStartPointXE, m_pStartPointYE, m_pStartPointZE);
    } else {
        m_dEndPoint = point;
        showPoint(point, m_pEndPointXE, m_pEndPointYE, m_pEndPointZE);
    }
    ++m_nPickCount;
    // The first click just records and shows the start point; distance, preview and offset text
    // wait for the second.
    if (m_nPickCount < 2)
        return;
    withdrawMouseClickReceiver();
    const DVector3D offset = m_dEndPoint - m_dStartPoint;
    m_pDistanceE->setText(number8(offset.length()));
    showTransform(true);
    // While the flag is set, on_m_pOffsetE_returnPressed() returns at once. Otherwise, if this
    // write reached it, the exact points would be replaced by the rounded text.
    m_bUpdating = true;
    m_pOffsetE->setText(vectorText(offset));
    m_bUpdating = false;
}

void CTranslateDataDock::on_m_pOffsetE_returnPressed()
{
    if (m_bUpdating)
        return;
    DVector3D offset;
    // Text that is not a vector leaves the points, the preview and the text itself as they were.
    if (!parseTypedVector(m_pOffsetE->text(), offset))
        return;
    // A typed offset is kept as a move from the origin, so buildTransform() needs no second case.
    // Typing "3 4" gives the end point (3, 4, 0) and the distance 5.
    m_dStartPoint = DVector3D(0.0, 0.0, 0.0);
    m_dEndPoint = offset;
    // Counts as two finished picks, so that handleMouseClick() ignores later clicks.
    m_nPickCount = 2;
    withdrawMouseClickReceiver();
    m_pDistanceE->setText(number8(offset.length()));
    showPoint(m_dStartPoint, m_pStartPointXE, m_pStartPointYE, m_pStartPointZE);
    showPoint(m_dEndPoint, m_pEndPointXE, m_pEndPointYE, m_pEndPointZE);
    showTransform(true);
}

void CTranslateDataDock::on_m_pClearB_clicked()
{
    resetInputs();
}

// Six doubles, then eight texts, in the order readState() expects; a change here needs the same
// change there. The texts are stored beside the numbers so that empty labels and "Not Set" come
// back as they were, not as zeros.
void CTranslateDataDock::writeState(QDataStream& stream) const
{
    stream << m_dStartPoint.x << m_dStartPoint.y << m_dStartPoint.z;
    stream << m_dEndPoint.x << m_dEndPoint.y << m_dEndPoint.z;
    stream << m_pStartPointXE->text() << m_pStartPointYE->text() << m_pStartPointZE->text();
    stream << m_pEndPointXE->text() << m_pEndPointYE->text() << m_pEndPointZE->text();
    stream << m_pDistanceE->text() << m_pOffsetE->text();
}

void CTranslateDataDock::readState(QDataStream& stream)
{
    // Everything is read into locals first, so that a short or damaged record does not leave the
    // dock half filled.
    DVector3D start, end;
    QString texts[8];
    stream >> start.x >> start.y >> start.z >> end.x >> end.y >> end.z;
    for (QString& text : texts)
        stream >> text;
    // A stream keeps its first error, so one check after the last read covers them all.
    if (stream.status() != QDataStream::Ok)
        return;
    m_dStartPoint = start;
    m_dEndPoint = end;
    // In the order the texts were written. The eighth text belongs to the offset field, which is
    // not a QLabel, and is set on its own below.
    QLabel* labels[7] = {m_pStartPointXE, m_pStartPointYE, m_pStartPointZE, m_pEndPointXE,
                         m_pEndPointYE,   m_pEndPointZE,   m_pDistanceE};
    for (int i = 0; i < 7; ++i)
        labels[i]->setText(texts[i]);
    m_pOffsetE->setText(texts[7]);
}
