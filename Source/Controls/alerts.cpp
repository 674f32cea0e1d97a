#include "Controls/alerts.h"

#include <string>

#include "AppShell/app_globals.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/Win32/win32.h"

namespace {

std::string g_params[4];
bool g_silenced = false;

std::string with_params(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '^' && i + 1 < text.size() && text[i + 1] >= '0' && text[i + 1] <= '3') {
            out += g_params[text[i + 1] - '0'];
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

void show(const std::string& text) {
    if (g_silenced) {
        beep();
        return;
    }
    char caption[82] = {};
    LoadStringA(reinterpret_cast<HINSTANCE>(g_shell.intl_module), 2048, caption, sizeof caption);
    MessageBoxA(layer_frame_window(), with_params(text).c_str(), caption, MB_OK | MB_ICONERROR);
}

} // namespace

void show_message_alert(int16_t list, int16_t n) {
    Str255 text{};
    get_indexed_pstring(text, list, n);
    show(pstring_text(text));
}

void report_error(int16_t n) { show_message_alert(kMessageList, n); }

void show_text_alert(const char* text) { show(text ? text : ""); }

void set_param_texts(const unsigned char* p0, const unsigned char* p1, const unsigned char* p2,
                     const unsigned char* p3) {
    g_params[0] = pstring_text(p0);
    g_params[1] = pstring_text(p1);
    g_params[2] = pstring_text(p2);
    g_params[3] = pstring_text(p3);
}

void set_alerts_silenced(bool silenced) { g_silenced = silenced; }
bool alerts_silenced() { return g_silenced; }
