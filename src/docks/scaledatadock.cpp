// CScaleDataDock: its form, the scaling about an anchor point, the picked
// anchor and the stored inputs.
#include "docks/scaledatadock.h"

#include "dialogs/dvectorlineedit.h"

#include <QDataStream>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// Turns two inputs, a factor and an anchor, into the transform that buildTransform returns. Typed
// text is checked in the editingFinished handlers and a picked point arrives through
// handleMouseClick; both store the value in a member before they call showTransform. m_bUpdating
// marks the times when the code fills the editors itself, and m_nPickTarget tells whether a click
// is awaited. writeState and readState must keep the same fields in the same order.
CScaleDataDock::CScaleDataDock(QWidget* parent)
    : CTransformDataDock(parent, 3)
{
    setObjectName(QStringLiteral("CScaleDataDock"));
    resize(313, 531);
    QWidget* contents = createContents(true);
    auto* grid = new QGridLayout(contents);
    grid->setObjectName(QStringLiteral("gridLayout_3"));
    m_pScaleFactorT = new QLabel(QStringLiteral("Scale Factor"), contents);
    m_pScaleFactorT->setObjectName(QStringLiteral("m_pScaleFactorT"));
    m_pScaleFactorE = new CLineEdit(contents, Validator_Double);
    m_pScaleFactorE->setObjectName(QStringLiteral("m_pScaleFactorE"));
    m_pScaleFactorE->setPlaceholderText(QStringLiteral("1"));
    m_pAnchorPointT = new QLabel(QStringLiteral("Anchor Point"), contents);
    m_pAnchorPointT->setObjectName(QStringLiteral("m_pAnchorPointT"));
    m_pAnchorPointE = new CDVectorLineEdit(contents);
    m_pAnchorPointE->setObjectName(QStringLiteral("m_pAnchorPointE"));
    m_pAnchorPointE->setPlaceholderText(QStringLiteral("0 0 0"));
    m_pAnchorPointB = createPickButton(contents, QStringLiteral("m_pAnchorPointB"));
    grid->addWidget(m_pScaleFactorT, 0, 0);
    grid->addWidget(m_pScaleFactorE, 0, 1);
    grid->addWidget(m_pAnchorPointT, 1, 0);
    grid->addWidget(m_pAnchorPointE, 1, 1);
    grid->addWidget(m_pAnchorPointB, 1, 2);
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    grid->addLayout(createButtonRow(contents, QStringLiteral("gridLayout_2")), 3, 0, 1, 3);
    setWindowTitle(QStringLiteral("Scale Items"));
    finishForm();
}

void CScaleDataDock::initializeData()
{
    m_bUpdating = true;
    m_dFactor = 1.0;
    m_pScaleFactorE->clear();
    m_pAnchorPointE->clear();
    m_nPickTarget = -1;
    withdrawMouseClickReceiver();
    showTransform(false);
    m_bUpdating = false;
    // Comes last, so that the resets above cannot undo what it loads.
    loadState();
}

CTransform CScaleDataDock::buildTransform() const
{
    CTransform transform;
    // Distances from the anchor are multiplied: with factor 2 and anchor (1, 0, 0) the point (3,
    // 0, 0) goes to (5, 0, 0).
    transform.appendScale(m_dFactor, m_dAnchorPoint);
    return transform;
}

bool CScaleDataDock::isEffective() const
{
    return m_dFactor != 1.0;
}

void CScaleDataDock::endPicking()
{
    m_nPickTarget = -1;
}

void CScaleDataDock::handleMouseClick(DVector3D point, IVector3D)
{
    // Clicks that arrive while no anchor is awaited are dropped. One click ends the pick, so
    // another anchor needs the button again.
    if (m_nPickTarget != 0)
        return;
    m_bUpdating = true;
    m_dAnchorPoint = point;
    m_pAnchorPointE->setText(vectorText(point));
    withdrawMouseClickReceiver();
    m_nPickTarget = -1;
    showTransform(true);
    m_bUpdating = false;
}

void CScaleDataDock::on_m_pAnchorPointB_clicked()
{
    m_nPickTarget = 0;
    emit SignalMouseClickReceiver(this);
}

void CScaleDataDock::on_m_pScaleFactorE_editingFinished()
{
    if (m_bUpdating)
        return;
    const QString text = m_pScaleFactorE->text();
    double factor = 1.0;
    if (!text.isEmpty()) {
        bool ok = false;
        factor = text.toDouble(&ok);
        if (!ok)
            return;
    }
    // The negated test refuses NaN along with zero and negative numbers, and the former factor
    // stays. An empty editor gets here with 1, as its placeholder says.
    if (!(factor > 0.0))
        return;
    m_dFactor = factor;
    showTransform(true);
}

void CScaleDataDock::on_m_pAnchorPointE_editingFinished()
{
    if (m_bUpdating)
        return;
    DVector3D anchor;
    // Text that does not parse leaves the anchor and a running pick as they are.
    if (!parseTypedVector(m_pAnchorPointE->text(), anchor))
        return;
    withdrawMouseClickReceiver();
    m_nPickTarget = -1;
    m_dAnchorPoint = anchor;
    showTransform(true);
}

void CScaleDataDock::writeState(QDataStream& stream) const
{
    stream << m_dFactor << m_pScaleFactorE->text() << m_pAnchorPointE->text();
}

void CScaleDataDock::readState(QDataStream& stream)
{
    double factor = 1.0;
    QString factorText, anchorText;
    stream >> factor >> factorText >> anchorText;
    // The fields are read into locals first, so a short stream changes neither the factor nor the
    // editors.
    if (stream.status() != QDataStream::Ok)
        return;
    m_dFactor = factor;
    m_pScaleFactorE->setText(factorText);
    m_pAnchorPointE->setText(anchorText);
}
