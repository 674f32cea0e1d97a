#include "Brushes/brush_element_procs.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Controls/drop_down_slider.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {
constexpr int16_t kMessages = 1;
constexpr int16_t kAngleFormat = 373;

void pstring_from_text(unsigned char* out, const char* text) {
    const size_t n = std::min<size_t>(std::strlen(text), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text, n);
}

// One %d and no other conversion (%% aside).
bool single_integer_format(const std::string& f) {
    int conversions = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != '%') continue;
        if (i + 1 < f.size() && f[i + 1] == '%') {
            ++i;
            continue;
        }
        if (i + 1 >= f.size() || f[i + 1] != 'd') return false;
        ++conversions;
        ++i;
    }
    return conversions == 1;
}
} // namespace

void format_angle_value(int32_t value, unsigned char* out, int16_t flag) {
    const double degrees = std::round(value / 65536.0 * 180.0 / 3.14159265358979323846);
    char text[64];
    Str255 format = {};
    if (flag) get_indexed_pstring(format, kMessages, kAngleFormat);
    const std::string f = pstring_text(format);
    // The list's format is used only when it takes exactly one whole number.
    if (flag && single_integer_format(f))
        std::snprintf(text, sizeof text, f.c_str(), int(degrees));
    else
        std::snprintf(text, sizeof text, "%d", int(degrees));
    pstring_from_text(out, text);
}

void format_whole_value(int32_t value, unsigned char* out, int16_t flag) {
    (void)flag;
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(std::lround(value / 65536.0)));
    pstring_from_text(out, text);
}

void draw_current_brush(palette_obj*, RgnHandle) {}

bool click_current_brush(palette_obj*, event_record*) {
    return false;
}

void draw_current_brush_look(palette_obj*, RgnHandle) {}

bool click_current_brush_look(palette_obj*, event_record*) {
    return false;
}

void draw_current_variant(palette_obj*, RgnHandle) {}

bool click_current_variant(palette_obj*, event_record*) {
    return false;
}

void draw_current_variant_label(palette_obj* widget, RgnHandle update) {
    (void)update;
    if (!widget) return;
    draw_split_label(get_port(), &widget->frame, false);
}

void draw_brushes_palette_menu(palette_obj*, RgnHandle) {}

bool click_brushes_palette_menu(palette_obj*, event_record*) {
    return false;
}

void setup_brush_method_menu(ControlHandle) {}

void setup_brush_submethod_menu(ControlHandle) {}
