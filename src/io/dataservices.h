// One call that installs the file layer's services (memory manager, readers)
// into the registries through which model code reaches them, and has the
// allocator keep freed buffers of a few megabytes for reuse. The program's
// main and every test that loads grids or solutions call it at start.
#pragma once

void installDataServices();
