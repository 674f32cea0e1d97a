#include "Color/current_colors.h"

#include "Color/color_set_commands.h"
#include "Controls/ui_elements.h"
#include "Shapes/shape_colors.h"

uint32_t main_color = 0x000000;
uint32_t additional_color = 0xFFFFFF;

uint32_t primary_color() {
    return main_color;
}
uint32_t secondary_color() {
    return additional_color;
}

namespace {

// The Colors palette's sliders and swatches follow the primary colour, whoever set it.
void show_colors_in_elements() {
    const int32_t channels[3] = {int32_t((main_color >> 16) & 0xFF), int32_t((main_color >> 8) & 0xFF),
                                 int32_t(main_color & 0xFF)};
    int32_t* sliders[3] = {&color_slider_components.red, &color_slider_components.green,
                           &color_slider_components.blue};
    const int16_t elements[3] = {108, 105, 104};
    for (int i = 0; i < 3; ++i) {
        // A slider between two whole values that rounds to the channel already shows it.
        if (((*sliders[i] + 0x8000) >> 16) == channels[i]) continue;
        *sliders[i] = channels[i] << 16;
        set_element_value(elements[i], *sliders[i], true);
    }
    for (int16_t swatch : {int16_t(137), int16_t(213), int16_t(4)})
        redraw_element(swatch, true);
}

} // namespace

void set_primary_and_secondary_colors(uint32_t primary, uint32_t secondary) {
    const uint32_t was_primary = main_color, was_secondary = additional_color;
    main_color = primary & 0xFFFFFF;
    additional_color = secondary & 0xFFFFFF;
    show_colors_in_elements();
    // With a shape tool in hand the palette's colours are the shapes' too: the current colour strokes,
    // the background colour fills.
    if (main_color != was_primary) apply_color_to_shape_stroke(main_color, false);
    if (additional_color != was_secondary) apply_color_to_shape_fill(additional_color, false);
}

namespace {
primary_color_follower g_follower = nullptr;
// Set from a control's first live value to its release: the release ends the drag even when it leaves
// the colour where the last value put it.
bool g_control_drag_open = false;
} // namespace

void set_primary_color_follower(primary_color_follower follow) {
    g_follower = follow;
}

void set_primary_color_from_control(uint32_t color, bool live) {
    color &= 0xFFFFFF;
    if (color == main_color && !g_control_drag_open) return;
    main_color = color;
    show_colors_in_elements();
    apply_color_to_shape_stroke(main_color, live);
    if (g_follower != nullptr) g_follower(live);
    g_control_drag_open = live;
}

void reset_brush_colours() {
    set_primary_and_secondary_colors(0x000000, 0xFFFFFF);
}
