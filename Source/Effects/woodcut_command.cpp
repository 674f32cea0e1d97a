/*
 * Carries the woodcut between the menu, the scripts and the engine. A menu call goes to the effect
 * runner with the dialog; a played token is read, checked, given its colour table and then run
 * through the same declaration, whose apply step takes the undo snapshot, renders and commits. The
 * token is nine fixed fields followed by two colour tables whose length follows from the colour
 * count. Its writer, its reader, the text compiler and the printer share the field lists and must
 * agree on the order of the tables after them.
 */
#include "Effects/woodcut_command.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Effects/effect_runner.h"
#include "Effects/focus_effects.h"
#include "Effects/woodcut_dialog.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_list_commands.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/token_fields.h"
#include "Scripts/undo_steps.h"
#include "Selections/canvas_selection.h"
#include "WetMedia/wet_layer_creation.h"

namespace {

constexpr int16_t kWoodcutDialog = 530, kWoodcutPreviewItem = 3;
constexpr int16_t kWoodcutEntry = 252, kWoodcutNamed = 620;
constexpr int16_t kBlackEdgeName = 450, kErosionEdgeName = 451, kHeavinessName = 452, kColorEdgeName = 454,
                  kErosionTimeName = 455, kColorsName = 456, kOutputBlackName = 464, kOutputColorName = 465,
                  kColorSourceName = 478, kMatchColorName = 481, kFillColorName = 482;

// A describer gets the name number of its field and the place of the value in the token. The
// ranges given here repeat the limits of the fields below and of check_woodcut, so a changed limit
// has to be changed in all three.
void describe_edge(int16_t name, int32_t at) {
    describe_fixed_range_param(name, at, 0.0f, 100.0f, 0, 3);
}
void describe_heaviness(int16_t name, int32_t at) {
    describe_fixed_range_param(name, at, 0.0f, 1.0f, 0, 0);
}
void describe_erosion_time(int16_t name, int32_t at) {
    describe_int_range_param(name, at, 0, 20, 1);
}
void describe_colors(int16_t name, int32_t at) {
    describe_int_range_param(name, at, 1, kWoodcutMostColors, 1);
}
// Three choices, for the source values 0, 1 and 2.
void describe_source(int16_t name, int32_t at) {
    describe_choice_param(name, at, 3);
}
void describe_flag(int16_t name, int32_t at) {
    describe_short_param(name, at);
}

// Builds the entry of a float member. The offset alone ties the entry to its member, so the
// storage kind has to be the one of the member's type. The low limit is 0 for every real here, and
// initial repeats the default in woodcut_parameters.
constexpr effect_field real_field(const char* keyword, std::size_t offset, double high, int16_t name,
                                  field_describer describe, double initial) {
    effect_field f = token_field(keyword, field_kind::float_value, field_storage::f32, offset, 0, high,
                                 "%8.5f", name, describe);
    f.initial = initial;
    return f;
}
constexpr effect_field short_field(const char* keyword, std::size_t offset, double low, double high,
                                   int16_t name, field_describer describe, double initial) {
    effect_field f = token_field(keyword, field_kind::short_value, field_storage::i16, offset, low, high,
                                 "%d", name, describe);
    f.initial = initial;
    return f;
}
// A flag is one byte in woodcut_parameters, though the token's fixed length counts it as a 16-bit
// value. Both flags start at 1, as in the struct.
constexpr effect_field flag_field(const char* keyword, std::size_t offset, int16_t name) {
    effect_field f =
        token_field(keyword, field_kind::flag, field_storage::u8, offset, 0, 1, "%d", name, describe_flag);
    f.initial = 1;
    return f;
}

constexpr effect_field kBlackEdge = real_field("black_edge", offsetof(woodcut_parameters, black_edge), 100,
                                               kBlackEdgeName, describe_edge, 40.0);
constexpr effect_field kErosionEdge = real_field("erosion_edge", offsetof(woodcut_parameters, erosion_edge),
                                                 100, kErosionEdgeName, describe_edge, 2.0);
constexpr effect_field kHeaviness = real_field("heaviness", offsetof(woodcut_parameters, heaviness), 1,
                                               kHeavinessName, describe_heaviness, 0.5);
constexpr effect_field kColorEdge = real_field("color_edge", offsetof(woodcut_parameters, color_edge), 100,
                                               kColorEdgeName, describe_edge, 3.0);
constexpr effect_field kErosionTime = short_field("erosion_time", offsetof(woodcut_parameters, erosion_time),
                                                  0, 20, kErosionTimeName, describe_erosion_time, 4);
constexpr effect_field kColors = short_field("n_colors", offsetof(woodcut_parameters, n_colors), 1,
                                             kWoodcutMostColors, kColorsName, describe_colors, 16);
constexpr effect_field kColorSource = short_field("color_source", offsetof(woodcut_parameters, color_source),
                                                  0, 2, kColorSourceName, describe_source, 1);
constexpr effect_field kOutputBlack =
    flag_field("output_black", offsetof(woodcut_parameters, output_black), kOutputBlackName);
constexpr effect_field kOutputColor =
    flag_field("output_color", offsetof(woodcut_parameters, output_color), kOutputColorName);

// The token's fixed fields in token order, and the same fields in the order of the text line.
constexpr effect_field kTokenFields[] = {kBlackEdge, kErosionEdge, kHeaviness,   kColorEdge,  kErosionTime,
                                         kColors,    kColorSource, kOutputBlack, kOutputColor};
// The same nine fields as in the token, in another order. A field left out here would keep its
// default when text is compiled and would be missing from the printed line.
constexpr effect_field kLineFields[] = {kBlackEdge, kErosionTime, kErosionEdge, kHeaviness,  kColorSource,
                                        kColors,    kColorEdge,   kOutputBlack, kOutputColor};

// The runner passes parameters without a type; p has to point to a whole woodcut_parameters,
// tables included.
woodcut_parameters& params_of(void* p) {
    return *static_cast<woodcut_parameters*>(p);
}

// A real that is no number refuses the parameters, as does a colour count the tables cannot hold; the
// others are held to what the engine takes.
bool check_woodcut(void* p) {
    woodcut_parameters& w = params_of(p);
    // This has to come before the clamps: std::clamp compares, every comparison with a NaN is
    // false, and so a NaN would pass through them unchanged.
    for (float v : {w.black_edge, w.erosion_edge, w.heaviness, w.color_edge})
        if (!std::isfinite(v)) return false;
    // The count is refused rather than clamped because it also says how many entries of both
    // tables are in use.
    if (w.n_colors < 1 || w.n_colors > kWoodcutMostColors) return false;
    w.black_edge = std::clamp(w.black_edge, 0.0f, 100.0f);
    w.erosion_edge = std::clamp(w.erosion_edge, 0.0f, 100.0f);
    w.color_edge = std::clamp(w.color_edge, 0.0f, 100.0f);
    w.heaviness = std::clamp(w.heaviness, 0.0f, 1.0f);
    w.erosion_time = std::clamp<int16_t>(w.erosion_time, 0, 20);
    w.color_source = std::clamp<int16_t>(w.color_source, 0, 2);
    // Any other value of a flag byte becomes 1, so later code can rely on 0 or 1.
    w.output_black = w.output_black != 0 ? 1 : 0;
    w.output_color = w.output_color != 0 ? 1 : 0;
    return true;
}

// The engine's run as one undo step: a refused buffer or a stop leaves the step for the runner to take
// back, and records nothing.
bool woodcut_apply(const void* params, effect_run) {
    effect_apply_target t;
    if (!effect_apply_target_now(&t)) return false;
    canvas* c = t.doc;
    const auto& p = *static_cast<const woodcut_parameters*>(params);
    // The target is either the canvas itself or a layer on it; comparing the two as picture
    // pointers tells which, and with it which kind of snapshot is needed.
    const bool layer = t.target != static_cast<picture*>(c);
    const auto command = static_cast<int16_t>(kWoodcutOpcode);
    // The snapshot is begun first and the area's old pixels are saved into it second; && skips the
    // save when the beginning failed. Both must succeed before a pixel is changed.
    const bool kept =
        layer ? begin_layer_undo_snapshot(c, t.target, false, command, nullptr) &&
                    save_undo_rect_of(c, t.target, &t.area, false)
              : begin_undo_snapshot(c, false, command, nullptr) && save_undo_rect_of(c, c, &t.area, false);
    if (!kept) {
        report_error(message_no_memory_for_undo);
        return false;
    }
    // Clears a stop left over from earlier work, which would otherwise make the test after the
    // render reject a finished run.
    set_user_abort_latched(false);
    if (!woodcut_render(p, t.target, t.area, t.masked, false)) return false;
    // A stop does not make woodcut_render return false, so the latch is asked separately, and
    // before the commit.
    if (user_abort_latched()) return false;
    commit_undo_record();
    // A changed layer is invalidated in its own area as well; the canvas's operation rectangle is
    // invalidated in both cases.
    if (layer) invalidate_layer_area(c, t.target);
    invalidate_canvas_rect(c, &c->op_rect);
    return true;
}

// The runner's untyped form of record_woodcut_token.
void record_woodcut(const void* p) {
    record_woodcut_token(*static_cast<const woodcut_parameters*>(p));
}

// Writes header, fixed fields, match table and fill table, in the order read_woodcut_token
// expects. The colour source comes as an argument because a recording replaces it while compiled
// text keeps its own.
void put_woodcut_token(script_session* session, const woodcut_parameters& p, int16_t color_source) {
    // The clamped count serves the header's length, the written field and both tables, so the four
    // cannot disagree. For 16 colours the length is 34 + 8 * 16 = 162.
    const int16_t n = std::clamp<int16_t>(p.n_colors, 1, kWoodcutMostColors);
    const script_token header{kWoodcutOpcode, 0, woodcut_token_length(n)};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    woodcut_parameters written = p;
    written.n_colors = n;
    written.color_source = color_source;
    put_token_fields(session, kTokenFields, &written);
    // Only the n entries in use are written. At the largest count a table takes 4 * 256 = 1024
    // bytes, which fits the 16-bit size.
    put_token_bytes(session, p.match_colors, uint16_t(4 * n), script_data_long);
    put_token_bytes(session, p.fill_colors, uint16_t(4 * n), script_data_long);
}

// The fixed fields and both tables of a token of its own length; false, with p part-filled, for a count
// outside 1..256, a length that is not the count's, or a stream that ends first.
bool read_woodcut_token(const script_call& call, woodcut_parameters* p, bool describe) {
    const script_token* token = call.token;
    // The length must cover the fixed part before any field is read; the full length can be
    // checked only once the count is known.
    if (call.session == nullptr || token == nullptr || token->length < kWoodcutFixedLength) return false;
    if (!read_token_fields(call.session, kTokenFields, p, describe)) return false;
    // Guards the loops below, which write into arrays of kWoodcutMostColors entries.
    if (p->n_colors < 1 || p->n_colors > kWoodcutMostColors) return false;
    if (token->length != woodcut_token_length(p->n_colors)) return false;
    script_session* s = call.session;
    for (int table = 0; table < 2; ++table) {
        uint32_t* colours = table == 0 ? p->match_colors : p->fill_colors;
        for (int16_t i = 0; i < p->n_colors; ++i) {
            // The position is taken before the read, so that it is the place where this colour
            // begins.
            if (describe)
                describe_color_param(table == 0 ? kMatchColorName : kFillColorName, session_get_position(s));
            if (session_get_bytes(s, &colours[i], 4, script_data_long) != session_read_ok) return false;
            // Drops the top byte, keeping the tables in the form 0x00RRGGBB.
            colours[i] &= 0x00ffffffu;
        }
    }
    return true;
}

// Takes one whole line of its own, such as "match_color red 255 green 128 blue 0", which gives
// 0xFF8000. On a wrong name, a channel outside 0..255 or extra text it returns false and leaves
// out as it was.
bool parse_colour_line(char** cursor, const char* name, uint32_t* out) {
    char line[kCompileLineSize];
    char* at = nullptr;
    int16_t red = 0, green = 0, blue = 0;
    if (!expect_command_line(&at, line, name) || !parse_short_arg(&at, "red", &red, 0, 255) ||
        !parse_short_arg(&at, "green", &green, 0, 255) || !parse_short_arg(&at, "blue", &blue, 0, 255) ||
        !expect_end_of_line(&at))
        return false;
    (void)cursor;
    *out = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    return true;
}

// The first line gives the fixed fields, then come n_colors match lines, as many fill lines and
// the closing end_woodcut. The token is written only after all of it has parsed, so faulty text
// puts nothing into the session.
bool compile_woodcut(const script_call& call) {
    char** cursor = call.cursor();
    woodcut_parameters scratch;
    if (!parse_token_fields(cursor, kLineFields, &scratch, true) || !expect_end_of_line(cursor)) return false;
    for (int16_t i = 0; i < scratch.n_colors; ++i)
        if (!parse_colour_line(cursor, "match_color", &scratch.match_colors[i])) return false;
    for (int16_t i = 0; i < scratch.n_colors; ++i)
        if (!parse_colour_line(cursor, "fill_color", &scratch.fill_colors[i])) return false;
    char line[kCompileLineSize];
    char* at = nullptr;
    if (!expect_command_line(&at, line, "end_woodcut") || !expect_end_of_line(&at)) return false;
    put_woodcut_token(call.session, scratch, scratch.color_source);
    return true;
}

void print_colour_line(const char* name, uint32_t c) {
    char text[96];
    std::snprintf(text, sizeof text, "  %s red %d green %d blue %d\n", name, int((c >> 16) & 0xff),
                  int((c >> 8) & 0xff), int(c & 0xff));
    print_script_line(text);
}

// Prints in the order compile_woodcut reads: fields, match colours, fill colours, end line. The
// token is read completely before the first line is printed.
bool print_woodcut(const script_call& call) {
    woodcut_parameters p;
    if (!read_woodcut_token(call, &p, false)) return false;
    print_token_fields(token_form{kWoodcutOpcode, "woodcut", kLineFields}, &p);
    for (int16_t i = 0; i < p.n_colors; ++i)
        print_colour_line("match_color", p.match_colors[i]);
    for (int16_t i = 0; i < p.n_colors; ++i)
        print_colour_line("fill_color", p.fill_colors[i]);
    print_script_line("end_woodcut\n");
    return true;
}

// The token's parameters go to the run; one that cannot be read or checked changes nothing. A run that
// failed fails the token.
bool execute_woodcut(const script_call& call) {
    // Starts from the kept parameters because a token fills only the first n_colors entries of
    // each table and says nothing of the selected swatch. The copy leaves woodcut_params untouched
    // when the token is refused.
    woodcut_parameters p = woodcut_params;
    if (!read_woodcut_token(call, &p, false) || !check_woodcut(&p)) return false;
    return woodcut_command(true, &p);
}

// Reads into a scratch copy; the describing happens as a side effect of the reading.
bool describe_woodcut(const script_call& call) {
    woodcut_parameters p;
    return read_woodcut_token(call, &p, true);
}

// The layout gives only a least length, since the tables vary; read_woodcut_token compares the
// exact length with the count.
constexpr script_command kWoodcutCommand{
    .number = int16_t(kWoodcutOpcode),
    .flags = opcode_needs_document,
    .names = {"woodcut"},
    .layout = {token_at_least, kWoodcutFixedLength - kScriptTokenHeaderSize},
    .compile = compile_woodcut,
    .print = print_woodcut,
    .execute = execute_woodcut,
    .describe = describe_woodcut};

} // namespace

