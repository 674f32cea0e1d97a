#include "EditOps/paint_bucket_scripts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Base/current_document.h"
#include "EditOps/fill_command.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "EditOps/paint_bucket.h"
#include "Pictures/picture.h"
#include "Scripts/playback_mapping.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int kMostFields = 5;

// A command whose token is a row of 16-bit fields, each read from the line after its keyword and kept
// within the range compile clamps it to; a played token is held to the same ranges.
struct short_fields_row {
    int count;
    const char* keywords[kMostFields];
    int16_t minimum[kMostFields], maximum[kMostFields]; // no clamping where the maximum is below the minimum
    const char* line;                                   // printf form of the printed line
    void (*play)(const int16_t* values, const script_call& call);
};

const short_fields_row& row_of(const script_call& call) {
    return *static_cast<const short_fields_row*>(call.command.data);
}

bool compile_short_fields(const script_call& call) {
    const short_fields_row& row = row_of(call);
    char** cursor = call.cursor();
    int16_t values[kMostFields] = {};
    for (int i = 0; i < row.count; ++i)
        if (!parse_short_arg(cursor, row.keywords[i], &values[i], row.minimum[i], row.maximum[i])) return false;
    if (!expect_end_of_line(cursor)) return false;
    const script_token header{uint16_t(call.command.number), 0, kScriptTokenHeaderSize + 2 * row.count};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    for (int i = 0; i < row.count; ++i)
        session_put_bytes(call.session, &values[i], 2, script_data_short);
    return true;
}

bool read_short_fields(const script_call& call, int16_t* values) {
    const short_fields_row& row = row_of(call);
    if (call.session == nullptr) return false;
    for (int i = 0; i < row.count; ++i)
        if (session_get_bytes(call.session, &values[i], 2, script_data_short) != session_read_ok) return false;
    return true;
}

bool print_short_fields(const script_call& call) {
    int16_t v[kMostFields] = {};
    if (!read_short_fields(call, v)) return false;
    char line[160];
    std::snprintf(line, sizeof line, row_of(call).line, v[0], v[1], v[2], v[3], v[4]);
    print_script_line(line);
    return true;
}

bool execute_short_fields(const script_call& call) {
    const short_fields_row& row = row_of(call);
    int16_t v[kMostFields] = {};
    if (!read_short_fields(call, v)) return false;
    for (int i = 0; i < row.count; ++i)
        if (row.minimum[i] <= row.maximum[i]) v[i] = std::clamp(v[i], row.minimum[i], row.maximum[i]);
    row.play(v, call);
    return true;
}

void map_point(const script_call& call, int16_t* h, int16_t* v) {
    if (call.node() == nullptr) return;
    Point p{*v, *h};
    map_playback_point_short(call.node(), &p);
    *h = p.h;
    *v = p.v;
}

void play_options_3(const int16_t* v, const script_call&) {
    g_paint_bucket.layer_option = v[0];
    // The oldest scripts' gradient choice fills with the colour.
    g_paint_bucket.fill_source = v[1] == fill_source_gradient ? int16_t(fill_source_color) : v[1];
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
    set_bucket_feather(int32_t(v[3]) << 16);
    set_bucket_tolerance(int32_t(v[2]) << 16);
    g_paint_bucket.limit_rect_given = 0;
    record_bucket_options_5();
}

void play_click_3(const int16_t* v, const script_call& call) {
    int16_t h = v[0], y = v[1];
    map_point(call, &h, &y);
    bucket_replay_click(h, y);
}

void play_limit_rect(const int16_t* v, const script_call& call) {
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

constexpr short_fields_row kOptions3Row{2, {"layer", "with"}, {0, 0}, {255, 255},
                                        "paint_bucket_options_3 layer %d with %d\n", play_options_3};
constexpr short_fields_row kClick3Row{2, {"x", "y"}, {-32767, -32767}, {32767, 32767},
                                      "paint_bucket_click_3 x %d y %d\n", play_click_3};
constexpr short_fields_row kOptions5Row{
    5,
    {"layer", "with", "tolerance", "feather", "antialias"},
    {0, 0, 0, 0, 0},
    {255, 255, 255, 255, 1},
    "paint_bucket_options_5 layer %d with %d tolerance %d feather %d antialias %d\n",
    play_options_5};
constexpr short_fields_row kLimitRectRow{4,
                                         {"top", "left", "bottom", "right"},
                                         {-32767, -32767, -32767, -32767},
                                         {32767, 32767, 32767, 32767},
                                         "paint_bucket_limit_rect top %d left %d bottom %d right %d\n",
                                         play_limit_rect};
constexpr short_fields_row kOptionsRow{3, {"what", "with", "direction"}, {0, 0, 0}, {20, 20, 8},
                                       "paint_bucket_options what %d with %d direction %d\n", play_options};
constexpr short_fields_row kClickRow{2, {"x", "y"}, {1, 1}, {0, 0}, "paint_bucket_click x %d y %d\n", play_click};

constexpr script_command short_fields_command(int16_t opcode, uint16_t flags, const char* name,
                                              const short_fields_row& row) {
    return script_command{.number = opcode,
                          .flags = flags,
                          .names = {name},
                          .layout = {token_exactly, 2 * row.count},
                          .compile = compile_short_fields,
                          .print = print_short_fields,
                          .execute = execute_short_fields,
                          .data = &row};
}

// "fill with n": the source, 0..20 (0 when the keyword is left out); the oldest token carries none.
constexpr int16_t kFillOpcode = 48, kFill3Opcode = 115, kOpacFill3Opcode = 145;

bool compile_fill(const script_call& call) {
    char** cursor = call.cursor();
    int16_t source = 0;
    if (accept_keyword(cursor, "with") && !parse_short_arg(cursor, nullptr, &source, 0, 20)) return false;
    if (!expect_end_of_line(cursor)) return false;
    const script_token header{uint16_t(kFillOpcode), 0, kScriptTokenHeaderSize + 2};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &source, 2, script_data_short);
    return true;
}

