/*
 * Carries one settings record, surface_texture_run, between the dialog, the script tokens and the
 * height-field engine. Menu, playback and script execution all end in run_effect, which is given
 * the effect's declaration; its apply function installs the record into surface_texture_kept and
 * the effect's lighting record, then renders under an undo step. The settings therefore have to be
 * installed before shading starts. Scripts have two commands: a field-table one with repeated
 * lights, and a four-value one that execution turns into the same record. Compiling, printing,
 * executing and describing share one token reader or writer per form, so the byte order is kept in
 * one place.
 */
#include "Effects/surface_texture_command.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Effects/effect_runner.h"
#include "Effects/focus_effects.h"
#include "Effects/lighting_effect.h"
#include "Effects/surface_texture_dialog.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_steps.h"
#include "Selections/mask_channel.h"

namespace {

constexpr int16_t st_kSurfaceTextureEntry = 242, st_kSurfaceTextureNamed = 22;
// The undo step is the older command's (16), whichever token played.
constexpr int16_t st_kSurfaceTextureUndo = 16;
// Shared by the field table and both describe paths, so the two commands name the height sources
// from the same menu.
constexpr int16_t st_kUsingMenu = 111;
// Bytes after the header: the fixed fields of the older short form, the three the newer form added, a
// light's.
constexpr int32_t st_kShortPayload = 18, st_kAddedPayload = 8, st_kLightPayload = 30;
// Four 16-bit values: amount, light_direction, using_source and shiny.
constexpr int32_t st_kOldPayload = 8;
// In whole units, as the script and dialog ranges take it; the stored value is 16.16, so
// comparisons against it shift first: 50 << 16 is 3276800.
constexpr int16_t st_kMostSoften = 50;

void st_describe_using(int16_t, int32_t at) {
    describe_menu_param(st_kUsingMenu, at, 0);
}
// The range sits in the template arguments because a field holds a plain function taking name and
// position, which leaves no room to pass limits at run time.
template <int Low, int High> void st_describe_int(int16_t name, int32_t at) {
    describe_int_range_param(name, at, int16_t(Low), int16_t(High), 1);
}
// Limits come in hundredths and the step in thousandths, since the template parameters are
// integers. Step1000 = 10 gives 0.01 * 65536 + 0.5 = 655.86, cut to 655 in 16.16; Step1000 = 1
// gives 66.
template <int Low100, int High100, int Step1000> void st_describe_fixed(int16_t name, int32_t at) {
    describe_fixed_range_param(name, at, float(Low100 / 100.0), float(High100 / 100.0),
                               int32_t(Step1000 / 1000.0 * 65536 + 0.5), 2);
}
void st_describe_soften(int16_t name, int32_t at) {
    describe_long_pair_param(name, at, 0, st_kMostSoften << 16);
}
void st_describe_inv(int16_t name, int32_t at) {
    describe_short_range_param(name, at, 0, 1);
}
// Read without a description.
void st_describe_nothing(int16_t, int32_t) {}

// The parameters are nested inside the run, so their field offsets are this base plus the offset
// within surface_texture_params. Exposure, light count and lights lie directly in the run and
// don't add it.
constexpr std::size_t st_kValues = offsetof(surface_texture_run, values);

// Works on a copy and returns it, so a default can be attached inside a constexpr table. Fields
// not wrapped in it keep whatever initial value token_field gives.
constexpr effect_field st_with(effect_field f, double initial) {
    f.initial = initial;
    return f;
}

// The token's fixed fields in token order: the older short form ends st_with nlights.
constexpr effect_field st_kHeaderFields[] = {
    st_with(token_field("using", field_kind::short_value, field_storage::i16,
                        st_kValues + offsetof(surface_texture_params, using_source), 1, 5, "%d",
                        st_kUsingMenu, st_describe_using),
            1),
    st_with(token_field("amount", field_kind::short_value, field_storage::i16,
                        st_kValues + offsetof(surface_texture_params, amount), 0, 200, "%d", 303,
                        st_describe_int<0, 100>),
            100),
    st_with(token_field("picture", field_kind::short_value, field_storage::i16,
                        st_kValues + offsetof(surface_texture_params, picture), 0, 4096, "%d", 304,
                        st_describe_int<0, 4096>),
            1638),
    st_with(token_field("shine", field_kind::short_value, field_storage::i16,
                        st_kValues + offsetof(surface_texture_params, shine), 0, 4096, "%d", 305,
                        st_describe_int<0, 4096>),
            2457),
    token_field("zscale", field_kind::float_value, field_storage::f32,
                st_kValues + offsetof(surface_texture_params, zscale), kNoScriptLow, kNoScriptHigh, "%8.5f",
                0, st_describe_nothing),
    st_with(token_field("exposure", field_kind::float_value, field_storage::f32,
                        offsetof(surface_texture_run, exposure), 0, 2, "%6.3f", 306,
                        st_describe_fixed<0, 200, 10>),
            1),
    st_with(token_field("nlights", field_kind::short_value, field_storage::i16,
                        offsetof(surface_texture_run, light_count), 1, kMaxLights, "%d", 0,
                        st_describe_nothing),
            1),
};
// These make up the 8 added payload bytes: 2 for refl, 4 for soften and 2 for inv, although inv is
// stored in a single byte. Changing a field here means changing st_kAddedPayload too, or the
// length test in the reader stops matching.
constexpr effect_field st_kAddedFields[] = {
    token_field("refl", field_kind::short_value, field_storage::i16,
                st_kValues + offsetof(surface_texture_params, refl), 0, 4096, "%d", 317,
                st_describe_int<0, 4096>),
    token_field("soften", field_kind::fixed_value, field_storage::i32,
                st_kValues + offsetof(surface_texture_params, soften), 0, st_kMostSoften, "%4.1f", 318,
                st_describe_soften),
    token_field("inv", field_kind::flag, field_storage::u8,
                st_kValues + offsetof(surface_texture_params, inv), 0, 1, "%d", 319, st_describe_inv),
};
// Offsets are relative to one surface_light, not to the run, so callers pass the address of a
// single light and repeat the table for the next. The payload is seven 4-byte floats and the
// 2-byte conc, 30 bytes in total, which st_kLightPayload must equal.
constexpr effect_field st_kLightFields[] = {
    token_field("brightness", field_kind::float_value, field_storage::f32,
                offsetof(surface_light, brightness), -1, 2, "%6.3f", 308, st_describe_fixed<0, 200, 10>),
    token_field("conc", field_kind::short_value, field_storage::i16, offsetof(surface_light, conc), 0, 255,
                "%d", 309, st_describe_int<1, 100>),
    token_field("dir_x", field_kind::float_value, field_storage::f32, offsetof(surface_light, dir_x), -1, 1,
                "%6.3f", 310, st_describe_fixed<-100, 100, 1>),
    token_field("dir_y", field_kind::float_value, field_storage::f32, offsetof(surface_light, dir_y), -1, 1,
                "%6.3f", 311, st_describe_fixed<-100, 100, 1>),
    token_field("dir_z", field_kind::float_value, field_storage::f32, offsetof(surface_light, dir_z), -1, 1,
                "%6.3f", 312, st_describe_fixed<-100, 100, 1>),
    token_field("red", field_kind::float_value, field_storage::f32, offsetof(surface_light, red), 0, 1,
                "%6.3f", 313, st_describe_fixed<0, 100, 1>),
    token_field("green", field_kind::float_value, field_storage::f32, offsetof(surface_light, green), 0, 1,
                "%6.3f", 314, st_describe_fixed<0, 100, 1>),
    token_field("blue", field_kind::float_value, field_storage::f32, offsetof(surface_light, blue), 0, 1,
                "%6.3f", 315, st_describe_fixed<0, 100, 1>),
};

// Amount, a whole percentage, on a slider of the value in 16.16.
void st_format_amount(int32_t value, unsigned char* out, int16_t flag) {
    // The slider hands over the percentage itself in 16.16, while the formatter is given a
    // fraction: 150 arrives as 9830400 and leaves as 98304, which is 1.5 in 16.16.
    format_slider_percent(value / 100, out, flag);
}

constexpr int16_t st_kSliderTitles = 2;

// Adds the dialog binding to a copy of a token field. The script limits inside the field stay as
// they were, so the dialog range is held separately and may differ from them.
constexpr effect_field st_dialog_field(effect_field f, int16_t item, field_control control, double low,
                                       double high, int16_t label) {
    f.dialog_item = item;
    f.control = control;
    f.dialog_low = low;
    f.dialog_high = high;
    f.label_list = st_kSliderTitles;
    f.label = label;
    return f;
}

// What the dialog binds: the height source's pop-up (the sources, then the document's channels), the
// softening and amount sliders, and the three weights as fractions of 4096.

// The token's fields in token order, with the dialog's bindings: the height source's pop-up (the
// sources, then the document's channels), the amount and softening sliders, and the three weights as
// fractions of 4096. The older short form ends with nlights.
constexpr effect_field st_kTokenFields[] = {
    [] {
        effect_field f =
            st_dialog_field(st_kHeaderFields[0], kSurfaceTextureUsingItem, field_control::popup_menu, 1,
                            kSurfaceFromChannel + kMaxMaskChannels + 1, 0);
        f.popup_menu = 55;
        return f;
    }(),
    [] {
        effect_field f = st_dialog_field(st_kHeaderFields[1], kSurfaceTextureAmountItem,
                                         field_control::real_slider, 0, 200, 55);
        // Whole percentages, matching the integer the field stores.
        f.slider_step = 1;
        f.slider_format = st_format_amount;
        return f;
    }(),
    st_dialog_field(st_kHeaderFields[2], kSurfaceTexturePictureItem, field_control::percent_slider, 0, 4096,
                    104),
    st_dialog_field(st_kHeaderFields[3], kSurfaceTextureShineItem, field_control::percent_slider, 0, 4096,
                    103),
    st_kHeaderFields[4],
    st_kHeaderFields[5],
    st_kHeaderFields[6],
    st_dialog_field(st_kAddedFields[0], kSurfaceTextureReflItem, field_control::percent_slider, 0, 4096, 119),
    [] {
        effect_field f = st_dialog_field(st_kAddedFields[1], kSurfaceTextureSoftenItem,
                                         field_control::real_slider, 0, st_kMostSoften, 118);
        // Tenths, in step with the one-decimal slider text and the "%4.1f" of the script text.
        f.slider_step = 0.1;
        f.slider_format = format_slider_one_decimal;
        return f;
    }(),
    st_kAddedFields[2],
};
// The split at 7 falls right after nlights, and the three added fields follow. Inserting or
// reordering entries in st_kTokenFields moves this boundary and changes the token's byte layout,
// so both spans and the payload constants must be kept in step with it.
constexpr std::span<const effect_field> st_kFixedFields = std::span(st_kTokenFields).first(7);
constexpr std::span<const effect_field> st_kLongFields = std::span(st_kTokenFields).subspan(7);

// With two lights the payload is 18 + 8 + 60 = 86 bytes, against 78 in the short form. The two
// differ by 8 for an equal light count, so once the count is known the length tells the forms
// apart.
int32_t st_long_length(int32_t lights) {
    return kScriptTokenHeaderSize + st_kShortPayload + st_kAddedPayload + st_kLightPayload * lights;
}
int32_t st_short_length(int32_t lights) {
    return kScriptTokenHeaderSize + st_kShortPayload + st_kLightPayload * lights;
}

// Writes the long form whatever form the settings were read from. The light count is clamped first
// and the clamped value goes into both the header's length and the nlights field; if these
// disagreed, st_read_new_token would reject the token. The caller's record is left untouched
// because the clamped count is put in a copy.
void st_write_surface_texture_token(script_session* session, const surface_texture_run& run) {
    const int16_t n = std::clamp<int16_t>(run.light_count, 0, kMaxLights);
    const script_token header{kNewSurfaceTextureOpcode, 0, st_long_length(n)};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    surface_texture_run shown = run;
    shown.light_count = n;
    put_token_fields(session, st_kFixedFields, &shown);
    put_token_fields(session, st_kLongFields, &shown);
    for (int16_t i = 0; i < n; ++i)
        put_token_fields(session, st_kLightFields, &run.lights[i]);
}

// Recording passes a null session, where compiling passes the session of the script call; the
// bytes written are otherwise the same.
void st_record_run(const void* p) {
    st_write_surface_texture_token(nullptr, *static_cast<const surface_texture_run*>(p));
}

bool st_check_run(void* p) {
    return surface_texture_run_acceptable(*static_cast<const surface_texture_run*>(p));
}

void st_gather_run(void* p) {
    surface_texture_run_now(static_cast<surface_texture_run*>(p));
}

// The result is dropped because this hook returns nothing; st_surface_texture_apply installs again
// and does act on a failure.
void st_keep_run(const void* p) {
    (void)install_surface_texture_run(*static_cast<const surface_texture_run*>(p));
}

// Grows the rectangle on all four sides and cuts it to 0..height and 0..width. The sums are made
// in 32 bits and limited before narrowing to 16, so a large margin can't wrap. With by = 5 and
// width 100, left 3 becomes 0 and right 98 becomes 100.
Rect st_grown_within(Rect r, int32_t by, int16_t height, int16_t width) {
    return Rect{int16_t(std::max<int32_t>(0, r.top - by)), int16_t(std::max<int32_t>(0, r.left - by)),
                int16_t(std::min<int32_t>(height, r.bottom + by)),
                int16_t(std::min<int32_t>(width, r.right + by))};
}

// The engine live over the area in one undo step; a refused buffer or a stop leaves the step for the
// runner to take back.
bool st_surface_texture_apply(const void* params, effect_run) {
    const auto& run = *static_cast<const surface_texture_run*>(params);
    // Comes first because the parameters read below come from surface_texture_kept, and because
    // this call also rebuilds the lighting table from the run's lights.
    if (!install_surface_texture_run(run)) return false;
    picture* target = nullptr;
    Rect area{};
    bool masked = false;
    if (!lighting_area_now(&target, &area, &masked)) return false;
    canvas* c = current_canvas;
    // A target other than the canvas itself is a layer. That decides the margin for softening, the
    // kind of undo snapshot and whether the layer's own area is invalidated.
    const bool layer = target != static_cast<picture*>(c);
    const surface_texture_params& p = surface_texture_kept;
    Rect shown = c->op_rect;
    if (layer && p.soften > 0) {
        // The softened heights reach past a layer's area: the grown area changes, and is redrawn.
        const int32_t n = int32_t(std::lround(p.soften / 65536.0)) + 2;
        // The same margin goes on two rectangles in different spaces: area is limited by the
        // layer's size, shown by the canvas's. This has to precede the undo save, so that the
        // saved rectangle covers what the render may change.
        area = st_grown_within(area, n, target->height, target->width);
        shown = st_grown_within(shown, n, c->height, c->width);
    }
    // An empty area is turned away before any undo step is begun.
    if (area.bottom <= area.top || area.right <= area.left) return false;
    // For a layer an active selection also turns masking on, in addition to what lighting_area_now
    // reported.
    masked = masked || (layer && c->selection_active);
    const int16_t command = st_kSurfaceTextureUndo;
    // The pixels are saved before rendering because the engine shades the target in place. Both
    // parts must succeed; && skips the rectangle save when the snapshot could not be begun.
    const bool kept =
        layer ? begin_layer_undo_snapshot(c, target, false, command, nullptr) &&
                    save_undo_rect_of(c, target, &area, false)
              : begin_undo_snapshot(c, false, command, nullptr) && save_undo_rect_of(c, c, &area, false);
    if (!kept) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    // A softening of 0 takes the plain engine, since the soft one requires a radius above 0. Both
    // are handed the address of zscale: a nonzero value is used as the mean gradient, and 0 makes
    // the engine measure it.
    const float mean = p.soften > 0
                           ? soft_surface_texture_render(target, area, p.amount, p.using_source, masked,
                                                         false, &p.zscale, p.soften, p.inv != 0)
                           : surface_texture_render(target, area, p.amount, p.using_source, masked, false,
                                                    &p.zscale, p.inv != 0);
    // Zero is the engine's sign of failure or a stop, and some rows may be shaded by then.
    // Returning before commit_undo_record keeps the step open, so those rows can be restored.
    if (mean == 0) return false;
    commit_undo_record();
    if (layer) invalidate_layer_area(c, target);
    invalidate_canvas_rect(c, &shown);
    return true;
}

} // namespace

