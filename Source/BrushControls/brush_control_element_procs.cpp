/*
 * Formats 16.16 slider values as Pascal strings and passes clicks in the wind direction widget on
 * to the tracking code. The procedures are reached through constant tables that pair each with an
 * element number, and one registration call hands those tables to the element binders together
 * with the lookup of a slider's shown value.
 */
#include "BrushControls/brush_control_element_procs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/wind_direction_writer.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/picture_areas.h"
#include "Palettes/widget_records.h"
#include "Platform/DAR32_14/dar_pstring.h"

// A value of 0 gives "2.0" and 0x10000 (1.0) gives "5.4". A very large value yields more digits
// than the buffer holds, and snprintf then cuts the text at 31 characters.
void format_doubled_exponential(int32_t value, unsigned char* out, int16_t flag) {
    (void)flag;
    char text[32];
    std::snprintf(text, sizeof text, "%3.1f", 2.0 * std::exp(value / 65536.0));
    set_pstring(out, text);
}

void format_exponential_one_decimal(int32_t value, unsigned char* out, int16_t flag) {
    (void)flag;
    char text[32];
    std::snprintf(text, sizeof text, "%4.1f", std::exp(value / 65536.0));
    set_pstring(out, text);
}

void format_exponential_two_decimals(int32_t value, unsigned char* out, int16_t flag) {
    (void)flag;
    char text[32];
    std::snprintf(text, sizeof text, "%4.2f", std::exp(value / 65536.0));
    set_pstring(out, text);
}

// The value is a factor around 1.0: 0x18000 (1.5) shows 50, 0x10000 shows 0 and 0 shows -100.
void format_relative_percent(int32_t value, unsigned char* out, int16_t flag) {
    (void)flag;
    char text[32];
    std::snprintf(text, sizeof text, "%d", int(std::lround((value / 65536.0 - 1.0) * 100.0)));
    set_pstring(out, text);
}

bool click_wind_direction(palette_obj* widget, event_record* event) {
    // The kind must be checked before the downcast below, which is valid for masked 24-bit widgets
    // alone; the window is needed for tracking.
    if (!widget || !event || widget->kind != palette_kind_masked_24_bit || !widget->palette ||
        !widget->palette->window)
        return false;
    auto* area = static_cast<masked_24_bit_object*>(widget);

    Rect rect{};
    if (!area->picture || !pixel_block_bounds(area->picture, &rect)) return false;
    // The picture block starts with its Rect and the 32-bit pixels follow directly, so they are
    // read in place through the handle.
    const wind_picture picture{rect, reinterpret_cast<const uint32_t*>(*area->picture + sizeof(Rect))};
    const Point click = widget_local_point(*widget, event->where);
    return track_wind_direction(widget->bounds, picture, click, widget->palette->window);
}

// Draws nothing, yet stays bound to element 361 in the table below.
void paint_wind_direction(palette_obj*) {}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<masked_picture_click_fn> kBrushControlsMaskedClicks[] = {{361, click_wind_direction}};
const element_binding<masked_picture_paint_fn> kBrushControlsMaskedPaints[] = {{361, paint_wind_direction}};
const element_binding<value_text_fn> kBrushControlsValueTexts[] = {{2, format_doubled_exponential},
                                                                   {8, format_exponential_one_decimal},
                                                                   {9, format_exponential_two_decimals},
                                                                   {10, format_relative_percent}};
const element_procs kBrushControlsProcs{.masked_clicks = kBrushControlsMaskedClicks,
                                        .masked_paints = kBrushControlsMaskedPaints,
                                        .value_texts = kBrushControlsValueTexts,
                                        .slider_setting = brush_control_shown_value_for};

} // namespace

void register_brush_control_element_procs() {
    register_element_procs(kBrushControlsProcs);
}
