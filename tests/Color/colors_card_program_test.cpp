// The Colors card of a started program under the headless presenter: the hue ring with its triangle, the
// hue strip, the swatches and the swap button, pressed and dragged as a user does. The card is written to
// color/colors_palette.png in the build folder for a person to look at. Each scenario runs in a child
// process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <string>

#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/palette_presses.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::start_shell;

// The Colors card's widget of the element name.
palette_obj* card_widget(score_card_object* card, const char* element) {
    const std::string want(element);
    for (palette_obj* o : card->child_list())
        if (std::string(reinterpret_cast<const char*>(o->element_name + 1), o->element_name[0]) == want)
            return o;
    return nullptr;
}

Point centre(const Rect& r) {
    return Point{int16_t((r.top + r.bottom) / 2), int16_t((r.left + r.right) / 2)};
}

uint8_t edited_hue() {
    return uint8_t(*paint_colors.edited_hsl >> 24);
}

TEST(ColorsCardProgram, DISABLED_TheRingTriangleAndStripDragTheEditedColour) {
    private_environment();
    ASSERT_TRUE(start_shell());
    score_card_object* card = card_by_number(1);
    ASSERT_NE(card, nullptr);
    ASSERT_FALSE(card->collapsed) << "the Colors card starts open";
    palette_record* p = card->palette;
    ASSERT_TRUE(p && p->window);
    move_window(p->window, 300, 40, false);
    set_palette_window_shown(p, true);
    palette_obj* ring = card_widget(card, "Color Hue Ring");
    palette_obj* triangle = card_widget(card, "Color Triangle");
    palette_obj* strip = card_widget(card, "Horizontal Hue Picker");
    palette_obj* swap = card_widget(card, "Swap Colors");
    ASSERT_TRUE(ring && triangle && strip && swap);
    set_primary_and_secondary_colors(0x2060C0, 0xFFFFFF);
    select_primary_color();

    // A drag round the ring from its right to its top: the hue falls from 192 towards yellow, 128.
    const Rect r = ring->bounds;
    const Point right{int16_t((r.top + r.bottom) / 2 - 1), int16_t(r.right - 6)};
    const Point top{int16_t(r.top + 6), int16_t((r.left + r.right) / 2 - 1)};
    palette_presses::press(p, right, top);
    EXPECT_NEAR(edited_hue(), 128, 2) << "yellow at the top";
    EXPECT_EQ(engine_color_state.current_color, primary_color());
    const uint32_t after_ring = primary_color();

    // The triangle's apex is the full hue; its top-left corner is white.
    const Rect t = triangle->bounds;
    palette_presses::press(p, Point{int16_t((t.top + t.bottom) / 2), int16_t(t.right - 2)},
                           Point{int16_t((t.top + t.bottom) / 2), int16_t(t.right - 1)});
    EXPECT_EQ((*paint_colors.edited_hsl >> 16) & 0xFF, 255u);
    EXPECT_NEAR(int((*paint_colors.edited_hsl >> 8) & 0xFF), 128, 4);
    EXPECT_NE(primary_color(), after_ring);
    palette_presses::press(p, Point{int16_t(t.top + 1), int16_t(t.left + 1)},
                           Point{int16_t(t.top + 1), int16_t(t.left + 1)});
    EXPECT_EQ((*paint_colors.edited_hsl >> 16) & 0xFF, 0u) << "the grey edge";
    EXPECT_GE((*paint_colors.edited_hsl >> 8) & 0xFF, 250u);

    // The strip from its left end (blue, 0) to a third of the way (red, 85).
    const Rect s = strip->bounds;
    palette_presses::press(p, Point{int16_t(s.top + 6), int16_t(s.left)},
                           Point{int16_t(s.top + 6), int16_t(s.left + (s.right - s.left - 1) / 3)});
    EXPECT_NEAR(edited_hue(), 85, 1);

    // Swap: the secondary becomes the primary.
    const uint32_t before_swap = primary_color();
    palette_presses::press(p, centre(swap->bounds), centre(swap->bounds));
    EXPECT_EQ(primary_color(), 0xFFFFFFu);
    EXPECT_EQ(secondary_color(), before_swap);
    palette_presses::press(p, centre(swap->bounds), centre(swap->bounds));

    // A hue a third round the ring for the picture: the ring, the triangle in a red hue, its marker.
    palette_presses::press(p, Point{int16_t(t.top + 30), int16_t(t.left + 40)},
                           Point{int16_t(t.top + 30), int16_t(t.left + 40)});
    draw_palette_rect(p, nullptr, 0);
    Rect whole{};
    get_window_bounds(p->window, window_bounds_content, &whole);
    const Rect shown{int16_t(whole.top + card->bounds.top), whole.left,
                     int16_t(whole.top + card->extent.bottom), whole.right};
    win32_present();
    EXPECT_FALSE(window_png::write_screen_rect(shown, "color", "colors_palette.png").empty());
}

TEST(ColorsCardProgram, TheRingTriangleAndStripDragTheEditedColour) {
    program_scenario::run("ColorsCardProgram", "TheRingTriangleAndStripDragTheEditedColour");
}

} // namespace
