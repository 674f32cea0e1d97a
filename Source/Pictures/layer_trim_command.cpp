/*
 * Trims the current layer as one undoable, recordable step, and puts the same function behind the
 * script word trim. The undo record is opened before the layer is touched; then come the trim, the
 * redraw of the old area, the recording and the update of the layer controls.
 */
#include "Pictures/layer_trim_command.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/layer_trim.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_named_commands.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

void trim_current_layer() {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    picture* layer = c->current_layer;
    if (layer->kind == picture_kind_shape) return;
    if (!begin_undo_record(c, undo_kind_canvas_size, kTrimCommand, false)) {
        report_error(message_no_memory_for_undo);
        return;
    }
    // Taken before the trim can change the bounds, so that the redraw covers the place the layer
    // filled until then.
    const Rect before = layer->bounds;
    trim_layer(layer);
    invalidate_canvas_rect(c, &before);
    record_trim_command();
    update_layer_controls(true);
}

namespace {

constexpr script_command kTrim{.number = kTrimCommand,
                               .flags = opcode_needs_document | opcode_needs_layer,
                               .names = {"trim"},
                               .layout = {token_exactly, 0},
                               .compile = compile_opcode_alone,
                               .print = print_name_alone,
                               .execute = [](const script_call&) {
                                   // Success is reported even when no trim took place, as with a
                                   // shape layer.
                                   trim_current_layer();
                                   return true;
                               }};

} // namespace

bool trim_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    return run_script_command(kTrim, mode, session, token, context, alias, trim_command);
}
