// A complete modal editor of a colour-bar legend.
#include "dialogs/annotationcolormapmodify.h"

#include "colormap/redrawable.h"
#include "ui_annotationcolormapmodify.h"
#include "widgets/widgetresources.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QIcon>

CAnnotationColormapModify::CAnnotationColormapModify(QWidget* parent)
    : QDialog(parent), ui(new Ui::CAnnotationColormapModify), m_bUpdating(false), m_pView(nullptr),
      m_pAnnotation(nullptr)
{
    registerWidgetResources();
    ui->setupUi(this);
}

CAnnotationColormapModify::~CAnnotationColormapModify()
{
    delete ui;
}

void CAnnotationColormapModify::redraw()
{
    if (m_pView)
        m_pView->Redraw(true);
}

void CAnnotationColormapModify::changed()
{
    m_pAnnotation->UpdateSize();
    redraw();
}

void CAnnotationColormapModify::showEye(QPushButton* button, bool shown)
{
    button->setIcon(QIcon(shown ? QStringLiteral(":/Icons/visible.png") : QStringLiteral(":/Icons/novisible.ico")));
}

bool CAnnotationColormapModify::pickColor(QColor& color)
{
    const QColor picked = QColorDialog::getColor(color, nullptr, QString(), QColorDialog::DontUseNativeDialog);
    if (!picked.isValid())
        return false;
    color = picked;
    return true;
}

bool CAnnotationColormapModify::pickFont(QFont& font)
{
    bool accepted = false;
    const QFont picked = QFontDialog::getFont(&accepted, font, nullptr, QString(), QFontDialog::DontUseNativeDialog);
    if (accepted)
        font = picked;
    return accepted;
}

void CAnnotationColormapModify::SetData(IRedrawable* view, CAnnotationColormap* annotation)
{
    m_pView = view;
    m_pAnnotation = annotation;
    m_backup = *annotation;
    m_bUpdating = true;
    ui->m_pTextE->setText(annotation->m_sTitle);
    showEye(ui->m_pHeadlineVisibleB, annotation->m_bTitleVisible);
    ui->m_pLabelE->setValue(int(qBound<qint64>(0, annotation->m_nLabelCount, 100)));
    showEye(ui->m_pLabelVisibleB, annotation->m_bLabelVisible);
    ui->m_pNumericalFormatCB->setCurrentIndex(annotation->m_nNumericalFormat == 0 ? 0 : 1);
    ui->m_pFloatingPointE->setValue(int(qBound<qint64>(0, annotation->m_nFloatingPoint, 99)));
    ui->m_pColorbarWidthE->setValue(annotation->m_sizeColorbar.width());
    ui->m_pColorbarHeightE->setValue(annotation->m_sizeColorbar.height());
    ui->m_pBackgroundCB->setCurrentIndex(annotation->m_bBackground ? 1 : (annotation->m_bOutline ? 2 : 0));
    redraw();
    m_bUpdating = false;
}

void CAnnotationColormapModify::on_m_pTextE_textChanged(const QString& text)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_sTitle = text;
    changed();
}

void CAnnotationColormapModify::on_m_pTextColorB_clicked()
{
    if (m_pAnnotation && pickColor(m_pAnnotation->m_colorTitle))
        redraw();
}

void CAnnotationColormapModify::on_m_pTextFontB_clicked()
{
    if (m_pAnnotation && pickFont(m_pAnnotation->m_fontTitle))
        changed();
}

void CAnnotationColormapModify::on_m_pLabelColorB_clicked()
{
    if (m_pAnnotation && pickColor(m_pAnnotation->m_colorLabel))
        redraw();
}

void CAnnotationColormapModify::on_m_pLabelFontB_clicked()
{
    if (m_pAnnotation && pickFont(m_pAnnotation->m_fontLabel))
        changed();
}

void CAnnotationColormapModify::on_m_pNumericalFormatCB_currentIndexChanged(int index)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_nNumericalFormat = index;
    changed();
}

void CAnnotationColormapModify::on_m_pBackgroundCB_currentIndexChanged(int index)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_bBackground = index == 1;
    m_pAnnotation->m_bOutline = index == 2;
    redraw();
}

void CAnnotationColormapModify::on_m_pBackgroundColorB_clicked()
{
    if (!m_pAnnotation)
        return;
    QBrush brush = m_pAnnotation->m_brushBackground;
    QColor color = brush.color();
    if (!pickColor(color))
        return;
    brush.setColor(color);
    m_pAnnotation->m_brushBackground = brush;
    redraw();
}

void CAnnotationColormapModify::on_m_pOKB_clicked()
{
    redraw();
    accept();
}

void CAnnotationColormapModify::on_m_pCancelB_clicked()
{
    reject();
}

void CAnnotationColormapModify::reject()
{
    if (m_pAnnotation) {
        *m_pAnnotation = m_backup;
        redraw();
    }
    QDialog::reject();
}

void CAnnotationColormapModify::on_m_pHeadlineVisibleB_clicked()
{
    if (!m_pAnnotation)
        return;
    m_pAnnotation->m_bTitleVisible = !m_pAnnotation->m_bTitleVisible;
    m_pAnnotation->UpdateSize();
    showEye(ui->m_pHeadlineVisibleB, m_pAnnotation->m_bTitleVisible);
    redraw();
}

void CAnnotationColormapModify::on_m_pLabelVisibleB_clicked()
{
    if (!m_pAnnotation)
        return;
    m_pAnnotation->m_bLabelVisible = !m_pAnnotation->m_bLabelVisible;
    m_pAnnotation->UpdateSize();
    showEye(ui->m_pLabelVisibleB, m_pAnnotation->m_bLabelVisible);
    redraw();
}

void CAnnotationColormapModify::on_m_pFloatingPointE_valueChanged(int value)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_nFloatingPoint = value;
    changed();
}

void CAnnotationColormapModify::on_m_pColorbarWidthE_valueChanged(int value)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_sizeColorbar.setWidth(value);
    changed();
}

void CAnnotationColormapModify::on_m_pColorbarHeightE_valueChanged(int value)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_sizeColorbar.setHeight(value);
    changed();
}

void CAnnotationColormapModify::on_m_pLabelE_valueChanged(int value)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_nLabelCount = value;
    changed();
}
