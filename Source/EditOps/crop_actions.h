#pragma once
// The crop tool's rectangle, one record per canvas, and what the tool and its context menu do with it.
// A crop is a canvas bounds change with negative additions, recorded as the "crop" script command.
#include <cstdint>
#include <span>

#include "Platform/DAR32_14/dar_types.h"
#include "Scripts/script_registry.h"

struct canvas;

struct crop_record {
    Rect crop_rect;        // picture pixels, bottom and right outside; all zero while there is none
    Rect window_rect;      // the same rectangle in window coordinates, for hit testing and erasing
    uint8_t outline_drawn; // the animated outline is on the screen
};

// The canvas's record, made zero-filled on first use; null without a canvas or when memory is short.
// The record is a plain block freed with the canvas.
crop_record* crop_record_of(canvas* c);
void free_crop_record(canvas* c);
// A new zero-filled record in place of the old one (none when memory is short).
void reset_crop_record(canvas* c);

// The current canvas's crop rectangle becomes empty; the Info palette's rectangle with it.
void clear_crop_rect();
// The ratio settings and the current canvas's rectangle shown in the property fields and the Info palette.
void update_crop_fields();

// Cuts c down to r (picture pixels) as one undo step that records "crop". An empty rectangle, or one that
// leaves no pixel of the canvas, changes nothing: no step, no token. False when nothing changed.
bool crop_canvas_to(canvas* c, const Rect& r);
// The crop tool's context menu: item 1 crops the current canvas to its rectangle, item 2 clears it.
void crop_to_rect();
void crop_menu_clear();

// The "crop" script command.
std::span<const script_command_handler> crop_script_handlers();
