// Ui_CCylinderDataDock: the cylinder's Geometry page, built in code.
#include "modules/nubra/docks/phantoms/cylinderdatadockform.h"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Builds the cylinder's Geometry page in code: two equal blocks of four grid rows, one per face,
// then the picture and a stretch. Small helpers create each widget with its object name, a single
// lambda lays out both blocks, and retranslateUi then fills in the texts. The object names matter
// beyond this page, since the dock's slots are tied to them.
template <class W>
W* named(W* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QLabel* faceTitle(QWidget* page, const char* name)
{
    auto* label = named(new QLabel(page), name);
    // The label's own font is copied and only made bold, so its family and size stay as inherited.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    return label;
}

QPushButton* pickButton(QWidget* page, const char* name)
{
    auto* button = named(new QPushButton(page), name);
    button->setFixedSize(22, 22);
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/Icons/pick.png")));
    return button;
}

QDoubleSpinBox* radiusBox(QWidget* page, const char* name)
{
    auto* box = named(new QDoubleSpinBox(page), name);
    // The box rounds to its decimals, and Qt's default of two would turn 0.123457 into 0.12.
    box->setDecimals(6);
    // Without tracking, typing 12.5 reports one value when the entry is finished, not 1, then 12,
    // then 12.5, each of which the dock would store as a change of its own.
    box->setKeyboardTracking(false);
    // The outer box's range reaches the largest double, whose text would
    // make the box as wide as its hundreds of digits.
    box->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The ignored size hint would let the layout squeeze the box to nothing, so a minimum width
    // keeps the number readable.
    box->setMinimumWidth(80);
    return box;
}

} // namespace

void Ui_CCylinderDataDock::setupUi(QWidget* page, QGridLayout* layout)
{
    // The pointers are taken by reference so that the lambda fills the class's members. The eight
    // names must follow the order of the parameters, because they are matched by position only.
    auto face = [&](int row, QLabel*& title, QLabel*& centerT, QLineEdit*& centerE, QPushButton*& centerB,
                    QLabel*& innerT, QDoubleSpinBox*& innerE, QLabel*& outerT, QDoubleSpinBox*& outerE,
                    const char* names[8]) {
        title = faceTitle(page, names[0]);
        centerT = named(new QLabel(page), names[1]);
        centerE = named(new QLineEdit(page), names[2]);
        centerB = pickButton(page, names[3]);
        innerT = named(new QLabel(page), names[4]);
        innerE = radiusBox(page, names[5]);
        outerT = named(new QLabel(page), names[6]);
        outerE = radiusBox(page, names[7]);
        layout->addWidget(title, row, 0, 1, 3);
        layout->addWidget(centerT, row + 1, 0);
        layout->addWidget(centerE, row + 1, 1);
        layout->addWidget(centerB, row + 1, 2);
        layout->addWidget(innerT, row + 2, 0);
        // The radius rows have no pick button, so their boxes span its column too and end flush
        // with the button above.
        layout->addWidget(innerE, row + 2, 1, 1, 2);
        layout->addWidget(outerT, row + 3, 0);
        layout->addWidget(outerE, row + 3, 1, 1, 2);
    };
    // A name changed here without renaming the slot that carries it leaves that widget's slot
    // unconnected.
    const char* face1[8] = {"m_pFace1T", "m_pCenter1T", "m_pCenter1E", "m_pCenter1B",
                            "m_pInner1T", "m_pInner1E", "m_pOuter1T", "m_pOuter1E"};
    const char* face2[8] = {"m_pFace2T", "m_pCenter2T", "m_pCenter2E", "m_pCenter2B",
                            "m_pInner2T", "m_pInner2E", "m_pOuter2T", "m_pOuter2E"};
    face(0, m_pFace1T, m_pCenter1T, m_pCenter1E, m_pCenter1B, m_pInner1T, m_pInner1E, m_pOuter1T, m_pOuter1E, face1);
    // The first block takes rows 0 to 3, so the second starts at 4 and ends at 7, which puts the
    // picture on row 8. Another row per face would shift all of these.
    face(4, m_pFace2T, m_pCenter2T, m_pCenter2E, m_pCenter2B, m_pInner2T, m_pInner2E, m_pOuter2T, m_pOuter2E, face2);

    auto* picture = named(new QHBoxLayout(), "pictureLayout");
    // Equal expanding spacers on both sides keep the picture centred.
    picture->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pPic = named(new QLabel(page), "m_pPic");
    m_pPic->setFixedSize(200, 137);
    m_pPic->setScaledContents(true);
    m_pPic->setPixmap(QPixmap(QStringLiteral(":/Icons/cylinder_geo.png")));
    picture->addWidget(m_pPic);
    picture->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(picture, 8, 0, 1, 3);
    // Takes up the spare height, so the rows above stay together at the top.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 9, 0, 1, 3);
    // Must stay last, as it uses the labels, edits and buttons created above.
    retranslateUi();
}

void Ui_CCylinderDataDock::retranslateUi()
{
    // The class is no QObject and has no tr of its own; the context string is what translations
    // are looked up by, so changing it loses them.
    auto tr = [](const char* text) { return QCoreApplication::translate("CCylinderDataDock", text); };
    m_pFace1T->setText(tr("Face 1"));
    m_pFace2T->setText(tr("Face 2"));
    for (QLabel* label : {m_pCenter1T, m_pCenter2T})
        label->setText(tr("Center"));
    for (QLabel* label : {m_pInner1T, m_pInner2T})
        label->setText(tr("Inner Radius"));
    for (QLabel* label : {m_pOuter1T, m_pOuter2T})
        label->setText(tr("Outer Radius"));
    for (QLineEdit* edit : {m_pCenter1E, m_pCenter2E})
        edit->setPlaceholderText(tr("Not Set"));
    for (QPushButton* button : {m_pCenter1B, m_pCenter2B})
        button->setText(QString());
}

QList<QWidget*> Ui_CCylinderDataDock::tabOrder() const
{
    return {m_pCenter1E, m_pCenter1B, m_pInner1E, m_pOuter1E, m_pCenter2E, m_pCenter2B, m_pInner2E, m_pOuter2E};
}

QList<QWidget*> Ui_CCylinderDataDock::editors() const
{
    // The titles and labels are listed too, so they are greyed together with their fields; the
    // picture is left out.
    return {m_pFace1T,  m_pCenter1T, m_pCenter1E, m_pCenter1B, m_pInner1T, m_pInner1E, m_pOuter1T, m_pOuter1E,
            m_pFace2T,  m_pCenter2T, m_pCenter2E, m_pCenter2B, m_pInner2T, m_pInner2E, m_pOuter2T, m_pOuter2E};
}
