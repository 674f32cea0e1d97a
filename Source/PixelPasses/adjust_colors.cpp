/*
 * Turns the hue and bends the saturation and lightness of an area of pixels, in full or weighted
 * pixel by pixel by a grain, a luminance, the selection or a channel. The settings become lookup
 * tables once per pass; each row is then read, weighted, changed, merged with the selection where
 * its outline asks for it, and written back. Script commands and direct calls meet in
 * run_adjust_colors, which hands the work to the effect runner as an undoable step or runs the
 * bare pass. These routes share one global set of settings, which has to be filled before the run.
 * Rows go through SSE2 four pixels at a time with a scalar twin for the rest, and the two must
 * follow the same arithmetic.
 */
#include "PixelPasses/adjust_colors.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <vector>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "Base/current_document.h"
#include "Base/fixed_exp_log.h"
#include "Base/fixed_power.h"
#include "Base/menu_state.h"
#include "Base/user_abort.h"
#include "Brushes/clone_state.h"
#include "Color/hsl_colors.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "Effects/effect_runner.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Pictures/row_writes.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/Daubery/clone_mapping.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_services.h"
#include "WetMedia/wet_layer_creation.h"

// The kept settings: h, s and v in 16.16 and the weight source. A played command and
// adjust_colors_with_values overwrite them, and record_adjust_colors writes them out.
adjust_colors_params adjust_colors_settings;

