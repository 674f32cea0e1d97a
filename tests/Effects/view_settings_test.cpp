// The grabber's click that centres, the snap switch, the grid colours and the id of a new grid preset.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>

#include "Base/current_document.h"
#include "Effects/grabber.h"
#include "Effects/grid_line_colors.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/saved_globals.h"

namespace view_settings_test {

// Rows sit on both sides of each limit: 29 ticks still centre and 30 do not, and 2 pixels pass
// where 3 fail. The distance is judged on each axis by itself, as 2 off both ways still passes.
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
    // The grid colours are not among the globals kept above, so they are read here and set back by
    // hand at the end.
    const uint32_t horizontal = grid_horizontal_color(), vertical = grid_vertical_color();
    current_canvas = nullptr;
    const uint8_t before = snap_to_grid_on;
    toggle_snap_to_grid();
    EXPECT_NE(snap_to_grid_on, before);
    toggle_snap_to_grid();
    EXPECT_EQ(snap_to_grid_on, before);

    // The top byte is dropped on the way: 0xFF123456 reads back as 0x123456.
    set_grid_horizontal_color(0xFF123456);
    set_grid_vertical_color(0x00ABCDEF);
    EXPECT_EQ(grid_horizontal_color(), 0x123456u) << "a colour is 0x00RRGGBB";
    EXPECT_EQ(grid_vertical_color(), 0xABCDEFu);
    set_grid_horizontal_color(horizontal);
    set_grid_vertical_color(vertical);
    kept.put_back();
}

// A new grid preset takes an id that no preset of the current file has; each one stored moves the next on.
TEST(GridSettings, ANewPresetTakesAnIdNoPresetHas) {
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/grid_preset_ids.rsr";
    // A file left by an earlier run would already hold presets; removing one that is not there
    // does no harm.
    std::filesystem::remove(path);
    ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("GSPL")), noErr);
    const int16_t saved = get_current_resource_file();
    const int16_t file = open_resource_file_path(path, fsRdWrPerm);
    ASSERT_GE(file, 0);
    // Ids are looked for in the current resource file, so the new file must be current before the
    // loop. The previous one is put back at the end for later tests.
    set_current_resource_file(file);
    std::set<int16_t> taken;
    for (int i = 0; i < 4; ++i) {
        const int16_t id = new_grid_preset_id();
        EXPECT_GE(id, 128);
        EXPECT_TRUE(taken.insert(id).second) << id << " is a preset's already";
        // Storing a resource under the id is what makes the next call move on. From here the
        // handle belongs to the resource file, so the test does not dispose of it.
        AddResource(NewHandleClear(36), four_cc("PGPS"), id, nullptr);
        ASSERT_EQ(get_resource_error(), noErr);
    }
    close_resource_file(file);
    set_current_resource_file(saved);
}

} // namespace view_settings_test
