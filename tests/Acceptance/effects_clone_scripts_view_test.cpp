// Three more areas of effects used as a person uses them, each picture saved in the program's own format,
// closed and opened again, showing as it was saved:
// - clone: a picture with a stroke on its canvas and one on a layer; File > Clone opens a picture of its
//   composite; a stroke painted on the clone; File > Quick Clone of the reopened clone opens a clear one
//   with the tracing paper showing it;
// - scripts: a text script of "distort" and "annotation" commands imported through File > Scripts >
//   Playback Script... and played from the Scripts card on a picture with a painted layer: the layer is
//   squeezed into a trapezium and the annotation's line and label show; Canvas > Hide Annotations takes
//   them away, and in the picture saved and opened again Show Annotations brings them back;
// - view: two layers each with a stroke, Layers > Select All Layers, Effects > Objects > Align by their
//   left edges; with the grid shown, View > Snap to Grid toggled, its menu mark following; Canvas > Show
//   Annotations toggled; View > Zoom In and the grabber: a drag moves the view, a quick click centres it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"
#include "support/effect_dialog_run.h"

namespace effects_more_areas_test {

using namespace acceptance;
using effect_dialog_run::dialog_place;
using effect_dialog_run::effect_run;

TEST(Acceptance, CloneOfALayeredPicturePaintedSavedReopenedAndQuickCloned) {
    session s("effects-clone");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT source{};
    ASSERT_TRUE(new_picture(s, &source));
    ASSERT_TRUE(paint_stroke(s, source, 0.3, 0.4)) << "the stroke on the canvas does not show";
    card_bar layers{};
    ASSERT_TRUE(open_layers_card(s, &layers));
    ASSERT_TRUE(new_layer(s, layers));
    ASSERT_TRUE(paint_stroke(s, source, 0.7, 0.6)) << "the stroke on the layer does not show";
    const x_screen::screen layered = s.settle();
    s.write("layered");

    // The clone shows the composite of both in a window of its own, at the picture's place: its title
    // bar names it.
    ASSERT_TRUE(s.choose("File", "Clone")) << s.last_error();
    const RECT title{source.left, source.top - 18, source.right, source.top - 2};
    const bool cloned = s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, layered, title) < 0.999 &&
               (share_same(sc, layered, source) > 0.999 || same_picture_elsewhere(sc, layered, source));
    });
    s.settle();
    s.write("cloned");
    ASSERT_TRUE(cloned) << "File > Clone opened no window showing the picture";
    // Where the clone shows: over the picture, or found again where it opened elsewhere.
    RECT clone = source;
    if (share_same(s.shown(), layered, source) <= 0.999) ASSERT_TRUE(find_canvas(s.shown(), &clone));
    const x_screen::screen clone_shown = s.settle();

    // The picture cloned is closed unsaved (Window > Documents > Next Document brings it to the front):
    // the clone stays, a picture of its own.
    ASSERT_TRUE(s.choose_path("Window > Documents > Next Document")) << s.last_error();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return share_same(sc, clone_shown, title) < 0.999;
    })) << "the picture did not come to the front";
    const x_screen::screen source_front = s.settle();
    ASSERT_TRUE(s.choose("File", "Close")) << s.last_error();
    RECT question{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return new_caption(source_front, sc, &question);
    })) << "closing the changed picture asked nothing";
    s.settle();
    s.write("close-question");
    // Don't Save: the first of the question's three buttons at its foot.
    s.hand().click(question.left + 171, question.top + 134);
    ASSERT_TRUE(wait_same(s, clone_shown, clone, "clone-not-left"))
        << "the clone does not show once the picture closed";

    ASSERT_TRUE(paint_stroke(s, clone, 0.2, 0.8, 0.5, 0.5)) << "the stroke on the clone does not show";
    const x_screen::screen painted_clone = s.settle();
    s.write("painted");

    EXPECT_TRUE(save_close_open(s, painted_clone, clone, "effects-clone.rif"));
    EXPECT_TRUE(std::filesystem::exists(s.program().home() + "/effects-clone.rif"))
        << "the clone was not saved";

    // Quick Clone with a new user's options: a clear picture, the tracing paper showing the reopened clone
    // pale: no dark stroke left, pale ones where they were.
    RECT reopened = clone;
    if (share_same(s.shown(), painted_clone, clone) <= 0.999) ASSERT_TRUE(find_canvas(s.shown(), &reopened));
    const x_screen::screen before_quick = s.settle();
    ASSERT_TRUE(s.choose("File", "Quick Clone")) << s.last_error();
    const auto traced = [&](const x_screen::screen& sc) {
        int dark = 0, pale = 0;
        for (int y = reopened.top; y < reopened.bottom; ++y)
            for (int x = reopened.left; x < reopened.right; ++x) {
                const uint32_t p = sc.at(x, y), was = before_quick.at(x, y);
                const bool stroke = channel(was, 0) < 0xC0;
                dark += stroke && channel(p, 0) < 0xC0;
                pale += stroke && channel(p, 0) >= 0xC0 && p != 0xFFFFFF;
            }
        return dark < 10 && pale > 100;
    };
    const bool quick = s.wait_for(traced);
    s.settle();
    s.write("quick-clone");
    EXPECT_TRUE(quick) << "Quick Clone showed no tracing paper of the clone";
    quit_without_saving(s);
}

