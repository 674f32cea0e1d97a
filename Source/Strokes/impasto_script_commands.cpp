/*
 * Gives the script commands clear_impasto, impasto_toggle and impasto_lighting their text form,
 * token form and effect. Compiling parses a line and puts a token into the session; printing,
 * executing and describing read that token back value by value, so all of them depend on the same
 * field order. Executing changes current_canvas and invalidates what shows it. The public
 * functions at the end pass a command record and their mode to run_script_command.
 */
#include "Strokes/impasto_script_commands.h"

#include <cstdio>
#include <initializer_list>

#include "Base/current_document.h"
#include "Controls/window_record.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/impasto_toggle_record.h"
#include "Strokes/lighting_block.h"

namespace {

// Token lengths count the header: the toggle is 8 bytes of header and one short.
constexpr int32_t kToggleLength = 10;
// The 8-byte header, four shorts, the exposure float and the light count: 8 + 8 + 4 + 2.
constexpr int32_t kLightingHeaderLength = 22;
// One float, one short and six floats: 4 + 2 + 24. The structs in memory may be padded, so tokens
// are read and written one value at a time.
constexpr int32_t kLightLength = 30;

bool get_short(script_session* s, int16_t* v) {
    return session_get_bytes(s, v, 2, script_data_short) == session_read_ok;
}
bool get_float(script_session* s, float* v) {
    return session_get_bytes(s, v, 4, script_data_float) == session_read_ok;
}
void put_short(script_session* s, int16_t v) {
    session_put_bytes(s, &v, 2, script_data_short);
}
void put_float(script_session* s, float v) {
    session_put_bytes(s, &v, 4, script_data_float);
}

// The values of one impasto_lighting token.
struct lighting_values {
    int16_t amount, picture, shine, refl;
    float exposure;
    int16_t nlights;
    struct light {
        float brightness;
        int16_t conc;
        float dir_x, dir_y, dir_z, red, green, blue;
    } lights[kMaxLights];
};

// Reads a whole token's values; a light count outside 0..20 is refused before any light is read. With
// describe set, each described value is announced with its position first.
bool read_lighting(script_session* s, lighting_values* v, bool describe) {
    // Has to run before the matching read, while the session's position is still the start of the
    // value.
    auto at = [&](auto&& announce) {
        if (describe) announce(session_get_position(s));
    };
    // The ranges are only announced: apart from the light count, a value outside its range is read
    // and accepted.
    at([](int32_t p) { describe_int_range_param(303, p, 1, 200, 1); });
    if (!get_short(s, &v->amount)) return false;
    at([](int32_t p) { describe_int_range_param(304, p, 1, 4096, 1); });
    if (!get_short(s, &v->picture)) return false;
    at([](int32_t p) { describe_int_range_param(305, p, 1, 4096, 1); });
    if (!get_short(s, &v->shine)) return false;
    at([](int32_t p) { describe_int_range_param(317, p, 1, 4096, 1); });
    // The exposure and the light count are read without being announced.
    if (!get_short(s, &v->refl) || !get_float(s, &v->exposure) || !get_short(s, &v->nlights)) return false;
    // Keeps the loop below inside the lights array, whatever count the token holds.
    if (v->nlights < 0 || v->nlights > kMaxLights) return false;
    for (int i = 0; i < v->nlights; ++i) {
        lighting_values::light& l = v->lights[i];
        at([](int32_t p) { describe_fixed_range_param(308, p, 0.0f, 2.0f, 0, 0); });
        if (!get_float(s, &l.brightness)) return false;
        at([](int32_t p) { describe_int_range_param(309, p, 1, 100, 1); });
        if (!get_short(s, &l.conc)) return false;
        // In token order; k also picks the description, 310 to 315. The first three are direction
        // parts from -1 to 1, the rest colours from 0 to 1.
        float* reals[6] = {&l.dir_x, &l.dir_y, &l.dir_z, &l.red, &l.green, &l.blue};
        for (int k = 0; k < 6; ++k) {
            at([k](int32_t p) {
                if (k < 3)
                    describe_fixed_range_param(int16_t(310 + k), p, -1.0f, 1.0f, 0, 0);
                else
                    describe_fixed_range_param(int16_t(310 + k), p, 0.0f, 1.0f, 0, 0);
            });
            if (!get_float(s, reals[k])) return false;
        }
    }
    return true;
}

// Writes the keywords in the order compile_lighting expects them, with one line for each light and
// a closing line. Reals are rounded to three decimals, so 0.12345 is printed as 0.123.
void print_lighting(const lighting_values& v) {
    char line[400];
    std::snprintf(line, sizeof line,
                  "impasto_lighting amount %d picture %d shine %d refl %d exposure %6.3f nlights %d\n",
                  v.amount, v.picture, v.shine, v.refl, double(v.exposure), v.nlights);
    print_script_line(line);
    for (int i = 0; i < v.nlights; ++i) {
        const lighting_values::light& l = v.lights[i];
        std::snprintf(
            line, sizeof line,
            "light brightness %6.3f conc %d dir_x %6.3f dir_y %6.3f dir_z %6.3f red %6.3f green %6.3f "
            "blue %6.3f\n",
            double(l.brightness), l.conc, double(l.dir_x), double(l.dir_y), double(l.dir_z), double(l.red),
            double(l.green), double(l.blue));
        print_script_line(line);
    }
    print_script_line("end_impasto_lighting\n");
}

// Parses one keyword and its number, and puts it into the token as a 4-byte float only when it
// lies in range.
bool compile_real(script_session* s, char** cursor, const char* keyword, double min, double max) {
    double v = 0;
    if (!parse_double_arg(cursor, keyword, &v, min, max)) return false;
    put_float(s, static_cast<float>(v));
    return true;
}

// The first line is parsed to its end before anything is put into the session. The lights are then
// put as they are parsed, so a failure there returns false with part of the token already put.
bool compile_lighting(script_session* s, char** cursor) {
    int16_t amount = 0, picture = 0, shine = 0, refl = 0, nlights = 0;
    double exposure = 0;
    if (!parse_short_arg(cursor, "amount", &amount, 0, 200) ||
        !parse_short_arg(cursor, "picture", &picture, 0, 4096) ||
        !parse_short_arg(cursor, "shine", &shine, 0, 4096) ||
        !parse_short_arg(cursor, "refl", &refl, 0, 4096) ||
        !parse_double_arg(cursor, "exposure", &exposure, 0.0, 2.0) ||
        !parse_short_arg(cursor, "nlights", &nlights, 1, 20) || !expect_end_of_line(cursor))
        return false;
    // The header goes in before the lights are parsed, so its length comes from the count alone: 2
    // lights give 22 + 60 = 82 bytes.
    script_token header{static_cast<uint16_t>(opcode_impasto_lighting), 0,
                        kLightingHeaderLength + kLightLength * nlights};
    session_put_bytes(s, &header, kScriptTokenHeaderSize, script_data_token);
    // The same order as read_lighting reads them in; a change to one needs the same change to the
    // other.
    for (int16_t v : {amount, picture, shine, refl})
        put_short(s, v);
    put_float(s, static_cast<float>(exposure));
    put_short(s, nlights);
    char line[kCompileLineSize];
    for (int i = 0; i < nlights; ++i) {
        // Each light needs a line of its own, with its keywords in this fixed order.
        if (!expect_command_line(cursor, line, "light") || !compile_real(s, cursor, "brightness", -1.0, 2.0))
            return false;
        int16_t conc = 0;
        if (!parse_short_arg(cursor, "conc", &conc, 0, 255)) return false;
        put_short(s, conc);
        if (!compile_real(s, cursor, "dir_x", -1.0, 1.0) || !compile_real(s, cursor, "dir_y", -1.0, 1.0) ||
            !compile_real(s, cursor, "dir_z", -1.0, 1.0) || !compile_real(s, cursor, "red", 0.0, 1.0) ||
            !compile_real(s, cursor, "green", 0.0, 1.0) || !compile_real(s, cursor, "blue", 0.0, 1.0) ||
            !expect_end_of_line(cursor))
            return false;
    }
    // The closing line is required, even though the count already says how many lights there are.
    return expect_command_line(cursor, line, "end_impasto_lighting") && expect_end_of_line(cursor);
}

// Copies the values only: the lighting table still reflects the old ones until the caller rebuilds
// it. Lights past the new count keep their old contents and are left out by light_count.
void commit_lighting(SurfaceLighting* l, const lighting_values& v) {
    l->amount = v.amount;
    l->picture_amount = v.picture;
    l->shine = v.shine;
    l->refl = v.refl;
    l->exposure = v.exposure;
    l->light_count = v.nlights;
    for (int i = 0; i < v.nlights; ++i) {
        const lighting_values::light& from = v.lights[i];
        surface_light& to = l->lights[i];
        to.reserved = 0;
        to.brightness = from.brightness;
        to.conc = from.conc;
        to.dir_x = from.dir_x;
        to.dir_y = from.dir_y;
        to.dir_z = from.dir_z;
        to.red = from.red;
        to.green = from.green;
        to.blue = from.blue;
    }
}

// Marks the whole content of the front document window for redrawing, with that window's port made
// current first. Without such a window it does nothing.
void invalidate_front_document_window() {
    WindowPtr w = front_document_window();
    if (w == nullptr) return;
    saved_port keep;
    set_port(w);
    Rect content;
    get_window_port_rect(w, &content);
    invalidate_window_rect(w, &content);
}

} // namespace