namespace {

constexpr uint16_t kAdjustColorsOpcode = 110;
constexpr int16_t kAdjustColorsProgressTitle = 252;
constexpr int16_t kHueName = 222, kSaturationName = 223, kLightnessName = 224, kUsingMenu = 121;
// In 16.16 this is about 1.386, a little inside the 1.4 that the script fields accept, so a played
// setting can lie beyond it and the table builders have to cope with that.
constexpr int32_t kSettingEnd = 90832;
constexpr int32_t kOne = 0x10000;
constexpr int32_t kTableTop = 4095;

// The ends are half a turn either way, -0.5 and 0.5 in 16.16, matching the script range of the h
// field.
void describe_hue(int16_t name_item, int32_t position) {
    describe_long_range_param(name_item, position, -0x8000, 0x8000, kOne / 256, 0);
}
void describe_setting(int16_t name_item, int32_t position) {
    describe_long_range_param(name_item, position, -kSettingEnd, kSettingEnd, kOne / 50, 0);
}
void describe_using(int16_t, int32_t position) {
    describe_menu_param(kUsingMenu, position, 0);
}

// The one 16-bit field; its offset and storage must follow the type of using_source in the struct.
constexpr effect_field kUsingField{.keyword = "using",
                                   .kind = field_kind::short_value,
                                   .storage = field_storage::i16,
                                   .offset = offsetof(adjust_colors_params, using_source),
                                   .script_low = 0,
                                   .script_high = 7,
                                   .format = "%d",
                                   .name_item = kUsingMenu,
                                   .describe = describe_using,
                                   .initial = 1};
// The range is given in real units and holds on both sides of zero, while the stored value is a
// 32-bit 16.16 number.
constexpr effect_field real_field(const char* keyword, std::size_t offset, double range, int16_t name,
                                  field_describer describe) {
    return effect_field{.keyword = keyword,
                        .kind = field_kind::fixed_value,
                        .storage = field_storage::i32,
                        .offset = offset,
                        .script_low = -range,
                        .script_high = range,
                        .format = "%10.5f",
                        .name_item = name,
                        .describe = describe};
}
// The token's order, and the line's, which gives the source first.
constexpr effect_field kAdjustColorsFields[] = {
    real_field("h", offsetof(adjust_colors_params, h), 0.5, kHueName, describe_hue),
    real_field("s", offsetof(adjust_colors_params, s), 1.4, kSaturationName, describe_setting),
    real_field("v", offsetof(adjust_colors_params, v), 1.4, kLightnessName, describe_setting),
    kUsingField,
};
// The same four descriptors in another order. Each carries its own offset, so parsing a line in
// this order fills the struct just as reading the token does.
constexpr effect_field kAdjustColorsLine[] = {kAdjustColorsFields[3], kAdjustColorsFields[0],
                                              kAdjustColorsFields[1], kAdjustColorsFields[2]};
// Three 4-byte settings and the 2-byte source: 3 x 4 + 2 = 14. It has to change together with
// kAdjustColorsFields.
constexpr int32_t kAdjustColorsPayload = 14;

// The 16.16 fraction i / 4095 of a table's index.
int32_t table_input(int i) {
    // The factor falls slightly short, so index 4095 gives 65534 and not 65536. That is why the
    // table builders set their last entry separately.
    return int32_t((int64_t(i) * 262204) >> 14);
}

// Rounds a 16.16 number to the nearest whole one, 0x18000 (1.5) becoming 2, and holds it to
// 0..4095 so that a result can index a table again.
int16_t table_entry(int32_t fixed) {
    return int16_t(std::clamp((fixed + 0x8000) >> 16, 0, kTableTop));
}

void identity_table(int16_t table[4096]) {
    for (int i = 0; i < 4096; ++i)
        table[i] = int16_t(i);
}

// Entry i = 4095 x (i / 4095)^e.
void power_table(int32_t setting, int16_t table[4096]) {
    // A positive setting gives an exponent below one and lifts the middle of the curve; a negative
    // one lowers it. With e = 0.5, entry 1024 becomes about 2048. Both ends are written directly,
    // so 0 and 4095 stay where they are for every setting.
    const int32_t e = fixed_exp(-setting);
    table[0] = 0;
    for (int i = 1; i < kTableTop; ++i)
        table[i] = table_entry(fixed_mul(kTableTop * kOne, fixed_pow(table_input(i), e)));
    table[kTableTop] = kTableTop;
}

// ---- the weights ----

enum class weight_kind { none, grain, luminance, clone, selection, mask, top_byte, refused };

// The kind none means that no weights are built and the change is taken in full, while refused
// ends the pass before a pixel is read. The mask is set just for the kind mask and is borrowed
// from its channel entry.
struct weight_source {
    weight_kind kind = weight_kind::none;
    canvas* doc = nullptr;
    const mask_channel* mask = nullptr;
};

// The factors add up to 100, so white gives exactly 255 and the result fits a byte. The division
// truncates: pure red gives 7650 / 100 = 76.
uint8_t luminance_of(uint32_t p) {
    return uint8_t((30 * ((p >> 16) & 0xFF) + 59 * ((p >> 8) & 0xFF) + 11 * (p & 0xFF)) / 100);
}

// What using names on the current canvas: a source that cannot be had counts as the change in full; a
// channel entry of the composite takes no weight (the pass ends).
weight_source source_of(canvas* c, int16_t using_source) {
    weight_source w;
    w.doc = c;
    switch (using_source) {
    case adjust_by_grain:
        w.kind = weight_kind::grain;
        return w;
    case adjust_by_luminance:
        w.kind = weight_kind::luminance;
        return w;
    case adjust_by_clone_luminance:
        // Without a clone source the kind stays none, so the adjustment still runs, at full
        // strength.
        w.kind = clone_source_document != nullptr ? weight_kind::clone : weight_kind::none;
        return w;
    case adjust_by_selection:
        w.kind = c != nullptr && (c->selection_active || has_selected_friskets(c)) ? weight_kind::selection
                                                                                   : weight_kind::none;
        return w;
    default:
        break;
    }
    // Values below the first channel that matched no case, uniform among them, leave with the kind
    // none.
    if (using_source < adjust_by_first_channel || c == nullptr) return w;
    // Channel sources are numbered after the fixed ones: a using value of 7 asks for entry 2.
    const channel_entry* entry = get_channel_entry(int16_t(using_source - 5), false);
    if (entry == nullptr) return w;
    // An entry of a kind not listed here, or a mask entry without a mask, keeps the kind none and
    // so counts in full.
    if (entry->kind == channel_composite) {
        w.kind = weight_kind::refused;
    } else if (entry->kind == channel_transparency) {
        w.kind = weight_kind::top_byte;
    } else if (is_mask_channel_kind(entry->kind) && entry->mask != nullptr) {
        w.kind = weight_kind::mask;
        w.mask = entry->mask;
    }
    return w;
}

// The weights of count pixels at (y, x) of the target: the grain, clone source and selection at the
// canvas's place, a mask at the mask's own.
void fill_weights(const weight_source& w, const picture* target, int32_t y, int32_t x, int32_t count,
                  const uint32_t* pixels, uint8_t* out, std::vector<uint32_t>& scratch) {
    // Rows are given in the target's coordinates. A layer's origin is added to reach the canvas,
    // so a layer with origin_v 100 looks up its row 20 at canvas row 120; the canvas itself needs
    // no shift.
    const bool layer = target != static_cast<const picture*>(w.doc);
    const int32_t cy = y + (layer ? target->origin_v : 0), cx = x + (layer ? target->origin_h : 0);
    switch (w.kind) {
    case weight_kind::grain:
        get_canvas_grain_row(int16_t(cy), int16_t(cx), int16_t(count), out);
        break;
    // The pixels must still be as read from the plane: adjust_pass calls this before it changes
    // the row, so the weight follows the old luminance.
    case weight_kind::luminance:
        for (int32_t i = 0; i < count; ++i)
            out[i] = luminance_of(pixels[i]);
        break;
    case weight_kind::clone:
        for (int32_t i = 0; i < count; ++i)
            out[i] = luminance_of(clone_get_lum(Point{int16_t(cy), int16_t(cx + i)}));
        break;
    // Read from the canvas's own plane even when the target is a layer. The top byte runs the
    // other way round from a weight: 0 there gives 255, the full change, and 255 gives 0.
    case weight_kind::selection: {
        scratch.resize(size_t(count));
        IPictureDatabase* db = slot_database(w.doc->image_plane);
        db->pb_get_extended(int16_t(cy), int16_t(cx), int16_t(count), scratch.data());
        for (int32_t i = 0; i < count; ++i)
            out[i] = uint8_t(255 - (scratch[size_t(i)] >> 24));
        break;
    }
    // The mask has an origin of its own, so canvas row 120 is row 20 of a mask whose origin_v is
    // 100. The weight is the low byte of each value.
    case weight_kind::mask: {
        scratch.resize(size_t(count));
        slot_database(w.mask->plane)
            ->pb_get_mask(int16_t(cy - w.mask->origin_v), int16_t(cx - w.mask->origin_h), int16_t(count),
                          scratch.data(), 0, false);
        for (int32_t i = 0; i < count; ++i)
            out[i] = uint8_t(scratch[size_t(i)] & 0xFF);
        break;
    }
    // Here the top byte of the target's own pixel is the weight as it stands, without the
    // inversion used for the selection.
    case weight_kind::top_byte:
        for (int32_t i = 0; i < count; ++i)
            out[i] = uint8_t(pixels[i] >> 24);
        break;
    default:
        std::fill(out, out + count, uint8_t(255));
        break;
    }
}

// A clone source gone, or a selection gone, takes the change in full; played values outside the ranges are
// held to them.
bool check_adjust(void* params) {
    // Changes the caller's parameters in place. The ranges are applied first, then the source is
    // raised to adjust_uniform if it is still lower, and just a refused source makes the check
    // fail; with no canvas that last test is skipped.
    auto& p = *static_cast<adjust_colors_params*>(params);
    hold_token_fields_in_range(kAdjustColorsFields, &p);
    if (p.using_source < adjust_uniform) p.using_source = adjust_uniform;
    if (current_canvas != nullptr && source_of(current_canvas, p.using_source).kind == weight_kind::refused)
        return false;
    return true;
}

// The current pixel layer (another kind committed first) or the canvas, and the area in its coordinates,
// held to its planes; false for a group or a refused commit.
struct adjust_target {
    canvas* doc = nullptr;
    picture* pic = nullptr;
    Rect area{};
    bool merge = false;
};

// Fills in the canvas as the target first and replaces it by the layer when the operation area
// says so. Both adjust_colors_ready and adjust_colors_apply call it, and each call works the area
// out afresh.
bool find_adjust_target(adjust_target* t) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const operation_area_flags flags = compute_operation_area(c, false);
    t->doc = c;
    t->pic = c;
    t->area = c->op_rect;
    // A plain rectangle or the whole target is described completely by area; another outline needs
    // each changed row merged with the old one.
    t->merge = !(flags.is_rectangle || flags.whole_target);
    if (picture* layer = c->current_layer; layer != nullptr && flags.layer_is_target) {
        if (layer->kind == picture_kind_group) return false;
        if (effect_layer_needs_commit(layer) && !commit_layers(layer)) return false;
        // The layer is read again from the canvas, because commit_layers may have put another one
        // in its place and the old pointer must not be used after it.
        if (c->current_layer == nullptr || c->current_layer->kind != picture_kind_pixel) return false;
        t->pic = c->current_layer;
        t->area = c->op_rect_layer;
    }
    // The area can come out empty when the operation lies outside the plane; adjust_pass then has
    // nothing to do and reports success.
    t->area.top = std::max<int16_t>(t->area.top, 0);
    t->area.left = std::max<int16_t>(t->area.left, 0);
    t->area.bottom = std::min<int16_t>(t->area.bottom, t->pic->height);
    t->area.right = std::min<int16_t>(t->area.right, t->pic->width);
    return true;
}

