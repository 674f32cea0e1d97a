/*
 * Adds liquid ink layers and commits layers to pixels, for both the interface and scripts. A
 * commit runs from confirm_commit_layer, which may ask first, or straight from the script command
 * into commit_layers, which hands the given layer or the selected ones to commit_one to be treated
 * by kind. Pixel layers depend on a transform procedure installed beforehand. The
 * commit_undo_opened flag is cleared at the start of a commit and again after a transform, so that
 * the next conversion opens an undo step of its own.
 */
#include "WetMedia/wet_layer_creation.h"

#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/dialog_values.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_conversion.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/layer_context_choices.h"
#include "Shapes/shape_layer.h"
#include "Text/text_layer.h"
#include "WetMedia/liquid_ink_layer.h"

namespace {

constexpr int16_t kNewLiquidInkLayerCommand = 308;

void record_new_liquid_ink_layer() {
    record_command(static_cast<uint16_t>(kNewLiquidInkLayerCommand));
}

} // namespace

// Shared by the interface and the script command. When no layer could be made it returns before
// the selection, the controls or the recording are touched.
bool add_liquid_ink_layer(bool extend, bool at_current) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    liquid_ink_layer* layer = create_liquid_ink_layer(c, at_current);
    if (layer == nullptr) return false;
    update_layer_controls(true);
    select_layer(c, layer, true, false, !extend);
    invalidate_layer_area(c, layer);
    mark_thumbnails_dirty(c, true);
    update_last_effect_items();
    record_new_liquid_ink_layer();
    return true;
}

// Passes true for at_current, where the script command passes false; otherwise the two do the
// same.
bool add_new_liquid_ink_layer() {
    return add_liquid_ink_layer(false, true);
}

namespace {

// The command takes no arguments: anything left on the line fails before a token is written, and
// the token is a bare header.
bool compile_new_liquid_ink_layer_line(const script_call& call) {
    if (!expect_end_of_line(call.cursor())) return false;
    const script_token header{static_cast<uint16_t>(kNewLiquidInkLayerCommand), 0, kScriptTokenHeaderSize};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    return true;
}

constexpr script_command kCreateNewLiquidInkLayer{
    .number = kNewLiquidInkLayerCommand,
    .flags = opcode_needs_document,
    .names = {"create_new_liquid_ink_layer"},
    .layout = {token_exactly, 0},
    .compile = compile_new_liquid_ink_layer_line,
    .print = print_name_alone,
    .execute = [](const script_call&) { return add_liquid_ink_layer(false, false); }};

} // namespace

bool create_new_liquid_ink_layer_command(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t alias) {
    return run_script_command(kCreateNewLiquidInkLayer, mode, session, token, context, alias,
                              create_new_liquid_ink_layer_command);
}

