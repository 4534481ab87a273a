// The modal editor of a text annotation. Every change goes straight into the
// view's annotation and repaints the view at once; Cancel puts back the copy
// taken when the dialog was filled, OK keeps what is there (and requires a
// text).
#pragma once

#include "colormap/annotationtext.h"

#include <QDialog>

class IRedrawable;

namespace Ui {
class CAnnotationTextModify;
}

class CAnnotationTextModify : public QDialog
{
    Q_OBJECT

public:
    explicit CAnnotationTextModify(QWidget* parent = nullptr);
    ~CAnnotationTextModify() override;

    // Keeps the view and the annotation (neither owned), copies the
    // annotation for Cancel, fills the fields and hides the annotation's
    // selection outline while it is edited.
    void SetData(IRedrawable* view, CAnnotationText* annotation);

    // Escape and the window's close button cancel like the Cancel button.
    void reject() override;

private slots:
    void on_m_pTextE_textChanged(const QString& text);
    void on_m_pTextColorB_clicked();
    void on_m_pTextFontB_clicked();
    void on_m_pBackgroundCB_currentIndexChanged(int index);
    void on_m_pBackgroundColorB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    void redraw();

    Ui::CAnnotationTextModify* ui;
    bool m_bUpdating;
    IRedrawable* m_pView;
    CAnnotationText* m_pAnnotation;
    CAnnotationText m_backup;
};
