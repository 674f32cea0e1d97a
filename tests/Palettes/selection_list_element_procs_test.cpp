// The Selections palette's widgets the program draws: under the list, the name of the stored path chosen
// last (nothing once the library no longer holds it, or before any is chosen), drawn as a label; the
// list's scroll bar reads the rows of the library's paths, five to a row, four rows showing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Base/ring_list.h"
#include "Controls/contents_manager.h"
#include "Controls/selection_list.h"
#include "Controls/text_in_rect.h"
#include "Palettes/palette_obj.h"
#include "Palettes/selection_list_element_procs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "Selections/path_library_places.h"
#include "support/dialog_fixture.h"
#include "support/path_test_paths.h"
#include "support/pstring.h"
#include "support/window_png.h"

namespace {

// Draws into a real window and compares pixels: each case captures what draw_current_selection
// paints, then paints the expected label itself in the same rectangle and captures again, so a
// change of font affects both pictures alike. The fixture opens the program's resource file and a
// new path library in a temporary folder, which store_square fills. The chosen path and the open
// library live outside the fixture, so TearDown has to put both back. White serves both as the
// paint that clears an area and as the mark of a blank pixel.
constexpr uint32_t kWhite = 0xFFFFFF;

struct SelectionListProcs : DialogFixture {
    int16_t file = -1;
    WindowPtr window = nullptr;
    std::string folder;

    void SetUp() override {
        DialogFixture::SetUp();
        file = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
        ASSERT_GE(file, 0);
        // The process id in the folder's name keeps test programs running at the same time out of
        // each other's library.
        folder = (std::filesystem::temp_directory_path() / ("selection_list_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(folder);
        ASSERT_EQ(create_resource_file_path(folder + "/Paths.pth", kPathLibraryFileType, kPathLibraryCreator), noErr);
        FSSpec spec{};
        ASSERT_EQ(path_to_fsspec(folder + "/Paths.pth", &spec), noErr);
        ASSERT_TRUE(open_path_library(P("Paths.pth"), spec.vRefNum, spec.parID));
        const Rect bounds{100, 100, 300, 400};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\001S"), true, 1, window_in_front(), false,
                            nullptr);
        ASSERT_NE(window, nullptr);
        set_port(window);
        load_label_font_sizes();
    }
    void TearDown() override {
        // The chosen id outlives the fixture, so it goes back to 0, the value for nothing chosen,
        // before the next test. The library is closed before its folder is deleted.
        remember_chosen_path(0);
        ContentsManager::Instance()->pathLibrary.Close();
        close_resource_file(file);
        std::filesystem::remove_all(folder);
        DialogFixture::TearDown();
    }
    // Stores a square as the path of the name; its id.
    int16_t store_square(const char* name, int at) {
        list_node head{};
        list_init(&head);
        frisket* f = path_test::square_path(at, at, at + 10, at + 10);
        // The mark set here is the flag passed to write_frisket_list_block below; keep the two in
        // step.
        f->flags |= frisket_marked | frisket_selected;
        list_insert_after(head.prev, reinterpret_cast<list_node*>(f));
        Handle block = write_frisket_list_block(&head, frisket_marked, true);
        EXPECT_NE(block, nullptr);
        EXPECT_TRUE(store_library_path(block, P(name)));
        // The block and the list still belong to the test after the path is stored, so both are
        // released here, whether or not the expectations above held.
        free_handle(block);
        free_frisket_list(&head);
        return find_library_path(P(name));
    }
    std::vector<uint32_t> content() const { return window_png::window_content(window); }
    void clear(const Rect& area) const {
        set_fore_color24(kWhite);
        paint_rect(&area);
        // Black comes back as the drawing colour; otherwise text drawn next would be white on
        // white.
        set_fore_color24(0);
    }
};

TEST_F(SelectionListProcs, TheChosenPathsNameShowsUnderTheList) {
    const int16_t square = store_square("Square", 4);
    ASSERT_GT(square, 0);
    const Rect area{20, 10, 40, 190};
    palette_obj widget(palette_kind_rect_rb_icon);
    widget.bounds = area;
    struct name_case {
        const char* what;
        int32_t chosen;
        const char* shown; // empty: nothing
    } cases[] = {
        {"the chosen path", square, "Square"},
        {"nothing chosen", 0, ""},
        {"a path the library does not hold", 4000, ""},
    };
    for (const name_case& k : cases) {
        SCOPED_TRACE(k.what);
        remember_chosen_path(k.chosen);
        clear(area);
        draw_current_selection(&widget, nullptr);
        const std::vector<uint32_t> drawn = content();
        clear(area);
        erase_rect(&area);
        if (k.shown[0] != 0) (void)draw_label_text(P(k.shown), &area, kLabelSmall, 0, true);
        const std::vector<uint32_t> expected = content();
        EXPECT_EQ(drawn, expected);
        // Equal pictures alone would also pass if both were blank, so ink is required exactly when
        // a name is expected. The scan covers the whole window content, not just the widget's
        // area, so a stray mark elsewhere fails the two empty cases.
        bool any_ink = false;
        for (uint32_t p : drawn)
            any_ink = any_ink || p != kWhite;
        EXPECT_EQ(any_ink, k.shown[0] != 0);
    }
}

TEST_F(SelectionListProcs, TheScrollBarReadsTheListsRows) {
    // The starting value -1 differs from each expected result, so an output that is left unwritten
    // shows up.
    int16_t minimum = -1, maximum = -1, value = -1, page = -1;
    get_selection_list_scroll_values(nullptr, &minimum, &maximum, &value, &page);
    EXPECT_EQ(maximum, 0) << "no list shown: nothing to scroll";
    for (int i = 0; i < 12; ++i)
        store_square(("Path " + std::to_string(i)).c_str(), i);
    {
        // The list exists only inside these braces; the call after them depends on its destructor
        // having run.
        CSelectionBuddy list;
        list.Reload();
        ASSERT_EQ(list.Count(), 12);
        get_selection_list_scroll_values(nullptr, &minimum, &maximum, &value, &page);
        EXPECT_EQ(minimum, 0);
        // The maximum counts started rows: 12 paths fill two rows of five and leave two in a
        // third. It stays 3 although four rows fit on the page.
        EXPECT_EQ(maximum, 3) << "twelve paths, five to a row";
        EXPECT_EQ(page, 4);
    }
    get_selection_list_scroll_values(nullptr, &minimum, &maximum, &value, &page);
    EXPECT_EQ(maximum, 0) << "the list is gone";
}

} // namespace
