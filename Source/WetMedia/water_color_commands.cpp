/*
 * Binds five script commands to watercolour layer operations through one constant table, and runs
 * a single diffusion step with its redraw. The execute functions ignore their call record and
 * report true even when the operation found nothing to do. The diffuse command shares
 * diffuse_current_water_color with callers that hold no script call.
 */
#include "WetMedia/water_color_commands.h"

#include "Base/current_document.h"
#include "Pictures/canvas_invalidation.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/script_command.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"

namespace {

bool execute_create(const script_call&) {
    add_water_color_layer();
    return true;
}
bool execute_dry(const script_call&) {
    dry_water_color();
    return true;
}
bool execute_wet_entire(const script_call&) {
    wet_entire_water_color();
    return true;
}
bool execute_load_background(const script_call&) {
    load_background_into_water_color(true);
    return true;
}
bool execute_diffuse(const script_call&) {
    diffuse_current_water_color();
    return true;
}

constexpr script_command water_color_row(int16_t number, const char* name, script_mode_proc execute) {
    return script_command{.number = number,
                          .flags = opcode_needs_document,
                          .names = {name, nullptr},
                          .layout = {token_exactly, 0},
                          .compile = compile_opcode_at_line_end,
                          .print = print_name_alone,
                          .execute = execute};
}

constexpr script_command kCommands[] = {
    water_color_row(307, "create_new_water_color_layer", execute_create),
    water_color_row(321, "dry_water_color_layer", execute_dry),
    water_color_row(322, "wet_entire_water_color_layer", execute_wet_entire),
    water_color_row(323, "load_background_into_water_color_layer", execute_load_background),
    water_color_row(324, "diffuse_water_color_layer", execute_diffuse),
};

} // namespace

std::span<const script_command_handler> wet_media_script_handlers() {
    return script_command_handlers<kCommands>::list();
}

void diffuse_current_water_color() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    water_color_layer* layer = as_water_color_layer(c->current_layer);
    if (layer == nullptr) return;
    Rect r;
    // A dry layer makes the step return false, and then nothing is rendered or invalidated.
    if (!diffuse_water_color_step(layer, &r)) return;
    render_water_color_rect(layer, &r, false);
    // The step's area is in layer coordinates and the canvas wants its own, so the layer's origin
    // is added: with origin_h 10, layer column 5 is shown at canvas column 15.
    const Rect shown = rect_offset(r, layer->origin_h, layer->origin_v);
    invalidate_canvas_rect(c, &shown);
}
