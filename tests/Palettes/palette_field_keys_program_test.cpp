// Keys typed while a palette field holds the keyboard, in a started program with a document whose new
// layer is selected, driven by input injected into the headless presenter as a user's: what is typed
// belongs to the field, Return and Escape apply it and give the keyboard back to the document, as a click
// on the document does, Tab applies it and moves the keyboard to the next field, a double-click and
// Select All select the field's text, and command keys reach the shortcuts, never the field. The scenario
// runs in a child process of its own, since start-up fills process-wide state.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "AppShell/main_loop.h"
#include "Color/color_set_commands.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_numbers.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_window_drawing.h"
#include "Palettes/palette_window_events.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_constants.h"
#include "support/file_dialog_input.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::run_until;

// The slider of the Colors card named so ("Red", "Green", "Blue").
slider_object* colour_slider(const std::string& name) {
    for (palette_record* p : palette_list())
        if ((p->flags & kPaletteCards) && p->window && p->window->visible)
            for (palette_obj* card : p->objects)
                if (card->kind == palette_kind_score_card)
                    for (palette_obj* o : static_cast<score_card_object*>(card)->child_list())
                        if (o->kind == palette_kind_slider && pstring_text(o->name) == name)
                            return static_cast<slider_object*>(o);
    return nullptr;
}

std::string text_of(slider_object* s) {
    Str255 t{};
    s->text_box.get_text(t);
    return pstring_text(t);
}

// The screen point of a point of a widget's palette window.
Point on_screen(const slider_object* s, Point local) {
    const Point o = port_global_origin(s->palette->window);
    return Point{int16_t(o.v + local.v), int16_t(o.h + local.h)};
}

Point box_centre(const slider_object* s) {
    return on_screen(s, Point{int16_t((s->alt_rect.top + s->alt_rect.bottom) / 2),
                              int16_t((s->alt_rect.left + s->alt_rect.right) / 2)});
}

void click(Point at, int times = 1) {
    display::inject_mouse_move(at.h, at.v, 0, 0);
    for (int i = 0; i < times; ++i) {
        display::inject_mouse_down(at.h, at.v, display::button_left, 0);
        display::inject_mouse_up(at.h, at.v, display::button_left, 0);
    }
}

void key(int vk, uint32_t character = 0, uint32_t modifiers = 0) {
    display::inject_key_down(vk, character, modifiers);
    display::inject_key_up(vk, modifiers);
}

void type(const std::string& text) {
    for (char c : text)
        key(c, static_cast<uint32_t>(c));
}

// A key with Ctrl (and Shift) held, as a user presses a shortcut.
void chord(int vk, uint32_t character, bool shift) {
    const uint32_t held = display::modifier_control | (shift ? display::modifier_shift : 0);
    display::inject_key_down(VK_CONTROL, 0, display::modifier_control);
    if (shift) display::inject_key_down(VK_SHIFT, 0, held);
    display::inject_key_down(vk, character, held);
    display::inject_key_up(vk, held);
    if (shift) display::inject_key_up(VK_SHIFT, display::modifier_control);
    display::inject_key_up(VK_CONTROL, 0);
}

// A click in the slider's box and the text typed in place of its number.
void retype(const slider_object* s, const std::string& text) {
    click(box_centre(s));
    key(VK_END);
    for (int i = 0; i < 4; ++i)
        key(VK_BACK, 8);
    type(text);
}

int32_t component(int32_t rgb_components::*field) {
    return color_slider_components.*field >> 16;
}

