/*
 * Switches the engine's colours in and out of the printable gamut, and carries the script forms of
 * that switch and of the paper colour. Each command is a constant record of handlers, which
 * run_script_command gets together with the mode, session and token. Playing the printable token
 * ends in set_printable_colors_only, which also records it; a played paper colour goes to the
 * installed store first and is then recorded.
 */
#include "Color/printable_colors.h"

#include <cstdio>

#include "Base/text_bytes.h"
#include "Color/apply_current_color.h"
#include "Color/color_command_writer.h"
#include "Color/current_colors.h"
#include "ColorManagement/printable_colors.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Controls/ui_elements.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {
constexpr int16_t kOutOfMemory = 11;
constexpr int16_t kErrorList = 1;
constexpr int16_t kSeparationTablesName = 190;
constexpr int16_t kPrintableColorOnlyElement = 294;
constexpr uint16_t kPrintableSlot = 77;
constexpr int16_t kPrintableParamName = 376;
constexpr uint16_t kPaperColorOpcode = 294;
constexpr int16_t kPaperColorParamName = 65;
// A token's length counts its own header, so this is the header plus the four bytes of the colour;
// the command's layout below takes the header off again.
constexpr int32_t kPaperTokenLength = kScriptTokenHeaderSize + 4;
paper_color_store g_paper_store = nullptr;
} // namespace

void set_paper_color_store(paper_color_store store) {
    g_paper_store = store;
}

// Tables and colours are touched only when the state changes. A call that repeats the present
// state still redraws the colour elements, sets the control and records the token.
void set_printable_colors_only(uint8_t on) {
    // Any nonzero argument becomes 1, so 5 is stored and recorded as 1 and compares cleanly with
    // the flag.
    const uint8_t want = on ? 1 : 0;
    if (want && !printable_colors_on) {
        unsigned char name[64] = {};
        get_indexed_pstring63(name, kErrorList, kSeparationTablesName);
        // Loading comes before the first change, so the early return leaves the flag, both
        // colours, the control and the recorders as they were.
        if (!load_separation_tables(name)) {
            report_error(kOutOfMemory);
            return;
        }
        printable_colors_on = 1;
        limit_to_printable(&engine_color_state.current_color);
        limit_to_printable(&engine_color_state.background_color);
    } else if (!want && printable_colors_on) {
        free_color_tables();
        printable_colors_on = 0;
        // Limiting worked on the engine's colours in place, so the unlimited ones have to be
        // fetched again from the primary and secondary colours.
        set_brush_state_cur_color(primary_color());
        set_brush_state_bkg_color(secondary_color());
    }
    printable_colors_on = want;
    redraw_color_elements(primary_color_edited(), false);
    set_element_state(kPrintableColorOnlyElement, want != 0, false);
    record_short_value(kPrintableSlot, want);
}

// The header and the value go out as two pieces of one token. They must stay together and in this
// order, because the length in the header announces the four bytes that follow.
void record_paper_color(uint32_t color) {
    const script_token token{kPaperColorOpcode, 0, kPaperTokenLength};
    record_token(&token, kScriptTokenHeaderSize, script_data_token);
    record_token(&color, 4, script_data_long);
}

