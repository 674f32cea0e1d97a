/*
 * Carries a set of lights between the live lighting setup, a flat parameter block and a script
 * token, and applies it to pixels as one undoable effect. The declaration ties the effect runner
 * to the engine, the dialog hooks and the token writer; the script command compiles, prints, plays
 * and describes the same token. The setup is shared state: the engine fills it from the block just
 * before the pass and empties it afterwards, so a caller wanting the lights again must copy them
 * out first. The field tables fix the token's order for writing, reading and describing alike.
 */
#include "Effects/lighting_effect.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Effects/effect_runner.h"
#include "Effects/focus_effects.h"
#include "Effects/lighting_dialog.h"
#include "Effects/lighting_model.h"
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
#include "Selections/canvas_selection.h"

// The declaration below hands the runner this block's address as the effect's kept parameters.
lighting_params lighting_kept;

namespace {

constexpr int16_t kApplyLightingDialog = 87;
constexpr int16_t kLightingCatalogueEntry = 240, kLightingNamedCommand = 18;
constexpr int16_t kLightingProgressTitle = 176;
// Bytes after the token header: four 4-byte floats and a 2-byte count make 18, and each light's
// eight floats and 4-byte colour make 36. Adding or removing a field in the tables below must
// change these too, or the length check in read_lighting_token refuses the tokens.
constexpr int32_t kHeaderPayload = 18, kLightPayload = 36;
constexpr double kMostSpread = 3.142592653589793;

// The token's reals are 32-bit floats: announced as float ranges.
template <int Low1000, int High1000> void describe_float(int16_t name, int32_t at) {
    // Bounds arrive in thousandths, so describe_float<-1000, 2000> announces -1.0 to 2.0.
    describe_float_range_param(name, at, Low1000 / 1000.0, High1000 / 1000.0);
}
void describe_spread(int16_t name, int32_t at) {
    describe_float_range_param(name, at, 0.000999, 3.1425927);
}
void describe_distance(int16_t name, int32_t at) {
    describe_float_range_param(name, at, 0.00999, 10.0);
}
void describe_count(int16_t name, int32_t at) {
    describe_short_range_param(name, at, 1, 0);
}

// Builds a 32-bit float entry and then sets its initial value, which the token_field call does not
// take. It is constexpr so that the tables can be compile-time constants.
constexpr effect_field float_field(const char* keyword, std::size_t offset, double low, double high,
                                   int16_t name, field_describer describe, double initial) {
    effect_field f = token_field(keyword, field_kind::float_value, field_storage::f32, offset, low, high,
                                 "%5.2f", name, describe);
    f.initial = initial;
    return f;
}

// The header's values after the token's header, in token order.
constexpr effect_field kHeaderFields[] = {
    float_field("exposure", offsetof(lighting_params, exposure), 0, 2, 191, describe_float<0, 2000>, 1),
    float_field("red", offsetof(lighting_params, ambient_red), 0, 1, 192, describe_float<0, 2000>, 1),
    float_field("green", offsetof(lighting_params, ambient_green), 0, 1, 193, describe_float<0, 2000>, 1),
    float_field("blue", offsetof(lighting_params, ambient_blue), 0, 1, 194, describe_float<0, 2000>, 1),
    token_field("lights", field_kind::short_value, field_storage::i16, offsetof(lighting_params, light_count),
                0, kMostLightingLights, "%d", 195, describe_count),
};

// One light's values, in token order.
constexpr effect_field kLightFields[] = {
    float_field("x", offsetof(lighting_light_values, x), kNoScriptLow, kNoScriptHigh, 196,
                describe_float<-1000, 2000>, 0),
    float_field("y", offsetof(lighting_light_values, y), kNoScriptLow, kNoScriptHigh, 197,
                describe_float<-1000, 2000>, 0),
    float_field("dist", offsetof(lighting_light_values, distance), 0.0999, 10, 198, describe_distance, 0),
    float_field("vx", offsetof(lighting_light_values, direction_x), kNoScriptLow, kNoScriptHigh, 199,
                describe_float<-1000, 1000>, 0),
    float_field("vy", offsetof(lighting_light_values, direction_y), kNoScriptLow, kNoScriptHigh, 200,
                describe_float<-1000, 1000>, 0),
    float_field("vz", offsetof(lighting_light_values, direction_z), kNoScriptLow, kNoScriptHigh, 201,
                describe_float<-1000, 1000>, 0),
    float_field("spread", offsetof(lighting_light_values, spread), 0.000999, kMostSpread, 202,
                describe_spread, 0),
    float_field("brightness", offsetof(lighting_light_values, brightness), 0, 2, 203, describe_float<0, 2000>,
                0),
    token_field("color", field_kind::colour, field_storage::u32, offsetof(lighting_light_values, colour), 0,
                0xFFFFFF, "%d", 204),
};

// For two lights the payload is 18 + 36 * 2 = 90 bytes on top of the token header. Writer and
// reader both use this, so they agree on the length by construction.
int32_t token_length_of(int32_t lights) {
    return kScriptTokenHeaderSize + kHeaderPayload + kLightPayload * lights;
}

// Puts the token header, the effect's header values and then each light, in the order
// read_lighting_token takes them back. The length has to be known first because it goes out ahead
// of the values.
void write_lighting_token(script_session* session, const lighting_params& p) {
    const int16_t n = std::clamp<int16_t>(p.light_count, 0, kMostLightingLights);
    const script_token header{kApplyLightingOpcode, 0, token_length_of(n)};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    // The count field is written from this copy, so it equals the clamped number used for the
    // length and for the loop even when the caller's count is out of range. The caller's block
    // stays untouched.
    lighting_params shown = p;
    shown.light_count = n;
    put_token_fields(session, kHeaderFields, &shown);
    for (int16_t i = 0; i < n; ++i)
        put_token_fields(session, kLightFields, &p.lights[i]);
}

void record_lighting(const void* p) {
    write_lighting_token(nullptr, *static_cast<const lighting_params*>(p));
}

bool check_lighting(void* p) {
    return lighting_params_acceptable(*static_cast<const lighting_params*>(p));
}

// The area the effect lights: the apply target's, within the target's planes.
bool lighting_target_now(effect_apply_target* out) {
    if (!effect_apply_target_now(out)) return false;
    Rect& r = out->area;
    // Clamping can turn an area lying wholly outside the planes inside out: with a width of 40 and
    // a left edge of 50, right becomes 40. This still returns true, so callers must test for an
    // empty area themselves.
    r.top = std::max<int16_t>(r.top, 0);
    r.left = std::max<int16_t>(r.left, 0);
    r.bottom = std::min<int16_t>(r.bottom, out->target->height);
    r.right = std::min<int16_t>(r.right, out->target->width);
    return true;
}

// The engine: one undo step over the area, the setup filled from the parameters, the pass, the setup
// emptied. A refused buffer or a stop leaves the step for the runner to take back.
bool lighting_apply(const void* params, effect_run) {
    effect_apply_target t;
    if (!lighting_target_now(&t)) return false;
    // Tested before the undo step begins, so an empty area leaves no step behind.
    if (t.area.bottom <= t.area.top || t.area.right <= t.area.left) return false;
    canvas* c = t.doc;
    // The canvas is itself a picture; a target that is any other picture is a layer, which takes
    // its own undo and redraw calls.
    const bool layer = t.target != static_cast<picture*>(c);
    const auto command = static_cast<int16_t>(kApplyLightingOpcode);
    // In either branch the area is saved only once the snapshot has begun.
    const bool kept =
        layer ? begin_layer_undo_snapshot(c, t.target, false, command, nullptr) &&
                    save_undo_rect_of(c, t.target, &t.area, false)
              : begin_undo_snapshot(c, false, command, nullptr) && save_undo_rect_of(c, c, &t.area, false);
    if (!kept) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    // The pass receives only the target, area and mask flag, so the lights have to reach it
    // through the shared setup.
    if (!lighting_setup_from_params(*static_cast<const lighting_params*>(params))) {
        clear_lights();
        report_error(message_out_of_memory);
        return false;
    }
    // Reset so that a latch left from earlier work cannot be read below as a stop of this pass,
    // which would silence the memory message.
    set_user_abort_latched(false);
    const bool shaded = apply_lighting_to_picture(t.target, t.area, t.masked);
    // Emptied before the result is looked at, so success, a stop and a failure all leave no lights
    // behind.
    clear_lights();
    if (!shaded) {
        // A user's stop fails quietly; a failure without one is reported as lack of memory.
        if (!user_abort_latched()) report_error(message_out_of_memory);
        return false;
    }
    // Reached only when the whole pass succeeded; each failing path above returns with the step
    // uncommitted.
    commit_undo_record();
    if (layer) invalidate_layer_area(c, t.target);
    invalidate_canvas_rect(c, &c->op_rect);
    return true;
}

} // namespace

