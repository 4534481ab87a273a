// A complete modal editor of a colour-bar legend: headline, labels, number
// format, bar size and background. Every change goes straight into the
// view's legend, lays it out again and repaints the view at once; Cancel
// puts back the copy taken when the dialog was filled.
#pragma once

#include "colormap/annotationcolormap.h"

#include <QDialog>

class IRedrawable;
class QPushButton;

namespace Ui {
class CAnnotationColormapModify;
}

class CAnnotationColormapModify : public QDialog
{
    Q_OBJECT

public:
    explicit CAnnotationColormapModify(QWidget* parent = nullptr);
    ~CAnnotationColormapModify() override;

    // Keeps the view and the legend (neither owned), copies the legend for
    // Cancel and fills the fields without changing the legend.
    void SetData(IRedrawable* view, CAnnotationColormap* annotation);

    // Escape and the window's close button cancel like the Cancel button.
    void reject() override;

private slots:
    void on_m_pTextE_textChanged(const QString& text);
    void on_m_pTextColorB_clicked();
    void on_m_pTextFontB_clicked();
    void on_m_pLabelColorB_clicked();
    void on_m_pLabelFontB_clicked();
    void on_m_pNumericalFormatCB_currentIndexChanged(int index);
    void on_m_pBackgroundCB_currentIndexChanged(int index);
    void on_m_pBackgroundColorB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pHeadlineVisibleB_clicked();
    void on_m_pLabelVisibleB_clicked();
    void on_m_pFloatingPointE_valueChanged(int value);
    void on_m_pColorbarWidthE_valueChanged(int value);
    void on_m_pColorbarHeightE_valueChanged(int value);
    void on_m_pLabelE_valueChanged(int value);

private:
    void redraw();
    void changed(); // lays out and repaints
    static void showEye(QPushButton* button, bool shown);
    bool pickColor(QColor& color);
    bool pickFont(QFont& font);

    Ui::CAnnotationColormapModify* ui;
    bool m_bUpdating;
    IRedrawable* m_pView;
    CAnnotationColormap* m_pAnnotation;
    CAnnotationColormap m_backup;
};
