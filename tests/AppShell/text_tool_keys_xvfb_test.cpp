// The keyboard as a person shares it between the text being written, the palette fields and the picture,
// in a started program under an X server of its own (Xvfb) with the server's real pointer and keys:
// - after the text tool's Size field was typed into, Return, Escape or a click on the document gives the
//   keys back to the text, whose Home and End (Shift extending) move its caret;
// - with another layer current, a text-tool click on a text edits that text (no new layer), and undoing
//   all its typing leaves it named, never a blank row in the Layers list;
// - after the Colors palette's Red field was typed into and left with Return or Escape, Ctrl+A selects
//   the whole picture.
// The screens are written under text/ in the build folder. Skipped, with the reason, without Xvfb or an SDL
// window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_slider.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/tool_selection.h"
#include "Pictures/layer_creation.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_sync.h"
#include "Selections/selection_command_services.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "support/current_text.h"
#include "support/effect_dialog_run.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"

namespace text_tool_keys_xvfb_test {

using program_scenario::run_until;

// A started program on the tests' X server with a new white picture and the text tool in hand.
struct typing_program {
    event_loop_state state{};
    canvas* doc = nullptr;
    std::string skip;
    std::unique_ptr<x_input::connection> hand; // the server's test extension, once the program has started

    void start() {
        if (!std::getenv("DISPLAY")) {
            skip = "no X server";
            return;
        }
        sdl_run::prepare(120);
        ASSERT_TRUE(program_scenario::start_shell());
        if (std::string(display::current().name()) != "sdl") {
            skip = "SDL opened no window on the server";
            return;
        }
        ASSERT_TRUE(create_new_document(320, 240, 72.0, 1, 1, 1, 0xFFFFFF, 0));
        doc = current_canvas;
        ASSERT_NE(doc, nullptr);
        program_scenario::run_passes(state, 30);
        hand = std::make_unique<x_input::connection>();
        ASSERT_TRUE(hand->ok());
    }
    bool until(const std::function<bool()>& done) { return run_until(state, done, 2000); }
    // The screen point of a picture point (the view at 100 %, unscrolled).
    POINT on_screen(int h, int v) const {
        const Point o = port_global_origin(static_cast<GrafPtr>(doc->window));
        return POINT{o.h + doc->picture_window_rect.left + h, o.v + doc->picture_window_rect.top + v};
    }
    // The word typed into a new text layer made by a text-tool click on the picture.
    void write_word(x_input::connection& x, const std::string& word) {
        select_tool(tool_kind_text);
        const POINT at = on_screen(60, 100);
        x.click(at.x, at.y);
        ASSERT_TRUE(until([&] { return current_layer_text(doc) == ""; })) << "the click made a text layer";
        ASSERT_TRUE(x.type(word));
        ASSERT_TRUE(until([&] { return current_layer_text(doc) == word; })) << current_layer_text(doc);
    }
    // The middle of the current layer's bounds on the screen.
    POINT layer_middle() const {
        const Rect& b = doc->current_layer->bounds;
        return on_screen((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    }
    void write(const std::string& name) {
        program_scenario::run_passes(state, 10);
        win32_present();
        x_screen::screen shot;
        if (!shot.grab_settled([] { x_input::pause_ms(20); })) return;
        std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/text");
        shot.write(("text/" + name + ".png").c_str());
    }
};

// The text box of a palette slider found by its element, its middle on the screen.
POINT box_of(const slider_object* s) {
    const Point o = port_global_origin(s->palette->window);
    return POINT{o.h + (s->alt_rect.left + s->alt_rect.right) / 2,
                 o.v + (s->alt_rect.top + s->alt_rect.bottom) / 2};
}

// A click in the box and its number typed in place of what it showed.
bool retype_box(x_input::connection& x, const slider_object* s, const std::string& number) {
    const POINT box = box_of(s);
    x.click(box.x, box.y);
    if (!x.key("End")) return false;
    for (int i = 0; i < 6; ++i)
        if (!x.key("BackSpace")) return false;
    return x.type(number);
}

std::vector<picture*> layers_of_document(canvas* c) {
    std::vector<picture*> out;
    list_node* head = layer_children(c);
    for (list_node* n = head->next; n && n != head; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

std::string name_of(const picture* p) {
    return std::string(reinterpret_cast<const char*>(p->name + 1), p->name[0]);
}

TEST(TextToolKeys, DISABLED_AfterTheSizeFieldTheKeysGoBackToTheTextWhoseHomeAndEndMoveTheCaret) {
    typing_program p;
    ASSERT_NO_FATAL_FAILURE(p.start());
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    x_input::connection& x = *p.hand;
    canvas* c = p.doc;
    ASSERT_NO_FATAL_FAILURE(p.write_word(x, "Moon"));
    text_block* b = as_text(static_cast<layer_header*>(c->current_layer))->block;
    auto* size = static_cast<slider_object*>(find_element_slider(kElementTextPointSize));
    ASSERT_NE(size, nullptr) << "the text page shows the point size";
    ASSERT_NE(size->palette, nullptr);
    program_scenario::run_passes(p.state, 10);

    struct row {
        const char* what;
        std::function<bool()> leave_field; // the hand's way out of the Size field
        float size;
        const char* then_typed;
        const char* text;
    };
    const row rows[] = {
        {"Return", [&] { return x.key("Return"); }, 36.0f, "s", "Moons"},
        {"Escape", [&] { return x.key("Escape"); }, 30.0f, "t", "Moonst"},
        // The click puts the caret somewhere in the text: End takes it after the last letter.
        {"a click on the text, then End",
         [&] {
             const POINT m = p.layer_middle();
             x.click(m.x, m.y);
             return x.key("End");
         },
         28.0f, "u", "Moonstu"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(retype_box(x, size, std::to_string(int(r.size))));
        ASSERT_TRUE(p.until([&] { return get_palette_focus() == size; })) << "the Size field took the keys";
        ASSERT_TRUE(r.leave_field());
        EXPECT_TRUE(p.until([&] { return b->point_size == r.size; })) << b->point_size;
        EXPECT_TRUE(p.until([&] { return get_palette_focus() == nullptr; }))
            << "the Size field kept the keys";
        ASSERT_TRUE(x.type(r.then_typed));
        EXPECT_TRUE(p.until([&] { return current_layer_text(c) == r.text; })) << current_layer_text(c);
    }
    p.write("size_field_then_text_xvfb");

    // Home and End in the text, Shift extending the selection to the start.
    ASSERT_TRUE(x.key("Home") && x.type("A"));
    EXPECT_TRUE(p.until([&] { return current_layer_text(c) == "AMoonstu"; })) << current_layer_text(c);
    ASSERT_TRUE(x.key("End") && x.type("z"));
    EXPECT_TRUE(p.until([&] { return current_layer_text(c) == "AMoonstuz"; })) << current_layer_text(c);
    ASSERT_TRUE(x.key("Left") && x.key("Home", x_input::shift) && x.type("X"));
    EXPECT_TRUE(p.until([&] { return current_layer_text(c) == "Xz"; })) << current_layer_text(c);
}

TEST(TextToolKeys, DISABLED_AClickOnATextWithAnotherLayerCurrentEditsItAndUndoLeavesItNamed) {
    typing_program p;
    ASSERT_NO_FATAL_FAILURE(p.start());
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    x_input::connection& x = *p.hand;
    canvas* c = p.doc;
    ASSERT_NO_FATAL_FAILURE(p.write_word(x, "Hi"));
    picture* text = c->current_layer;
    const POINT middle = p.layer_middle();

    // A pixel layer made current over it.
    ASSERT_TRUE(create_new_layer(false, true, 0xff000000));
    ASSERT_NE(c->current_layer, text);
    program_scenario::run_passes(p.state, 10);
    const size_t layer_count = layers_of_document(c).size();
    x.click(middle.x, middle.y);
    EXPECT_TRUE(p.until([&] { return c->current_layer == text; })) << "the click did not take the text up";
    EXPECT_EQ(layers_of_document(c).size(), layer_count) << "the click made another layer";
    ASSERT_TRUE(x.key("End") && x.type("o"));
    EXPECT_TRUE(p.until([&] { return current_layer_text(c) == "Hio"; })) << current_layer_text(c);
    p.write("text_taken_up_xvfb");

    // Undone: the o, the pixel layer, the i and the H; the text is left empty, named as a new one.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(x.key("z", x_input::control));
    EXPECT_TRUE(p.until([&] { return layers_of_document(c).size() == 1 && current_layer_text(c) == ""; }))
        << layers_of_document(c).size() << " layers, text \"" << current_layer_text(c) << "\"";
    for (picture* l : layers_of_document(c))
        EXPECT_FALSE(name_of(l).empty()) << "a layer without a name";
    EXPECT_EQ(name_of(text), "Text");
}

TEST(TextToolKeys, DISABLED_CtrlAReachesThePictureOnceTheColorsFieldIsLeft) {
    typing_program p;
    ASSERT_NO_FATAL_FAILURE(p.start());
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    x_input::connection& x = *p.hand;
    canvas* c = p.doc;
    auto* red = static_cast<slider_object*>(find_element_slider(kElementColorRed));
    ASSERT_NE(red, nullptr) << "the Colors palette shows the red";
    ASSERT_NE(red->palette, nullptr);
    for (const char* leave : {"Return", "Escape"}) {
        SCOPED_TRACE(leave);
        clear_selection(c);
        program_scenario::run_passes(p.state, 10);
        ASSERT_FALSE(canvas_has_selection(c));
        ASSERT_TRUE(retype_box(x, red, "200"));
        ASSERT_TRUE(p.until([&] { return get_palette_focus() == red; })) << "the Red field took the keys";
        ASSERT_TRUE(x.key(leave));
        ASSERT_TRUE(p.until([&] { return get_palette_focus() == nullptr; })) << "the Red field kept the keys";
        ASSERT_TRUE(x.key("a", x_input::control));
        EXPECT_TRUE(p.until([&] { return canvas_has_selection(c); })) << "Ctrl+A selected nothing";
    }
    p.write("colors_field_then_select_all_xvfb");
}

TEST(TextToolKeys, AfterTheSizeFieldTheKeysGoBackToTheTextWhoseHomeAndEndMoveTheCaret) {
    effect_dialog_run::program_on_x("TextToolKeys",
                                    "AfterTheSizeFieldTheKeysGoBackToTheTextWhoseHomeAndEndMoveTheCaret");
}

TEST(TextToolKeys, AClickOnATextWithAnotherLayerCurrentEditsItAndUndoLeavesItNamed) {
    effect_dialog_run::program_on_x("TextToolKeys",
                                    "AClickOnATextWithAnotherLayerCurrentEditsItAndUndoLeavesItNamed");
}

TEST(TextToolKeys, CtrlAReachesThePictureOnceTheColorsFieldIsLeft) {
    effect_dialog_run::program_on_x("TextToolKeys", "CtrlAReachesThePictureOnceTheColorsFieldIsLeft");
}

} // namespace text_tool_keys_xvfb_test