// The pass itself, with the given settings.
bool adjust_pass(picture* target, const Rect& area, const adjust_colors_params& p, bool merge,
                 bool undo_on_cancel, bool progress) {
    // Returns false for a refused source, for lack of memory and for a stop by the user. Area must
    // already lie within the target's planes, since no clamping happens here.
    canvas* c = current_canvas;
    if (c == nullptr || target == nullptr) return false;
    IPictureDatabase* db = slot_database(target->image_plane);
    const int32_t width = area.right - area.left, height = area.bottom - area.top;
    // An empty area is a finished pass, not a failure, so the caller goes on as usual.
    if (db == nullptr || width < 1 || height < 1) return true;
    const weight_source source = source_of(c, p.using_source);
    if (source.kind == weight_kind::refused) return false;
    std::vector<uint32_t> row, saved, scratch;
    std::vector<uint8_t> weights;
    // The tables take well over 16 KB, so they live on the heap; a null result is turned into the
    // same exception as a failed row buffer, which gives one place for the error.
    std::unique_ptr<adjust_colors_tables> tables(new (std::nothrow) adjust_colors_tables);
    try {
        if (!tables) throw std::bad_alloc();
        row.resize(size_t(width));
        saved.resize(size_t(width));
        weights.resize(size_t(width));
    } catch (const std::bad_alloc&) {
        report_error(message_out_of_memory);
        return false;
    }
    make_adjust_colors_tables(p, tables.get());
    set_cursor_by_id(cursor_watch, false);
    bool stopped = false;
    {
        // The surrounding block closes the progress display before the cursor is set back and
        // before an undo runs.
        std::optional<scoped_progress> bar;
        if (progress) bar.emplace(kAdjustColorsProgressTitle);
        for (int32_t y = 0; y < height; ++y) {
            const auto v = int16_t(area.top + y);
            db->pb_get(v, area.left, int16_t(width), row.data());
            // A null pointer tells adjust_colors_row to apply the change in full without reading
            // weights.
            const uint8_t* w = nullptr;
            if (source.kind != weight_kind::none) {
                fill_weights(source, target, v, area.left, width, row.data(), weights.data(), scratch);
                w = weights.data();
            }
            // The copy has to be taken before the row is changed, as it supplies the old pixels
            // for the merge.
            if (merge) saved = row;
            adjust_colors_row(*tables, row.data(), w, width);
            if (merge && !mask_row_by_selection(target, v, area.left, int16_t(width), row.data(),
                                                saved.data(), false)) {
                report_error(message_out_of_memory);
                stopped = true;
                break;
            }
            db->pb_put(v, area.left, int16_t(width), row.data());
            // The row is already written when the stop is seen, so rows from the top down to this
            // one are changed. The latch lets code outside the pass learn that the user stopped
            // it.
            if (progress && set_progress_fraction(double(y + 1) / height, true)) {
                set_user_abort_latched(true);
                stopped = true;
                break;
            }
        }
    }
    set_cursor_by_id(cursor_arrow, false);
    // Takes back the rows written so far. Without undo_on_cancel a stopped pass leaves the area
    // partly changed.
    if (stopped && undo_on_cancel) (void)perform_undo(true);
    return !stopped;
}