// The record the declaration names as its kept parameters. It is separate from
// surface_texture_kept and the lighting record, which surface_texture_run_now reads and
// install_surface_texture_run writes.
surface_texture_run surface_texture_last_run;

// The field table covers the token only up to the lights. The repeated lights are handled by the
// check, gather, keep and record functions, which take the whole run, and by the script commands
// defined further down.
const effect_declaration surface_texture_effect{
    .guid = kGuidSurfaceControlApplySurfaceTexture,
    .catalogue_position = st_kSurfaceTextureEntry,
    .named_command = st_kSurfaceTextureNamed,
    .opcode = kNewSurfaceTextureOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "new_apply_surface_texture",
    .dialog = kSurfaceTextureDialog,
    .preview_item = kSurfaceTexturePreviewItem,
    .target = effect_target::layer_pixels,
    .undo_command = st_kSurfaceTextureUndo,
    .last_effect = true,
    .needs_document = true,
    .fields = st_kTokenFields,
    .kept = &surface_texture_last_run,
    .params_size = sizeof(surface_texture_run),
    .form = effect_engine_form::apply,
    .apply = st_surface_texture_apply,
    .hooks = {.opened = surface_texture_dialog_opened,
              .item_hit = surface_texture_dialog_item_hit,
              .accepted = surface_texture_dialog_accepted,
              .event = surface_texture_dialog_event,
              .run = surface_texture_dialog_run},
    .check = st_check_run,
    .gather = st_gather_run,
    .keep = st_keep_run,
    .ready = commit_focus_layer,
    .record = st_record_run,
    .own_script_command = true,
    .failed_run_fails_token = true,
};

