// Wet paint as a person meets it: the Grainy Wet Paint variant chosen in the Brushes card lays a stroke
// that shows on a new picture; Canvas > Dry leaves it as it shows; saved, closed and opened again, the
// picture shows the same stroke.
#include <gtest/gtest.h>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// The Wet Paint category's variants as the picker lists them.
constexpr int kGrainyWetPaint = 0;

TEST(Acceptance, AWetPaintStrokeShowsDriesAsItShowsAndReopens) {
    session s("wet-paint");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    choose_tool(s, kBrush);
    card_bar card{};
    ASSERT_TRUE(brushes_card(s, &card)) << "no Brushes card";
    ASSERT_TRUE(pick_variant(s, card, category_row::wet_paint, kGrainyWetPaint, "wet-paint-not-chosen"))
        << "the Grainy Wet Paint variant could not be chosen";
    s.write("chosen");
    ASSERT_TRUE(paint_stroke(s, canvas, 0.4, 0.6)) << "the wet paint does not show along the drag";
    s.hand().move(canvas.right + 60, canvas.bottom + 60);
    const x_screen::screen wet = s.settle();
    s.write("wet");

    ASSERT_TRUE(s.choose_path("Canvas > Dry")) << s.last_error();
    const x_screen::screen dried = s.settle();
    s.write("dried");
    EXPECT_GT(share_same(dried, wet, canvas), 0.99) << "drying the wet paint changed how it shows";
    EXPECT_TRUE(save_close_open(s, dried, canvas, "wet-paint.rif"));
    s.write("reopened");
    quit_without_saving(s);
}

} // namespace
