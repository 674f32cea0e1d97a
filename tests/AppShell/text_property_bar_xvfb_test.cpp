// The point size on the text page of the property bar in a started program under an X server of its own
// (Xvfb), with the server's real pointer: text typed with the text tool, then the size slider's thumb
// dragged to the right. The drag is one undo step and one recorded text parameter change carrying the new
// size; Edit > Undo gives the text and the slider the size before the drag. The font pop-up is set up with
// the font menu. The screen is written to
// text/property_bar_xvfb.png in the build folder. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/custom_slider.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Effects/text_tool_accessors.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_slider.h"
#include "Palettes/program_widgets.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Text/font_menu.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_script_tokens.h"
#include "Text/text_tool_settings.h"
#include "support/current_text.h"
#include "support/layer_script_support.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/text_parameter_token.h"
#include "support/undo_lists.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace {

using program_scenario::run_until;
using program_scenario::start_shell;

TEST(TextPropertyBar, DISABLED_APointSizeDragIsOneUndoStepAndOneTokenUnderXvfb) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    sdl_run::prepare(120);
    ASSERT_TRUE(start_shell());
    if (std::string(display::current().name()) != "sdl") GTEST_SKIP() << "SDL opened no window on the server";
    event_loop_state state{};
    x_input::connection x;
    ASSERT_TRUE(x.ok());

    ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
    canvas* c = current_canvas;
    ASSERT_NE(c, nullptr);
    program_scenario::run_passes(state, 30);
    select_tool(tool_kind_text);
    const Point o = port_global_origin(static_cast<GrafPtr>(c->window));
    const Rect& pic = c->picture_window_rect;
    x.click(o.h + pic.left + 60, o.v + pic.top + 100);
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == ""; })) << "the click made a text layer";
    ASSERT_TRUE(x.type("Hi"));
    ASSERT_TRUE(run_until(state, [&] { return current_layer_text(c) == "Hi"; })) << current_layer_text(c);
    text_block* b = as_text(static_cast<layer_header*>(c->current_layer))->block;
    ASSERT_FLOAT_EQ(b->point_size, 24.0f);

    // The text page's font pop-up was set up with the font menu, which lists the installed fonts.
    auto* font = static_cast<popup_object*>(find_element_popup(kElementTextFont));
    ASSERT_NE(font, nullptr) << "the text page shows the font";
    ASSERT_NE(font_menu(), nullptr);
    EXPECT_EQ(font->item_record.menu, font_menu());
    EXPECT_EQ(font->item_record.value, &g_text_tool.font_entry);
    EXPECT_GT(count_menu_items(font_menu()), 0) << "the menu lists fonts";
    EXPECT_EQ(b->font, get_text_tool_font()) << "the new text took the tool's font";

    auto* size = static_cast<slider_object*>(find_element_slider(kElementTextPointSize));
    ASSERT_NE(size, nullptr) << "the text page shows the point size";
    ASSERT_NE(size->slider, nullptr);
    ASSERT_NE(size->palette, nullptr);
    program_scenario::run_passes(state, 10);
    const Point bar = port_global_origin(size->palette->window);
    const Rect thumb = size->slider->thumb;
    const int h0 = bar.h + (thumb.left + thumb.right) / 2, v0 = bar.v + (thumb.top + thumb.bottom) / 2;

    const size_t steps = undo_step_count(c);
    pictest::layer_scripts scripts;
    int16_t id = -1;
    script_session* recorder = scripts.start_recorder(&id);
    ASSERT_NE(recorder, nullptr);
    x.drag(h0, v0, h0 + 30, v0, 8);
    ASSERT_TRUE(run_until(state, [&] { return b->point_size > 24.5f; }))
        << b->point_size;
    program_scenario::run_passes(state, 20);
    EXPECT_EQ(dispose_session(recorder), noErr);
    const float dragged = b->point_size;
    EXPECT_EQ(undo_step_count(c), steps + 1) << "one undo step for the drag";
    const std::vector<uint8_t> token = scripts.bytes_of(id);
    ASSERT_EQ(token.size(), static_cast<size_t>(kTextParameterChangeLength)) << "one token";
    EXPECT_EQ((token[0] << 8) | token[1], kTextParameterChangeCommand);
    EXPECT_FLOAT_EQ(token_point_size(token), dragged);

    program_scenario::run_passes(state, 10);
    x_screen::screen shot;
    win32_present();
    ASSERT_TRUE(shot.grab_settled([] { x_input::pause_ms(20); }));
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/text");
    EXPECT_TRUE(shot.write("text/property_bar_xvfb.png"));

    run_command_by_guid(kGuidEditUndo, nullptr);
    EXPECT_FLOAT_EQ(b->point_size, 24.0f) << "undo gives the size before the drag";
    EXPECT_EQ(g_text_tool.point_size, 24 << 16) << "and the slider shows it";
}

TEST(TextPropertyBar, APointSizeDragIsOneUndoStepAndOneTokenUnderXvfb) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("TextPropertyBar", "APointSizeDragIsOneUndoStepAndOneTokenUnderXvfb");
}

} // namespace
