/*
 * Turns the text lines of the bucket and fill commands into script tokens, prints tokens back as
 * lines and plays them. The commands made of plain 16-bit fields share one compile, print and
 * execute function, which find their field table and play function through the command's data
 * pointer; the others bring their own functions. Playing an options command writes g_paint_bucket,
 * and a click played later works from what was left there, so a script gives options first, then
 * the limit rectangle, then the click. The table at the end ties opcodes, names, token sizes and
 * functions together for the registry.
 */
#include "EditOps/paint_bucket_scripts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <vector>

#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/row_writes.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/playback_rect_mapping.h"
#include "EditOps/fill_command.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "EditOps/paint_bucket.h"
#include "Effects/effect_runner.h"
#include "Pictures/picture.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/token_fields.h"

namespace {

// Sizes each array the row functions read into. options_5 fills it exactly with its five fields; a
// longer row would run past the end of those arrays, so this has to grow with the longest row.
constexpr int kMostFields = 5;

// A command whose token is a row of 16-bit fields, each read from the line after its keyword and held
// within its range; a played token is held to the same ranges.
struct short_fields_row {
    token_form form; // held ranges: the recorded lines have always been read so
    void (*play)(const int16_t* values, const script_call& call);
};

const short_fields_row& row_of(const script_call& call) {
    return *static_cast<const short_fields_row*>(call.command.data);
}

// A field of the row, index its place in the array of values the row is read into.
constexpr effect_field short_field(const char* keyword, int index, double low, double high) {
    // The offset counts bytes in an int16_t array: index 3 gives 6. The index has to agree with
    // the one the play function uses for the same keyword.
    return token_field(keyword, field_kind::short_value, field_storage::i16, std::size_t(index) * sizeof(int16_t),
                       low, high, "%d");
}

bool compile_short_fields(const script_call& call) {
    int16_t values[kMostFields] = {};
    return compile_token_fields(call.cursor(), call.session, row_of(call).form, values);
}

bool read_short_fields(const script_call& call, int16_t* values) {
    return read_token_fields(call.session, row_of(call).form.fields, values, false);
}

bool print_short_fields(const script_call& call) {
    int16_t v[kMostFields] = {};
    if (!read_short_fields(call, v)) return false;
    print_token_fields(row_of(call).form, v);
    return true;
}

bool execute_short_fields(const script_call& call) {
    const short_fields_row& row = row_of(call);
    int16_t v[kMostFields] = {};
    if (!read_short_fields(call, v)) return false;
    // Has to come before play, whose functions narrow and shift the values without checks of their
    // own: an antialias of 256 would become 0 in the uint8_t cast of play_options_5.
    hold_token_fields_in_range(row.form.fields, v);
    row.play(v, call);
    return true;
}

// Only a script played into a selection maps its points; any other playback keeps them as recorded.
void map_point(const script_call& call, int16_t* h, int16_t* v) {
    if (call.node() == nullptr || call.node()->map_to_selection == 0) return;
    // Point holds v before h, the reverse of this function's parameters, so the two are swapped
    // here.
    Point p{*v, *h};
    map_playback_point_short(call.node(), &p);
    *h = p.h;
    *v = p.v;
}

void play_options_3(const int16_t* v, const script_call&) {
    g_paint_bucket.layer_option = v[0];
    // The oldest scripts' gradient choice fills with the colour.
    g_paint_bucket.fill_source = v[1] == fill_source_gradient ? int16_t(fill_source_color) : v[1];
    // options_3 carries no tolerance, feather, antialias or limit rectangle, so these are cleared;
    // otherwise settings from an options_5 played earlier would change what the next click fills.
    g_paint_bucket.limit_rect_given = 0;
    g_paint_bucket.tolerance_whole = 0;
    g_paint_bucket.feather_whole = 0;
    g_paint_bucket.antialias = 0;
    record_bucket_options_3();
}

void play_options_5(const int16_t* v, const script_call&) {
    g_paint_bucket.layer_option = v[0];
    g_paint_bucket.fill_source = v[1];
    g_paint_bucket.antialias = static_cast<uint8_t>(v[4]);
    // The token holds whole numbers and the setters take 16.16, so 32 is passed as 32 << 16 =
    // 2097152. The largest, 255 << 16, still fits 32 bits.
    set_bucket_feather(int32_t(v[3]) << 16);
    set_bucket_tolerance(int32_t(v[2]) << 16);
    // New options drop an earlier limit rectangle; a script that wants one gives it after the
    // options, and play_limit_rect turns it on again.
    g_paint_bucket.limit_rect_given = 0;
    record_bucket_options_5();
}

void play_click_3(const int16_t* v, const script_call& call) {
    int16_t h = v[0], y = v[1];
    map_point(call, &h, &y);
    // bucket_replay_click records the click itself, so nothing is recorded here, unlike in
    // play_click.
    bucket_replay_click(h, y);
}

void play_limit_rect(const int16_t* v, const script_call& call) {
    // The fields come in Rect's own order, top, left, bottom, right, while map_point takes the
    // horizontal value first; the two corners are mapped one by one.
    Rect r{v[0], v[1], v[2], v[3]};
    map_point(call, &r.left, &r.top);
    map_point(call, &r.right, &r.bottom);
    g_paint_bucket.limit_rect = r;
    record_bucket_limit_rect();
    g_paint_bucket.limit_rect_given = 1;
}

void play_options(const int16_t* v, const script_call&) {
    apply_legacy_bucket_options(v[0], v[1], v[2]);
    g_paint_bucket.limit_rect_given = 0;
    record_bucket_options(v[0], v[1], v[2]);
}

void play_click(const int16_t* v, const script_call& call) {
    int16_t h = v[0], y = v[1];
    map_point(call, &h, &y);
    // The oldest click matches the exact colour.
    g_paint_bucket.tolerance_whole = 0;
    g_paint_bucket.feather_whole = 0;
    g_paint_bucket.antialias = 0;
    bucket_replay_legacy_click(h, y);
    record_bucket_click(h, y);
}

// In this and the following tables the list order is the order of the values in stored tokens, so
// moving an entry would misread them; the index separately picks the array place the play function
// looks in.
constexpr effect_field kOptions3Fields[] = {short_field("layer", 0, 0, 255), short_field("with", 1, 0, 255)};
constexpr effect_field kClick3Fields[] = {short_field("x", 0, -32767, 32767), short_field("y", 1, -32767, 32767)};
constexpr effect_field kOptions5Fields[] = {short_field("layer", 0, 0, 255), short_field("with", 1, 0, 255),
                                            short_field("tolerance", 2, 0, 255), short_field("feather", 3, 0, 255),
                                            short_field("antialias", 4, 0, 1)};
constexpr effect_field kLimitRectFields[] = {
    short_field("top", 0, -32767, 32767), short_field("left", 1, -32767, 32767),
    short_field("bottom", 2, -32767, 32767), short_field("right", 3, -32767, 32767)};
constexpr effect_field kOptionsFields[] = {short_field("what", 0, 0, 20), short_field("with", 1, 0, 20),
                                           short_field("direction", 2, 0, 8)};
// The oldest click takes any point.
constexpr effect_field kClickFields[] = {short_field("x", 0, kNoScriptLow, kNoScriptHigh),
                                         short_field("y", 1, kNoScriptLow, kNoScriptHigh)};

constexpr short_fields_row kOptions3Row{{116, "paint_bucket_options_3", kOptions3Fields, true}, play_options_3};
constexpr short_fields_row kClick3Row{{117, "paint_bucket_click_3", kClick3Fields, true}, play_click_3};
constexpr short_fields_row kOptions5Row{{266, "paint_bucket_options_5", kOptions5Fields, true}, play_options_5};
constexpr short_fields_row kLimitRectRow{{88, "paint_bucket_limit_rect", kLimitRectFields, true}, play_limit_rect};
constexpr short_fields_row kOptionsRow{{51, "paint_bucket_options", kOptionsFields, true}, play_options};
constexpr short_fields_row kClickRow{{52, "paint_bucket_click", kClickFields, true}, play_click};

// Builds a table entry from the row: the opcode and name come from its form, and the exact layout
// counts two bytes a field without the header, so options_5 declares 10 and the limit rectangle 8.
// The address of the row is kept, so the row must be a constant that lives as long as the table.
constexpr script_command short_fields_command(uint16_t flags, const short_fields_row& row) {
    return script_command{.number = int16_t(row.form.opcode),
                          .flags = flags,
                          .names = {row.form.name},
                          .layout = {token_exactly, int32_t(2 * row.form.fields.size())},
                          .compile = compile_short_fields,
                          .print = print_short_fields,
                          .execute = execute_short_fields,
                          .data = &row};
}

// "fill with n": the source, 0..20 (0 when the keyword is left out); the oldest token carries none.
constexpr int16_t kFillOpcode = 48, kFill3Opcode = 115;

bool compile_fill(const script_call& call) {
    char** cursor = call.cursor();
    int16_t source = 0;
    if (accept_keyword(cursor, "with") && !parse_short_arg(cursor, nullptr, &source, 0, 20)) return false;
    if (!expect_end_of_line(cursor)) return false;
    // The length counts the header as well as the two value bytes, which is what read_fill_source
    // compares against to tell the two forms apart.
    const script_token header{uint16_t(kFillOpcode), 0, kScriptTokenHeaderSize + 2};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &source, 2, script_data_short);
    return true;
}