void record_adjust_params(const void* params) {
    write_token_fields(nullptr, token_form{kAdjustColorsOpcode, "adjust_colors", kAdjustColorsFields},
                       params);
}

// A layer of another kind is committed unasked, as every run of this command is a played one.
bool adjust_colors_ready(effect_run) {
    // Looks for the target for its side effect as well: a layer of another kind gets committed
    // here, and its refusal stops the run.
    adjust_target t;
    return find_adjust_target(&t);
}

// One undoable step over the target's area; a stop takes it back.
bool adjust_colors_apply(const void* params, effect_run) {
    adjust_target t;
    if (!find_adjust_target(&t)) return false;
    const auto& p = *static_cast<const adjust_colors_params*>(params);
    // Taken after the target is found, so a record left by committing a layer is already the
    // newest one and is not mistaken for this step's own.
    const undo_record* before = newest_undo_record();
    if (t.pic != t.doc)
        begin_layer_undo_rect(t.doc, &t.area, int16_t(kAdjustColorsOpcode));
    else
        begin_undo_rect(t.doc, &t.area, int16_t(kAdjustColorsOpcode));
    // The begin calls give no result here, so an unchanged newest record is the sign that no step
    // was opened. Going on would change pixels that could not be restored.
    if (newest_undo_record() == nullptr || newest_undo_record() == before) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    if (!adjust_pass(t.pic, t.area, p, t.merge, true, true)) return false;
    // The step is closed after the last row has been written.
    commit_undo_record();
    if (t.pic != t.doc) invalidate_layer_area(t.doc, t.pic);
    invalidate_canvas_rect(t.doc, &t.doc->op_rect);
    return true;
}

// Reads the line with the source first and writes the token with h first. The end of the line is
// checked before writing, so a line with trailing text leaves no token behind.
bool compile_adjust_colors(const script_call& call) {
    char** cursor = call.cursor();
    adjust_colors_params scratch{};
    if (!parse_token_fields(cursor, kAdjustColorsLine, &scratch, true)) return false;
    if (!expect_end_of_line(cursor)) return false;
    write_token_fields(call.session, token_form{kAdjustColorsOpcode, "adjust_colors", kAdjustColorsFields},
                       &scratch);
    return true;
}

bool read_adjust_colors(const script_call& call, adjust_colors_params* p, bool describe) {
    return call.session != nullptr && read_token_fields(call.session, kAdjustColorsFields, p, describe);
}

// Gives the fields in the order of kAdjustColorsLine, so that a printed line can be compiled
// again. The 16.16 settings become real numbers: 0x4000 prints as 0.25000.
bool print_adjust_colors(const script_call& call) {
    adjust_colors_params p{};
    if (!read_adjust_colors(call, &p, false)) return false;
    char line[160];
    std::snprintf(line, sizeof line, "adjust_colors using %d h %10.5f s %10.5f v %10.5f\n", p.using_source,
                  p.h / 65536.0, p.s / 65536.0, p.v / 65536.0);
    print_script_line(line);
    return true;
}

