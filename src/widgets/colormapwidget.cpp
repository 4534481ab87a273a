// A small stand-alone legend with a title, a colour bar and its range.
#include "widgets/colormapwidget.h"

#include "ui_colormapwidget.h"
#include "widgets/widgetresources.h"

// Loads the form and fills it with placeholder contents, after which the setters replace the
// picture and the texts independently of one another.
CColormapWidget::CColormapWidget(QWidget* parent)
    : QWidget(parent), ui(new Ui::CColormapWidget)
{
    registerWidgetResources();
    ui->setupUi(this);
    setColormap(COLORMAP_HSV);
    setTitle(QStringLiteral("Title"));
    setRange(QPointF(0.0, 1.0));
}

CColormapWidget::~CColormapWidget()
{
    delete ui;
}

void CColormapWidget::setColormap(ColormapName_e name)
{
    CColormap colormap;
    colormap.m_eName = name;
    // The picture is made for the label's height at this moment; a later resize does not ask for a
    // new one.
    ui->m_pPixmap->setPixmap(colormap.getPixmap(ui->m_pPixmap->height()));
}

void CColormapWidget::setTitle(QString title)
{
    ui->m_pTitle->setText(title);
}

void CColormapWidget::setRange(const QPointF& range)
{
    ui->m_pMin->setText(QString::number(range.x(), 'g', 6));
    ui->m_pMax->setText(QString::number(range.y(), 'g', 6));
}

void CColormapWidget::setRange(QString minimum, QString maximum)
{
    ui->m_pMin->setText(minimum);
    ui->m_pMax->setText(maximum);
}
