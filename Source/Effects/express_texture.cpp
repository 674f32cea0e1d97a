/*
 * Turns colour pixels, a layer's transparency or a mask into a high-contrast rendering shaped by a
 * texture, which comes from the paper grain, the picture's own luminance, the clone source or a
 * channel. The declaration at the end gives the effect runner the fields, checks and hooks; the
 * dialog's preview and the final run both go through apply_express_texture, which works row by
 * row. The preview writes only to the preview buffer, while the final run first saves the area in
 * an undo step and commits that step only when the pass ends as done.
 */
#include "Effects/express_texture.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <optional>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Brushes/clone_state.h"
#include "Controls/alerts.h"
#include "Controls/effect_preview.h"
#include "Controls/progress_display.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/Daubery/clone_mapping.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "WetMedia/wet_layer_creation.h"

// The settings that outlive a run. The declaration points to them, and the offsets in the field
// table are offsets into this type.
express_texture_params express_texture_kept;

namespace {

constexpr uint16_t kExpressTextureOpcode = 149;
constexpr int16_t kExpressTextureDialog = 22, kPreviewItem = 3, kUsingItem = 8;
constexpr int16_t kThresh1Item = 4, kThresh2Item = 5, kContrastItem = 6;
constexpr int16_t kUsingMenu = 95, kUsingDescribeMenu = 123;
constexpr int16_t kSliderTitles = 2, kThresh1Title = 97, kThresh2Title = 98, kContrastTitle = 99;
constexpr int16_t kThresh1Name = 180, kThresh2Name = 181, kContrastName = 182;
constexpr int16_t kExpressProgressTitle = 112;
constexpr int16_t kCatalogueEntry = 248, kNamedCommand = 130;
// The popup offers the channels after the first four items; a document holds at most 32 masks, and a
// layer's transparency and mask come before them.
constexpr int16_t kMostSource = express_from_first_channel + 35;

// The three reals share their range, format and control, so only the offset, names, initial value
// and dialog item vary. check_express clamps to the same 0 to 4, so the two ranges must change
// together.
constexpr effect_field real_field(const char* keyword, std::size_t offset, int16_t name, int16_t title,
                                  double initial, int16_t item) {
    return effect_field{.keyword = keyword,
                        .kind = field_kind::extended_value,
                        .storage = field_storage::f64,
                        .offset = offset,
                        .script_low = 0,
                        .script_high = 4,
                        .format = "%8.5f",
                        .name_item = name,
                        .label_list = kSliderTitles,
                        .label = title,
                        .dialog_low = 0,
                        .dialog_high = 4,
                        .initial = initial,
                        .dialog_item = item,
                        .control = field_control::percent_slider};
}

constexpr effect_field kFields[] = {
    {.keyword = "using",
     .kind = field_kind::menu,
     .storage = field_storage::i16,
     .offset = offsetof(express_texture_params, source),
     .script_low = express_from_grain,
     .script_high = 7,
     .format = "%d",
     .name_item = kUsingDescribeMenu,
     .dialog_low = express_from_grain,
     .dialog_high = kMostSource,
     .initial = express_from_grain,
     .dialog_item = kUsingItem,
     .control = field_control::popup_menu,
     .popup_menu = kUsingMenu},
    real_field("thresh1", offsetof(express_texture_params, thresh1), kThresh1Name, kThresh1Title, 1.1,
               kThresh1Item),
    real_field("thresh2", offsetof(express_texture_params, thresh2), kThresh2Name, kThresh2Title, 0.8,
               kThresh2Item),
    real_field("contrast", offsetof(express_texture_params, contrast), kContrastName, kContrastTitle, 3.0,
               kContrastItem),
};

express_texture_params& params_of(void* p) {
    return *static_cast<express_texture_params*>(p);
}

// The weights add up to 100, so white stays 255 and the result fits a byte. The division drops the
// fraction: pure red gives 30 * 255 / 100 = 76.
uint8_t luminance_of(uint32_t p) {
    return static_cast<uint8_t>((30 * ((p >> 16) & 0xff) + 59 * ((p >> 8) & 0xff) + 11 * (p & 0xff)) / 100);
}

// Null without a canvas or a current channel; both callers take null to mean the plain colour
// plane.
channel_entry* current_entry(canvas* c) {
    return c != nullptr ? static_cast<channel_entry*>(c->current_channel) : nullptr;
}

// The integer forms of the three reals, once per pass.
struct express_weights {
    // t1 counts whole levels, 255 for a threshold of 1; t2 and gain are fixed point with 65536 for
    // 1.
    int32_t t1, t2, gain;
};
// The contrast is squared, so 3.0 multiplies by 9 (gain 589824) and the largest, 4, by 16. The
// added half rounds to nearest for values that are not negative, which check_express ensures; its
// upper limit also keeps the results within 32 bits.
express_weights weights_of(const express_texture_params& p) {
    return {static_cast<int32_t>(p.thresh1 * 255 + 0.5), static_cast<int32_t>(p.thresh2 * 65536 + 0.5),
            static_cast<int32_t>(p.contrast * p.contrast * 65536 + 0.5)};
}

// A working value L on a texture byte t: pushed away from middle grey, within 0..255.
uint32_t expressed(int32_t L, uint32_t t, const express_weights& w) {
    // The texture raises the level in proportion to thresh2 and thresh1 lowers it by a constant.
    // With 1.1 and 0.8, L = 130 on t = 200 gives 130 + 160 - 281 = 9.
    const int64_t shifted = L + ((int64_t(t) * w.t2) >> 16) - w.t1;
    // A shifted level of 0 lands on 128 whatever the contrast. The 9 above, at contrast 3, becomes
    // 81 + 128 = 209; L = 100 would give -21, then -189 + 128 = -61, held to 0.
    const int64_t v = ((shifted * w.gain) >> 16) + 128;
    // The clamp works on the signed value: cast first, a negative level would turn into a huge
    // unsigned one and end as 255. Callers shift the result into a byte without masking it, so it
    // must not exceed 255.
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255));
}

