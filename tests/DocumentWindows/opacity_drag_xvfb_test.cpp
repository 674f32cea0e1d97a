// The Layers palette's opacity slider dragged by the server's real pointer in a started program under an X
// server of its own (Xvfb): a new picture, Layers > New Layer and a brush stroke on it, Window > Layers, then
// the slider's thumb dragged across in many small moves. The view shows the stroke lighter while the thumb
// is still held, the stroke's layer shows the opacity the thumb was let go at, the whole drag is one undo
// step, and one Edit > Undo gives back the opacity from before it. The screen after the drag is written as
// document-windows/opacity_drag_xvfb.png in the build folder for a person to look at. Skipped, with the
// reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>

#include "Base/current_document.h"
#include "BrushControls/brush_size_opacity.h"
#include "Controls/custom_slider.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_slider.h"
#include "Palettes/tool_selection.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "support/card_toggle.h"
#include "support/effect_dialog_run.h"
#include "support/undo_lists.h"

namespace opacity_drag_xvfb_test {

using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;

constexpr int16_t kLayersCard = 4;
constexpr uint32_t kPaper = 0xFFFFFF;

// How light a screen pixel is: the sum of its three channels.
int lightness(uint32_t pixel) {
    return int(pixel >> 16 & 0xFF) + int(pixel >> 8 & 0xFF) + int(pixel & 0xFF);
}

TEST(OpacityDragXvfbScenario, DISABLED_ADragOfTheLayersOpacitySliderIsOneStepThatUndoGivesBack) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(360, 260, kPaper));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    canvas* c = p.picture;
    std::string why;

    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, "Layers > New Layer"); }, &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return c->current_layer != nullptr; })) << "New Layer made a layer";
    picture* layer = c->current_layer;
    ASSERT_EQ(layer->kind, picture_kind_pixel);

    select_tool(tool_kind_brush);
    // A stroke wide enough to see at a glance.
    set_brush_size(12 << 16, 0);
    commit_brush_size();
    program_scenario::run_passes(p.state, 10);
    const RECT shown = started_on_x::on_screen(c);
    const int v = (shown.top + shown.bottom) / 2;
    const int mid = (shown.left + shown.right) / 2;
    int stroke = 0; // how light the stroke shows at the middle of the picture
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            x_input::connection& x = run.hand();
            x.move(shown.left + 40, v);
            x_input::pause_ms(50);
            x.press();
            for (int i = 1; i <= 24; ++i) {
                x.move(shown.left + 40 + (shown.right - shown.left - 80) * i / 24, v);
                x_input::pause_ms(15);
            }
            x.release();
            if (!run.wait_for([&](const x_screen::screen& s) { return lightness(s.at(mid, v)) < 3 * 160; }))
                return false;
            stroke = lightness(run.settle().at(mid, v));
            return true;
        },
        &why))
        << "the stroke shows across the picture " << why;
    EXPECT_EQ(c->current_layer, layer) << "the stroke went on the new layer";

    slider_object* opacity = static_cast<slider_object*>(find_element_slider(kElementFloaterOpacity));
    ASSERT_NE(opacity, nullptr) << "the Layers card holds the opacity slider";
    score_card_object* card = card_by_number(kLayersCard);
    ASSERT_NE(card, nullptr);
    // A card that shows closed goes with the first choice of its item and comes back open with the second.
    for (int i = 0; i < 2 && !card_toggle::showing(card, opacity); ++i) {
        ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, "Window > Layers"); }, &why))
            << why;
        program_scenario::run_passes(p.state, 20);
    }
    ASSERT_TRUE(card_toggle::showing(card, opacity)) << "Window > Layers showed the card";
    ASSERT_NE(opacity->slider, nullptr);
    WindowPtr palette = opacity->palette->window;
    // Clear of the document window.
    move_window(palette, 700, 60, true);
    program_scenario::run_passes(p.state, 20);

    ASSERT_EQ(layer->opacity, 0xFFFF);
    const size_t steps_before = undo_step_count(c);
    const Point origin = port_global_origin(palette);
    const Rect thumb = opacity->slider->thumb, track = opacity->slider->track;
    const int h0 = origin.h + (thumb.left + thumb.right) / 2, v0 = origin.v + (thumb.top + thumb.bottom) / 2;
    // From the right end of the track most of the way to the left, two pixels a move.
    const int moves = (track.right - track.left) * 6 / 10 / 2;
    ASSERT_GT(moves, 10);
    bool followed_while_held = false;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            x_input::connection& x = run.hand();
            x.move(h0, v0);
            x_input::pause_ms(50);
            x.press();
            x_input::pause_ms(100);
            for (int i = 1; i <= moves; ++i) {
                x.move(h0 - 2 * i, v0);
                x_input::pause_ms(15);
            }
            // Still held: the picture follows the thumb before the release.
            followed_while_held = run.wait_for(
                [&](const x_screen::screen& s) { return lightness(s.at(mid, v)) > stroke + 60; });
            x.release();
            // Away from the slider, so that its help tag does not cover the card.
            x_input::pause_ms(100);
            x.move(1200, 760);
            return true;
        },
        &why))
        << why;
    EXPECT_TRUE(followed_while_held) << "the view showed the stroke lighter while the thumb was held down";
    ASSERT_TRUE(p.run_until([&] { return layer->opacity < 0xA000; })) << "the drag made the layer lighter";
    program_scenario::run_passes(p.state, 20);
    const uint16_t dragged = layer->opacity;
    EXPECT_GT(dragged, 0x2000) << "let go short of the left end";
    EXPECT_EQ(undo_step_count(c), steps_before + 1) << "the drag is one step";
    int lighter = 0;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            if (!run.wait_for(
                    [&](const x_screen::screen& s) { return lightness(s.at(mid, v)) > stroke + 60; }))
                return false;
            lighter = lightness(run.shown().at(mid, v));
            return run.write("document-windows/opacity_drag_xvfb.png");
        },
        &why))
        << "the view shows the stroke lighter " << why;

    ASSERT_TRUE(p.drive([&](effect_run& run) { return run.choose(p.bar, "Edit > Undo"); }, &why)) << why;
    EXPECT_TRUE(p.run_until([&] { return layer->opacity == 0xFFFF; }))
        << "one undo gave back the opacity from before the drag, not " << layer->opacity;
    EXPECT_TRUE(p.drive(
        [&](effect_run& run) {
            return run.wait_for(
                [&](const x_screen::screen& s) { return lightness(s.at(mid, v)) <= stroke + 6; });
        },
        &why))
        << "the view shows the stroke as dark as it was painted (" << stroke << ", lighter " << lighter
        << ") " << why;
}

TEST(OpacityDragXvfb, ADragOfTheLayersOpacitySliderIsOneStepThatUndoGivesBack) {
    effect_dialog_run::program_on_x("OpacityDragXvfbScenario",
                                    "ADragOfTheLayersOpacitySliderIsOneStepThatUndoGivesBack");
}

} // namespace opacity_drag_xvfb_test