// The token is read into a copy, so a failed read leaves the kept settings alone. Once it is read
// the command counts as carried out, even if the run is refused or stopped.
bool execute_adjust_colors(const script_call& call) {
    adjust_colors_params p = adjust_colors_settings;
    if (!read_adjust_colors(call, &p, false)) return false;
    adjust_colors_settings = p;
    (void)run_adjust_colors(true, true);
    return true;
}

// Reads into a scratch struct with the describe flag on, so the kept settings stay untouched.
bool describe_adjust_colors(const script_call& call) {
    adjust_colors_params p{};
    return read_adjust_colors(call, &p, true);
}

// The opcode, the name and the payload length here have to agree with the effect declaration and
// with the token form written by record_adjust_params and compile_adjust_colors.
constexpr script_command kAdjustColorsCommands[] = {
    {.number = kAdjustColorsOpcode,
     .flags = opcode_needs_document,
     .names = {"adjust_colors", nullptr},
     .layout = {token_exactly, kAdjustColorsPayload},
     .compile = compile_adjust_colors,
     .print = print_adjust_colors,
     .execute = execute_adjust_colors,
     .describe = describe_adjust_colors},
};

} // namespace

// Ties the pieces together for the effect runner: check_adjust holds the values,
// adjust_colors_ready finds the target, adjust_colors_apply does the undoable work and
// record_adjust_params writes the command.
const effect_declaration adjust_colors_effect{
    .opcode = kAdjustColorsOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "adjust_colors",
    .target = effect_target::layer_pixels,
    .fields = kAdjustColorsFields,
    .kept = &adjust_colors_settings,
    .params_size = sizeof(adjust_colors_params),
    .form = effect_engine_form::apply,
    .apply = adjust_colors_apply,
    .check = check_adjust,
    .ready = adjust_colors_ready,
    .record = record_adjust_params,
    .own_script_command = true,
    .hold_range = true,
};

// Three shapes of curve: the identity at zero, a power curve above it that leaves both ends in
// place, and a straight scaling below it.
void build_saturation_table(int32_t setting, int16_t table[4096]) {
    if (setting == 0) {
        identity_table(table);
        return;
    }
    if (setting > 0) {
        power_table(setting, table);
        return;
    }
    // Linear toward grey: the slider's end removes all saturation.
    const int32_t g = fixed_div(setting + kSettingEnd, kSettingEnd);
    // Halfway down, at -45416, g is 0.5 and entry 1000 becomes 500. A setting of -1.4 lies beyond
    // the end and makes g slightly negative; table_entry then holds the entries at 0.
    table[0] = 0;
    for (int i = 1; i < kTableTop; ++i)
        table[i] = table_entry(fixed_mul(fixed_mul(kTableTop * kOne, table_input(i)), g));
    // Taken from g alone, since table_input(4095) is just short of one.
    table[kTableTop] = table_entry(fixed_mul(kTableTop * kOne, g));
}

// Both signs use the power curve, so black and white keep their lightness and just the tones
// between them move.
void build_lightness_table(int32_t setting, int16_t table[4096]) {
    if (setting == 0)
        identity_table(table);
    else
        power_table(setting, table);
}

// The saturation and lightness tables come first, because lightness_of_sum is built from the
// finished lightness table.
void make_adjust_colors_tables(const adjust_colors_params& p, adjust_colors_tables* t) {
    build_saturation_table(p.s, t->saturation);
    build_lightness_table(p.v, t->lightness);
    const int32_t hue = p.h;
    // A full turn or more is held just under one turn. Below that the signed value is kept for
    // weighting, and its low 16 bits serve the uniform case: -0.25 becomes 0xC000, three quarters
    // of a turn forward, which is the same hue.
    if (hue >= 0x10000) {
        t->hue_signed = 0xFFFF;
        t->hue_unsigned = 0xFFFF;
    } else {
        t->hue_signed = hue;
        t->hue_unsigned = uint16_t(hue & 0xFFFF);
    }
    // Sum is the largest plus the smallest 8-bit channel, 0 to 510. Each entry packs the plain
    // 12-bit lightness in its low half and the adjusted one in its high half, so adjust_four gets
    // both from one lookup. A sum of 255 gives (255 x 4095 + 255) / 510 = 2048.
    for (int32_t sum = 0; sum <= 510; ++sum) {
        const int32_t light = (sum * kTableTop + 255) / 510;
        t->lightness_of_sum[sum] = uint32_t(light) | uint32_t(uint16_t(t->lightness[light])) << 16;
    }
    // The 12-bit hue turn for each weight. With a quarter turn, 0x4000, a weight of 128 gives
    // 8224, and dropping the low four bits leaves 514. The cast to 16 bits wraps a negative turn.
    // The scalar loop works out the same formula for each pixel, so the two must change together.
    for (int32_t w = 0; w < 256; ++w)
        t->turn_of_weight[w] = uint16_t((uint16_t((w * t->hue_signed + 127) / 255) & 0xFFF0) >> 4);
}