// The working plane of the pass, as the canvas's current channel makes it.
enum class working_plane : uint8_t { colour, top_byte, mask };

// A fixed block of the window layer, freed when the holder goes.
struct free_block {
    // Memory from alloc_ptr goes back through free_ptr, so the default delete[] of unique_ptr
    // would not match it.
    void operator()(void* p) const { free_ptr(static_cast<Ptr>(p)); }
};
template <typename T> using block = std::unique_ptr<T[], free_block>;
// A null from alloc_ptr becomes an empty holder, which pass_rows::had detects. The count is a row
// width between 16-bit edges, so the byte size cannot overflow 32 bits.
template <typename T> block<T> take_block(int32_t count) {
    return block<T>(reinterpret_cast<T*>(alloc_ptr(count * static_cast<int32_t>(sizeof(T)))));
}

// What the pass needs beside the working row: the target's own pixels (for its luminance, or a
// transparency channel's values while a mask is the working plane) and a channel's values.
struct pass_rows {
    // work is the row being changed and old its copy from before the change; target and channel
    // stay empty unless the pass asks for them.
    block<uint32_t> work, old, target, channel;
    block<uint8_t> texture;
    // Counts a missing target or channel row as a failure only when this pass needs it.
    bool had(bool need_target, bool need_channel) const {
        return work && old && texture && (!need_target || target) && (!need_channel || channel);
    }
};

