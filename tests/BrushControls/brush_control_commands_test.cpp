/*
 * Checks the script commands behind the brush controls from text to effect: a line is compiled to
 * a token, the token's bytes and printed form are compared, and playing it changes
 * current_variant. The tests share scripts_, whose compile answers an id, or -1 on failure;
 * bytes_of, printed and play then take that id. The fixture registers the commands first, since
 * the lines use their names. Two tests write a script into a session by hand, to mark tokens as
 * opened or to give extreme values, and one calls a command's handler directly to choose the
 * playback scale. Playing writes to globals, so current_variant is kept before each test and put
 * back after it.
 */
#include "BrushControls/brush_control_commands.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_variant.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"

namespace {

class BrushControlCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        scripts_.start("brush_control_commands");
        // Registration is a mode of the handler itself, called with no session, token or node.
        // ASSERT_TRUE ends SetUp at the first handler that refuses, and googletest then skips the
        // test body, so a missing command is reported here and not as a puzzling compile failure
        // later.
        for (script_command_handler h : brush_control_command_handlers())
            ASSERT_TRUE(h(script_mode_register, nullptr, nullptr, nullptr, 0));
        // Kept before the test body starts, so that put_back undoes whatever the played scripts
        // write to the variant.
        kept_.keep(current_variant);
    }
    // googletest runs this after a fatal failure in the body too, so an ASSERT that leaves a test
    // early does not carry its played brush into the next test.
    void TearDown() override {
        kept_.put_back();
        scripts_.stop();
    }
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

// The one value token a line compiles to, as {opcode, slot, length, value}; empty when it does not compile.
std::vector<int32_t> token_of(const std::vector<uint8_t>& b) {
    // Ten bytes is the shortest token with a value: an 8-byte header and a 2-byte number. The
    // empty result equals no expected token, so a script without a value shows up as a mismatch
    // and not as a read past the end.
    if (b.size() < 10) return {};
    // The length is stored high byte first in bytes 4 to 7 and counts the header too, so 12 means
    // a 4-byte value and 10 a 2-byte one.
    const int32_t length = b[4] << 24 | b[5] << 16 | b[6] << 8 | b[7];
    // The top byte is widened to uint32_t before the shift because its high bit lands in the sign
    // bit. The short form goes through int16_t so that a negative number stays negative: the bytes
    // FF FE give -2, not 65534.
    int32_t value = length == 12 ? int32_t(uint32_t(b[8]) << 24 | b[9] << 16 | b[10] << 8 | b[11])
                                 : int32_t(int16_t(b[8] << 8 | b[9]));
    // Byte 2 is left out: it carries the mark for an opened token, which says nothing about the
    // line that was compiled.
    return {b[0] << 8 | b[1], b[3], length, value};
}

