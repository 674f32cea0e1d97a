// The current colours: the primary and secondary colours with their HSL forms and the edited one, the
// brush engine's copies, the tokens their changes record, the sliders; and the dropper, which takes the
// edited colour from the composite or, sampling the channel, from the current channel's value.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "Color/apply_current_color.h"
#include "Color/color_display_modes.h"
#include "Color/color_element_procs.h"
#include "Color/color_set_commands.h"
#include "color_token_bytes.h"
#include "Color/colour_sampling.h"
#include "Color/current_colors.h"
#include "Color/hsl_colors.h"
#include "DocumentWindows/view_transform.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/script_session.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Joins the parts in the order given, so a comparison against the result checks the order in which
// tokens were recorded as well as their bytes.
Bytes tokens(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

// Each test starts with black as primary, white as secondary and the primary edited. doc_ stays
// null unless a derived fixture builds a document, so the tests on colours alone run without one.
class CurrentColors : public ::testing::Test {
  protected:
    void SetUp() override {
        scripts_.start("current_colors");
        // This has to come before the resets below: taken later, the kept values would be the
        // test's own colours instead of those found on entry.
        kept_.keep(paint_colors, engine_color_state, color_slider_components);
        reset_colors();
        // reset_colors blackens just the edited colour and leaves the other as it was, so both are
        // set here to give every test the same start.
        set_primary_and_secondary_colors(0x000000, 0xFFFFFF);
        select_primary_color();
    }
    void TearDown() override {
        dispose_test_canvas(doc_);
        scripts_.stop();
    }
    // What run records while one recorder takes it.
    template <typename Run> Bytes recorded(Run run) { return scripts_.bytes_of(scripts_.recorded(run)); }

    pictest::layer_scripts scripts_;
    saved_globals kept_;
    canvas* doc_ = nullptr;
};

// The secondary's token comes first whichever colour is edited, and the edited pointers must not
// move as a side effect of writing both colours.
TEST_F(CurrentColors, SettingBothRecordsTheSecondaryFirstAndKeepsTheEditedColour) {
    // The order of the passes matters: the first relies on the primary chosen in SetUp, and the
    // second switches to the secondary, which nothing here switches back.
    for (const bool secondary_edited : {false, true}) {
        if (secondary_edited) select_secondary_color();
        const Bytes got = recorded([] { set_primary_and_secondary_colors(0x112233, 0x445566); });
        // The first argument of color_token tells the colours apart: 0 for the secondary, 1 for
        // the primary.
        EXPECT_EQ(got, tokens({color_token(0, 0x445566), color_token(1, 0x112233)})) << secondary_edited;
        EXPECT_EQ(primary_color_edited(), !secondary_edited);
        // Addresses are compared, not values, since edited points at one of the two fields of
        // paint_colors itself and equal colours would hide a wrong target.
        EXPECT_EQ(paint_colors.edited, secondary_edited ? &paint_colors.secondary : &paint_colors.primary);
        EXPECT_EQ(paint_colors.edited_hsl,
                  secondary_edited ? &paint_colors.secondary_hsl : &paint_colors.primary_hsl);
        EXPECT_EQ(paint_colors.primary_hsl, rgb_to_hsl(0x112233));
        EXPECT_EQ(paint_colors.secondary_hsl, rgb_to_hsl(0x445566));
        // The engine's current colour follows the primary and its background the secondary, even
        // in the pass where the secondary is the edited one.
        EXPECT_EQ(engine_color_state.current_color, 0x112233u);
        EXPECT_EQ(engine_color_state.background_color, 0x445566u);
    }
}

TEST_F(CurrentColors, TheEditedColourIsTheOneThatChanges) {
    set_primary_and_secondary_colors(0x010203, 0x040506);
    ASSERT_TRUE(select_secondary_color());
    // With the secondary edited, the token carries 0 and the engine's background takes the colour,
    // while the primary and the engine's current colour keep 0x010203.
    EXPECT_EQ(recorded([] { set_current_color(0x0A0B0C, true); }), color_token(0, 0x0A0B0C));
    EXPECT_EQ(primary_color(), 0x010203u);
    EXPECT_EQ(secondary_color(), 0x0A0B0Cu);
    EXPECT_EQ(engine_color_state.background_color, 0x0A0B0Cu);
    EXPECT_EQ(engine_color_state.current_color, 0x010203u);
    // Applying records nothing and hands the edited colour to the engine as the type says.
    paint_colors.secondary = 0x0D0E0F;
    // The direct write above bypasses the setters, so the HSL form and the engine still hold the
    // old colour until this call. Type 1 puts the edited colour in the engine's current_color
    // although the secondary is edited, where the setter used above went to background_color.
    EXPECT_TRUE(recorded([] { apply_current_color(1); }).empty());
    EXPECT_EQ(engine_color_state.current_color, 0x0D0E0Fu);
    EXPECT_EQ(paint_colors.secondary_hsl, rgb_to_hsl(0x0D0E0F));
    ASSERT_TRUE(select_primary_color());
    set_current_color(0x202020, false);
    EXPECT_EQ(primary_color(), 0x202020u);
    EXPECT_EQ(secondary_color(), 0x0D0E0Fu);
}

TEST_F(CurrentColors, SwappingTwiceRestoresEveryField) {
    set_primary_and_secondary_colors(0x123456, 0xFEDCBA);
    // This differs from the primary on purpose. A swap that recomputed the engine's values would
    // leave 0x123456 as background; one that exchanges them leaves 0x101010, which is what is
    // expected below.
    engine_color_state.current_color = 0x00101010; // as the printable limit may have left it
    const paint_color_state before = paint_colors;
    const engine_color_values engine_before = engine_color_state;
    // The tokens come primary first here, the reverse of setting both colours. The ASSERT returns
    // from the lambda alone, so the rest of the test still runs after a failed swap.
    EXPECT_EQ(recorded([] { ASSERT_TRUE(swap_colors()); }),
              tokens({color_token(1, 0xFEDCBA), color_token(0, 0x123456)}));
    EXPECT_EQ(primary_color(), 0xFEDCBAu);
    EXPECT_EQ(secondary_color(), 0x123456u);
    EXPECT_EQ(engine_color_state.background_color, 0x00101010u);
    EXPECT_EQ(paint_colors.primary_hsl, before.secondary_hsl);
    swap_colors();
    EXPECT_EQ(paint_colors.primary, before.primary);
    EXPECT_EQ(paint_colors.secondary, before.secondary);
    EXPECT_EQ(paint_colors.primary_hsl, before.primary_hsl);
    EXPECT_EQ(paint_colors.secondary_hsl, before.secondary_hsl);
    // The pointer in the copy still addresses the live paint_colors and not the copy, so comparing
    // the two pointers is meaningful.
    EXPECT_EQ(paint_colors.edited, before.edited);
    EXPECT_EQ(engine_color_state.current_color, engine_before.current_color);
    EXPECT_EQ(engine_color_state.background_color, engine_before.background_color);
}

// A slider holds its channel in 16.16 fixed point, and halves round up: 0x7F7FFF lies just under
// 127.5 and gives 127, 0x7F8000 is exactly 127.5 and gives 128. The last two cases check that the
// top of the range ends at 255 and does not run over into the next channel.
TEST_F(CurrentColors, TheSlidersRoundToTheNearestChannel) {
    const struct {
        int32_t slider;
        uint32_t channel;
    } cases[] = {{0x7F7FFF, 127}, {0x7F8000, 128}, {0, 0}, {0xFF0000, 255}, {0xFE8000, 255}};
    for (const auto& c : cases) {
        color_slider_components.red = c.slider;
        // Green stands at exactly 1 in each case, which is the 0x100 in the expected colour. For
        // the slider 0x7F8000 the whole is 0x800180.
        color_slider_components.green = 0x10000;
        color_slider_components.blue = c.slider;
        set_color_from_sliders();
        EXPECT_EQ(primary_color(), c.channel << 16 | 0x100 | c.channel) << std::hex << c.slider;
        // The sliders then stand at the whole channel values.
        EXPECT_EQ(color_slider_components.red, int32_t(c.channel << 16)) << std::hex << c.slider;
    }
}

// The HSL word has hue in its top byte, then saturation, then lightness. Hue is scaled by 100 /
// 256, but saturation and lightness by 100 / 255, so that a full byte reads 100; the shift would
// give 99 for it.
TEST_F(CurrentColors, TheValueElementsShowTheEditedColoursChannelsAndHslShares) {
    struct {
        uint32_t colour;
        int16_t red, green, blue, hue, saturation, value;
    } cases[] = {
        // Pure red: hue (85 x 100) >> 8, full saturation, half lightness.
        {0xFF0000, 255, 0, 0, 33, 100, 50},
        {0x000000, 0, 0, 0, 0, 0, 0},
        {0x2060C0, 32, 96, 192, int16_t(((rgb_to_hsl(0x2060C0) >> 24) * 100) >> 8),
         int16_t(((rgb_to_hsl(0x2060C0) >> 16) & 0xFF) * 100 / 255),
         int16_t(((rgb_to_hsl(0x2060C0) >> 8) & 0xFF) * 100 / 255)},
    };
    // These ids run parallel to the want array below: red, green, blue, hue, saturation, value.
    // They are not in ascending order, so both lists must be changed together.
    const int16_t ids[6] = {108, 105, 104, 106, 109, 111};
    for (const auto& c : cases) {
        // New listeners for each colour, made before it is set, so that they hear its values and
        // none left from the previous case can pass.
        std::vector<std::unique_ptr<element_listener>> heard;
        for (int16_t id : ids)
            heard.push_back(std::make_unique<element_listener>(id));
        set_current_color(c.colour, false);
        const int16_t want[6] = {c.red, c.green, c.blue, c.hue, c.saturation, c.value};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(heard[size_t(i)]->heard().value16, want[i])
                << std::hex << c.colour << " element " << ids[i];
    }
}

TEST_F(CurrentColors, ResetMakesTheEditedColourBlackAndTheEngineBlackAndWhite) {
    set_primary_and_secondary_colors(0x445566, 0x778899);
    select_secondary_color();
    reset_colors();
    EXPECT_EQ(secondary_color(), 0u);
    EXPECT_EQ(paint_colors.secondary_hsl, 0u);
    EXPECT_EQ(primary_color(), 0x445566u);
    // The engine's pair is fixed at black and white and does not mirror the paint colours: here
    // the secondary is black while the engine's background is white.
    EXPECT_EQ(engine_color_state.current_color, 0u);
    EXPECT_EQ(engine_color_state.background_color, 0xFFFFFFu);
}

// The dropper's document: every pixel one colour, its stored mask one value, a layer whose transparency is
// one value; the view maps every window point into the picture.
class Dropper : public CurrentColors {
  protected:
    static constexpr int16_t kSide = 8;
    static constexpr uint32_t kColour = 0x00C08040;
    static constexpr uint8_t kMaskValue = 0x5A;
    void SetUp() override {
        CurrentColors::SetUp();
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("dropper"));
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(
            kSide, kSide, [](int, int) { return kColour; }, Rect{0, 0, kSide, kSide}, doc_, mask_));
        doc_->selection_active = 0;
        // One 32-bit entry for each pixel of a line; the same row is written to all eight lines,
        // so the sampled value does not depend on the point picked.
        std::vector<uint32_t> row(kSide, kMaskValue);
        for (int16_t y = 0; y < kSide; ++y)
            slot_database(mask_->plane)->pb_put_mask(y, 0, kSide, row.data(), 0, false);
        // The table rows with kind -1 depend on this entry being current when a test begins.
        set_current_channel(doc_, find_channel_entry_of_mask(mask_));
        // The identity matrix in 16.16 fixed point, where 0x10000 is 1.0; with the zero points and
        // the scale of 1.0 below, window and picture coordinates agree.
        const int32_t upright[4] = {0x10000, 0, 0, 0x10000};
        build_view_transform(&doc_->view, FixedPoint{}, FixedPoint{}, 0x10000, upright);
        // Point lists v before h, so {2, 3} has h 3. A view that moved the point would stop the
        // test here instead of giving a misleading colour later.
        ASSERT_EQ(map_window_to_picture_short(doc_, Point{2, 3}).h, 3);
    }
    // A whole pick: press, some moves, release.
    void pick(uint16_t modifiers, bool multi = false, int moves = 3) {
        // One event serves press, moves and release, so the point and the modifiers stay the same
        // through the whole pick.
        event_record e{};
        e.where = Point{2, 3};
        e.modifiers = modifiers;
        start_color_pick(&e, doc_, multi);
        for (int i = 0; i < moves; ++i)
            track_color_pick(&e, multi);
        end_color_pick(&e, multi);
    }
    // Makes an entry of the given kind current and returns it, or null when the layer mask or the
    // entry could not be made. Kinds other than channel_layer_mask reuse the canvas mask's data.
    channel_entry* make_current(int16_t kind) {
        mask_channel* mask = mask_;
        if (kind == channel_layer_mask) {
            // A layer mask of its own, holding the same value.
            if (!doc_->layer_mask && !new_layer_mask(doc_, Rect{0, 0, kSide, kSide}, 0)) return nullptr;
            mask = doc_->layer_mask;
            std::vector<uint32_t> row(kSide, kMaskValue);
            for (int16_t y = 0; y < kSide; ++y)
                slot_database(mask->plane)->pb_put_mask(y, 0, kSide, row.data(), 0, false);
        }
        channel_entry* entry = new_channel_entry(doc_, doc_, kind, mask->name, mask);
        if (entry) set_current_channel(doc_, entry);
        return entry;
    }
    mask_channel* mask_ = nullptr;
};

