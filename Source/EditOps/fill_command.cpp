#include "EditOps/fill_command.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "EditOps/fill_painting.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "Effects/effect_dialog.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Selections/clipboard_sync.h"

fill_params fill_kept;

namespace {

constexpr int16_t kFillDialog = 222, kFillFirstSource = 3, kFillCloneSource = 5;
constexpr int16_t kFillSliderItem = 7, kFillPreviewItem = 8;
constexpr int16_t kFillUndoCommand = 48;
constexpr uint16_t kOpacFill3Opcode = 145;
constexpr int16_t kFillSliderTitles = 2, kFillOpacityTitle = 59;
constexpr int16_t kFillCatalogueEntry = 85, kFillNamedCommand = 134;
// The parameter walk's names: the source as a choice of four, whose texts follow its name, and the opacity.
constexpr int16_t kSourceName = 99, kSourceChoices = 4, kOpacityName = 108;

constexpr effect_field kFillFields[] = {
    {.keyword = "with",
     .kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(fill_params, source),
     .script_low = 0,
     .script_high = 255,
     .format = "%d",
     .name_item = kSourceName,
     .describe = [](int16_t name, int32_t at) { describe_choice_param(name, at, kSourceChoices); },
     .dialog_low = fill_source_color,
     .dialog_high = fill_source_clone,
     .dialog_item = kFillFirstSource,
     .control = field_control::radio_group},
    {.keyword = "opacity",
     .kind = field_kind::extended_value,
     .storage = field_storage::f64,
     .offset = offsetof(fill_params, opacity),
     .script_low = 0,
     .script_high = 1,
     .format = "%8.5f",
     .name_item = kOpacityName,
     .describe = [](int16_t name, int32_t at) { describe_real_range_param(name, at, 0.0, 1.0, 0, 0, 0); },
     .label_list = kFillSliderTitles,
     .label = kFillOpacityTitle,
     .dialog_low = 0,
     .dialog_high = 1,
     .initial = 1,
     .dialog_item = kFillSliderItem,
     .control = field_control::percent_slider},
};

fill_params& params_of(void* p) {
    return *static_cast<fill_params*>(p);
}

// The dialog shows the bucket's Fill With source.
void gather_fill(void* p) {
    params_of(p).source = g_paint_bucket.fill_source;
}

// A source the fill does not know, or the clone source when there is none (neither a document nor the
// pattern), fills with the colour; an opacity that is no number is refused, others are held to 0..1.
bool check_fill(void* p) {
    fill_params& f = params_of(p);
    if (std::isnan(f.opacity)) return false;
    f.opacity = std::clamp(f.opacity, 0.0, 1.0);
    if (f.source < fill_source_color || f.source > fill_source_weave ||
        (f.source == fill_source_clone && clone_source == nullptr))
        f.source = fill_source_color;
    return true;
}

// The source that ran becomes the bucket's, and its palette shows it.
void keep_fill(const void* p) {
    const int16_t source = static_cast<const fill_params*>(p)->source;
    if (g_paint_bucket.fill_source == source) return;
    g_paint_bucket.fill_source = source;
    set_element_short_value(kElementFillWith, source, false);
    redraw_element(kElementFillPreview, false);
}

// Without a clone source its button is off, and a clone fill shows as the colour.
void fill_dialog_opened(void* dialog, void* p) {
    if (clone_source != nullptr) return;
    set_dialog_item_enabled(static_cast<WindowPtr>(dialog), kFillCloneSource, false);
    if (params_of(p).source == fill_source_clone) {
        params_of(p).source = fill_source_color;
        show_effect_field(fill_effect, 0);
    }
}

bool prepare_fill(const effect_area_call& call, void**) {
    prepare_bucket_fill(call.target, current_canvas);
    g_fill_region.fill_color = primary_color() & 0x00ffffffu;
    if (!call.area) return true;
    const int16_t source = static_cast<const fill_params*>(call.params)->source;
    // Through a selection that is no plain rectangle the gradient runs over the selected pixels alone.
    uint8_t rectangular = 0;
    if (current_canvas && canvas_has_selection(current_canvas, &rectangular) && !rectangular)
        prepare_fill_source_through_selection(source, *call.area);
    else
        prepare_fill_source(source, *call.area);
    return true;
}

// 32-bit top byte mask value, then red, green, blue: the fill source's row at the target's place on the
// canvas; the old pixels are not read.
bool fill_row(const effect_row_call& call) {
    const auto& p = *static_cast<const fill_params*>(call.params);
    const bool on_canvas = call.target == static_cast<const picture*>(g_fill_region.doc);
    const int32_t ov = on_canvas ? 0 : call.target->origin_v, oh = on_canvas ? 0 : call.target->origin_h;
    make_fill_source_row(p.source, call.y + ov, call.x + oh, call.width, call.out);
    return true;
}

} // namespace

const effect_declaration fill_effect{
    .guid = kGuidFill,
    .catalogue_position = kFillCatalogueEntry,
    .named_command = kFillNamedCommand,
    .opcode = kOpacFill3Opcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "opac_fill_3",
    .dialog = kFillDialog,
    .preview_item = kFillPreviewItem,
    .target = effect_target::pixels_or_mask,
    .undo_command = kFillUndoCommand,
    .last_effect = true,
    .fields = kFillFields,
    .kept = &fill_kept,
    .params_size = sizeof(fill_params),
    .form = effect_engine_form::rows,
    .prepare = prepare_fill,
    .rows = fill_row,
    .hooks = {.opened = fill_dialog_opened},
    .amount_field = 1,
    .check = check_fill,
    .gather = gather_fill,
    .keep = keep_fill,
    .hold_range = true,
};

void checkerboard_fill(picture* pic, int16_t plane, uint32_t a, uint32_t b, int16_t n) {
    if (pic == nullptr || n < 1) return;
    for (int32_t y = 0; y < pic->height; ++y)
        for (int32_t x = 0; x < pic->width; ++x) {
            const bool u = ((x + 1) / n) % 2 == 1, v = ((y + 1) / n) % 2 == 1;
            put_plane_pixel(pic, plane, static_cast<int16_t>(x), static_cast<int16_t>(y), u == v ? a : b);
        }
}
