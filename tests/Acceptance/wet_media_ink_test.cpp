// Liquid ink as a person meets it: the camel hair and flat ink variants chosen in the Brushes card paint
// strokes of ink on a new picture (the first stroke makes the liquid ink layer), and one undo takes the
// last stroke away.
#include <gtest/gtest.h>

#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace {

using namespace acceptance;

// The Liquid Ink category's variants as the picker lists them.
constexpr int kInkCamel = 1, kInkFlat = 2;

TEST(Acceptance, LiquidInkCamelHairAndFlatStrokesShowSolidInk) {
    session s("wet-liquid-ink");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    ASSERT_TRUE(start_to_palettes(s));
    RECT canvas{};
    ASSERT_TRUE(new_picture(s, &canvas));
    const int w = canvas.right - canvas.left, h = canvas.bottom - canvas.top;
    choose_tool(s, kBrush);
    card_bar card{};
    ASSERT_TRUE(brushes_card(s, &card)) << "no Brushes card";

    const struct {
        int variant;
        const char* name;
        double at;
    } strokes[] = {{kInkCamel, "camel", 0.3}, {kInkFlat, "flat", 0.65}};
    RECT last_band{};
    for (const auto& k : strokes) {
        SCOPED_TRACE(k.name);
        ASSERT_TRUE(pick_variant(s, card, category_row::liquid_ink, k.variant, k.name))
            << "the ink variant could not be chosen";
        s.write(std::string(k.name) + "-chosen");
        const int y = canvas.top + int(h * k.at);
        s.hand().drag(canvas.left + w / 6, y, canvas.right - w / 6, y, 30);
        s.hand().move(canvas.right + 60, canvas.bottom + 60);
        last_band = RECT{canvas.left + w / 5, y - 2, canvas.right - w / 5, y + 3};
        ASSERT_TRUE(s.wait_for([&](const x_screen::screen& sc) {
            return painted(sc, last_band) > 0.8 * (last_band.right - last_band.left) * 5;
        })) << "the ink stroke does not show along the drag";
        s.write(k.name);
    }
    s.hand().key("z", x_input::control);
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& sc) { return painted(sc, last_band) == 0; }))
        << "undo left the last stroke";
    s.write("undone");
    quit_without_saving(s);
}

} // namespace