// Takes each line through compile, print and compile again. The number in the token is checked as
// well as the text, because a command using the wrong unit both ways would still print back the
// line it was given.
TEST_F(BrushControlCommands, EveryControlCompilesPrintsAndCompilesBackInItsUnit) {
    struct row {
        const char* line;
        int32_t value;       // of the token
        const char* printed; // the line as printed
    };
    // Percent is a fraction of 65536: 7 percent is 4587.52 and rounds to 4588. Degrees become
    // radians in 16.16: 90 degrees is 102944 and 180 is exactly twice that, 205888, although pi *
    // 65536 alone would round to 205887. Decimals print with five places, right-aligned in ten
    // columns after a space, hence the runs of spaces. Menus and check boxes hold plain integers.
    // A new row has to stand at the same position as its command in brush_control_commands().
    const row rows[] = {
        {"dab_type 2", 2, "dab_type 2"},
        {"brush_source 3", 3, "brush_source 3"},
        {"stroke_type 1", 1, "stroke_type 1"},
        {"brush_tip 4", 4, "brush_tip 4"},
        {"concentration_slider 50 percent", 32768, "concentration_slider 50 percent"},
        {"penetration_slider 25 percent", 16384, "penetration_slider 25 percent"},
        {"size_slider 2.3026", 150903, "size_slider    2.30260"},
        {"plus_or_minus_size_slider 0.5", 32768, "plus_or_minus_size_slider    0.50000"},
        {"max_size_slider 10.0", 655360, "max_size_slider   10.00000"},
        {"min_radius_fraction_slider 0.25", 16384, "min_radius_fraction_slider    0.25000"},
        {"percent_of_size_slider 1.5", 98304, "percent_of_size_slider    1.50000"},
        {"spread_slider 90 degrees", 102944, "spread_slider 90 degrees"},
        {"min_spread_slider 10 percent", 6554, "min_spread_slider 10 percent"},
        {"flow_slider 25.5", 1671168, "flow_slider   25.50000"},
        {"min_flow_slider 100 percent", 65536, "min_flow_slider 100 percent"},
        {"impasto_depth_slider 300 percent", 196608, "impasto_depth_slider 300 percent"},
        {"impasto_smoothing_slider 0 percent", 0, "impasto_smoothing_slider 0 percent"},
        {"impasto_plow_slider 75 percent", 49152, "impasto_plow_slider 75 percent"},
        {"impasto_draw_to 3", 3, "impasto_draw_to 3"},
        {"impasto_depth_method 2", 2, "impasto_depth_method 2"},
        {"impasto_invert checked", 1, "impasto_invert checked"},
        {"impasto_negative_depth unchecked", 0, "impasto_negative_depth unchecked"},
        {"liquid_ink_type 8", 8, "liquid_ink_type 8"},
        {"smoothness_slider 50 percent", 32768, "smoothness_slider 50 percent"},
        {"volume_slider 100 percent", 65536, "volume_slider 100 percent"},
        {"min_volume_slider 25 percent", 16384, "min_volume_slider 25 percent"},
        {"random_volume_slider 10 percent", 6554, "random_volume_slider 10 percent"},
        {"random_size_slider 75 percent", 49152, "random_size_slider 75 percent"},
        {"bristle_fraction_slider 20 percent", 13107, "bristle_fraction_slider 20 percent"},
        {"bristle_random_volume_slider 30 percent", 19661, "bristle_random_volume_slider 30 percent"},
        {"bristle_random_size_slider 40 percent", 26214, "bristle_random_size_slider 40 percent"},
        {"mouse_pressure_slider 60 percent", 39322, "mouse_pressure_slider 60 percent"},
        {"mouse_tilt_slider 90 degrees", 102944, "mouse_tilt_slider 90 degrees"},
        {"mouse_bearing_slider 90 degrees", 102944, "mouse_bearing_slider 90 degrees"},
        {"mouse_wheel_slider 100 percent", 65536, "mouse_wheel_slider 100 percent"},
        {"oil_load_slider 0.35", 22938, "oil_load_slider    0.35001"},
        {"oil_viscosity_slider 0.2", 13107, "oil_viscosity_slider    0.20000"},
        {"oil_blend_slider 0.25", 16384, "oil_blend_slider    0.25000"},
        {"oil_bristling_slider 1.0", 65536, "oil_bristling_slider    1.00000"},
        {"oil_clumpiness_slider 0.75", 49152, "oil_clumpiness_slider    0.75000"},
        {"oil_trailoff_slider 0.5", 32768, "oil_trailoff_slider    0.50000"},
        {"oil_wetness_slider 12.5", 819200, "oil_wetness_slider   12.50000"},
        {"subtractive_color checked", 1, "subtractive_color checked"},
        {"dirty_mode unchecked", 0, "dirty_mode unchecked"},
        {"wetness_slider 5", 327680, "wetness_slider 5"},
        {"pickup_slider 50 percent", 32768, "pickup_slider 50 percent"},
        {"dry_rate_slider 25 percent", 16384, "dry_rate_slider 25 percent"},
        {"evaporation_threshold_slider 10 percent", 6554, "evaporation_threshold_slider 10 percent"},
        {"diffusion_amount_slider 0 percent", 0, "diffusion_amount_slider 0 percent"},
        {"capillary_factor_slider 0.05", 3277, "capillary_factor_slider    0.05000"},
        {"grain_soak_in_slider 75 percent", 49152, "grain_soak_in_slider 75 percent"},
        {"diffuse_direc_amount_slider 50 percent", 32768, "diffuse_direc_amount_slider 50 percent"},
        {"wet_fringe_slider 0.5", 32768, "wet_fringe_slider    0.50000"},
        {"post_diffuse_slider 2.5", 163840, "post_diffuse_slider    2.50000"},
        {"diffuse_accurate checked", 1, "diffuse_accurate checked"},
        {"delayed_diffuse unchecked", 0, "delayed_diffuse unchecked"},
        {"resaturation_slider 80 percent", 52429, "resaturation_slider 80 percent"},
        {"bleed_slider 40 percent", 26214, "bleed_slider 40 percent"},
        {"resat_taper_slider 3.0", 196608, "resat_taper_slider    3.00000"},
        {"two_dimensional_well checked", 1, "two_dimensional_well checked"},
        {"multi_color_brush_loading unchecked", 0, "multi_color_brush_loading unchecked"},
        {"base_angle_slider 180 degrees", 205888, "base_angle_slider 180 degrees"},
        {"delta_angle_slider 90 degrees", 102944, "delta_angle_slider 90 degrees"},
        {"angle_delta_slider 90 degrees", 102944, "angle_delta_slider 90 degrees"},
        {"thinness_slider 50 percent", 32768, "thinness_slider 50 percent"},
        {"clumpiness_slider 50 percent", 32768, "clumpiness_slider 50 percent"},
        {"thickness_slider 25 percent", 16384, "thickness_slider 25 percent"},
        {"hair_scale_slider 2.5", 163840, "hair_scale_slider    2.50000"},
        {"scale_size_slider 75 percent", 49152, "scale_size_slider 75 percent"},
        {"n_multi_slider 12.5", 819200, "n_multi_slider   12.50000"},
        {"contact_slider 90 degrees", 102944, "contact_slider 90 degrees"},
        {"bristle_scale_slider 250 percent", 163840, "bristle_scale_slider 250 percent"},
        {"turn_angle_slider 90 degrees", 102944, "turn_angle_slider 90 degrees"},
        {"spread_bristles checked", 1, "spread_bristles checked"},
        {"edge_soften unchecked", 0, "edge_soften unchecked"},
        {"multiple_bristles checked", 1, "multiple_bristles checked"},
        {"new_brush_model unchecked", 0, "new_brush_model unchecked"},
        {"advance_slider 0.25", 16384, "advance_slider    0.25000"},
        {"min_advance_slider 2.0", 131072, "min_advance_slider    2.00000"},
        {"continuous_time_deposition checked", 1, "continuous_time_deposition checked"},
        {"n_cubic_intermediates_slider 6.0", 393216, "n_cubic_intermediates_slider    6.00000"},
        {"jitter_slider 1.5", 98304, "jitter_slider    1.50000"},
        {"clone_jitter_amount_slider 12.5", 819200, "clone_jitter_amount_slider   12.50000"},
        {"clone_jitter_time_slider 3.0", 196608, "clone_jitter_time_slider    3.00000"},
        {"random_grain checked", 1, "random_grain checked"},
        {"random_cloning unchecked", 0, "random_cloning unchecked"},
        {"use_clone_color checked", 1, "use_clone_color checked"},
        {"color_variability_type 2", 2, "color_variability_type 2"},
        {"hue_variability_slider 25 percent", 16384, "hue_variability_slider 25 percent"},
        {"saturation_variability_slider 10 percent", 6554, "saturation_variability_slider 10 percent"},
        {"value_variability_slider 50 percent", 32768, "value_variability_slider 50 percent"},
        {"expression_palette_radius 1", 1, "expression_palette_radius 1"},
        {"expression_palette_jitter 2", 2, "expression_palette_jitter 2"},
        {"expression_palette_penetration 3", 3, "expression_palette_penetration 3"},
        {"expression_palette_concentration 4", 4, "expression_palette_concentration 4"},
        {"expression_palette_color 5", 5, "expression_palette_color 5"},
        {"expression_palette_angle 6", 6, "expression_palette_angle 6"},
        {"expression_palette_resaturation 7", 7, "expression_palette_resaturation 7"},
        {"expression_palette_bleed 8", 8, "expression_palette_bleed 8"},
        {"expression_palette_feature_size 9", 9, "expression_palette_feature_size 9"},
        {"expression_palette_flow 10", 10, "expression_palette_flow 10"},
        {"expression_palette_depth 11", 11, "expression_palette_depth 11"},
        {"expression_palette_volume 1", 1, "expression_palette_volume 1"},
        {"expression_size_invert checked", 1, "expression_size_invert checked"},
        {"expression_jitter_invert unchecked", 0, "expression_jitter_invert unchecked"},
        {"expression_opacity_invert checked", 1, "expression_opacity_invert checked"},
        {"expression_grain_invert unchecked", 0, "expression_grain_invert unchecked"},
        {"expression_color_invert checked", 1, "expression_color_invert checked"},
        {"expression_angle_invert unchecked", 0, "expression_angle_invert unchecked"},
        {"expression_resaturation_invert checked", 1, "expression_resaturation_invert checked"},
        {"expression_bleed_invert unchecked", 0, "expression_bleed_invert unchecked"},
        {"expression_feature_size_invert checked", 1, "expression_feature_size_invert checked"},
        {"expression_flow_invert unchecked", 0, "expression_flow_invert unchecked"},
        {"expression_depth_invert checked", 1, "expression_depth_invert checked"},
        {"expression_volume_invert unchecked", 0, "expression_volume_invert unchecked"},
        {"rank_1 3", 3, "rank_1 3"},
        {"rank_2 1", 1, "rank_2 1"},
        {"rank_3 11", 11, "rank_3 11"},
        {"expression_rank_1_invert checked", 1, "expression_rank_1_invert checked"},
        {"expression_rank_2_invert unchecked", 0, "expression_rank_2_invert unchecked"},
        {"expression_rank_3_invert checked", 1, "expression_rank_3_invert checked"},
        {"feature_size_slider 50 percent", 32768, "feature_size_slider 50 percent"},
        {"min_feature_size_slider 25 percent", 16384, "min_feature_size_slider 25 percent"},
        {"damping_slider 50 percent", 32768, "damping_slider 50 percent"},
        {"boost_slider 5", 327680, "boost_slider 5"},
        {"direction_angle_slider 0 percent", 0, "direction_angle_slider 0 percent"},
        {"direction_bleed_slider 7 percent", 4588, "direction_bleed_slider 7 percent"},
        {"direction_color_slider 14 percent", 9175, "direction_color_slider 14 percent"},
        {"direction_depth_slider 21 percent", 13763, "direction_depth_slider 21 percent"},
        {"direction_feature_slider 28 percent", 18350, "direction_feature_slider 28 percent"},
        {"direction_flow_slider 35 percent", 22938, "direction_flow_slider 35 percent"},
        {"direction_grain_slider 42 percent", 27525, "direction_grain_slider 42 percent"},
        {"direction_jitter_slider 49 percent", 32113, "direction_jitter_slider 49 percent"},
        {"direction_opacity_slider 56 percent", 36700, "direction_opacity_slider 56 percent"},
        {"direction_rank_slider 63 percent", 41288, "direction_rank_slider 63 percent"},
        {"direction_resaturation_slider 70 percent", 45875, "direction_resaturation_slider 70 percent"},
        {"direction_size_slider 77 percent", 50463, "direction_size_slider 77 percent"},
        {"direction_volume_slider 84 percent", 55050, "direction_volume_slider 84 percent"},
        {"direction_slider 50 percent", 32768, "direction_slider 50 percent"},
        {"oil_brush_tip 9", 9, "oil_brush_tip 9"},
    };
    // This has to be an ASSERT, because the loop below uses one index for both lists and would
    // read past the end of the shorter one.
    ASSERT_EQ(std::size(rows), brush_control_commands().size()) << "a row for every control";
    for (size_t i = 0; i < std::size(rows); ++i) {
        const row& r = rows[i];
        const brush_control_command& k = brush_control_commands()[i];
        SCOPED_TRACE(r.line);
        // rfind from position 0 can match only at the start, so this checks that the line begins
        // with the name of the command at the same index. It catches rows that are out of order
        // before their slots are compared.
        ASSERT_EQ(std::string(r.line).rfind(k.name, 0), 0u);
        const int16_t id = scripts_.compile(std::string(r.line) + "\n");
        ASSERT_NE(id, -1);
        const std::vector<int32_t> token = token_of(scripts_.bytes_of(id));
        // Opcode and length both follow from is_long: 5 with 12 bytes for a long value, 6 with 10
        // bytes for a short one. The slot ties the token to its control, so two commands with
        // swapped slots fail here even though their text still makes the round trip.
        EXPECT_EQ(token, (std::vector<int32_t>{k.is_long ? 5 : 6, k.slot, k.is_long ? 12 : 10, r.value}));
        const std::string printed = scripts_.printed(id);
        // The newline is part of the text looked for, so nothing may follow the value on its line.
        EXPECT_NE(printed.find(std::string(r.printed) + "\n"), std::string::npos) << printed;
        // The printed text is compiled, not the first line again, because printing rounds. For
        // example 0.35 becomes 22938, which is 0.350006 and prints as 0.35001; 0.35001 * 65536 is
        // 22938.26 and rounds back to 22938. Five places are enough for this: they are off by at
        // most 0.000005, less than half a step of 1/65536.
        const int16_t again = scripts_.compile(std::string(r.printed) + "\n");
        ASSERT_NE(again, -1);
        EXPECT_EQ(token_of(scripts_.bytes_of(again)), token) << "the printed line compiles to the same token";
        EXPECT_EQ(scripts_.printed(again), printed);
    }
}

