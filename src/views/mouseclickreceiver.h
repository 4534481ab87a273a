// The pick receiver interface lives in core, so that data filters below the
// views can implement it; this header keeps the views' include working.
#pragma once

#include "core/mouseclickreceiver.h"
