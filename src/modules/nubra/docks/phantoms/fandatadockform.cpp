// Ui_CFanDataDock: the fan's Geometry page, built in code.
#include "modules/nubra/docks/phantoms/fandatadockform.h"

#include "dialogs/dvectorlineedit.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QSpinBox>

namespace {

// Gives back the same pointer, so each widget is created, named and stored in one statement.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QPushButton* iconButton(QWidget* page, const char* name, const char* icon)
{
    auto* button = named(new QPushButton(page), name);
    button->setFlat(true);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    // Only a maximum, so the layout may make the button smaller; the import button is fixed to the
    // same size below.
    button->setMaximumSize(22, 22);
    return button;
}

} // namespace

// The grid has four columns: labels, the spin box, the buttons beside it, and the pick button.
// Only the point's row puts a widget in the last one.
void Ui_CFanDataDock::setupUi(QWidget* page, QGridLayout* layout)
{
    m_pPointT = named(new QLabel(page), "m_pPointT");
    m_pPointSB = named(new QSpinBox(page), "m_pPointSB");
    m_pPointSB->setMinimumWidth(40);
    // Wrapping lets the user go round the outline: with 5 points, stepping up from 5 leads to 1
    // and down from 1 to 5.
    m_pPointSB->setWrapping(true);
    m_pPointSB->setMinimum(1);
    m_pPointAddB = iconButton(page, "m_pPointAddB", ":/Icons/200-add.png");
    m_pPointAddB->setIconSize(QSize(15, 15));
    m_pPointRemoveB = iconButton(page, "m_pPointRemoveB", ":/Icons/201-minus.png");
    m_pPointRemoveB->setIconSize(QSize(15, 15));
    m_pImportB = iconButton(page, "m_pImportB", ":/Icons/Import.png");
    m_pImportB->setFixedSize(22, 22);
    auto* buttons = named(new QGridLayout(), "pointButtonLayout");
    buttons->addWidget(m_pPointAddB, 0, 0);
    buttons->addWidget(m_pPointRemoveB, 0, 1);
    buttons->addWidget(m_pImportB, 0, 2);
    // The stretch in the last column pushes the three buttons to the left.
    buttons->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 3);
    layout->addWidget(m_pPointT, 0, 0);
    layout->addWidget(m_pPointSB, 0, 1);
    layout->addLayout(buttons, 0, 2);

    m_pXYZT = named(new QLabel(page), "m_pXYZT");
    m_pXYZE = named(new CDVectorLineEdit(page), "m_pXYZE");
    m_pXYZB = iconButton(page, "m_pXYZB", ":/Icons/pick.png");
    layout->addWidget(m_pXYZT, 1, 0);
    // Spans columns 1 and 2, the width of the spin box and its buttons together.
    layout->addWidget(m_pXYZE, 1, 1, 1, 2);
    layout->addWidget(m_pXYZB, 1, 3);

    m_pSpanT = named(new QLabel(page), "m_pSpanT");
    m_pSpanE = named(new QDoubleSpinBox(page), "m_pSpanE");
    m_pSpanE->setDecimals(6);
    // A typed span is reported once, when the entry is finished, not at each digit.
    m_pSpanE->setKeyboardTracking(false);
    // The same limits as kSpanLimit in the dock, which sets the range anew whenever it fills or
    // clears the page; keep the two equal.
    m_pSpanE->setRange(-1000.0, 1000.0);
    layout->addWidget(m_pSpanT, 2, 0);
    layout->addWidget(m_pSpanE, 2, 1, 1, 2);

    auto* picture = named(new QHBoxLayout(), "pictureLayout");
    picture->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pPic = named(new QLabel(page), "m_pPic");
    m_pPic->setFixedSize(200, 131);
    // The pixmap is stretched to the fixed 200 by 131, so a new picture of other proportions would
    // look distorted.
    m_pPic->setScaledContents(true);
    m_pPic->setPixmap(QPixmap(QStringLiteral(":/Icons/fan_geo.png")));
    picture->addWidget(m_pPic);
    picture->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(picture, 3, 0, 1, 4);
    // Absorbs the spare height so that the rows stay at the top.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 4, 0, 1, 4);
    // Comes last, since it writes to the labels, field and buttons created above.
    retranslateUi();
}

void Ui_CFanDataDock::retranslateUi()
{
    // The context is the dock's class name, so these texts share their translations with the
    // dock's own tr() calls.
    auto tr = [](const char* text) { return QCoreApplication::translate("CFanDataDock", text); };
    m_pPointT->setText(tr("Point"));
    m_pXYZT->setText(tr("P"));
    m_pSpanT->setText(tr("Span"));
    m_pXYZE->setPlaceholderText(tr("Not Set"));
    for (QPushButton* button : {m_pPointAddB, m_pPointRemoveB, m_pImportB, m_pXYZB})
        button->setText(QString());
}

QList<QWidget*> Ui_CFanDataDock::tabOrder() const
{
    return {m_pPointSB, m_pPointAddB, m_pPointRemoveB, m_pImportB, m_pXYZE, m_pXYZB, m_pSpanE};
}

// The import button and the picture are not listed, so geometryWidgets does not pass them on;
// on_m_pImportB_clicked tests for a phantom itself.
QList<QWidget*> Ui_CFanDataDock::editors() const
{
    return {m_pPointT, m_pPointSB, m_pPointAddB, m_pPointRemoveB, m_pXYZT, m_pXYZE, m_pXYZB, m_pSpanT, m_pSpanE};
}