// Takes a canvas position and subtracts the mask's own bounds: with a mask top of 40, canvas row
// 50 is the mask's row 10.
void read_mask_row(const mask_channel* mask, int32_t cy, int32_t cx, int32_t count, uint32_t* out) {
    // Cleared before the early return, so a missing mask or plane reads as zeros and not as the
    // previous row's values.
    std::fill(out, out + count, 0u);
    IPictureDatabase* db = mask != nullptr ? slot_database(mask->plane) : nullptr;
    if (db == nullptr) return;
    Rect mb{};
    get_mask_bounds(mask, &mb);
    db->pb_get_mask(static_cast<short>(cy - mb.top), static_cast<short>(cx - mb.left),
                    static_cast<short>(count), out, 0, false);
}

// Shifts by the bounds just as read_mask_row does, so a row returns to the place it was read from.
// Without a mask or plane the row is dropped.
void write_mask_row(const mask_channel* mask, int32_t cy, int32_t cx, int32_t count, const uint32_t* row) {
    IPictureDatabase* db = mask != nullptr ? slot_database(mask->plane) : nullptr;
    if (db == nullptr) return;
    Rect mb{};
    get_mask_bounds(mask, &mb);
    db->pb_put_mask(static_cast<short>(cy - mb.top), static_cast<short>(cx - mb.left),
                    static_cast<short>(count), row, 0, false);
}

// The rows the pass changes: inside the target and, for a layer, inside the canvas.
Rect clipped_area(const canvas* c, const picture* target, Rect r) {
    // The result is in the target's own coordinates, so the canvas edges are moved by the layer's
    // origin. A layer 200 wide with origin_h 30 on a canvas 150 wide keeps columns max(0, -30) = 0
    // to min(200, 150 - 30) = 120. When nothing overlaps, bottom or right ends at or before its
    // opposite edge, which the caller must test.
    const bool on_canvas = target == static_cast<const picture*>(c);
    const int32_t ov = on_canvas ? 0 : target->origin_v, oh = on_canvas ? 0 : target->origin_h;
    r.top = static_cast<int16_t>(std::max<int32_t>({r.top, 0, -ov}));
    r.left = static_cast<int16_t>(std::max<int32_t>({r.left, 0, -oh}));
    r.bottom = static_cast<int16_t>(std::min<int32_t>({r.bottom, target->height, c->height - ov}));
    r.right = static_cast<int16_t>(std::min<int32_t>({r.right, target->width, c->width - oh}));
    return r;
}

} // namespace

