/*
 * Blends the newest undo step's changed pixels back toward the pixels that step saved, by an
 * amount from 0 to 100 percent. The lookup of the step is shared: readiness, dialog, preview and
 * engine call it afresh and give up when it fails. The dialog path turns the step's changed
 * rectangle into picture coordinates and previews on rows of its own, while the engine writes the
 * picture's tiles in place. Both turn the amount into one 16-bit weight and use the same pixel
 * blend, with the weight rising toward the saved pixel.
 */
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
#include "Color/color_blend.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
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
constexpr uint32_t kDryWetPixel = 0x00FFFFFFu;

// The dialog's slider shows the amount as a percentage, a hundredth of its track a step.
constexpr effect_field kFadeFields[] = {
    {.kind = field_kind::short_value,
     .storage = field_storage::i16,
     .offset = offsetof(fade_params, amount),
     .script_low = 0,
     .script_high = 100,
     .format = "%d",
     .name_item = kFadeAmountName,
     .describe = [](int16_t name, int32_t at) { describe_short_range_param(name, at, 1, 0); },
     .label_list = kFadeSliderTitles,
     .label = kFadeAmountTitle,
     .dialog_low = 0,
     .dialog_high = 100,
     .initial = 50,
     .dialog_item = kFadeSliderItem,
     .control = field_control::percent_slider},
};

// What a fade of the newest step works on.
struct fade_step {
    // The pointers are borrowed from the undo record and its picture, and nothing here frees them.
    // They hold only while that record is the newest one, so a fade_step is looked up for one call
    // and not kept.
    undo_record* record = nullptr;
    picture* pic = nullptr;
    bool watercolour = false;
    bool layer = false;
    // The pixels as the step saved them, against the ones now in the picture; only live is written
    // to.
    IPictureDatabase* saved = nullptr;
    IPictureDatabase* live = nullptr;
};

// Fills out only on success. A layer step on a water color picture works on the wet plane and its
// copy, any other step on the image plane and its copy.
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
    // The engine uses one column and row for both databases, so their tile grids must match.
    if (s.saved == nullptr || s.live == nullptr || s.saved->tiles_across != s.live->tiles_across ||
        s.saved->tiles_down != s.live->tiles_down)
        return false;
    *out = s;
    return true;
}

// One present pixel toward its saved one.
uint32_t fade_pixel(const fade_step& s, uint32_t present, uint32_t saved, uint32_t weight) {
    // A dry pixel stays exactly as it is, so fading puts no colour where the wet plane has none.
    // Wet pixels keep their own top byte and only their colour moves.
    if (s.watercolour) {
        if (present == kDryWetPixel) return present;
        return (present & 0xFF000000u) | blend_rgb(present, saved, weight);
    }
    // On other layers the top byte is blended too, so coverage fades along with colour; on the
    // canvas itself it is kept.
    if (s.layer) return blend_argb(present, saved, weight);
    return (present & 0xFF000000u) | blend_rgb(present, saved, weight);
}

// ---- the dialog ----

// The preview's window of the area, each present pixel blended toward the step's saved one.
void fade_preview_rows(const fade_step& s, double fraction) {
    const effect_preview_record& p = effect_preview();
    if (p.source_picture == nullptr) return;
    const Rect area = get_preview_rects();
    const int32_t width = area.right - area.left;
    uint32_t* row = update_effect_preview();
    if (row == nullptr || width <= 0) return;
    std::vector<uint32_t> saved;
    try {
        // Allocated before the watch cursor is set, so this early return has no cursor to put
        // back.
        saved.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        return;
    }
    set_cursor_by_id(cursor_watch, false);
    const uint32_t weight = fade_weight(fraction);
    uint32_t* at = row;
    int16_t rows = 0;
    for (int16_t v = area.top; v < area.bottom; ++v, ++rows) {
        s.saved->pb_get_combined(s.live, v, area.left, int16_t(width), saved.data());
        for (int32_t i = 0; i < width; ++i) {
            // In these preview rows a watercolour pixel of 0 stands for dry. A present one is
            // skipped; a saved one becomes the white dry value, since 0 taken as a colour would
            // pull the blend toward black.
            if (s.watercolour && at[i] == 0) continue;
            const uint32_t was = s.watercolour && saved[size_t(i)] == 0 ? kDryWetPixel : saved[size_t(i)];
            at[i] = fade_pixel(s, at[i], was, weight);
        }
        at += finish_preview_row(at, int16_t(width));
    }
    // By now at points past the last row written, and rows says how many came before it, so the
    // two must advance together in the loop.
    composite_effect_preview(at, rows);
    set_cursor_by_id(cursor_arrow, false);
}

// The bound dialog's preview: the blend by the amount the slider shows.
void render_fade_preview(const effect_declaration&, const void* params, void* context) {
    fade_preview_rows(*static_cast<const fade_step*>(context),
                      static_cast<const fade_params*>(params)->amount / 100.0);
}

// ---- the effect ----

