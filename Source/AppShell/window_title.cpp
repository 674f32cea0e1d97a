#include "AppShell/window_title.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kUntitledItem = 6;
constexpr int16_t kTitleFormatItem = 369;

// The format comes from a resource file: it is used only when it converts exactly a text and then a
// number ("%%" stands for a percent sign), so it can never read an argument that was not passed.
bool is_name_then_number(const std::string& format) {
    std::string conversions;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 >= format.size()) return false;
        const char kind = format[++i];
        if (kind == '%') continue;
        if (kind != 's' && kind != 'd') return false;
        conversions += kind;
    }
    return conversions == "sd";
}

} // namespace

void update_window_title(layer_window* window, const canvas* c) {
    if (!window || !c) return;
    Str255 item{};
    std::string name;
    if (c->file_name[0]) {
        name = pstring_text(c->file_name);
    } else {
        get_indexed_pstring(item, kMessageList, kUntitledItem);
        name = pstring_text(item);
    }
    get_indexed_pstring(item, kMessageList, kTitleFormatItem);
    const std::string format = pstring_text(item);
    std::string title = name;
    if (is_name_then_number(format)) {
        const int percent = static_cast<int>(std::lround(c->zoom / 655.36));
        char text[512];
        const int n = std::snprintf(text, sizeof text, format.c_str(), name.c_str(), percent);
        if (n > 0) title.assign(text, std::min<size_t>(size_t(n), sizeof text - 1));
    }
    Str255 out{};
    out[0] = static_cast<unsigned char>(std::min<size_t>(title.size(), 255));
    std::memcpy(out + 1, title.data(), out[0]);
    set_window_title(window, out);
}
