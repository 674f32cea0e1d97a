// The selection display options' script commands: each line compiles, prints as its line, compiles again
// to the same tokens and plays; playing records what it changed again.
#include <gtest/gtest.h>

#include <string>

#include "Base/current_document.h"
#include "Selections/select_mask.h"
#include "Selections/selection_state.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"

namespace {

class SelectionDisplay : public ::testing::Test {
  protected:
    void SetUp() override { scripts_.start("selection_display"); }
    void TearDown() override { scripts_.stop(); }
    pictest::layer_scripts scripts_;
    saved_globals globals_{current_canvas, selection_drawing_mode, current_mask_color};
};

struct command_case {
    const char* text;
    const char* printed;
    bool records_again; // playing records the token again
    int16_t drawing_mode;
    uint32_t mask_color;
};

TEST_F(SelectionDisplay, CommandsCompilePrintCompileAgainAndPlay) {
    const command_case cases[] = {
        {"frisket_draw_mode 2\n", "frisket_draw_mode 2\n", true, 2, 0x00FF0000},
        {"frisket_draw_mode 1\n", "frisket_draw_mode 1\n", true, 1, 0x00FF0000},
        {"frisket_draw_mode 9\n", "frisket_draw_mode 2\n", true, 2, 0x00FF0000}, // clamped by the compiler
        {"transparent_mask checked\n", "transparent_mask checked\n", false, 0, 0x00FF0000},
        {"transparent_mask unchecked\n", "transparent_mask unchecked\n", false, 0, 0x00FF0000},
        {"mask_color red 0 green 128 blue 255\n", "mask_color red 0 green 128 blue 255\n", true, 0, 0x000080FF},
        {"mask_color red 300 green 1 blue -4\n", "mask_color red 255 green 1 blue 0\n", true, 0, 0x00FF0100},
    };
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.text);
        selection_drawing_mode = 0;
        current_mask_color = 0x00FF0000;
        const int16_t id = scripts_.compile(c.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.printed(id), c.printed);
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        EXPECT_TRUE(scripts_.play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(scripts_.bytes_of(recorded) == scripts_.bytes_of(id), c.records_again);
        EXPECT_EQ(selection_drawing_mode, c.drawing_mode);
        EXPECT_EQ(current_mask_color, c.mask_color);
    }
}

TEST_F(SelectionDisplay, TheDrawingModeFollowsTheCanvasFields) {
    canvas c{};
    current_canvas = nullptr;
    EXPECT_EQ(get_selection_drawing_mode(), 0);
    current_canvas = &c;
    EXPECT_EQ(get_selection_drawing_mode(), 0);
    c.drawing_limited = 1;
    EXPECT_EQ(get_selection_drawing_mode(), 1);
    c.drawing_outside_selection = 1;
    EXPECT_EQ(get_selection_drawing_mode(), 2);
    c.drawing_limited = 0;
    EXPECT_EQ(get_selection_drawing_mode(), 0) << "outside without limiting is no mode";
}

} // namespace
