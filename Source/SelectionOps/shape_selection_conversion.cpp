/*
 * Builds friskets from shape outlines and makes the canvas selection from them, taking the
 * converted shapes out of the document. One path handles a single shape and hands its frisket
 * straight to the selection; the other gathers the selected shapes, appends their friskets to the
 * canvas list and rebuilds the selection once at the end. In both, the outline is made before the
 * shape is touched, so a failed outline leaves its shape in place. The script command and the
 * direct call share one function, which records its token after the work.
 */
#include "SelectionOps/shape_selection_conversion.h"

#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_tree.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "SelectionOps/frisket_script_commands.h"
#include "Selections/canvas_selection.h"
#include "Selections/frisket.h"
#include "Selections/select_mask.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_friskets.h"
#include "Shapes/shape_layer.h"

namespace {

// The selected shapes of one conversion, gathered before any of them leaves its list.
std::vector<shape_layer*>* gathered_shapes = nullptr;

// The walk hands its callback just the layer, so the vector is reached through gathered_shapes,
// which is null outside that walk.
void gather_shape(picture* layer) {
    if (layer->kind == picture_kind_shape && gathered_shapes != nullptr) gathered_shapes->push_back(as_shape(layer));
}

// The drawing mode that limits painting to the selection just made.
constexpr int16_t kLimitedToSelection = 2;

} // namespace

int16_t convert_shape_to_selection(shape_layer* shape, int16_t mode, bool keep_for_undo, bool record) {
    if (shape == nullptr) return 0;
    frisket* path = make_frisket_from_shape(shape, false);
    if (path == nullptr) return 0;
    path->flags |= frisket_marked;
    if (mode == 2) path->flags |= frisket_inverted;
    if (record) record_incremental_frisket(path, mode, keep_for_undo);
    // This must precede the removal below, which may free the shape.
    update_shape_bounds(shape);
    if (keep_for_undo)
        undo_note_layer_removed(as_picture(shape), nullptr);
    else
        dispose_layer(as_picture(shape));
    convert_frisket_to_selection(path, mode);
    return 1;
}

void convert_shapes_to_selection() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    // Recording is off during the steps, so convert_to_selection can stand for them all with one
    // token; the earlier state is put back at the end, which keeps an outer suspension intact.
    const bool was_suspended = suspend_recording();
    begin_command_undo(kConvertToSelectionCommand);
    // The undo copy has to be taken while the old mask still exists.
    save_selection_for_undo(c);
    drop_selection_mask();
    bool failed = false;
    (void)set_marquee_visible(false);

    // Removing a shape unlinks it from the list being walked, so the walk finishes before the
    // first removal.
    std::vector<shape_layer*> shapes;
    gathered_shapes = &shapes;
    for_each_selected_layer_in(c, gather_shape, false);
    gathered_shapes = nullptr;
    bool converted = false;
    for (shape_layer* shape : shapes) {
        // An open path has no inside: a stroked one becomes the outline of its stroke, an unstroked one stays.
        const bool open = shape_is_open(shape);
        frisket* path = !open ? make_frisket_from_shape(shape, false)
                        : (shape->flags & shape_flag_stroked) != 0 ? make_frisket_from_shape(shape, true)
                                                                   : nullptr;
        if (path == nullptr) {
            failed = true;
            continue;
        }
        // A null next marks a list head not yet set up; the insertion below needs a valid prev.
        if (c->friskets.next == nullptr) list_init(&c->friskets);
        path->flags |= frisket_selected | frisket_marked; // active: the selection is made of it
        // Inserting after the head's prev appends, so the friskets keep the order in which the
        // shapes were gathered.
        list_insert_after(c->friskets.prev, reinterpret_cast<list_node*>(path));
        update_shape_bounds(shape);
        undo_note_layer_removed(as_picture(shape), nullptr);
        converted = true;
    }

    // The current layer may be one of the shapes just removed.
    set_current_layer(c, nullptr);
    // The paths just made are the selection; the marquee shows only an active one.
    c->selection_active = converted ? 1 : 0;
    c->selection_is_rect = 0;
    set_selection_drawing_mode_recorded(kLimitedToSelection);
    update_layer_controls(true);
    apply_friskets_to_selection(c);
    (void)set_marquee_visible(true);
    update_last_effect_items();
    set_recording_suspended(was_suspended);
    if (failed) report_error(kOpenShapesNotConverted);
}

void convert_to_selection() {
    if (current_canvas == nullptr) return;
    convert_shapes_to_selection();
    // Recorded even when no shape was converted.
    record_command(static_cast<uint16_t>(kConvertToSelectionCommand));
}

namespace {

constexpr script_command kConvertToSelection{.number = kConvertToSelectionCommand,
                                             .flags = opcode_needs_document,
                                             .names = {"convert_to_selection"},
                                             .layout = {token_exactly, 0},
                                             .compile = compile_opcode_at_line_end,
                                             .print = print_name_alone,
                                             .execute = [](const script_call&) {
                                                 convert_to_selection();
                                                 return true;
                                             }};

} // namespace

bool convert_to_selection_command(int16_t mode, script_session* session, script_token* token, void* context,
                                  int32_t alias) {
    return run_script_command(kConvertToSelection, mode, session, token, context, alias,
                              convert_to_selection_command);
}