// 32-bit pixels, top byte the mask value (a layer's transparency, the canvas's selection byte), then red,
// green, blue; a mask channel's values in the low byte. The texture is one byte a pixel.
express_result apply_express_texture(picture* target, const Rect& area_in, const express_texture_params& p,
                                     bool selection_limited, bool preview) {
    canvas* c = current_canvas;
    if (c == nullptr || target == nullptr) return express_result::done;
    const int16_t source = p.source;
    // The value express_from_nothing lies among the source numbers but names no texture, so it is
    // refused here.
    if (source < express_from_grain || source == express_from_nothing) return express_result::no_source;
    channel_entry* source_entry = nullptr;
    if (source >= express_from_first_channel) {
        // The source less express_from_nothing is the channel's number, counted as
        // express_dialog_opened appends them. The lookup is made in each pass, since a stored
        // number may outlast its channel.
        source_entry = get_channel_entry(static_cast<int16_t>(source - express_from_nothing), false);
        if (source_entry == nullptr ||
            (source_entry->kind != channel_transparency && !is_mask_channel_kind(source_entry->kind)))
            return express_result::no_source;
    }
    const bool on_canvas = target == static_cast<picture*>(c);
    channel_entry* entry = current_entry(c);
    // A mask entry counts only when it really has a mask, and transparency only on a layer;
    // anything else works on colour. express_apply repeats these tests to choose what its undo
    // step saves, so the two must stay in agreement.
    const working_plane plane =
        entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr ? working_plane::mask
        : entry != nullptr && entry->kind == channel_transparency && !on_canvas ? working_plane::top_byte
                                                                                : working_plane::colour;
    const Rect r = clipped_area(c, target, area_in);
    // An empty area is success, not failure. Past this point width is at least 1 and the divisor
    // of the progress fraction is not 0.
    if (r.bottom <= r.top || r.right <= r.left) return express_result::done;
    const int32_t width = r.right - r.left;
    const int32_t ov = on_canvas ? 0 : target->origin_v, oh = on_canvas ? 0 : target->origin_h;
    const bool from_channel_mask = source_entry != nullptr && source_entry->kind != channel_transparency;
    const bool from_channel_top = source_entry != nullptr && source_entry->kind == channel_transparency;
    // The working row normally also supplies the pixel's own luminance or transparency. When a
    // mask is the working plane that row holds mask values, so the target's pixels need a row of
    // their own.
    const bool need_target =
        plane == working_plane::mask && (source == express_from_luminance || from_channel_top);

    pass_rows rows;
    rows.work = take_block<uint32_t>(width);
    rows.old = take_block<uint32_t>(width);
    rows.texture = take_block<uint8_t>(width);
    if (need_target) rows.target = take_block<uint32_t>(width);
    if (from_channel_mask) rows.channel = take_block<uint32_t>(width);
    if (!rows.had(need_target, from_channel_mask)) {
        report_error(message_out_of_memory);
        return express_result::memory;
    }
    uint32_t* work = rows.work.get();
    uint32_t* old = rows.old.get();
    uint8_t* texture = rows.texture.get();
    const uint32_t* own = need_target ? rows.target.get() : work;
    IPictureDatabase* db = slot_database(target->image_plane);
    const mask_channel* mask = plane == working_plane::mask ? entry->mask : nullptr;
    const express_weights w = weights_of(p);

    // The write position in the preview buffer; it stays null in a final run.
    uint32_t* shown = nullptr;
    int16_t shown_rows = 0;
    // Filled only in a final run, so a preview shows no progress, and destroyed on whichever
    // return the pass takes.
    std::optional<scoped_progress> progress;
    if (preview)
        shown = update_effect_preview();
    else
        progress.emplace(kExpressProgressTitle);
    for (int32_t y = r.top; y < r.bottom; ++y) {
        // cy and cx are canvas coordinates, used for grain, clone source and masks; y and r.left
        // are the target's own, used for its image plane.
        const int32_t cy = y + ov, cx = r.left + oh;
        if (plane == working_plane::mask)
            read_mask_row(mask, cy, cx, width, work);
        else if (db != nullptr)
            db->pb_get(static_cast<short>(y), r.left, static_cast<short>(width), work);
        else
            std::fill(work, work + width, 0u);
        if (need_target) {
            if (db != nullptr)
                db->pb_get(static_cast<short>(y), r.left, static_cast<short>(width), rows.target.get());
            else
                std::fill(rows.target.get(), rows.target.get() + width, 0u);
        }
        // The whole texture row is made before work changes, because own may point at work itself.
        switch (source) {
        case express_from_grain:
            // Grain is looked up by canvas position, so layers with different origins meet the
            // same grain at the same spot of the canvas.
            get_canvas_grain_row(static_cast<int16_t>(cy), static_cast<int16_t>(cx),
                                 static_cast<int16_t>(width), texture);
            break;
        case express_from_luminance:
            for (int32_t i = 0; i < width; ++i)
                texture[i] = luminance_of(own[i]);
            break;
        case express_from_clone:
            // What clone_get_lum returns is still treated as a packed colour here, so it goes
            // through luminance_of.
            for (int32_t i = 0; i < width; ++i)
                texture[i] = luminance_of(
                    clone_get_lum(Point{static_cast<int16_t>(cy), static_cast<int16_t>(cx + i)}));
            break;
        default:
            // A transparency channel as source means the top byte of the target's own pixels; the
            // entry itself is not read for values.
            if (from_channel_top) {
                for (int32_t i = 0; i < width; ++i)
                    texture[i] = static_cast<uint8_t>(own[i] >> 24);
            } else {
                read_mask_row(source_entry->mask, cy, cx, width, rows.channel.get());
                for (int32_t i = 0; i < width; ++i)
                    texture[i] = static_cast<uint8_t>(rows.channel[size_t(i)] & 0xff);
            }
            break;
        }
        // Has to come before the switch below, which overwrites work in place; the selection step
        // needs both states of the row.
        if (selection_limited) std::copy_n(work, width, old);
        switch (plane) {
        case working_plane::top_byte:
            // The shift binds tighter than the or, so the new value fills the cleared top byte and
            // the colour bits stay.
            for (int32_t i = 0; i < width; ++i)
                work[i] = (work[i] & 0x00ffffffu) | expressed(int32_t(work[i] >> 24), texture[i], w) << 24;
            break;
        case working_plane::mask:
            for (int32_t i = 0; i < width; ++i) {
                // A mask's value is read from the low byte; the result is repeated in the other
                // two colour bytes, so the row holds a grey.
                const uint32_t v = expressed(int32_t(work[i] & 0xff), texture[i], w);
                work[i] = (work[i] & 0xff000000u) | v << 16 | v << 8 | v;
            }
            break;
        case working_plane::colour:
            for (int32_t i = 0; i < width; ++i) {
                // The colour is replaced by one grey level and only the top byte survives. Adding
                // 50 before the division rounds the luminance, so pure red counts as 77 here,
                // against 76 in luminance_of.
                const uint32_t q = work[i];
                const int32_t L =
                    int32_t((30 * ((q >> 16) & 0xff) + 59 * ((q >> 8) & 0xff) + 11 * (q & 0xff) + 50) / 100);
                const uint32_t v = expressed(L, texture[i], w);
                work[i] = (q & 0xff000000u) | v << 16 | v << 8 | v;
            }
            break;
        }
        if (selection_limited) {
            // A mask row is limited in canvas coordinates against the canvas, any other row in the
            // target's own coordinates.
            picture* limited = plane == working_plane::mask ? static_cast<picture*>(c) : target;
            const int32_t my = plane == working_plane::mask ? cy : y,
                          mx = plane == working_plane::mask ? cx : r.left;
            (void)mask_row_by_selection(limited, static_cast<int16_t>(my), static_cast<int16_t>(mx),
                                        static_cast<int16_t>(width), work, old,
                                        plane == working_plane::top_byte);
        }
        // A preview leaves the loop body here on both paths, before the writes to the picture
        // further down. Without a buffer the row is simply not shown.
        if (preview) {
            if (shown == nullptr) continue;
            for (int32_t i = 0; i < width; ++i) {
                // Transparency and mask values are shown as greys: multiplying by 0x010101 copies
                // the byte into all three colours, so 0x80 becomes 0x808080.
                const uint32_t g = plane == working_plane::top_byte ? work[i] >> 24
                                   : plane == working_plane::mask   ? work[i] & 0xff
                                                                    : 0;
                shown[i] = plane == working_plane::colour ? work[i] : g * 0x010101u;
            }
            // The step to the next row is whatever finish_preview_row returns, not an assumed
            // width.
            shown += finish_preview_row(shown, static_cast<int16_t>(width));
            ++shown_rows;
            continue;
        }
        if (plane == working_plane::mask)
            write_mask_row(mask, cy, cx, width, work);
        else if (db != nullptr)
            db->pb_put(static_cast<short>(y), r.left, static_cast<short>(width), work);
        // The fraction is out of 65536: the row 50 below the top of a 200-row area gives 16384. A
        // stop is noticed only after the current row has been written, so the rows so far stay
        // changed and the caller must not commit.
        const int64_t at = (int64_t(y - r.top) * 65536) / (r.bottom - r.top);
        if (set_progress(static_cast<uint16_t>(std::min<int64_t>(at, 0xffff)), true))
            return express_result::stopped;
    }
    // By now shown points past the last row drawn, and shown_rows tells how many rows lie before
    // it.
    if (preview && shown != nullptr) composite_effect_preview(shown, shown_rows);
    return express_result::done;
}

