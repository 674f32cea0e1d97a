#pragma once
// The stroke driver: the one road from pen points to the brush engine. Live strokes and strokes played from
// a script go through prepare_stroke_target, stroke_start_point, stroke_add_point and stroke_finish; replays
// of the kept stroke call stroke_first_point and stroke_next_point themselves. Points enter in document
// coordinates and are worked on in the coordinates of the stroke target (a layer's own when a layer is
// painted); they are changed in place. Main thread only, one stroke at a time.
#include <cstdint>

#include "Strokes/stroke_records.h"
#include "Strokes/stroke_target.h"
#include "Strokes/stroke_update.h"

struct picture;

// Chooses channel, document and target from the current document. False without a current document, for a
// layer-mask channel without a current layer, or when the current layer refuses edits. Also an engine
// callback.
bool prepare_stroke_target();
// With a wet paint method, readies the chosen pixel target for wet paint (its wet-paint object and plane);
// false, after the out-of-memory message, when they cannot be made. True at once for other methods and
// targets. A stroke's start calls it after choosing its target, before the engine's first point.
bool ready_stroke_wet_paint();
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
