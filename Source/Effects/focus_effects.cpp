#include "Effects/focus_effects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>
#include <vector>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Effects/aperture_filter.h"
#include "Effects/effect_runner.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "Selections/channel_entry.h"
#include "WetMedia/wet_layer_creation.h"

focus_radius_values soften_settings;
focus_radius_values highpass_settings;
sharpen_values sharpen_settings;
motion_blur_values motion_blur_settings;

namespace {

constexpr int16_t kRadiusName = 183, kHighlightName = 184, kShadowName = 185, kAngleName = 186,
                  kThinnessName = 187;
constexpr const char* kRealForm = "%10.5f";

// What the parameter walk shows of each value: the ranges the focus dialogs have always offered, as
// 32-bit float ranges.
void describe_radius(int16_t name, int32_t at) {
    describe_float_range_param(name, at, 1.0, 100.0);
}
void describe_fraction(int16_t name, int32_t at) {
    describe_float_range_param(name, at, 0.0, 1.0);
}
void describe_angle(int16_t name, int32_t at) {
    describe_float_range_param(name, at, 0.0, double(std::numbers::pi_v<float>));
}
void describe_thinness(int16_t name, int32_t at) {
    describe_float_range_param(name, at, 0.01, 1.0);
}

constexpr effect_field float_field(const char* keyword, std::size_t offset, double low, double high,
                                   int16_t name, field_describer describe, double initial) {
    effect_field f = token_field(keyword, field_kind::float_value, field_storage::f32, offset, low, high,
                                 kRealForm, name, describe);
    f.initial = initial;
    return f;
}

constexpr effect_field kSoftenFields[] = {float_field("radius", offsetof(focus_radius_values, radius), 0.0999,
                                                      100, kRadiusName, describe_radius, 3.0)};
constexpr effect_field kHighpassFields[] = {
    float_field("radius", offsetof(focus_radius_values, radius), 1, 100, kRadiusName, describe_radius, 3.0)};
constexpr effect_field kSharpenFields[] = {
    float_field("radius", offsetof(sharpen_values, radius), 1, 100, kRadiusName, describe_radius, 3.0),
    float_field("highlight", offsetof(sharpen_values, highlight), 0, 1, kHighlightName, describe_fraction,
                1.0),
    float_field("shadow", offsetof(sharpen_values, shadow), 0, 1, kShadowName, describe_fraction, 1.0)};
// The angle's top is a little above pi, as recorded lines have always allowed.
constexpr effect_field kMotionBlurFields[] = {
    float_field("radius", offsetof(motion_blur_values, radius), 1, 100, kRadiusName, describe_radius, 10.0),
    float_field("angle", offsetof(motion_blur_values, angle), 0, 3.142592653589793, kAngleName,
                describe_angle, 0.0),
    float_field("thinness", offsetof(motion_blur_values, thinness), 0.0099, 1, kThinnessName,
                describe_thinness, 0.1)};

constexpr token_form kSoftenForm{kSoftenOpcode, "soften", kSoftenFields, true};
constexpr token_form kHighpassForm{kHighpassOpcode, "highpass", kHighpassFields, true};
constexpr token_form kSharpenForm{kSharpenOpcode, "sharpen", kSharpenFields, true};
constexpr token_form kMotionBlurForm{kMotionBlurOpcode, "motion_blur", kMotionBlurFields, true};

// A played value is held to its line's range; one that is no number cannot be, and refuses the token.
bool hold_played_values(std::span<const effect_field> fields, void* record) {
    for (const effect_field& f : fields)
        if (std::isnan(field_value(f, record))) return false;
    hold_token_fields_in_range(fields, record);
    return true;
}

bool check_soften(void* p) {
    return hold_played_values(kSoftenFields, p);
}
bool check_highpass(void* p) {
    return hold_played_values(kHighpassFields, p);
}
bool check_sharpen(void* p) {
    return hold_played_values(kSharpenFields, p);
}
bool check_motion_blur(void* p) {
    return hold_played_values(kMotionBlurFields, p);
}

// Set by a run that failed rather than found nothing to do, so that its token fails.
bool g_run_failed = false;

// A layer of another kind, or one with a pending transform, is made plain pixels first.

Rect grown(const Rect& r, int16_t m) {
    return Rect{int16_t(r.top - m), int16_t(r.left - m), int16_t(r.bottom + m), int16_t(r.right + m)};
}

Rect clipped(const Rect& r, const Rect& to) {
    Rect out{};
    (void)rect_intersect(r, to, &out);
    return out;
}

// What a soften of a layer's coverage or transparency may spread into: m pixels past each side, inside the
// layer's database (the area itself only without a selection, which limits it).
struct grown_areas {
    picture* layer;
    Rect layer_area, bounds, document_area, document_layer_area;
    void put_back(canvas* c) const {
        layer->op_rect_layer = layer_area;
        layer->bounds = bounds;
        c->op_rect = document_area;
        c->op_rect_layer = document_layer_area;
    }
};

grown_areas grow_by_margin(canvas* c, picture* layer, Rect* area, int16_t m) {
    const grown_areas kept{layer, layer->op_rect_layer, layer->bounds, c->op_rect, c->op_rect_layer};
    const Rect database{0, 0, layer->height, layer->width};
    const Rect on_canvas = rect_offset(database, layer->origin_h, layer->origin_v);
    if (!c->selection_active) *area = clipped(grown(*area, m), database);
    layer->op_rect_layer = clipped(grown(layer->op_rect_layer, m), database);
    layer->bounds = clipped(grown(layer->bounds, m), on_canvas);
    c->op_rect = clipped(grown(c->op_rect, m), Rect{0, 0, c->height, c->width});
    return kept;
}

struct filter_args {
    int16_t mode;
    float radius, highlight, shadow;
};

bool run_filter(const focus_target& target, const void* data) {
    const auto& a = *static_cast<const filter_args*>(data);
    return apply_focus_filter(a.mode, target.target, target.area, a.radius, a.highlight, a.shadow,
                              target.whole ? 0 : 1, 0);
}

// The apply engine of the three.
bool apply_focus(int16_t mode, int16_t command, float radius, float highlight, float shadow) {
    const filter_args args{mode, radius, highlight, shadow};
    return run_on_focus_target(
        focus_target_run{command, mode == aperture_soften, int16_t(std::ceil(radius)), run_filter, &args},
        &g_run_failed);
}

bool soften_apply(const void* p, effect_run) {
    return apply_focus(aperture_soften, kSoftenOpcode, static_cast<const focus_radius_values*>(p)->radius,
                       1.0f, 1.0f);
}

bool highpass_apply(const void* p, effect_run) {
    return apply_focus(aperture_highpass, kHighpassOpcode, static_cast<const focus_radius_values*>(p)->radius,
                       1.0f, 1.0f);
}

bool sharpen_apply(const void* p, effect_run) {
    const auto& v = *static_cast<const sharpen_values*>(p);
    return apply_focus(aperture_sharpen, kSharpenOpcode, v.radius, v.highlight, v.shadow);
}

void write_soften(const void* p) {
    write_token_fields(nullptr, kSoftenForm, p);
}
void write_highpass(const void* p) {
    write_token_fields(nullptr, kHighpassForm, p);
}
void write_sharpen(const void* p) {
    write_token_fields(nullptr, kSharpenForm, p);
}

// Script only: no dialog of their own, no menu rows; their commands are registered below.
constexpr effect_declaration focus_declaration(uint16_t opcode, const char* name,
                                               std::span<const effect_field> fields, void* kept,
                                               std::size_t size, effect_apply_proc apply,
                                               bool (*check)(void*), void (*record)(const void*)) {
    return effect_declaration{.opcode = opcode,
                              .opcode_flags = opcode_needs_document,
                              .script_name = name,
                              .target = effect_target::pixels_or_mask,
                              .fields = fields,
                              .kept = kept,
                              .params_size = size,
                              .form = effect_engine_form::apply,
                              .apply = apply,
                              .check = check,
                              .record = record,
                              .own_script_command = true,
                              .hold_range = true};
}

} // namespace