// ---- scripts ----

// The script a person has in a text file: the current layer squeezed into a trapezium at its top-left
// corner, then an annotation on the paper.
constexpr const char* kDistortAndAnnotate =
    "distort top 0 left 0 bottom 100 right 100\n"
    "quad1 p0X 0 p0Y 0 p1X 240 p1Y 60 p2X 240 p2Y 160 p3X 0 p3Y 220\n"
    "quad2 p01X 120 p01Y 30 p12X 240 p12Y 110 p23X 120 p23Y 190 p30X 0 p30Y 110\n"
    "annotation source x 300 y 40 dest x 330 y 80\n";

// Canvas > Hide Annotations or Show Annotations: one row, which the bar's layout names by the text it had
// when it was taken.
bool toggle_annotations(session& s) {
    return s.choose("Canvas", "Hide Annotations") || s.choose("Canvas", "Show Annotations");
}

TEST(Acceptance, ScriptOfDistortAndAnnotationImportedPlayedSavedAndReopened) {
    session s("effects-scripts");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    std::ofstream(s.program().home() + "/areas.txt") << kDistortAndAnnotate;
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    card_bar layers{};
    ASSERT_TRUE(open_layers_card(s, &layers));
    ASSERT_TRUE(new_layer(s, layers));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.3, 0.7)) << "the stroke on the layer does not show";
    card_bar scripts{};
    ASSERT_TRUE(show_scripts_card(s, &scripts));
    const x_screen::screen before_play = s.settle();
    s.write("painted");

    // The text script imported through the script chooser under a name of its own.
    ASSERT_TRUE(import_script(s, before_play, "areas.txt", "Areas"));

    // Played from the card: the layer's stroke squeezed, the annotation drawn.
    ASSERT_TRUE(wait_same(s, before_play, canvas, "chooser-left")) << "the chooser left the canvas changed";
    ASSERT_TRUE(play_first_script(s, scripts));
    ASSERT_TRUE(wait_changed(s, before_play, canvas, "not-played")) << "the played script changed nothing";
    // The script ends once the annotation shows beside the stroke, in the paper's top right.
    const RECT label{canvas.left + 290, canvas.top + 30, canvas.left + 400, canvas.top + 100};
    const bool annotated = s.wait_for([&](const x_screen::screen& sc) { return painted(sc, label) > 40; });
    if (!annotated) s.write("no-annotation");
    ASSERT_TRUE(annotated) << "no annotation shows";
    const x_screen::screen played = s.settle();
    s.write("played");
    // The stroke's lower right end has left where it was painted: the layer is in the trapezium now.
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    const RECT stroke_end{canvas.left + w * 3 / 4, canvas.top + h * 13 / 20, canvas.left + w * 17 / 20,
                          canvas.top + h * 3 / 4};
    EXPECT_GT(painted(before_play, stroke_end), 20);
    EXPECT_LT(painted(played, stroke_end), 3) << "the layer was not distorted";

    ASSERT_TRUE(toggle_annotations(s)) << s.last_error();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return painted(sc, label) < 10; }))
        << "Hide Annotations left the annotation on the canvas";
    const x_screen::screen hidden = s.settle();
    s.write("hidden");

    // Saved with the annotations hidden (the label of the one added last shows inverted only until the
    // picture closes), closed and opened again: the distorted layer as it was, and Show Annotations
    // brings the annotation kept in the file.
    EXPECT_TRUE(save_close_open(s, hidden, canvas, "effects-scripts.rif"));
    ASSERT_TRUE(toggle_annotations(s)) << s.last_error();
    const bool kept = s.wait_for([&](const x_screen::screen& sc) { return painted(sc, label) > 40; });
    s.settle();
    s.write("reopened-annotation");
    EXPECT_TRUE(kept) << "the reopened picture shows no annotation";
    quit_without_saving(s);
}

