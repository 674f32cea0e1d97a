// The Gradients palette driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb): Window > Library Palettes > Gradients shows it; a press on its selector opens the list of the
// support file's gradients and a press on the second chooses it; a drag on the angle ring from its right
// to its top turns the gradient a quarter; Edit > Fill > Fill with the gradient fills the picture with it;
// with Express In Image's dialog up, a gradient chosen on the palette shows in the dialog's preview at once.
// The screen with the palette and the Fill dialog is written as color-management/gradients_xvfb.png in the
// build folder for a person to look at. Skipped, with the reason, without Xvfb or an SDL window.
// Beside it, without X: color-management/gradients.png, the four fill types under each of the six orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "ColorManagement/gradient_fill.h"
#include "ColorManagement/gradient_library.h"
#include "ColorManagement/gradient_record.h"
#include "Palettes/palette_commands.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/headless_presenter.h"
#include "support/effect_dialog_run.h"

namespace gradients_xvfb_test {

using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

constexpr int16_t kFillDialog = 222, kGradientButton = 4, kExpressDialog = 38, kExpressPreview = 3;
constexpr Rect kSelector{8, 8, 72, 72}, kRing{136, 8, 200, 72}; // in the palette

// The palette's place on the screen, read on the program's thread.
POINT palette_origin() {
    palette_record* p = palette_by_id(kGradientsPaletteId);
    if (!p || !p->window) return POINT{-1, -1};
    const Point o = port_global_origin(p->window);
    return POINT{o.h, o.v};
}

bool palette_shown() {
    palette_record* p = palette_by_id(kGradientsPaletteId);
    return p && p->window && p->window->visible;
}

// Where the open list shows its item n, on the screen: the frontmost window shown is the list's.
bool item_on_screen(int16_t n, POINT* at) {
    CGradSelector* selector = get_gradient_selector();
    WindowPtr w = get_window_list();
    while (w && !w->visible)
        w = w->next;
    if (!selector || !selector->IsOpen() || !w) return false;
    const Point o = port_global_origin(w);
    for (int16_t v = 0; v < 400; v += 2)
        for (int16_t h = 0; h < 400; h += 2)
            if (selector->ItemAtPoint(Point{v, h}) == n) {
                *at = POINT{o.h + h + 8, o.v + v + 8};
                return true;
            }
    return false;
}

TEST(GradientsXvfbScenario, DISABLED_CardChoosesTurnsAndFills) {
    effect_dialog_run::started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(240, 160, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    std::string why;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) { return run.choose(p.bar, "Window > Library Palettes > Gradients"); }, &why))
        << why;
    ASSERT_TRUE(p.run_until(palette_shown)) << "the palette shows";
    palette_record* palette = palette_by_id(kGradientsPaletteId);
    move_window(palette->window, 700, 80, true);
    p.run_until([] { return false; }, 30);
    const POINT o = palette_origin();

    // The selector's list, then its second gradient.
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().click(o.x + (kSelector.left + kSelector.right) / 2,
                             o.y + (kSelector.top + kSelector.bottom) / 2);
            run.settle();
            return true;
        },
        &why))
        << why;
    POINT second{};
    ASSERT_TRUE(p.run_until([&] { return item_on_screen(1, &second); }, 200)) << "the list opens";
    const std::string second_name = [] {
        const unsigned char* n = get_gradient_selector()->GetItemName(1);
        return n ? std::string(reinterpret_cast<const char*>(n + 1), n[0]) : std::string();
    }();
    ASSERT_FALSE(second_name.empty());
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().click(second.x, second.y);
            run.settle();
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return current_gradient.name == second_name; }))
        << "the press chose " << second_name;
    set_gradient_type(0); // the turn shows on a linear fill

    // The ring: from its right edge to its top, a quarter turn against the clock.
    const int cx = o.x + (kRing.left + kRing.right) / 2, cy = o.y + (kRing.top + kRing.bottom) / 2;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            run.hand().drag(cx + 26, cy, cx, cy - 26, 12);
            run.settle();
            return true;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return std::abs(current_gradient.angle - 102944) < 8000; }))
        << "the ring turned the gradient to " << current_gradient.angle;

    // The fill with the gradient.
    const size_t steps = p.undo_steps();
    effect_dialog_run::awaited_dialog fill(kFillDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.choose(p.bar, "Edit > Fill > Fill") || !run.wait_dialog(fill, &d)) return false;
            const x_screen::screen before = run.settle();
            if (!run.click_item(d, kGradientButton) || !run.wait_item_changed(d, 8, before)) return false;
            return run.write("color-management/gradients_xvfb.png") && run.press(d, effect_dialog_run::kOk);
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return p.undo_steps() == steps + 1; })) << "OK fills in one undo step";
    // A quarter turn runs the gradient up the picture: nearly one colour along a row (the hand's angle is
    // within a few degrees of it), others down a column.
    auto near = [](uint32_t a, uint32_t b) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 12) return false;
        return true;
    };
    EXPECT_TRUE(near(p.colour(10, 40), p.colour(230, 40)))
        << std::hex << p.colour(10, 40) << " " << p.colour(230, 40);
    EXPECT_NE(p.colour(120, 2), p.colour(120, 157));
    EXPECT_NE(p.colour(120, 2), 0xFFFFFFu) << "the picture is filled";

    // Express In Image: with its dialog up, the first gradient chosen on the palette's selector shows in
    // the dialog's preview at once; Cancel leaves the picture as it was.
    const uint32_t filled = p.colour(10, 40);
    const std::string first_name = [] {
        const unsigned char* n = get_gradient_selector()->GetItemName(0);
        return n ? std::string(reinterpret_cast<const char*>(n + 1), n[0]) : std::string();
    }();
    effect_dialog_run::awaited_dialog express(kExpressDialog);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            dialog_place d;
            if (!run.choose(p.bar, "Effects > Surface Control > Express In Image") ||
                !run.wait_dialog(express, &d))
                return false;
            const x_screen::screen with_dialog = run.settle();
            const int below = o.y + kSelector.bottom;
            run.hand().click(o.x + (kSelector.left + kSelector.right) / 2,
                             o.y + (kSelector.top + kSelector.bottom) / 2);
            // The list's window shows below the selector: its first row, 21 pixels high, 4 inside it.
            RECT list{};
            if (!run.wait_for([&](const x_screen::screen& sc) {
                    list = x_screen::changed_below(with_dialog, sc, below);
                    return list.bottom - list.top > 42;
                }))
                return false;
            run.settle();
            run.hand().click(int(list.left) + 60, int(list.top) + 4 + 10);
            if (!run.wait_item_changed(d, kExpressPreview, with_dialog)) return false;
            return run.write("color-management/gradients_express_xvfb.png") &&
                   run.press(d, effect_dialog_run::kCancel);
        },
        &why))
        << why;
    EXPECT_EQ(current_gradient.name, first_name);
    EXPECT_EQ(p.colour(10, 40), filled) << "Cancel leaves the picture";
}

