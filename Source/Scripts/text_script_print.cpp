#include "Scripts/text_script_print.h"

#include <algorithm>
#include <cstring>

#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"

namespace {

constexpr int32_t kPrintLineSize = 256;
constexpr int16_t kPrintProgressTitle = 241;

// Where the conversion stands, in bytes of the stored script; the bar is moved before every token.
struct print_progress {
    int64_t consumed = 0;
    int64_t size = 0;
    void show() const {
        if (size <= 0) return;
        set_progress(static_cast<uint16_t>(std::min<int64_t>(consumed * 65535 / size, 65535)), false);
    }
};

bool print_tokens(script_session* session, print_progress* progress);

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
    const bool complete = print_tokens(session, nullptr);
    script_text_output = saved;
    return complete;
}

void convert_script_to_text(int16_t script_id, int16_t chain_kind, FILE* file) {
    FILE* saved = script_text_output;
    script_text_output = file;
    print_progress progress;
    progress.size = script_size(script_id);
    script_session* session = open_session(script_storage_kind, script_id, chain_kind, nullptr);
    if (session != nullptr) {
        Str255 title;
        get_indexed_pstring(title, kMessageList, kPrintProgressTitle);
        start_progress(title);
        set_cursor_by_id(cursor_watch, false);
        print_tokens(session, &progress);
        release_session_data(session);
        (void)dispose_session(session); // a reader stores nothing, so its close cannot fail
        close_progress();
    }
    script_text_output = saved;
}

namespace {

bool print_tokens(script_session* session, print_progress* progress) {
    bool complete = false;
    for (;;) {
        if (progress != nullptr) progress->show();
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
        if (progress != nullptr) progress->consumed += token.length;
    }
    return complete;
}

} // namespace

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

void format_date_time_text(const DateTimeRec* date_time, StringPtr out) {
    uint32_t seconds = 0;
    date_to_seconds(date_time, &seconds);
    Str255 date, time;
    format_date(seconds, 2, date);
    format_time(seconds, false, time);
    char text[300];
    std::snprintf(text, sizeof text, "date %.*s time %.*s", int(date[0]), reinterpret_cast<char*>(date + 1),
                  int(time[0]), reinterpret_cast<char*>(time + 1));
    set_pstring(out, text);
}
