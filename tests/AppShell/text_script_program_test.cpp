// Text typed in a started program while the Scripts card records: the recorded script, played from the
// card on a second new picture, makes the same text layer (text, style and frame), each played edit one
// step of Edit > Undo again; saved, closed and opened again, the document gives the same text layer.
// Input is what a user gives, injected into the headless presenter; the scenario runs in a child process
// of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_recording.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_record.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/palette_presses.h"
#include "support/program_scenario.h"
#include "support/scripts_card.h"

namespace {

using program_scenario::run_until;

constexpr int16_t kNameDialog = 58, kNewPictureDialog = 9;

// Zero stands for a command that was not found and is refused before anything is posted. Otherwise
// the command is posted and the event loop run until done holds, so done must be false beforehand
// for a true result to prove that the command did its work.
bool run_command(UINT command, const std::function<bool()>& done) {
    if (!command) return false;
    post_menu_command(command);
    event_loop_state state{};
    return run_until(state, done, 60);
}

// The path must not be empty, since its last entry labels the failure. A missing item is reported
// here with EXPECT, as ASSERT cannot be used in a function that returns a value; run_command then
// returns false, which stops the caller's ASSERT_TRUE.
bool choose(const std::vector<std::string>& path, const std::function<bool()>& done) {
    const UINT command = frame_menu_items::command_at(path);
    EXPECT_NE(command, 0u) << path.back();
    return run_command(command, done);
}

text_layer* current_text_layer() {
    canvas* c = nullptr;
    text_layer* l = nullptr;
    return get_current_text_layer(c, l) ? l : nullptr;
}

// A dash means that no text layer is current, which keeps that case apart from a text layer that
// is still empty.
std::string current_text() {
    text_layer* l = current_text_layer();
    return l != nullptr ? l->block->text : "-";
}

// The text record the document keeps of the current text layer (its 'TEXT' bytes).
std::vector<uint8_t> current_record() {
    text_layer* l = current_text_layer();
    if (l == nullptr) return {};
    // The handle belongs to this function: its bytes are copied out before it is freed. A null
    // handle gives an empty vector, the same result as no text layer.
    Handle h = write_text_record(l->block);
    if (h == nullptr) return {};
    const auto* p = reinterpret_cast<const uint8_t*>(*h);
    std::vector<uint8_t> out(p, p + get_handle_size(h));
    free_handle(h);
    return out;
}

void click_widget(const palette_obj* w) {
    program_scenario::click_in(w->palette->window, w->bounds);
}

// The disabled prefix keeps an ordinary test run from starting this body in the shared process;
// the enabled test of the same name below launches it.
TEST(TextScriptScenario, DISABLED_TypedWhileRecordingPlaysBackUndoesAndReopens) {
    const std::string root = program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    // The answer is set before the command is chosen, so it is ready when the dialog appears.
    dialog_answers::when_shown(kNewPictureDialog, [](WindowPtr) { dialog_input::press_return(); });
    ASSERT_TRUE(choose({"File", "New..."}, [] { return current_canvas != nullptr; }));
    // Kept so that later waits can tell another picture from this one, which stays open.
    canvas* first = current_canvas;
    program_scenario::run_passes(state, 20);

    score_card_object* card = card_by_number(kScriptsCard);
    ASSERT_NE(card, nullptr);
    palette_obj* list = find_element_quickdraw_rect(kElementScriptList);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(scripts_card::show(card, list));
    button_2_state_object* record = palette_presses::card_button(card, "Toggle Script Recording");
    button_2_state_object* stop = palette_presses::card_button(card, "Stop Script");
    button_2_state_object* play = palette_presses::card_button(card, "Play Script");
    ASSERT_TRUE(record && stop && play);
    move_window(list->palette->window, 700, 40, false);
    run_until(state, [] { return first_window_needing_update() == nullptr; });

    click_widget(record);
    ASSERT_TRUE(run_until(state, [] { return script_recording == 1; }, 80));
    select_tool(tool_kind_text);
    const Point o = port_global_origin(static_cast<GrafPtr>(first->window));
    // The click lands 50 pixels right of and 90 below the picture's corner, in screen coordinates.
    program_scenario::click_at(o.h + first->picture_window_rect.left + 50, o.v + first->picture_window_rect.top + 90);
    // The empty string shows that the click made a layer, since without one the text would read as
    // a dash.
    ASSERT_TRUE(run_until(state, [] { return current_text() == ""; }));
    dialog_input::type_text("Hello AV");
    ASSERT_TRUE(run_until(state, [] { return current_text() == "Hello AV"; })) << current_text();
    display::inject_key_down(VK_BACK, 8, 0);
    display::inject_key_up(VK_BACK, 0);
    ASSERT_TRUE(run_until(state, [] { return current_text() == "Hello A"; })) << current_text();
    // This record is what playback, redo and the reopened file are compared with. It must not be
    // empty, or two failed reads would count as equal.
    const std::vector<uint8_t> typed = current_record();
    ASSERT_FALSE(typed.empty());
    dialog_answers::when_shown(kNameDialog, [](WindowPtr) {
        dialog_input::type_text("Typed Text");
        dialog_input::press_return();
    });
    click_widget(stop);
    ASSERT_TRUE(run_until(state, [] { return script_recording == 0; }, 80));

    // Played on a second new picture, the script makes the same text layer.
    dialog_answers::when_shown(kNewPictureDialog, [](WindowPtr) { dialog_input::press_return(); });
    // The first picture is still current when the command is posted, so a test for null alone
    // would hold at once.
    ASSERT_TRUE(choose({"File", "New..."}, [&] { return current_canvas != nullptr && current_canvas != first; }));
    canvas* second = current_canvas;
    program_scenario::run_passes(state, 20);
    click_widget(play);
    // The start is awaited first, because the condition for the end already holds before playback
    // begins.
    ASSERT_TRUE(run_until(state, [] { return playing == 1; }, 40));
    ASSERT_TRUE(run_until(state, [] { return playing == 0 && playback_stack == nullptr; }, 2000));
    // The first picture also holds "Hello A", so the comparisons below would prove nothing if it
    // had become current again.
    ASSERT_EQ(current_canvas, second);
    EXPECT_EQ(current_text(), "Hello A");
    EXPECT_EQ(current_record(), typed) << "the same text, style and frame";

    // Each played edit is one step of Edit > Undo, and Redo gives it back.
    for (const char* text : {"Hello AV", "Hello A", "Hello "}) {
        // Undo brings back the deleted V, then removes the V and then the A. Each expected text
        // differs from the one before it, so a wait cannot succeed on the previous state.
        ASSERT_TRUE(run_command(frame_menu_items::command_of("Undo"), [&] { return current_text() == text; }))
            << current_text();
    }
    for (const char* text : {"Hello A", "Hello AV", "Hello A"}) {
        ASSERT_TRUE(run_command(frame_menu_items::command_of("Redo"), [&] { return current_text() == text; }))
            << current_text();
    }
    // Redo must restore style and frame too, which the text comparisons above do not cover.
    EXPECT_EQ(current_record(), typed);

    // Saved, closed and opened again.
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Typed.RIF";
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose({"File", "Save As..."}, [&] { return second->has_file != 0; }));
    // From here on second is only compared, not dereferenced, as its document has been closed.
    ASSERT_TRUE(choose({"File", "Close"}, [&] { return current_canvas != second; }));
    queue_file_dialog_reply(reply);
    // The same prepared reply names the file just saved. The wait excludes the first picture,
    // which may be current after the close, but not second, whose address a new document could
    // reuse.
    ASSERT_TRUE(choose({"File", "Open..."}, [&] { return current_canvas != nullptr && current_canvas != first; }));
    ASSERT_NE(current_text_layer(), nullptr);
    EXPECT_EQ(current_record(), typed) << "the reopened document gives the same text layer";
}

// The name passed here leaves out the disabled prefix and must change together with the name of
// the test above.
TEST(TextScriptScenario, TypedWhileRecordingPlaysBackUndoesAndReopens) {
    program_scenario::run("TextScriptScenario", "TypedWhileRecordingPlaysBackUndoesAndReopens");
}

} // namespace
