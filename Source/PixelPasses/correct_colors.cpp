/*
 * Moves four 256-byte look-up tables between script text, the script token and the live channel
 * tables, and has them written into the picture. A played token goes from execute_correct_colors
 * through run_effect to correct_colors_apply, which loads the global tables, runs the pass and
 * then reads the user-abort latch to learn whether it was stopped. apply_brightness_contrast takes
 * another way, building the same global tables from tone curves for a silent pass. Both ways
 * overwrite whatever the tables held and leave them reset.
 */
#include "PixelPasses/correct_colors.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Base/current_document.h"
#include "Base/user_abort.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Color/tone_curves.h"
#include "Effects/effect_runner.h"
#include "PixelPasses/brightness_contrast.h"
#include "PixelPasses/channel_lut_pass.h"
#include "Scripts/script_command.h"
#include "Scripts/script_hex_lines.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr uint16_t kCorrectColorsOpcode = 220;
// 1024 bytes: the struct goes into the token as one raw block, so the order and size of its fields
// are the token's format.
constexpr int32_t kTablesSize = int32_t(sizeof(correct_colors_params));
constexpr int32_t kTableLineBytes = 32;

void tables_into_luts(const correct_colors_params& p) {
    std::memcpy(channel_luts.red, p.red, 256);
    std::memcpy(channel_luts.green, p.green, 256);
    std::memcpy(channel_luts.blue, p.blue, 256);
    std::memcpy(channel_luts.top, p.top, 256);
    // Copying the bytes touches just the tables, so the two flags that describe them are set by
    // hand.
    channel_luts.identity = false;
    channel_luts.through_selection = false;
}

// A null session sends the token to the recorders; the compiler passes the session it is filling.
// The header's length counts itself and the tables.
void write_correct_colors(script_session* session, const correct_colors_params& p) {
    const script_token header{kCorrectColorsOpcode, 0, kScriptTokenHeaderSize + kTablesSize};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_bytes(session, &p, uint16_t(kTablesSize), script_data_raw);
}

// The tables through the target; a stop has had its rows taken back, and the display shows the
// picture as it is again.
bool correct_colors_apply(const void* params, effect_run) {
    tables_into_luts(*static_cast<const correct_colors_params*>(params));
    apply_channel_luts(int16_t(kCorrectColorsOpcode));
    // The pass clears the latch as it starts, so a set latch here means that this run was stopped.
    if (user_abort_latched()) {
        reset_channel_luts();
        return false;
    }
    reset_brightness_contrast();
    return true;
}

void record_correct_colors_params(const void* params) {
    write_correct_colors(nullptr, *static_cast<const correct_colors_params*>(params));
}

bool compile_correct_colors(const script_call& call) {
    char** cursor = call.cursor();
    if (!expect_end_of_line(cursor)) return false;
    correct_colors_params p{};
    // The token is written after the fourth table has been read, so a bad line leaves no half
    // token in the session.
    for (uint8_t* table : {p.red, p.green, p.blue, p.top})
        if (!read_hex_table(cursor, table)) return false;
    write_correct_colors(call.session, p);
    return true;
}

bool read_tables(const script_call& call, correct_colors_params* p) {
    return call.session != nullptr &&
           session_get_bytes(call.session, p, uint16_t(kTablesSize), script_data_raw) == session_read_ok;
}

bool print_correct_colors(const script_call& call) {
    correct_colors_params p{};
    if (!read_tables(call, &p)) return false;
    print_script_line("correct_colors\n");
    for (const uint8_t* table : {p.red, p.green, p.blue, p.top})
        print_hex_table(table);
    return true;
}

// The result tells whether the token could be read, not whether the effect changed the picture.
bool execute_correct_colors(const script_call& call) {
    correct_colors_params p{};
    if (!read_tables(call, &p)) return false;
    (void)run_effect(correct_colors_effect, effect_run::script, &p);
    return true;
}

// The token declares no parameters; its tables are read past.
bool describe_correct_colors(const script_call& call) {
    correct_colors_params p{};
    return read_tables(call, &p);
}

constexpr script_command kCorrectColorsCommands[] = {
    {.number = kCorrectColorsOpcode,
     .flags = opcode_needs_document,
     .names = {"correct_colors", nullptr},
     .layout = {token_exactly, kTablesSize},
     .compile = compile_correct_colors,
     .print = print_correct_colors,
     .execute = execute_correct_colors,
     .describe = describe_correct_colors},
};

} // namespace

const effect_declaration correct_colors_effect{
    .opcode = kCorrectColorsOpcode,
    .opcode_flags = opcode_needs_document,
    .script_name = "correct_colors",
    .target = effect_target::pixels_or_mask,
    .params_size = sizeof(correct_colors_params),
    .form = effect_engine_form::apply,
    .apply = correct_colors_apply,
    .record = record_correct_colors_params,
    .own_script_command = true,
};

void print_hex_table(const uint8_t table[256]) {
    static const char kDigits[] = "0123456789ABCDEF";
    for (int32_t at = 0; at < 256; at += kTableLineBytes) {
        std::string line = "  hex_data  ";
        // The high half of a byte comes first: 63 is 3F. A finished line has 12 + 64 + 1 = 77
        // characters.
        for (int32_t i = at; i < at + kTableLineBytes; ++i) {
            line += kDigits[table[i] >> 4];
            line += kDigits[table[i] & 0xF];
        }
        line += '\r';
        print_script_line(line.c_str());
    }
}

bool read_hex_table(char** cursor, uint8_t table[256]) {
    return read_hex_data_lines(cursor, table, 256);
}

// Reads the live tables, so it must be called before they are reset.
void record_correct_colors() {
    correct_colors_params p{};
    std::memcpy(p.red, channel_luts.red, 256);
    std::memcpy(p.green, channel_luts.green, 256);
    std::memcpy(p.blue, channel_luts.blue, 256);
    std::memcpy(p.top, channel_luts.top, 256);
    write_correct_colors(nullptr, p);
}

void apply_brightness_contrast(int16_t brightness, int16_t contrast) {
    tone_curve red, green, blue, master;
    tone_curve* in_use[] = {&red, &green, &blue, &master};
    for (int i = 0; i < 4; ++i)
        tone_curves[i] = in_use[i];
    // The reset comes after the pointers are set and before the master's two values are, so that
    // it cannot clear them.
    reset_tone_curves();
    master.brightness = brightness;
    master.contrast = contrast;
    build_tone_curve(&master);
    build_channel_luts_from_curves(0, 255);
    channel_luts.identity = false;
    apply_channel_luts(0);
    // The curves live on this function's stack; the global pointers must be cleared before it
    // returns or they would dangle.
    for (tone_curve*& p : tone_curves)
        p = nullptr;
    reset_channel_luts();
}

std::span<const script_command_handler> correct_colors_script_handlers() {
    return script_command_handlers<kCorrectColorsCommands>::list();
}