// ---- view ----

// The row of a top-level menu as the screen shows it with the menu open (written as the step), then the
// menu closed with Escape: its pixels, its mark and its text; false when the menu does not open.
bool menu_row(session& s, const std::string& title, const std::string& item, const char* step,
              std::vector<uint32_t>* pixels) {
    std::string why;
    program_layout layout;
    if (!learn_program_layout(&layout, &why)) return false;
    for (const menu_on_screen::menu_entry& m : layout.bar) {
        if (m.title != title) continue;
        const int index = menu_on_screen::row_starting(m.rows, item);
        if (index < 0) return false;
        const RECT& t = m.title_rect;
        s.hand().click((t.left + t.right) / 2, (t.top + t.bottom) / 2);
        RECT drop{};
        const bool open = s.wait_for([&](const x_screen::screen& sc) {
            return menu_on_screen::find_drop(sc, t, x_screen::rgb_of(COLOR_MENU),
                                             x_screen::rgb_of(COLOR_3DDKSHADOW), &drop);
        });
        if (!open) return false;
        const x_screen::screen& shown = s.settle();
        s.write(step);
        const int top = drop.top + m.rows[size_t(index)].top;
        pixels->clear();
        for (int y = top; y < top + frame_menu_items::kItemHeight; ++y)
            for (int x = drop.left + 2; x < drop.right - 2; ++x)
                pixels->push_back(shown.at(x, y));
        s.hand().key("Escape");
        return s.wait_for([&](const x_screen::screen& sc) {
            return !menu_on_screen::find_drop(sc, t, x_screen::rgb_of(COLOR_MENU),
                                              x_screen::rgb_of(COLOR_3DDKSHADOW), &drop);
        });
    }
    return false;
}

// How many columns of the rectangle hold paint: where strokes stand across it.
std::vector<int> painted_columns(const x_screen::screen& s, const RECT& r) {
    std::vector<int> out;
    for (int x = r.left; x < r.right; ++x) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            n += s.at(x, y) != 0xFFFFFF;
        out.push_back(n);
    }
    return out;
}

// The first column of the rectangle with paint, from its left; -1 when there is none.
int first_painted(const x_screen::screen& s, const RECT& r) {
    const std::vector<int> columns = painted_columns(s, r);
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] > 0) return int(i);
    return -1;
}

