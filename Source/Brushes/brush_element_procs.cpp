/*
 * Supplies the draw, click, menu set-up and value text procedures behind the brush controls on the
 * palettes and ties them to element numbers. For the current brush, look and variant, drawing and
 * clicking are passed on to the drop-down selector that the matching getter returns, so the widget
 * contributes only its place and the event. The two formatters turn 16.16 fixed-point values into
 * Pascal strings. The tables near the end pair numbers with procedures, and they reach the element
 * binders only when the registration function is called.
 */
#include "Brushes/brush_element_procs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Brushes/brush_method_menus.h"
#include "Controls/drop_down_slider.h"
#include "Controls/ui_elements.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/look_library.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_string.h"

namespace {
constexpr int16_t kMessages = 1;
constexpr int16_t kAngleFormat = 373;
constexpr int16_t kJapaneseStrings = 400;
constexpr int16_t kJapaneseAngleFormat = 211;

// One %d and no other conversion (%% aside).
bool single_integer_format(const std::string& f) {
    // The accepted text is later handed to snprintf as its format with one int behind it, so
    // anything except a bare %d is refused: %s, a width such as %3d, or a lone % at the end. A
    // text such as "%d%%" counts one conversion and passes.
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

void format_angle_degrees(int32_t value, unsigned char* out, int16_t with_unit) {
    // 180 / pi in 16.16; the product is 32.32, rounded to whole degrees.
    constexpr int64_t kDegreesPerRadian = 3754936;
    const int64_t product = int64_t(value) * kDegreesPerRadian;
    // Adding half of 2^32 before the shift rounds to the nearest degree. For pi, 205887 in 16.16,
    // the product is 773092508232, about 179.9996 times 2^32, and the result is 180.
    const int degrees = int((product + (int64_t(1) << 31)) >> 32);
    char text[64];
    Str255 format = {};
    if (with_unit) {
        if (QXIsJapanSystem())
            get_indexed_pstring(format, kJapaneseStrings, kJapaneseAngleFormat);
        else
            get_indexed_pstring(format, kMessages, kAngleFormat);
    }
    const std::string f = pstring_text(format);
    // The list's format is used only when it takes exactly one whole number.
    if (with_unit && single_integer_format(f))
        std::snprintf(text, sizeof text, f.c_str(), degrees);
    else
        std::snprintf(text, sizeof text, "%3d", degrees);
    // The padding of %3d is skipped here, so 45 is printed with a leading blank and stored as
    // "45".
    const char* shown = text;
    while (*shown == ' ')
        ++shown;
    set_pstring(out, shown);
}

void format_whole_number(int32_t value, unsigned char* out, int16_t) {
    char text[32];
    // Widening to 64 bits keeps the added half from overflowing near the largest int32_t. 0x18000
    // (1.5) gives 2, and -0x18000 (-1.5) gives -1.
    std::snprintf(text, sizeof text, "%d", int((int64_t(value) + 0x8000) >> 16));
    set_pstring(out, text);
}

namespace {

// A selector draws itself in its element's rectangle.
void draw_selector(CDropDownListControl* selector, const palette_obj* widget) {
    if (!selector || !widget) return;
    GrafPtr port = get_port();
    selector->DrawAt(&port, &widget->bounds);
}

} // namespace

void draw_current_brush(palette_obj* widget, RgnHandle) {
    draw_selector(get_brush_selector(), widget);
}

bool click_current_brush(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_brush_selector(), widget, event);
}

void draw_current_brush_look(palette_obj* widget, RgnHandle) {
    draw_selector(get_look_selector(), widget);
}

bool click_current_brush_look(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_look_selector(), widget, event);
}

void draw_current_variant(palette_obj* widget, RgnHandle) {
    draw_selector(get_variant_selector(), widget);
}

bool click_current_variant(palette_obj* widget, event_record* event) {
    return pop_up_selector(get_variant_selector(), widget, event);
}

void draw_current_variant_label(palette_obj* widget, RgnHandle update) {
    (void)update;
    if (!widget) return;
    // The label is placed by the widget's frame, while the selectors are drawn in its bounds.
    draw_split_label(get_port(), &widget->frame, false);
}

// Draws nothing, yet it stays bound to element 381 in the table below.
void draw_brushes_palette_menu(palette_obj*, RgnHandle) {}

bool click_brushes_palette_menu(palette_obj*, event_record*) {
    return false;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<quickdraw_rect_draw_fn> kBrushesQuickdrawDraws[] = {{135, draw_current_brush},
                                                                          {136, draw_current_brush_look},
                                                                          {368, draw_current_variant},
                                                                          {369, draw_current_variant_label},
                                                                          {381, draw_brushes_palette_menu}};
// The variant label, 369, has a drawing procedure but no entry here.
const element_binding<quickdraw_rect_click_fn> kBrushesQuickdrawClicks[] = {
    {135, click_current_brush},
    {136, click_current_brush_look},
    {368, click_current_variant},
    {381, click_brushes_palette_menu}};
const element_binding<menu_setup_fn> kBrushesMenuSetups[] = {{55, build_method_popup},
                                                             {86, build_submethod_popup}};
const element_binding<value_text_fn> kBrushesValueTexts[] = {{1, format_angle_degrees},
                                                             {6, format_whole_number}};
const element_procs kBrushesProcs{.quickdraw_draws = kBrushesQuickdrawDraws,
                                  .quickdraw_clicks = kBrushesQuickdrawClicks,
                                  .menu_setups = kBrushesMenuSetups,
                                  .value_texts = kBrushesValueTexts};

} // namespace

void register_brush_element_procs() {
    register_element_procs(kBrushesProcs);
}
