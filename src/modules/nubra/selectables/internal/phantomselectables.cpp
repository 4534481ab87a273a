// Shared steps of the phantom selectables.
#include "modules/nubra/selectables/internal/phantomselectables.h"

#include "selectables/selectable.h"
#include "selectables/selectablemanager.h"
#include "simulation/drawable.h"

// Joins a phantom's drawable to its selectable and passes display state to duplicates. The link
// and the list entry are made before addSelectable, so the manager receives a selectable that
// already has its drawable.
void adoptPhantomDrawable(CSelectable* selectable, IDrawable* drawable)
{
    drawable->setSelectable(selectable);
    selectable->m_drawables.append(drawable);
    SelectableManager()->addSelectable(selectable);
}

CSelectable* copyPhantomDisplay(const CSelectable* source, CSelectable* duplicate)
{
    duplicate->copySelectableData(source);
    duplicate->loadDispFromByteArray(source->saveDispToByteArray(), 1.7);
    return duplicate;
}
