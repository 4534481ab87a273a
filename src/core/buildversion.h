// CBuildVersion is the program's version as the build names it. Start-up
// makes it the application's version (QCoreApplication::applicationVersion),
// which the window title, the About and What's New dialogs and every input
// file header read, so that all of them name the same version.
#pragma once

#include <QString>

class CBuildVersion
{
public:
    // The version of the build ("3.2").
    static QString text();
    // Makes it the application's version.
    static void install();
};
