/*
 * Follows brush control values in from played scripts and from palette choices, and checks where
 * they come out: in the fields of current_variant, in the tokens a recorder collects and in what
 * listening controls are told. The centre is recorded_during, which starts a recorder, runs an
 * action, closes the recorder and reads its script back as pairs of slot and value; play_recording
 * runs a compiled script through it. current_variant is a global that the controls write to, so
 * the fixture copies it before each test and writes it back afterwards. Inside a test, state can
 * carry over from one row to the next unless the loop resets it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "BrushControls/brush_control_commands.h"
#include "Base/brush_control_values.h"
#include "BrushControls/brush_controls_state.h"
#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "BrushControls/panel_sync.h"
#include "Brushes/brush_variant.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/element_binders.h"
#include "Controls/element_ids.h"
#include "support/layer_script_support.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "BrushControls/wind_direction_writer.h"
#include "Palettes/element_proc_owners.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/colour_slider_drag.h"
#include "support/recording_widget.h"

namespace {

// A recorded token reduced to what the tests compare. Long and short tokens both end up as 32
// bits, so a comparison does not tell which form was recorded. Slider values are 16.16: {16,
// 32768} is slot 16 at 0.5.
struct value_token {
    uint16_t slot;
    int32_t value;
    // Also lets EXPECT_EQ compare whole vectors, so the number and the order of recorded tokens
    // count, not just their values.
    bool operator==(const value_token&) const = default;
};

// Shared by all the tests below. It puts back the variant but no other global, so a test that
// changes one has to deal with it itself.
class BrushControlPanels : public ::testing::Test {
  protected:
    void SetUp() override {
        scripts_.start("brush_control_panels");
        saved_ = current_variant;
    }
    void TearDown() override {
        // recorded_during clears recorder_ when it finishes, so a recorder is still here only if
        // the action was left by an exception. It is closed before scripts_ stops.
        if (recorder_) {
            EXPECT_EQ(dispose_session(recorder_), noErr);
        }
        current_variant = saved_;
        scripts_.stop();
    }
    // Plays the lines and answers the value tokens recorded meanwhile.
    std::vector<value_token> play_recording(const std::string& text) {
        // Compiled before the recorder starts, so that the recording covers the playing alone.
        const int16_t id = scripts_.compile(text);
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one, so the failure is noted with EXPECT and the function returns by hand.
        EXPECT_NE(id, -1) << text;
        if (id == -1) return {};
        return recorded_during([&] { EXPECT_TRUE(scripts_.play(id)); });
    }
    // The value tokens recorded while the action runs.
    std::vector<value_token> recorded_during(const std::function<void()>& action) {
        int16_t recorded_id = -1;
        // The session is held in the member while the action runs, so that TearDown can still
        // reach it. The id of the recording comes back through the pointer.
        recorder_ = scripts_.start_recorder(&recorded_id);
        action();
        // Closing the recorder comes before opening its script by id, so that the reading below
        // sees the finished recording.
        EXPECT_EQ(dispose_session(recorder_), noErr);
        recorder_ = nullptr;
        std::vector<value_token> tokens;
        script_session* s =
            open_session(session_kind_resource_chain, recorded_id, chain_kind_script, nullptr);
        if (!s) return tokens;
        script_token t{};
        // Each turn reads a header and then exactly the value that belongs to it, 4 bytes or 2.
        // Reading any other amount would leave the session in the middle of a token and make the
        // next header nonsense.
        while (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            value_token v{uint16_t(t.extra & 0xFF), 0};
            if (t.opcode == opcode_long_value) {
                session_get_bytes(s, &v.value, 4, script_data_fixed);
            } else if (t.opcode == opcode_short_value) {
                // Read into a 16-bit variable and then widened, so that a negative value keeps its
                // sign. Reading 2 bytes directly into the 32-bit field would fill only half of it.
                int16_t value = 0;
                session_get_bytes(s, &value, 2, script_data_short);
                v.value = value;
            } else {
                // The size of any other token's data is not known here, so reading stops. Tokens
                // after such a one do not appear in the result, which matters when an action
                // records more than control values.
                break;
            }
            tokens.push_back(v);
        }
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return tokens;
    }
    pictest::layer_scripts scripts_;
    // Set only while an action is being recorded.
    script_session* recorder_ = nullptr;
    BrushVariant saved_{};
};

// The palette's draw-to choice records the whole flags word, which playing takes whole: the invert and
// negative depth bits come back with the choice.
TEST_F(BrushControlPanels, TheDrawToChoiceRecordsTheWholeImpastoWord) {
    // Choice 0 draws colour, 1 depth and 2 both. The choice replaces the two draw bits and leaves
    // the others: in the second row depth gives way to colour while the invert bit stays.
    struct row {
        int16_t before, choice, after;
    } rows[] = {
        {z_mask_invert | z_mask_subtract, 2, z_mask_invert | z_mask_subtract | z_mask_draw_color | z_mask_draw_depth},
        {z_mask_invert | z_mask_draw_depth, 0, z_mask_invert | z_mask_draw_color},
        {z_mask_draw_color, 1, z_mask_draw_depth},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.choice);
        current_variant.z_drawing_mask = r.before;
        const std::vector<value_token> tokens = recorded_during([&] { set_impasto_draw_to(r.choice); });
        EXPECT_EQ(current_variant.z_drawing_mask, r.after);
        // An ASSERT, since tokens[0] is read below; it also shows that one choice records a single
        // token.
        ASSERT_EQ(tokens.size(), 1u);
        EXPECT_EQ(tokens[0].slot, 119);
        EXPECT_EQ(tokens[0].value, r.after);
        // Cleared so that the bits checked afterwards can come only from the played line and not
        // from the choice made above.
        current_variant.z_drawing_mask = 0;
        ASSERT_TRUE(scripts_.play(scripts_.compile("impasto_draw_to " + std::to_string(tokens[0].value) + "\n")));
        EXPECT_EQ(current_variant.z_drawing_mask, r.after) << "played back as chosen";
    }
}

// Each row plays one line and checks two things: the field it sets, in that field's own unit, and
// the tokens recorded meanwhile, which keep the number from the script. The two can differ:
// liquid_ink_type 8 is stored as 9 but recorded as 8.
TEST_F(BrushControlPanels, PlayedValuesReachTheirFieldsAndAreRecordedAgain) {
    using check = std::function<void(const BrushVariant&)>;
    // The check is a function because the rows look at fields of different types, some exactly and
    // some within a tolerance. An empty recorded list, as for new_brush_model, means that playing
    // the line records no value token.
    struct row {
        const char* line;
        check expect;
        std::vector<value_token> recorded;
    };
    // The 16.16 form of 90 degrees is about 1.570801, where pi / 2 is 1.570796; the tolerance of
    // 1e-4 used with it covers the difference.
    const float quarter_turn = float(102944 / 65536.0);
    const row rows[] = {
        {"n_multi_slider 12.5",
         [](const BrushVariant& v) {
             // The field is a whole number and the half rounds up, so 12.5 becomes 13, while the
             // recorded token keeps 12.5 as 819200.
             EXPECT_EQ(v.njitter, 13);
             EXPECT_EQ(v.ncubicintermediates, 3) << "the bristle number leaves the cubic intermediates";
         },
         {{11, 819200}}},
        {"n_cubic_intermediates_slider 6.0",
         [](const BrushVariant& v) { EXPECT_EQ(v.ncubicintermediates, 6); },
         {{111, 393216}}},
        {"base_angle_slider 90 degrees",
         [&](const BrushVariant& v) { EXPECT_NEAR(v.base_angle, quarter_turn, 1e-4); },
         {{28, 102944}}},
        {"delta_angle_slider 90 degrees",
         [&](const BrushVariant& v) { EXPECT_NEAR(v.delta_angle, quarter_turn, 1e-4); },
         {{29, 102944}}},
        // The bristle shape setters commit themselves: the token comes twice.
        {"clumpiness_slider 50 percent",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.rand_rad, 0.5f); },
         {{60, 32768}, {60, 32768}}},
        {"thickness_slider 25 percent",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.factor, 0.25f); },
         {{59, 16384}, {59, 16384}}},
        {"hair_scale_slider 2.5",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.speckle_scale, 2.5f); },
         {{61, 163840}, {61, 163840}}},
        {"direction_slider 50 percent",
         [](const BrushVariant& v) {
             // One slider sets all thirteen direction fields, and each field records its own slot,
             // 152 to 164, in this order. The slider has no token of its own in the list.
             for (float f : {v.direction_angle, v.direction_bleed, v.direction_color, v.direction_depth,
                             v.direction_feature, v.direction_flow, v.direction_grain, v.direction_jitter,
                             v.direction_opacity, v.direction_rank, v.direction_resaturation,
                             v.direction_size, v.direction_volume})
                 EXPECT_FLOAT_EQ(f, 0.5f);
         },
         {{152, 32768},
          {153, 32768},
          {154, 32768},
          {155, 32768},
          {156, 32768},
          {157, 32768},
          {158, 32768},
          {159, 32768},
          {160, 32768},
          {161, 32768},
          {162, 32768},
          {163, 32768},
          {164, 32768}}},
        {"color_variability_type 1",
         [](const BrushVariant& v) { EXPECT_EQ(v.color_variability_type, 1); },
         {{108, 1}, {108, 1}, {108, 1}}},
        {"two_dimensional_well checked",
         [](const BrushVariant& v) { EXPECT_TRUE(v.behavior_flags & behavior_two_dimensional_well); },
         {{84, 1}, {84, 1}}},
        {"multi_color_brush_loading checked",
         [](const BrushVariant& v) { EXPECT_TRUE(v.behavior_flags & behavior_multi_color_brush); },
         {{166, 1}, {166, 1}}},
        {"liquid_ink_type 8",
         [](const BrushVariant& v) { EXPECT_EQ(v.liquid_ink_type, 9); },
         {{133, 8}, {133, 8}}},
        {"multiple_bristles checked", [](const BrushVariant& v) { EXPECT_EQ(v.stroke_type, 1); }, {{17, 1}}},
        {"new_brush_model checked", [](const BrushVariant& v) { EXPECT_EQ(v.stroke_type, 2); }, {}},
        {"expression_palette_radius 3",
         [](const BrushVariant& v) { EXPECT_EQ(v.radius_animator, 3); },
         {{19, 3}}},
        {"expression_palette_volume 4",
         [](const BrushVariant& v) { EXPECT_EQ(v.volume_animator, 4); },
         {{135, 4}}},
        {"expression_volume_invert checked",
         [](const BrushVariant& v) { EXPECT_TRUE(v.behavior_flags & behavior_volume_invert); },
         {{136, 1}}},
        {"rank_2 3", [](const BrushVariant& v) { EXPECT_EQ(v.rank2_animator, 3); }, {{53, 3}}},
        {"expression_rank_3_invert checked",
         [](const BrushVariant& v) { EXPECT_TRUE(v.behavior_flags & behavior_rank3_invert); },
         {{118, 1}}},
        {"subtractive_color checked",
         [](const BrushVariant& v) { EXPECT_EQ(v.oil_subtractive, 1); },
         {{176, 1}}},
        {"dirty_mode checked", [](const BrushVariant& v) { EXPECT_EQ(v.oil_dirty_mode, 1); }, {{177, 1}}},
        // A fraction survives a text script.
        {"oil_load_slider 0.35",
         [](const BrushVariant& v) { EXPECT_NEAR(v.oil_load, 0.35f, 1e-4); },
         {{168, 22938}}},
        {"resat_taper_slider 10.0",
         [](const BrushVariant& v) { EXPECT_EQ(v.tapering_resat, 0); },
         {{44, 655360}}},
        {"resat_taper_slider 3.0",
         [](const BrushVariant& v) {
             // At 3.0 tapering is on and the distance is e^3, about 20.09, so the slider holds the
             // logarithm of the distance. The row before shows that 10.0 turns tapering off while
             // still recording its value.
             EXPECT_EQ(v.tapering_resat, 1);
             EXPECT_NEAR(v.resat_taper_dist, std::exp(3.0), 1e-3);
         },
         {{44, 196608}}},
        {"post_diffuse_slider 2.6",
         [](const BrushVariant& v) { EXPECT_EQ(v.post_diffuse, 3); },
         {{49, 170394}}},
        {"post_diffuse_slider 2.4",
         [](const BrushVariant& v) { EXPECT_EQ(v.post_diffuse, 2); },
         {{49, 157286}}},
        {"clone_jitter_amount_slider 12.5",
         [](const BrushVariant& v) { EXPECT_EQ(v.clone_jitter_amount, 13); },
         {{14, 819200}}},
        {"random_grain checked",
         [](const BrushVariant& v) { EXPECT_TRUE(v.behavior_flags & behavior_random_grain_lookup); },
         {{45, 1}}},
        {"spread_bristles checked",
         [](const BrushVariant& v) { EXPECT_EQ(v.pressure_radius, 1); },
         {{38, 1}}},
        {"edge_soften checked",
         [](const BrushVariant& v) { EXPECT_TRUE(v.behavior_flags & behavior_full_edge); },
         {{39, 1}}},
        {"boost_slider 5", [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.boost, 5.0f); }, {{175, 327680}}},
        // Tilt is kept as a fraction of a quarter turn, bearing of a full turn.
        {"mouse_tilt_slider 90 degrees",
         [](const BrushVariant& v) { EXPECT_NEAR(v.mouse_tilt, 1.0f, 1e-4); },
         {{100, 102944}}},
        {"mouse_bearing_slider 90 degrees",
         [](const BrushVariant& v) { EXPECT_NEAR(v.mouse_bearing, 0.25f, 1e-4); },
         {{101, 102944}}},
        {"jitter_slider 1.5", [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.jitter, 1.5f); }, {{8, 98304}}},
        {"min_advance_slider 2.0",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.min_advance, 2.0f); },
         {{10, 131072}}},
        {"use_clone_color checked", [](const BrushVariant& v) { EXPECT_EQ(v.clone_sample, 1); }, {{18, 1}}},
        {"hue_variability_slider 25 percent",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.h_jitter, 0.25f); },
         {{35, 16384}}},
        {"wetness_slider 5",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.wetness, 5.0f); },
         {{142, 327680}}},
        {"wet_fringe_slider 0.5",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.wet_fringe, 0.5f); },
         {{16, 32768}}},
        {"smoothness_slider 50 percent",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.smoothness, 0.5f); },
         {{130, 32768}}},
        {"feature_size_slider 50 percent",
         [](const BrushVariant& v) { EXPECT_FLOAT_EQ(v.feature_size, 0.5f); },
         {{103, 32768}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        // Every row starts from the saved variant, so no row depends on an earlier one.
        current_variant = saved_;
        // Known starting values for two fields: 3 must survive the bristle number row, and with
        // the flags cleared a behaviour bit found afterwards was set by the played line.
        current_variant.ncubicintermediates = 3;
        current_variant.behavior_flags = 0;
        const std::vector<value_token> recorded = play_recording(std::string(r.line) + "\n");
        // Checked before the next row resets the variant; the recording has already been read back
        // by then.
        r.expect(current_variant);
        EXPECT_EQ(recorded, r.recorded);
    }
    // This value was left by the wet_fringe_slider 0.5 row. Resetting current_variant between rows
    // does not touch it, so it can still be checked after the loop.
    EXPECT_EQ(g_wet_fringe_amount, 32768) << "watercolour layers composite with the shown wet fringe";
    // TearDown does not restore the fringe amount, so the slider is set to 0x10000, 1.0 in 16.16,
    // to keep the half from reaching later tests.
    set_brush_slider(slider_wet_brush_fringe, 0x10000);
}

// The stroke type switches that have no control: the rake's controls only with the rake, the bristle count
// only with several bristles or the rake.
TEST_F(BrushControlPanels, StrokeTypeSwitchesOfferTheControlsThatApply) {
    // The listeners are made before anything is played, so that they are there when the controls
    // are enabled or disabled.
    element_listener bristle_number(kElementBristleNumber), rake_scale(kElementRakeBrushScale),
        rake_turn(kElementRakeTurnAmount);
    struct row {
        const char* line;
        int16_t stroke_type;
        bool bristle_number, rake;
    };
    // The rows run on from each other without a reset. Checking multiple_bristles after
    // new_brush_model moves the type from 2 to 1, which takes the rake's controls away but keeps
    // the bristle count. Unchecking new_brush_model then gives type 0 although the type was 1, and
    // the last row stays at 0.
    const row rows[] = {
        {"new_brush_model checked\n", 2, true, true},
        {"multiple_bristles checked\n", 1, true, false},
        {"new_brush_model unchecked\n", 0, false, false},
        {"multiple_bristles unchecked\n", 0, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        // Only the effect of playing matters here, so the recorded tokens are dropped.
        play_recording(r.line);
        EXPECT_EQ(current_variant.stroke_type, r.stroke_type);
        EXPECT_EQ(bristle_number.heard().enabled, r.bristle_number);
        EXPECT_EQ(rake_scale.heard().enabled, r.rake);
        EXPECT_EQ(rake_turn.heard().enabled, r.rake);
    }
}

// Unlike the sliders, this command takes radians without a unit and prints six decimals. Each
// angle is checked as text, as bytes, as a field and as the degrees shown in the palette.
TEST_F(BrushControlPanels, WindDirectionCompilesPrintsAndPlaysAsItsOwnTokenAndShowsWholeDegrees) {
    element_listener text(kElementWindDirectionIndicator);
    struct row {
        const char* line;
        float angle;
        const char* printed;
        const char* shown;
    };
    // 1.5707964 is a quarter turn and shows 90. A full turn is kept in the field as 6.2831855 but
    // would show 360, so the indicator stops at 359.
    const row rows[] = {
        {"wind_direction 1.5707964\n", 1.5707964f, "wind_direction 1.570796\n", "90"},
        {"wind_direction 6.2831855\n", 6.2831855f, "wind_direction 6.283185\n", "359"},
        {"wind_direction 0\n", 0.0f, "wind_direction 0.000000\n", "0"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        const int16_t id = scripts_.compile(r.line);
        ASSERT_NE(id, -1);
        EXPECT_EQ(scripts_.printed(id), r.printed);
        const std::vector<uint8_t> bytes = scripts_.bytes_of(id);
        // Guards the fixed indexes below; 12 bytes are the 8-byte header and a 4-byte angle.
        ASSERT_GE(bytes.size(), 12u);
        // The opcode is 320, bytes 01 40, where the other controls share the opcodes for long and
        // short values. Byte 7 is the low byte of the length.
        EXPECT_EQ(bytes[0] << 8 | bytes[1], 320);
        EXPECT_EQ(bytes[7], 12);
        EXPECT_TRUE(scripts_.play(id));
        EXPECT_FLOAT_EQ(current_variant.diffuse_direction, r.angle);
        EXPECT_EQ(text.heard().text, r.shown) << "an angle that rounds to 360 shows 359";
    }
    // An angle beyond a full turn is not an error: 7.0 compiles and is already limited to 6.283185
    // in the script, as the printed line shows. Extra words after the angle do stop the compile.
    const int16_t beyond = scripts_.compile("wind_direction 7.0\n");
    ASSERT_NE(beyond, -1);
    EXPECT_EQ(scripts_.printed(beyond), "wind_direction 6.283185\n") << "kept within a full turn";
    EXPECT_EQ(scripts_.compile("wind_direction 1.0 more\n"), -1);
}

} // namespace

// A slider dragged through values and let go records what a click at its last value records: nothing while
// it is dragged, however many values it passes.
TEST_F(BrushControlPanels, ADraggedSliderRecordsOnlyWhenLetGo) {
    // Done first, so that the lookups and the dispatch by command name below have the procedures
    // they need. The menu object stays alive to the end of the test.
    register_element_procedures();
    const colour_slider_drag::palette_menu_loaded menu;
    struct row {
        const char* command;
        std::vector<int32_t> dragged;
    };
    // Each row lists the values passed on the way, the last being the one where the slider is let
    // go. 0x4000, 0x8000 and 0xC000 are 0.25, 0.5 and 0.75 in 16.16.
    const row rows[] = {
        {"Set Bristle Thickness", {0x4000, 0x8000, 0xC000}}, // a setter that commits
        {"Set Spread", {0x4000, 0x8000, 0xC000}},
        {"Set N Cubic Intermediates", {2 << 16, 4 << 16, 6 << 16}},
        {"Set Brush Opacity", {0x4000, 0x8000, 0xC000}},
        {"Set Brush Grain", {0x4000, 0x8000, 0xC000}},
        {"Set Brush Size", {100000, 150000, 200000}},
        {"Set Brush Size Plus Minus", {0x4000, 0x8000, 0xC000}},
        {"Set Brush Size Step", {80000, 100000, 120000}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.command);
        std::vector<unsigned char> command(64);
        // The commands are looked up by a string with its length in front, so the C string is
        // converted first, into a buffer of 64 bytes.
        set_pstring(command.data(), r.command, 64);
        // Points at the number behind the slider. The test writes a value there, as moving the
        // slider would, and then runs the change procedure or the command.
        int32_t* shown = brush_control_shown_value_for(command.data());
        ASSERT_NE(shown, nullptr);
        slider_change_fn change = slider_change_proc_for(command.data());
        ASSERT_NE(change, nullptr);
        const int32_t last = r.dragged.back();
        // Holds the last value of the drag and serves both the click and the drag, so the final
        // command sees the same widget each time.
        colour_slider_drag::let_go_slider widget(last);
        // The reference: the value is set once and the command dispatched once, with no change
        // procedure in between.
        const std::vector<value_token> clicked = recorded_during([&] {
            *shown = last;
            dispatch_named_command(command.data(), &widget, 0, 0);
        });
        // Without this check the comparison below would also pass if neither way recorded
        // anything.
        ASSERT_FALSE(clicked.empty()) << "a click records the value";
        // The change procedure runs for every value and the command only once, after the last. If
        // a change recorded something, its tokens would come on top of the click's and the lists
        // would differ.
        const std::vector<value_token> dragged = recorded_during([&] {
            for (int32_t v : r.dragged) {
                *shown = v;
                change();
                // The change procedure must leave the shown value as it was; rounding or limiting
                // it here would make the slider jump under the pointer.
                EXPECT_EQ(*shown, v) << "the slider shows the value it is dragged to";
            }
            dispatch_named_command(command.data(), &widget, 0, 0);
        });
        EXPECT_EQ(dragged, clicked);
    }
}

// The tip menus write the variant's profiles, and each shows its tip or, where its tips do not apply to the
// dab, index 6; the palette's choice records nothing, a played tip records its slot.
TEST_F(BrushControlPanels, TheTipMenusWriteTheProfilesAndShowEachOthersIndex) {
    element_listener tip(kElementBrushTip), oil_tip(kElementArtistsOilsBrushTip);
    struct row {
        const char* name;
        int32_t dab_type;
        std::function<void()> choose; // else the line played
        const char* played;
        uint32_t profile, oil_profile;
        int16_t tip_shown, oil_tip_shown;
        std::vector<value_token> recorded;
    };
    // A palette choice is an index from 0, a played value is the stored profile. set_brush_tip(2)
    // stores 3 in both profiles, while the oils menu's index 0 stores 7 in oil_profile alone.
    // Played, brush_tip 5 shows as index 4 and oil_brush_tip 8 as index 1.
    const row rows[] = {
        {"a linear tip for a circular dab", dab_circular, [] { set_brush_tip(2); }, nullptr, 3, 3, 2, 6, {}},
        {"a tip for a camel hair dab, whose bristles make its tip", dab_camel_hair, [] { set_brush_tip(1); },
         nullptr, 2, 2, 6, 6, {}},
        {"a soft round oils tip", dab_digital_oil_tool, [] { set_artists_oils_brush_tip(0); }, nullptr, 1, 7, 6, 0,
         {}},
        {"a plain tip for the oils", dab_digital_oil_tool, [] { set_brush_tip(3); }, nullptr, 4, 4, 3, 6, {}},
        {"a played tip", dab_circular, nullptr, "brush_tip 5\n", 5, 5, 4, 6, {{32, 5}}},
        {"a played oils tip", dab_digital_oil_tool, nullptr, "oil_brush_tip 8\n", 1, 8, 6, 1, {{178, 8}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // The dab type is written directly rather than through set_dab_type, so that its other
        // effects stay out of the row.
        current_variant.dab_type = r.dab_type;
        // Both profiles start at 1, so a row that expects 1 shows that the choice left that
        // profile alone, as an oils tip does with profile.
        current_variant.profile = current_variant.oil_profile = 1;
        std::vector<value_token> recorded = r.choose ? recorded_during(r.choose) : play_recording(r.played);
        // Keeps only the slots of the two tip commands, 32 and 178, so that other tokens recorded
        // along the way do not affect the comparison.
        std::erase_if(recorded, [](const value_token& t) { return t.slot != 32 && t.slot != 178; });
        EXPECT_EQ(current_variant.profile, r.profile);
        EXPECT_EQ(current_variant.oil_profile, r.oil_profile);
        EXPECT_EQ(brush_tip_index(), r.tip_shown);
        EXPECT_EQ(oil_brush_tip_index(), r.oil_tip_shown);
        // A played tip shows only its own menu.
        const std::string played = r.played ? r.played : "";
        // A row with a palette choice has an empty string here, so both menus are checked. For a
        // played oils tip this check is skipped, because the listener would still hold what an
        // earlier row showed.
        if (played.rfind("oil_", 0) != 0) {
            EXPECT_EQ(tip.heard().value16, r.tip_shown);
        }
        if (played.rfind("brush_", 0) != 0) {
            EXPECT_EQ(oil_tip.heard().value16, r.oil_tip_shown);
        }
        EXPECT_EQ(recorded, r.recorded);
    }
}

// A dab type takes only the paint sources it can paint with (the source is recorded first), and the
// controls that apply to it are enabled, the others disabled.
TEST_F(BrushControlPanels, TheDabTypeSetsThePaintSourceItTakesAndEnablesItsControls) {
    // One listener for each control in the rows; after a change of dab type each is asked for the
    // state it heard last.
    element_listener angle(kElementBrushAngle), boost(kElementBrushBoost), oil_tip(kElementArtistsOilsBrushTip),
        tip(kElementBrushTip), source(kElementBrushSource), flow(kElementFlow);
    struct row {
        const char* name;
        int16_t source_before;
        int16_t dab_type;
        int16_t source_after;
        std::vector<value_token> recorded;
        bool angle, boost, oil_tip, tip, source, flow;
    };
    // A source the dab cannot use is replaced, 3 by 0 for the line airbrush and 5 by 3 for the
    // projection, and recorded as slot 107 before the dab type in slot 57. A source that fits,
    // such as 4 for the projection, stays and records nothing. Among these dabs the angle applies
    // only to the circular one, the oils tip only to the oils, and source and flow only to the
    // line airbrush and the projection.
    const row rows[] = {
        {"line airbrush with a pattern", 3, dab_line_airbrush, 0, {{107, 0}, {57, 10}},
         false, true, false, true, true, true},
        {"projection with the pattern's opacity", 5, dab_projection, 3, {{107, 3}, {57, 11}},
         false, true, false, true, true, true},
        {"projection with a masked pattern", 4, dab_projection, 4, {{57, 11}}, false, true, false, true, true, true},
        {"artists' oils", 0, dab_digital_oil_tool, 0, {{57, 23}}, false, true, true, true, false, false},
        {"circular", 0, dab_circular, 0, {{57, 0}}, true, false, false, true, false, false},
        {"camel hair", 0, dab_camel_hair, 0, {{57, 4}}, false, true, false, false, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        // Set directly, so that the source before the change is known and is not itself recorded.
        current_variant.brush_source = r.source_before;
        std::vector<value_token> recorded = recorded_during([&] { set_dab_type(r.dab_type); });
        // Other tokens may come with the change; the two kept here retain their order, so a dab
        // type recorded ahead of its source would fail.
        std::erase_if(recorded, [](const value_token& t) { return t.slot != 57 && t.slot != 107; });
        EXPECT_EQ(current_variant.dab_type, r.dab_type);
        EXPECT_EQ(current_variant.brush_source, r.source_after);
        EXPECT_EQ(recorded, r.recorded);
        EXPECT_EQ(angle.heard().enabled, r.angle);
        EXPECT_EQ(boost.heard().enabled, r.boost);
        EXPECT_EQ(oil_tip.heard().enabled, r.oil_tip);
        EXPECT_EQ(tip.heard().enabled, r.tip);
        EXPECT_EQ(source.heard().enabled, r.source);
        EXPECT_EQ(flow.heard().enabled, r.flow);
    }
}
