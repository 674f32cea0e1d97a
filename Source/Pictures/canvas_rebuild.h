#pragma once
// Emptying the current document for content that a reader is about to load, and filling the part of
// its image database that lies past the picture's edges.
#include <cstdint>

#include "Pictures/picture.h"

// The colour (0x00RRGGBB) that fill_beyond_picture writes past the picture's edges; white at start.
extern uint32_t g_canvas_fill_color;

// Frees every undo and redo step of the canvas.
void empty_undo_lists(canvas* c);
// Empties the current canvas: always its undo and redo steps; with clear (forced on when the size
// differs) its layers, masks, channels, paths and annotations too; a new size gets a new image database
// made like the old one. The file reference is not read. Returns the current canvas, or null when it
// is missing or the new database cannot be made (error 73).
canvas* rebuild_current_canvas(int16_t height, int16_t width, const file_reference* file, bool clear);
// Fills the image database beyond width and height up to its tile edges with the fill colour, top
// byte 0xff.
void fill_beyond_picture(canvas* c);