// Collects the current settings from their two homes, the kept parameters and the lighting record.
// When the lighting record can't be had, the parameters are still copied and out keeps the
// exposure, light count and lights it came with, so callers should pass an initialised run.
void surface_texture_run_now(surface_texture_run* out) {
    out->values = surface_texture_kept;
    SurfaceLighting* l = surface_texture_lighting();
    if (l == nullptr) return;
    lighting_set_defaults(l);
    out->exposure = l->exposure;
    // The clamped count also bounds the copy below; entries of out past it are not overwritten.
    out->light_count = std::clamp<int16_t>(l->light_count, 0, kMaxLights);
    std::copy_n(l->lights, out->light_count, out->lights);
}

// The reverse of surface_texture_run_now. Without a lighting record it reports the lack of memory
// and changes nothing. A false from the table build, however, comes after the parameters and
// lights have already been replaced.
bool install_surface_texture_run(const surface_texture_run& run) {
    SurfaceLighting* l = surface_texture_lighting();
    if (l == nullptr) {
        report_error(message_out_of_memory);
        return false;
    }
    surface_texture_kept = run.values;
    l->exposure = run.exposure;
    l->light_count = std::clamp<int16_t>(run.light_count, 0, kMaxLights);
    std::copy_n(run.lights, l->light_count, l->lights);
    // The table is derived from the lights, so it is rebuilt after they are copied.
    return lighting_build_table(l);
}

