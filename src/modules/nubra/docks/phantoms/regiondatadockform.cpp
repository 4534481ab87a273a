// Ui_CRegionDataDock: the region's Geometry page, built in code.
#include "modules/nubra/docks/phantoms/regiondatadockform.h"

#include "dialogs/lineedit.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

namespace {

// Builds the region's Geometry page: a grid with a header row and two corner rows, the picture
// below it and a stretching spacer at the bottom. Small helpers create the named widgets, setupUi
// places them, and retranslateUi then sets the texts, so it needs the widgets to exist. The list
// methods group the same pointers for the dock and hold null pointers until setupUi has run.
template <class W>
W* named(W* widget, const char* name)
{
    // A misspelt name still compiles, but the dock's slot for that widget would then not be
    // connected.
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

CLineEdit* cornerEdit(QWidget* page, const char* name)
{
    auto* edit = named(new CLineEdit(page, Validator_Double), name);
    edit->setClearButtonEnabled(true);
    edit->setMinimumWidth(50);
    return edit;
}

QPushButton* pickButton(QWidget* page, const char* name)
{
    auto* button = named(new QPushButton(page), name);
    button->setMaximumSize(22, 22);
    button->setFlat(true);
    button->setIcon(QIcon(QStringLiteral(":/Icons/pick.png")));
    return button;
}

} // namespace

void Ui_CRegionDataDock::setupUi(QWidget* page, QGridLayout* layout)
{
    auto* corners = named(new QGridLayout(), "gridLayout_4");
    m_pXT = named(new QLabel(page), "m_pXT");
    m_pYT = named(new QLabel(page), "m_pYT");
    m_pZT = named(new QLabel(page), "m_pZT");
    // Column 0 is left to the Start and End labels, so X, Y and Z head columns 1 to 3.
    int column = 1;
    for (QLabel* header : {m_pXT, m_pYT, m_pZT}) {
        header->setAlignment(Qt::AlignCenter);
        corners->addWidget(header, 0, column++);
    }
    m_pStartT = named(new QLabel(page), "m_pStartT");
    m_pXminE = cornerEdit(page, "m_pXminE");
    m_pYminE = cornerEdit(page, "m_pYminE");
    m_pZminE = cornerEdit(page, "m_pZminE");
    m_pStartB = pickButton(page, "m_pStartB");
    m_pEndT = named(new QLabel(page), "m_pEndT");
    m_pXmaxE = cornerEdit(page, "m_pXmaxE");
    m_pYmaxE = cornerEdit(page, "m_pYmaxE");
    m_pZmaxE = cornerEdit(page, "m_pZmaxE");
    m_pEndB = pickButton(page, "m_pEndB");
    // The position in each list is the grid column: m_pZminE at 3 falls under Z and the button at
    // 4. The loop runs to startRow's size, so both lists need the same length.
    const QList<QWidget*> startRow{m_pStartT, m_pXminE, m_pYminE, m_pZminE, m_pStartB};
    const QList<QWidget*> endRow{m_pEndT, m_pXmaxE, m_pYmaxE, m_pZmaxE, m_pEndB};
    for (int i = 0; i < startRow.size(); ++i) {
        corners->addWidget(startRow.at(i), 1, i);
        corners->addWidget(endRow.at(i), 2, i);
    }
    layout->addLayout(corners, 0, 0);

    auto* picture = named(new QHBoxLayout(), "gridLayout_13");
    // Equal expanding spacers on both sides keep the picture centred.
    picture->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_pPic = named(new QLabel(page), "m_pPic");
    m_pPic->setFixedSize(200, 120);
    m_pPic->setScaledContents(true);
    m_pPic->setPixmap(QPixmap(QStringLiteral(":/Icons/region_geo.png")));
    picture->addWidget(m_pPic);
    picture->addItem(new QSpacerItem(10, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addLayout(picture, 1, 0);
    // Takes up the spare height, so the rows and the picture stay at the top.
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 2, 0);
    retranslateUi();
}

void Ui_CRegionDataDock::retranslateUi()
{
    // The context is the dock's class name, and translations are looked up under it; another
    // string here would miss them.
    auto tr = [](const char* text) { return QCoreApplication::translate("CRegionDataDock", text); };
    m_pXT->setText(tr("X"));
    m_pYT->setText(tr("Y"));
    m_pZT->setText(tr("Z"));
    m_pStartT->setText(tr("Start"));
    m_pEndT->setText(tr("End"));
    // Placeholders show only in an empty field, which is how the dock displays an unset
    // coordinate.
    for (CLineEdit* edit : cornerEditors(0))
        edit->setPlaceholderText(QString::fromUtf8("-\u221e"));
    for (CLineEdit* edit : cornerEditors(1))
        edit->setPlaceholderText(QString::fromUtf8("\u221e"));
    m_pStartB->setText(QString());
    m_pEndB->setText(QString());
}

QList<QWidget*> Ui_CRegionDataDock::tabOrder() const
{
    return {m_pXminE, m_pYminE, m_pZminE, m_pStartB, m_pXmaxE, m_pYmaxE, m_pZmaxE, m_pEndB};
}

QList<QWidget*> Ui_CRegionDataDock::editors() const
{
    // The pick buttons are in tabOrder but not here, so code that walks this list leaves them as
    // they are.
    return {m_pXT, m_pYT, m_pZT, m_pStartT, m_pXminE, m_pYminE, m_pZminE,
            m_pEndT, m_pXmaxE, m_pYmaxE, m_pZmaxE};
}

QList<CLineEdit*> Ui_CRegionDataDock::cornerEditors(int corner) const
{
    // There is no range check: any number but 0 selects the end corner.
    if (corner == 0)
        return {m_pXminE, m_pYminE, m_pZminE};
    return {m_pXmaxE, m_pYmaxE, m_pZmaxE};
}
