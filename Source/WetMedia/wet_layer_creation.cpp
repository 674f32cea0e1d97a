#include "WetMedia/wet_layer_creation.h"

#include "Base/current_document.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Scripts/script_registry.h"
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

bool create_new_liquid_ink_layer_command(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("create_new_liquid_ink_layer", create_new_liquid_ink_layer_command);
        register_script_opcode(kNewLiquidInkLayerCommand, create_new_liquid_ink_layer_command,
                               opcode_needs_document);
        return true;
    case script_mode_compile: {
        char** cursor = static_cast<char**>(context);
        if (cursor == nullptr || !expect_end_of_line(cursor)) return false;
        const script_token header{static_cast<uint16_t>(kNewLiquidInkLayerCommand), 0,
                                  kScriptTokenHeaderSize};
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        return true;
    }
    default:
        break;
    }
    if (token == nullptr || token->length != kScriptTokenHeaderSize) return false;
    if (mode == script_mode_print)
        print_script_line("create_new_liquid_ink_layer\n");
    else if (mode == script_mode_execute)
        return add_new_liquid_ink_layer();
    return true;
}

// A plain pixel layer needs no conversion; shapes, text and transformed layers cannot be rendered into
// pixels yet.
bool commit_layers(picture* layer) {
    return layer && layer->kind == picture_kind_pixel && layer->transform_state <= 0;
}

// The question is not asked yet: the layer stays as it is, as if the user had declined.
bool confirm_commit_layer(picture*) {
    return false;
}
