/*
 * Implements the script command "method", whose value is a pen type. Applying a method choice
 * records one; a token met in a script is printed, executed or described, and all three read it
 * through read_method. Executing also checks the value, stores it in the current variant and makes
 * the method state and the pop-ups follow.
 */
#include "Brushes/brush_method_record.h"

#include <cstdio>

#include "Brushes/brush_method_menus.h"
#include "Brushes/brush_plugins.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_command.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {
constexpr int16_t kPluginPenTypeBase = 100;
constexpr int16_t kLastPluginPenType = 200;
constexpr int16_t kLastOwnPenType = 37;
constexpr int16_t kPluginFallbackMethod = 2;
constexpr int16_t kParamMethod = 250;
constexpr int32_t kShortValueLength = kScriptTokenHeaderSize + 2;
} // namespace

// The menu rows and the older pen types together cover 1 to 37 without a gap, so an accepted value
// below 100 finds a category. Refused are 0 and less, 38 to 99, and anything above 200.
bool pen_type_has_method(int32_t pen_type) {
    return (pen_type >= 1 && pen_type <= kLastOwnPenType) ||
           (pen_type >= kPluginPenTypeBase && pen_type <= kLastPluginPenType);
}

void record_brush_method() {
    const int16_t pen_type = current_variant.pen_type;
    // No brush plug-in can be current yet, so a plug-in method is recorded as the fallback method.
    record_short_value(kMethodSlot, pen_type < kPluginPenTypeBase ? pen_type : kPluginFallbackMethod);
}

namespace {

// The position is taken before the value is read. On false the callers stop without using the pen
// type.
bool read_method(const script_call& call, int32_t* position, int16_t* pen_type) {
    if (!call.session) return false;
    *position = session_get_position(call.session);
    return session_get_bytes(call.session, pen_type, 2, script_data_short) == session_read_ok;
}

bool print_method_token(const script_call& call) {
    int32_t position = 0;
    int16_t pen_type = 0;
    if (!read_method(call, &position, &pen_type)) return false;
    // The longest line, for -32768, takes 15 bytes with its end mark.
    char line[32];
    std::snprintf(line, sizeof line, "method %d\n", pen_type);
    print_script_line(line);
    return true;
}

bool execute_method_token(const script_call& call) {
    int32_t position = 0;
    int16_t pen_type = 0;
    if (!read_method(call, &position, &pen_type)) return false;
    // A pen type that names no method would index no table: the script stops here.
    if (!pen_type_has_method(pen_type)) return false;
    current_variant.pen_type = pen_type;
    select_brush_plugin();
    // Must come before refresh_method_elements, which applies the stored choice to the variant
    // again: 26 becomes category 3, submethod 1 and comes back as 26, while the older 31 comes
    // back as 7.
    set_method_from_pen_type(pen_type);
    hand_variant_to_engine();
    set_pen_type();
    // With the method pop-ups made, applying the choice records it already.
    if (!refresh_method_elements()) record_brush_method();
    return true;
}

bool describe_method_token(const script_call& call) {
    int32_t position = 0;
    int16_t pen_type = 0;
    if (!read_method(call, &position, &pen_type)) return false;
    describe_short_range_param(kParamMethod, position, 1, 0);
    return true;
}

constexpr script_command kMethod{.number = int16_t(kMethodSlot),
                                 .kind = script_key_short_slot,
                                 .names = {"method"},
                                 .layout = {token_short_value},
                                 .compile = compile_short_value_line,
                                 .print = print_method_token,
                                 .execute = execute_method_token,
                                 .describe = describe_method_token};

} // namespace

bool method_command(int16_t mode, script_session* session, script_token* token, void* context,
                    int32_t alias) {
    return run_script_command(kMethod, mode, session, token, context, alias, method_command);
}
