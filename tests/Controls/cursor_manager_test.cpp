// The cursor manager over cursors of a resource file of the test's: ids shown through the presenter,
// loaded once, missing and damaged ones shown as the default, colour cursors preferred or not, freezing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Controls/cursor_manager.h"
#include "Controls/standard_cursors.h"
#include "Platform/DAR32_14/dar_cursors.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"

namespace {

// A cursor whose every pixel is black and opaque, pointing at (v, h).
std::vector<uint8_t> black_cursor(int16_t v, int16_t h) {
    std::vector<uint8_t> bytes(68, 0xFF);
    std::memcpy(bytes.data() + 64, &v, 2);
    std::memcpy(bytes.data() + 66, &h, 2);
    return bytes;
}

// A colour cursor of one colour, stored big-endian, less its last `cut` bytes.
std::vector<uint8_t> colour_cursor(uint32_t argb, uint16_t width = 16, size_t cut = 0) {
    std::vector<uint8_t> bytes = {uint8_t(width >> 8), uint8_t(width), 0, 16, 0, 5, 0, 6};
    for (int i = 0; i < 256; ++i)
        for (int shift : {24, 16, 8, 0})
            bytes.push_back(uint8_t(argb >> shift));
    bytes.resize(bytes.size() - cut);
    return bytes;
}

class CursorManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/cursor_manager_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        const std::string file = dir_ + "/Cursors.rsr";
        ASSERT_EQ(create_resource_file_path(file, four_cc("rsrc"), four_cc("RUVI")), noErr);
        ref_ = open_resource_file_path(file, fsRdWrPerm);
        ASSERT_GT(ref_, 0);
        // As start-up does right after making the manager.
        get_cursor_manager()->default_cursor = layer_arrow_cursor();
        forget_test_ids();
        set_cursor_frozen(false);
    }
    void TearDown() override {
        set_cursor_frozen(false);
        close_resource_file(ref_);
        std::filesystem::remove_all(dir_);
    }
    // The manager keeps what it loaded until the program ends: the ids of these tests (3000 to 3999)
    // are forgotten first, so that a test run again, or after another, still sees its first fetch.
    static void forget_test_ids() {
        cursor_manager* m = get_cursor_manager();
        for (auto it = m->cursor_records.lower_bound(3000);
             it != m->cursor_records.end() && it->first < 4000;) {
            if (it->second != &m->default_cursor) delete it->second;
            it = m->cursor_records.erase(it);
        }
        for (auto it = m->color_cursors.lower_bound(3000);
             it != m->color_cursors.end() && it->first < 4000;) {
            free_handle(it->second);
            it = m->color_cursors.erase(it);
        }
    }
    void add(uint32_t type, int16_t id, const std::vector<uint8_t>& bytes) {
        Handle h = NewHandle(int32_t(bytes.size()));
        ASSERT_NE(h, nullptr);
        if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
        AddResource(h, type, id, nullptr);
        ASSERT_EQ(get_resource_error(), noErr);
        write_resource(h);
    }
    // The arrow: white at its top-left corner, black at its hot spot (1, 1), nothing on the right.
    static bool shows_default() {
        const display::cursor_image* c = display::shown_cursor();
        const layer_cursor& arrow = layer_arrow_cursor();
        return c && c->hot_x == arrow.hot_h && c->hot_y == arrow.hot_v && c->pixels[0] == 0xFFFFFFFFu &&
               c->pixels[17] == 0xFF000000u && c->pixels[15] == 0;
    }
    std::string dir_;
    int16_t ref_ = -1;
};

// Each test uses ids of its own: the manager keeps what it loaded until the program ends.
TEST_F(CursorManagerTest, IdsShowTheirCursorLoadedOnce) {
    add(kCursorResourceType, 3001, black_cursor(2, 9));
    const int32_t fetches = cursor_resource_fetches_for_testing();
    set_cursor_by_id(cursor_arrow, false);
    set_cursor_by_id(cursor_arrow, true);
    EXPECT_EQ(cursor_resource_fetches_for_testing(), fetches) << "the default cursor loads nothing";
    EXPECT_TRUE(shows_default());

    const int changes = display::cursor_changes();
    set_cursor_by_id(3001, false);
    EXPECT_EQ(display::cursor_changes(), changes + 1);
    const display::cursor_image* shown = display::shown_cursor();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->hot_x, 9);
    EXPECT_EQ(shown->hot_y, 2);
    EXPECT_EQ(shown->pixels[255], 0xFF000000u);
    set_cursor_by_id(3001, false);
    EXPECT_EQ(cursor_resource_fetches_for_testing(), fetches + 1) << "a cursor is fetched once";

    // The record stays the manager's after its file has gone.
    layer_cursor* record = get_cursor_record(3001);
    close_resource_file(ref_);
    ref_ = -1;
    EXPECT_EQ(get_cursor_record(3001), record);
    EXPECT_EQ(record->hot_h, 9);
}