// The codes depend on the command as well as on the mistake. A missing value is 6 for
// concentration_slider but 7 for impasto_draw_to, while 7 from concentration_slider means a word
// where the number belongs. Words after a complete value give 12 for the percentage and for the
// plain decimal. An angle without its unit, 17, is told apart from one with the wrong unit, 18.
TEST_F(BrushControlCommands, CompileErrorsWriteNoToken) {
    struct row {
        const char* line;
        uint16_t error;
    };
    const row rows[] = {
        {"concentration_slider\n", 6},
        {"concentration_slider fifty percent\n", 7},
        {"concentration_slider 50 percent now\n", 12},
        {"concentration_slider -5 percent\n", 13},
        {"spread_slider 90\n", 17},
        {"spread_slider 90 percent\n", 18},
        {"impasto_draw_to\n", 7},
        {"flow_slider 2.0 more\n", 12},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        // compile_error is a global, so it is read straight after the compile it belongs to,
        // before the next row's compile can change it.
        EXPECT_EQ(scripts_.compile(r.line), -1);
        EXPECT_EQ(compile_error, r.error);
    }
}

// The callback gets a row and a number, with no argument for a result list, so the rows gather in
// this global. A test has to clear it before its walk, or rows from an earlier walk would shift
// the indexes.
std::vector<param_description> g_described;
bool collect_row(const param_description* row, int16_t) {
    // Rows for the command itself and for its value slot are left out, which leaves one row for
    // each value: six for the six lines of the test below. The row is copied, so the list does not
    // depend on how long the walk keeps it. The answer is true for skipped rows as well, so that
    // the walk goes on.
    if (row->kind != param_kind_command && row->kind != param_kind_value_slot) g_described.push_back(*row);
    return true;
}

