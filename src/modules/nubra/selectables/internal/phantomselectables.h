// The steps the phantom selectables share: taking their one drawable and
// handing a duplicate their display state.
#pragma once

class CSelectable;
class IDrawable;

// Makes the selectable the drawable's owner, lists the drawable and
// registers the selectable with the selectable manager.
void adoptPhantomDrawable(CSelectable* selectable, IDrawable* drawable);
// Copies the source's selectable data and display state into the duplicate;
// returns the duplicate.
CSelectable* copyPhantomDisplay(const CSelectable* source, CSelectable* duplicate);
