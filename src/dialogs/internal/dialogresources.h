// The icons of this folder live in its static library: their resources must be
// registered before a path into them is used.
#pragma once

void registerDialogResources();
