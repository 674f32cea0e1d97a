#include "WetMedia/wet_layer_creation.h"

#include "Base/current_document.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "WetMedia/liquid_ink_layer.h"

namespace {

constexpr int16_t kNewLiquidInkLayerCommand = 308;

void record_new_liquid_ink_layer() {
    const script_token header{static_cast<uint16_t>(kNewLiquidInkLayerCommand), 0, kScriptTokenHeaderSize};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
}

} // namespace

// Watercolour layers have no wet planes or renderer yet, so none can be made; callers refuse the stroke
// instead of painting wet media onto another layer kind.
bool add_water_color_layer(int, int) {
    return false;
}

// The liquid ink brushes have no ink renderer yet: a stroke of one is refused rather than given a layer
// whose ink would never show.
bool add_liquid_ink_layer(int, int) {
    return false;
}

bool add_new_liquid_ink_layer() {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    picture* layer = new_liquid_ink_layer(c, Rect{0, 0, c->height, c->width});
    if (layer == nullptr) return false;
    add_new_layer(c, layer, true, kNewLiquidInkLayerCommand, record_new_liquid_ink_layer);
    return true;
}

namespace {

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
    .execute = [](const script_call&) { return add_new_liquid_ink_layer(); }};

} // namespace

bool create_new_liquid_ink_layer_command(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t alias) {
    return run_script_command(kCreateNewLiquidInkLayer, mode, session, token, context, alias,
                              create_new_liquid_ink_layer_command);
}

// A plain pixel layer needs no conversion; shapes, text and transformed layers cannot be rendered into
// pixels yet.
bool commit_layers(picture* layer) {
    return layer && layer->kind == picture_kind_pixel && layer->transform_mode <= 0;
}

// The question is not asked yet: the layer stays as it is, as if the user had declined.
bool confirm_commit_layer(picture*) {
    return false;
}