// The dialog route and the script route both go through this one declaration. Its check is the
// same test execute_lighting makes before playing a token, and its record hook writes the token
// from the block it is handed.
const effect_declaration lighting_effect{
    .guid = kGuidSurfaceControlApplyLighting,
    .catalogue_position = kLightingCatalogueEntry,
    .named_command = kLightingNamedCommand,
    .opcode = kApplyLightingOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "apply_lighting",
    .dialog = kApplyLightingDialog,
    .target = effect_target::layer_pixels,
    .undo_command = static_cast<int16_t>(kApplyLightingOpcode),
    .progress_title = kLightingProgressTitle,
    .last_effect = true,
    .needs_document = true,
    .fields = kHeaderFields,
    .kept = &lighting_kept,
    .params_size = sizeof(lighting_params),
    .form = effect_engine_form::apply,
    .apply = lighting_apply,
    .hooks = {.opened = lighting_dialog_opened,
              .item_hit = lighting_dialog_item_hit,
              .accepted = lighting_dialog_accepted,
              .event = lighting_dialog_event,
              .run = lighting_dialog_run},
    .check = check_lighting,
    .ready = commit_focus_layer,
    .record = record_lighting,
    .own_script_command = true,
    .hold_range = true,
    .failed_run_fails_token = true,
};