fade_params& fade_params_of(void* p) {
    return *static_cast<fade_params*>(p);
}

// Asks only for a usable step. The dialog also needs a non-empty area, so it can still decline
// after this has said yes.
bool fade_ready(effect_run) {
    fade_step s;
    return newest_fade_step(&s);
}

// The amount held to 0..100.
bool check_fade(void* p) {
    // Corrects instead of refusing: 130 becomes 100 and -5 becomes 0.
    fade_params& f = fade_params_of(p);
    f.amount = std::clamp<int16_t>(f.amount, 0, 100);
    return true;
}

// The dialog over the newest step's picture and the area it changed.
bool fade_dialog_run(void* p) {
    fade_step s;
    Rect area{};
    if (!newest_fade_step(&s) || !fade_area(&area)) return false;
    // fade_area answers in canvas coordinates, but the preview reads the layer's own rows, so the
    // origin is taken off again. With origin_h at -20, a change from 0 to 100 across the layer is
    // -20 to 80 on the canvas, clipped to 0 to 80, and comes back as 20 to 100.
    if (s.layer) area = rect_offset(area, int16_t(-s.pic->origin_h), int16_t(-s.pic->origin_v));
    return fade_dialog(s.pic, area, &fade_params_of(p).amount);
}

bool fade_apply(const void* p, effect_run) {
    return apply_fade(static_cast<const fade_params*>(p)->amount / 100.0);
}

} // namespace

// The parameter block is a fade_params throughout: the field offsets, params_size, kept and the
// casts in the hooks all rely on that one layout.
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

// A step without a layer snapshot passes once the first test is met. A layer snapshot must also
// match its picture's present height and width, unless the record is marked fade_any_size.
bool fadeable_step(const undo_record* r) {
    if (r == nullptr || r->kind != undo_kind_pixels || r->mask != nullptr || r->plane_subset) return false;
    if (!r->layer_snapshot || r->fade_any_size) return true;
    const picture* pic = r->target;
    return pic != nullptr && r->rows == pic->height && r->columns == pic->width;
}

void fade_last_step() {
    (void)run_effect(fade_effect, effect_run::menu, nullptr);
}

// Leaves out untouched when there is no step, no changed rectangle, or nothing of it on the
// canvas. The canvas is read only after the lookup, which has ruled out a null one.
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
    // The dialog edits a copy, so a cancelled run leaves the caller's amount alone. The preview
    // gets s by address, which is enough because it outlives the call.
    fade_params work{*amount};
    const effect_dialog_target target{pic, area, false, render_fade_preview, &s};
    if (!run_effect_dialog(fade_effect, &work, target)) return false;
    *amount = std::clamp<int16_t>(work.amount, 0, 100);
    return true;
}

// Rounds to the nearest of 0 to 65535: 0.5 gives 32767.5 + 0.5 = 32768, and 1.0 gives 65535.5, cut
// to 65535.
uint32_t fade_weight(double fraction) {
    return uint32_t(std::trunc(std::clamp(fraction, 0.0, 1.0) * 65535.0 + 0.5));
}

// All or nothing: either every marked tile is blended, or those already done are restored and
// false is returned. The saved tiles are not written, so a further call on the same step starts
// from the already faded pixels.
bool apply_fade(double fraction) {
    fade_step s;
    canvas* c = current_canvas;
    // Written as a negated range test so that NaN is refused too.
    if (!newest_fade_step(&s) || !(fraction >= 0 && fraction <= 1)) return false;
    const uint32_t weight = fade_weight(fraction);
    set_cursor_by_id(cursor_watch, false);
    const int32_t across = s.saved->tiles_across, down = s.saved->tiles_down;
    // Counted beforehand as the divisor for the progress; it cannot be 0 there, because that line
    // is reached only after a marked tile was found.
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
                // The present tile is held locked while the second load runs, and both data
                // pointers are taken only after it.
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
                    // The copy is made before the first pixel changes, so running out of memory
                    // here leaves this tile intact and the earlier ones recoverable.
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
            // Undoes index = column + row * across: with 5 tiles across, index 13 is column 3, row
            // 2.
            ITile* tile = s.live->load_tile(int16_t(index % across), int16_t(index / across), true, false);
            if (tile != nullptr && tile->GetData() != nullptr)
                std::memcpy(tile->GetData(), pixels.data(), sizeof(uint32_t) * pixels.size());
        }
        set_cursor_by_id(cursor_arrow, false);
        report_error(message_out_of_memory);
        return false;
    }
    // Comes before the invalidation, so that a repaint finds the layer already rendered from the
    // faded pixels.
    if (s.layer && s.pic->kind == picture_kind_liquid_ink) (void)render_liquid_ink_rect(s.pic, nullptr);
    set_cursor_by_id(cursor_arrow, false);
    const Rect whole{0, 0, c->height, c->width};
    if (s.pic == static_cast<picture*>(c))
        invalidate_canvas_rect(c, &whole);
    else
        invalidate_layer_area(c, s.pic);
    return true;
}
