#include "Scripts/text_script_print.h"

#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int32_t kPrintLineSize = 256;

void print_line(const char* format, const char* name, auto value) {
    char line[kPrintLineSize];
    std::snprintf(line, sizeof line, format, name, value);
    print_script_line(line);
}

int16_t rounded_whole(int64_t value) {
    return int16_t((value + 0x8000) >> 16);
}

} // namespace

bool print_session_as_text(script_session* session, FILE* file) {
    FILE* saved = script_text_output;
    script_text_output = file;
    bool complete = false;
    for (;;) {
        script_token token{};
        int16_t read = session_get_bytes(session, &token, kScriptTokenHeaderSize, script_data_token);
        if (read == session_read_end) {
            complete = true;
            break;
        }
        if (read != session_read_ok) break;
        script_command_handler handler = nullptr;
        if (token.opcode == opcode_long_value || token.opcode == opcode_short_value) {
            const script_value_entry* slot = script_value_entry_of(token.extra & 0xFF);
            if (!slot) break;
            bool long_slot = (slot->flags & value_slot_long) != 0;
            if (long_slot != (token.opcode == opcode_long_value)) break;
            handler = slot->handler;
        } else if (const script_opcode_entry* entry = script_opcode_entry_of(token.opcode)) {
            handler = entry->handler;
        }
        if (!handler || !handler(script_mode_print, session, &token, nullptr, 0)) break;
    }
    script_text_output = saved;
    return complete;
}

void convert_script_to_text(int16_t script_id, int16_t chain_kind, FILE* file) {
    script_session* session = open_session(script_storage_kind, script_id, chain_kind, nullptr);
    if (!session) return;
    print_session_as_text(session, file);
    release_session_data(session);
    dispose_session(session);
}

void print_fixed_value_line(const char* name, Fixed value, int16_t unit) {
    switch (unit) {
    case value_unit_percent:
        print_line("%s %d percent\n", name, int(rounded_whole(int64_t(value) * 100)));
        break;
    case value_unit_degrees:
        print_line("%s %d degrees\n", name, int(rounded_whole(fixed_mul(value, degrees_per_radian_fixed()))));
        break;
    case value_unit_real:
        print_line("%s %10.5f\n", name, value / 65536.0);
        break;
    case value_unit_whole:
        print_line("%s %d\n", name, int(rounded_whole(value)));
        break;
    default:
        break;
    }
}

void print_checkbox_line(const char* name, int16_t flag) {
    char line[kPrintLineSize];
    std::snprintf(line, sizeof line, flag ? "%s checked\n" : "%s unchecked\n", name);
    print_script_line(line);
}

void print_short_line(const char* name, int16_t value) {
    print_line("%s %d\n", name, int(value));
}
