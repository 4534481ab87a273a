// Task creators only declare the slot through which tasks report their end.
#include "io/taskcreator.h"
