#pragma once
// The program's clipboard picture and the selection outline as the shell drives them.
#include <cstdint>

struct canvas;

// Re-reads the system clipboard when its change count differs from the last one seen.
void sync_clipboard();
// Exports the program's clipboard picture to the system clipboard when it holds one.
void export_clipboard_picture();
bool has_clipboard_picture();
// Brings the mask list up to date after a stroke.
void refresh_mask_list();
// True when the canvas has a rectangular active selection (then *rectangular, when given, becomes 1), a
// selection mask or selected friskets; false for null.
bool canvas_has_selection(const canvas* c, uint8_t* rectangular);
bool canvas_has_selection(const canvas* c);
// True when the canvas is a document canvas with a current layer.
bool canvas_has_current_layer(const canvas* c);
// Draws one step of the selection outline animation.
void draw_marching_ants_step(bool first);