TEST_F(CursorManagerTest, MissingCursorIsAskedForOnceAndShowsTheDefault) {
    const int32_t fetches = cursor_resource_fetches_for_testing();
    EXPECT_EQ(get_cursor_record(3101), &get_cursor_manager()->default_cursor);
    set_cursor_by_id(3101, false);
    set_cursor_by_id(3101, false);
    EXPECT_TRUE(shows_default());
    EXPECT_EQ(cursor_resource_fetches_for_testing(), fetches + 1);
    // Added later, it is still not looked for: the map already holds the default.
    add(kCursorResourceType, 3101, black_cursor(1, 1));
    set_cursor_by_id(3101, false);
    EXPECT_TRUE(shows_default());
    EXPECT_EQ(cursor_resource_fetches_for_testing(), fetches + 1);
}

// A resource too short for the fields read counts as missing.
TEST_F(CursorManagerTest, ShortOrDamagedCursorsCountAsMissing) {
    struct Case {
        const char* what;
        int32_t size;
    } plain[] = {{"empty", 0},        {"one byte", 1},         {"image only", 32},
                 {"no hot spot", 64}, {"half a hot spot", 66}, {"one byte short", 67}};
    int16_t id = 3200;
    for (const Case& c : plain) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bytes = black_cursor(3, 3);
        bytes.resize(size_t(c.size));
        add(kCursorResourceType, ++id, bytes);
        set_cursor_by_id(id, false);
        EXPECT_TRUE(shows_default());
        EXPECT_EQ(get_cursor_record(id), &get_cursor_manager()->default_cursor);
    }
    // Colour cursors that cannot be read fall back to the plain cursor of the id.
    struct ColourCase {
        const char* what;
        std::vector<uint8_t> bytes;
    } colour[] = {{"empty", {}},
                  {"sizes only", {0, 16, 0, 16}},
                  {"no pixels", {0, 16, 0, 16, 0, 1, 0, 1}},
                  {"one byte short", colour_cursor(0xFF00FF00, 16, 1)},
                  {"15 pixels wide", colour_cursor(0xFF00FF00, 15)}};
    for (const ColourCase& c : colour) {
        SCOPED_TRACE(c.what);
        add(kCursorResourceType, ++id, black_cursor(4, 4));
        add(kColorCursorResourceType, id, c.bytes);
        EXPECT_EQ(get_color_cursor(id), nullptr);
        set_cursor_by_id(id, true);
        ASSERT_NE(display::shown_cursor(), nullptr);
        EXPECT_EQ(display::shown_cursor()->pixels[0], 0xFF000000u) << "the plain cursor";
        EXPECT_EQ(display::shown_cursor()->hot_x, 4);
    }
}

TEST_F(CursorManagerTest, ColourCursorIsShownOnlyWhenPreferred) {
    add(kCursorResourceType, 3301, black_cursor(0, 0));
    add(kColorCursorResourceType, 3301, colour_cursor(0xFF3366CC));
    set_cursor_by_id(3301, true);
    ASSERT_NE(display::shown_cursor(), nullptr);
    EXPECT_EQ(display::shown_cursor()->pixels[17], 0xFF3366CCu);
    EXPECT_EQ(display::shown_cursor()->hot_y, 5);
    EXPECT_EQ(display::shown_cursor()->hot_x, 6);
    set_cursor_by_id(3301, false);
    EXPECT_EQ(display::shown_cursor()->pixels[17], 0xFF000000u);
    // Without a colour cursor the plain one is shown; the missing colour cursor is not kept.
    add(kCursorResourceType, 3302, black_cursor(7, 7));
    set_cursor_by_id(3302, true);
    EXPECT_EQ(display::shown_cursor()->hot_x, 7);
    EXPECT_EQ(get_cursor_manager()->color_cursors.count(3302), 0u);
    EXPECT_EQ(get_cursor_manager()->color_cursors.count(3301), 1u);
}

TEST_F(CursorManagerTest, FrozenCursorIgnoresEveryChangeUntilUnfrozen) {
    add(kCursorResourceType, 3401, black_cursor(1, 2));
    set_cursor_by_id(3401, false);
    const int changes = display::cursor_changes();
    set_cursor_frozen(true);
    set_cursor_frozen(true);
    show_watch_cursor();
    restore_cursor();
    set_cursor_by_id(3401, true);
    EXPECT_EQ(display::cursor_changes(), changes);
    // Freezes do not nest: one unfreeze ends them.
    set_cursor_frozen(false);
    restore_cursor();
    EXPECT_EQ(display::cursor_changes(), changes + 1);
    EXPECT_TRUE(shows_default());
}

} // namespace