// pick tracks three moves by default. Comparing the whole recording with a single token shows that
// neither the press nor the moves recorded one of their own.
TEST_F(Dropper, APickRecordsOneTokenAtTheRelease) {
    const Bytes got = recorded([&] { pick(0); });
    EXPECT_EQ(got, color_token(1, kColour));
    EXPECT_EQ(primary_color(), kColour);
    EXPECT_EQ(engine_color_state.current_color, kColour);
    EXPECT_FALSE(color_pick_active());
    select_secondary_color();
    EXPECT_EQ(recorded([&] { pick(0); }), color_token(0, kColour)) << "the edited colour is picked";
    EXPECT_EQ(secondary_color(), kColour);
}

TEST_F(Dropper, MultiColourLoadingChangesAndRecordsNothing) {
    EXPECT_TRUE(recorded([&] { pick(0, true); }).empty());
    EXPECT_EQ(primary_color(), 0u);
    EXPECT_FALSE(color_pick_active());
}

TEST_F(Dropper, SamplingTheChannelGivesItsValueAsAGrey) {
    // The multiplication copies the byte into all four bytes: 0x5A gives 0x5A5A5A5A, so the top
    // byte is filled as well.
    const uint32_t grey = kMaskValue * 0x01010101u;
    const struct {
        const char* what;
        int16_t kind; // -1: the entry the document starts with (its canvas mask)
        uint16_t modifiers;
        uint32_t expect;
    } cases[] = {
        {"a plain press samples the composite", -1, 0, kColour},
        {"Shift samples the canvas mask", -1, 0x200, grey},
        {"Shift with Option samples the composite", -1, 0x200 | 0x800, kColour},
        {"Shift with Command samples the composite", -1, 0x200 | 0x100, kColour},
        {"a layer's own mask is sampled like the canvas's", channel_layer_own_mask, 0x200, grey},
        {"a layer mask is sampled like the canvas's", channel_layer_mask, 0x200, grey},
    };
    for (const auto& c : cases) {
        // The channel made current stays so for later rows, so those with kind -1 must come before
        // the ones that change it.
        if (c.kind >= 0) ASSERT_NE(make_current(c.kind), nullptr) << c.what;
        // Back to black before each pick, so a colour left by the row before cannot pass for this
        // one's.
        set_primary_and_secondary_colors(0, 0xFFFFFF);
        pick(c.modifiers);
        EXPECT_EQ(primary_color(), c.expect) << c.what << std::hex << " got " << primary_color();
        // The state is read after the release, so it must outlast the pick. The mask's grey and
        // kColour differ, so comparing expect with grey tells which source the row wants.
        EXPECT_EQ(color_pick_samples_channel(), c.expect == grey) << c.what;
    }
}

