// Colour sets through the real file dialogs: Save Swatch Set writes the set where the save dialog says,
// Open Swatch Set reads the file the open dialog chooses; a cancelled dialog changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "Color/color_set_edit.h"
#include "Color/color_set_file.h"
#include "Color/color_set_options.h"
#include "Color/current_color_set.h"
#include "Controls/alerts.h"
#include "FileFormats/saved_sf_state.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/file_dialog_input.h"
#include "support/layer_frame.h"
#include "support/pstring.h"
#include "support/saved_globals.h"

namespace color_set_dialogs_test {

// Fixture that gives each test an empty current set and a temporary folder of its own, with queued
// replies standing in for the user's choices in the file dialogs.
class ColorSetDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before the next line overwrites the globals, so that TearDown can put the earlier
        // values back.
        kept_.keep(g_color_set, color_set_display_names, color_set_show_grid);
        g_color_set = color_set{};
        // The process id in the name keeps test processes running at the same time out of each
        // other's folder.
        folder_ = (std::filesystem::temp_directory_path() / ("color_set_dialogs_" + std::to_string(getpid())))
                      .string();
        std::filesystem::create_directories(folder_);
        frame_.start();
        set_alerts_silenced(true);
        clear_file_dialog_replies();
        SavedSFState::DeleteInstance();
        ASSERT_TRUE(new_color_set());
        g_color_set.modified = 0;
    }
    void TearDown() override {
        clear_file_dialog_replies();
        set_alerts_silenced(false);
        frame_.stop();
        // Freed before put_back, which overwrites g_color_set and with it the handle to this
        // test's block.
        free_handle(g_color_set.entries);
        kept_.put_back();
        std::filesystem::remove_all(folder_);
    }
    // Queues one reply, used up by one dialog; a dialog that finds the queue empty counts as
    // cancelled.
    void answer(const std::string& name) {
        PreparedFileReply r;
        r.folder = folder_;
        r.name = name;
        queue_file_dialog_reply(r);
    }
    saved_globals kept_;
    layer_frame frame_;
    std::string folder_;
};

TEST_F(ColorSetDialogs, SaveThenOpenThroughTheDialogs) {
    add_named_color_to_color_set(0x102030, P("Slate"));
    add_named_color_to_color_set(0xFFEEDD, P("Cream"));
    g_color_set.modified = 0;
    answer("saved.pcs");
    ASSERT_TRUE(write_color_set(false));
    std::ifstream in(folder_ + "/saved.pcs", std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    // 0x102030 is 16, 32, 48 in decimal, padded to three digits; a named colour is added without
    // variability, hence the zeros.
    EXPECT_NE(text.find("R: 016, G:032, B:048 HV:0.00, SV:0.00, VV:0.00 Slate\r\n"), std::string::npos)
        << text;

    // Cancelled: nothing is read, the set stays.
    ASSERT_TRUE(new_color_set());
    // new_color_set leaves the set marked modified, and reading over a modified set would first
    // ask about saving it.
    g_color_set.modified = 0;
    const Handle empty = g_color_set.entries;
    // A null name asks through the dialog; the save above took the only reply, so this one is
    // cancelled.
    EXPECT_FALSE(read_color_set(nullptr, 0, 0));
    EXPECT_EQ(g_color_set.entries, empty);
    EXPECT_FALSE(write_color_set(false));

    answer("saved.pcs");
    ASSERT_TRUE(read_color_set(nullptr, 0, 0));
    ASSERT_EQ(g_color_set.count, 2);
    EXPECT_EQ(color_set_entry_name(0), "Slate");
    EXPECT_EQ(color_set_entry_name(1), "Cream");

    // Appending through the dialog adds the file's colours again after them.
    answer("saved.pcs");
    ASSERT_TRUE(append_color_set_from_dialog());
    // Appending does not drop duplicates: 2 colours read plus the same 2 again make 4.
    EXPECT_EQ(g_color_set.count, 4);
}

} // namespace color_set_dialogs_test