// The fields named here are the fixed ones only. The colour tables travel through record_woodcut
// and the script command above, which is why the effect has its own script command.
const effect_declaration woodcut_effect{
    .guid = kGuidSurfaceControlWoodcut,
    .catalogue_position = kWoodcutEntry,
    .named_command = kWoodcutNamed,
    .opcode = kWoodcutOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "woodcut",
    .dialog = kWoodcutDialog,
    .preview_item = kWoodcutPreviewItem,
    .target = effect_target::layer_pixels,
    .undo_command = static_cast<int16_t>(kWoodcutOpcode),
    .last_effect = true,
    .fields = kTokenFields,
    .kept = &woodcut_params,
    .params_size = sizeof(woodcut_parameters),
    .form = effect_engine_form::apply,
    .apply = woodcut_apply,
    .hooks = {.opened = woodcut_dialog_opened,
              .item_hit = woodcut_dialog_item_hit,
              .event = woodcut_dialog_event,
              .run = woodcut_dialog_run},
    .check = check_woodcut,
    .ready = commit_focus_layer,
    .record = record_woodcut,
    .own_script_command = true,
    .hold_range = true,
    .failed_run_fails_token = true,
};

// A played run must do for itself what the dialog does on the menu path: build the table before
// the engine runs.
bool woodcut_command(bool played_back, const woodcut_parameters* played) {
    if (current_canvas == nullptr) return false;
    if (!played_back) return run_effect(woodcut_effect, effect_run::menu, nullptr);
    // A copy, because building the table writes into it; the caller's parameters stay as they
    // were.
    woodcut_parameters p = played != nullptr ? *played : woodcut_params;
    // The layer is made pixels before the table is read from it.
    if (!commit_focus_layer(effect_run::script)) return false;
    effect_apply_target t;
    if (!effect_apply_target_now(&t)) return false;
    // Without a colour set the played tables stay.
    (void)build_woodcut_color_table(p, acquire_database_ref(t.target->image_plane), t.area);
    // A recorded token has source 2, so its tables arrive here unchanged; a script that says 0 or
    // 1 has had them replaced by now.
    return run_effect(woodcut_effect, effect_run::script, &p);
}

void woodcut_menu_command() {
    (void)woodcut_command(false);
}

void record_woodcut_token(const woodcut_parameters& p) {
    put_woodcut_token(nullptr, p, woodcut_keep_tables);
}

// Passes its own address along with the command, so the two must stay paired.
bool woodcut_script_handler(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kWoodcutCommand, mode, session, token, context, alias, &woodcut_script_handler);
}

std::span<const script_command_handler> woodcut_script_handlers() {
    // Static, because the returned span only points at the array and outlives the call.
    static constexpr script_command_handler kHandlers[] = {woodcut_script_handler};
    return kHandlers;
}
