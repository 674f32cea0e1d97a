#pragma once
// Scrolling a document's view by whole window pixels, the interruption test of long redraws, and the
// tile pixel maps of the view renderer.
#include <cstdint>

#include "Platform/DAR32_14/dar_regions.h"

struct canvas;
struct layer_port;
struct pixmap32;

// Scrolls the view by (dh, dv) window pixels, clamped to the scroll space. The pixels still shown move
// with the view and only the uncovered area is marked for redraw; a scroll of a whole view or more marks
// the whole content area.
void scroll_canvas_view(layer_port* port, canvas* c, int32_t dh, int32_t dv);
// The area the last scroll left uncovered (window coordinates); marked for redraw by the scroll.
RgnHandle view_scroll_update_region();

// True when a mouse press or a key press waits in the queue. A space key-down is taken off the queue and
// ignored (it belongs to the grabber) unless the text tool is typing into a text layer.
bool user_interrupt_pending();

// One 240 x 240 tile of 32-bit pixels under a pixel map header, and a second header without pixels, kept
// from start-up to the end of the run; false when either cannot be made.
bool init_view_tile_pixmaps();
pixmap32* view_tile_pixmap();
pixmap32* view_tile_header();