// The source of a fill or fill_3 token: 0 for the oldest form, which has no field.
bool read_fill_source(const script_call& call, int16_t* source) {
    *source = 0;
    // A token of header length alone is the oldest form and keeps source 0, and a null token is
    // taken the same way. Any length other than the two known ones fails without being read.
    if (call.token == nullptr || call.token->length == kScriptTokenHeaderSize) return true;
    return call.session != nullptr && call.token->length == kScriptTokenHeaderSize + 2 &&
           session_get_bytes(call.session, source, 2, script_data_short) == session_read_ok;
}

bool print_fill(const script_call& call) {
    int16_t source = 0;
    if (!read_fill_source(call, &source)) return false;
    char line[40];
    // The oldest form prints as "fill with 0", so compiling the printed line gives the longer
    // token with the same meaning.
    std::snprintf(line, sizeof line, "fill with %d\n", source);
    print_script_line(line);
    return true;
}

// The older fill tokens play the Fill command at full opacity with their source.
void fill_at_once(int16_t source, double opacity) {
    const fill_params p{source, opacity};
    (void)run_effect(fill_effect, effect_run::script, &p);
}

bool execute_fill(const script_call& call) {
    int16_t source = 0;
    if (!read_fill_source(call, &source)) return false;
    // A played token need not come from compile_fill, so the range is applied again: a source of
    // 35 plays as 20. The template argument is needed because the bounds are int literals.
    fill_at_once(std::clamp<int16_t>(source, 0, 20), 1.0);
    return true;
}

