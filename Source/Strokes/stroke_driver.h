#pragma once
// The stroke driver: the one road from pen points to the brush engine. Live strokes and strokes played from
// a script go through prepare_stroke_target, stroke_start_point, stroke_add_point and stroke_finish; replays
// of the kept stroke call stroke_first_point and stroke_next_point themselves. Points enter in document
// coordinates and are worked on in the coordinates of the stroke target (a layer's own when a layer is
// painted); they are changed in place. Main thread only, one stroke at a time.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/engine_records.h"
#include "Strokes/stroke_records.h"
#include "Strokes/stroke_update.h"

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

// Chooses channel, document and target from the current document. False without a current document, for a
// layer-mask channel without a current layer, or when the current layer refuses edits. Also an engine
// callback.
bool prepare_stroke_target();
// Begins a stroke at p (document coordinates).
void stroke_start_point(BrushSavePnt* p);
// One more point of the running stroke (document coordinates).
void stroke_add_point(BrushSavePnt* p);
// Ends the running stroke: records the rest, finishes the engine's stroke, refreshes the screen, commits
// the undo step. Nothing without a target.
void stroke_finish();
// Opens the stroke's undo step on the recorded target under the command number; the outcome is in
// stroke_driver.undo_open.
void begin_stroke_undo(int16_t command);
// The engine calls proper; p in target coordinates.
void stroke_first_point(BrushSavePnt* p);
void stroke_next_point(BrushSavePnt* p, uint8_t check_abort);
// Escape, or Command-period, is waiting in the event queue (then the pending mouse and key events go).
bool stroke_abort_requested();
// True without a document; false while a mask channel is edited; else whether the current layer refuses
// edits.
bool current_layer_locked();
// The picture a brush would paint into, without recording or changing anything; null without a document.
picture* edit_target_picture();
// Recomputes brush_caution; answers whether it changed.
bool brush_caution_changed();
extern uint8_t brush_caution;
// Ends the temporary brush variant swap that tablet strokes use.
void end_variant_swap();

// The target's origin in 16.16 (0 for the document itself).
int32_t stroke_origin_x();
int32_t stroke_origin_y();