TEST_F(Dropper, TheMaskViewSamplesTheChannel) {
    // No modifier is pressed in this test, so the view alone turns the pick to the channel.
    doc_->channel_view = 1;
    pick(0);
    EXPECT_EQ(primary_color(), kMaskValue * 0x01010101u);
}

} // namespace

namespace {

// The colour info square's mode: a plain click goes 0 -> 1 -> 0 (2 -> 0), Shift goes to 2 and back to 0.
TEST(ColorInfoMode, PlainAndShiftClicksStepTheMode) {
    const struct {
        int16_t before;
        uint16_t modifiers;
        int16_t after;
    } cases[] = {{0, 0, 1}, {1, 0, 0}, {2, 0, 0}, {0, 0x200, 2}, {1, 0x200, 2}, {2, 0x200, 0}};
    for (const auto& c : cases) {
        // Each row sets its own starting mode and so does not depend on the row before.
        set_color_info_mode(c.before);
        event_record e{};
        e.modifiers = c.modifiers;
        EXPECT_TRUE(toggle_color_info_mode(nullptr, &e));
        EXPECT_EQ(color_info_mode(), c.after) << c.before << " " << c.modifiers;
    }
    set_color_info_mode(0);
    EXPECT_TRUE(toggle_color_info_mode(nullptr, nullptr));
    EXPECT_EQ(color_info_mode(), 1) << "no event is a plain click";
    // The mode is kept outside the test, so it is put back to 0 for whatever runs next.
    set_color_info_mode(0);
}

} // namespace