bool compile_fill_3(const script_call& call) {
    char** cursor = call.cursor();
    int16_t source = 0;
    if (!parse_short_arg(cursor, "with", &source, 0, 255) || !expect_end_of_line(cursor)) return false;
    const script_token header{uint16_t(kFill3Opcode), 0, kScriptTokenHeaderSize + 2};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &source, 2, script_data_short);
    return true;
}

bool print_fill_3(const script_call& call) {
    int16_t source = 0;
    if (call.session == nullptr || session_get_bytes(call.session, &source, 2, script_data_short) != session_read_ok)
        return false;
    char line[40];
    std::snprintf(line, sizeof line, "fill_3 with %d\n", source);
    print_script_line(line);
    return true;
}

bool execute_fill_3(const script_call& call) {
    int16_t source = 0;
    if (call.session == nullptr || session_get_bytes(call.session, &source, 2, script_data_short) != session_read_ok)
        return false;
    fill_at_once(std::clamp<int16_t>(source, 0, 255), 1.0);
    return true;
}

// "mask_threshold_slider <n> percent": the threshold's value slot, 16.16 within 0..1.0.
constexpr uint16_t kMaskThresholdSlot = 50;
constexpr int16_t kMaskThresholdName = 297;

// The threshold is a value slot, not an opcode, so no token header is written here. In percent, 50
// stands for the 16.16 value 0x8000.
bool compile_threshold(const script_call& call) {
    return compile_long_value(call.session, call.cursor(), kMaskThresholdSlot, value_unit_percent);
}

bool print_threshold(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    print_fixed_value_line("mask_threshold_slider", value, value_unit_percent);
    return true;
}

bool execute_threshold(const script_call& call) {
    int32_t value = 0;
    if (!read_fixed_value(call, &value)) return false;
    // The setter also keeps the whole form, value / 257: 0x8000 gives 127 and 0x10000 gives 255.
    set_bucket_threshold(value);
    return true;
}

bool describe_threshold(const script_call& call) {
    describe_long_range_param(kMaskThresholdName, session_get_position(call.session), 0, 0x10000, 0x100, 0);
    int32_t value = 0;
    return read_fixed_value(call, &value);
}

// "seed_fill_data hue min a max b [wraps] saturation min c max d value min e max f": six ranges, the wraps
// byte and the 256-entry hue table the range makes, and a pad byte, since the script stream takes tokens
// of even length only; what follows the last value is not read. Playing it changes nothing.
constexpr int16_t kSeedFillOpcode = 75;
constexpr int32_t kSeedFillFields = 12 + 1 + 256 + 1;
constexpr int16_t kSeedFillFirstName = 277, kSeedFillWrapsName = 283;