namespace {

// Accepts a token that carries exactly one 16-bit value after its header; a null token is refused.
// The printable handlers test this before they touch the value.
bool short_value_token(const script_token* token) {
    return token && token->opcode == opcode_short_value && token->length == kScriptTokenHeaderSize + 2;
}

bool print_printable(const script_call& call) {
    return short_value_token(call.token) && print_checkbox_token(call);
}

// Nothing is recorded here, since set_printable_colors_only does that itself; a second record
// would put the token in the script twice.
bool execute_printable(const script_call& call) {
    int16_t value = 0;
    if (!short_value_token(call.token) || !read_short_value(call, &value)) return false;
    set_printable_colors_only(value != 0 ? 1 : 0);
    return true;
}

// The position is taken before the read, so the description points at the value itself. The value
// read is not used; only whether it could be read decides the result.
bool describe_printable(const script_call& call) {
    if (!short_value_token(call.token) || !call.session) return false;
    describe_short_param(kPrintableParamName, session_get_position(call.session));
    int16_t value = 0;
    return session_get_bytes(call.session, &value, 2, script_data_short) == session_read_ok;
}

// The three arguments must come in the order red, green, blue, with nothing after them. The
// session is written only once the whole line has parsed, so a bad line leaves no partial token.
bool compile_paper_color(const script_call& call) {
    char** cursor = call.cursor();
    int16_t red = 0, green = 0, blue = 0;
    if (!parse_short_arg(cursor, "red", &red, 0, 255) || !parse_short_arg(cursor, "green", &green, 0, 255) ||
        !parse_short_arg(cursor, "blue", &blue, 0, 255) || !expect_end_of_line(cursor))
        return false;
    const script_token token{kPaperColorOpcode, 0, kPaperTokenLength};
    // Red 18, green 52, blue 86 pack to 0x123456.
    const uint32_t color = uint32_t(red) << 16 | uint32_t(green) << 8 | uint32_t(blue);
    session_put_bytes(call.session, &token, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(call.session, &color, 4, script_data_long);
    return true;
}

bool read_paper_color(const script_call& call, uint32_t* color) {
    return call.session && session_get_bytes(call.session, color, 4, script_data_long) == session_read_ok;
}

// The inverse of compile_paper_color: 0x123456 prints as red 18 green 52 blue 86. Each part is
// masked to a byte, so the longest line is 43 characters and fits the buffer.
bool print_paper_color(const script_call& call) {
    uint32_t color = 0;
    if (!read_paper_color(call, &color)) return false;
    char line[80];
    std::snprintf(line, sizeof line, "set_paper_color red %u green %u blue %u\n",
                  unsigned((color >> 16) & 0xFF), unsigned((color >> 8) & 0xFF), unsigned(color & 0xFF));
    print_script_line(line);
    return true;
}

// A colour that cannot be read is neither stored nor recorded.
bool execute_paper_color(const script_call& call) {
    uint32_t color = 0;
    if (!read_paper_color(call, &color)) return false;
    if (g_paper_store) g_paper_store(color);
    record_paper_color(color);
    return true;
}

bool describe_paper_color(const script_call& call) {
    if (!call.session) return false;
    describe_color_param(kPaperColorParamName, session_get_position(call.session));
    uint32_t color = 0;
    return read_paper_color(call, &color);
}

constexpr script_command kPrintable{.number = kPrintableSlot,
                                    .kind = script_key_short_slot,
                                    .names = {"printable_colors_only"},
                                    .compile = compile_checkbox_line,
                                    .print = print_printable,
                                    .execute = execute_printable,
                                    .describe = describe_printable};
// The layout asks for exactly four bytes after the header, the size that record_paper_color and
// compile_paper_color write.
constexpr script_command kPaperColor{.number = kPaperColorOpcode,
                                     .flags = 0x2,
                                     .names = {"set_paper_color"},
                                     .layout = {token_exactly, kPaperTokenLength - kScriptTokenHeaderSize},
                                     .compile = compile_paper_color,
                                     .print = print_paper_color,
                                     .execute = execute_paper_color,
                                     .describe = describe_paper_color};

} // namespace

bool printable_colors_only_command(int16_t mode, script_session* session, script_token* token, void* context,
                                   int32_t alias) {
    return run_script_command(kPrintable, mode, session, token, context, alias,
                              printable_colors_only_command);
}

bool set_paper_color_command(int16_t mode, script_session* session, script_token* token, void* context,
                             int32_t alias) {
    return run_script_command(kPaperColor, mode, session, token, context, alias, set_paper_color_command);
}
