#pragma once
// Quick curves: shapes fitted to hand-drawn strokes in the current document. A fitted curve either
// continues the open curve whose end point is the only selected anchor (when it starts within 5 window
// pixels of it) or becomes a new shape; it takes the curve preferences' fill and stroke and opens its undo
// step. Open curves are closed on request. The "quick_curve_data" command carries a whole fitted shape
// (a shape tree block of one shape, as hexadecimal lines in text) and replays it as the stroke would;
// "quick_curve_close" closes the selected open curves.
#include <cstdint>

#include "Base/fixed_point.h"

struct canvas;
struct layer_header;
struct script_session;
struct script_token;
struct shape_layer;
typedef char** Handle;

constexpr int16_t kQuickCurveJoinUndo = 186;
constexpr int16_t kQuickCurveDataCommand = 187;
constexpr int16_t kQuickCurveCloseCommand = 188;

// The open curve a new stroke may continue: with exactly one selected anchor in the document, at the first
// or last point of an open shape, that shape, whether it is continued from its first point, and that
// anchor; otherwise no shape. any_selected says whether any anchor was selected at all.
struct curve_continuation {
    shape_layer* shape;
    bool from_first;
    FixedPoint end_anchor;
    bool any_selected;
};
curve_continuation find_curve_continuation(canvas* c);

// The curve preferences' look of a new open curve, or of a curve that becomes closed: filled with the
// default fill colour, stroked with the default stroke colour, each as its preference bit says.
void apply_curve_look(shape_layer* shape, bool closed);

// The shape fitted to n samples (16.16 picture points with their pressures; both arrays are thinned in
// place) in the current document, linked after its last layer. Null when there is no document, memory is
// short, or the samples keep fewer than two distinct points (a click).
shape_layer* fit_quick_curve(FixedPoint* points, int32_t* pressures, int16_t n);
// Continues the continuation's shape with the fresh one when it starts near the end anchor (undo step 186
// with the old points; the fresh shape is disposed of and the joined path closes when its ends meet), or
// keeps the fresh shape as a new layer (undo step 187). The selection is dropped, the layers deselected
// (not while the freehand tool is in hand), the point marks cleared when any anchor was selected; the
// last point of the result is selected. The step stays open for the caller. Null, with the fresh shape
// disposed of and nothing else changed, when the joined path cannot have its points.
shape_layer* finish_quick_curve(shape_layer* fresh, const curve_continuation& continuation);
// An open shape of at least two points gets a straight segment back to its first anchor (undo step 188),
// the closed-curve look, and a quick_curve_close token.
void close_quick_curve(layer_header* layer);
// close_quick_curve for every selected layer of the current document; false without one.
bool close_selected_quick_curves();

// The shape as a quick_curve_data token to every recorder; nothing when its block cannot be made.
void record_quick_curve(shape_layer* shape);
// The token for a shape tree block: into the session when one is given, otherwise to every recorder.
void write_quick_curve_data(script_session* session, Handle block);
void record_quick_curve_close();

bool quick_curve_data_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool quick_curve_close_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias);
