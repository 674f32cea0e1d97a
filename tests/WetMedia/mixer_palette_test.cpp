// The mixer palette's controls: the swatches (drawing, choosing, storing the edited colour), the brush
// size and its script value, the commands' flags, and a picture of the palette's pad and swatches after
// real strokes, written as mixer_palette.png in the build folder for a person to look at.
#include <string>
#include <vector>

#include "Color/current_colors.h"
#include "Platform/Display/headless_presenter.h"
#include "mixer_test_support.h"
#include "support/damaged_bytes.h"
#include "support/layer_script_support.h"
#include "support/token_bytes.h"

namespace {

using mixertest::MixerPadTest;

// Swatches, the chosen swatch and the brush size are globals that the pad's own reset does not
// cover in full, so this fixture puts them back as well. Without it, a colour stored or a swatch
// chosen in one test would show up in the next.
class MixerPalette : public MixerPadTest {
  protected:
    void SetUp() override {
        MixerPadTest::SetUp();
        reset_mixer_swatches();
        current_mixer_swatch = -1;
    }
    void TearDown() override {
        reset_mixer_swatches();
        current_mixer_swatch = -1;
        // The size is 16.16 fixed point, so 0x180000 is 24.0, the size fresh tools are given.
        // Assigning the variable alone leaves the tools as they were; apply_mixer_brush_size hands
        // it on to them.
        mixer_brush_size = 0x180000;
        apply_mixer_brush_size();
        MixerPadTest::TearDown();
    }
};

// The frame is two pixels wide: in the 10 by 8 swatch, columns 2 to 7 and rows 2 to 5 keep the
// colour. Its colour flips the top bit of each channel, so 0xFAF003 ^ 0x808080 gives 0x7A7083.
TEST_F(MixerPalette, SelectedSwatchIsFramedInItsInvertedHighBits) {
    std::vector<uint32_t> px(10 * 8);
    draw_mixer_swatch_pixels(px.data(), 10, 8, 2);
    for (uint32_t p : px)
        EXPECT_EQ(p, 0xFAF003u) << "unselected: the colour throughout";
    // The return value is the swatch chosen before this call, here -1 for none.
    EXPECT_EQ(select_mixer_swatch(2), -1);
    draw_mixer_swatch_pixels(px.data(), 10, 8, 2);
    struct at {
        int x, y;
        uint32_t colour;
    };
    for (const at a : {at{0, 0, 0x7A7083}, at{1, 1, 0x7A7083}, at{9, 7, 0x7A7083}, at{2, 2, 0xFAF003},
                       at{7, 5, 0xFAF003}, at{8, 4, 0x7A7083}, at{4, 6, 0x7A7083}}) {
        SCOPED_TRACE(a.x * 100 + a.y);
        EXPECT_EQ(px[size_t(a.y) * 10 + a.x], a.colour);
    }
    // Indices run from 0 to 10. A refused index still returns the current choice and leaves it
    // standing.
    EXPECT_EQ(select_mixer_swatch(11), 2) << "beyond the eleventh: nothing chosen";
    EXPECT_EQ(current_mixer_swatch, 2);
}

TEST_F(MixerPalette, SwatchPressesTakeOrStoreTheEditedColour) {
    struct row {
        const char* text;
        uint16_t modifiers;
        int32_t index;
        uint32_t swatch, edited;
    };
    // A colour that none of the rows expects, so the first press has to change it to pass.
    set_current_color(0x010203, false);
    const row rows[] = {
        {"Compute Mixer Swatch 3", 0, 2, 0xFAF003, 0xFAF003},     // a press: the swatch's colour is edited
        {"Compute Mixer Swatch 11", 0, 10, 0xFFFFFF, 0xFFFFFF},   // "11" before "1"
        {"Compute Mixer Swatch 4", 0x100, 3, 0xFFFFFF, 0xFFFFFF}, // Ctrl: the edited colour is stored
    };
    // The rows depend on their order: the Ctrl press on swatch 4 stores the white that the press
    // on swatch 11 has just made the edited colour. Only storing marks the mixer as modified,
    // which is why the flag is cleared for each row.
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        mixer_modified = 0;
        mixer_swatch_click_named(r.text, r.modifiers);
        EXPECT_EQ(current_mixer_swatch, r.index);
        EXPECT_EQ(get_mixer_swatch(r.index), r.swatch);
        EXPECT_EQ(*paint_colors.edited & 0xFFFFFF, r.edited);
        EXPECT_EQ(mixer_modified, r.modifiers ? 1 : 0);
    }
    // A swatch chosen after a stroke loaded the brush's pick-up strip: the strip gives way to the colour.
    set_pickup_valid(1);
    mixer_swatch_click_named("Compute Mixer Swatch 4", 0x100);
    EXPECT_EQ(pickup_colors_valid(), 1) << "storing a swatch changes no brush";
    mixer_swatch_click_named("Compute Mixer Swatch 3", 0);
    EXPECT_EQ(pickup_colors_valid(), 0) << "the chosen colour is the next stroke's";
    mixer_swatch_click_named("Compute Mixer Swatch", 0);
    EXPECT_EQ(current_mixer_swatch, 2) << "a text naming no swatch does nothing";
    // An index outside the swatches reads as opaque black.
    EXPECT_EQ(get_mixer_swatch(-1), 0xFF000000u);
}