namespace {

// A group takes no texture; a layer of another kind is made pixels first, asked about from the menu.
bool express_ready(effect_run how) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    (void)compute_operation_area(c, false);
    picture* layer = c->current_layer;
    // Without a current layer there is nothing to convert, so the effect can go ahead on the
    // canvas.
    if (layer == nullptr) return true;
    if (layer->kind == picture_kind_group) return false;
    if (!effect_layer_needs_commit(layer)) return true;
    // A false from either call makes the effect not ready.
    return how == effect_run::script ? commit_layers(layer) : confirm_commit_layer(layer);
}

// A real that is no number is refused; the others are held to what the pass takes.
bool check_express(void* p) {
    // Works on the settings in place, so thresh1 may already be clamped when a later value is
    // refused.
    express_texture_params& e = params_of(p);
    for (double* v : {&e.thresh1, &e.thresh2, &e.contrast}) {
        // Has to precede the clamp: comparisons with a NaN are false, so std::clamp would hand it
        // back and weights_of would convert it to an integer, which is undefined. Infinities pass
        // this test and are clamped to 0 or 4.
        if (std::isnan(*v)) return false;
        *v = std::clamp(*v, 0.0, 4.0);
    }
    // A number within the range may still name no channel; apply_express_texture finds that out
    // when it looks the channel up.
    e.source = std::clamp<int16_t>(e.source, express_from_grain, kMostSource);
    return true;
}

