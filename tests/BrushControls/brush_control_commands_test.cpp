#include "BrushControls/brush_control_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "BrushControls/brush_setting_commands.h"
#include "BrushControls/brush_size_opacity.h"
#include "Brushes/brush_variant.h"
#include "Pictures/layer_script_support.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_session.h"
#include "Scripts/script_text_args.h"

namespace {

class BrushControlCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        scripts_.start("brush_control_commands");
        for (script_command_handler h : brush_control_command_handlers())
            ASSERT_TRUE(h(script_mode_register, nullptr, nullptr, nullptr, 0));
        saved_ = current_variant;
    }
    void TearDown() override {
        current_variant = saved_;
        scripts_.stop();
    }
    pictest::layer_scripts scripts_;
    BrushVariant saved_{};
};

// The one value token a line compiles to, as {opcode, slot, length, value}; empty when it does not compile.
std::vector<int32_t> token_of(const std::vector<uint8_t>& b) {
    if (b.size() < 10) return {};
    const int32_t length = b[4] << 24 | b[5] << 16 | b[6] << 8 | b[7];
    int32_t value = length == 12 ? int32_t(uint32_t(b[8]) << 24 | b[9] << 16 | b[10] << 8 | b[11])
                                 : int32_t(int16_t(b[8] << 8 | b[9]));
    return {b[0] << 8 | b[1], b[3], length, value};
}

TEST_F(BrushControlCommands, EveryControlCompilesPrintsAndCompilesBackInItsUnit) {
    struct row {
        const char* line;
        int32_t value;       // of the token
        const char* printed; // the line as printed
    };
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
    };
    ASSERT_EQ(std::size(rows), brush_control_commands().size()) << "a row for every control";
    for (size_t i = 0; i < std::size(rows); ++i) {
        const row& r = rows[i];
        const brush_control_command& k = brush_control_commands()[i];
        SCOPED_TRACE(r.line);
        ASSERT_EQ(std::string(r.line).rfind(k.name, 0), 0u);
        const int16_t id = scripts_.compile(std::string(r.line) + "\n");
        ASSERT_NE(id, -1);
        const std::vector<int32_t> token = token_of(scripts_.bytes_of(id));
        EXPECT_EQ(token, (std::vector<int32_t>{k.is_long ? 5 : 6, k.slot, k.is_long ? 12 : 10, r.value}));
        const std::string printed = scripts_.printed(id);
        EXPECT_NE(printed.find(std::string(r.printed) + "\n"), std::string::npos) << printed;
        const int16_t again = scripts_.compile(std::string(r.printed) + "\n");
        ASSERT_NE(again, -1);
        EXPECT_EQ(token_of(scripts_.bytes_of(again)), token) << "the printed line compiles to the same token";
        EXPECT_EQ(scripts_.printed(again), printed);
    }
}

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
        EXPECT_EQ(scripts_.compile(r.line), -1);
        EXPECT_EQ(compile_error, r.error);
    }
}

TEST_F(BrushControlCommands, PlayingSetsTheVariant) {
    const int16_t id =
        scripts_.compile("brush_source 3\nstroke_type 1\n"
                         "concentration_slider 50 percent\nflow_slider 25.5\nimpasto_invert checked\n"
                         "impasto_draw_to 3\nimpasto_depth_method 2\nmax_size_slider 10.0\n");
    ASSERT_NE(id, -1);
    current_variant.z_drawing_mask = 0x8;
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(current_variant.brush_source, 3);
    EXPECT_EQ(current_variant.stroke_type, 1);
    EXPECT_FLOAT_EQ(current_variant.opacity, 0.5f);
    EXPECT_FLOAT_EQ(current_variant.flow, 25.5f);
    EXPECT_EQ(current_variant.z_drawing_mask, 3) << "the draw-to word is taken whole, after the invert bit";
    EXPECT_EQ(current_variant.z_drawing_type, 2);
    EXPECT_FLOAT_EQ(current_variant.radius, float(655358 / 65536.0));
}

// Played into a selection at half the size, the sizes follow the playback's horizontal scale.
TEST_F(BrushControlCommands, SizesFollowThePlaybackScaleIntoASelection) {
    struct row {
        const char* line;
        bool into_selection;
        float radius;
    };
    const row rows[] = {
        {"max_size_slider 20.0\n", true, float(655358 / 65536.0)},
        {"max_size_slider 20.0\n", false, 20.0f},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.into_selection);
        const int16_t id = scripts_.compile(r.line);
        ASSERT_NE(id, -1);
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        ASSERT_NE(s, nullptr);
        script_token t{};
        ASSERT_EQ(session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token), session_read_ok);
        playback_node node{};
        node.scale_h = 0x8000;
        node.map_to_selection = r.into_selection;
        const script_value_entry* e = script_value_entry_of(t.extra & 0xFF);
        ASSERT_NE(e, nullptr);
        EXPECT_TRUE(e->handler(script_mode_execute, s, &t, &node, 0));
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        EXPECT_NEAR(current_variant.radius, r.radius, 0.0005f);
    }
}

} // namespace
