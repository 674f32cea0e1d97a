// The Scripts card of a started program, under the headless presenter, driven by input a user gives, in a
// fresh user folder as at a first start (the recording keeps the settings it starts with, as a new user's
// recordings do): the Window menu's Scripts item shows the card; its record button starts a recording, a
// brush stroke is painted on a new document, the stop button ends the recording and the naming dialog is
// answered; the script is chosen from the card's selector (the label beside it names it), opened in the
// card's script list (written to scripts_card.png in the build folder for a person to look at), and the play
// button paints the same pixels on a second new document. The scenario runs in a child process of its own,
// since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/mouse_down.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/dialog_numbers.h"
#include "Controls/element_ids.h"
#include "Controls/script_selector.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/card_palettes.h"
#include "Palettes/icon_buttons.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/property_bar_widgets.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "Scripts/recording_control.h"
#include "Scripts/script_buttons.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_player.h"
#include "Scripts/script_recording.h"
#include "WetMedia/script_library_refnum.h"
#include "script_test_support.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/palette_presses.h"
#include "support/program_scenario.h"
#include "support/scripts_card.h"
#include "support/window_png.h"

namespace {

using palette_presses::card_button;
using program_scenario::run_until;

constexpr int16_t kNameDialog = 58;
constexpr int kWidth = 300, kHeight = 200;

bool settle(event_loop_state& state) {
    return run_until(state, [] { return first_window_needing_update() == nullptr; });
}

// A press and release at the middle of a widget, as a user's click.
void click_widget(const palette_obj* w) {
    program_scenario::click_in(w->palette->window, w->bounds);
}


// A stroke dragged across the current document window, rows down from its top.
void drag_stroke(event_loop_state& state, canvas* c, int rows) {
    const Rect& pic = c->picture_window_rect;
    const Point o = port_global_origin(current_document_window);
    const int y = o.v + pic.top + rows;
    const int x0 = o.h + pic.left + 60, x1 = o.h + pic.left + kWidth - 60;
    program_scenario::drag_in_steps(state, x0, y, x1, y + (x1 - x0) / 8, (x1 - x0) / 4);
}

std::vector<uint32_t> canvas_pixels(canvas* c) {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int v = 0; v < kHeight; ++v)
        slot_database(c->image_plane)->pb_get(int16_t(v), 0, kWidth, &pixels[size_t(v) * kWidth]);
    return pixels;
}

size_t inked(const std::vector<uint32_t>& pixels) {
    return size_t(
        std::count_if(pixels.begin(), pixels.end(), [](uint32_t p) { return (p & 0xFFFFFF) != 0xFFFFFF; }));
}

// Writes the palette window, composed now, to the build folder under the name.
bool write_window_png(WindowPtr window, const std::string& name) {
    return !window_png::write_window(window, "", name).empty();
}