bool compile_seed_fill(const script_call& call) {
    char** cursor = call.cursor();
    int16_t v[6] = {};
    if (!expect_keyword(cursor, "hue") || !parse_short_arg(cursor, "min", &v[0], 0, 255) ||
        !parse_short_arg(cursor, "max", &v[1], 0, 255))
        return false;
    const uint8_t wraps = accept_keyword(cursor, "wraps") ? 1 : 0;
    if (!expect_keyword(cursor, "saturation") || !parse_short_arg(cursor, "min", &v[2], 0, 255) ||
        !parse_short_arg(cursor, "max", &v[3], 0, 255) || !expect_keyword(cursor, "value") ||
        !parse_short_arg(cursor, "min", &v[4], 0, 255) || !parse_short_arg(cursor, "max", &v[5], 0, 255))
        return false;
    uint8_t table[256] = {};
    // Without wraps both ends count: min 30 and max 200 set entries 30..200, and a min above the
    // max sets none. With wraps the same numbers set 0..29 and 200..255, so the max is in the
    // range either way but the min is not.
    for (int i = 0; i < 256; ++i)
        table[i] = wraps ? uint8_t(i < v[0] || i >= v[1]) : uint8_t(i >= v[0] && i <= v[1]);
    const script_token header{uint16_t(kSeedFillOpcode), 0, kScriptTokenHeaderSize + kSeedFillFields};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    for (int16_t value : v)
        session_put_bytes(call.session, &value, 2, script_data_short);
    const uint8_t pad = 0;
    session_put_bytes(call.session, &wraps, 1, script_data_raw);
    session_put_bytes(call.session, table, sizeof table, script_data_raw);
    session_put_bytes(call.session, &pad, 1, script_data_raw);
    return true;
}

// Shared by print, execute and describe. With describe set, each value's position is reported
// before that value is read, because reading moves the session on. A false return can leave part
// of v filled.
bool read_seed_fill(const script_call& call, int16_t v[6], uint8_t* wraps, bool describe) {
    if (call.session == nullptr) return false;
    for (int i = 0; i < 6; ++i) {
        if (describe)
            describe_short_range_param(int16_t(kSeedFillFirstName + i), session_get_position(call.session), 0, 255);
        if (session_get_bytes(call.session, &v[i], 2, script_data_short) != session_read_ok) return false;
    }
    if (describe) describe_short_param(kSeedFillWrapsName, session_get_position(call.session));
    // The wraps byte, the table and the pad, read past as one run of bytes.
    uint8_t rest[1 + 256 + 1] = {};
    if (session_get_bytes(call.session, rest, sizeof rest, script_data_raw) != session_read_ok) return false;
    *wraps = rest[0];
    return true;
}

bool print_seed_fill(const script_call& call) {
    int16_t v[6] = {};
    uint8_t wraps = 0;
    if (!read_seed_fill(call, v, &wraps, false)) return false;
    // The table is not printed, since compile_seed_fill makes it again from the hue range and
    // wraps. The longest line, six values such as -32768 with wraps, is 108 characters and fits.
    char line[160];
    std::snprintf(line, sizeof line, "seed_fill_data hue min %d max %d%s saturation min %d max %d value min %d max %d\n",
                  v[0], v[1], wraps ? " wraps" : "", v[2], v[3], v[4], v[5]);
    print_script_line(line);
    return true;
}

bool execute_seed_fill(const script_call& call) {
    int16_t v[6] = {};
    uint8_t wraps = 0;
    return read_seed_fill(call, v, &wraps, false);
}

bool describe_seed_fill(const script_call& call) {
    int16_t v[6] = {};
    uint8_t wraps = 0;
    return read_seed_fill(call, v, &wraps, true);
}

// The unnamed opcode 14 of old scripts: a rectangle of the canvas cleared to a colour, through the
// selection when the token's extra is set; the canvas's selection byte stays. One undo step.
constexpr int16_t kClearRectOpcode = 14;

bool nothing_to_do(const script_call&) {
    return true;
}

