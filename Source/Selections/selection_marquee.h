#pragma once
// The marching ants: the selection outline rasterised into a one-bit bitmap in window coordinates and
// drawn in a black and white stripe that moves one row a step. The first step after any event draws the
// whole pattern; later steps change only the pixels that move, with one exclusive-or.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct layer_port;

// A one-bit bitmap: rows padded to 32 bits, the most significant bit of a byte the leftmost pixel.
struct marquee_bitmap {
    uint8_t* bits;
    uint16_t row_bytes;
    Rect bounds;
};

// The outline bitmap matches the current outline and clip; cleared whenever either changes.
extern uint8_t marquee_valid;
// 0..7: the row of the stripe pattern that window row 0 shows.
extern uint16_t marquee_phase;
extern const uint32_t marquee_pattern[8];
// Row r is marquee_pattern row r exclusive-or row r + 1: laid over phase p it gives phase p + 1.
extern const uint32_t marquee_step_pattern[8];

// The outline bitmap of the last build (bits null before the first).
const marquee_bitmap& marquee_outline_bitmap();

// Allocates the bits for the rectangle and fills in the record; the byte size, 0 when refused.
int32_t init_marquee_bitmap(marquee_bitmap* bitmap, const Rect& bounds);
void clear_marquee_bitmap(marquee_bitmap* bitmap);
// Draws every segment of the list, mapped to the canvas's window, into the outline bitmap.
void rasterise_outline(canvas* c, const list_node* segments);
// Sizes, clears and fills the bitmaps for the clip (window coordinates) and sets marquee_valid.
void prepare_marquee(const Rect& clip);
// Draws the outline in bands of 40 rows: without step the outline is cleared to white and the pattern
// laid over it; with step only the step pattern is laid over what is there.
void draw_marquee_strips(marquee_bitmap* strip, const marquee_bitmap* outline, layer_port* port,
                         const Rect& clip, bool step);
// One step of the ants of the current document in its window, clipped to the view area (window
// coordinates). At most one step every 4 ticks; incremental is false for the first step after an event.
// True when the ants were drawn, so that the next step may be incremental.
bool animate_marquee(bool incremental, const Rect& view_area);