// The describe steps: the menus of the general panel and the ink type offer every value their commands
// take; the oil and boost sliders run to 1000, the tilt to a quarter turn's fraction 1.0.
TEST_F(BrushControlCommands, DescribeStepsOfferEveryValueTheCommandTakes) {
    // The order of these lines is the order of the expected rows below, which are compared by
    // index.
    const int16_t id = scripts_.compile("liquid_ink_type 8\ndab_type 2\nbrush_source 3\noil_load_slider 0.5\n"
                                        "boost_slider 5\ncolor_variability_type 1\n");
    ASSERT_NE(id, -1);
    // The same tokens, each marked opened so that the walk describes its value.
    std::vector<uint8_t> bytes = scripts_.bytes_of(id);
    // Steps from header to header. The condition asks for a whole 8-byte header, so the length
    // bytes can be read without going past the end, and the length, which includes the header,
    // leads to the next token.
    for (size_t at = 0; at + 8 <= bytes.size();) {
        bytes[at + 2] |= 0x80;
        const size_t length = size_t(bytes[at + 4]) << 24 | size_t(bytes[at + 5]) << 16 |
                              size_t(bytes[at + 6]) << 8 | bytes[at + 7];
        // A length of 0 would keep the loop on the same token for ever, and one from 1 to 7 would
        // land inside the header, so the test stops here instead.
        ASSERT_GE(length, 8u);
        at += length;
    }
    // The changed bytes need a script of their own. Its id is read from next_id while the session
    // still exists, because dispose_session ends the session and the script is reached by that id
    // afterwards.
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int16_t opened = s->next_id;
    // Written raw because the bytes already hold complete tokens, headers and lengths included.
    session_put_bytes(s, bytes.data(), uint16_t(bytes.size()), script_data_raw);
    ASSERT_EQ(dispose_session(s), noErr);
    g_described.clear();
    ASSERT_GE(walk_script(opened, collect_row, 0, false), 0);
    struct row {
        int16_t kind, ref2;
        int32_t high;
    };
    // A choice is compared by ref2 and a range by high; the other number in each row is a filler
    // that the loop does not look at. 1000 * 65536 is 1000 in 16.16 and still fits in 32 bits.
    const row expected[] = {
        {param_kind_choice, 9, 0},
        {param_kind_choice, 24, 0},
        {param_kind_choice, 6, 0},
        {param_kind_long_range, 0, 1000 * 65536},
        {param_kind_long_range, 0, 1000 * 65536},
        {param_kind_choice, 4, 0},
    };
    ASSERT_EQ(g_described.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_described[i].kind, expected[i].kind);
        if (expected[i].kind == param_kind_choice) {
            EXPECT_EQ(g_described[i].ref2, expected[i].ref2);
        } else {
            EXPECT_EQ(g_described[i].high, expected[i].high);
        }
    }
}

