// The hook through which a text annotation opens its editor: the editor is a
// dialog, above this library. The dialogs register one at start-up; without
// it a text annotation opens no editor.
#pragma once

class CAnnotationText;
class IRedrawable;

class ITextAnnotationEditor
{
public:
    virtual ~ITextAnnotationEditor() = default;

    // Edits the annotation for the view, repainting it after each change;
    // true when the user accepted.
    virtual bool edit(CAnnotationText& annotation, IRedrawable* view) = 0;
};
