// CStartup is the program's entry run: it prepares Qt for multisampled desktop
// OpenGL shared between the 3D views, creates the application, and then shows
// the main window (no argument or one file to open) or hands the command line
// to the module it names (two or more arguments).
#pragma once

#include <functional>

class CStartup
{
public:
    // The whole run; the result is the process exit code. installServices
    // runs once the application object exists, before the modules are made.
    // An exception that leaves a batch module or the event loop is written to
    // the standard error stream and ends the run with code 1. Started
    // without a display, the program runs on the offscreen platform; there
    // the main window, which no one would see, opens the case given (its
    // refusal said as always) and ends with 1 after one line.
    static int run(int argc, char** argv, const std::function<void()>& installServices);

    // What the program installs at start: the file layer's services, the
    // module factories, the dialogs that answer the documents, the item
    // panels of the simulation registry and the selectable manager.
    static void installServices();

    // Prepares Qt as the run does before the application object exists:
    // OpenGL contexts shared between the views, desktop OpenGL, and the
    // views' multisampled compatibility format as the default.
    static void prepareOpenGL();

    // What the run does before the application object exists: the heap's
    // first megabytes reserved in huge pages, their pages made present at
    // once or, without preparePages, when CHeapPolicy::prepareReserve() asks
    // (the run asks once its window is on the screen, or before it opens a
    // case or runs a batch command), then prepareOpenGL().
    static void prepareProcess(bool preparePages = true);

    // What the run does once the application object exists, before the
    // services: the style with its standard icons kept, Qt's thread pool on
    // the CPUs the process may use, the build's version and the font.
    static void prepareApplication();
};
