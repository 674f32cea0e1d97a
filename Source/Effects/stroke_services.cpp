/*
 * Small calls made around a brush stroke; the start and end calls record their tokens and keep the
 * shared pen-point batch in order with them.
 */
#include "Effects/stroke_services.h"

#include "Brushes/clone_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Scripts/script_token.h"
#include "Strokes/pen_point_tokens.h"
#include "Strokes/stroke_driver.h"
#include "Strokes/stroke_target.h"

namespace {
constexpr uint16_t kStrokeStartOpcode = 1;
constexpr uint16_t kStrokeEndOpcode = 3;
} // namespace

void record_stroke_start() {
    pen_points.batch_count = 0;
    record_command(kStrokeStartOpcode);
}

void record_stroke_end() {
    // Leftover points are written before the end token, so they stand inside the stroke in the
    // record.
    if (pen_points.batch_count > 0) write_pen_point_batch();
    record_command(kStrokeEndOpcode);
}

void clear_stroke_target() {
    forget_stroke_target();
}

void restore_clone_source(canvas* saved) {
    clone_source_document = saved;
}

void update_brush_caution() {
    if (brush_caution_changed()) redraw_element(kElementBrushCautionIcon, false);
}
