// The brush library chooser over a program's and a user's brushes folder: the program's libraries sorted,
// then the user's further ones, each once; a row chosen with the keys and Open gives its name, Cancel
// none.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Brushes/brush_library.h"
#include "Brushes/brush_library_chooser.h"
#include "support/dialog_fixture.h"

namespace fs = std::filesystem;

namespace {

struct LibraryChooser : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        load_standard_dialog_filter();
        ASSERT_NO_FATAL_FAILURE(open_program_resources());
        std::string pattern = fs::temp_directory_path().string() + "/librarychooser-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        for (const char* p : {"/program/Brushes/Oils", "/program/Brushes/Acrylics", "/program/Brushes/Pens",
                              "/user/Brushes/Pens", "/user/Brushes/Mine",
                              "/user/Brushes/A library name far "
                              "longer than allowed"})
            fs::create_directories(base_ + p);
        set_brush_roots_for_testing(base_ + "/program/", base_ + "/user/");
        saved_ = brush_library_state;
        brush_library_state.library_name[0] = 0;
    }
    void TearDown() override {
        brush_library_state = saved_;
        set_brush_roots_for_testing("", "");
        fs::remove_all(base_);
        DialogFixture::TearDown();
    }
    std::string base_;
    BrushLibraryState saved_{};
};

TEST_F(LibraryChooser, TheProgramsLibrariesComeFirstAndEachNameOnce) {
    const std::vector<std::string> expected = {"Acrylics", "Oils", "Pens", "A library name far long", "Mine"};
    EXPECT_EQ(brush_library_names(), expected);
}

TEST_F(LibraryChooser, ARowChosenWithTheKeysIsOpenedAndCancelGivesNone) {
    uint8_t name[64] = {};
    int16_t count = 0;
    // Down twice from no selection: the first row, then the second; Return opens it.
    dialog_input::press_key(VK_DOWN, 0x1F);
    dialog_input::press_key(VK_DOWN, 0x1F);
    dialog_input::press_return();
    ASSERT_TRUE(choose_brush_library(name, &count));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(name + 1), name[0]), "Oils");
    EXPECT_EQ(count, 5);
    dialog_input::press_escape();
    EXPECT_FALSE(choose_brush_library(name, &count));
}

} // namespace
