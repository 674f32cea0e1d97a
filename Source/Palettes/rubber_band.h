#pragma once
// The rubber band of drags over a document: one outline at a time in the current document's window,
// drawn with the inverting pen so that drawing it again takes it off. Each call takes off the outline
// shown before, then draws the new one, which it remembers.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// What the rubber band's rectangle stands for.
enum RubberBandKind : int16_t {
    rubber_band_frame = 100,        // the frame of the rectangle, in window coordinates
    rubber_band_picture_quad = 101, // the rectangle's corners in picture coordinates, joined in the window
    rubber_band_picture_oval = 102, // the oval inside the rectangle in picture coordinates
    rubber_band_window_line = 103,  // the line from top-left to bottom-right, in window coordinates
};

// Takes off the outline shown (drawn again with this call's kind) and, unless erase_only, draws r with
// kind and remembers it as shown. Another kind draws nothing. The document's window stays the current
// port; nothing happens without a current document window.
void xor_rubber_band(const Rect& r, bool erase_only, int16_t kind);
// Whether an outline is shown.
bool rubber_band_shown();

// The drawings of the four kinds, with the inverting pen, into the current port.
void xor_frame_rect(const Rect& r);
void xor_picture_quad(const Rect& r);
void xor_picture_oval(const Rect& r);
void xor_window_line(const Rect& r);
