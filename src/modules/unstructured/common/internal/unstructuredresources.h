// Registers the resources compiled into the unstructured module library
// (scope and item-type icons, solver help texts, species database) once.
#pragma once

void registerUnstructuredResources();