void redraw_current_document() {
    if (current_canvas != nullptr) invalidate_canvas_rect(current_canvas, nullptr);
}

// Invalidates only when the canvas has a lighting record with refl above 0 and its impasto is
// shown; in other cases nothing is redrawn. The null checks must stay ahead of the fields they
// guard.
void refresh_impasto_display() {
    canvas* c = current_canvas;
    if (c != nullptr && c->lighting != nullptr && c->lighting->refl > 0 && c->impasto_shown == 1)
        invalidate_canvas_rect(c, nullptr);
}

namespace {

// The token is put only after the line has proved complete, so a bad line leaves nothing in the
// session.
bool compile_impasto_toggle_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t visible = 0;
    if (!parse_short_arg(cursor, "visible", &visible, 0, 1) || !expect_end_of_line(cursor)) return false;
    script_token header{opcode_impasto_toggle, 0, kToggleLength};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    put_short(call.session, visible);
    return true;
}

// Prints the stored short as it is, without turning it into 0 or 1 as executing does.
bool print_impasto_toggle_token(const script_call& call) {
    int16_t visible = 0;
    if (call.session == nullptr || !get_short(call.session, &visible)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "impasto_toggle visible %d\n", visible);
    print_script_line(line);
    return true;
}

bool execute_impasto_toggle_token(const script_call& call) {
    int16_t visible = 0;
    if (call.session == nullptr || !get_short(call.session, &visible)) return false;
    canvas* c = current_canvas;
    // Any value but 0 counts as shown. Reducing it to 0 or 1 before comparing means a token
    // holding 5 causes no redraw when impasto is already shown.
    const uint8_t shown = visible != 0 ? 1 : 0;
    if (c != nullptr && c->impasto_shown != shown) {
        c->impasto_shown = shown;
        invalidate_front_document_window();
    }
    // Also true when there is no canvas or the state is unchanged; only a failed read makes the
    // command fail.
    return true;
}

