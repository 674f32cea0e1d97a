// The colour set's script commands: each line compiled, printed and compiled again to the same token;
// lines refused; played, "add_color" adds the current colour, "color_set_square_store" stores it, the
// others that only mark the set leave it; "open_color_set" takes a bare file name of the contents folder
// only, anything else shown as message 605 with nothing recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "Color/color_set_edit.h"
#include "Color/color_set_file.h"
#include "Color/color_set_options.h"
#include "Color/color_set_scripts.h"
#include "Color/current_color_set.h"
#include "Color/current_colors.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/playback_state.h"
#include "support/layer_script_support.h"
#include "support/numbered_messages.h"
#include "support/pstring.h"
#include "support/saved_globals.h"

namespace color_set_scripts_test {

using Bytes = std::vector<uint8_t>;

class ColorSetScripts : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(g_color_set, color_set_display_names, color_set_show_grid, paint_colors, playing);
        ASSERT_NO_FATAL_FAILURE(scripts_.start("color_set_scripts"));
        g_color_set = color_set{};
        ASSERT_TRUE(new_color_set());
    }
    void TearDown() override {
        free_handle(g_color_set.entries);
        scripts_.stop();
        kept_.put_back();
    }
    saved_globals kept_;
    pictest::layer_scripts scripts_;
};

TEST_F(ColorSetScripts, LinesCompilePrintAndCompileBack) {
    const struct {
        std::string text;
        Bytes token;
        std::string printed;
    } cases[] = {
        {"posterize_using_color_set\n", {0, 126, 0, 0, 0, 0, 0, 8}, "posterize_using_color_set\n"},
        {"new_color_set\n", {0, 118, 0, 0, 0, 0, 0, 8}, "new_color_set\n"},
        {"add_color\n", {0, 119, 0, 0, 0, 0, 0, 8}, "add_color\n"},
        {"color_set_square_store index 7\n",
         {0, 133, 0, 0, 0, 0, 0, 10, 0, 7},
         "color_set_square_store index 7\n"},
        {"color_set_square_store index 300\n",
         {0, 133, 0, 0, 0, 0, 0, 10, 0, 255},
         "color_set_square_store index 255\n"},
        {"open_color_set \"Colors.txt\"\n",
         {0, 122, 0, 0, 0, 0, 0, 20, 10, 'C', 'o', 'l', 'o', 'r', 's', '.', 't', 'x', 't', 0},
         "open_color_set \"Colors.txt\"\n"},
        {"open_color_set \"a\"\n", {0, 122, 0, 0, 0, 0, 0, 10, 1, 'a'}, "open_color_set \"a\"\n"},
        {"color_set_square_store index 7 more\n", {}, ""},
        {"color_set_square_store\n", {}, ""},
        {"open_color_set\n", {}, ""},
        {"open_color_set Colors.txt\n", {}, ""},
    };
    for (const auto& c : cases)
        stored_scripts::expect_text_round_trip(c.text, c.token, c.printed);
}

// "add_color" adds the current colour, once; "color_set_square_store" stores it into the entry, out of
// range passed over; "new_color_set" and "posterize_using_color_set" leave the set as it is.
TEST_F(ColorSetScripts, PlayedCommandsChangeTheSet) {
    paint_colors.primary = 0x112233;
    Bytes recorded;
    ASSERT_TRUE(scripts_.play_line("add_color\nadd_color\n", &recorded));
    ASSERT_EQ(g_color_set.count, 1);
    EXPECT_EQ(recorded, (Bytes{0, 119, 0, 0, 0, 0, 0, 8})); // the add records itself once
    g_color_set.locked = 1;                                 // while a script plays, the lock is ignored
    playing = 1;
    paint_colors.primary = 0x445566;
    ASSERT_TRUE(scripts_.play_line("add_color\n", &recorded));
    ASSERT_EQ(g_color_set.count, 2);
    paint_colors.primary = 0x778899;
    ASSERT_TRUE(
        scripts_.play_line("color_set_square_store index 0\ncolor_set_square_store index 9\n", &recorded));
    color_set_entry e;
    ASSERT_TRUE(color_set_entry_at(0, &e));
    EXPECT_EQ(e.color, 0x778899u);
    EXPECT_EQ(recorded, (Bytes{0, 133, 0, 0, 0, 0, 0, 10, 0, 0}));
    const Handle before = g_color_set.entries;
    ASSERT_TRUE(scripts_.play_line("new_color_set\nposterize_using_color_set\n", &recorded));
    EXPECT_EQ(g_color_set.entries, before);
    EXPECT_EQ(g_color_set.count, 2);
    EXPECT_TRUE(recorded.empty());
}

// A name from a script is a bare file name of the contents folder: a path, a drive, "." or ".." is shown
// as message 605 and nothing is read or recorded.
TEST_F(ColorSetScripts, OpenTakesOnlyABareNameOfTheContentsFolder) {
    add_named_color_to_color_set(0x010203, P("kept"));
    const Handle before = g_color_set.entries;
    for (const char* line : {"open_color_set \"../Colors.txt\"\n", "open_color_set \"/etc/passwd\"\n",
                             "open_color_set \"sub/Colors.txt\"\n", "open_color_set \"C:Colors.txt\"\n",
                             "open_color_set \"..\"\n", "open_color_set \".\"\n",
                             "open_color_set \"a\\\\b.pcs\"\n", "open_color_set \"Colors.txt\"\n"}) {
        SCOPED_TRACE(line);
        const int16_t id = scripts_.compile(line);
        ASSERT_GE(id, 0);
        bool played = false;
        Bytes recorded;
        const int message = numbered_messages::shown_by(scripts_.dir + "/strings.rsr", [&] {
            const int16_t r = scripts_.recorded([&] { played = scripts_.play(id); });
            recorded = scripts_.bytes_of(r);
        });
        EXPECT_TRUE(played); // the script goes on
        EXPECT_EQ(message, kColorSetFileUnreadable);
        EXPECT_TRUE(recorded.empty());
        EXPECT_EQ(g_color_set.entries, before);
    }

    // The folder test itself: a name that resolves out of the folder through a link is refused too.
    const std::string dir = scripts_.dir + "/contents";
    std::filesystem::create_directories(dir + "/inner");
    std::ofstream(dir + "/Colors.txt") << "R:1,G:2,B:3 x\n";
    std::ofstream(scripts_.dir + "/outside.pcs") << "R:1,G:2,B:3 x\n";
    std::filesystem::create_symlink(scripts_.dir + "/outside.pcs", dir + "/link.pcs");
    int16_t volume = 0;
    int32_t folder = 0;
    ASSERT_EQ(path_to_folder(dir, &volume, &folder), noErr);
    EXPECT_TRUE(color_set_file_in_folder(P("Colors.txt"), volume, folder));
    EXPECT_TRUE(color_set_file_in_folder(P("missing.pcs"), volume, folder)); // refused later by the read
    EXPECT_FALSE(color_set_file_in_folder(P("link.pcs"), volume, folder));
    EXPECT_FALSE(color_set_file_in_folder(P("inner/x.pcs"), volume, folder));
    EXPECT_FALSE(color_set_file_in_folder(P(".."), volume, folder));
    EXPECT_FALSE(color_set_file_in_folder(P(""), volume, folder));
    EXPECT_FALSE(color_set_file_in_folder(P("D:x.pcs"), volume, folder));
}

} // namespace color_set_scripts_test
