// IDocumentGui is what the case document needs from the user interface above
// its folder: the colour-bar legends it keeps per view and critical message
// boxes. The GUI installs an implementation at start-up; without one (tests,
// batch runs) no legend is created and messages go to the Qt log.
#pragma once

#include <QString>

class CAnnotationColormap;

class IDocumentGui
{
public:
    virtual ~IDocumentGui();

    // A new colour-bar annotation, hidden, placed at (200, 50); the caller owns it.
    virtual CAnnotationColormap* createViewLegend() = 0;
    virtual void deleteViewLegend(CAnnotationColormap* legend) = 0;
    // A critical message box without parent and with a single OK button.
    virtual void showCriticalMessage(const QString& title, const QString& text) = 0;

    // Makes the implementation reachable through DocumentGui(); null removes it.
    static void install(IDocumentGui* gui);
};

// The installed implementation, or null.
IDocumentGui* DocumentGui();
