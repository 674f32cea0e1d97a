#pragma once
// The position read-out: the picture point under the pointer in whole pixels, which the hover over a
// document window keeps up to date for the Info palette's XY read-out (element 372) to show.
#include "Platform/DAR32_14/dar_types.h"

void set_position_readout(Point p);
Point position_readout();