// The source of a fill or fill_3 token: 0 for the oldest form, which has no field.
bool read_fill_source(const script_call& call, int16_t* source) {
    *source = 0;
    if (call.token == nullptr || call.token->length == kScriptTokenHeaderSize) return true;
    return call.session != nullptr && call.token->length == kScriptTokenHeaderSize + 2 &&
           session_get_bytes(call.session, source, 2, script_data_short) == session_read_ok;
}

bool print_fill(const script_call& call) {
    int16_t source = 0;
    if (!read_fill_source(call, &source)) return false;
    char line[40];
    std::snprintf(line, sizeof line, "fill with %d\n", source);
    print_script_line(line);
    return true;
}

void fill_at_once(int16_t source, double opacity) {
    g_paint_bucket.fill_source = source;
    fill_opacity = opacity;
    fill_dialog({source, opacity, 1});
}

bool execute_fill(const script_call& call) {
    int16_t source = 0;
    if (!read_fill_source(call, &source)) return false;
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

bool compile_opac_fill_3(const script_call& call) {
    char** cursor = call.cursor();
    int16_t source = 0;
    double opacity = 1.0;
    if (!parse_short_arg(cursor, "with", &source, 0, 255) || !parse_double_arg(cursor, "opacity", &opacity, 0.0, 1.0) ||
        !expect_end_of_line(cursor))
        return false;
    const script_token header{uint16_t(kOpacFill3Opcode), 0, kScriptTokenHeaderSize + 2 + kExtendedRealSize};
    session_put_bytes(call.session, &header, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &source, 2, script_data_short);
    session_put_bytes(call.session, &opacity, sizeof opacity, script_data_extended);
    return true;
}

bool read_opac_fill(const script_call& call, int16_t* source, double* opacity) {
    return call.session != nullptr &&
           session_get_bytes(call.session, source, 2, script_data_short) == session_read_ok &&
           session_get_bytes(call.session, opacity, sizeof *opacity, script_data_extended) == session_read_ok;
}

bool print_opac_fill_3(const script_call& call) {
    int16_t source = 0;
    double opacity = 0.0;
    if (!read_opac_fill(call, &source, &opacity)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "opac_fill_3 with %d opacity %8.5f\n", source, opacity);
    print_script_line(line);
    return true;
}

bool execute_opac_fill_3(const script_call& call) {
    int16_t source = 0;
    double opacity = 0.0;
    // An opacity that is no number is refused; others are held to compile's range.
    if (!read_opac_fill(call, &source, &opacity) || std::isnan(opacity)) return false;
    fill_at_once(std::clamp<int16_t>(source, 0, 255), std::clamp(opacity, 0.0, 1.0));
    return true;
}

constexpr script_command kPaintBucketCommands[] = {
    short_fields_command(116, opcode_no_single_step, "paint_bucket_options_3", kOptions3Row),
    short_fields_command(117, opcode_needs_document, "paint_bucket_click_3", kClick3Row),
    short_fields_command(266, opcode_no_single_step, "paint_bucket_options_5", kOptions5Row),
    short_fields_command(88, opcode_needs_document, "paint_bucket_limit_rect", kLimitRectRow),
    short_fields_command(51, opcode_no_single_step, "paint_bucket_options", kOptionsRow),
    short_fields_command(52, opcode_needs_document, "paint_bucket_click", kClickRow),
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
    script_command{.number = kOpacFill3Opcode,
                   .flags = opcode_needs_document,
                   .names = {"opac_fill_3"},
                   .layout = {token_exactly, 2 + kExtendedRealSize},
                   .compile = compile_opac_fill_3,
                   .print = print_opac_fill_3,
                   .execute = execute_opac_fill_3},
};

} // namespace

std::span<const script_command_handler> paint_bucket_script_handlers() {
    return script_command_handlers<kPaintBucketCommands>::list();
}