TEST(GradientsXvfb, CardChoosesTurnsAndFills) {
    effect_dialog_run::program_on_x("GradientsXvfbScenario", "CardChoosesTurnsAndFills");
}

// The sheet: rows of the six orders, columns of the four types, each a 96 x 96 fill of a three-colour
// gradient at 30 degrees with spirality 1.5.
TEST(GradientSheet, FourTypesUnderSixOrders) {
    constexpr int kCell = 96, kGap = 4;
    const int width = 4 * (kCell + kGap) + kGap, height = 6 * (kCell + kGap) + kGap;
    std::vector<uint32_t> sheet(size_t(width) * size_t(height), 0xFFFFFFu);
    const std::vector<uint8_t> kept = current_gradient.record;
    for (int16_t order = 0; order < 6; ++order)
        for (int16_t type = 0; type < 4; ++type) {
            std::vector<uint8_t> r(32 + 12, 0);
            put_gradient_field16(r, 0, 2);
            put_gradient_field16(r, 2, type);
            put_gradient_field16(r, 4, 3);
            put_gradient_field16(r, 6, order);
            put_gradient_field32(r, 8, 34315); // 30 degrees
            put_gradient_field32(r, 12, 98304);
            put_gradient_field32(r, 32, 0x2B1055);
            put_gradient_field32(r, 36, 0xFF7043);
            put_gradient_field32(r, 40, 0xFFF3C0);
            current_gradient.record = r;
            current_gradient.type = type;
            current_gradient.angle = 34315;
            current_gradient.spirality = 98304;
            current_gradient.changed = true;
            prepare_gradient_fill(Rect{0, 0, kCell, kCell});
            const int left = kGap + type * (kCell + kGap), top = kGap + order * (kCell + kGap);
            for (int y = 0; y < kCell; ++y)
                gradient_row(&sheet[size_t(top + y) * size_t(width) + size_t(left)], 0, y, kCell);
        }
    current_gradient.record = kept;
    current_gradient.changed = true;
    const std::filesystem::path path =
        std::filesystem::path(GESSARY_BUILD_DIR) / "color-management/gradients.png";
    std::filesystem::create_directories(path.parent_path());
    ASSERT_TRUE(display::write_png_file(path.string(), sheet.data(), width, height, width));
}

} // namespace gradients_xvfb_test
