#include "PixelPasses/fade.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Color/layer_combine.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/liquid_ink_layer.h"

fade_params fade_kept;

namespace {

constexpr uint16_t kFadeOpcode = 36;
constexpr uint16_t kFadeOpcodeFlags = 0x42;
constexpr int16_t kFadeDialog = 26, kFadePreviewItem = 3, kFadeSliderItem = 4;
constexpr int16_t kFadeCatalogueEntry = 84, kFadeNamedCommand = 131;
constexpr int16_t kFadeProgressTitle = 99;
constexpr int16_t kFadeSliderTitles = 2, kFadeAmountTitle = 64;
constexpr int16_t kFadeAmountName = 104;
constexpr int32_t kFadeSliderFull = 0x10000;
constexpr uint32_t kDryWetPixel = 0x00FFFFFFu;

constexpr effect_field kFadeFields[] = {
    {.kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(fade_params, amount),
     .script_low = 0,
     .script_high = 100,
     .format = "%d",
     .name_item = kFadeAmountName,
     .describe = [](int16_t name, int32_t at) { describe_short_range_param(name, at, 1, 0); },
     .initial = 50},
};

// What a fade of the newest step works on.
struct fade_step {
    undo_record* record = nullptr;
    picture* pic = nullptr;
    bool watercolour = false;
    bool layer = false;
    IPictureDatabase* saved = nullptr;
    IPictureDatabase* live = nullptr;
};

bool newest_fade_step(fade_step* out) {
    undo_record* r = newest_undo_record();
    if (current_canvas == nullptr || !fadeable_step(r) || r->target == nullptr) return false;
    fade_step s;
    s.record = r;
    s.pic = r->target;
    s.layer = r->layer_snapshot != 0;
    s.watercolour = s.layer && s.pic->kind == picture_kind_water_color;
    s.saved = slot_database(s.watercolour ? r->wet_copy : r->image_copy);
    s.live = slot_database(s.watercolour ? s.pic->wet_plane : s.pic->image_plane);
    if (s.saved == nullptr || s.live == nullptr || s.saved->tiles_across != s.live->tiles_across ||
        s.saved->tiles_down != s.live->tiles_down)
        return false;
    *out = s;
    return true;
}

// One present pixel toward its saved one.
uint32_t fade_pixel(const fade_step& s, uint32_t present, uint32_t saved, uint32_t weight) {
    if (s.watercolour) {
        if (present == kDryWetPixel) return present;
        return (present & 0xFF000000u) | blend_rgb(present, saved, weight);
    }
    if (s.layer) return blend_argb(present, saved, weight);
    return (present & 0xFF000000u) | blend_rgb(present, saved, weight);
}

// ---- the dialog ----

struct fade_dialog_state {
    WindowPtr dialog = nullptr;
    custom_slider* slider = nullptr;
    int32_t value = 0;
    int16_t* amount = nullptr;
    fade_step step{};
};
fade_dialog_state g_fade;

int16_t amount_of_slider(int32_t value) {
    return int16_t(std::clamp<int32_t>((value * 100 + 0x8000) >> 16, 0, 100));
}

// The preview's window of the area, each present pixel blended toward the step's saved one.
void fade_preview_rows(double fraction) {
    const effect_preview_record& p = effect_preview();
    if (p.source_picture == nullptr) return;
    const Rect area = get_preview_rects();
    const int32_t width = area.right - area.left;
    uint32_t* row = update_effect_preview();
    if (row == nullptr || width <= 0) return;
    std::vector<uint32_t> saved;
    try {
        saved.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        return;
    }
    set_cursor_by_id(cursor_watch, false);
    const uint32_t weight = fade_weight(fraction);
    const fade_step& s = g_fade.step;
    uint32_t* at = row;
    int16_t rows = 0;
    for (int16_t v = area.top; v < area.bottom; ++v, ++rows) {
        s.saved->pb_get_combined(s.live, v, area.left, int16_t(width), saved.data());
        for (int32_t i = 0; i < width; ++i) {
            if (s.watercolour && at[i] == 0) continue;
            const uint32_t was = s.watercolour && saved[size_t(i)] == 0 ? kDryWetPixel : saved[size_t(i)];
            at[i] = fade_pixel(s, at[i], was, weight);
        }
        at += finish_preview_row(at, int16_t(width));
    }
    composite_effect_preview(at, rows);
    set_cursor_by_id(cursor_arrow, false);
}

void render_fade_preview() {
    if (g_fade.amount != nullptr) fade_preview_rows(*g_fade.amount / 100.0);
    draw_effect_preview();
}

void fade_amount_changed() {
    if (g_fade.amount == nullptr) return;
    *g_fade.amount = amount_of_slider(g_fade.value);
    render_fade_preview();
}

void fade_item_proc(WindowPtr dialog, int16_t item) {
    if (dialog != g_fade.dialog) return;
    saved_port keep;
    set_port(dialog);
    if (item == kFadeSliderItem && g_fade.slider != nullptr) sync_slider(g_fade.slider);
    if (item == kFadePreviewItem) render_fade_preview();
}

void close_fade_dialog() {
    if (g_fade.slider != nullptr) list_remove_and_free(as_node(g_fade.slider));
    close_effect_preview();
    if (g_fade.dialog != nullptr) close_dialog(g_fade.dialog);
    set_modal_menu_state(false);
    update_last_effect_items();
    g_fade = fade_dialog_state{};
}

// ---- the effect ----

fade_params& fade_params_of(void* p) {
    return *static_cast<fade_params*>(p);
}

bool fade_ready(effect_run) {
    fade_step s;
    return newest_fade_step(&s);
}

// The amount held to 0..100.
bool check_fade(void* p) {
    fade_params& f = fade_params_of(p);
    f.amount = std::clamp<int16_t>(f.amount, 0, 100);
    return true;
}

// The dialog over the newest step's picture and the area it changed.
bool fade_dialog_run(void* p) {
    fade_step s;
    Rect area{};
    if (!newest_fade_step(&s) || !fade_area(&area)) return false;
    if (s.layer) area = rect_offset(area, int16_t(-s.pic->origin_h), int16_t(-s.pic->origin_v));
    return fade_dialog(s.pic, area, &fade_params_of(p).amount);
}

bool fade_apply(const void* p, effect_run) {
    return apply_fade(static_cast<const fade_params*>(p)->amount / 100.0);
}

} // namespace