// Plays eight lines as one script and looks at the variant only at the end, so a command that
// disturbed a field set by an earlier line would show up too.
TEST_F(BrushControlCommands, PlayingSetsTheVariant) {
    const int16_t id =
        scripts_.compile("brush_source 3\nstroke_type 1\n"
                         "concentration_slider 50 percent\nflow_slider 25.5\nimpasto_invert checked\n"
                         "impasto_draw_to 3\nimpasto_depth_method 2\nmax_size_slider 10.0\n");
    ASSERT_NE(id, -1);
    // Starts with a bit that impasto_draw_to 3 does not contain. The invert line changes the word
    // first, then the draw-to line replaces it, so the result is exactly 3; a result of 11 would
    // mean that the old bit had survived.
    current_variant.z_drawing_mask = 0x8;
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(current_variant.brush_source, 3);
    EXPECT_EQ(current_variant.stroke_type, 1);
    EXPECT_FLOAT_EQ(current_variant.opacity, 0.5f);
    EXPECT_FLOAT_EQ(current_variant.flow, 25.5f);
    EXPECT_EQ(current_variant.z_drawing_mask, 3) << "the draw-to word is taken whole, after the invert bit";
    EXPECT_EQ(current_variant.z_drawing_type, 2);
    // The size passes through a logarithm, so 10.0 comes back two steps of 1/65536 short, at about
    // 9.99997. EXPECT_FLOAT_EQ allows four units in the last place, roughly 0.000004 here, so a
    // plain 10.0 would not match.
    EXPECT_FLOAT_EQ(current_variant.radius, float(655358 / 65536.0));
}