// The reference for the arithmetic: adjust_four has to give the same pixels, since one row can be
// split between the two.
void adjust_colors_row_scalar(const adjust_colors_tables& t, uint32_t* pixels, const uint8_t* weights,
                              int32_t count) {
    const int32_t uniform_turn = (t.hue_unsigned & 0xFFF0) >> 4;
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t p = pixels[i];
        hsl12_color c{};
        rgb_to_hsl12(p, &c);
        int32_t hue = c.hue, sat = c.saturation, light = c.lightness;
        if (weights == nullptr) {
            // Hue is circular, so the sum wraps at 4096 instead of being clamped: 4000 + 200
            // becomes 104.
            hue = (hue + uniform_turn) & 0xFFF;
            sat = t.saturation[sat];
            light = t.lightness[light];
        } else {
            const int32_t w = weights[i];
            const auto shift = uint16_t((w * t.hue_signed + 127) / 255);
            hue = (hue + ((shift & 0xFFF0) >> 4)) & 0xFFF;
            // Multiplying by 257 spreads the weight 0..255 over 0..65535. The shift rounds down,
            // so at weight 255 a rise of 100 adds 99, while a fall of 100 takes the full 100; null
            // weights use the table entry itself.
            sat += ((t.saturation[sat] - sat) * w * 257) >> 16;
            light += ((t.lightness[light] - light) * w * 257) >> 16;
        }
        const hsl12_color back{int16_t(hue), int16_t(std::clamp(sat, 0, kTableTop)),
                               int16_t(std::clamp(light, 0, kTableTop))};
        // The top byte is carried over from the old pixel, so the adjustment changes colour alone.
        pixels[i] = (p & 0xFF000000u) | (hsl12_to_rgb(back) & 0x00FFFFFFu);
    }
}