bool describe_impasto_toggle_token(const script_call& call) {
    if (call.session == nullptr) return false;
    // The position is taken before the read moves it on; the read then only checks that the value
    // is there.
    describe_short_param(445, session_get_position(call.session));
    int16_t visible = 0;
    return get_short(call.session, &visible);
}

bool compile_impasto_lighting_line(const script_call& call) {
    return compile_lighting(call.session, call.cursor());
}

// Nothing is printed unless the whole token reads well, so a damaged one never gives half a block
// of text.
bool print_impasto_lighting_token(const script_call& call) {
    lighting_values v{};
    if (call.token == nullptr || call.session == nullptr || !read_lighting(call.session, &v, false))
        return false;
    print_lighting(v);
    return true;
}

bool execute_impasto_lighting_token(const script_call& call) {
    if (call.token == nullptr || call.session == nullptr) return false;
    canvas* c = current_canvas;
    // The record must exist before commit_lighting writes through it, so a canvas for which none
    // can be had ends the command here.
    if (c == nullptr || !ensure_lighting(c)) return false;
    // Read whole before anything changes: a damaged token leaves the lighting as it was.
    lighting_values v{};
    if (!read_lighting(call.session, &v, false)) return false;
    commit_lighting(c->lighting, v);
    // The order matters: the table is built from the new values, and only then is the canvas
    // invalidated, so the redraw finds the two in agreement.
    lighting_build_table(c->lighting);
    redraw_current_document();
    return true;
}

// Reads the token just as executing does, but announces values along the way. A token that ends
// early gives false after the values before the break have been announced.
bool describe_impasto_lighting_token(const script_call& call) {
    lighting_values v{};
    return call.token != nullptr && call.session != nullptr && read_lighting(call.session, &v, true);
}

// clear_impasto has nothing to read; playing it changes nothing.
constexpr script_command kClearImpasto{.number = opcode_clear_impasto,
                                       .flags = opcode_needs_document,
                                       .names = {"clear_impasto"},
                                       .compile = compile_opcode_at_line_end,
                                       .print = print_name_alone,
                                       .execute = [](const script_call&) { return true; }};
// The layout takes the length without the header, 10 - 8 = 2 bytes, which is the single short the
// procedures read.
constexpr script_command kImpastoToggle{.number = opcode_impasto_toggle,
                                        .flags = opcode_needs_document,
                                        .names = {"impasto_toggle"},
                                        .layout = {token_exactly, kToggleLength - kScriptTokenHeaderSize},
                                        .compile = compile_impasto_toggle_line,
                                        .print = print_impasto_toggle_token,
                                        .execute = execute_impasto_toggle_token,
                                        .describe = describe_impasto_toggle_token};
// Has no fixed layout because the length grows with the lights, from 22 bytes by 30 for each;
// read_lighting does the checking instead.
constexpr script_command kImpastoLighting{.number = opcode_impasto_lighting,
                                          .flags = opcode_needs_document,
                                          .names = {"impasto_lighting"},
                                          .compile = compile_impasto_lighting_line,
                                          .print = print_impasto_lighting_token,
                                          .execute = execute_impasto_lighting_token,
                                          .describe = describe_impasto_lighting_token};

} // namespace

// Like the two functions below, it passes its own address along with its command record.
bool clear_impasto_command(int16_t mode, script_session* session, script_token* token, void* context,
                           int32_t alias) {
    return run_script_command(kClearImpasto, mode, session, token, context, alias, clear_impasto_command);
}

bool impasto_toggle_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kImpastoToggle, mode, session, token, context, alias, impasto_toggle_command);
}

bool impasto_lighting_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kImpastoLighting, mode, session, token, context, alias,
                              impasto_lighting_command);
}