namespace {

constexpr int16_t kCommitCommand = 284;
constexpr int16_t kEmptyTextCommitUndo = 312;
constexpr int16_t kCommitDialog = 155, kDoNotAskItem = 4;
constexpr int16_t kShapeDrawsNothing = 573;
constexpr int16_t kLayerNotCommitted = 568;
constexpr int16_t kCommitTexts = 400;
constexpr int16_t kPlugInText = 59, kShapeText = 60, kGroupText = 61, kTransformText = 104;

// Null until set_transform_commit_proc is called; until then commit_one answers false for pixel
// layers.
bool (*g_commit_transform)(picture* layer) = nullptr;

list_node* node_of(picture* layer) {
    return as_node(static_cast<layer_header*>(layer));
}

// A text layer without a block counts as empty. The layer must be of the text kind.
bool text_layer_is_empty(picture* layer) {
    const text_block* block = as_text(static_cast<layer_header*>(layer))->block;
    return block == nullptr || text_is_empty(block);
}

// An empty pixel layer in an empty text layer's place, in its own undo step.
bool replace_empty_text(canvas* c, picture* text) {
    begin_command_undo(kEmptyTextCommitUndo);
    picture* pixels = create_layer_picture(c, Rect{0, 0, 0, 0}, 0xFF000000u);
    if (pixels == nullptr) return false;
    pixels->kind = picture_kind_pixel;
    pixels->thumbnails_dirty = 1;
    pixels->opacity = 0xFFFF;
    pixels->transparency_on = 1;
    name_new_layer(pixels);
    // The text is still linked here, so its node marks the place; it is taken out further down.
    list_insert_after(node_of(text), node_of(pixels));
    undo_note_layer_added(pixels, nullptr);
    // The current layer moves to the new one before the text is removed, so that it does not point
    // at a layer outside the list.
    if (text->selected || c->current_layer == text) {
        pixels->selected = 1;
        set_current_layer(c, pixels);
    }
    undo_note_layer_removed(text, nullptr);
    commit_undo_record();
    mark_thumbnails_dirty(c, true);
    update_layer_controls(true);
    update_last_effect_items();
    return true;
}

// A pixel layer has something to commit only when it is tile aligned and its transform mode is
// above 0.
bool pending_transform(const picture* layer) {
    return layer->kind == picture_kind_pixel && layer->tile_aligned && layer->transform_mode > 0;
}

// True only for a shape layer that draws nothing; layers of other kinds are not refused here.
bool shape_refused(const picture* layer) {
    return layer->kind == picture_kind_shape &&
           !is_shape_drawn(as_shape(static_cast<const layer_header*>(layer)));
}

// One layer by its kind. *stop is set when an empty text was replaced, which ends a walk.
bool commit_one(canvas* c, picture* layer, bool* stop) {
    switch (layer->kind) {
    case picture_kind_pixel:
        // A pixel layer with no pending transform is already plain pixels, so the answer is false:
        // nothing was committed.
        if (!pending_transform(layer) || g_commit_transform == nullptr) return false;
        if (!g_commit_transform(layer)) return false;
        // The transform's commit is a step of its own; a later conversion opens another.
        commit_undo_opened = false;
        return true;
    case picture_kind_shape:
        if (shape_refused(layer)) {
            report_error(kShapeDrawsNothing);
            return false;
        }
        convert_layer_to_pixels(layer);
        return true;
    case picture_kind_text:
        // The stop flag is set before the replacement is tried, so the walk ends even when no new
        // layer could be made.
        if (text_layer_is_empty(layer)) {
            *stop = true;
            return replace_empty_text(c, layer);
        }
        convert_layer_to_pixels(layer);
        return true;
    case picture_kind_plugin:
    case picture_kind_water_color:
    case picture_kind_liquid_ink: {
        // Committed, the layer has left its list for the undo step; a copy that could not be made (the
        // owner said why) leaves it where it was, and the commit answers so.
        convert_layer_to_pixels(layer);
        list_node* node = as_node(static_cast<layer_header*>(layer));
        // A layer still in its list is what its previous node points to, which gives false. True
        // means it was unlinked: either its own link back is null, or the previous node now points
        // elsewhere, such as at the copy. The node can still be read because the undo step keeps
        // the layer.
        return node->prev == nullptr || node->prev->next != node;
    }
    default:
        // The remaining kinds, groups among them, count as committed without a check of the
        // outcome.
        convert_layer_to_pixels(layer);
        return true;
    }
}

// The direct members of a group or the canvas, as they are now: a commit puts a new layer in its
// layer's place.
std::vector<picture*> members_of(picture* owner) {
    // The pointers are collected before anything is committed, since following next from a layer
    // that has just left the list would lose the way. The list is a ring: the walk starts after
    // the head and ends on reaching it again.
    std::vector<picture*> members;
    list_node* head = layer_children(owner);
    if (head == nullptr) return members;
    for (list_node* n = head->next; n != nullptr && n != head; n = n->next)
        members.push_back(as_picture(as_layer(n)));
    return members;
}

// A group's selected members (those of its unselected open groups too); texts go by kind, even empty.
bool commit_selected_in_group(canvas* c, picture* group) {
    // In the lines that combine results the call stands left of the ||, so it runs even when an
    // earlier member has already set committed.
    bool committed = false;
    for (picture* member : members_of(group)) {
        if (!member->selected) {
            // Members of an unselected closed group are passed over. A selected group is not
            // entered here but goes to commit_one as a whole.
            if (member->kind == picture_kind_group && member->group_open)
                committed = commit_selected_in_group(c, member) || committed;
            continue;
        }
        // Since texts are converted here, commit_one does not see them from this walk, and the
        // stop flag below stays false: an empty text inside a group does not end the commit.
        if (member->kind == picture_kind_text) {
            convert_layer_to_pixels(member);
            committed = true;
            continue;
        }
        bool stop = false;
        committed = commit_one(c, member, &stop) || committed;
    }
    return committed;
}

} // namespace

