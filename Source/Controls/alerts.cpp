#include "Controls/alerts.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Controls/alert_runs.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Win32/win32.h"

namespace {

uint8_t g_silent = 0;
before_alert_hook g_before_alert = nullptr;

int32_t silenced_beep() {
    MessageBeep(0xFFFFFFFF);
    return 1;
}

void set_first_param(const std::string& text) {
    Str255 p{};
    set_pstring(p, text);
    set_param_texts(p, nullptr, nullptr, nullptr);
}

std::string list_entry(int16_t list, int16_t index) {
    Str255 text{};
    get_indexed_pstring(text, list, index);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

// A message entry with its own ^0 to ^3 filled from the texts the caller set before reporting it (a
// name, a line number), since the entry itself then becomes parameter text 0.
std::string message_entry(int16_t list, int16_t index) {
    const std::string entry = list_entry(list, index);
    return expand_param_texts(entry.data(), entry.size());
}

// A format read from a string list is used only when its conversions are exactly the ones the caller
// passes: `count` conversions of `conversion` ('c' or 's'), no flags, widths or other kinds ("%%" is a
// plain percent sign). Anything else would read arguments that were never passed.
bool format_takes_exactly(const std::string& format, int count, char conversion) {
    int found = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 >= format.size()) return false;
        if (format[i + 1] == '%') {
            ++i;
            continue;
        }
        if (format[i + 1] != conversion) return false;
        ++found;
        ++i;
    }
    return found == count;
}

int32_t report_in(int16_t n, int32_t (*runner)(int16_t), int16_t alert_id) {
    set_first_param(message_entry(kMessageList, n));
    return runner(alert_id);
}

} // namespace

int32_t show_message_alert(int16_t list, int16_t n) {
    if (g_silent) return silenced_beep();
    if (g_before_alert) g_before_alert();
    set_first_param(message_entry(list, n));
    return run_error_alert(kMessageAlert);
}

int32_t report_error(int16_t n) {
    return show_message_alert(kMessageList, n);
}

int32_t report_error_with_alert(int16_t n, int16_t alert_id) {
    if (g_silent) return silenced_beep();
    return report_in(n, run_alert, alert_id);
}

int32_t report_error_first_kind(int16_t n) {
    if (g_silent) return silenced_beep();
    return report_in(n, run_alert, kMessageAlert);
}

int32_t report_error_third_kind(int16_t n) {
    return report_in(n, run_alert_variant3, kMessageAlert);
}

int32_t report_error_alert146(int16_t n) {
    return report_in(n, run_error_alert, kSecondMessageAlert);
}

int32_t show_text_alert(const char* text) {
    char buffer[256] = {};
    if (text) std::snprintf(buffer, sizeof buffer, "%s", text);
    set_first_param(buffer);
    return run_alert_dialog(kMessageAlert, alert_event_filter);
}

int32_t show_code_alert(int16_t index, uint32_t code, const char* detail) {
    if (g_silent) return silenced_beep();
    const std::string format = list_entry(kCodeFormatList, index);
    std::string text = format;
    if (format_takes_exactly(format, 4, 'c')) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, format.c_str(), char(code & 0xFF), char((code >> 8) & 0xFF),
                      char((code >> 16) & 0xFF), char(code >> 24));
        text = buffer;
    }
    if (detail && *detail) text += detail;
    set_first_param(text);
    return run_alert(kMessageAlert);
}

uint32_t report_unimplemented_function(int16_t index, uint32_t code, const char* name) {
    const std::string format = list_entry(kFunctionMessageList, 3);
    std::string text = format;
    if (format_takes_exactly(format, 1, 's')) {
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, format.c_str(), name ? name : "");
        text = buffer;
    }
    show_code_alert(index, code, text.c_str());
    return kNotImplemented;
}

uint32_t report_unimplemented_callback() {
    return report_unimplemented_function(8, kNotImplemented, "CALLBACK");
}

uint32_t return_not_implemented() {
    return kNotImplemented;
}

void set_before_alert_hook(before_alert_hook hook) {
    g_before_alert = hook;
}

void set_alerts_silenced(bool silenced) {
    g_silent = silenced ? 1 : 0;
}

bool alerts_silenced() {
    return g_silent != 0;
}
