// What the benchmarks that drive the main window share: the program's set-up
// once the QApplication exists, and the summaries of their timed steps.
#pragma once

#include "app/modulefactories.h"
#include "io/dataservices.h"
#include "simulation/documentgui.h"
#include "simulation/support/recordingdocumentgui.h"

#include <QApplication>

#include <algorithm>
#include <vector>

// The program's modules and data services, a document GUI that records its
// questions instead of asking (kept for the whole run), and no quit when the
// last window closes.
inline void setUpWindowBench()
{
    installModuleFactories();
    installDataServices();
    static CRecordingDocumentGui gui;
    IDocumentGui::install(&gui);
    QApplication::setQuitOnLastWindowClosed(false);
}

inline double mean(const std::vector<double>& v)
{
    double s = 0;
    for (double x : v)
        s += x;
    return v.empty() ? 0 : s / double(v.size());
}

inline double largest(const std::vector<double>& v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}
