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
#include "support/effect_dialog_run.h"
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

using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;

// Title > item chosen by clicks on the bar and the drop-down, the program running meanwhile.
bool choose(started_on_x& p, const std::string& path, std::string* why) {
    return p.drive([&](effect_run& run) { return run.choose(p.bar, path); }, why);
}

// A key pressed and released on the server, the program running meanwhile.
void press_key(started_on_x& p, const std::string& key) {
    std::string why;
    (void)p.drive([&](effect_run& run) { return run.hand().key(key); }, &why);
}

// The screen point over picture point (h, v).
POINT screen_of(canvas* c, int h, int v) {
    Rect content{};
    get_window_bounds(static_cast<WindowPtr>(c->window), window_bounds_content, &content);
    const Rect& r = c->picture_window_rect;
    const double scale = double(r.right - r.left) / c->width;
    return POINT{content.left + r.left + int(h * scale), content.top + r.top + int(v * scale)};
}

// The screen once the program has drawn, written as layers/<name>.png in the build folder.
x_screen::screen drawn_screen(started_on_x& p, const char* name) {
    program_scenario::run_passes(p.state, 20);
    win32_present();
    x_screen::screen shot;
    shot.grab_settled([] { x_input::pause_ms(20); });
    std::filesystem::create_directories(std::string(GESSARY_BUILD_DIR) + "/layers");
    shot.write((std::string("layers/") + name + ".png").c_str());
    return shot;
}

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
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 320, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    canvas* c = p.picture;
    // Half-covering red at half the layer's opacity, as a translucent marker on a layer at 50 %.
    picture* l = painted_layer(c, 40, 60, 120, 100, 0x7FFF0000u);
    ASSERT_NE(l, nullptr);
    l->opacity = 0x8000;
    invalidate_canvas_rect(c, &l->bounds);
    const POINT inside = screen_of(c, 100, 110), outside = screen_of(c, 200, 20);
    const x_screen::screen before = drawn_screen(p, "translucent_before");
    const uint32_t shown = before.at(inside.x, inside.y);
    ASSERT_GT(channel_gap(shown, 0xFFFFFF), 30) << "the layer shows";
    ASSERT_GT(shown & 0xFF, 0x80u) << std::hex << shown << ": the layer shows translucent";

    std::string why;
    ASSERT_TRUE(choose(p, "Layers > Drop", &why)) << why;
    ASSERT_TRUE(run_until(
        p.state, [&] { return layers_of(c).empty(); }, 400))
        << "Drop took the layer";
    const x_screen::screen after = drawn_screen(p, "translucent_after");
    EXPECT_LE(channel_gap(after.at(inside.x, inside.y), shown), 3)
        << std::hex << "shown " << shown << ", after the drop " << after.at(inside.x, inside.y);
    EXPECT_EQ(after.at(outside.x, outside.y) & 0xFFFFFF, before.at(outside.x, outside.y) & 0xFFFFFF);
}

TEST(LayerMenuXvfbScenario, DISABLED_StackingGroupingAndDroppingFromTheMenu) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X server";
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 320, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    canvas* c = p.picture;
    // Three overlapping opaque layers, bottom to top.
    picture* a = painted_layer(c, 20, 20, 100, 100, 0x00FF0000u);
    picture* b = painted_layer(c, 60, 60, 100, 100, 0x0000FF00u);
    picture* d = painted_layer(c, 100, 100, 100, 100, 0x000000FFu);
    ASSERT_TRUE(a && b && d);
    ASSERT_EQ(layers_of(c), (std::vector<picture*>{a, b, d}));
    select_layer(c, a, false, false, false);
    program_scenario::run_passes(p.state, 10);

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
        ASSERT_TRUE(choose(p, std::string("Layers > ") + st.item, &why)) << why;
        EXPECT_TRUE(run_until(
            p.state, [&] { return layers_of(c) == st.order; }, 400))
            << st.item << " restacked the current layer";
    }
    drawn_screen(p, "stacked");

    // b and d grouped from the menu, then ungrouped from it with the group selected.
    select_layer(c, b, false, false, false);
    select_layer(c, d, false, true, false);
    ASSERT_TRUE(choose(p, "Layers > Group Layers", &why)) << why;
    ASSERT_TRUE(run_until(
        p.state, [&] { return layers_of(c).size() == 2; }, 400))
        << "the group was made";
    picture* group = layers_of(c).back();
    ASSERT_EQ(group->kind, picture_kind_group);
    ASSERT_TRUE(choose(p, "Layers > Ungroup Layers", &why)) << why;
    EXPECT_TRUE(run_until(
        p.state,
        [&] {
            return layers_of(c) == std::vector<picture*>{a, b, d};
        },
        400))
        << "Ungroup gave the layers back";

    // Grouped again; d, inside the group, dropped on its own.
    select_layer(c, b, false, false, false);
    select_layer(c, d, false, true, false);
    ASSERT_TRUE(choose(p, "Layers > Group Layers", &why)) << why;
    ASSERT_TRUE(run_until(
        p.state, [&] { return layers_of(c).size() == 2; }, 400));
    group = layers_of(c).back();
    select_layer(c, d, false, false, false);
    program_scenario::run_passes(p.state, 10);
    const POINT only_d = screen_of(c, 180, 180);
    ASSERT_TRUE(choose(p, "Layers > Drop", &why)) << why;
    EXPECT_TRUE(run_until(
        p.state, [&] { return layers_of(group) == std::vector<picture*>{b}; }, 400))
        << "the layer left its group";
    EXPECT_EQ(layers_of(c), (std::vector<picture*>{a, group}));
    const x_screen::screen dropped = drawn_screen(p, "dropped_from_group");
    EXPECT_EQ(dropped.at(only_d.x, only_d.y) & 0xFFFFFF, 0x0000FFu) << "its paint went into the canvas";

    // Backspace takes the selected layer out at once, as one step that Edit > Undo gives back.
    select_layer(c, a, false, false, false);
    program_scenario::run_passes(p.state, 10);
    press_key(p, "BackSpace");
    EXPECT_TRUE(run_until(
        p.state, [&] { return layers_of(c) == std::vector<picture*>{group}; }, 400))
        << "Backspace removed the selected layer";
    ASSERT_TRUE(choose(p, "Edit > Undo", &why)) << why;
    EXPECT_TRUE(run_until(
        p.state,
        [&] {
            return layers_of(c) == (std::vector<picture*>{a, group});
        },
        400))
        << "Undo gave it back";

    ASSERT_TRUE(choose(p, "Layers > Drop All Layers", &why)) << why;
    EXPECT_TRUE(run_until(
        p.state, [&] { return layers_of(c).empty(); }, 400))
        << "Drop All left no layer";
    drawn_screen(p, "dropped_all");
}

TEST(LayerMenuXvfb, TranslucentPaintDroppedKeepsThePictureShown) {
    effect_dialog_run::program_on_x("LayerMenuXvfbScenario", "TranslucentPaintDroppedKeepsThePictureShown");
}

TEST(LayerMenuXvfb, StackingGroupingAndDroppingFromTheMenu) {
    effect_dialog_run::program_on_x("LayerMenuXvfbScenario", "StackingGroupingAndDroppingFromTheMenu");
}

} // namespace layer_menu_xvfb_test