// Played into a selection at half the size, the sizes follow the playback's horizontal scale.
TEST_F(BrushControlCommands, SizesFollowThePlaybackScaleIntoASelection) {
    struct row {
        const char* line;
        bool into_selection;
        float radius;
    };
    // Both rows play with the same scale of a half. Into a selection 20.0 becomes 10, less the
    // rounding of the logarithm; with map_to_selection false the scale is ignored and 20.0 stays.
    const row rows[] = {
        {"max_size_slider 20.0\n", true, float(655358 / 65536.0)},
        {"max_size_slider 20.0\n", false, 20.0f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.into_selection);
        const int16_t id = scripts_.compile(r.line);
        ASSERT_NE(id, -1);
        // The script is opened and its handler called directly, because play is given just an id,
        // which leaves no place for a node with a chosen scale.
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        ASSERT_NE(s, nullptr);
        script_token t{};
        // Reads the header alone, which leaves the session standing at the value; the handler is
        // given the session to take it from there.
        ASSERT_EQ(session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token), session_read_ok);
        playback_node node{};
        node.scale_h = 0x8000;
        node.map_to_selection = r.into_selection;
        // The low byte of extra is the slot, the number that token_of reads from byte 3. The mask
        // keeps the rest of the field out of the lookup.
        const script_value_entry* e = script_value_entry_of(t.extra & 0xFF);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->handler(script_mode_execute, s, &t, &node, 0));
        // A session opened for reading has its data released before it is disposed of, while those
        // made with create_session in these tests are disposed of directly.
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        EXPECT_NEAR(current_variant.radius, r.radius, 0.0005f);
    }
}