bool commit_focus_layer(effect_run how) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const operation_area_flags area_flags = compute_operation_area(c, false);
    picture* layer = c->current_layer;
    if (!area_flags.layer_is_target || layer == nullptr) return true;
    if (layer->kind == picture_kind_group) return false;
    if (!effect_layer_needs_commit(layer)) return true;
    const bool committed = how == effect_run::script ? commit_layers(layer) : confirm_commit_layer(layer);
    return committed && c->current_layer != nullptr;
}

bool choose_focus_target(bool soften, focus_target* out) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    operation_area_flags area_flags = compute_operation_area(c, false);
    if (area_flags.layer_is_target && c->current_layer != nullptr) {
        picture* layer = c->current_layer;
        if (layer->kind == picture_kind_group) return false;
        if (effect_layer_needs_commit(layer)) {
            if (!commit_layers(layer) || c->current_layer == nullptr) return false;
            area_flags = compute_operation_area(c, false);
        }
    }
    focus_target t;
    t.doc = c;
    const auto* entry = static_cast<const channel_entry*>(c->current_channel);
    t.mask = entry != nullptr && is_mask_channel_kind(entry->kind);
    t.transparency = entry != nullptr && entry->kind == channel_transparency;
    t.whole = area_flags.is_rectangle || area_flags.whole_target;
    // A mask is worked in the document's coordinates, as its values lie there.
    t.layer = area_flags.layer_is_target && !t.mask ? c->current_layer : nullptr;
    t.target = t.layer != nullptr ? t.layer : static_cast<picture*>(c);
    t.area = t.layer != nullptr ? c->op_rect_layer : c->op_rect;
    if (t.layer != nullptr && t.layer->kind != picture_kind_pixel) return false;
    t.weighted = soften && t.layer != nullptr && t.layer->tile_aligned && !t.transparency &&
                 general_prefs.u8(prefs_offset::preserve_transparency) == 0 && t.layer->pick_up_color;
    *out = t;
    return true;
}

