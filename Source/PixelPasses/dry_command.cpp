/*
 * Dries or diffuses the wet paint of one picture, chosen afresh by wet_paint_target whenever a
 * command runs. Script play goes from a public handler through run_script_command to an execute
 * function that calls the paint's engine. The menu path, diffuse_wet_paint_step, shares
 * diffuse_target with the script but wraps it in an undo step and then records the token.
 */
#include "PixelPasses/dry_command.h"

#include "Base/brush_control_values.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Pictures/picture.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_steps.h"

namespace {

constexpr uint16_t kDryOpcode = 65, kDiffuseOpcode = 153;
constexpr uint16_t kNeedsDocument = 2;

void diffuse_target(picture* target) {
    target->wet_paint->PostDiffuse(target, current_canvas,
                                   general_prefs.u8(prefs_offset::preserve_transparency) != 0);
}

// Both plays: nothing without a document or wet paint, and success.
bool execute_dry(const script_call&) {
    picture* target = wet_paint_target(current_canvas);
    if (target && target->wet_paint)
        target->wet_paint->DryAll(target, static_cast<uint32_t>(g_wet_fringe_amount));
    return true;
}

bool execute_diffuse(const script_call&) {
    picture* target = wet_paint_target(current_canvas);
    if (target && target->wet_paint) diffuse_target(target);
    return true;
}

// A bare token: the opcode alone, its line the name alone.
constexpr script_command bare_command(uint16_t opcode, const char* name, script_mode_proc execute) {
    return script_command{.number = static_cast<int16_t>(opcode),
                          .flags = kNeedsDocument,
                          .names = {name, nullptr},
                          .layout = {token_exactly, 0},
                          .compile = compile_opcode_at_line_end,
                          .print = print_name_alone,
                          .execute = execute};
}

constexpr script_command kDryCommand = bare_command(kDryOpcode, "dry", execute_dry);
constexpr script_command kDiffuseCommand = bare_command(kDiffuseOpcode, "diffuse", execute_diffuse);

constexpr script_command_handler kHandlers[] = {dry_command, diffuse_command};

} // namespace

picture* wet_paint_target(canvas* c) {
    if (c == nullptr) return nullptr;
    // The canvas is itself a picture, so either branch gives something with a wet_paint field;
    // that field may be null, and callers test it before use.
    return c->current_layer ? c->current_layer : c;
}

bool dry_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t alias) {
    // The last argument is this very function, so a handler copied from this one must name itself
    // there.
    return run_script_command(kDryCommand, mode, session, token, context, alias, dry_command);
}

bool diffuse_command(int16_t mode, script_session* session, script_token* token, void* context,
                     int32_t alias) {
    return run_script_command(kDiffuseCommand, mode, session, token, context, alias, diffuse_command);
}

std::span<const script_command_handler> wet_paint_script_handlers() {
    return kHandlers;
}

void record_dry_command() {
    record_command(kDryOpcode);
}

bool diffuse_wet_paint_step() {
    canvas* c = current_canvas;
    picture* target = wet_paint_target(c);
    // Tested before any undo step is opened: paint that is already dry would otherwise leave a
    // step and a recorded token for a command that changed nothing.
    if (target == nullptr || target->wet_paint == nullptr || target->wet_paint->AllDry()) return false;
    // The undo call follows the target and must come before diffuse_target, since the step has to
    // hold the picture from before the paint spreads.
    if (target == c)
        begin_undo_rect(c, &c->bounds, kDiffuseOpcode);
    else
        begin_layer_undo_for(c, target, nullptr, false, kDiffuseOpcode);
    diffuse_target(target);
    commit_undo_record();
    record_command(kDiffuseOpcode);
    return true;
}