// Played values are outside input: the size commands take the extremes of a 32-bit value (also after a
// radius of 0, whose logarithm is the most negative value) without an overflow, which the sanitizer would
// stop the run at, and the size range stays within its bounds: a half-range of a smallest size of 2^-16 to 1
// of the radius, a centre within the logarithms of the 16.16 values, a smallest fraction of 0 to 1.
TEST_F(BrushControlCommands, PlayedSizesAreHeldToTheirRanges) {
    struct row {
        const char* command;
        uint16_t slot;
        int32_t value;
    };
    // Nothing is reset between rows, so each value meets the size state that the earlier rows left
    // behind. For example max_size_slider 0 brings the radius to 0 before a smallest fraction of 0
    // and then the largest centre are played. Changing the order changes which combinations are
    // tested.
    const row rows[] = {
        {"plus_or_minus_size_slider", 26, 1560950314},
        {"plus_or_minus_size_slider", 26, INT32_MIN},
        {"plus_or_minus_size_slider", 26, INT32_MAX},
        {"size_slider", 25, INT32_MAX},
        {"size_slider", 25, INT32_MIN},
        {"max_size_slider", 105, 0},
        {"min_radius_fraction_slider", 106, 0},
        {"size_slider", 25, INT32_MAX},
        {"plus_or_minus_size_slider", 26, -1},
        {"min_radius_fraction_slider", 106, INT32_MIN},
        {"size_slider", 25, INT32_MIN},
        {"min_radius_fraction_slider", 106, INT32_MAX},
        {"max_size_slider", 105, INT32_MIN},
        {"min_radius_fraction_slider", 106, 0},
        {"size_slider", 25, -1},
        {"max_size_slider", 105, INT32_MAX},
        {"percent_of_size_slider", 27, INT32_MIN},
        {"percent_of_size_slider", 27, INT32_MAX},
        {"size_slider", 25, INT32_MAX},
    };
    // The fixture keeps only current_variant, but the size commands also work on these globals.
    // The local copy puts them back when the test returns, also through a failed ASSERT.
    const saved_globals kept{size_center, size_half_range, shown_size};
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(r.command) + " " + std::to_string(r.value));
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        ASSERT_NE(s, nullptr);
        const int16_t id = s->next_id;
        // The number is written straight into the token, so it reaches the handler without passing
        // the compiler's own checks, which refuse a percentage of -5, for example.
        session_put_long_value(s, r.slot, r.value);
        ASSERT_EQ(dispose_session(s), noErr);
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_GE(size_half_range, 0);
        // A smallest size of 2^-16 of the radius spans ln(65536) = 11.09035, or 726817.5 in 16.16.
        // Half of that is 363408.7, cut to 363408.
        EXPECT_LE(size_half_range, 363408);
        // The lower bound is ln(2^-16) * 65536, cut to -726817, for the smallest positive 16.16
        // value. The upper bound is ln(32768) * 65536, cut to 681391, for the top of the signed
        // range.
        EXPECT_GE(size_center, -726817);
        EXPECT_LE(size_center, 681391);
        EXPECT_GE(current_variant.min_radius_fraction, 0.0f);
        EXPECT_LE(current_variant.min_radius_fraction, 1.0f);
        // A NaN would fail here as well, since an ordered comparison with NaN is false, so the
        // bounds also catch a calculation that has lost its number.
        EXPECT_GE(current_variant.radius, 0.0f);
    }
}

} // namespace