bool run_on_focus_target(const focus_target_run& run, bool* failed) {
    *failed = false;
    focus_target t;
    if (!choose_focus_target(run.soften, &t)) return false;
    canvas* c = t.doc;
    picture* layer = t.layer;
    const bool grows = run.soften && layer != nullptr && (t.weighted || t.transparency);
    set_user_abort_latched(false);
    const grown_areas kept = grows ? grow_by_margin(c, layer, &t.area, run.margin)
                                   : grown_areas{t.target, {}, {}, c->op_rect, c->op_rect_layer};
    const undo_record* before = newest_undo_record();
    const int32_t failures = undo_failures;
    if (layer != nullptr)
        begin_layer_undo_rect(c, &layer->op_rect_layer, run.command);
    else
        begin_undo_with_rect(c, &t.area, t.mask, run.command);
    // A step that could not keep the pixels could not give them back: the engine does not run.
    if (newest_undo_record() == nullptr || newest_undo_record() == before || undo_failures != failures) {
        if (grows) kept.put_back(c);
        report_error(message_out_of_memory);
        *failed = true;
        return false;
    }
    if (!run.engine(t, run.data)) {
        // The engine has put back what it wrote; the runner takes the step away.
        if (grows) kept.put_back(c);
        *failed = true;
        return false;
    }
    if (grows) (void)update_layer_bounds(layer, 0);
    commit_undo_record();
    invalidate_canvas_rect(c, &c->op_rect);
    return true;
}

const effect_declaration soften_effect =
    focus_declaration(kSoftenOpcode, "soften", kSoftenFields, &soften_settings, sizeof(focus_radius_values),
                      soften_apply, check_soften, write_soften);
const effect_declaration highpass_effect =
    focus_declaration(kHighpassOpcode, "highpass", kHighpassFields, &highpass_settings,
                      sizeof(focus_radius_values), highpass_apply, check_highpass, write_highpass);
const effect_declaration sharpen_effect =
    focus_declaration(kSharpenOpcode, "sharpen", kSharpenFields, &sharpen_settings, sizeof(sharpen_values),
                      sharpen_apply, check_sharpen, write_sharpen);

uint8_t run_soften() {
    return run_effect(soften_effect, effect_run::script, &soften_settings) ? 1 : 0;
}

uint8_t run_highpass() {
    return run_effect(highpass_effect, effect_run::script, &highpass_settings) ? 1 : 0;
}

uint8_t run_sharpen() {
    return run_effect(sharpen_effect, effect_run::script, &sharpen_settings) ? 1 : 0;
}

void record_soften() {
    write_soften(&soften_settings);
}

void record_highpass() {
    write_highpass(&highpass_settings);
}

void record_sharpen() {
    write_sharpen(&sharpen_settings);
}