bool execute_clear_rect(const script_call& call) {
    // The token is 12 bytes: a 32-bit colour, then top, left, bottom and right. All of it is read
    // before the canvas is looked at.
    int32_t value = 0;
    int16_t sides[4] = {};
    if (call.session == nullptr || session_get_bytes(call.session, &value, 4, script_data_long) != session_read_ok)
        return false;
    for (int16_t& side : sides)
        if (session_get_bytes(call.session, &side, 2, script_data_short) != session_read_ok) return false;
    canvas* c = current_canvas;
    // No canvas, no image plane or no overlap with the canvas counts as done, not as a failure of
    // the command.
    if (c == nullptr) return true;
    Rect r{sides[0], sides[1], sides[2], sides[3]};
    // Mapping comes before clipping, since the mapped rectangle can reach past the canvas edges
    // even if the recorded one did not.
    if (call.node() != nullptr && call.node()->map_to_selection != 0) map_playback_rect(call.node(), &r);
    Rect area{};
    IPictureDatabase* db = slot_database(c->image_plane);
    if (db == nullptr || !rect_intersect(r, Rect{0, 0, c->height, c->width}, &area)) return true;
    const bool through_selection = call.token != nullptr && call.token->extra != 0;
    const undo_record* before = newest_undo_record();
    begin_undo_rect(c, &area, kClearRectOpcode);
    // A new record on top is the sign that the step opened. Without one the pixels are left alone,
    // since the change could not be undone.
    if (newest_undo_record() == nullptr || newest_undo_record() == before) return true;
    const auto n = int16_t(area.right - area.left);
    std::vector<uint32_t> now(static_cast<size_t>(n)), was(static_cast<size_t>(n));
    for (int16_t y = area.top; y < area.bottom; ++y) {
        db->pb_get(y, area.left, n, now.data());
        // Keeps the old row before it is recoloured, because mask_row_by_selection is given both
        // the new and the old pixels.
        was = now;
        // Replaces the low 24 bits and keeps the top byte: pixel 0x40112233 with colour 0x00FF0000
        // becomes 0x40FF0000.
        for (uint32_t& p : now)
            p = (p & 0xFF000000u) | (uint32_t(value) & 0x00FFFFFFu);
        if (through_selection) (void)mask_row_by_selection(c, y, area.left, n, now.data(), was.data(), false);
        db->pb_put(y, area.left, n, now.data());
    }
    commit_undo_record();
    invalidate_canvas_rect(c, &area);
    c->changed = 1;
    update_last_effect_items();
    return true;
}

// The options rows carry no opcode_needs_document flag, since they set the tool up rather than
// paint. "fill" declares no layout because its token may or may not hold a source, and
// read_fill_source checks the length instead. The clear rectangle opcode has no names, so it has
// no text form. An entry's layout has to agree with the bytes its compile function writes after
// the header.
constexpr script_command kPaintBucketCommands[] = {
    script_command{.number = kMaskThresholdSlot,
                   .kind = script_key_long_slot,
                   .names = {"mask_threshold_slider"},
                   .layout = {token_exactly, 4},
                   .compile = compile_threshold,
                   .print = print_threshold,
                   .execute = execute_threshold,
                   .describe = describe_threshold},
    script_command{.number = kSeedFillOpcode,
                   .flags = opcode_needs_document,
                   .names = {"seed_fill_data"},
                   .layout = {token_exactly, kSeedFillFields},
                   .compile = compile_seed_fill,
                   .print = print_seed_fill,
                   .execute = execute_seed_fill,
                   .describe = describe_seed_fill},
    script_command{.number = kClearRectOpcode,
                   .flags = opcode_needs_document,
                   .layout = {token_exactly, 12},
                   .compile = nothing_to_do,
                   .print = nothing_to_do,
                   .execute = execute_clear_rect,
                   .describe = nothing_to_do},
    short_fields_command(opcode_no_single_step, kOptions3Row),
    short_fields_command(opcode_needs_document, kClick3Row),
    short_fields_command(opcode_no_single_step, kOptions5Row),
    short_fields_command(opcode_needs_document, kLimitRectRow),
    short_fields_command(opcode_no_single_step, kOptionsRow),
    short_fields_command(opcode_needs_document, kClickRow),
    script_command{.number = kFillOpcode,
                   .flags = opcode_needs_document,
                   .names = {"fill"},
                   .compile = compile_fill,
                   .print = print_fill,
                   .execute = execute_fill},
    script_command{.number = kFill3Opcode,
                   .flags = opcode_needs_document,
                   .names = {"fill_3"},
                   .layout = {token_exactly, 2},
                   .compile = compile_fill_3,
                   .print = print_fill_3,
                   .execute = execute_fill_3},
};

} // namespace

std::span<const script_command_handler> paint_bucket_script_handlers() {
    return script_command_handlers<kPaintBucketCommands>::list();
}
