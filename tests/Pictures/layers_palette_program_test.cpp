// The Layers card of a started program, under the headless presenter: a new document given three layers, the
// card shown by the Toggle Layers command, its list of the layers written to layers_palette.png in the build
// folder for a person to look at, a click on a row making that layer current, a row dragged to the top
// restacking the layers and the Drop button dropping the selected layer, all through the main loop as a
// user's input. The Auto-Painting card likewise shows and changes the playback settings. Each scenario runs
// in a child process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_window_drawing.h"
#include "Pictures/floater_element_procs.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_apply.h"
#include "Strokes/autopaint_playback.h"
#include "support/card_toggle.h"
#include "support/program_scenario.h"
#include "support/window_png.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

constexpr int16_t kLayersList = 193;
constexpr int16_t kDepthPopUp = 186;
constexpr int16_t kMethodPopUp = 187;

// The layer at list position i from the top (0 the top-most).
picture* from_top(canvas* c, int i) {
    list_node* n = c->children.prev;
    for (; i > 0 && n != &c->children; --i)
        n = n->prev;
    return n == &c->children ? nullptr : as_picture(as_layer(n));
}

// A press at one row of the list, moved to another and released there, as a user's input.
void press_rows(const palette_obj* list, int16_t from_row, int16_t to_row, int16_t row_height) {
    const Point o = port_global_origin(list->palette->window);
    const int h = o.h + list->bounds.left + 120;
    auto v = [&](int16_t row) { return o.v + list->bounds.top + row * row_height + row_height / 2; };
    display::inject_mouse_move(h, v(from_row), 0, 0);
    display::inject_mouse_down(h, v(from_row), display::button_left, 0);
    if (to_row != from_row) {
        display::inject_mouse_move(h, (v(from_row) + v(to_row)) / 2, display::button_left, 0);
        display::inject_mouse_move(h, v(to_row), display::button_left, 0);
    }
    display::inject_mouse_up(h, v(to_row), display::button_left, 0);
}

// Writes the palette window, composed now, to the build folder under the name.
bool write_palette_png(WindowPtr window, const std::string& name) {
    return !window_png::write_window(window, "", name).empty();
}

TEST(LayersPaletteProgram, DISABLED_TheCardListsTheLayersAndTakesClicksAndDrags) {
    private_environment();
    ASSERT_TRUE(start_shell());
    // A new document of 300 x 200 pixels, made as New makes one once its dialog is answered.
    ASSERT_TRUE(create_new_document(300, 200, 72.0, 0, 0, 0, 0x00F4ECDCu, 0));
    ASSERT_EQ(open_document_list().size(), 1u);
    canvas* c = open_document_list()[0];
    ASSERT_EQ(current_canvas, c);
    // Three layers, made as New Layer makes them: A at the bottom, then B, then C on top.
    picture* A = create_layer_in_rect(c, 20, 20, 120, 80, false, true, 0x00C03020u);
    picture* B = create_layer_in_rect(c, 80, 60, 120, 80, false, true, 0x002060C0u);
    picture* C = create_layer_in_rect(c, 140, 100, 120, 80, false, true, 0x0030A040u);
    ASSERT_TRUE(A && B && C);
    ASSERT_EQ(from_top(c, 0), C);
    ASSERT_EQ(from_top(c, 2), A);

    // The Layers card holds the list; when it is not showing, Toggle Layers (the Window menu's Layers item)
    // shows it.
    palette_obj* list = find_element_quickdraw_rect(kLayersList);
    ASSERT_NE(list, nullptr) << "the Layers card holds the list";
    ASSERT_NE(list->palette, nullptr);
    score_card_object* card = card_by_number(4);
    ASSERT_NE(card, nullptr);
    // While the card is closed, the idle refresh of the list's thumbnails draws nothing.
    if (card->collapsed && list->palette->window->visible) {
        auto frame_now = [] {
            win32_present();
            int width = 0, height = 0;
            const uint32_t* f = display::frame(&width, &height);
            return std::vector<uint32_t>(f, f + size_t(width) * size_t(height));
        };
        const std::vector<uint32_t> before = frame_now();
        refresh_layer_list_thumbnails();
        EXPECT_EQ(frame_now(), before) << "nothing of a closed card's list shows";
    }
    ASSERT_TRUE(card_toggle::show(card, list, kGuidWindowLayers));
    WindowPtr window = list->palette->window;
    move_window(window, 700, 60, true);

    event_loop_state state{};
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    // A click on B's row (the second from the top) makes B the only selected layer and the current one.
    CFloThumbList rows;
    const int16_t h = rows.CellHeight();
    press_rows(list, 1, 1, h);
    EXPECT_TRUE(run_until(
        state, [&] { return c->current_layer == B; }, 80));
    EXPECT_TRUE(B->selected);
    EXPECT_FALSE(C->selected);

    // A's row (the third) dragged to the top row puts A on top of the stack.
    press_rows(list, 2, 0, h);
    EXPECT_TRUE(run_until(
        state, [&] { return from_top(c, 0) == A; }, 120));
    EXPECT_EQ(from_top(c, 1), C);
    EXPECT_EQ(from_top(c, 2), B);

    // The card as it now stands: A, dragged, on top and selected.
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    draw_palette_rect(list->palette, nullptr, 0);
    EXPECT_TRUE(write_palette_png(window, "layers_palette.png"));

    // The card's Drop button drops the selected layer, A, into the canvas.
    palette_obj* drop = nullptr;
    for (palette_obj* o = card->children; o != nullptr;) {
        if (o->kind == palette_kind_push_btn) drop = o;
        o = o->next;
        if (o == card->children) break;
    }
    ASSERT_NE(drop, nullptr);
    const Point o = port_global_origin(window);
    const int dh = o.h + (drop->bounds.left + drop->bounds.right) / 2;
    const int dv = o.v + (drop->bounds.top + drop->bounds.bottom) / 2;
    display::inject_mouse_move(dh, dv, 0, 0);
    display::inject_mouse_down(dh, dv, display::button_left, 0);
    display::inject_mouse_up(dh, dv, display::button_left, 0);
    EXPECT_TRUE(run_until(
        state, [&] { return from_top(c, 0) == C; }, 80))
        << "A left the stack";
    EXPECT_EQ(from_top(c, 1), B);
}