namespace {

// One command: its token's form, the settings a played token goes into, which of them a described token
// also sets, and the effect it runs (none: the settings are all it keeps).
struct focus_command {
    const token_form& form;
    void* settings;
    std::size_t size;
    bool (*check)(void* record);
    const effect_declaration* effect;
    uint8_t described_from = 255; // the first field a description reads into the settings; 255 none
};

const focus_command kSoften{kSoftenForm, &soften_settings, sizeof(focus_radius_values), check_soften,
                            &soften_effect};
const focus_command kHighpass{kHighpassForm, &highpass_settings, sizeof(focus_radius_values), check_highpass,
                              &highpass_effect};
const focus_command kSharpen{kSharpenForm,  &sharpen_settings, sizeof(sharpen_values),
                             check_sharpen, &sharpen_effect,   1};
const focus_command kMotionBlur{
    kMotionBlurForm, &motion_blur_settings, sizeof(motion_blur_values), check_motion_blur, nullptr, 1};

const focus_command& command_of(const script_call& call) {
    return *static_cast<const focus_command*>(call.command.data);
}

// The token's values, read into a record of the settings' own type (set to the fields' initial values).
bool read_values(const script_call& call, std::vector<unsigned char>* record, bool describe) {
    const focus_command& f = command_of(call);
    record->assign(f.size + 1, 0);
    set_initial_fields(f.form.fields, record->data());
    return call.session != nullptr &&
           read_token_fields(call.session, f.form.fields, record->data(), describe);
}

bool compile_focus(const script_call& call) {
    const focus_command& f = command_of(call);
    std::vector<unsigned char> scratch(f.size + 1);
    set_initial_fields(f.form.fields, scratch.data());
    return compile_token_fields(call.cursor(), call.session, f.form, scratch.data());
}

bool print_focus(const script_call& call) {
    std::vector<unsigned char> record;
    if (!read_values(call, &record, false)) return false;
    print_token_fields(command_of(call).form, record.data());
    return true;
}

// The values become the settings (a value that is no number refuses the token, changing nothing); the
// three filters then run, and a run that failed fails the token.
bool execute_focus(const script_call& call) {
    const focus_command& f = command_of(call);
    std::vector<unsigned char> record;
    if (!read_values(call, &record, false) || !f.check(record.data())) return false;
    std::memcpy(f.settings, record.data(), f.size);
    if (f.effect == nullptr) return true;
    g_run_failed = false;
    (void)run_effect(*f.effect, effect_run::script, f.settings);
    return !g_run_failed;
}

bool describe_focus(const script_call& call) {
    const focus_command& f = command_of(call);
    std::vector<unsigned char> record;
    if (!read_values(call, &record, true)) return false;
    for (std::size_t i = f.described_from; i < f.form.fields.size(); ++i) {
        const effect_field& field = f.form.fields[i];
        if (!std::isnan(field_value(field, record.data())))
            set_field_value(field, f.settings, field_value(field, record.data()));
    }
    return true;
}

script_command focus_script_command(const focus_command& f) {
    return script_command{.number = int16_t(f.form.opcode),
                          .flags = opcode_needs_document,
                          .names = {f.form.name},
                          .layout = {token_exactly, token_fields_payload(f.form.fields)},
                          .compile = compile_focus,
                          .print = print_focus,
                          .execute = execute_focus,
                          .describe = describe_focus,
                          .data = &f};
}

const script_command kSoftenCommand = focus_script_command(kSoften);
const script_command kHighpassCommand = focus_script_command(kHighpass);
const script_command kSharpenCommand = focus_script_command(kSharpen);
const script_command kMotionBlurCommand = focus_script_command(kMotionBlur);

} // namespace

bool soften_command(int16_t mode, script_session* session, script_token* token, void* context,
                    int32_t alias) {
    return run_script_command(kSoftenCommand, mode, session, token, context, alias, &soften_command);
}

bool highpass_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias) {
    return run_script_command(kHighpassCommand, mode, session, token, context, alias, &highpass_command);
}

bool sharpen_command(int16_t mode, script_session* session, script_token* token, void* context,
                     int32_t alias) {
    return run_script_command(kSharpenCommand, mode, session, token, context, alias, &sharpen_command);
}

bool motion_blur_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kMotionBlurCommand, mode, session, token, context, alias, &motion_blur_command);
}

std::span<const script_command_handler> focus_script_handlers() {
    static constexpr script_command_handler kHandlers[] = {motion_blur_command, sharpen_command,
                                                           soften_command, highpass_command};
    return kHandlers;
}