// The three outputs are written only on success. The area is already clamped to the target, but it
// may be empty.
bool lighting_area_now(picture** target, Rect* area, bool* through_mask) {
    effect_apply_target t;
    if (!lighting_target_now(&t)) return false;
    *target = t.target;
    *area = t.area;
    *through_mask = t.masked;
    return true;
}

// Copies the live list in its own order and leaves the setup unchanged. Lights past
// kMostLightingLights are dropped, and the count is set to the number actually copied.
void lighting_params_from_setup(lighting_params* out) {
    out->exposure = lighting_setup.exposure;
    out->ambient_red = lighting_setup.ambient_red;
    out->ambient_green = lighting_setup.ambient_green;
    out->ambient_blue = lighting_setup.ambient_blue;
    int16_t n = 0;
    for (const light_record* l = first_light(); l != nullptr && n < kMostLightingLights; l = next_light(l))
        out->lights[n++] =
            lighting_light_values{l->x,           l->y,      l->distance,   l->direction_x, l->direction_y,
                                  l->direction_z, l->spread, l->brightness, l->colour};
    out->light_count = n;
}

// Replaces the whole setup, appending in array order so that a round trip through
// lighting_params_from_setup keeps the sequence. On failure the light list is empty, but the
// exposure and ambient values are already the new ones.
bool lighting_setup_from_params(const lighting_params& p) {
    clear_lights();
    lighting_setup.exposure = p.exposure;
    lighting_setup.ambient_red = p.ambient_red;
    lighting_setup.ambient_green = p.ambient_green;
    lighting_setup.ambient_blue = p.ambient_blue;
    const int16_t n = std::clamp<int16_t>(p.light_count, 0, kMostLightingLights);
    for (int16_t i = 0; i < n; ++i) {
        const lighting_light_values& l = p.lights[i];
        if (append_light(l.x, l.y, l.distance, l.direction_x, l.direction_y, l.direction_z, l.spread,
                         l.brightness, l.colour) == nullptr) {
            // Drops the lights appended so far, so a partial set is never left to be rendered.
            clear_lights();
            return false;
        }
    }
    return true;
}

