#pragma once
// Align: every selected layer of the current document moved so that its left, centre or right edge (and
// its top, centre or bottom edge) lines up with the common box of the selected layers. Pixel layers go by
// their covered pixels, shapes by their 16.16 outline; one undo step; the script command "align".
#include <cstdint>
#include <span>

#include "Base/long_rect.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct canvas;
struct picture;

constexpr uint16_t kAlignOpcode = 172;

// The choices, each of h_just (left, centre, right) and v_just (top, centre, bottom).
enum align_choice : int16_t { align_start = 0, align_centre = 1, align_end = 2, align_none = 3 };

// The choices the menu's Align last used (centre both ways at start).
struct align_settings {
    int16_t h_just = align_centre, v_just = align_centre;
};
extern align_settings g_align;

// The smallest rectangle, in canvas coordinates, of the layer's pixels that are covered at all (top byte
// not 255); false (out untouched) when there is none or no scan row can be had.
bool layer_content_bounds(picture* layer, Rect* out);
// The common box, 16.16, of the selected layers of the canvas (open groups entered); false when none
// contributes.
bool selected_layers_box(canvas* c, LongRect* out);
// Moves the selected layers of the current document as the choices say, in one undo step; false (no step
// opened) for a choice outside 0..3, no document or nothing selected.
bool align_selected_layers(int16_t h_just, int16_t v_just);
void record_align(int16_t h_just, int16_t v_just);

std::span<const script_command_handler> align_script_handlers();
