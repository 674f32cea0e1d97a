// Fade: the newest step's change taken back by 0, 50 and 100 percent against the blend computed here,
// on the canvas (its selection byte kept) and on a layer (its transparency blended too); undo afterwards
// gives back the state before the faded change; nothing to fade changes and records nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Color/current_colors.h"
#include "tone_fixture.h"

namespace fade_test {

using tone_fixture::channel;
using tone_fixture::pixel_of;
using tone_fixture::pixels_of;

// One channel moved from a toward b by the 16-bit weight w, as the colour blends round it.
int toward(int a, int b, uint32_t w) {
    return (a + ((int(w >> 1) * (b - a) + 0x3FFF) >> 15)) & 0xFF;
}

uint32_t weight_of(int amount) {
    return uint32_t(amount / 100.0 * 65535 + 0.5);
}

class Fade : public tone_fixture::ToneDocument {};

TEST_F(Fade, WeightsOfTheAmount) {
    EXPECT_EQ(fade_weight(0), 0u);
    EXPECT_EQ(fade_weight(0.5), 32768u);
    EXPECT_EQ(fade_weight(1.0), 65535u);
    EXPECT_EQ(toward(0, 255, 32768), 127) << "black half way to white";
    EXPECT_EQ(toward(0, 255, 65535), 255);
}

// A fill of the canvas, then fade at 0, 50 and 100: each pixel moves from the fill back toward the picture.
TEST_F(Fade, TheCanvasFadesTowardTheStateBeforeTheStep) {
    const Rect all{0, 0, kHeight, kWidth};
    const std::vector<uint32_t> original = pixels_of(c_, all);
    set_primary_and_secondary_colors(0x00FF0000u, 0);
    for (int amount : {0, 50, 100}) {
        SCOPED_TRACE(amount);
        ASSERT_TRUE(play("opac_fill_3 with 0 opacity 1\n"));
        const std::vector<uint32_t> filled = pixels_of(c_, all);
        const size_t steps = undo_step_count(c_);
        const int16_t id = scripts_.compile("fade " + std::to_string(amount) + "\n");
        const int16_t recorded = scripts_.recorded([&] { ASSERT_TRUE(scripts_.play(id)); });
        EXPECT_EQ(scripts_.printed(recorded), "fade " + std::to_string(amount) + "\n");
        EXPECT_EQ(undo_step_count(c_), steps) << "fade opens no step of its own";
        const std::vector<uint32_t> faded = pixels_of(c_, all);
        const uint32_t w = weight_of(amount);
        for (size_t i = 0; i < faded.size(); ++i) {
            ASSERT_EQ(faded[i] >> 24, filled[i] >> 24) << "the selection byte is kept";
            for (int shift : {0, 8, 16})
                ASSERT_EQ(channel(faded[i], shift),
                          toward(channel(filled[i], shift), channel(original[i], shift), w))
                    << i;
        }
        if (amount == 100) {
            EXPECT_EQ(faded, original);
        }
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(pixels_of(c_, all), original) << "undo gives back the state before the faded change";
    }
}

// On a layer the transparency is blended too; fading twice blends the faded pixels again.
TEST_F(Fade, ALayerFadesItsTransparencyTooAndTwiceFadesFurther) {
    const Rect r{4, 4, 30, 36};
    picture* layer = add_layer(r, [](int x, int) { return (x < 16 ? 0u : 0xFF000000u) | uint32_t(x * 5); });
    ASSERT_NE(layer, nullptr);
    const Rect in_layer{int16_t(r.top - layer->origin_v), int16_t(r.left - layer->origin_h),
                        int16_t(r.bottom - layer->origin_v), int16_t(r.right - layer->origin_h)};
    const std::vector<uint32_t> original = pixels_of(layer, in_layer);
    set_primary_and_secondary_colors(0x0000FF00u, 0);
    ASSERT_TRUE(play("opac_fill_3 with 0 opacity 1\n"));
    const std::vector<uint32_t> filled = pixels_of(layer, in_layer);
    ASSERT_NE(filled, original);
    ASSERT_TRUE(play("fade 50\nfade 50\n"));
    const std::vector<uint32_t> faded = pixels_of(layer, in_layer);
    const uint32_t w = weight_of(50);
    for (size_t i = 0; i < faded.size(); ++i)
        for (int shift : {0, 8, 16, 24}) {
            const int once = toward(channel(filled[i], shift), channel(original[i], shift), w);
            ASSERT_EQ(channel(faded[i], shift), toward(once, channel(original[i], shift), w))
                << i << " " << shift;
        }
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(pixels_of(layer, in_layer), original);
}

// With no step, or a step of another kind, a played fade changes nothing and records nothing.
TEST_F(Fade, NothingToFadeChangesNothing) {
    const std::vector<uint32_t> before = pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    const int16_t id = scripts_.compile("fade 50\n");
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
    EXPECT_EQ(pixels_of(c_, Rect{0, 0, kHeight, kWidth}), before);
    Rect area{};
    EXPECT_FALSE(fade_area(&area));
}

// The area the step changed, in document coordinates: its tiles, cut to the canvas.
TEST_F(Fade, TheAreaIsWhatTheStepChanged) {
    set_primary_and_secondary_colors(0x00FF0000u, 0);
    ASSERT_TRUE(play("opac_fill_3 with 0 opacity 1\n"));
    Rect area{};
    ASSERT_TRUE(fade_area(&area));
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.bottom, kHeight);
    EXPECT_EQ(area.right, kWidth);
}

} // namespace fade_test