bool lighting_params_acceptable(const lighting_params& p) {
    // The count comes first because it bounds the indexing of the lights below.
    if (p.light_count < 0 || p.light_count > kMostLightingLights) return false;
    for (float v : {p.exposure, p.ambient_red, p.ambient_green, p.ambient_blue})
        if (!std::isfinite(v)) return false;
    for (int16_t i = 0; i < p.light_count; ++i) {
        const lighting_light_values& l = p.lights[i];
        for (float v :
             {l.x, l.y, l.distance, l.direction_x, l.direction_y, l.direction_z, l.spread, l.brightness})
            if (!std::isfinite(v)) return false;
        // Zero and negative spreads are refused; infinities and NaN have already been turned away
        // by the loop above.
        if (!(l.spread > 0)) return false;
    }
    return true;
}

// Either route ends with the setup emptied. The menu route passes no parameters, while the script
// route plays whatever lights the setup holds on entry.
void run_lighting_effect(bool from_script) {
    if (current_canvas == nullptr) {
        clear_lights();
        return;
    }
    if (!from_script) {
        (void)run_effect(lighting_effect, effect_run::menu, nullptr);
        clear_lights();
        return;
    }
    // Kept on the heap because the block has room for the full number of lights, at 36 bytes each.
    auto played = std::make_unique<lighting_params>();
    // The copy must come before the clearing, which would otherwise leave nothing to play. The
    // engine refills the setup from this copy.
    lighting_params_from_setup(played.get());
    clear_lights();
    (void)run_effect(lighting_effect, effect_run::script, played.get());
}

void apply_lighting_menu_command() {
    run_lighting_effect(false);
}

// Records the lights currently in the setup, so it has to run before anything clears them; it does
// not clear them itself.
void record_apply_lighting_token() {
    auto p = std::make_unique<lighting_params>();
    lighting_params_from_setup(p.get());
    write_lighting_token(nullptr, *p);
}

