/*
 * Drops layers, restores a layer's frisket selection and selects layers by path, and wraps each
 * action as a script command. Each public handler hands a constant descriptor to
 * run_script_command, and the descriptor's compile, print and execute members do the work on the
 * current canvas. Responsibility for recording varies: drop_current_layer records itself, while
 * drop_all_layers and restore_layer_frisket leave it to whoever calls them. The floating select
 * command records its path only after the selection has succeeded.
 */
#include "Pictures/layer_drop_commands.h"

#include <cstdio>
#include <cstring>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_list_walk.h"
#include "Pictures/layer_tree.h"
#include "Scripts/script_command.h"
#include "Scripts/script_path_conversions.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/layer_drop.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_state.h"
#include "Shapes/layer_paths.h"

namespace {

constexpr int16_t kNoFrisketToRestore = 359;

// Walks a circular list whose head is a sentinel, so the loop ends on returning to the head; a
// null next means the list was never set up. A group is flagged itself and its holes are then
// visited recursively, so nested friskets are selected at every depth.
void mark_every_frisket(list_node* friskets) {
    if (friskets == nullptr || friskets->next == nullptr) return;
    for (list_node* n = friskets->next; n != friskets; n = n->next) {
        auto* f = reinterpret_cast<frisket*>(n);
        f->flags |= frisket_selected;
        if (f->group) mark_every_frisket(&f->holes);
    }
}

} // namespace

// The drop comes first and its recording second, so a call without a current layer leaves nothing
// in the script.
bool drop_current_layer() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return false;
    drop_layers(c, 1);
    record_drop_command();
    return true;
}

// all_layers_droppable is asked before anything changes, which makes the operation all or nothing.
// The controls and menu items are refreshed here because the layers they describe have just gone.
bool drop_all_layers() {
    canvas* c = current_canvas;
    if (c == nullptr || !all_layers_droppable()) return false;
    drop_every_layer(c);
    update_layer_controls(true);
    update_last_effect_items();
    return true;
}

// One qualifying frisket is enough. A group is tested on its own flags first and then through its
// holes: a marked group with its outline pending still gives true when it holds a marked frisket
// whose outline is not pending.
bool has_restorable_frisket(const list_node* friskets) {
    if (friskets == nullptr || friskets->next == nullptr) return false;
    for (const list_node* n = friskets->next; n != friskets; n = n->next) {
        const auto* f = reinterpret_cast<const frisket*>(n);
        if ((f->flags & frisket_marked) && !(f->flags & frisket_outline_pending)) return true;
        if (f->group && has_restorable_frisket(&f->holes)) return true;
    }
    return false;
}

void restore_layer_frisket(picture* layer) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr) return;
    // Tested before the undo step is opened, so a refusal shows the message without leaving an
    // empty step behind.
    if (!has_restorable_frisket(&layer->friskets)) {
        report_error(kNoFrisketToRestore);
        return;
    }
    begin_layer_undo_for(c, layer, &layer->bounds, false, kRestoreFrisketCommand);
    // The old selection has to be saved before the frisket flags and the mask are altered below;
    // saved later, undo would bring back the new state.
    save_selection_for_undo(layer);
    // Marking covers the whole list, including friskets that did not pass has_restorable_frisket:
    // one that qualifies brings back all of them.
    mark_every_frisket(&layer->friskets);
    layer->selection_mask_present = 0;
    // The old mask content is cleared over the layer's bounds before rendering, so that nothing of
    // the former selection remains beside the friskets drawn next.
    clear_selection_mask(layer, &layer->bounds, 0);
    render_friskets_to_mask(layer, &layer->friskets, &layer->selection_bounds);
    set_cursor_by_id(cursor_arrow, false);
    layer->selection_from_friskets = 1;
    invalidate_canvas_rect(c, &layer->bounds);
    commit_undo_record();
}

