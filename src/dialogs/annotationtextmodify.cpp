// The modal editor of a text annotation.
#include "dialogs/annotationtextmodify.h"

#include "colormap/redrawable.h"
#include "core/documentgui.h"
#include "ui_annotationtextmodify.h"
#include "widgets/widgetresources.h"

#include <QColorDialog>
#include <QFontDialog>

CAnnotationTextModify::CAnnotationTextModify(QWidget* parent)
    : QDialog(parent),
      ui(new Ui::CAnnotationTextModify),
      m_bUpdating(false),
      m_pView(nullptr),
      m_pAnnotation(nullptr),
      m_backup(QStringLiteral("Text"))
{
    registerWidgetResources();
    ui->setupUi(this);
}

CAnnotationTextModify::~CAnnotationTextModify()
{
    delete ui;
}

void CAnnotationTextModify::redraw()
{
    if (m_pView)
        m_pView->Redraw(true);
}

void CAnnotationTextModify::SetData(IRedrawable* view, CAnnotationText* annotation)
{
    m_pView = view;
    m_pAnnotation = annotation;
    m_backup = *annotation;
    m_bUpdating = true;
    ui->m_pTextE->setText(annotation->m_sText);
    ui->m_pBackgroundCB->setCurrentIndex(annotation->m_bBackground ? 1 : (annotation->m_bOutline ? 2 : 0));
    annotation->m_bHighlighted = false;
    redraw();
    m_bUpdating = false;
}

void CAnnotationTextModify::on_m_pTextE_textChanged(const QString& text)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_sText = text;
    m_pAnnotation->UpdateSize();
    redraw();
}

void CAnnotationTextModify::on_m_pTextColorB_clicked()
{
    if (!m_pAnnotation)
        return;
    const QColor color =
        QColorDialog::getColor(m_pAnnotation->m_color, nullptr, QString(), QColorDialog::DontUseNativeDialog);
    if (!color.isValid())
        return;
    m_pAnnotation->m_color = color;
    redraw();
}

void CAnnotationTextModify::on_m_pTextFontB_clicked()
{
    if (!m_pAnnotation)
        return;
    bool accepted = false;
    const QFont font =
        QFontDialog::getFont(&accepted, m_pAnnotation->m_font, nullptr, QString(), QFontDialog::DontUseNativeDialog);
    if (!accepted)
        return;
    m_pAnnotation->m_font = font;
    m_pAnnotation->UpdateSize();
    redraw();
}

void CAnnotationTextModify::on_m_pBackgroundCB_currentIndexChanged(int index)
{
    if (m_bUpdating || !m_pAnnotation)
        return;
    m_pAnnotation->m_bBackground = index == 1;
    m_pAnnotation->m_bOutline = index == 2;
    redraw();
}

void CAnnotationTextModify::on_m_pBackgroundColorB_clicked()
{
    if (!m_pAnnotation)
        return;
    QBrush brush = m_pAnnotation->m_brushBackground;
    const QColor color = QColorDialog::getColor(brush.color(), nullptr, QString(), QColorDialog::DontUseNativeDialog);
    if (!color.isValid())
        return;
    brush.setColor(color);
    m_pAnnotation->m_brushBackground = brush;
    redraw();
}

void CAnnotationTextModify::on_m_pOKB_clicked()
{
    if (!m_pAnnotation)
        return;
    if (m_pAnnotation->m_sText.isEmpty()) {
        if (IDocumentGui* gui = DocumentGui())
            gui->showCriticalMessage(tr("Input Error"), tr("Please enter the annotation text"));
        else
            qWarning("Input Error: Please enter the annotation text");
        return;
    }
    m_pAnnotation->m_bHighlighted = true;
    redraw();
    accept();
}

void CAnnotationTextModify::on_m_pCancelB_clicked()
{
    reject();
}

void CAnnotationTextModify::reject()
{
    if (m_pAnnotation) {
        *m_pAnnotation = m_backup;
        redraw();
    }
    QDialog::reject();
}
