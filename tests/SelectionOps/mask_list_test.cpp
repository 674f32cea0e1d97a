// The Mask List of the Channels card driven as a user does: clicks on a row's box and name, a double click
// opening the mask attributes (dialog 523, answered with typed keys) whose OK is one undo step, a double
// click on the composite opening nothing, the list kept from showing empty rows when it grows, and the
// scroll bar's steps held to the entries.
#include <string>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/mask_list_element_procs.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/mask_attribute_dialogs.h"
#include "SelectionOps/mask_thumb_list.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "support/dialog_fixture.h"
#include "support/engine_test_setup.h"
#include "support/undo_lists.h"

namespace {

constexpr int16_t kHeight = 24, kWidth = 32;

std::string name_of(const channel_entry* e) {
    return std::string(reinterpret_cast<const char*>(e->name + 1), e->name[0]);
}

// A document with two canvas masks, the first shown and current, the second hidden; the list in a window.
struct MaskList : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        ASSERT_NO_FATAL_FAILURE(open_program_resources());
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("mask_list"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        reset_undo_pool_for_testing();
        install_selection_undo_steps();
        set_alerts_silenced(true);
        c = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
        for (int i = 0; i < 2; ++i) {
            mask_channel* m = new_mask_channel(c, c, nullptr);
            ASSERT_NE(m, nullptr);
            new_channel_entry(c, c, channel_canvas_mask, m->name, m);
        }
        sync_channel_list();
        ASSERT_EQ(count_channel_entries(c), 3);
        set_channel_visible(c, entry(1), true);
        set_current_channel(c, entry(1));
        const Rect bounds{100, 100, 600, 500};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\010Channels"), true, 1, window_in_front(),
                            false, nullptr);
        ASSERT_NE(window, nullptr);
        h = list().CellHeight();
        L = Rect{10, 10, static_cast<int16_t>(10 + 6 * h), 250};
        list().SetVisibleHeight(static_cast<int16_t>(L.bottom - L.top));
    }
    void TearDown() override {
        dar_input::reset_ticks_for_testing();
        discard_undo_lists(c);
        current_canvas = nullptr;
        dispose_picture(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        DialogFixture::TearDown();
    }
    static CMaskThumbList& list() { return mask_list_object(); }
    channel_entry* entry(int16_t row) { return get_channel_entry_at(c, row); }
    Point name_point(int16_t row) {
        return Point{static_cast<int16_t>(L.top + h * row + h / 2), static_cast<int16_t>(L.left + 120)};
    }
    Point box_point(int16_t row) {
        return Point{static_cast<int16_t>(L.top + h * row + h / 2), static_cast<int16_t>(L.left + 8)};
    }
    // A click far in time from the last one (no double click), or right after it (a double click).
    int16_t click(Point at, bool second = false) {
        set_port(window);
        dar_input::set_ticks_for_testing(get_ticks() + (second ? 1 : 600));
        return list().Click(window, L, at, 0, 0);
    }
    canvas* c = nullptr;
    WindowPtr window = nullptr;
    int16_t h = 0;
    Rect L{};
};

// A click in the box of the shown current mask hides it and keeps the current channel; a click on the name
// of a hidden mask shows it alone and makes it current.
TEST_F(MaskList, ClicksOnTheBoxAndTheName) {
    struct row {
        const char* what;
        bool on_box;
        int16_t row;
        int16_t current_after;
        bool first_shown, second_shown;
    } rows[] = {
        {"the box of the shown current mask", true, 1, 1, false, false},
        {"the name of the hidden second mask", false, 2, 2, false, true},
        {"the box of the hidden first mask", true, 1, 2, true, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(click(r.on_box ? box_point(r.row) : name_point(r.row)), 1);
        EXPECT_EQ(static_cast<channel_entry*>(c->current_channel), entry(r.current_after));
        EXPECT_EQ(is_channel_visible(entry(1)), r.first_shown);
        EXPECT_EQ(is_channel_visible(entry(2)), r.second_shown);
    }
    // Below the last row and outside the list nothing changes.
    const channel_entry* current = static_cast<channel_entry*>(c->current_channel);
    EXPECT_EQ(click(name_point(5)), 1);
    EXPECT_EQ(click(Point{static_cast<int16_t>(L.bottom + 4), 20}), 0);
    EXPECT_EQ(static_cast<channel_entry*>(c->current_channel), current);
}

// A double click on a mask's name opens dialog 523: a new name and OK change the entry and the mask's name
// in one undo step that gives them back; a name of 32 characters is
// refused with the dialog left open; a double click on the composite opens nothing.
TEST_F(MaskList, DoubleClickEditsTheMaskAttributes) {
    mask_channel* mask = entry(1)->mask;
    const std::string name_before = name_of(entry(1));

    const uint32_t beeps = beep_count();
    dialog_input::type_text(std::string(32, 'n'));
    dialog_input::press_return();
    click(name_point(1));
    click(name_point(1), true);
    EXPECT_GT(beep_count(), beeps) << "the long name was refused";
    EXPECT_EQ(name_of(entry(1)), name_before);

    dialog_input::type_text("Sky");
    dialog_input::press_return();
    click(name_point(1));
    click(name_point(1), true);
    EXPECT_EQ(name_of(entry(1)), "Sky");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mask->name + 1), mask->name[0]), "Sky");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mask->name + 1), mask->name[0]), name_before);

    const size_t steps = c->undo_list.next == nullptr ? 0 : list_count(&c->undo_list);
    dialog_input::type_text("Other");
    dialog_input::press_return();
    click(name_point(0));
    click(name_point(0), true);
    EXPECT_NE(name_of(entry(0)), "Other");
    EXPECT_EQ(c->undo_list.next == nullptr ? 0 : list_count(&c->undo_list), steps);
}

// Growing the list while it is scrolled down brings the last entry to its bottom (to 0 when all fit); the
// arrows are held to 0 and the entry count.
TEST_F(MaskList, ScrollingIsHeldToTheEntries) {
    c->mask_list_top = 2;
    list().SetVisibleHeight(h);
    EXPECT_EQ(c->mask_list_top, 2);
    list().SetVisibleHeight(static_cast<int16_t>(2 * h + 1));
    EXPECT_EQ(c->mask_list_top, 1);
    list().SetVisibleHeight(static_cast<int16_t>(6 * h));
    EXPECT_EQ(c->mask_list_top, 0);
    EXPECT_EQ(scroll_mask_list_by_part(in_up_button), 0);
    EXPECT_EQ(scroll_mask_list_by_part(in_down_button), 1);
    set_mask_list_scroll(3);
    EXPECT_EQ(scroll_mask_list_by_part(in_down_button), 3);
    int16_t minimum = -1, maximum = -1, value = -1, page = -1;
    get_mask_list_scroll_values(nullptr, &minimum, &maximum, &value, &page);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 3);
    EXPECT_EQ(value, 3);
    EXPECT_EQ(page, 6);
}

} // namespace