bool ask_before_commit_off = false;

void set_transform_commit_proc(bool (*commit)(picture* layer)) {
    g_commit_transform = commit;
}

// Commits the given layer, or for null the selected top-level layers and the selected members of
// unselected open groups. The answer is true when at least one layer was committed.
bool commit_layers(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    commit_undo_opened = false;
    bool committed = false;
    if (layer != nullptr) {
        bool stop = false;
        // A single refused shape leaves before the command is recorded. In the walk below,
        // commit_one reports such a shape and the walk goes on to the next layer.
        if (shape_refused(layer)) {
            report_error(kShapeDrawsNothing);
            return false;
        }
        committed = commit_one(c, layer, &stop);
        if (stop) return committed;
    } else {
        // A copy of the top level, taken before the first commit changes the list.
        const std::vector<picture*> top = members_of(c);
        for (picture* entry : top) {
            if (entry->selected) {
                bool stop = false;
                committed = commit_one(c, entry, &stop) || committed;
                // An empty text ends the whole walk, so selected layers after it stay as they are.
                // Its replacement has already closed its own undo step and refreshed the controls.
                if (stop) return committed;
            } else if (entry->kind == picture_kind_group && entry->group_open) {
                committed = commit_selected_in_group(c, entry) || committed;
            }
        }
    }
    record_command(static_cast<uint16_t>(kCommitCommand));
    compute_operation_area(c, false);
    update_layer_controls(true);
    update_last_effect_items();
    return committed;
}

// Asks first, then commits. False covers a declined question as well as a commit that did nothing;
// a refused shape given as the layer is turned away with no message.
bool confirm_commit_layer(picture* layer) {
    canvas* c = current_canvas;
    if (layer == nullptr && c == nullptr) return false;
    if (layer != nullptr && shape_refused(layer)) return false;
    if (ask_before_commit_off) return commit_layers(layer);
    // With no layer given, the question is worded after the current layer, though the commit then
    // covers the selected ones.
    const picture* named = layer != nullptr ? layer : (c != nullptr ? c->current_layer : nullptr);
    int16_t text = 0;
    if (named != nullptr) {
        if (named->kind == picture_kind_plugin) text = kPlugInText;
        else if (named->kind == picture_kind_shape) text = kShapeText;
        else if (named->kind == picture_kind_group) text = kGroupText;
        else if (pending_transform(named)) text = kTransformText;
    }
    // Zeroed, its length byte is 0, so kinds without a text of their own put an empty string into
    // the question.
    Str255 kind{};
    if (text != 0) get_indexed_pstring(kind, kCommitTexts, text);
    set_param_texts(kind, nullptr, nullptr, nullptr);
    // The flag goes in by address, so an answer given in the dialog can turn off the question for
    // later calls, which then commit directly.
    if (!ask_unless_told_not_to(kCommitDialog, kDoNotAskItem, &ask_before_commit_off)) return false;
    return commit_layers(layer);
}

namespace {

constexpr script_command kCommitToFloater{.number = kCommitCommand,
                                          .flags = opcode_needs_document,
                                          .names = {"commit_to_floater"},
                                          .layout = {token_exactly, 0},
                                          .compile = compile_opcode_alone,
                                          .print = print_name_alone,
                                          .execute = [](const script_call&) {
                                              // Scripts go straight to commit_layers without the
                                              // question, and the command answers true even when
                                              // nothing was committed.
                                              commit_layers(nullptr);
                                              return true;
                                          }};

} // namespace

bool commit_to_floater_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias) {
    return run_script_command(kCommitToFloater, mode, session, token, context, alias,
                              commit_to_floater_command);
}