// The context is the target that run_express_dialog passed along. The pass's result is dropped,
// since a refused source returns before the preview buffer is even asked for.
void render_express_preview(const effect_declaration&, const void* params, void* context) {
    const auto* t = static_cast<const effect_apply_target*>(context);
    (void)apply_express_texture(t->target, get_preview_rects(),
                                *static_cast<const express_texture_params*>(params), t->masked, true);
}

// The document's channels after its first follow the popup's own items, after a separator; the clone
// source's luminance is offered only while there is a clone source.
void express_dialog_opened(void*, void*) {
    MenuHandle menu = effect_dialog_popup_menu(0);
    if (menu == nullptr) return;
    // The separator is added only when at least one channel will follow it. Both strings here
    // start with their length, 2.
    if (get_channel_entry(1, false) != nullptr) {
        static const unsigned char separator[] = "\x02(-";
        append_menu(menu, separator);
        // Ends at the first number without an entry, so the items follow the channel numbers
        // without gaps.
        for (int16_t n = 1; channel_entry* e = get_channel_entry(n, false); ++n) {
            static const unsigned char placeholder[] = "\x02XX";
            append_menu(menu, placeholder);
            // The item just appended is the last one, so the item count is its number.
            set_menu_item_text(menu, count_menu_items(menu), e->name);
        }
    }
    if (clone_source_document == nullptr)
        disable_menu_item(menu, express_from_clone);
    else
        enable_menu_item(menu, express_from_clone);
    // Comes after the menu has grown, so that a kept source naming a channel has an item to show.
    show_effect_field(express_texture_effect, 0);
}

bool run_express_dialog(void* params) {
    effect_apply_target t;
    if (!effect_apply_target_now(&t)) return false;
    // The settings are changed in place before the dialog opens. A source of 7, for example,
    // stands for channel 7 - 4 = 3.
    express_texture_params& p = params_of(params);
    // A channel that has gone since the last run gives way to the paper grain.
    if (p.source >= express_from_nothing &&
        get_channel_entry(static_cast<int16_t>(p.source - 4), false) == nullptr)
        p.source = express_from_grain;
    // The preview callback receives the address of t, so t must live until run_effect_dialog
    // returns.
    const effect_dialog_target dialog{t.target, t.area, false, render_express_preview, &t};
    return run_effect_dialog(express_texture_effect, params, dialog);
}

