// Ui_CEllipseDataDock: the ellipse's and ellipsoid's Geometry page, built in code.
#include "modules/nubra/docks/phantoms/ellipsedatadockform.h"

#include "dialogs/lineedit.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Returns the widget it was given, so creating, naming and storing fit in one expression. The name
// has to match the middle of a slot's name: "m_pA1B" is what ties the button to on_m_pA1B_clicked.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* pickButton(QWidget* page, const char* name)
{
    auto* button = named(new QPushButton(page), name);
    button->setFixedSize(22, 22);
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/Icons/pick.png")));
    return button;
}

QDoubleSpinBox* valueBox(QWidget* page, const char* name)
{
    auto* box = named(new QDoubleSpinBox(page), name);
    box->setDecimals(6);
    // Without keyboard tracking, typing 125 gives one valueChanged instead of one each for 1, 12
    // and 125, so half-typed numbers do not reach the dock as edits.
    box->setKeyboardTracking(false);
    // B's and the span's ranges reach the largest double, whose text would
    // make the box as wide as its hundreds of digits.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The ignored width policy drops the size hint, so this minimum is what keeps the box from
    // being squeezed to nothing.
    box->setMinimumWidth(80);
    return box;
}

} // namespace

void Ui_CEllipseDataDock::setupUi(QWidget* page, QGridLayout* layout, bool sweep, const QString& picture,
                                  QSize pictureSize)
{
    // The pointers come in by reference, so the lambda fills the page's own members. The names go
    // in the order label, field, button.
    auto pointRow = [&](int row, QLabel*& label, CLineEdit*& edit, QPushButton*& button, const char* names[3]) {
        label = named(new QLabel(page), names[0]);
        // The text is a point; the dock marks it red when it does not parse.
        edit = named(new CLineEdit(page, Validator_None), names[1]);
        button = pickButton(page, names[2]);
        layout->addWidget(label, row, 0);
        layout->addWidget(edit, row, 1);
        layout->addWidget(button, row, 2);
    };
    // With no pick button in the row, the box spans columns 1 and 2 and ends flush with the
    // buttons above.
    auto valueRow = [&](int row, QLabel*& label, QDoubleSpinBox*& box, const char* labelName, const char* boxName) {
        label = named(new QLabel(page), labelName);
        box = valueBox(page, boxName);
        layout->addWidget(label, row, 0);
        layout->addWidget(box, row, 1, 1, 2);
    };
    const char* a1[3] = {"m_pA1T", "m_pA1E", "m_pA1B"};
    const char* a2[3] = {"m_pA2T", "m_pA2E", "m_pA2B"};
    pointRow(0, m_pA1T, m_pA1E, m_pA1B, a1);
    pointRow(1, m_pA2T, m_pA2E, m_pA2B, a2);
    valueRow(2, m_pBT, m_pBE, "m_pBT", "m_pBE");
    // Next free row: with sweep the angle takes 3, the span 4 and the picture 5; without it the
    // picture moves up to 3.
    int row = 3;
    if (sweep) {
        valueRow(row++, m_pAngleT, m_pAngleE, "m_pAngleT", "m_pAngleE");
        // B and the span get no range here, so Qt's default of 0 to 99.99 holds until the dock
        // sets another.
        m_pAngleE->setRange(-360.0, 360.0);
        m_pAngleE->setSingleStep(1.0);
        valueRow(row++, m_pSpanT, m_pSpanE, "m_pSpanT", "m_pSpanE");
    }

    auto* pictureLayout = named(new QHBoxLayout(), "pictureLayout");
    pictureLayout->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pPic = named(new QLabel(page), "m_pPic");
    m_pPic->setFixedSize(pictureSize);
    // Scaling stretches the pixmap to pictureSize without keeping its proportions, so the size
    // passed in should have the picture's own ratio.
    m_pPic->setScaledContents(true);
    m_pPic->setPixmap(QPixmap(picture));
    pictureLayout->addWidget(m_pPic);
    pictureLayout->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(pictureLayout, row, 0, 1, 3);
    // Takes up the spare height, which keeps the rows together at the top of the page.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), row + 1, 0, 1, 3);
    retranslateUi();
}

void Ui_CEllipseDataDock::retranslateUi()
{
    // The translation context is the ellipse dock's on both pages, so the ellipsoid's labels are
    // looked up there too.
    auto tr = [](const char* text) { return QCoreApplication::translate("CEllipseDataDock", text); };
    m_pA1T->setText(tr("A1"));
    m_pA2T->setText(tr("A2"));
    m_pBT->setText(tr("B"));
    if (m_pAngleT) {
        m_pAngleT->setText(tr("Angle [deg]"));
        m_pSpanT->setText(tr("Span"));
        // The ellipsoid's point fields show no placeholder.
        for (CLineEdit* edit : {m_pA1E, m_pA2E})
            edit->setPlaceholderText(tr("Not Set"));
    }
    for (QPushButton* button : {m_pA1B, m_pA2B})
        button->setText(QString());
}

QList<QWidget*> Ui_CEllipseDataDock::tabOrder() const
{
    QList<QWidget*> order{m_pA1E, m_pA1B, m_pA2E, m_pA2B, m_pBE};
    // The angle and span widgets are created together, so one null test covers both.
    if (m_pAngleE)
        order << m_pAngleE << m_pSpanE;
    return order;
}

QList<QWidget*> Ui_CEllipseDataDock::editors() const
{
    // The labels are listed too, so they grey out with their fields; the picture is not.
    QList<QWidget*> widgets{m_pA1T, m_pA1E, m_pA1B, m_pA2T, m_pA2E, m_pA2B, m_pBT, m_pBE};
    if (m_pAngleE)
        widgets << m_pAngleT << m_pAngleE << m_pSpanT << m_pSpanE;
    return widgets;
}