TEST(Acceptance, ViewAlignSnapAnnotationsAndGrabberSavedAndReopened) {
    session s("effects-view");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    card_bar layers{};
    ASSERT_TRUE(open_layers_card(s, &layers));
    // Two layers, a stroke on each, the second further right.
    ASSERT_TRUE(new_layer(s, layers));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.25, 0.3, 0.15, 0.45)) << "the first layer's stroke does not show";
    ASSERT_TRUE(new_layer(s, layers));
    ASSERT_TRUE(paint_stroke(s, canvas, 0.7, 0.75, 0.5, 0.85)) << "the second layer's stroke does not show";
    const x_screen::screen two = s.settle();
    s.write("two-layers");
    const int h = canvas.bottom - canvas.top;
    const RECT upper{canvas.left, canvas.top, canvas.right, canvas.top + h / 2},
        lower{canvas.left, canvas.top + h / 2, canvas.right, canvas.bottom};
    const int upper_left = first_painted(two, upper), lower_left = first_painted(two, lower);
    ASSERT_GT(lower_left, upper_left + 50);

    // Both selected, aligned by their left edges, not moved down.
    ASSERT_TRUE(s.choose("Layers", "Select All Layers")) << s.last_error();
    s.settle();
    effect_run run(s.hand());
    const x_screen::screen selected = s.settle();
    ASSERT_TRUE(s.choose_path("Effects > Objects > Align")) << s.last_error();
    dialog_place align;
    ASSERT_TRUE(wait_dialog(s, run, selected, 319, "align", &align));
    ASSERT_TRUE(run.click_item(align, 4) && run.click_item(align, 12)) << run.why();
    run.settle();
    s.settle();
    s.write("align");
    ASSERT_TRUE(run.press(align, effect_dialog_run::kOk)) << run.why();
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
        return std::abs(first_painted(sc, lower) - first_painted(sc, upper)) <= 2;
    })) << "the strokes' left ends are not in line: "
        << first_painted(s.shown(), upper) << " and " << first_painted(s.shown(), lower);
    const x_screen::screen aligned = s.settle();
    s.write("aligned");
    EXPECT_NEAR(first_painted(aligned, upper), upper_left, 2) << "the left-most stroke stays";

    // Snap to Grid, offered while the grid shows: its mark changes with each choice and comes back with the
    // second; the grid hidden again leaves the picture as it was.
    ASSERT_TRUE(s.choose("View", "Show Grid")) << s.last_error();
    ASSERT_TRUE(wait_changed(s, aligned, canvas, "no-grid")) << "Show Grid showed no grid";
    s.settle();
    s.write("grid");
    std::vector<uint32_t> at_start, toggled, again;
    ASSERT_TRUE(menu_row(s, "View", "Snap to Grid", "snap-start", &at_start)) << "no View menu on the screen";
    ASSERT_TRUE(s.choose("View", "Snap to Grid")) << s.last_error();
    ASSERT_TRUE(menu_row(s, "View", "Snap to Grid", "snap-toggled", &toggled));
    EXPECT_NE(toggled, at_start) << "the Snap to Grid mark did not change";
    ASSERT_TRUE(s.choose("View", "Snap to Grid")) << s.last_error();
    ASSERT_TRUE(menu_row(s, "View", "Snap to Grid", "snap-again", &again));
    EXPECT_EQ(again, at_start) << "the second choice did not give the first mark back";
    ASSERT_TRUE(s.choose("View", "Show Grid")) << s.last_error();
    ASSERT_TRUE(wait_same(s, aligned, canvas, "grid-left")) << "the grid stayed on the canvas";

    // Canvas > Show Annotations: its text follows the setting, and the canvas (no annotation here) keeps
    // what it shows. The bar's layout was taken before the text followed the setting.
    std::vector<uint32_t> shown_row, hidden_row;
    ASSERT_TRUE(menu_row(s, "Canvas", "Show Annotations", "annotations-shown", &shown_row));
    ASSERT_TRUE(toggle_annotations(s)) << s.last_error();
    ASSERT_TRUE(menu_row(s, "Canvas", "Show Annotations", "annotations-hidden", &hidden_row));
    EXPECT_NE(hidden_row, shown_row) << "the item reads the same with the annotations hidden";
    ASSERT_TRUE(toggle_annotations(s)) << s.last_error();
    ASSERT_TRUE(wait_same(s, aligned, canvas, "annotations-toggled"));

    // The grabber on the zoomed picture: a drag moves the view with the hand, a quick click centres it.
    ASSERT_TRUE(s.choose("View", "Zoom In")) << s.last_error();
    ASSERT_TRUE(wait_changed(s, aligned, canvas, "not-zoomed")) << "Zoom In changed nothing";
    const x_screen::screen zoomed = s.settle();
    s.write("zoomed");
    choose_tool(s, kGrabber);
    const int mid_x = (canvas.left + canvas.right) / 2, mid_y = (canvas.top + canvas.bottom) / 2;
    s.hand().drag(mid_x, mid_y, mid_x + 60, mid_y + 40, 12);
    ASSERT_TRUE(wait_changed(s, zoomed, canvas, "not-grabbed")) << "the grabber's drag did not move the view";
    const x_screen::screen grabbed = s.settle();
    s.write("grabbed");
    s.hand().click(mid_x, mid_y);
    ASSERT_TRUE(wait_same(s, zoomed, canvas, "not-centred")) << "the quick click did not centre the view";
    s.write("centred");
    ASSERT_TRUE(s.choose("View", "Actual Size")) << s.last_error();
    ASSERT_TRUE(wait_same(s, aligned, canvas, "not-actual-size"))
        << "Actual Size did not show the picture whole";

    EXPECT_TRUE(save_close_open(s, aligned, canvas, "effects-view.rif"));
    quit_without_saving(s);
}

} // namespace effects_more_areas_test
