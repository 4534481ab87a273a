// CTextAnnotationEditor opens the text annotation editor (CAnnotationTextModify)
// for the text annotations of the 3D views. One editor serves the whole
// program; install() hands it to the annotations.
#pragma once

#include "colormap/textannotationeditor.h"

class CTextAnnotationEditor : public ITextAnnotationEditor
{
public:
    // Makes the program's editor the text annotations' hook (once; later
    // calls change nothing). GUI thread only.
    static void install();

    // A modal editor without parent on the annotation.
    bool edit(CAnnotationText& annotation, IRedrawable* view) override;
};