// The engine: one undo step over the area; a refused source, a refused buffer or a stop leaves the step
// for the runner to take back, and records nothing.
bool express_apply(const void* params, effect_run) {
    effect_apply_target t;
    if (!effect_apply_target_now(&t)) return false;
    canvas* c = t.doc;
    const auto& p = *static_cast<const express_texture_params*>(params);
    channel_entry* entry = current_entry(c);
    // Matches the mask test in apply_express_texture, so the step saves the plane that the pass
    // will change.
    const bool mask = entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr;
    const bool layer = t.target != static_cast<picture*>(c);
    const bool top_byte = layer && entry != nullptr && entry->kind == channel_transparency;
    // The step keeps the area as it was before any row is written; a step that cannot keep it is no step.
    const auto command = static_cast<int16_t>(kExpressTextureOpcode);
    bool kept = false;
    if (mask) {
        // A mask is saved through the canvas, so a layer's area is first moved by the layer's
        // origin: a left edge of 10 with origin_h 30 becomes 40.
        Rect on_canvas = t.area;
        if (layer) on_canvas = rect_offset(t.area, t.target->origin_h, t.target->origin_v);
        kept = begin_undo_snapshot(c, true, command, nullptr) && save_undo_rect_of(c, c, &on_canvas, true);
    } else if (layer) {
        // The && saves the area only once the step has been opened; top_byte tells both calls
        // whether transparency or colour will change.
        kept = begin_layer_undo_snapshot(c, t.target, top_byte, command, nullptr) &&
               save_undo_rect_of(c, t.target, &t.area, top_byte);
    } else {
        kept = begin_undo_snapshot(c, false, command, nullptr) && save_undo_rect_of(c, c, &t.area, false);
    }
    // Nothing has been drawn yet, so giving up here leaves the pixels as they were.
    if (!kept) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    // Cleared just before the pass, so an abort latched earlier does not carry over into this run.
    set_user_abort_latched(false);
    // After a stop some rows are already changed. Returning false without the commit leaves the
    // open step available for restoring them.
    if (apply_express_texture(t.target, t.area, p, t.masked, false) != express_result::done) return false;
    commit_undo_record();
    // A layer has its own area marked for redrawing as well as the canvas's operation rectangle.
    if (layer) invalidate_layer_area(c, t.target);
    invalidate_canvas_rect(c, &c->op_rect);
    return true;
}

} // namespace

// kept, params_size and the offsets in kFields must all refer to the same settings type, because
// the functions here cast untyped pointers back to it. The designated initialisers have to follow
// the declaration order of the members, as C++ requires.
const effect_declaration express_texture_effect{
    .guid = kGuidSurfaceControlExpressTexture,
    .catalogue_position = kCatalogueEntry,
    .named_command = kNamedCommand,
    .opcode = kExpressTextureOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "express_texture",
    .dialog = kExpressTextureDialog,
    .preview_item = kPreviewItem,
    .target = effect_target::pixels_or_mask,
    .undo_command = static_cast<int16_t>(kExpressTextureOpcode),
    .progress_title = kExpressProgressTitle,
    .last_effect = true,
    .fields = kFields,
    .kept = &express_texture_kept,
    .params_size = sizeof(express_texture_params),
    .form = effect_engine_form::apply,
    .apply = express_apply,
    .hooks = {.opened = express_dialog_opened, .run = run_express_dialog},
    .check = check_express,
    .ready = express_ready,
    .hold_range = true,
    .failed_run_fails_token = true,
};

// A nonzero argument takes the script route, on which express_ready commits a layer without
// asking; zero takes the menu route. The caller is not told whether the run succeeded.
void express_texture_dialog(int16_t no_dialog) {
    (void)run_effect(express_texture_effect, no_dialog != 0 ? effect_run::script : effect_run::menu, nullptr);
}
