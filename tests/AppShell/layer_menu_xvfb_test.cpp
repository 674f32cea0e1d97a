// Under an X server of its own (Xvfb), the program with the sdl presenter takes the Layers menu from real
// clicks on its bar: a layer of translucent paint dropped into the canvas leaves the picture as it was
// shown; Bring to Front, Send to Back, Bring Forward and Send Backward restack the current layer; a group
// made from the menu can be ungrouped from it; a layer inside a group drops out of it into the canvas;
// Backspace removes the selected layer as one step that Undo gives back; Drop All Layers leaves none. The
// screens are written under layers/ in the build folder. Skipped, with the reason, without Xvfb or an SDL
// window.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/layer_context_choices.h"
#include "support/menu_on_screen.h"
#include "support/program_scenario.h"
#include "support/sdl_run.h"
#include "support/x_input.h"
#include "support/x_screen.h"
#include "support/xvfb_server.h"

namespace layer_menu_xvfb_test {

using program_scenario::run_until;

std::vector<picture*> layers_of(picture* owner) {
    std::vector<picture*> out;
    list_node* head = &owner->children;
    for (list_node* n = head->next; n != nullptr && n != head; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

// The started program on the server with a white document of 240 x 320 open, and the bar's layout.
struct layers_session {
    std::string root;
    canvas* c = nullptr;
    menu_on_screen::bar_layout bar;
    event_loop_state state{};
    x_input::connection x;
    std::string skip;

    bool start() {
        root = sdl_run::prepare(150);
        if (!program_scenario::start_shell()) return false;
        if (std::string(display::current().name()) != "sdl") {
            skip = "SDL opened no window on the server";
            return true;
        }
        if (!create_new_document(240, 320, 72.0, 1, 1, 1, 0xFFFFFF, 0)) return false;
        c = current_canvas;
        if (!c || !menu_on_screen::take_bar_layout(root, &bar)) return false;
        program_scenario::run_passes(state, 30);
        return x.ok();
    }

    // Title > item chosen by clicks on the bar and the drop-down, the program running meanwhile.
    bool choose(const char* title, const char* item, std::string* why) {
        std::atomic<bool> busy{true};
        bool chosen = false;
        std::thread input([&] {
            chosen = menu_on_screen::choose(
                x, bar, title, item, [] { x_input::pause_ms(20); }, why);
            busy = false;
        });
        sdl_run::run_while(state, busy);
        input.join();
        return chosen;
    }

    // The screen point over picture point (h, v).
    POINT screen_of(int h, int v) {
        Rect content{};
        get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
        const Rect& p = c->picture_window_rect;
        const double scale = double(p.right - p.left) / c->width;
        return POINT{content.left + p.left + int(h * scale), content.top + p.top + int(v * scale)};
    }

    x_screen::screen shown(const char* name) {
        program_scenario::run_passes(state, 20);
        win32_present();
        x_screen::screen shot;
        shot.grab_settled([] { x_input::pause_ms(20); });
        std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/layers");
        shot.write((std::string("layers/") + name + ".png").c_str());
        return shot;
    }
};

// A new layer over the rectangle, filled with one pixel value (top byte: 255 less the coverage).
picture* painted_layer(canvas* c, int16_t left, int16_t top, int16_t width, int16_t height, uint32_t pixel) {
    picture* l = create_layer_in_rect(c, left, top, width, height, false, true, 0xFF000000u);
    if (!l) return nullptr;
    IPictureDatabase* db = slot_database(l->image_plane);
    std::vector<uint32_t> row(size_t(width), pixel);
    for (int16_t v = 0; v < height; ++v)
        db->pb_put(int16_t(top + v - l->origin_v), int16_t(left - l->origin_h), width, row.data());
    invalidate_canvas_rect(c, &l->bounds);
    return l;
}

int channel_gap(uint32_t a, uint32_t b) {
    int gap = 0;
    for (int shift = 0; shift < 24; shift += 8)
        gap = std::max(gap, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return gap;
}

TEST(LayerMenuXvfbScenario, DISABLED_TranslucentPaintDroppedKeepsThePictureShown) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    layers_session s;
    ASSERT_TRUE(s.start());
    if (!s.skip.empty()) GTEST_SKIP() << s.skip;
    // Half-covering red at half the layer's opacity, as a translucent marker on a layer at 50 %.
    picture* l = painted_layer(s.c, 40, 60, 120, 100, 0x7FFF0000u);
    ASSERT_NE(l, nullptr);
    l->opacity = 0x8000;
    invalidate_canvas_rect(s.c, &l->bounds);
    const POINT inside = s.screen_of(100, 110), outside = s.screen_of(200, 20);
    const x_screen::screen before = s.shown("translucent_before");
    const uint32_t shown = before.at(inside.x, inside.y);
    ASSERT_GT(channel_gap(shown, 0xFFFFFF), 30) << "the layer shows";
    ASSERT_GT(shown & 0xFF, 0x80u) << std::hex << shown << ": the layer shows translucent";

    std::string why;
    ASSERT_TRUE(s.choose("Layers", "Drop", &why)) << why;
    ASSERT_TRUE(run_until(
        s.state, [&] { return layers_of(s.c).empty(); }, 400))
        << "Drop took the layer";
    const x_screen::screen after = s.shown("translucent_after");
    EXPECT_LE(channel_gap(after.at(inside.x, inside.y), shown), 3)
        << std::hex << "shown " << shown << ", after the drop " << after.at(inside.x, inside.y);
    EXPECT_EQ(after.at(outside.x, outside.y) & 0xFFFFFF, before.at(outside.x, outside.y) & 0xFFFFFF);
}

TEST(LayerMenuXvfbScenario, DISABLED_StackingGroupingAndDroppingFromTheMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    layers_session s;
    ASSERT_TRUE(s.start());
    if (!s.skip.empty()) GTEST_SKIP() << s.skip;
    canvas* c = s.c;
    // Three overlapping opaque layers, bottom to top.
    picture* a = painted_layer(c, 20, 20, 100, 100, 0x00FF0000u);
    picture* b = painted_layer(c, 60, 60, 100, 100, 0x0000FF00u);
    picture* d = painted_layer(c, 100, 100, 100, 100, 0x000000FFu);
    ASSERT_TRUE(a && b && d);
    ASSERT_EQ(layers_of(c), (std::vector<picture*>{a, b, d}));
    select_layer(c, a, false, false, false);
    program_scenario::run_passes(s.state, 10);

    struct step {
        const char* item;
        std::vector<picture*> order; // bottom first
    } steps[] = {
        {"Bring to Front", {b, d, a}},
        {"Send to Back", {a, b, d}},
        {"Bring Forward", {b, a, d}},
        {"Send Backward", {a, b, d}},
    };
    std::string why;
    for (const step& st : steps) {
        SCOPED_TRACE(st.item);
        ASSERT_TRUE(s.choose("Layers", st.item, &why)) << why;
        EXPECT_TRUE(run_until(
            s.state, [&] { return layers_of(c) == st.order; }, 400))
            << st.item << " restacked the current layer";
    }
    s.shown("stacked");

    // b and d grouped from the menu, then ungrouped from it with the group selected.
    select_layer(c, b, false, false, false);
    select_layer(c, d, false, true, false);
    ASSERT_TRUE(s.choose("Layers", "Group Layers", &why)) << why;
    ASSERT_TRUE(run_until(
        s.state, [&] { return layers_of(c).size() == 2; }, 400))
        << "the group was made";
    picture* group = layers_of(c).back();
    ASSERT_EQ(group->kind, picture_kind_group);
    ASSERT_TRUE(s.choose("Layers", "Ungroup Layers", &why)) << why;
    EXPECT_TRUE(run_until(
        s.state,
        [&] {
            return layers_of(c) == std::vector<picture*>{a, b, d};
        },
        400))
        << "Ungroup gave the layers back";

    // Grouped again; d, inside the group, dropped on its own.
    select_layer(c, b, false, false, false);
    select_layer(c, d, false, true, false);
    ASSERT_TRUE(s.choose("Layers", "Group Layers", &why)) << why;
    ASSERT_TRUE(run_until(
        s.state, [&] { return layers_of(c).size() == 2; }, 400));
    group = layers_of(c).back();
    select_layer(c, d, false, false, false);
    program_scenario::run_passes(s.state, 10);
    const POINT only_d = s.screen_of(180, 180);
    ASSERT_TRUE(s.choose("Layers", "Drop", &why)) << why;
    EXPECT_TRUE(run_until(
        s.state, [&] { return layers_of(group) == std::vector<picture*>{b}; }, 400))
        << "the layer left its group";
    EXPECT_EQ(layers_of(c), (std::vector<picture*>{a, group}));
    const x_screen::screen dropped = s.shown("dropped_from_group");
    EXPECT_EQ(dropped.at(only_d.x, only_d.y) & 0xFFFFFF, 0x0000FFu) << "its paint went into the canvas";

    // Backspace takes the selected layer out at once, as one step that Edit > Undo gives back.
    select_layer(c, a, false, false, false);
    program_scenario::run_passes(s.state, 10);
    {
        std::atomic<bool> busy{true};
        std::thread input([&] {
            s.x.key("BackSpace");
            busy = false;
        });
        sdl_run::run_while(s.state, busy);
        input.join();
    }
    EXPECT_TRUE(run_until(
        s.state, [&] { return layers_of(c) == std::vector<picture*>{group}; }, 400))
        << "Backspace removed the selected layer";
    ASSERT_TRUE(s.choose("Edit", "Undo", &why)) << why;
    EXPECT_TRUE(run_until(
        s.state,
        [&] {
            return layers_of(c) == (std::vector<picture*>{a, group});
        },
        400))
        << "Undo gave it back";

    ASSERT_TRUE(s.choose("Layers", "Drop All Layers", &why)) << why;
    EXPECT_TRUE(run_until(
        s.state, [&] { return layers_of(c).empty(); }, 400))
        << "Drop All left no layer";
    s.shown("dropped_all");
}

TEST(LayerMenuXvfb, TranslucentPaintDroppedKeepsThePictureShown) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("LayerMenuXvfbScenario", "TranslucentPaintDroppedKeepsThePictureShown");
}

TEST(LayerMenuXvfb, StackingGroupingAndDroppingFromTheMenu) {
    xvfb_server server("1280x800x24");
    if (!server.running()) GTEST_SKIP() << server.why_not();
    program_scenario::run("LayerMenuXvfbScenario", "StackingGroupingAndDroppingFromTheMenu");
}

} // namespace layer_menu_xvfb_test
