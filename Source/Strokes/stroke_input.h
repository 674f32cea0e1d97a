#pragma once
// Brush stroke input: a press in a document window becomes a brush stroke that is fed point by point to
// the stroke driver until the button is released. Pen samples (from the tablet service, which makes them
// from the mouse when no pen is attached) are smoothed (damping), densified with cubic intermediates,
// locked to a straight axis while Shift alone started the stroke, pulled onto a shape's path when aligned,
// thinned and handed to the driver. A press in stroke playback mode replays the kept stroke instead, and
// the straight-line draw style draws rubber-band lines. Main thread only.
#include <cstdint>

#include "Base/fixed_point.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Strokes/stroke_records.h"

struct event_record;
struct VariantSwap;

// The program's one record of the stroke being tracked; the script's played strokes and the plug-in
// brush suite read and write parts of it too.
struct stroke_input_state {
    uint8_t stroke_active;          // a stroke is being tracked in a document window
    uint8_t mouse_tracking;         // the window layer's mouse tracking was switched on for it
    BrushSavePnt recent_points[4];  // the newest samples, window coordinates (x and y damped)
    int16_t ring_cursor;            // the slot the next sample goes to
    int16_t packet_count;           // samples taken since the stroke began, the first included
    int32_t last_raw_x, last_raw_y; // the last accepted raw sample position, 16.16 window coordinates
    uint16_t start_modifiers;       // modifier word of the starting click (0x800 option)
    uint8_t point_emitted;          // a point of this stroke went to the thinner
    uint8_t restart_pending;        // the next point handed on begins a new stroke
    uint8_t axis_active;            // Shift alone started the stroke: points keep to one axis
    uint8_t axis_far_enough;        // a sample lay more than 10 window pixels from the start
    uint8_t axis_angle_fixed;       // the axis direction is chosen
    FixedPoint axis_origin;         // picture coordinates of the stroke's start
    double axis_angle;              // radians, y axis pointing up
    uint8_t resume_pending;         // a suspended stroke waits to be resumed
    Point resume_point;             // where it stood, window coordinates
    uint8_t plugin_locked;          // the plug-in layer was locked for this stroke
    uint8_t plugin_own_picture;     // the plug-in asked to be painted through its layer's own picture
    uint8_t driver_stroke_open;     // a stroke was begun in the driver and is not finished yet
};
extern stroke_input_state stroke_input;

// A press with a brush tool at the event's window position (and modifiers). True when tracking begins:
// the window then calls continue_brush_stroke on every idle pass while stroke_active is set; false when
// the click was consumed (playback, straight-line anchor) or refused.
bool start_brush_stroke(event_record* event);
// An idle pass while the button is down: every queued sample is taken.
void continue_brush_stroke(event_record* event);
// The mouse-up (or the key that ends a straight-line polyline), or null when the stroke is ended from
// elsewhere (suspension, the driver's abort): the stroke is finished, the variant swap ends.
void end_brush_stroke(event_record* event);
// Around a change of the pen: ends the active stroke and remembers where it stood; then starts a new one
// there. Resuming without a suspension does nothing.
void suspend_brush_stroke();
void resume_brush_stroke();
// The program's one variant swap of tablet strokes, made on first use.
VariantSwap* stroke_variant_swap();
