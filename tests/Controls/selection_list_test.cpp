// The list palette of stored selection paths: only paths with an icon are listed, under the icon's name;
// choosing one remembers it and names it in the "Current Selection" element; without a document nothing
// is dragged or placed.
#include "Controls/selection_list.h"

#include <cstring>
#include <string>

#include "Base/current_document.h"
#include "Controls/contents_manager.h"
#include "Controls/element_names.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Selections/path_library_places.h"
#include "support/selector_fixture.h"
#include "support/pstring.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

struct SelectionListTest : SelectorFixture {
    std::string path;
    int16_t library = -1;

    void SetUp() override {
        SelectorFixture::SetUp();
        path = "/tmp/selection_paths_" + std::to_string(getpid()) + ".rsr";
        std::remove(path.c_str());
        ASSERT_EQ(create_resource_file_path(path, 0x46535046, 0x52555649), noErr);
        library = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_NE(library, -1);
        ContentsManager::Instance()->pathLibrary.SetRefNum(library, false);
    }
    void TearDown() override {
        ContentsManager::Instance()->pathLibrary.SetRefNum(-1, false);
        if (library != -1) close_resource_file(library);
        std::remove(path.c_str());
        SelectorFixture::TearDown();
    }
    // A path of four bytes; with an icon of one colour under the icon's own name when asked.
    void add_path(int16_t id, const std::string& name, bool icon, uint32_t rgb = 0) {
        set_current_resource_file(library);
        Handle p = NewHandle(4);
        std::memset(*p, 0, 4);
        AddResource(p, kPathType, id, P(name));
        write_resource(p);
        release_resource(p);
        if (icon) {
            Handle i = solid_thumbnail(rgb);
            AddResource(i, kPathIconType, id, P(name + " icon"));
            write_resource(i);
            release_resource(i);
        }
        set_current_resource_file(files.back());
    }
};

TEST_F(SelectionListTest, OnlyPathsWithAnIconAreListedUnderTheIconsName) {
    add_path(1024, "Circle", true, 0xC03030);
    add_path(1025, "Lasso", false);
    add_path(1026, "Star", true, 0x3030C0);
    element_listener current(find_element_id("Current Selection"));
    CSelectionBuddy list;
    list.Reload();
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(pstring_text(list.Item(1)->name), "Circle icon");
    EXPECT_EQ(pstring_text(list.Item(2)->name), "Star icon");
    EXPECT_EQ(list.Current(), 1);
    EXPECT_EQ(get_current_resource_file(), files.back()) << "the previous file is current again";
    // The reload told the palette which path is chosen.
    EXPECT_EQ(chosen_path_id(), 1024);
    EXPECT_EQ(current.heard().text, "Circle icon");

    // A click on the second icon chooses it.
    const Rect r{20, 20, int16_t(20 + 4 * 34 + 1), int16_t(20 + 5 * 34 + 1 + 11)};
    const POINT p = dialog_input::screen_point(host, Point{30, 60});
    display::inject_mouse_move(p.x, p.y, 0, 0);
    display::inject_mouse_down(p.x, p.y, display::button_left, 0);
    display::inject_mouse_up(p.x, p.y, display::button_left, 0);
    event_record e{};
    ASSERT_TRUE(wait_next_event(event_mask(mouse_down_event), &e, 0, nullptr));
    GrafPtr port = host;
    EXPECT_TRUE(list.Click(&port, &r, Point{30, 60}, 100, 0));
    EXPECT_EQ(list.Current(), 2);
    EXPECT_EQ(chosen_path_id(), 1026);
    EXPECT_EQ(current.heard().text, "Star icon");
    set_port(host);
    list.Draw(&port, &r);
    EXPECT_FALSE(dialog_input::write_window_png(host, "selection_list.png").empty());
}

TEST_F(SelectionListTest, WithoutADocumentNothingIsDraggedOrPlaced) {
    add_path(1024, "Circle", true, 0xC03030);
    CSelectionBuddy list;
    list.Reload();
    const saved_globals kept{current_canvas};
    current_canvas = nullptr;
    int16_t h = 0, w = 0;
    EXPECT_FALSE(list.GetDragSize(&h, &w));
    const int32_t before = last_placed_path().placements;
    list.DoubleClick();
    list.DropOutside(Point{300, 300});
    EXPECT_EQ(last_placed_path().placements, before);
}

TEST_F(SelectionListTest, AnEmptyOrMissingLibraryListsNothing) {
    CSelectionBuddy list;
    list.Reload();
    EXPECT_EQ(list.Count(), 0);
    ContentsManager::Instance()->pathLibrary.SetRefNum(-1, false);
    list.Reload();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.GetCurrentItemData(), nullptr);
}

} // namespace
