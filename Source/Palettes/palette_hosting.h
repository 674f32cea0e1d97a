#pragma once
// A palette's widgets moved into another window (the brush lab shows its switching palette inside its
// own window this way).
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

struct palette_record;

// The palette's window becomes window; its width and height become the window's content right and
// bottom; every page grows by the offset and every widget of every page (of the common ring when the
// palette has no pages) moves by it, its own text field, control or pop-up re-pointed to the window.
// The front document's window is invalidated when it is the one.
void host_palette_in_window(palette_record* palette, WindowPtr window, Point offset);
