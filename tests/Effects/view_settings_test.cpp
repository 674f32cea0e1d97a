// The grabber's click that centres, the snap switch and the grid colours.
#include <gtest/gtest.h>

#include <cstdint>

#include "Base/current_document.h"
#include "Effects/grabber.h"
#include "Effects/grid_line_colors.h"
#include "support/saved_globals.h"

namespace view_settings_test {

TEST(GrabScroll, OnlyAShortStillClickCentres) {
    struct row {
        const char* name;
        Point start, last; // {v, h}
        uint32_t ticks;
        bool centres;
    } rows[] = {
        {"a click in place", {50, 50}, {50, 50}, 5, true},
        {"two pixels off both ways", {50, 50}, {52, 48}, 29, true},
        {"three pixels across", {50, 50}, {50, 53}, 5, false},
        {"three pixels down", {50, 50}, {47, 50}, 5, false},
        {"held for half a second", {50, 50}, {50, 50}, 30, false},
        {"a drag that came back quickly", {50, 50}, {51, 49}, 12, true},
    };
    for (const row& r : rows)
        EXPECT_EQ(grab_is_centring_click(r.start, r.last, r.ticks), r.centres) << r.name;
}

TEST(GridSettings, SnapTogglesAndColoursStoreWithoutADocument) {
    saved_globals kept;
    kept.keep(current_canvas, snap_to_grid_on);
    const uint32_t horizontal = grid_horizontal_color(), vertical = grid_vertical_color();
    current_canvas = nullptr;
    const uint8_t before = snap_to_grid_on;
    toggle_snap_to_grid();
    EXPECT_NE(snap_to_grid_on, before);
    toggle_snap_to_grid();
    EXPECT_EQ(snap_to_grid_on, before);

    set_grid_horizontal_color(0xFF123456);
    set_grid_vertical_color(0x00ABCDEF);
    EXPECT_EQ(grid_horizontal_color(), 0x123456u) << "a colour is 0x00RRGGBB";
    EXPECT_EQ(grid_vertical_color(), 0xABCDEFu);
    set_grid_horizontal_color(horizontal);
    set_grid_vertical_color(vertical);
    kept.put_back();
}

} // namespace view_settings_test