namespace {

// The token carries no arguments, so the opcode alone is compiled and printed. The result of
// drop_current_layer is ignored: execute returns true even when there was nothing to drop.
constexpr script_command kDrop{.number = kDropCommand,
                               .flags = opcode_needs_document | opcode_needs_layer,
                               .names = {"drop_command"},
                               .layout = {token_exactly, 0},
                               .compile = compile_opcode_alone,
                               .print = print_name_alone,
                               .execute = [](const script_call&) {
                                   drop_current_layer();
                                   return true;
                               }};
constexpr script_command kDropAll{.number = kDropAllCommand,
                                  .flags = opcode_needs_document | opcode_needs_layer,
                                  .names = {"drop_all"},
                                  .layout = {token_exactly, 0},
                                  .compile = compile_opcode_alone,
                                  .print = print_name_alone,
                                  .execute = [](const script_call&) {
                                      // Calls drop_all_and_record and not drop_all_layers, since
                                      // the latter leaves no trace in a script being recorded.
                                      drop_all_and_record();
                                      return true;
                                  }};
constexpr script_command kRestoreFrisket{.number = kRestoreFrisketCommand,
                                         .flags = opcode_needs_document | opcode_needs_layer,
                                         .names = {"floating_restore_frisket"},
                                         .layout = {token_exactly, 0},
                                         .compile = compile_opcode_alone,
                                         .print = print_name_alone,
                                         .execute = [](const script_call&) {
                                             canvas* c = current_canvas;
                                             if (c == nullptr || c->current_layer == nullptr) return true;
                                             restore_layer_frisket(c->current_layer);
                                             // restore_layer_frisket opens an undo step but does
                                             // not record, so the command is recorded here.
                                             record_command(kRestoreFrisketCommand);
                                             return true;
                                         }};

} // namespace

bool drop_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kDrop, mode, session, token, context, alias, drop_command);
}

bool drop_all_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias) {
    return run_script_command(kDropAll, mode, session, token, context, alias, drop_all_command);
}

bool restore_frisket_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kRestoreFrisket, mode, session, token, context, alias, restore_frisket_command);
}

namespace {

// A token is written only once the string has parsed and nothing else follows on the line, so a
// malformed line emits nothing. The buffer holds a length byte and up to 255 characters.
bool compile_floating_select_line(const script_call& call) {
    char** cursor = call.cursor();
    unsigned char text[256] = {};
    if (!parse_string_arg(cursor, text) || !expect_end_of_line(cursor)) return false;
    session_put_pstring_command(call.session, kSelectByPathCommand, text);
    return true;
}

// The text must fill the token exactly as written.
bool read_floating_select_text(const script_call& call, unsigned char* text) {
    if (call.session == nullptr || session_get_pstring(call.session, text) != session_read_ok) return false;
    return call.token->length == kScriptTokenHeaderSize + pstring_payload_size(text[0]);
}

bool print_floating_select_token(const script_call& call) {
    // One byte more than a full Pascal string needs: length byte, 255 characters and a final zero.
    unsigned char text[257] = {};
    if (!read_floating_select_text(call, text)) return false;
    // The longest line takes 275 bytes: 16 for the name and space, 2 quotes, 255 characters, the
    // newline and the terminating zero.
    char line[300];
    std::snprintf(line, sizeof line, "floating_select \"%.*s\"\n", text[0],
                  reinterpret_cast<const char*>(text + 1));
    print_script_line(line);
    return true;
}

bool execute_floating_select_token(const script_call& call) {
    unsigned char text[257] = {};
    if (!read_floating_select_text(call, text)) return false;
    // The length byte sets the extent of the path, and the string object supplies the terminator
    // that select_layers_by_path gets through c_str.
    const std::string path(reinterpret_cast<const char*>(text + 1), text[0]);
    if (!select_layers_by_path(path.c_str())) return false;
    // Reached only after a successful selection, and given the original length-prefixed text, so a
    // replay gets the same path.
    record_pstring_command(kSelectByPathCommand, text);
    return true;
}

// Unlike the other commands here it needs a document but no current layer, because choosing one
// may be the very point of the call.
constexpr script_command kFloatingSelect{.number = kSelectByPathCommand,
                                         .flags = opcode_needs_document,
                                         .names = {"floating_select"},
                                         .layout = {token_at_least, 2},
                                         .compile = compile_floating_select_line,
                                         .print = print_floating_select_token,
                                         .execute = execute_floating_select_token};

} // namespace

bool floating_select_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kFloatingSelect, mode, session, token, context, alias, floating_select_command);
}