// The count is tested first because it bounds the walk over run.lights. The floats need their own
// finiteness test: a NaN compares false with both ends of a range and would slip through an
// ordinary limit check. Softening is compared in 16.16, so the highest accepted value is 3276800.
bool surface_texture_run_acceptable(const surface_texture_run& run) {
    if (run.light_count < 1 || run.light_count > kMaxLights) return false;
    const surface_texture_params& p = run.values;
    if (!std::isfinite(p.zscale) || !std::isfinite(run.exposure)) return false;
    if (p.soften < 0 || p.soften > (int32_t(st_kMostSoften) << 16)) return false;
    for (int16_t i = 0; i < run.light_count; ++i) {
        const surface_light& l = run.lights[i];
        for (float v : {l.brightness, l.dir_x, l.dir_y, l.dir_z, l.red, l.green, l.blue})
            if (!std::isfinite(v)) return false;
    }
    return true;
}

// Zero means a menu call, which passes no parameters to the runner. Any other value replays the
// effect as a script run with the settings now in force. Without a canvas neither happens.
void surface_texture_command(int16_t played_back) {
    if (current_canvas == nullptr) return;
    if (played_back == 0) {
        (void)run_effect(surface_texture_effect, effect_run::menu, nullptr);
        return;
    }
    // The run is put on the heap, as elsewhere here, since it holds room for kMaxLights lights.
    auto run = std::make_unique<surface_texture_run>();
    surface_texture_run_now(run.get());
    (void)run_effect(surface_texture_effect, effect_run::script, run.get());
}

