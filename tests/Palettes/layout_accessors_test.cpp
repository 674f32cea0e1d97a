// The accessors of the current palette layout: an entry or a default one, the header and its rectangles,
// and nothing written while no layout is current.
#include <gtest/gtest.h>

#include "Palettes/layout_records.h"

namespace {

// The layout is handed over by address, so TearDown sets the current one back to null while the
// fixture still exists.
struct LayoutAccessors : ::testing::Test {
    palette_layout layout;
    void SetUp() override {
        // Rect lists top, left, bottom, right. Each rectangle has its own numbers, so an accessor
        // that returned the wrong one would show.
        layout.frame = Rect{10, 20, 610, 820};
        layout.color_set = Rect{30, 40, 130, 240};
        layout.color_set_visible = 1;
        layout.frame_stack = Rect{50, 60, 150, 160};
        layout.hidden = 1;
        layout_entry e{};
        e.id = 3;
        e.state = 7;
        e.bounds = Rect{1, 2, 3, 4};
        layout.entries.push_back(e);
    }
    void TearDown() override { set_current_palette_layout(nullptr); }
};

TEST_F(LayoutAccessors, WithoutACurrentLayoutNothingIsWritten) {
    set_current_palette_layout(nullptr);
    layout_entry e{};
    // 99 is neither the id asked for nor the 0 of an empty entry, so any write to it would be
    // noticed.
    e.id = 99;
    EXPECT_FALSE(layout_palette_entry_or_default(3, 1, &e));
    EXPECT_EQ(e.id, 99);
    palette_layout header{};
    header.version = 1;
    EXPECT_FALSE(layout_header(&header));
    EXPECT_EQ(header.version, 1);
    // One rectangle goes through all three accessors, and the checks after them cover every call.
    Rect r{9, 9, 9, 9};
    int16_t visible = 5;
    layout_frame_window_rect(&r);
    layout_color_set_window_rect(&r, &visible);
    layout_frame_stack_panel_rect(&r);
    EXPECT_EQ(r.top, 9);
    EXPECT_EQ(visible, 5);
}

TEST_F(LayoutAccessors, AnEntryOrADefaultAndTheHeaderRectangles) {
    set_current_palette_layout(&layout);
    layout_entry e{};
    // The state passed in, 1, differs from the stored 7, which shows that a stored entry wins over
    // the default.
    ASSERT_TRUE(layout_palette_entry_or_default(3, 1, &e));
    EXPECT_EQ(e.state, 7) << "the palette's own entry";
    EXPECT_EQ(e.bounds.right, 4);
    // No entry has id 8, so the result takes its id and state from the arguments. The zero bottom
    // shows that the bounds left in e by the call before are cleared too.
    ASSERT_TRUE(layout_palette_entry_or_default(8, 2, &e));
    EXPECT_EQ(e.id, 8);
    EXPECT_EQ(e.state, 2);
    EXPECT_EQ(e.bounds.bottom, 0);
    EXPECT_EQ(e.visible, 0);

    palette_layout header{};
    ASSERT_TRUE(layout_header(&header));
    // The header is copied without the entries, although the current layout holds one.
    EXPECT_TRUE(header.entries.empty());
    EXPECT_EQ(header.hidden, 1);
    Rect r{};
    int16_t visible = 0;
    layout_frame_window_rect(&r);
    EXPECT_EQ(r.right, 820);
    layout_color_set_window_rect(&r, &visible);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(visible, 1);
    layout_frame_stack_panel_rect(&r);
    EXPECT_EQ(r.bottom, 150);
}

} // namespace
