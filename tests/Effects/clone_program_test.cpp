// File > Clone, Quick Clone and Clone Source File... in a started program, chosen from the frame's menu:
// Clone opens a document of the painted picture's size holding its pixels, with the picture as the clone
// source; Quick Clone, with the options a new user has (a clear document, tracing paper, the cloning brush),
// opens a clear document of the same size with tracing paper on and the cloning brush chosen; Clone Source
// File opens the chosen file in front of the clone source.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppShell/document_commands.h"
#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "DocumentWindows/document_window_open.h"
#include "DocumentWindows/tracing_paper.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "support/file_dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace {

// An ordinary untitled document of the size the quick new document has (the quick form makes the brush
// lab's document).
bool new_plain_document() {
    return create_new_document(354, 433, 72.0, 1, 1, 1, 0xFFFFFF, 0);
}

// A picture with a red band on its paper, current and in front.
canvas* painted_picture() {
    if (!new_plain_document()) return nullptr;
    canvas* c = current_canvas;
    fill_picture_rect(c, Rect{10, 20, 60, 90}, 0x00C03020, false, false);
    return c;
}

// Chooses the File item and runs the loop until a document other than the source is current.
canvas* choose_clone(const char* item, canvas* source) {
    const UINT command = frame_menu_items::command_of(item);
    EXPECT_NE(command, 0u) << item;
    if (!command) return nullptr;
    post_menu_command(command);
    event_loop_state state{};
    program_scenario::run_until(
        state, [&] { return current_canvas && current_canvas != source; }, 80);
    return current_canvas != source ? current_canvas : nullptr;
}

std::vector<uint32_t> pixels(canvas* c) {
    std::vector<uint32_t> out;
    for (int16_t y = 0; y < c->height; ++y)
        for (int16_t x = 0; x < c->width; ++x)
            out.push_back(get_picture_pixel_wrapped(c, x, y) & 0xFFFFFF);
    return out;
}

TEST(CloneScenario, DISABLED_CloneCopiesThePicture) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    canvas* source = painted_picture();
    ASSERT_NE(source, nullptr);
    canvas* clone = choose_clone("Clone", source);
    ASSERT_NE(clone, nullptr) << "no clone opened";
    EXPECT_EQ(open_document_list().size(), 2u);
    EXPECT_EQ(clone->width, source->width);
    EXPECT_EQ(clone->height, source->height);
    EXPECT_NE(clone->window, nullptr);
    EXPECT_EQ(clone_source_document, source);
    EXPECT_EQ(pixels(clone), pixels(source));
    EXPECT_EQ(get_picture_pixel_wrapped(clone, 30, 20) & 0xFFFFFF, 0xC03020u);
}

TEST(CloneScenario, DISABLED_QuickCloneWithANewUsersOptions) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    // A new user's options: a clear document, tracing paper and the cloning brush.
    ASSERT_EQ(general_prefs.u8(prefs_offset::effect_options) & 0x0F, 0x07);
    canvas* source = painted_picture();
    ASSERT_NE(source, nullptr);
    ASSERT_FALSE(tracing_paper_on);
    canvas* clone = choose_clone("Quick Clone", source);
    ASSERT_NE(clone, nullptr) << "no clone opened";
    EXPECT_EQ(clone->width, source->width);
    EXPECT_EQ(clone->height, source->height);
    EXPECT_EQ(clone_source_document, source);
    EXPECT_EQ(get_picture_pixel_wrapped(clone, 30, 20) & 0xFFFFFF, clone->paper_color & 0xFFFFFF)
        << "the clone starts clear";
    EXPECT_TRUE(tracing_paper_on);
    const std::string variant(reinterpret_cast<const char*>(current_variant.variant_name + 1),
                              current_variant.variant_name[0]);
    EXPECT_EQ(variant, "Soft Cloner");
}

// File > Clone Source File...: the picture in front becomes the clone source and the file chosen in the
// open dialog opens in front of it.
TEST(CloneScenario, DISABLED_CloneSourceFileOpensTheChosenFile) {
    const std::string root = program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_TRUE(new_plain_document());
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Paint.RIF";
    queue_file_dialog_reply(reply);
    const UINT save_as = frame_menu_items::command_of("Save As...");
    ASSERT_NE(save_as, 0u);
    post_menu_command(save_as);
    event_loop_state state{};
    ASSERT_TRUE(program_scenario::run_until(
        state, [] { return current_canvas->has_file != 0; }, 80));
    ASSERT_TRUE(close_current_document());

    canvas* source = painted_picture();
    ASSERT_NE(source, nullptr);
    queue_file_dialog_reply(reply);
    canvas* opened = choose_clone("Clone Source File...", source);
    ASSERT_NE(opened, nullptr) << "no file opened";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(opened->file_name + 1), opened->file_name[0]),
              "Paint.RIF");
    EXPECT_EQ(open_document_list().size(), 2u);
    EXPECT_EQ(clone_source_document, source);
}

class CloneRun : public ::testing::TestWithParam<const char*> {};
TEST_P(CloneRun, InFreshProcess) {
    program_scenario::run("CloneScenario", GetParam());
}
INSTANTIATE_TEST_SUITE_P(Scenarios, CloneRun,
                         ::testing::Values("CloneCopiesThePicture", "QuickCloneWithANewUsersOptions",
                                           "CloneSourceFileOpensTheChosenFile"));

} // namespace