const effect_declaration fade_effect{
    .guid = kGuidEditFade,
    .catalogue_position = kFadeCatalogueEntry,
    .named_command = kFadeNamedCommand,
    .opcode = kFadeOpcode,
    .opcode_flags = kFadeOpcodeFlags,
    .script_name = "fade",
    .dialog = kFadeDialog,
    .preview_item = kFadePreviewItem,
    .target = effect_target::document,
    .fields = kFadeFields,
    .kept = &fade_kept,
    .params_size = sizeof(fade_params),
    .form = effect_engine_form::apply,
    .apply = fade_apply,
    .hooks = {.run = fade_dialog_run},
    .check = check_fade,
    .ready = fade_ready,
    .hold_range = true,
};

bool fadeable_step(const undo_record* r) {
    if (r == nullptr || r->kind != undo_kind_pixels || r->mask != nullptr || r->plane_subset) return false;
    if (!r->layer_snapshot || r->fade_any_size) return true;
    const picture* pic = r->target;
    return pic != nullptr && r->rows == pic->height && r->columns == pic->width;
}

void fade_last_step() {
    (void)run_effect(fade_effect, effect_run::menu, nullptr);
}

bool fade_area(Rect* out) {
    fade_step s;
    canvas* c = current_canvas;
    if (!newest_fade_step(&s)) return false;
    Rect r = s.saved->GetUndoneRect();
    if (r.right <= r.left || r.bottom <= r.top) return false;
    if (s.layer) r = rect_offset(r, s.pic->origin_h, s.pic->origin_v);
    const Rect clipped = rect_intersection_of_edges(r, Rect{0, 0, c->height, c->width});
    if (rect_is_empty(clipped)) return false;
    *out = clipped;
    return true;
}

