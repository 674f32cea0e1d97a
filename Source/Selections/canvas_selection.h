#pragma once
// The canvas's selection state as every edit asks for it: the kind of selection the info fields show, the
// operation area in canvas, layer and window coordinates, dropping the mask, rebuilding the selection
// bounds from it, the marquee's visibility and moving the mask by whole pixels.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;

// 1 for a rectangle selection (active or not), 2 for an active selection of selected friskets, else 0 (a
// mask alone reads as 0).
int16_t selection_kind(const canvas* c);

// What compute_operation_area tells its caller: is_rectangle clear means a mask must be applied,
// whole_target set means there is no selection, layer_is_target says whether the layer is written.
struct operation_area_flags {
    bool is_rectangle = false;
    bool layer_is_target = false;
    bool mask_channel_target = false;
    bool whole_target = false;
};
// Fills op_rect, op_rect_layer and op_rect_window from the selection and the current layer or channel.
// With keep_floating clear a floating selection of the current pixel layer would be dropped first; no
// floating selections are made yet, so the current layer is measured as it is.
operation_area_flags compute_operation_area(canvas* c, bool keep_floating);

// Rebuilds the canvas's selection mask from its selected friskets: the old mask is cleared over the old
// selection bounds, the friskets are rendered, and the mask is marked as made from friskets. The path
// feather takes the feather of the first marked frisket; the Path Feather and Mask Mode elements and the
// selection fields are refreshed.
void apply_friskets_to_selection(canvas* c);
// Makes the frisket part of the current canvas's selection, taking it over: style 0 replaces the
// selection, 1 adds the frisket, 2 takes it away (it becomes inverted). Over a pixel mask it is rendered
// into the mask and freed; otherwise it joins the canvas's friskets and the selection is rebuilt from them.
struct frisket;
void convert_frisket_to_selection(frisket* path, int16_t style);

// The current canvas's selection mask is erased (not selected inside the selection bounds), the
// selection bounds emptied and its friskets freed; whether a selection is active stays as it was.
void drop_selection_mask();
// The same, but the mask inside kept (canvas pixels) is left for the caller, who writes every pixel of it
// at once: a tool that makes a new selection there clears and writes that part in one pass.
void drop_selection_mask_outside(const Rect& kept);
// Rebuilds the current canvas's selection bounds and outline from its mask over area, united with the
// bounds before (null: the bounds of what the whole mask holds); a non-empty bounds means a mask is present.
// A caller that has just written the mask may say what it knows of its rows (see outline_row_hint).
struct outline_row_hint;
void rebuild_selection_outline(const Rect* area, const outline_row_hint* hint = nullptr);
// Takes the canvas's selection bounds from what its mask holds and traces the marquee's outline again,
// keeping what the selection is made of (after its mask bytes were put back from elsewhere).
void retrace_selection_outline(canvas* c);
// Shows or hides the current canvas's marquee; the previous visibility.
bool set_marquee_visible(bool on);
// Marks the current canvas's operation area for redraw.
void invalidate_operation_area();
// Marks the rectangle of the canvas (picture coordinates; null: the whole picture) for redraw. The pictures
// own the marking (invalidate_canvas_rect, Pictures/canvas_invalidation.h), above this folder: the shell
// installs it before the program starts (install_shell_hooks); until then nothing is marked.
using canvas_redraw_proc = void (*)(canvas* c, const Rect* area);
void set_canvas_redraw(canvas_redraw_proc proc);
void redraw_canvas_area(canvas* c, const Rect* area);
// Moves the canvas's selection mask by whole pixels, keeping every colour byte; what is uncovered at the
// edge becomes not selected. Nothing changes when the row buffers cannot be had.
void shift_selection_mask(canvas* c, int16_t columns, int16_t rows);
// A drag is larger than a click when the window rectangle is taller or wider than the canvas zoom
// rounded to whole pixels, at least 4.
bool is_drag_rect_large(const Rect* window_rect);