void surface_texture_menu_command() {
    surface_texture_command(0);
}

// Writes the settings now in force, not those of a particular run, so a caller wanting a run
// recorded must have installed it first.
void record_surface_texture_token() {
    auto run = std::make_unique<surface_texture_run>();
    surface_texture_run_now(run.get());
    st_write_surface_texture_token(nullptr, *run);
}

namespace {

// The fixed fields, the three added ones when the token's length says it has them (else 0), and the
// lights; false for a light count outside 1..20, a length that is neither form's, or a stream that ends
// first.
bool st_read_new_token(const script_call& call, surface_texture_run* run, bool describe) {
    if (call.session == nullptr || call.token == nullptr) return false;
    if (!read_token_fields(call.session, st_kFixedFields, run, describe)) return false;
    // The count is checked as soon as it is read, because it next goes into the expected length
    // and then indexes the lights array.
    const int16_t n = run->light_count;
    if (n < 1 || n > kMaxLights) return false;
    if (call.token->length == st_long_length(n)) {
        if (!read_token_fields(call.session, st_kLongFields, run, describe)) return false;
    } else if (call.token->length == st_short_length(n)) {
        // Set explicitly because the run may arrive holding current settings: st_execute_new fills
        // it from them before reading, and a short token would otherwise inherit their reflection,
        // softening and inversion.
        run->values.refl = 0;
        run->values.soften = 0;
        run->values.inv = 0;
    } else {
        return false;
    }
    for (int16_t i = 0; i < n; ++i) {
        // Clears what an earlier fill left in this light, so members without a token field start
        // from their defaults.
        run->lights[i] = surface_light{};
        if (!read_token_fields(call.session, st_kLightFields, &run->lights[i], describe)) return false;
    }
    return true;
}

// "new_apply_surface_texture using u amount a picture p shine s zscale z exposure e nlights n refl r
// soften f inv i", then n "light ..." lines and "end_apply_surface_texture". A line without refl, soften
// and inv (the older form) has the reader's missing-keyword error and those three as 0.
bool st_compile_new(const script_call& call) {
    char** cursor = call.cursor();
    auto run = std::make_unique<surface_texture_run>();
    // Starts from the fields' initial values and not from the current settings, so the compiled
    // token doesn't depend on the state of the program.
    set_initial_fields(st_kFixedFields, run.get());
    if (!parse_token_fields(cursor, st_kFixedFields, run.get(), false)) return false;
    // The test for refl advances a copy, leaving the real cursor in front of the keyword for
    // parse_token_fields to read it again.
    char* before = *cursor;
    if (!accept_keyword(&before, "refl")) {
        // Another throwaway copy: the call is made for the error it raises, its result is ignored
        // and compiling goes on with the short line.
        char* probe = *cursor;
        (void)expect_keyword(&probe, "refl");
        run->values.refl = 0;
        run->values.soften = 0;
        run->values.inv = 0;
    } else if (!parse_token_fields(cursor, st_kLongFields, run.get(), false)) {
        return false;
    }
    if (!expect_end_of_line(cursor)) return false;
    char line[kCompileLineSize];
    char* at = nullptr;
    // Lights stand on lines of their own, so a fresh line is fetched for each one; the number
    // expected is the nlights just parsed, and a missing or malformed line ends the compile.
    for (int16_t i = 0; i < run->light_count; ++i)
        if (!expect_command_line(&at, line, "light") ||
            !parse_token_fields(&at, st_kLightFields, &run->lights[i], false) || !expect_end_of_line(&at))
            return false;
    if (!expect_command_line(&at, line, "end_apply_surface_texture") || !expect_end_of_line(&at))
        return false;
    // Reached only after the closing line has been accepted, so a command that fails to parse
    // leaves no partial token in the session.
    st_write_surface_texture_token(call.session, *run);
    return true;
}

// A short token is printed with its three absent fields as zeros. Compiling that text again
// therefore gives a long token with the same settings, 8 bytes larger.
bool st_print_new(const script_call& call) {
    auto run = std::make_unique<surface_texture_run>();
    if (!st_read_new_token(call, run.get(), false)) return false;
    const std::string head = "new_apply_surface_texture" + token_fields_text(st_kFixedFields, run.get()) +
                             token_fields_text(st_kLongFields, run.get()) + "\n";
    print_script_line(head.c_str());
    for (int16_t i = 0; i < run->light_count; ++i) {
        const std::string light = "light" + token_fields_text(st_kLightFields, &run->lights[i]) + "\n";
        print_script_line(light.c_str());
    }
    print_script_line("end_apply_surface_texture\n");
    return true;
}

bool st_execute_new(const script_call& call) {
    auto run = std::make_unique<surface_texture_run>();
    surface_texture_run_now(run.get());
    // Reading and checking precede the canvas test, so a bad token fails even with no canvas,
    // while a good one then counts as done without running anything.
    if (!st_read_new_token(call, run.get(), false) || !surface_texture_run_acceptable(*run)) return false;
    if (current_canvas == nullptr) return true;
    return run_effect(surface_texture_effect, effect_run::script, run.get());
}

// Reads through the token with describing switched on. The run is just a place for the values to
// land and is discarded.
bool st_describe_new(const script_call& call) {
    auto run = std::make_unique<surface_texture_run>();
    return st_read_new_token(call, run.get(), true);
}

// The older command's eight light directions, in radians.
constexpr float st_kDirectionAngles[8] = {1.5707964f, 0.7853982f, 0.0f,       5.497787f,
                                          4.712389f,  3.9269907f, 3.1415927f, 2.3561945f};

struct st_old_values {
    int16_t amount = 0, light_direction = 0, using_source = 1, shiny = 0;
};

// Reads the four shorts in the order st_compile_old writes them. Each description is made before
// its value is read, because it records the session's position and that must still be the start of
// the value.
bool st_read_old_token(const script_call& call, st_old_values* v, bool describe) {
    if (call.session == nullptr) return false;
    script_session* s = call.session;
    if (describe) describe_int_range_param(303, session_get_position(s), 1, 100, 1);
    if (session_get_bytes(s, &v->amount, 2, script_data_short) != session_read_ok) return false;
    if (describe) describe_choice_param(289, session_get_position(s), 8);
    if (session_get_bytes(s, &v->light_direction, 2, script_data_short) != session_read_ok) return false;
    if (describe) describe_menu_param(st_kUsingMenu, session_get_position(s), 0);
    if (session_get_bytes(s, &v->using_source, 2, script_data_short) != session_read_ok) return false;
    if (describe) describe_short_param(316, session_get_position(s));
    return session_get_bytes(s, &v->shiny, 2, script_data_short) == session_read_ok;
}

// "apply_surface_texture amount a light_direction d using u", "shiny" at the end when it is shiny.
bool st_compile_old(const script_call& call) {
    char** cursor = call.cursor();
    st_old_values v;
    if (!parse_short_arg(cursor, "amount", &v.amount, 1, 0) ||
        !parse_short_arg(cursor, "light_direction", &v.light_direction, 1, 0) ||
        !parse_short_arg(cursor, "using", &v.using_source, 1, 8))
        return false;
    // The one optional word of the line; without it shiny keeps its initial 0, and the token still
    // carries all four values.
    if (accept_keyword(cursor, "shiny")) v.shiny = 1;
    if (!expect_end_of_line(cursor)) return false;
    // The order here is the token's layout, and the four shorts fill the 8 bytes of st_kOldPayload
    // exactly.
    const int16_t values[4] = {v.amount, v.light_direction, v.using_source, v.shiny};
    put_values_token(call.session, kOldSurfaceTextureOpcode, values, st_kOldPayload, script_data_short);
    return true;
}

bool st_print_old(const script_call& call) {
    st_old_values v;
    if (!st_read_old_token(call, &v, false)) return false;
    char text[160];
    // Both formats take the same three numbers; shiny only chooses whether the closing word is
    // there, which is what st_compile_old looks for.
    std::snprintf(text, sizeof text,
                  v.shiny != 0 ? "apply_surface_texture amount %d light_direction %d using %d shiny\n"
                               : "apply_surface_texture amount %d light_direction %d using %d\n",
                  v.amount, v.light_direction, v.using_source);
    print_script_line(text);
    return true;
}

// One light from the direction's angle, 45 degrees up; a shiny surface takes no highlight or diffuse
// weight, another the highlight weight 1 and the diffuse weight it had.
bool st_execute_old(const script_call& call) {
    st_old_values v;
    if (!st_read_old_token(call, &v, false)) return false;
    auto run = std::make_unique<surface_texture_run>();
    // Filled from the current settings first because a surface that isn't shiny keeps its present
    // diffuse weight; the other parameters, the exposure and the light are all set below.
    surface_texture_run_now(run.get());
    surface_texture_params& p = run->values;
    p.amount = v.amount;
    p.using_source = v.using_source;
    // Directions 0 to 7 start straight along positive y and turn in steps of 45 degrees through
    // positive x. A number outside the table uses angle 0, the same as direction 2.
    const float angle =
        v.light_direction >= 0 && v.light_direction < 8 ? st_kDirectionAngles[v.light_direction] : 0;
    if (v.shiny != 0) {
        p.picture = 0;
        p.shine = 0;
    } else {
        p.picture = 1;
    }
    // Being nonzero, this is taken as the mean gradient, so the engine doesn't measure the
    // picture's own relief for this command.
    p.zscale = 1.0f;
    p.inv = 0;
    p.refl = 0;
    p.soften = 0;
    run->exposure = 1.0f;
    run->light_count = 1;
    // The direction has length 1: the horizontal part is scaled by 0.7071 and the vertical part is
    // the same. Direction 1, at 45 degrees, gives x = 0.5, y = 0.5 and z = 0.7071.
    run->lights[0] = surface_light{
        0, 5, 1.15f, float(std::cos(angle) * 0.7071067f), float(std::sin(angle) * 0.7071067f), 0.70710665f,
        1, 1, 1};
    if (current_canvas == nullptr) return true;
    return run_effect(surface_texture_effect, effect_run::script, run.get());
}

bool st_describe_old(const script_call& call) {
    st_old_values v;
    return st_read_old_token(call, &v, true);
}

// The layout sets just a minimum of 18 bytes because the length varies with the form and the
// number of lights; st_read_new_token makes the exact test.
constexpr script_command st_kNewCommand{.number = int16_t(kNewSurfaceTextureOpcode),
                                        .flags = opcode_needs_document,
                                        .names = {"new_apply_surface_texture"},
                                        .layout = {token_at_least, st_kShortPayload},
                                        .compile = st_compile_new,
                                        .print = st_print_new,
                                        .execute = st_execute_new,
                                        .describe = st_describe_new};

// This payload never varies, so the layout itself can demand exactly 8 bytes and the reader needs
// no length test.
constexpr script_command st_kOldCommand{.number = int16_t(kOldSurfaceTextureOpcode),
                                        .flags = opcode_needs_document,
                                        .names = {"apply_surface_texture"},
                                        .layout = {token_exactly, st_kOldPayload},
                                        .compile = st_compile_old,
                                        .print = st_print_old,
                                        .execute = st_execute_old,
                                        .describe = st_describe_old};

} // namespace

bool new_apply_surface_texture_handler(int16_t mode, script_session* session, script_token* token,
                                       void* context, int32_t alias) {
    return run_script_command(st_kNewCommand, mode, session, token, context, alias,
                              &new_apply_surface_texture_handler);
}

bool apply_surface_texture_handler(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias) {
    return run_script_command(st_kOldCommand, mode, session, token, context, alias,
                              &apply_surface_texture_handler);
}

// The array is static, so the returned span stays valid after the call.
std::span<const script_command_handler> surface_texture_script_handlers() {
    static constexpr script_command_handler kHandlers[] = {new_apply_surface_texture_handler,
                                                           apply_surface_texture_handler};
    return kHandlers;
}