bool fade_dialog(picture* pic, const Rect& area, int16_t* amount) {
    fade_step s;
    if (pic == nullptr || amount == nullptr || !newest_fade_step(&s)) return false;
    set_cursor_by_id(cursor_arrow, false);
    WindowPtr dialog = open_centered_dialog(kFadeDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return false;
    g_fade = fade_dialog_state{dialog, nullptr, 0, amount, s};
    set_dialog_item(dialog, kFadePreviewItem, user_item, fade_item_proc, nullptr);
    const Rect box = dialog_item_box(dialog, kFadePreviewItem);
    if (!open_effect_preview(dialog, pic, &area, &box, 1, 0)) {
        close_dialog(dialog);
        g_fade = fade_dialog_state{};
        return false;
    }
    g_fade.value = int32_t((int64_t(*amount) * kFadeSliderFull) / 100);
    unsigned char title[256] = {};
    get_indexed_pstring(title, kFadeSliderTitles, kFadeAmountTitle);
    g_fade.slider = new_dialog_percent_slider(dialog, kFadeSliderItem, title, kFadeSliderFull, &g_fade.value,
                                              fade_amount_changed, kFadeSliderFull / 100);
    if (g_fade.slider == nullptr) {
        report_error(message_out_of_memory);
        close_fade_dialog();
        return false;
    }
    set_dialog_item(dialog, kFadeSliderItem, user_item, fade_item_proc, nullptr);
    const int16_t remembered = *amount;
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        if (item == fade_effect.cancel_item) break;
        if (item == fade_effect.ok_item) {
            *amount = amount_of_slider(g_fade.value);
            accepted = true;
            break;
        }
        if (item == kFadeSliderItem && event.kind == mouse_down_event) {
            saved_port keep;
            set_port(dialog);
            Point local = event.where;
            global_to_local(&local);
            if (!point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), g_fade.slider))
                continue;
            track_slider(g_fade.slider, local);
            *amount = amount_of_slider(g_fade.value);
            render_fade_preview();
        } else if (item == kFadePreviewItem && event.kind == mouse_down_event) {
            track_effect_preview(&event);
        }
    }
    if (!accepted) *amount = remembered;
    close_fade_dialog();
    return accepted;
}

uint32_t fade_weight(double fraction) {
    return uint32_t(std::trunc(std::clamp(fraction, 0.0, 1.0) * 65535.0 + 0.5));
}

bool apply_fade(double fraction) {
    fade_step s;
    canvas* c = current_canvas;
    if (!newest_fade_step(&s) || !(fraction >= 0 && fraction <= 1)) return false;
    const uint32_t weight = fade_weight(fraction);
    set_cursor_by_id(cursor_watch, false);
    const int32_t across = s.saved->tiles_across, down = s.saved->tiles_down;
    int32_t marked = 0;
    for (int32_t i = 0; i < across * down; ++i)
        if (s.saved->GetTileControl(i)->IsUndone()) ++marked;
    // Each blended tile's pixels as they were, so that a tile that cannot be had puts every one back.
    std::vector<std::pair<int32_t, std::vector<uint32_t>>> before;
    bool failed = false;
    {
        scoped_progress progress(kFadeProgressTitle);
        int32_t done = 0;
        for (int32_t row = 0; row < down && !failed; ++row)
            for (int32_t column = 0; column < across && !failed; ++column) {
                const int32_t index = column + row * across;
                if (!s.saved->GetTileControl(index)->IsUndone()) continue;
                ITile* present = s.live->load_tile(int16_t(column), int16_t(row), true, false);
                if (present == nullptr || present->GetData() == nullptr) {
                    failed = true;
                    break;
                }
                present->Lock();
                ITile* saved = s.saved->load_tile(int16_t(column), int16_t(row), false, false);
                present->Unlock();
                if (saved == nullptr || saved->GetData() == nullptr) {
                    failed = true;
                    break;
                }
                uint32_t* p = present->GetData();
                const uint32_t* q = saved->GetData();
                try {
                    before.emplace_back(index, std::vector<uint32_t>(p, p + kRipTileWords));
                } catch (const std::bad_alloc&) {
                    failed = true;
                    break;
                }
                for (int32_t i = 0; i < kRipTileWords; ++i)
                    p[i] = fade_pixel(s, p[i], q[i], weight);
                ++done;
                (void)set_progress(uint16_t(std::min<int64_t>(int64_t(done - 1) * 65536 / marked, 0xFFFF)),
                                   false);
            }
    }
    if (failed) {
        for (auto& [index, pixels] : before) {
            ITile* tile = s.live->load_tile(int16_t(index % across), int16_t(index / across), true, false);
            if (tile != nullptr && tile->GetData() != nullptr)
                std::memcpy(tile->GetData(), pixels.data(), sizeof(uint32_t) * pixels.size());
        }
        set_cursor_by_id(cursor_arrow, false);
        report_error(message_out_of_memory);
        return false;
    }
    if (s.layer && s.pic->kind == picture_kind_liquid_ink) (void)render_liquid_ink_rect(s.pic, nullptr);
    set_cursor_by_id(cursor_arrow, false);
    const Rect whole{0, 0, c->height, c->width};
    if (s.pic == static_cast<picture*>(c))
        invalidate_canvas_rect(c, &whole);
    else
        invalidate_layer_area(c, s.pic);
    return true;
}
