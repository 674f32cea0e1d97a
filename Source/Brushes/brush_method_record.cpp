#include "Brushes/brush_method_record.h"

#include <cstdio>

#include "Brushes/brush_method_menus.h"
#include "Brushes/brush_variant.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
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

bool pen_type_has_method(int32_t pen_type) {
    return (pen_type >= 1 && pen_type <= kLastOwnPenType) ||
           (pen_type >= kPluginPenTypeBase && pen_type <= kLastPluginPenType);
}

void record_brush_method() {
    const int16_t pen_type = current_variant.pen_type;
    // No brush plug-in can be current yet, so a plug-in method is recorded as the fallback method.
    record_short_value(kMethodSlot, pen_type < kPluginPenTypeBase ? pen_type : kPluginFallbackMethod);
}

bool method_command(int16_t mode, script_session* session, script_token* token, void* context, int32_t) {
    switch (mode) {
    case script_mode_register:
        register_script_name("method", method_command);
        register_script_value(int16_t(kMethodSlot), method_command, false);
        return true;
    case script_mode_compile:
        return context != nullptr && compile_short_value(session, static_cast<char**>(context), kMethodSlot);
    default:
        break;
    }
    if (!token || !session || token->opcode != opcode_short_value || token->length != kShortValueLength)
        return false;
    const int32_t position = session_get_position(session);
    int16_t pen_type = 0;
    if (session_get_bytes(session, &pen_type, 2, script_data_short) != session_read_ok) return false;
    if (mode == script_mode_describe) {
        describe_short_range_param(kParamMethod, position, 1, 0);
    } else if (mode == script_mode_print) {
        char line[32];
        std::snprintf(line, sizeof line, "method %d\n", pen_type);
        print_script_line(line);
    } else if (mode == script_mode_execute) {
        // A pen type that names no method would index no table: the script stops here.
        if (!pen_type_has_method(pen_type)) return false;
        current_variant.pen_type = pen_type;
        set_method_from_pen_type(pen_type);
        set_pen_type();
        // With the method pop-ups made, applying the choice records it already.
        if (!refresh_method_elements()) record_brush_method();
    }
    return true;
}
