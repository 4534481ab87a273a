// One call that installs the file layer's services (memory manager, readers)
// into the registries through which model code reaches them. The program's
// main and every test that loads grids or solutions call it at start.
#pragma once

void installDataServices();
