// Two areas of effects driven with real X input under the sdl presenter, on an X server of the test's own
// (Xvfb):
// - clone: File > Clone of a picture with a covered layer over a band opens a picture of the same size
//   holding the composite, every pixel's top byte 0xff; a stroke dragged on it paints the clone only; File >
//   Quick Clone, with a new user's options, opens a clear picture with the tracing paper on;
// - scripts: a script of a "distort" and an "annotation" command, in the script library, played with the
//   Scripts card's Play button: the layer is mapped onto the trapezium (the engine's pixels), the
//   annotation is on the layer and shows, and Canvas > Hide Annotations takes it off the screen.
// The screens are written as effects/clone_xvfb.png and effects/scripts_xvfb.png in the build folder for a
// person to look at. Skipped, with the reason, without Xvfb or an SDL window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Brushes/clone_state.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/tracing_paper.h"
#include "Effects/annotation_display.h"
#include "Effects/annotations.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_commands.h"
#include "Pictures/composite_sampling.h"
#include "PixelPasses/distort.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_session.h"
#include "Scripts/script_palette_controls.h"
#include "support/document_state.h"
#include "support/effect_dialog_run.h"
#include "support/painted_document.h"
#include "support/scripts_card.h"

namespace clone_scripts_xvfb_test {

using effect_dialog_run::effect_run;
using effect_dialog_run::started_on_x;

uint32_t covered_red(int, int) {
    return 0x00D02020u;
}

// Every pixel of the picture as its plane holds it, the top byte included.
std::vector<uint32_t> raw_pixels(canvas* c) {
    std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
    for (int16_t y = 0; y < c->height; ++y)
        slot_database(c->image_plane)->pb_get(y, 0, c->width, out.data() + size_t(y) * size_t(c->width));
    return out;
}

// Chooses the menu item by clicks and waits until the screen shows another window's picture there.
bool choose_and_wait_window(started_on_x& p, const char* path, const RECT& canvas, std::string* why) {
    return p.drive(
        [&](effect_run& run) {
            const x_screen::screen before = run.settle();
            RECT title{canvas.left, canvas.top - 18, canvas.right, canvas.top - 2};
            return run.choose(p.bar, path) && run.wait_for([&](const x_screen::screen& s) {
                return x_screen::share_same(s, before, title) < 0.999;
            });
        },
        why);
}

TEST(CloneScriptsXvfbScenario, DISABLED_CloneHoldsTheCompositeAndQuickCloneTraces) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(300, 200, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    canvas* source = p.picture;
    p.paint(Rect{40, 0, 80, 300}, 0xFF2050C0u);
    picture* layer = nullptr;
    ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(source, Rect{20, 100, 180, 160}, covered_red, layer));
    p.paint(Rect{0, 0, 1, 1}, 0xFFFFFFFFu);
    std::vector<uint32_t> composite;
    for (int16_t y = 0; y < source->height; ++y)
        for (int16_t x = 0; x < source->width; ++x)
            composite.push_back(get_composite_pixel(source, x, y) & 0xFFFFFFu);
    const RECT on_screen = started_on_x::on_screen(source);

    std::string why;
    ASSERT_TRUE(choose_and_wait_window(p, "File > Clone", on_screen, &why)) << why;
    ASSERT_TRUE(p.run_until([&] { return current_canvas != source; })) << "File > Clone opened no picture";
    canvas* clone = current_canvas;
    EXPECT_EQ(clone_source_document, source) << "the picture cloned is the clone source";
    ASSERT_EQ(clone->width, source->width);
    ASSERT_EQ(clone->height, source->height);
    EXPECT_EQ(clone->children.next, &clone->children) << "the clone has no layers";
    const std::vector<uint32_t> cloned = raw_pixels(clone);
    size_t differing = 0, uncovered = 0;
    for (size_t i = 0; i < cloned.size(); ++i) {
        differing += (cloned[i] & 0xFFFFFFu) != composite[i];
        uncovered += (cloned[i] >> 24) == 0xFF;
    }
    EXPECT_EQ(differing, 0u) << "the clone holds the composite";
    EXPECT_EQ(uncovered, cloned.size()) << "every pixel's top byte is 0xff";
    const std::vector<uint32_t> source_pixels = document_state::pixels_of(source);

    // A stroke dragged across the clone paints it, not the picture cloned.
    const RECT c = started_on_x::on_screen(clone);
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const x_screen::screen before = run.settle();
            run.hand().drag(c.left + 30, c.top + 180, c.left + 270, c.top + 20, 12);
            return run.wait_for(
                [&](const x_screen::screen& s) { return x_screen::share_same(s, before, c) < 0.99; });
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([&] { return raw_pixels(clone) != cloned; }))
        << "the stroke did not paint the clone";
    EXPECT_TRUE(document_state::pixels_of(source) == source_pixels) << "the picture cloned is unchanged";

    // Quick Clone with a new user's options: a clear picture of the clone, the tracing paper on.
    ASSERT_FALSE(tracing_paper_on);
    ASSERT_TRUE(choose_and_wait_window(p, "File > Quick Clone", c, &why)) << why;
    ASSERT_TRUE(p.run_until([&] { return current_canvas != clone && current_canvas != source; }))
        << "Quick Clone opened no picture";
    canvas* quick = current_canvas;
    EXPECT_EQ(clone_source_document, clone);
    EXPECT_TRUE(tracing_paper_on);
    size_t paper = 0;
    for (uint32_t px : document_state::pixels_of(quick))
        paper += (px & 0xFFFFFFu) == 0xFFFFFFu;
    EXPECT_EQ(paper, size_t(quick->width) * size_t(quick->height)) << "the quick clone is clear";
    p.run_until([] { return first_window_needing_update() == nullptr; });
    ASSERT_TRUE(p.drive([](effect_run& run) { return run.write("effects/clone_xvfb.png"); }, &why)) << why;
}

