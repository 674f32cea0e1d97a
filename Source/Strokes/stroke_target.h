#pragma once
// Which document, channel and picture the running stroke paints, with the other fields the brush engine's
// context points at. Kept apart from the stroke driver, which fills it in, so that code which only reads
// the stroke's target does not pull in everything the driver calls.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/engine_records.h"

struct picture;
struct canvas;
struct channel_entry;

// The driver's one static record; zero at program start. The engine context holds the addresses of several
// fields, so the record never moves.
struct stroke_driver_state {
    channel_entry* channel; // the document's current channel when the target was chosen
    canvas* document;       // the document the stroke paints in
    picture* target;        // the document itself, a layer, a layer's mask picture or a plug-in's picture
    uint8_t undo_open;      // the stroke's undo step was opened
    uint32_t well;          // what the engine's well_init answered for this stroke
    // Filled by the engine through its context; null until it does. a (query, 0, 0): query 1 asks whether
    // b works in hue-saturation-lightness form, query 2 whether colours are to be varied. b (3, 0, colour*)
    // varies a colour in place and answers whether it did.
    EngineHook engine_callback_a;
    EngineHook engine_callback_b;
    Rect preview_bounds;        // window coordinates of the dotted preview of a multi stroke
    uint8_t keep_points;        // every point is also appended to the kept point list
    uint8_t defer_painting;     // multi stroke: points are kept and previewed, painted at the end
    uint8_t replaying;          // the points come from the kept point list
    uint8_t playback_running;   // a stroke playback or brush-lab preview runs
    uint8_t record_next_stroke; // the next live stroke becomes the kept stroke
    uint32_t
        clone_sample_hsl;  // clone colour at a multi stroke's first point, packed hue-saturation-lightness
    uint32_t clone_sample; // the same as 0x00RRGGBB
    int32_t engine_value;  // the engine's own; the driver never writes it
    int32_t kept_origin_x, kept_origin_y; // 16.16 placement of a replayed kept stroke
    int32_t kept_offset_x, kept_offset_y; // 16.16 offset of one sub-stroke of a multi stroke
    uint32_t kept_colour;                 // 0x00RRGGBB colour of the replayed stroke
    uint8_t stroke_cut;                   // the user cut the stroke off; next points are dropped
    int16_t use_stroke_data_index;        // the next kept point whose expression values replace a live one's
};

extern stroke_driver_state stroke_driver;

// Globals the engine context points at besides the record's fields.
extern int16_t stroke_sampling_mode;  // sampling mode of the averaged picture samplers
extern picture* stroke_layer;         // the layer that receives the stroke; null when the document does
extern picture* stroke_target_record; // the layer or document chosen; target is its masked rendition when
                                      // a group, shape or text layer's mask is painted
extern uint32_t stroke_loaded_colour; // the colour handed to well_init at the stroke's start
extern uint8_t stroke_started;        // set at a stroke's first point, cleared at its end

// The driver lets go of its channel, document and target and of the layer records beside them: an ended
// stroke holds no picture, which a layer deleted or an undo step freed later would leave dangling.
void forget_stroke_target();
