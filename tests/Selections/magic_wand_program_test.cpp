// The magic wand in a started program, under the headless presenter, as a user runs it: a text script of
// "magic_wand_options" and "magic_wand_down" is imported into the user's script library, chosen from the
// Scripts card's selector by a click and played by the card's play button; the click of the script selects
// the red block of the picture and nothing else. The scenario runs in a child process of its own, since
// start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "AppShell/mouse_down.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/dialog_numbers.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/icon_buttons.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_obj.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_library.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_session.h"
#include "Scripts/text_script_compile.h"
#include "Selections/clipboard_sync.h"
#include "support/palette_presses.h"
#include "support/program_scenario.h"

namespace {

using palette_presses::card_button;
using program_scenario::run_until;

constexpr int kWidth = 120, kHeight = 90;
// The block is 40 rows by 50 columns, so 2000 pixels are expected in the selection.
const Rect kBlock{20, 30, 60, 80}; // top, left, bottom, right


// Reads the image plane row by row into one row-major array, so the pixel at h, v is found at v *
// kWidth + h.
std::vector<uint32_t> canvas_pixels(canvas* c) {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    for (int v = 0; v < kHeight; ++v)
        slot_database(c->image_plane)->pb_get(int16_t(v), 0, kWidth, &pixels[size_t(v) * kWidth]);
    return pixels;
}

// Stores the text as a script of the user's script storage under the name, as the chooser's Import does.
void import_script(const char* text, const char* name) {
    // A Pascal string, with the length in the first byte. The buffer leaves room for 63
    // characters, so the name must not be longer.
    unsigned char pname[64] = {};
    pname[0] = static_cast<unsigned char>(std::strlen(name));
    std::memcpy(pname + 1, name, pname[0]);
    script_session* session = create_session(script_storage_kind, chain_kind_script);
    ASSERT_NE(session, nullptr);
    // Scripts live either in a library or in a resource file, and the naming step differs. The id
    // and the library are read from the session now because dispose_session ends it before the
    // name is set.
    const bool library_storage = script_storage_kind != session_kind_resource_chain;
    const int16_t id = library_storage ? session->entry : session->next_id;
    script_library* library = library_storage ? session->library : nullptr;
    ASSERT_TRUE(compile_text_script_text(session, text, std::strlen(text)));
    ASSERT_EQ(dispose_session(session), noErr);
    if (library != nullptr) {
        set_library_script_name(library, id, pname);
        flush_library_header(library);
        return;
    }
    int16_t file = -1;
    ResType first_type = 0, continuation_type = 0;
    chain_kind_storage(chain_kind_script, &file, &first_type, &continuation_type);
    ASSERT_GE(file, 0);
    // The lookup goes to the current resource file, so the script's file is made current for it
    // and the previous one is put back at the end.
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    Handle h = get_current_file_resource(first_type, id);
    ASSERT_NE(h, nullptr);
    // The id is passed back unchanged and only the name is new. The file is updated afterwards so
    // that the name is written out.
    set_resource_info(h, id, pname);
    release_resource(h);
    update_resource_file(file);
    set_current_resource_file(saved);
}

// GoogleTest skips tests with the DISABLED_ prefix in an ordinary run, so this body does not fill
// the main test process with start-up state. The test at the end of the file launches it by name.
TEST(MagicWandProgram, DISABLED_TheScriptsCardPlaysAWandClick) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    ASSERT_TRUE(
        create_new_document(kWidth, kHeight, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    canvas* doc = current_canvas;
    ASSERT_NE(doc, nullptr);
    {
        // One row of 50 red pixels is reused for each of the block's rows. Their top byte is 0xff,
        // the value the final check expects of unselected pixels, so the block does not start out
        // selected.
        std::vector<uint32_t> red(size_t(kBlock.right - kBlock.left), 0xffd02020u);
        for (int v = kBlock.top; v < kBlock.bottom; ++v)
            slot_database(doc->image_plane)->pb_put(int16_t(v), kBlock.left, int16_t(red.size()), red.data());
    }
    // The click at h 50, v 40 falls inside the block, which spans h 30 to 79 and v 20 to 59. White
    // differs from this red by 47 in the red channel and 223 in green and blue, more than the
    // tolerance of 32 in each.
    ASSERT_NO_FATAL_FAILURE(import_script(
        "magic_wand_options tolerance 32 feather 0 antialias 2 sel_style 0\nmagic_wand_down h 50 v 40\n", "Wand"));

    // The Scripts card, its selector's first row, then play.
    score_card_object* card = card_by_number(kScriptsCard);
    ASSERT_NE(card, nullptr);
    palette_obj* list = find_element_quickdraw_rect(kElementScriptList);
    palette_obj* selector = find_element_quickdraw_rect(kElementCurrentScript);
    ASSERT_TRUE(list && selector);
    // Clicks need the list, the card and the window all on screen, so each is checked. The window
    // pointer is tested before its visible field is read.
    auto showing = [&] {
        return list->display_state == 0 && !card->collapsed && card->display_state == 0 &&
               list->palette->window && list->palette->window->visible;
    };
    // The command runs only while the card is not showing, and at most two times, so a card
    // already on screen is left alone and a failure ends in the assertion instead of an endless
    // loop.
    for (int i = 0; i < 2 && !showing(); ++i)
        run_command_by_guid(kGuidWindowScripts, nullptr);
    ASSERT_TRUE(showing());
    button_2_state_object* play = card_button(card, "Play Script");
    ASSERT_NE(play, nullptr);
    move_window(selector->palette->window, 700, 40, false);
    // Pending redraws are worked off after the move, so the click meets a window that has settled
    // in its new place.
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    program_scenario::click_in(selector->palette->window, selector->bounds);
    program_scenario::run_passes(state, 5);
    // Emptying the name's length byte lets the wait below recognise the new choice; a name left
    // from earlier would end that wait at once.
    selected_script_name[0] = 0;
    WindowPtr popup = *get_selector_popup_window();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->visible);
    {
        // Injected mouse events take screen positions, so the popup's origin is added to a point
        // near its top left, in the first row. The move comes before the press and release.
        const Point o = port_global_origin(popup);
        display::inject_mouse_move(o.h + 20, o.v + 6, 0, 0);
        display::inject_mouse_down(o.h + 20, o.v + 6, display::button_left, 0);
        display::inject_mouse_up(o.h + 20, o.v + 6, display::button_left, 0);
    }
    ASSERT_TRUE(run_until(state, [] { return selected_script_name[0] != 0; }, 80));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(selected_script_name + 1), selected_script_name[0]), "Wand");
    // Checked before playing, so that the selection found at the end must come from the script.
    ASSERT_FALSE(canvas_has_selection(doc));
    program_scenario::click_in(play->palette->window, play->bounds);
    // The start is awaited separately: playing is also 0 before the script begins, so waiting only
    // for the end could succeed without anything having run.
    ASSERT_TRUE(run_until(state, [] { return playing == 1; }, 40)) << "the play button starts the script";
    ASSERT_TRUE(run_until(state, [] { return playing == 0 && playback_stack == nullptr; }, 2000));

    // The red block is selected, the white around it is not; the colours are as they were.
    const std::vector<uint32_t> pixels = canvas_pixels(doc);
    // The top byte of a pixel carries the selection here, 0 for selected and 0xff for not, and the
    // low 24 bits carry the colour. Both are checked for each pixel, so partial values at the
    // block's edge count as wrong too, and one pixel can add 2 to the total.
    size_t wrong = 0, selected = 0;
    for (int v = 0; v < kHeight; ++v)
        for (int h = 0; h < kWidth; ++h) {
            const uint32_t p = pixels[size_t(v) * kWidth + size_t(h)];
            const bool inside = v >= kBlock.top && v < kBlock.bottom && h >= kBlock.left && h < kBlock.right;
            selected += (p >> 24) == 0;
            wrong += inside ? (p >> 24) != 0 : (p >> 24) != 0xff;
            wrong += (p & 0xffffff) != (inside ? 0xd02020u : 0xffffffu);
        }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(selected, size_t((kBlock.bottom - kBlock.top) * (kBlock.right - kBlock.left)));
    EXPECT_TRUE(canvas_has_selection(doc));
}

// Runs the scenario above in its own process; the name is given without the DISABLED_ prefix.
TEST(MagicWandProgram, TheScriptsCardPlaysAWandClick) {
    program_scenario::run("MagicWandProgram", "TheScriptsCardPlaysAWandClick");
}

} // namespace