TEST(CloneScriptsXvfb, CloneHoldsTheCompositeAndQuickCloneTraces) {
    effect_dialog_run::program_on_x("CloneScriptsXvfbScenario", "CloneHoldsTheCompositeAndQuickCloneTraces");
}

// ---- scripts ----

// The layer's bounds squeezed into a trapezium at their top-left corner, then a label of the paper.
constexpr const char* kDistortAndAnnotate =
    "distort top 60 left 100 bottom 160 right 300\n"
    "quad1 p0X 100 p0Y 60 p1X 300 p1Y 100 p2X 300 p2Y 140 p3X 100 p3Y 180\n"
    "quad2 p01X 200 p01Y 80 p12X 300 p12Y 120 p23X 200 p23Y 160 p30X 100 p30Y 120\n"
    "annotation source x 330 y 40 dest x 350 y 90\n";

size_t annotation_count(const picture* owner) {
    size_t n = 0;
    if (owner->annotations.next)
        for (const list_node* a = owner->annotations.next; a != &owner->annotations; a = a->next)
            ++n;
    return n;
}

TEST(CloneScriptsXvfbScenario, DISABLED_ScriptDistortsTheLayerAndAnnotates) {
    started_on_x p;
    ASSERT_NO_FATAL_FAILURE(p.start(400, 300, 0xFFFFFF));
    if (!p.skip.empty()) GTEST_SKIP() << p.skip;
    canvas* doc = p.picture;
    picture* layer = nullptr;
    ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc, Rect{60, 100, 160, 300}, covered_red, layer));
    p.paint(Rect{0, 0, 1, 1}, 0xFFFFFFFFu);
    ASSERT_TRUE(scripts_card::store(kDistortAndAnnotate, "Areas"));

    score_card_object* card = card_by_number(kScriptsCard);
    ASSERT_NE(card, nullptr);
    palette_obj* list = find_element_quickdraw_rect(kElementScriptList);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(scripts_card::show(card, list));
    p.run_until([] { return first_window_needing_update() == nullptr; });
    POINT play_at{};
    ASSERT_TRUE(scripts_card::play_button(card, &play_at));
    const RECT canvas_rect = started_on_x::on_screen(doc);
    ASSERT_EQ(annotations_shown, 1) << "annotations show from the start";

    std::string why;
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            if (effect_dialog_run::play_first_card_script(run, play_at, canvas_rect)) return true;
            run.write("effects/scripts_xvfb-not-played.png");
            return false;
        },
        &why))
        << why;
    ASSERT_TRUE(p.run_until([] { return playing == 0 && playback_stack == nullptr; }));
    picture* distorted = doc->current_layer;
    ASSERT_NE(distorted, nullptr);
    EXPECT_NE(distorted, layer) << "the distorted layer took the old one's place";
    EXPECT_EQ(annotation_count(distorted), 1u) << "the annotation is on the current layer";
    // Left of the trapezium's narrow end the layer covers; beyond its slanted edges it does not.
    EXPECT_EQ(get_composite_pixel(doc, 110, 120) & 0xFFFFFFu, 0xD02020u);
    EXPECT_EQ(get_composite_pixel(doc, 290, 70) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(get_composite_pixel(doc, 290, 170) & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(get_composite_pixel(doc, 290, 120) & 0xFFFFFFu, 0xD02020u);
    p.run_until([] { return first_window_needing_update() == nullptr; });

    // The annotation's line and label show beside the layer, and Hide Annotations takes them away.
    const RECT label{canvas_rect.left + 320, canvas_rect.top + 30, canvas_rect.left + 400,
                     canvas_rect.top + 110};
    ASSERT_TRUE(p.drive(
        [&](effect_run& run) {
            const auto ink = [&](const x_screen::screen& s) {
                return s.share(label, [](uint32_t px) { return px != 0xFFFFFF; });
            };
            if (!run.wait_for([&](const x_screen::screen& s) { return ink(s) > 0.01; })) {
                run.write("effects/scripts_xvfb-no-annotation.png");
                return false;
            }
            if (!run.write("effects/scripts_xvfb.png")) return false;
            // The bar's layout was taken before the item's text followed the setting.
            return (run.choose(p.bar, "Canvas > Hide Annotations") ||
                    run.choose(p.bar, "Canvas > Show Annotations")) &&
                   run.wait_for([&](const x_screen::screen& s) { return ink(s) == 0; });
        },
        &why))
        << why;
    EXPECT_EQ(annotations_shown, 0);
}

TEST(CloneScriptsXvfb, ScriptDistortsTheLayerAndAnnotates) {
    effect_dialog_run::program_on_x("CloneScriptsXvfbScenario", "ScriptDistortsTheLayerAndAnnotates");
}

} // namespace clone_scripts_xvfb_test
