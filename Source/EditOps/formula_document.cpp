/*
 * Supplies the steps that run a formula on a canvas, on its current layer or over each frame of a
 * movie. For a single picture, begin works out the clipped areas and can open an undo record,
 * which end then commits or undoes. For a movie, run_formula_over_frames steps through the frame
 * stack itself, storing each finished frame and opening no undo record. A clone source with its
 * own stack can be moved along in step and read as the second area.
 */
#include "EditOps/formula_document.h"

#include <algorithm>

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Brushes/clone_frame_following.h"
#include "Brushes/clone_state.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "FileFormats/frame_stack_operations.h"
#include "Libraries/paper_grain.h"
#include "Pictures/canvas_invalidation.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"

namespace formula_document_parts {

// The area kept within the picture's own planes, so that a run never reads or writes past them.
formula_area area_of(picture* pic, Rect r) {
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min<int16_t>(r.bottom, pic->height);
    r.right = std::min<int16_t>(r.right, pic->width);
    // The max keeps a rectangle wholly outside the picture empty instead of inverted: rows 120 to
    // 150 on a picture 100 high become 120 to 120. begin_formula_steps then turns the empty area
    // down.
    return make_formula_area(slot_database(pic->image_plane), r.top, r.left, std::max(r.top, r.bottom),
                             std::max(r.left, r.right));
}

// With a layer as target the second area is the canvas's own operation area; otherwise it stays
// empty. False means there is nothing to run on: a layer that is not of the pixel kind, an empty
// area, or an undo record that did not open.
bool begin_formula_steps(canvas* c, bool open_undo, formula_area* target, formula_area* second) {
    *target = formula_area{};
    *second = formula_area{};
    const operation_area_flags flags = compute_operation_area(c, false);
    picture* layer = c->current_layer;
    const bool on_layer = layer != nullptr && flags.layer_is_target;
    if (on_layer && layer->kind != picture_kind_pixel) return false;
    *target = on_layer ? area_of(layer, c->op_rect_layer) : area_of(c, c->op_rect);
    if (on_layer) *second = area_of(c, c->op_rect);
    if (!target->picture || target->width <= 0 || target->height <= 0) return false;
    if (!open_undo) return true;
    const Rect r{target->top, target->left, target->bottom, target->right};
    // The begin calls' results are not used here, so success is judged by whether a new record has
    // become the newest one.
    const undo_record* before = newest_undo_record();
    if (on_layer)
        begin_layer_undo_rect(c, &r, kFormulaUndoCommand);
    else
        begin_undo_rect(c, &r, kFormulaUndoCommand);
    return newest_undo_record() != nullptr && newest_undo_record() != before;
}

// Without commit the record opened by begin is undone, which takes back what the run wrote; this
// relies on begin having been called with open_undo.
void end_formula_steps(canvas* c, bool commit) {
    if (!commit) {
        perform_undo(true);
        return;
    }
    commit_undo_record();
    mark_thumbnails_dirty(c, true);
    invalidate_canvas_rect(c, nullptr);
}

frame_stack* stack_of(canvas* c) {
    return c ? static_cast<frame_stack*>(c->frame_stack) : nullptr;
}

bool movie_is_current() {
    return current_canvas && is_frame_stack_current();
}

// The clone source takes part when it follows frames and is another canvas with a stack of its own.
canvas* frame_source(canvas* c) {
    canvas* source = clone_source_document;
    if (!clone_frames.follow_frames || !source || source == c || !source->is_canvas || !stack_of(source))
        return nullptr;
    return source;
}

// The source's frame for the painted frame; false (message 265) past its last frame. A negative one
// leaves the source where it is.
bool follow_source(canvas* source, int32_t painted) {
    if (!source) return true;
    frame_stack* s = stack_of(source);
    // With an offset of 3, painted frame 5 asks for source frame 8; a source of 8 frames ends at
    // 7, so that stops the run.
    const int32_t j = clone_frames.frame_offset + painted;
    if (j >= s->header.frame_count) {
        report_error(kMessageCloneFrameMissing);
        return false;
    }
    if (j >= 0) (void)go_to_frame(s, j, false);
    return true;
}

} // namespace formula_document_parts

using namespace formula_document_parts;

formula_document_steps formula_document_steps_of_pictures() {
    return {.begin = begin_formula_steps,
            .end = end_formula_steps,
            .movie_current = movie_is_current,
            .run_over_frames = run_formula_over_frames};
}

void run_formula_over_frames(const formula_instruction* code, int16_t count) {
    canvas* c = current_canvas;
    frame_stack* stack = stack_of(c);
    // The current frame is stored before the loop moves to another one, so that its present pixels
    // are in the stack.
    if (!c || !stack || !store_current_frame(stack)) return;
    const int32_t start = stack->current_frame;
    canvas* source = frame_source(c);
    current_paper_grain.origin_row = current_paper_grain.origin_column = 0;
    // A pending offset is settled once, from where both movies stand: source on 7 and target on 4
    // give 3. Later runs keep it until it is marked pending again.
    if (source && clone_frames.offset_pending) {
        clone_frames.frame_offset = stack_of(source)->current_frame - start;
        clone_frames.offset_pending = 0;
    }
    // The length byte (43) is a separate literal because the A that follows is a hex digit and
    // would be read as part of the escape.
    static const unsigned char kTitle[] = "\x2b"
                                          "Applying Hueprose(tm) Operation to Movie...";
    start_progress(kTitle);
    const int32_t frames = stack->header.frame_count;
    set_user_abort_latched(false);
    for (int32_t i = 0; i < frames; ++i) {
        if (!go_to_frame(stack, i, false)) break;
        if (!follow_source(source, stack->current_frame)) break;
        // The run's own progress calls stay quiet: the movie's display is the only one.
        progress_suppressed = 1;
        // Both areas are made anew for each frame, after both stacks have moved, so they describe
        // the planes of the frames now current.
        const formula_area target =
            make_formula_area(slot_database(c->image_plane), 0, 0, c->height, c->width);
        formula_area second{};
        if (source)
            second =
                make_formula_area(slot_database(source->image_plane), 0, 0, source->height, source->width);
        (void)run_formula(&target, source ? &second : nullptr, code, count);
        progress_suppressed = 0;
        // An abort returns before store_current_frame and before the move back to the starting
        // frame, unlike the breaks, which all reach the code after the loop.
        if (user_abort_latched()) {
            // Stopped: the frame reached stays current, as it is.
            set_user_abort_latched(false);
            close_progress();
            return;
        }
        mark_thumbnails_dirty(c, true);
        invalidate_canvas_rect(c, nullptr);
        if (!store_current_frame(stack)) break;
        // The ratio is a 16.16 fraction below 1, so it fits 16 bits: frame 3 of 12 gives 16384. A
        // stop here comes after the frame was stored.
        if (set_progress(uint16_t(fixed_ratio(int16_t(i), int16_t(frames))), true)) break;
    }
    close_progress();
    (void)go_to_frame(stack, start, false);
    (void)follow_source(source, start);
}