// The Auto-Painting card shown by Toggle Auto-Painting: its sliders show the playback settings, and a
// press on its "vary the pressure" box, taken by the main loop, turns that variation off.
TEST(LayersPaletteProgram, DISABLED_TheAutoPaintingCardShowsAndChangesThePlaybackSettings) {
    private_environment();
    ASSERT_TRUE(start_shell());
    score_card_object* card = card_by_number(8);
    ASSERT_NE(card, nullptr);
    palette_obj* vary = find_element_check_box(kElementAutoPaintPresRndUpdate);
    palette_obj* pressure = find_element_slider(kElementAutoPaintPressureSlider);
    ASSERT_TRUE(vary && pressure) << "the card holds the controls";
    ASSERT_TRUE(card_toggle::show(card, vary, kGuidWindowAutoPainting));
    EXPECT_EQ(pressure->GetValue32(), get_playback_settings()->pressure);
    ASSERT_EQ(get_playback_settings()->pressure_random, 1);
    WindowPtr window = vary->palette->window;
    move_window(window, 700, 60, true);
    event_loop_state state{};
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    const Point o = port_global_origin(window);
    const int h = o.h + vary->bounds.left + 6, v = o.v + (vary->bounds.top + vary->bounds.bottom) / 2;
    display::inject_mouse_move(h, v, 0, 0);
    display::inject_mouse_down(h, v, display::button_left, 0);
    display::inject_mouse_up(h, v, display::button_left, 0);
    EXPECT_TRUE(run_until(
        state, [] { return get_playback_settings()->pressure_random == 0; }, 80));
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    draw_palette_rect(vary->palette, nullptr, 0);
    EXPECT_TRUE(write_palette_png(window, "auto_painting_card.png"));
}

// Chooses item `item` of the pop-up widget as a user does: a click on the pop-up opens its list over it, a
// click on the item's row chooses it.
void choose_popup_item(const palette_obj* popup, int16_t item, int16_t item_count) {
    const Point o = port_global_origin(popup->palette->window);
    const int h = o.h + popup->bounds.left + 30, v = o.v + (popup->bounds.top + popup->bounds.bottom) / 2;
    display::inject_mouse_move(h, v, 0, 0);
    display::inject_mouse_down(h, v, display::button_left, 0);
    display::inject_mouse_up(h, v, display::button_left, 0);
    // The list opens at the box's top-left, moved up as far as it must to stay on the screen.
    const int height = item_count * popup_list_row_height + 2;
    const int top =
        std::max(0, std::min<int>(o.v + popup->bounds.top, GetSystemMetrics(SM_CYSCREEN) - height));
    const int row = top + 1 + (item - 1) * popup_list_row_height + popup_list_row_height / 2;
    display::inject_mouse_move(h, row, 0, 0);
    display::inject_mouse_down(h, row, display::button_left, 0);
    display::inject_mouse_up(h, row, display::button_left, 0);
}

