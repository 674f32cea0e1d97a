#pragma once
// What the pointer shows over a document window: the cursor that tells what a press would do with the
// current tool and modifier keys (the same choices as the press), and the handle hit test and dab
// outline that the cursor and the brush ghost use.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct event_record;
struct window_record;

// What the cursor choice reads of the program's state at the pointer.
struct hover_situation {
    int16_t tool = 0;       // tool kind
    uint16_t modifiers = 0; // event modifiers
    uint8_t scheme = 1;     // the modifier scheme preference
    bool brush_lab = false; // the window is the brush lab's
    bool clone_sampling = false;
    bool painting_blocked = false;
    bool multi_colour = false; // the brush engine loads several colours
    bool ghost_drawn = false;  // the brush ghost was drawn at the pointer
    bool inside_selection = false;
    int16_t transform_handle = -1; // 0..7 under the pointer, -1 none
    int16_t frisket_handle = -1;   // 0..7 under the pointer, -1 none
    int16_t selection_option = 2;  // the selection mode of the tool option rows (0..2)
    int16_t lasso_option = 0;      // the lasso's option: 1 add, 2 subtract, else none
    bool marker_near = false;      // a clone marker within 10 window pixels
    int16_t crop_hit = 0;          // hit_test_rect_handles on the crop rectangle
    uint8_t crop_phase = 0;        // which of the two crop interior cursors is up
};

// When the 16.16 picture point differs from the one shown last, the Info palette's position read-out
// shows it in whole pixels.
void show_pointer_position(FixedPoint picture_point);

// The cursor id, or one of these for the cases the caller handles.
constexpr int16_t cursor_unchanged = -32768; // the cursor stays as it is
constexpr int16_t cursor_brush = -32767;     // the brush cursor of the preferences
int16_t hover_cursor_id(const hover_situation& s);
// The layer adjuster's cursor (the tool itself, or temporary for another tool), and the selection
// adjuster's.
int16_t layer_adjuster_cursor(const hover_situation& s, bool temporary);
int16_t selection_adjuster_cursor(const hover_situation& s);

// The tooltip (item of string list 401) of the frame part at a local point of a window's port: the
// drawing-mode button (5 unlimited, 6 inside the selection, 7 outside it), the navigator button (8), the
// zoom controls (9), the top corner (1) and the button below it (4); 0 elsewhere.
int16_t frame_tooltip_item(const Rect& port, Point local, bool drawing_limited, bool limited_outside);

// The hover handler of the document windows.
void hover_over_document_window(window_record* self, event_record* event);

// The handle of a picture rectangle under a window point, with size window pixels of tolerance:
// 0 outside, 9 well inside, 1..8 clockwise from the top-left corner along the edges.
int16_t hit_test_rect_handles(const canvas* c, Point window, const Rect& picture_rect, int16_t size);
// A thin black outline just outside a dab on white: a pixel is inside when its low (blue) byte is below
// 128, as the dab picture draws the dab dark on white.
// out holds width x height pixels.
void make_dab_outline(const uint32_t* dab, int16_t width, int16_t height, uint32_t* out);