TEST_F(MixerPalette, BrushSizeReachesBothTools) {
    // 0x280000 / 0x10000 is 40.0. The setter both stores the size and passes it to the tools,
    // while the lines below do those two steps separately with 0x8000, a half.
    set_mixer_brush_size(0x280000);
    EXPECT_EQ(g_mixer_pad.oil_paint_tool.GetBrushSize(), 40.0f);
    EXPECT_EQ(g_mixer_pad.smear_tool.GetBrushSize(), 40.0f);
    mixer_brush_size = 0x8000;
    apply_mixer_brush_size();
    EXPECT_EQ(g_mixer_pad.smear_tool.GetBrushSize(), 0.5f);
}

TEST_F(MixerPalette, ToolOptionTogglesBothToolsTogether) {
    toggle_mixer_tools_option();
    EXPECT_EQ(g_mixer_pad.oil_paint_tool.GetOption(), 1);
    EXPECT_EQ(g_mixer_pad.smear_tool.GetOption(), 1);
    toggle_mixer_tools_option();
    EXPECT_EQ(g_mixer_pad.oil_paint_tool.GetOption(), 0);
}

// Strokes of both tools and colours from the swatches, the pad shown at half size with the swatch row
// under it.
TEST_F(MixerPalette, PaletteAfterStrokesLooksAsPainted) {
    auto stroke = [](CColorMixToolBase& tool, mixer_vec a, mixer_vec b) {
        mixer_point p{a.x, a.y};
        // The catch-up has to come before BeginStroke: the tool still stands where its last stroke
        // ended, and the next one starts elsewhere.
        ASSERT_EQ(catch_up_mixer_tool(tool, p), mixer_ok);
        ASSERT_EQ(tool.BeginStroke(nullptr, g_mixer_pad, p), mixer_ok);
        for (int i = 1; i <= 60; ++i) {
            p.x = a.x + (b.x - a.x) * float(i) / 60.0f;
            p.y = a.y + (b.y - a.y) * float(i) / 60.0f;
            ASSERT_EQ(tool.ContinueStroke(nullptr, g_mixer_pad, p), mixer_ok);
        }
        ASSERT_EQ(tool.EndStroke(nullptr, g_mixer_pad, p), mixer_ok);
    };
    set_mixer_brush_size(0x300000);
    const mixer_vec starts[] = {{100, 200}, {100, 320}, {100, 440}, {100, 560}};
    for (int i = 0; i < 4; ++i) {
        // The number alone picks the swatch, so the shorter text works too. The loop presses
        // swatches 1, 3, 5 and 7, and each press sets the colour for the stroke after it.
        mixer_swatch_click_named(("Swatch " + std::to_string(i * 2 + 1)).c_str(), 0);
        stroke(g_mixer_pad.oil_paint_tool, starts[i], {700, starts[i].y});
    }
    // Two smears cross all four oil strokes, one downwards at column 400 and one upwards at column
    // 250.
    stroke(g_mixer_pad.smear_tool, {400, 120}, {400, 700});
    stroke(g_mixer_pad.smear_tool, {250, 700}, {250, 120});
    EXPECT_NE(g_mixer_pad.at(200, 400), 0u);

    // Pad and sheet are equally wide, so the pad's picture fills the first 400 rows of the sheet
    // without a gap and the swatch row starts right below it.
    constexpr int kPad = 400, kSwatch = 36, kWidth = kPad, kHeight = kPad + kSwatch;
    std::vector<uint32_t> sheet(size_t(kWidth) * kHeight, 0xFF000000);
    mixer_view_target target{sheet.data(), kPad, kPad, Rect{0, 0, kPad, kPad}};
    // At scale 0.5 the whole 800 pixel pad fits the 400 pixel square.
    set_mixer_view(0.5f, 0.5f, 0.5f, 0xFFFFFFFB, 0);
    g_mixer_pad.needs_redraw = 1;
    ASSERT_EQ(draw_mixer_pad_into(target, nullptr, nullptr), mixer_ok);
    select_mixer_swatch(4);
    std::vector<uint32_t> swatch(size_t(kSwatch) * kSwatch);
    // Each swatch is drawn into its own small buffer and then copied into place. Eleven swatches
    // of 36 take 396 columns, so the last four stay black.
    for (int s = 0; s < kMixerSwatches; ++s) {
        draw_mixer_swatch_pixels(swatch.data(), kSwatch, kSwatch, s);
        for (int y = 0; y < kSwatch; ++y)
            for (int x = 0; x < kSwatch && s * kSwatch + x < kWidth; ++x)
                sheet[size_t(kPad + y) * kWidth + s * kSwatch + x] =
                    0xFF000000u | swatch[size_t(y) * kSwatch + x];
    }
    for (uint32_t& p : sheet)
        p |= 0xFF000000u;
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/mixer_palette.png";
    ASSERT_TRUE(display::write_png_file(path, sheet.data(), kWidth, kHeight, kWidth));
}

} // namespace

