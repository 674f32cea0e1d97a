#pragma once
// What the underpainting does to pictures: the target and its operation area, the kept unprocessed
// pixels, the undo step of an applied result, the redraw and the smart blur. The shell installs them
// (with the palette's enable rule) through set_underpainting_services.
#include "Color/underpainting.h"

underpainting_services underpainting_picture_services();
