#include "AppShell/window_title.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Base/number_text.h"
#include "Controls/alerts.h"
#include "FileFormats/frame_stack_file.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"

namespace {

constexpr int16_t kUntitledItem = 6;
constexpr int16_t kMovieTitleItem = 368;
constexpr int16_t kTitleFormatItem = 369;

// The conversions of a format from a resource file, in order ("%%" stands for a percent sign); empty
// with ok false when it holds one that is neither text nor a whole number.
std::string conversions_of(const std::string& format, bool* ok) {
    std::string kinds;
    *ok = true;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') continue;
        if (i + 1 >= format.size()) {
            *ok = false;
            return {};
        }
        const char kind = format[++i];
        if (kind == '%') continue;
        if (kind != 's' && kind != 'd') {
            *ok = false;
            return {};
        }
        kinds += kind;
    }
    return kinds;
}

// One value for a conversion: its text and its number.
struct title_value {
    std::string text;
    int number;
};

// Fills the format with the values in order, each conversion given the matching form of its value. A
// format that does not convert exactly as many values as given is not used: the title is then the
// first text alone, so a resource can never make the title read an argument that was not passed.
std::string fill_format(const std::string& format, const title_value* values, size_t count,
                        const std::string& fallback) {
    bool ok = false;
    const std::string kinds = conversions_of(format, &ok);
    if (!ok || kinds.size() != count) return fallback;
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out += format[i];
            continue;
        }
        const char kind = format[++i];
        if (kind == '%') {
            out += '%';
            continue;
        }
        const title_value& v = values[next++];
        out += kind == 's' ? v.text : std::to_string(v.number);
    }
    return out;
}

std::string resource_text(int16_t item) {
    Str255 text{};
    get_indexed_pstring(text, kMessageList, item);
    return pstring_text(text);
}

} // namespace

std::string window_title_text(const canvas* c) {
    return format_window_title(c, resource_text(kMovieTitleItem), resource_text(kTitleFormatItem),
                               resource_text(kUntitledItem));
}

std::string format_window_title(const canvas* c, std::string movie_format, std::string format,
                                const std::string& untitled) {
    if (!c) return {};
    if (const auto* stack = static_cast<const frame_stack*>(c->frame_stack)) {
        const std::string name = pstring_text(stack->name);
        format = movie_format;
        const int frame = stack->current_frame + 1;
        // A frame being painted past the end counts as one more.
        const int count =
            stack->header.frame_count + (stack->current_frame == stack->header.frame_count ? 1 : 0);
        if (!format.empty() && format[0] == '~') {
            format.erase(0, 1);
            const title_value values[] = {
                {std::to_string(frame), frame}, {std::to_string(count), count}, {name, 0}};
            return fill_format(format, values, 3, name);
        }
        const title_value values[] = {
            {name, 0}, {std::to_string(frame), frame}, {std::to_string(count), count}};
        return fill_format(format, values, 3, name);
    }
    const std::string name = c->file_name[0] ? pstring_text(c->file_name) : untitled;
    const int percent = static_cast<int>(std::lround(c->zoom / 655.36));
    char label[64] = {};
    format_real_label(c->zoom * 100.0 / 65536.0, label, true);
    const title_value zoom{label, percent};
    if (!format.empty() && format[0] == '~') {
        format.erase(0, 1);
        const title_value values[] = {zoom, {name, 0}};
        return fill_format(format, values, 2, name);
    }
    const title_value values[] = {{name, 0}, zoom};
    return fill_format(format, values, 2, name);
}

void update_window_title(layer_window* window, const canvas* c) {
    if (!window || !c) return;
    const std::string title = window_title_text(c);
    Str255 out{};
    set_pstring(out, title);
    set_window_title(window, out);
}
