// CTextAnnotationEditor edits text annotations in their modal dialog.
#include "dialogs/textannotationeditor.h"

#include "colormap/annotationtext.h"
#include "dialogs/annotationtextmodify.h"

// Registers one editor, static so that the stored pointer outlives this call, and serves each edit
// with a modal dialog, returning true only if it was accepted.
void CTextAnnotationEditor::install()
{
    static CTextAnnotationEditor editor;
    if (!CAnnotationText::editor())
        CAnnotationText::setEditor(&editor);
}

bool CTextAnnotationEditor::edit(CAnnotationText& annotation, IRedrawable* view)
{
    CAnnotationTextModify dialog(nullptr);
    dialog.SetData(view, &annotation);
    return dialog.exec() == QDialog::Accepted;
}