// The Layers card's composite method and depth pop-ups: they show the current layer's methods, follow the
// current layer, and a choice on them sets the current layer's method as one step that Undo takes back.
TEST(LayersPaletteProgram, DISABLED_TheMethodPopUpsFollowAndSetTheCurrentLayer) {
    private_environment();
    ASSERT_TRUE(start_shell());
    ASSERT_TRUE(create_new_document(300, 200, 72.0, 0, 0, 0, 0x00F4ECDCu, 0));
    canvas* c = open_document_list()[0];
    picture* A = create_layer_in_rect(c, 20, 20, 120, 80, false, true, 0x00C03020u);
    picture* B = create_layer_in_rect(c, 80, 60, 120, 80, false, true, 0x002060C0u);
    ASSERT_TRUE(A && B);
    palette_obj* method = find_element_popup(kMethodPopUp);
    palette_obj* depth = find_element_popup(kDepthPopUp);
    ASSERT_TRUE(method && depth) << "the Layers card holds both pop-ups";
    palette_obj* list = find_element_quickdraw_rect(kLayersList);
    ASSERT_NE(list, nullptr);
    score_card_object* card = card_by_number(4);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card_toggle::show(card, method, kGuidWindowLayers));
    WindowPtr window = method->palette->window;
    // Clear of the other palettes that start at the right of the screen.
    move_window(window, 420, 60, true);
    event_loop_state state{};
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    auto shown = [](palette_obj* popup) {
        Str255 text{};
        popup->GetText(text);
        return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    };
    // They list the methods, and show those of the current layer.
    ASSERT_EQ(c->current_layer, B);
    EXPECT_EQ(method->GetIndex(), 0);
    EXPECT_EQ(shown(method), "Normal");
    EXPECT_EQ(shown(depth), "Ignore");

    // Multiply (item 5, method 4) chosen on the pop-up: B composites by it, as one undo step.
    choose_popup_item(method, 5, 26);
    EXPECT_TRUE(run_until(
        state, [&] { return B->composite_method == 4; }, 120));
    EXPECT_EQ(method->GetIndex(), 4);
    EXPECT_EQ(shown(method), "Multiply");
    EXPECT_EQ(A->composite_method, 0) << "only the current layer";
    // Subtract (item 3) on the depth pop-up.
    choose_popup_item(depth, 3, 4);
    EXPECT_TRUE(run_until(
        state, [&] { return B->depth_composite_method == 2; }, 120));
    EXPECT_EQ(shown(depth), "Subtract");
    // A dimmed item (method 7, which combines nothing of its own) is not taken.
    choose_popup_item(method, 8, 26);
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    EXPECT_EQ(B->composite_method, 4);

    // A made current by a click on its row (the second from the top): the pop-ups show its methods.
    CFloThumbList rows;
    press_rows(list, 1, 1, rows.CellHeight());
    EXPECT_TRUE(run_until(
        state, [&] { return c->current_layer == A; }, 80));
    EXPECT_EQ(shown(method), "Normal");
    EXPECT_EQ(shown(depth), "Ignore");
    // And back on B they show B's again.
    press_rows(list, 0, 0, rows.CellHeight());
    EXPECT_TRUE(run_until(
        state, [&] { return c->current_layer == B; }, 80));
    EXPECT_EQ(shown(method), "Multiply");
    EXPECT_EQ(shown(depth), "Subtract");

    // Undo takes back the depth choice, then the method choice, one step each.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(B->depth_composite_method, 0);
    EXPECT_EQ(B->composite_method, 4);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(B->composite_method, 0);
    run_until(state, [] { return first_window_needing_update() == nullptr; });
    draw_palette_rect(method->palette, nullptr, 0);
    EXPECT_TRUE(write_palette_png(window, "layers_card_methods.png"));
}

TEST(LayersPaletteProgram, TheMethodPopUpsFollowAndSetTheCurrentLayer) {
    program_scenario::run("LayersPaletteProgram", "TheMethodPopUpsFollowAndSetTheCurrentLayer");
}

TEST(LayersPaletteProgram, TheAutoPaintingCardShowsAndChangesThePlaybackSettings) {
    program_scenario::run("LayersPaletteProgram", "TheAutoPaintingCardShowsAndChangesThePlaybackSettings");
}

TEST(LayersPaletteProgram, TheCardListsTheLayersAndTakesClicksAndDrags) {
    program_scenario::run("LayersPaletteProgram", "TheCardListsTheLayersAndTakesClicksAndDrags");
}

} // namespace