#ifdef __SSE2__
namespace {

// Takes a where the mask is set and b elsewhere. It works bit by bit, so each lane of the mask has
// to be all ones or all zeros.
__m128i pick(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

__m128i lanes(int32_t v) {
    return _mm_set1_epi32(v);
}

// The truncated quotient of two lanes of whole numbers: the numerators are below 2^21 and the
// divisors below 2^11, so a quotient that falls short of a whole number does so by more than the float
// division's rounding, and a whole one comes out exact.
__m128i quotient(__m128i numerator, __m128i divisor) {
    return _mm_cvttps_epi32(_mm_div_ps(_mm_cvtepi32_ps(numerator), _mm_cvtepi32_ps(divisor)));
}

// The lanes hold small non-negative values (or, in a, a sign-extended 16-bit one), so the 16-bit
// multiply-add of SSE2 gives their 32-bit products; the 16-bit minimum and maximum hold them alike.
__m128i times(__m128i a, __m128i b) {
    // The upper half of b must be zero, so that the sign bits in the upper half of a add nothing:
    // -3 times 6 is (-3 x 6) + (-1 x 0) = -18.
    return _mm_madd_epi16(a, b);
}

// Four pixels through the 12-bit conversions and the tables, each step as the scalar twin takes it:
// the channel comparisons become lane masks and the hue sectors masks of the hue, so no lane branches.
template <bool Weighted>
void adjust_four(const adjust_colors_tables& t, uint32_t* pixels, const uint8_t* weights, __m128i turn) {
    const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i byte = lanes(0xFF), top12 = lanes(kTableTop), zero = _mm_setzero_si128();
    const __m128i r = _mm_and_si128(_mm_srli_epi32(p, 16), byte),
                  g = _mm_and_si128(_mm_srli_epi32(p, 8), byte), b = _mm_and_si128(p, byte);
    // SSE2 has these for signed 16-bit values; they serve 32-bit lanes here because each lane
    // holds 0 to 255.
    const __m128i most = _mm_max_epi16(_mm_max_epi16(r, g), b), least = _mm_min_epi16(_mm_min_epi16(r, g), b);
    const __m128i sum = _mm_add_epi32(most, least), diff = _mm_sub_epi32(most, least);

    // Hue: red is tried first, then green, as the conversion compares them.
    const __m128i red_top = _mm_cmpeq_epi32(r, most);
    // Green counts just where red did not already match, so a tie between the two goes to red.
    const __m128i green_top = _mm_andnot_si128(red_top, _mm_cmpeq_epi32(g, most));
    const __m128i rise =
        pick(red_top, _mm_sub_epi32(g, b), pick(green_top, _mm_sub_epi32(b, r), _mm_sub_epi32(r, g)));
    const __m128i start =
        _mm_or_si128(_mm_and_si128(red_top, lanes(1365)), _mm_and_si128(green_top, lanes(2731)));
    // At least 1, which keeps the division defined for greys; their hue is then cleared by the
    // grey mask.
    const __m128i six = _mm_max_epi16(times(diff, lanes(6)), lanes(1));
    const __m128i grey = _mm_cmpeq_epi32(diff, zero);
    // Hues start at blue 0, red 1365 and green 2731. For red 200, green 100, blue 50 the rise is
    // 50 and six is 900, so the hue is 227 + 1365 = 1592. Under blue it may be negative until the
    // mask with 0xFFF wraps it.
    __m128i hue = _mm_andnot_si128(grey, _mm_add_epi32(quotient(_mm_slli_epi32(rise, 12), six), start));

    // Saturation over the distance of the sum from its nearer end; a grey's numerator is 0.
    const __m128i span = _mm_max_epi16(_mm_min_epi16(sum, _mm_sub_epi32(lanes(510), sum)), lanes(1));
    // A fully saturated colour reaches 4096, one past the table, so it is held to 4095 before it
    // is used as an index.
    const __m128i sat = _mm_min_epi16(quotient(_mm_slli_epi32(diff, 12), span), top12);

    // SSE2 cannot look up a table by lane, so the indices go through memory and the entries are
    // fetched one at a time.
    alignas(16) int32_t sat_at[4], sum_at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(sat_at), sat);
    _mm_store_si128(reinterpret_cast<__m128i*>(sum_at), sum);
    __m128i sat2 = _mm_set_epi32(t.saturation[sat_at[3]], t.saturation[sat_at[2]], t.saturation[sat_at[1]],
                                 t.saturation[sat_at[0]]);
    const __m128i light_pair =
        _mm_setr_epi32(int32_t(t.lightness_of_sum[sum_at[0]]), int32_t(t.lightness_of_sum[sum_at[1]]),
                       int32_t(t.lightness_of_sum[sum_at[2]]), int32_t(t.lightness_of_sum[sum_at[3]]));
    __m128i light2 = _mm_srai_epi32(light_pair, 16);
    if constexpr (Weighted) {
        // The turn passed in is replaced by one for each pixel; without weights the uniform turn
        // stays.
        turn = _mm_setr_epi32(t.turn_of_weight[weights[0]], t.turn_of_weight[weights[1]],
                              t.turn_of_weight[weights[2]], t.turn_of_weight[weights[3]]);
        const __m128i w = _mm_setr_epi32(weights[0], weights[1], weights[2], weights[3]);
        // x + ((table - x) * w * 257 >> 16), the product formed as (d * w) * 257.
        const auto bend = [&](__m128i x, __m128i entry) {
            // The weight is multiplied in first because times takes 16-bit factors. The step by
            // 257 is then a shift and an addition, and 4095 x 255 x 257 still fits a 32-bit lane.
            const __m128i dw = times(_mm_sub_epi32(entry, x), w);
            return _mm_add_epi32(x, _mm_srai_epi32(_mm_add_epi32(_mm_slli_epi32(dw, 8), dw), 16));
        };
        sat2 = bend(sat, sat2);
        light2 = bend(_mm_and_si128(light_pair, lanes(0xFFFF)), light2);
    }
    hue = _mm_and_si128(_mm_add_epi32(hue, turn), lanes(0xFFF));
    const __m128i s = _mm_max_epi16(_mm_min_epi16(sat2, top12), zero);
    const __m128i l = _mm_max_epi16(_mm_min_epi16(light2, top12), zero);

    // Back to RGB.
    const __m128i m2_dark = _mm_srai_epi32(times(_mm_add_epi32(s, lanes(4096)), l), 12);
    const __m128i m2_light = _mm_sub_epi32(_mm_add_epi32(s, l), _mm_srai_epi32(times(s, l), 12));
    // Both formulas are computed and the mask picks one per lane; the light one takes over above a
    // lightness of 2048.
    __m128i m2 = pick(_mm_cmpgt_epi32(l, lanes(2048)), m2_light, m2_dark);
    const __m128i m1 = _mm_sub_epi32(_mm_slli_epi32(l, 1), m2);
    // Six times the spread stays below 32768, so it can serve as the second factor of times in
    // channel.
    const __m128i d6 = times(_mm_sub_epi32(m2, m1), lanes(6));
    // Clamped after m1 and d6 are taken from it, so that these keep the exact value. With s and l
    // both 4095 it is 8190 - 4093 = 4097 and would overflow a channel.
    m2 = _mm_min_epi16(m2, top12);
    // Each mask implies the ones before it, so one mask without the next selects a single sector
    // of the hue.
    const __m128i c1 = _mm_cmpgt_epi32(hue, lanes(682)), c2 = _mm_cmpgt_epi32(hue, lanes(1364)),
                  c3 = _mm_cmpgt_epi32(hue, lanes(2047)), c4 = _mm_cmpgt_epi32(hue, lanes(2730)),
                  c5 = _mm_cmpgt_epi32(hue, lanes(3412));
    // A ramp is zero outside its two sloping sectors, where the channel therefore rests at m1
    // unless it is at m2.
    const __m128i ramp_r = _mm_or_si128(
        _mm_andnot_si128(c1, hue), _mm_and_si128(_mm_andnot_si128(c4, c3), _mm_sub_epi32(lanes(2731), hue)));
    const __m128i ramp_g =
        _mm_or_si128(_mm_and_si128(_mm_andnot_si128(c3, c2), _mm_sub_epi32(hue, lanes(1365))),
                     _mm_and_si128(c5, _mm_sub_epi32(lanes(4095), hue)));
    const __m128i ramp_b =
        _mm_or_si128(_mm_and_si128(_mm_andnot_si128(c2, c1), _mm_sub_epi32(lanes(1365), hue)),
                     _mm_and_si128(_mm_andnot_si128(c5, c4), _mm_sub_epi32(hue, lanes(2731))));
    const auto channel = [&](__m128i at_m2, __m128i ramp) {
        // Going back from hue 1592, saturation 2457 and lightness 2007 gives m2 = 3210 and m1 =
        // 804. Red takes m2, blue m1, and green adds (227 x 14436) >> 12 = 800 to m1; shifted
        // right by 4 these are 200, 50 and 100 again.
        const __m128i v = pick(at_m2, m2, _mm_add_epi32(m1, _mm_srai_epi32(times(ramp, d6), 12)));
        return _mm_min_epi16(_mm_srli_epi32(v, 4), byte);
    };
    const __m128i red = channel(_mm_andnot_si128(c3, c1), ramp_r);
    const __m128i green = channel(_mm_andnot_si128(c5, c3), ramp_g);
    const __m128i blue = channel(_mm_or_si128(_mm_xor_si128(c1, lanes(-1)), c5), ramp_b);
    const __m128i out = _mm_or_si128(_mm_or_si128(_mm_andnot_si128(lanes(0x00FFFFFF), p), blue),
                                     _mm_or_si128(_mm_slli_epi32(red, 16), _mm_slli_epi32(green, 8)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), out);
}

} // namespace
#endif