TEST(ScriptsCardProgram, DISABLED_RecordListAndPlayAStrokeFromTheCard) {
    // A fresh user folder, as at a first start: nothing is prepared for the scripts.
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());

    event_loop_state state{};
    ASSERT_TRUE(
        create_new_document(kWidth, kHeight, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    canvas* first = current_canvas;
    ASSERT_NE(first, nullptr);
    settle(state);
    current_tool_kind = tool_kind_brush;

    // The Window menu's Scripts item shows the card, which holds the selector, the buttons and the list.
    score_card_object* card = card_by_number(kScriptsCard);
    ASSERT_NE(card, nullptr) << "the default layout has the Scripts card";
    palette_obj* list = find_element_quickdraw_rect(kElementScriptList);
    palette_obj* selector = find_element_quickdraw_rect(kElementCurrentScript);
    ASSERT_TRUE(list && selector);
    ASSERT_EQ(list->palette, card->palette);
    EXPECT_FALSE(scripts_card::showing(card, list)) << "the card waits hidden until it is asked for";
    ASSERT_TRUE(scripts_card::show(card, list));
    button_2_state_object* stop = card_button(card, "Stop Script");
    button_2_state_object* play = card_button(card, "Play Script");
    button_2_state_object* pause = card_button(card, "Pause Script");
    button_2_state_object* step = card_button(card, "Single Step Script");
    button_2_state_object* record = card_button(card, "Toggle Script Recording");
    ASSERT_TRUE(stop && play && pause && step && record);
    WindowPtr window = list->palette->window;
    move_window(window, 700, 40, false);
    settle(state);

    // Record, a stroke, stop: the naming dialog takes the script's name.
    click_widget(record);
    program_scenario::run_passes(state, 5);
    ASSERT_TRUE(run_until(
        state, [] { return script_recording == 1; }, 80));
    ASSERT_NE(current_recording, nullptr);
    const int16_t id = current_recording->next_id;
    EXPECT_EQ(record->is_on, 1);
    // Four strokes, each a row of the script list.
    for (int rows : {30, 70, 110, 150})
        drag_stroke(state, first, rows);
    const std::vector<uint32_t> painted = canvas_pixels(first);
    ASSERT_GT(inked(painted), 300u) << "the stroke painted";
    dialog_answers::when_shown(kNameDialog, [](WindowPtr) {
        dialog_input::type_text("Card Stroke");
        dialog_input::press_return();
    });
    click_widget(stop);
    ASSERT_TRUE(run_until(
        state, [] { return script_recording == 0; }, 80));
    EXPECT_EQ(dialog_answers::unanswered(), 0u);
    EXPECT_EQ(record->is_on, 0) << "the record button comes back up";
    EXPECT_EQ(stop->is_on, 0);

    // The selector lists the script: pressed, its list opens; its first row chooses the script.
    click_widget(selector);
    program_scenario::run_passes(state, 5);
    selected_script_name[0] = 0;
    WindowPtr popup = *get_selector_popup_window();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->visible) << "the selector's list opened";
    {
        const Point o = port_global_origin(popup);
        display::inject_mouse_move(o.h + 20, o.v + 6, 0, 0);
        display::inject_mouse_down(o.h + 20, o.v + 6, display::button_left, 0);
        display::inject_mouse_up(o.h + 20, o.v + 6, display::button_left, 0);
    }
    ASSERT_TRUE(run_until(
        state, [] { return selected_script_name[0] != 0; }, 80));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(selected_script_name + 1), selected_script_name[0]),
              "Card Stroke");
    EXPECT_FALSE(popup->visible);
    // The label beside the selector names the chosen script.
    const text_object* label = nullptr;
    for (palette_obj* o = card->children; o != nullptr;) {
        if (o->kind == palette_kind_text && o->element_name[0] == 14 &&
            std::memcmp(o->element_name + 1, "Current Script", 14) == 0)
            label = static_cast<const text_object*>(o);
        o = o->next;
        if (o == card->children) break;
    }
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(label->text + 1), label->text[0]), "Card Stroke");

    // Open Script lists it in the card's script list: one row per recorded command.
    answer_dialogs({{57, {"@Card Stroke", "#1"}}});
    run_command_by_guid(kGuidScriptsOpenScript, nullptr);
    ASSERT_TRUE(run_until(
        state, [&] { return listed_script == id; }, 80));
    const int32_t rows_listed = total_script_list_rows();
    EXPECT_GT(rows_listed, 3);
    // A row per stroke: more rows than fit, and the list's own scroll bar moves them a row at a time from
    // its down arrow.
    ASSERT_GT(rows_listed, visible_rows) << "the strokes fill more rows than the list shows";
    palette_obj* bar = nullptr;
    for (palette_obj* o = card->children; o != nullptr;) {
        if (o->kind == palette_kind_scroll_bar) bar = o;
        o = o->next;
        if (o == card->children) break;
    }
    ASSERT_NE(bar, nullptr);
    settle(state);
    ASSERT_EQ(first_visible_row, 0);
    {
        const Point o = port_global_origin(window);
        const int h = o.h + (bar->bounds.left + bar->bounds.right) / 2, v = o.v + bar->bounds.bottom - 4;
        display::inject_mouse_move(h, v, 0, 0);
        display::inject_mouse_down(h, v, display::button_left, 0);
        display::inject_mouse_up(h, v, display::button_left, 0);
    }
    EXPECT_TRUE(run_until(
        state, [] { return first_visible_row == 1; }, 80));
    settle(state);
    draw_palette_rect(list->palette, nullptr, 0);
    EXPECT_TRUE(write_window_png(window, "scripts_card.png"));

    // Play on a second new document paints the same pixels.
    ASSERT_TRUE(
        create_new_document(kWidth, kHeight, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    canvas* second = current_canvas;
    ASSERT_NE(second, first);
    settle(state);
    ASSERT_EQ(inked(canvas_pixels(second)), 0u);
    click_widget(play);
    ASSERT_TRUE(run_until(
        state, [] { return playing == 1; }, 40))
        << "the play button starts the script";
    ASSERT_TRUE(run_until(
        state, [] { return playing == 0 && playback_stack == nullptr; }, 2000));
    EXPECT_EQ(play->is_on, 0) << "the play button comes back up at the end";
    const std::vector<uint32_t> played = canvas_pixels(second);
    size_t differing = 0;
    for (size_t i = 0; i < painted.size(); ++i)
        differing += (painted[i] & 0xFFFFFF) != (played[i] & 0xFFFFFF);
    EXPECT_EQ(differing, 0u);
}

TEST(ScriptsCardProgram, RecordListAndPlayAStrokeFromTheCard) {
    program_scenario::run("ScriptsCardProgram", "RecordListAndPlayAStrokeFromTheCard");
}

// A user folder whose script library cannot be opened (a folder stands at its name): start-up goes on, and
// Record then says that the script library could not be opened, not that memory ran out.
TEST(ScriptsCardProgram, DISABLED_WithoutAScriptLibraryRecordingSaysSo) {
    const std::string root = program_scenario::private_environment();
    std::filesystem::create_directories(root + "/data/Gessary Sparlite/Gessary/Sparlite 3/Scripts.ssk");
    ASSERT_TRUE(program_scenario::start_shell());
    ASSERT_LT(script_library_refnum(), 0);
    const int before = layer_alerts_shown(nullptr);
    toggle_script_recording();
    EXPECT_EQ(script_recording, 0);
    EXPECT_EQ(current_recording, nullptr);
    layer_alert_record last{};
    ASSERT_EQ(layer_alerts_shown(&last), before + 1);
    EXPECT_STREQ(last.text, "The script library could not be opened or created.");
}

TEST(ScriptsCardProgram, WithoutAScriptLibraryRecordingSaysSo) {
    program_scenario::run("ScriptsCardProgram", "WithoutAScriptLibraryRecordingSaysSo");
}

} // namespace
