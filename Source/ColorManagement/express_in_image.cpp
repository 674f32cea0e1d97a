#include "ColorManagement/express_in_image.h"

#include <cmath>
#include <cstddef>

#include "Base/command_guids.h"
#include "Base/opcode_flags.h"
#include "ColorManagement/gradient_record.h"
#include "Controls/effect_preview.h"

express_in_image_params express_in_image_kept;

namespace {

constexpr int16_t kExpressDialog = 38, kExpressPreviewItem = 3, kExpressBiasItem = 4;
constexpr int16_t kSliderTitles = 2, kBiasTitle = 101;
constexpr int16_t kBiasName = 134;
constexpr int16_t kExpressCatalogueEntry = 137, kExpressNamedCommand = 129;
constexpr uint16_t kExpressOpcode = 148, kLegacyOpcode = 125;

constexpr effect_field kExpressFields[] = {
    {.keyword = "bias",
     .kind = field_kind::extended_value,
     .storage = field_storage::f64,
     .offset = offsetof(express_in_image_params, bias),
     .script_low = 0,
     .script_high = 1,
     .format = "%8.5f",
     .name_item = kBiasName,
     .label_list = kSliderTitles,
     .label = kBiasTitle,
     .dialog_low = 0,
     .dialog_high = 1,
     .dialog_item = kExpressBiasItem,
     .control = field_control::real_slider,
     .slider_step = 1.0 / 256},
};

// The gradient the rows read: the default one when there is none; nothing to express without either.
bool prepare_ramp(const effect_area_call&, void**) {
    load_default_gradient();
    if (current_gradient.record.empty()) return false;
    build_gradient_ramp();
    return current_gradient.ramp_built;
}

bool express_row(const effect_row_call& call) {
    const double bias = static_cast<const express_in_image_params*>(call.params)->bias;
    const int32_t b = int32_t(bias * 65536.0);
    const uint32_t* in = call.rows[0];
    for (int32_t i = 0; i < call.width; ++i)
        call.out[i] = (in[i] & 0xff000000u) | current_gradient.ramp[size_t(express_in_image_index(in[i], b))];
    return true;
}

bool legacy_row(const effect_row_call& call) {
    const uint32_t* in = call.rows[0];
    for (int32_t i = 0; i < call.width; ++i)
        call.out[i] =
            (in[i] & 0xff000000u) | current_gradient.ramp[size_t(express_in_image_legacy_index(in[i]))];
    return true;
}

// The preview shows the gradient as it is now: the ramp it showed is no longer news.
void express_dialog_opened(void*, void*) {
    current_gradient.ramp_rebuilt = false;
}

// While the dialog is up the gradient may change (the Gradients palette, the colours of a gradient of the
// current colours): the ramp is made again and the preview follows. The event is left to the dialog.
bool express_dialog_event(void*, event_record*, int16_t*, void*) {
    if (current_gradient.record.empty()) return false;
    build_gradient_ramp();
    if (current_gradient.ramp_rebuilt) {
        current_gradient.ramp_rebuilt = false;
        invalidate_effect_preview();
    }
    return false;
}

// A bias that is no number is refused; the others are held to 0..1.
bool check_bias(void* p) {
    double& bias = static_cast<express_in_image_params*>(p)->bias;
    if (std::isnan(bias)) return false;
    bias = bias < 0 ? 0 : bias > 1 ? 1 : bias;
    return true;
}

} // namespace

int32_t express_in_image_index(uint32_t pixel, int32_t bias) {
    const int32_t s =
        int32_t((pixel >> 16) & 0xff) * 30 + int32_t((pixel >> 8) & 0xff) * 59 + int32_t(pixel & 0xff) * 11;
    const int32_t o = int32_t(int64_t(s) * 65536 / 25500); // 0..65536
    return bias == 0 ? o >> 4 : ((o + bias) & 0xffff) >> 4;
}

int32_t express_in_image_legacy_index(uint32_t pixel) {
    // 0.30, 0.59 and 0.11 in 16.32 fixed point; the sum times 4096 / 255.
    constexpr int64_t kRed = 1288490189, kGreen = 2534030705, kBlue = 472446403;
    const int64_t s = int64_t((pixel >> 16) & 0xff) * kRed + int64_t((pixel >> 8) & 0xff) * kGreen +
                      int64_t(pixel & 0xff) * kBlue;
    return int32_t((s * 4096 / 255) >> 32) & 0x1fff;
}

const effect_declaration express_in_image_effect{
    .guid = kGuidSurfaceControlExpressInImage,
    .catalogue_position = kExpressCatalogueEntry,
    .named_command = kExpressNamedCommand,
    .opcode = kExpressOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "new_express_in_image",
    .dialog = kExpressDialog,
    .preview_item = kExpressPreviewItem,
    .target = effect_target::layer_pixels,
    .undo_command = int16_t(kExpressOpcode),
    .last_effect = true,
    .needs_document = true,
    .fields = kExpressFields,
    .kept = &express_in_image_kept,
    .params_size = sizeof(express_in_image_params),
    .form = effect_engine_form::rows,
    .prepare = prepare_ramp,
    .rows = express_row,
    .hooks = {.opened = express_dialog_opened, .event = express_dialog_event},
    .check = check_bias,
};

// Played only: no menu row, no dialog.
const effect_declaration express_in_image_legacy_effect{
    .opcode = kLegacyOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "express_in_image",
    .target = effect_target::layer_pixels,
    .undo_command = int16_t(kLegacyOpcode),
    .params_size = 0,
    .form = effect_engine_form::rows,
    .prepare = prepare_ramp,
    .rows = legacy_row,
};
