// The picture show: which files of its folder it takes, the order it goes round in, its timing, and the
// dialog in a started program remembering the next picture.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AppShell/picture_show.h"
#include "AppShell/preferences.h"
#include "Controls/contents_manager.h"
#include "FileFormats/jpeg_files.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

namespace {

void write_picture(const std::string& path, int columns, int rows, uint32_t colour) {
    std::vector<uint32_t> pixels(size_t(columns) * rows, colour);
    ASSERT_EQ(write_rgb_jpeg_file(path.c_str(), columns, rows, pixels.data()), 0) << path;
}

TEST(PictureShow, GoesRoundToTheFirst) {
    EXPECT_EQ(next_picture_show_index(0, 3), 1);
    EXPECT_EQ(next_picture_show_index(2, 3), 0);
    EXPECT_EQ(next_picture_show_index(0, 0), 0);
}

TEST(PictureShow, TakesOnlyJpegFilesOfItsSize) {
    char pattern[] = "/tmp/gessary_show_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/";
    write_picture(folder + "a.jpg", kPictureShowColumns, kPictureShowRows, 0xFF0000);
    write_picture(folder + "b.jpg", kPictureShowColumns, kPictureShowRows, 0x00FF00);
    write_picture(folder + "wide.jpg", 640, 480, 0x0000FF);
    write_picture(folder + "c.jpeg", kPictureShowColumns, kPictureShowRows, 0x0000FF); // not "jpg"
    std::ofstream(folder + "broken.jpg") << "not a picture";
    std::filesystem::create_directory(folder + "folder.jpg");
    free_picture_show();
    EXPECT_EQ(load_picture_show(folder), 2);
    free_picture_show();
    EXPECT_EQ(picture_show_count(), 0);
    EXPECT_EQ(load_picture_show(folder + "missing/"), 0);
    std::filesystem::remove_all(folder);
}

TEST(PictureShow, APictureStaysAboutTenSeconds) {
    picture_show_start_tick = -1;
    picture_show_index = 0;
    EXPECT_FALSE(picture_show_tick(nullptr, 1000)) << "the first call starts the timing";
    EXPECT_EQ(picture_show_start_tick, 1000);
    EXPECT_FALSE(picture_show_tick(nullptr, 1000 + kPictureShowTicks));
    EXPECT_TRUE(picture_show_tick(nullptr, 1001 + kPictureShowTicks));
    EXPECT_EQ(picture_show_start_tick, -1) << "timing starts again for the next picture";
}

TEST(PictureShowScenario, DISABLED_RemembersTheNextPicture) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    const int16_t prefs = ContentsManager::Instance()->prefsFile.GetRefNum();
    // The shipped pictures beside the program (three), starting from a stored index of 2.
    store_picture_show_index(prefs, 2);
    dialog_answers::when_shown(2280, [](WindowPtr d) {
        EXPECT_EQ(picture_show_count(), 3);
        EXPECT_EQ(picture_show_index, 2);
        draw_dialog(d);
        EXPECT_FALSE(dialog_input::write_window_png(d, "picture_show.png").empty());
        dialog_input::press_return(); // "Learn More"
    });
    EXPECT_TRUE(run_picture_show()) << "item 1 asks for the help page";
    EXPECT_EQ(read_picture_show_index(prefs, 3), 0) << "after the third comes the first";
    EXPECT_EQ(picture_show_count(), 0) << "the pictures are freed";

    // A stored index past the pictures starts at the first.
    store_picture_show_index(prefs, 7);
    dialog_answers::when_shown(2280, [](WindowPtr) {
        EXPECT_EQ(picture_show_index, 0);
        dialog_input::press_return();
    });
    EXPECT_TRUE(run_picture_show());
    EXPECT_EQ(read_picture_show_index(prefs, 3), 1);

    // The next picture coming while the dialog is up does not end the show: it runs on to its buttons.
    store_picture_show_index(prefs, 0);
    dar_input::set_ticks_for_testing(100000);
    dialog_answers::when_shown(2280, [](WindowPtr) {
        // The first picture has stayed its time: the next event brings the second, which the timer takes.
        picture_show_start_tick = 100000 - kPictureShowTicks - 1;
        dialog_input::type_text("x");
        dialog_input::press_return();
    });
    EXPECT_TRUE(run_picture_show()) << "Return after the change still asks for the help page";
    dar_input::reset_ticks_for_testing();
    EXPECT_EQ(picture_show_index, 2) << "the second picture came, and the third is the next";
    EXPECT_EQ(read_picture_show_index(prefs, 3), 2);
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
}

TEST(PictureShowRun, InFreshProcess) {
    program_scenario::run("PictureShowScenario", "RemembersTheNextPicture");
}

} // namespace
