#pragma once
// Text layers: the layer header followed by the layer's text block. A text layer has no pixels of its
// own; its bounds always come from its placement, and every edit ends with the block's text mirrored
// from the placement's characters, the bounds updated and the old and new areas redrawn.
#include <cstdint>

#include "Pictures/picture.h"
#include "Shapes/float_geometry.h"

struct text_block;

struct text_layer : layer_header {
    text_block* block; // owned
};

inline text_layer* as_text(layer_header* l) {
    return static_cast<text_layer*>(l);
}
inline const text_layer* as_text(const layer_header* l) {
    return static_cast<const text_layer*>(l);
}

// Layers.
// The current document (null when there is none) and, when its current layer is a text layer, that
// layer (else null); true only when a text layer was found.
bool get_current_text_layer(canvas*& doc, text_layer*& layer);
// A new, empty text layer at the 16.16 point (x, y) of the canvas; null when the record or the block
// cannot be made, with nothing left allocated.
text_layer* create_text_layer(int32_t x, int32_t y, canvas* doc);
// A copy of a text layer with a block of its own (read from the source's text record) and its own copy
// of the source's note; null for a null layer, one of another kind, or when memory is short. The copy's
// list links are the source's until the caller inserts it.
text_layer* duplicate_text_layer(const text_layer* source);
// The layer's characters with every line break a blank, cut to n - 1 bytes and zero-terminated.
void text_layer_source_text(const text_layer* layer, char* out, int32_t n);
// Names the layer after its text through the message list's text layer format (its "%s" takes the text,
// cut so that the name keeps to 33 characters); nothing for none.
void name_text_layer_after_text(text_layer* layer);
// Deletes the block and frees the record; the layer disposal of the pictures code frees the note first.
void dispose_text_layer(text_layer* layer);
bool text_is_empty(const text_block* b);
// True when some characters of the text are selected (not just a caret placed).
bool text_has_selection(const text_block* b);

// Position.
// Moves the text by a 16.16 offset rounded to whole pixels, then updates the layer's bounds.
void set_text_origin(text_layer* layer, int32_t dx, int32_t dy);
// 0 when the offset is (0, 0); else moves the frame origin by it (truncated to whole pixels).
int32_t move_text_by(text_block* b, Point offset);
void place_text_origin(text_block* b, Point p);
// Moves the frame origin by the layer bounds' left and top (back again with reverse); nothing is redrawn.
void shift_text_frame_by_layer(text_layer* layer, bool reverse);

// Text.
// 0 when the characters equal the text last assigned; else assigns them (at most 1023 bytes; longer
// text is cut) and lays the text out again.
int32_t set_text(text_block* b, const char* characters);
int32_t relayout_text(text_block* b);

// Editing; each mirrors the placement's characters into the block's text and refreshes the layer. The
// flag is 1 when the user or a script edits (the edit is then one undo step) and 0 when text is rebuilt.
int32_t text_insert_char(text_block* b, int32_t code, int32_t flag);
int32_t text_delete_back(text_block* b, int32_t flag);
int32_t text_insert_line_break(text_block* b, int32_t flag);
void text_delete_selection(text_block* b);
// The clipboard on the selection (cut, clear and the pastes one undo step each, each recorded), and the
// selection of every character; each mirrors and refreshes as the edits above.
void text_cut_selection(text_block* b);
void text_copy_selection(text_block* b);
void text_clear_selection(text_block* b);
void text_paste_clipboard(text_block* b);
// The zero-terminated bytes in place of the selection.
void text_paste_text(text_block* b, const char* text);
void text_select_all(text_block* b);
// The block's text made equal to the placement's characters.
void mirror_text(text_block* b);

// Refresh.
void refresh_text_layer(text_block* b);
void reflow_text_layer(text_block* b);
void relayout_text_block(text_block* b);
// Reflows and redraws the union of the given area, the placement's bounds before and after.
void reflow_text_layer_in(text_block* b, float_rect area);
void update_text_layer_bounds(text_block* b);
// The layer bounds for placement bounds: rounded outwards and grown by one pixel; false for empty bounds.
bool text_layer_rect_from_bounds(const float_rect& bounds, Rect& out);
void redraw_text_rect(const text_block* b, const float_rect& r);
// After a change of the text: its layer's bounds worked out again, and the old and the new bounds, grown by
// grow pixels on every side, drawn at once. Nothing for a block without a layer.
void redraw_text_layer_change(text_block* b, const Rect& before, int16_t grow);

// Picking: whether the 16.16 picture point falls on the text.
bool text_hit_test(text_block* b, FixedPoint p);

// What compositing asks of a text layer: whether it must be composited from pixels (its opacity, or its
// shadow's, below full) and whether its blur or inner shadow can only be drawn from pixels.
bool text_needs_pixel_compositing(const text_layer* layer);
bool text_needs_pixels_for_effects(const text_layer* layer);