namespace {

// The header and the lights of a token whose length is what its light count makes; false for a count
// outside 0..1000, another length, or a stream that ends first.
bool read_lighting_token(const script_call& call, lighting_params* p, bool describe) {
    if (call.session == nullptr || call.token == nullptr) return false;
    // The count is among these values, so the length can only be checked after they are read. With
    // describe set, the header values have therefore been handled before a bad length is refused.
    if (!read_token_fields(call.session, kHeaderFields, p, describe)) return false;
    // Three lights demand exactly 18 + 108 = 126 payload bytes. Checking the range first also
    // keeps the loop below inside the lights array.
    if (p->light_count < 0 || p->light_count > kMostLightingLights ||
        call.token->length != token_length_of(p->light_count))
        return false;
    for (int16_t i = 0; i < p->light_count; ++i)
        if (!read_token_fields(call.session, kLightFields, &p->lights[i], describe)) return false;
    return true;
}

// The first eight table entries are parsed by the table; the ninth, the colour, is one value in
// the token but three keyworded numbers in the text, so it is parsed by hand.
bool parse_light_line(char** cursor, lighting_light_values* l) {
    int16_t red = 0, green = 0, blue = 0;
    if (!parse_token_fields(cursor, std::span(kLightFields).first(8), l, true) ||
        !expect_keyword(cursor, "color") || !parse_short_arg(cursor, "red", &red, 0, 255) ||
        !parse_short_arg(cursor, "green", &green, 0, 255) ||
        !parse_short_arg(cursor, "blue", &blue, 0, 255) || !expect_end_of_line(cursor))
        return false;
    // Red 255, green 128, blue 0 packs to 0xFF8000; print_lighting takes it apart the same way.
    l->colour = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    return true;
}

// "apply_lighting exposure e ambient red r green g blue b lights n", n "light ..." lines, "end_lighting".
bool compile_lighting(const script_call& call) {
    char** cursor = call.cursor();
    auto p = std::make_unique<lighting_params>();
    // The bare word "ambient" stands between exposure and red and has no table entry, so the
    // header table is parsed in two pieces around it.
    if (!parse_token_fields(cursor, std::span(kHeaderFields).first(1), p.get(), true) ||
        !expect_keyword(cursor, "ambient") ||
        !parse_token_fields(cursor, std::span(kHeaderFields).subspan(1), p.get(), true) ||
        !expect_end_of_line(cursor))
        return false;
    char line[kCompileLineSize];
    char* at = nullptr;
    // The count on the first line decides how many "light" lines must follow. With one too few or
    // too many, a line with the wrong keyword turns up and the compile fails.
    for (int16_t i = 0; i < p->light_count; ++i)
        if (!expect_command_line(&at, line, "light") || !parse_light_line(&at, &p->lights[i])) return false;
    if (!expect_command_line(&at, line, "end_lighting") || !expect_end_of_line(&at)) return false;
    // Written only after the closing line has parsed, so a faulty block puts out no partial token.
    write_lighting_token(call.session, *p);
    return true;
}

bool print_lighting(const script_call& call) {
    auto p = std::make_unique<lighting_params>();
    // The whole token is read before the first line is printed, so a malformed one prints nothing.
    if (!read_lighting_token(call, p.get(), false)) return false;
    // Large enough for the longest light line: a float of the greatest size takes 43 characters
    // with its sign and two decimals, so eight take 344, and the words and colours add about 85.
    char text[512];
    std::snprintf(text, sizeof text,
                  "apply_lighting exposure %5.2f ambient red %5.2f green %5.2f blue %5.2f lights %d\n",
                  double(p->exposure), double(p->ambient_red), double(p->ambient_green),
                  double(p->ambient_blue), p->light_count);
    print_script_line(text);
    for (int16_t i = 0; i < p->light_count; ++i) {
        const lighting_light_values& l = p->lights[i];
        std::snprintf(text, sizeof text,
                      "  light x %5.2f y %5.2f dist %5.2f vx %5.2f vy %5.2f vz %5.2f spread %5.2f brightness "
                      "%5.2f color red %d green %d blue %d\n",
                      double(l.x), double(l.y), double(l.distance), double(l.direction_x),
                      double(l.direction_y), double(l.direction_z), double(l.spread), double(l.brightness),
                      int((l.colour >> 16) & 0xff), int((l.colour >> 8) & 0xff), int(l.colour & 0xff));
        print_script_line(text);
    }
    print_script_line("end_lighting\n");
    return true;
}

// The lights run as played, in token order with their directions as written; a token the engine cannot
// take, or a run that failed, fails.
bool execute_lighting(const script_call& call) {
    auto p = std::make_unique<lighting_params>();
    // A well-formed token can still hold values the engine refuses, such as a NaN or a zero
    // spread, so both tests are needed.
    if (!read_lighting_token(call, p.get(), false) || !lighting_params_acceptable(*p)) return false;
    // Lights left in the setup are dropped even when there is no canvas to play on.
    clear_lights();
    // With no current canvas the token counts as played and does nothing.
    if (current_canvas == nullptr) return true;
    return run_effect(lighting_effect, effect_run::script, p.get());
}

// Reading with describe set does the announcing as it goes; the values collected in the block are
// discarded.
bool describe_lighting(const script_call& call) {
    auto p = std::make_unique<lighting_params>();
    return read_lighting_token(call, p.get(), true);
}

// The layout gives only a minimum payload, because the length grows with the lights;
// read_lighting_token enforces the exact one.
constexpr script_command kLightingCommand{.number = int16_t(kApplyLightingOpcode),
                                          .flags = opcode_needs_document,
                                          .names = {"apply_lighting"},
                                          .layout = {token_at_least, kHeaderPayload},
                                          .compile = compile_lighting,
                                          .print = print_lighting,
                                          .execute = execute_lighting,
                                          .describe = describe_lighting};

} // namespace

// Passes its own address along with the shared command table, the same function that
// lighting_script_handlers lists.
bool apply_lighting_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kLightingCommand, mode, session, token, context, alias,
                              &apply_lighting_command);
}

std::span<const script_command_handler> lighting_script_handlers() {
    // Static storage keeps the returned span valid after the function returns.
    static constexpr script_command_handler kHandlers[] = {apply_lighting_command};
    return kHandlers;
}
