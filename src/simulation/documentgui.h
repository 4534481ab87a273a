// IDocumentGui is what the case document needs from the user interface above
// its folder: the colour-bar legends it keeps per view, critical message boxes
// and the questions it puts to the user. The GUI installs an implementation at
// start-up; without one (tests, batch runs) no legend is created, messages go
// to the Qt log and every question counts as cancelled.
#pragma once

#include <QString>
#include <QStringList>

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
    // A modal choice without parent: the window title and icon (a resource
    // path), a title text above one radio button per option with the first
    // preselected, OK and Cancel. The index of the chosen option when the
    // user accepts, -1 when the user cancels.
    virtual qint64 chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                                const QStringList& options) = 0;

    // Makes the implementation reachable through DocumentGui(); null removes it.
    static void install(IDocumentGui* gui);
};

// The installed implementation, or null.
IDocumentGui* DocumentGui();