// Changes count pixels in place. Of 10 pixels SSE2 takes 8 and the scalar loop the last 2; without
// SSE2 the scalar loop takes the whole row. A weights array must hold count bytes.
void adjust_colors_row(const adjust_colors_tables& t, uint32_t* pixels, const uint8_t* weights,
                       int32_t count) {
    int32_t i = 0;
#ifdef __SSE2__
    const __m128i turn = lanes((t.hue_unsigned & 0xFFF0) >> 4);
    if (weights == nullptr)
        for (; i + 4 <= count; i += 4)
            adjust_four<false>(t, pixels + i, nullptr, turn);
    else
        for (; i + 4 <= count; i += 4)
            adjust_four<true>(t, pixels + i, weights + i, turn);
#endif
    if (i < count)
        adjust_colors_row_scalar(t, pixels + i, weights == nullptr ? nullptr : weights + i, count - i);
}

// Runs the bare pass with the kept h, s and v but the caller's source. It opens no undo step, so
// undo_on_cancel suits a caller that has opened one for this area.
bool adjust_colors_rows(picture* target, const Rect& area, int16_t using_source, bool merge,
                        bool undo_on_cancel, bool progress) {
    adjust_colors_params p = adjust_colors_settings;
    p.using_source = using_source;
    return adjust_pass(target, area, p, merge, undo_on_cancel, progress);
}

bool run_adjust_colors(bool undo, bool progress) {
    if (current_canvas == nullptr) return false;
    // The runner works on the kept settings themselves, through adjust_colors_effect.
    if (undo) return run_effect(adjust_colors_effect, effect_run::script, &adjust_colors_settings);
    // The underpainting's pass: no step of its own, nothing recorded.
    adjust_colors_params p = adjust_colors_settings;
    // The check runs on a copy, so holding the values in range here does not alter the kept
    // settings.
    adjust_target t;
    if (!check_adjust(&p) || !find_adjust_target(&t)) return false;
    // Cleared before the pass so that an old stop is forgotten, and after it so that a stop here
    // does not reach later work.
    set_user_abort_latched(false);
    const bool done = adjust_pass(t.pic, t.area, p, t.merge, false, progress);
    set_user_abort_latched(false);
    // Done even after a stop, because the rows written until then stay in the picture.
    if (t.pic != t.doc) invalidate_layer_area(t.doc, t.pic);
    invalidate_canvas_rect(t.doc, &t.doc->op_rect);
    mark_thumbnails_dirty(t.doc, true);
    return done;
}

// Replaces the kept h, s and v for later runs too; the weight source stays as it was.
bool adjust_colors_with_values(double h, double s, double v, bool undo, bool progress) {
    adjust_colors_settings.h = real_to_fixed(h);
    adjust_colors_settings.s = real_to_fixed(s);
    adjust_colors_settings.v = real_to_fixed(v);
    return run_adjust_colors(undo, progress);
}

void record_adjust_colors() {
    record_adjust_params(&adjust_colors_settings);
}

std::span<const script_command_handler> adjust_colors_script_handlers() {
    return script_command_handlers<kAdjustColorsCommands>::list();
}