namespace {

using namespace token_bytes;

// Builds the expected token by hand, so that the recorder is checked against fixed bytes and not
// against its own output. Only slot and value vary.
bytes long_value_token(uint16_t slot, int32_t value) {
    return be16(5) + be16(slot) + be32(12) + be32(value);
}

class MixerBrushSizeScript : public MixerPalette {
  protected:
    void SetUp() override {
        MixerPalette::SetUp();
        scripts_.start("mixer_scripts");
    }
    void TearDown() override {
        scripts_.stop();
        MixerPalette::TearDown();
    }
    pictest::layer_scripts scripts_;
};

TEST_F(MixerBrushSizeScript, RecordedSizePrintsCompilesAndPlaysBack) {
    const int16_t id = scripts_.recorded([] {
        set_mixer_brush_size(0x280000);
        record_mixer_brush_size();
    });
    ASSERT_EQ(scripts_.bytes_of(id), long_value_token(165, 0x280000));
    const std::string text = scripts_.printed(id);
    ASSERT_EQ(text.rfind("mixer_brush_size_slider", 0), 0u) << text;

    // Moves the size away from the recorded one, so that 40.0 afterwards can only come from the
    // playback.
    set_mixer_brush_size(0x180000);
    bytes recorded;
    ASSERT_TRUE(scripts_.play_line(text, &recorded));
    EXPECT_EQ(mixer_brush_size, 0x280000);
    EXPECT_EQ(g_mixer_pad.oil_paint_tool.GetBrushSize(), 40.0f);
    EXPECT_EQ(recorded, long_value_token(165, 0x280000)) << "played, it is recorded again";
}

TEST_F(MixerBrushSizeScript, DamagedTokensAreRefusedAndChangeNothing) {
    const bytes good = long_value_token(165, 0x100000);
    int16_t next = 900;
    for (const damaged_bytes::copy& c : damaged_bytes::cuts_and_changes(good, 40, 165, 4)) {
        SCOPED_TRACE(c.what);
        // Reset for each copy, because one that did play may have left another size. The good
        // token's 0x100000 differs from this value, so a refused token that still wrote its size
        // would be noticed.
        set_mixer_brush_size(0x180000);
        stored_scripts::store_raw(scripts_.ref, next, c.bytes);
        const bool played = scripts_.play(next);
        stored_scripts::remove_stored(scripts_.ref, next);
        ++next;
        // A value that arrived whole may be any size; one that did not changes nothing.
        if (!played) {
            EXPECT_EQ(mixer_brush_size, 0x180000);
        }
    }
}

} // namespace