TEST(PaletteFieldKeys, DISABLED_KeysTypedIntoAFieldBelongToItAndCommandKeysToTheShortcuts) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    event_loop_state state{};
    ASSERT_TRUE(create_new_document(300, 200, 72.0, unit_pixels, unit_pixels, unit_pixels, 0x00FFFFFFu, 0));
    ASSERT_EQ(open_document_list().size(), 1u);
    canvas* c = open_document_list()[0];
    ASSERT_TRUE(create_new_layer(false, true, 0xff000000));
    picture* layer = c->current_layer;
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->selected);
    slider_object* red = colour_slider("Red");
    slider_object* green = colour_slider("Green");
    slider_object* blue = colour_slider("Blue");
    ASSERT_TRUE(red && green && blue) << "the Colors card shows at start";
    draw_palette_rect(red->palette, nullptr, 0);
    win32_present();
    // Every injected event has been taken and handled.
    auto settled = [] { return !display::current().has_pending() && get_event_queue()->head == nullptr; };
    auto layer_kept = [&] {
        EXPECT_EQ(c->current_layer, layer);
        bool listed = false;
        list_node* head = layer_children(c);
        for (list_node* n = head->next; n && n != head; n = n->next)
            listed = listed || as_picture(as_layer(n)) == layer;
        EXPECT_TRUE(listed) << "the layer is still in the document";
    };

    struct row {
        const char* what;
        std::function<void()> input;
        std::function<void()> expect;
    };
    const row rows[] = {
        {"a click gives the Red box the keyboard; typed digits and Return apply them and give it back",
         [&] {
             retype(red, "200");
             key(VK_RETURN, 13);
         },
         [&] {
             EXPECT_EQ(component(&rgb_components::red), 200);
             EXPECT_EQ(get_palette_focus(), nullptr);
             EXPECT_EQ(text_of(red), "200");
             layer_kept();
         }},
        {"Escape applies what was typed and gives the keyboard back as well",
         [&] {
             retype(red, "150");
             key(VK_ESCAPE, 27);
         },
         [&] {
             EXPECT_EQ(component(&rgb_components::red), 150);
             EXPECT_EQ(get_palette_focus(), nullptr);
         }},
        {"Tab applies and moves on to Green and Blue; out of Blue it applies and comes back to Red",
         [&] {
             retype(red, "10");
             key(VK_TAB, 9);
             type("20");
             key(VK_TAB, 9);
             type("30");
             key(VK_TAB, 9);
         },
         [&] {
             EXPECT_EQ(component(&rgb_components::red), 10);
             EXPECT_EQ(component(&rgb_components::green), 20);
             EXPECT_EQ(component(&rgb_components::blue), 30);
             EXPECT_EQ(get_palette_focus(), red);
             EXPECT_EQ(text_of(red), "10");
         }},
        {"a double-click in the Green box selects its number, which typing replaces",
         [&] {
             click(box_centre(green), 2);
             type("7");
         },
         [&] {
             EXPECT_EQ(get_palette_focus(), green);
             EXPECT_EQ(text_of(green), "7");
         }},
        {"Ctrl+A selects the box's text and types nothing",
         [&] {
             chord('A', 'a', false);
             type("5");
         },
         [&] { EXPECT_EQ(text_of(green), "5"); }},
        {"after a drag of the Blue slider its box has the keyboard; Ctrl+Shift+S saves instead of typing",
         [&] {
             const Rect& track = blue->slider->track;
             const Point from = on_screen(blue, Point{int16_t((track.top + track.bottom) / 2),
                                                      int16_t(track.left + 4)});
             const Point to{from.v, int16_t(from.h + (track.right - track.left) / 2)};
             display::inject_mouse_move(from.h, from.v, 0, 0);
             display::inject_mouse_down(from.h, from.v, display::button_left, 0);
             display::inject_mouse_move(to.h, to.v, display::button_left, 0);
             display::inject_mouse_up(to.h, to.v, display::button_left, 0);
             PreparedFileReply cancel;
             cancel.cancel = true;
             queue_file_dialog_reply(cancel);
             chord('S', 's', true);
         },
         [&] {
             EXPECT_TRUE(file_dialog_input::replies().empty()) << "the save dialog came up";
             EXPECT_EQ(get_palette_focus(), blue);
             EXPECT_EQ(text_of(blue).find_first_of("Ss"), std::string::npos) << text_of(blue);
             layer_kept();
         }},
    };
    uint32_t ticks = 1000;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // A click of one row is never the second click of a double-click with the previous row's.
        ticks += 1000;
        dar_input::set_ticks_for_testing(ticks);
        r.input();
        EXPECT_TRUE(run_until(state, settled, 400));
        r.expect();
    }
    dar_input::reset_ticks_for_testing();
}

TEST(PaletteFieldKeys, KeysTypedIntoAFieldBelongToItAndCommandKeysToTheShortcuts) {
    program_scenario::run("PaletteFieldKeys", "KeysTypedIntoAFieldBelongToItAndCommandKeysToTheShortcuts");
}

} // namespace
