// IDocumentGui is what the case document needs from the user interface.
#include "simulation/documentgui.h"

namespace
{
IDocumentGui*& installed()
{
    static IDocumentGui* gui = nullptr;
    return gui;
}
}  // namespace

IDocumentGui::~IDocumentGui()
{
    if (installed() == this) {
        installed() = nullptr;
    }
}

void IDocumentGui::install(IDocumentGui* gui)
{
    installed() = gui;
}

IDocumentGui* DocumentGui()
{
    return installed();
}
