// The colour command of scripts ("color" for the primary colour, "background_color" for the secondary): its
// lines compile to tokens that print back as the same lines; played, a run of colour tokens of one kind
// applies and records only its last colour, a token of the other kind ends the run, and a colour that ends
// the script is applied too.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/suite_changes.h"
#include "Color/color_command_writer.h"
#include "Color/current_colors.h"
#include "color_token_bytes.h"
#include "support/layer_script_support.h"
#include "Scripts/script_session.h"

namespace {

class ColorCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        scripts_.start("color_command");
        saved_primary_ = primary_color();
        saved_secondary_ = secondary_color();
    }
    void TearDown() override {
        set_primary_and_secondary_colors(saved_primary_, saved_secondary_);
        scripts_.stop();
    }
    pictest::layer_scripts scripts_;
    uint32_t saved_primary_ = 0, saved_secondary_ = 0;
};

TEST_F(ColorCommand, LinesCompileAndPrintBack) {
    const std::string text = "color red 1 green 2 blue 3\nbackground_color red 250 green 251 blue 252\n";
    const int16_t id = scripts_.compile(text);
    ASSERT_NE(id, -1);
    std::vector<uint8_t> expected = color_token(1, 0x010203);
    const std::vector<uint8_t> second = color_token(0, 0xFAFBFC);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(scripts_.bytes_of(id), expected);
    EXPECT_EQ(scripts_.printed(id), text);
    // A channel above 255 is held to 255.
    const int16_t held = scripts_.compile("color red 256 green 0 blue 0\n");
    ASSERT_NE(held, -1);
    EXPECT_EQ(scripts_.printed(held), "color red 255 green 0 blue 0\n");
}

TEST_F(ColorCommand, ARunOfOneKindAppliesAndRecordsItsLastColour) {
    const int16_t id = scripts_.compile("color red 1 green 0 blue 0\ncolor red 2 green 0 blue 0\n"
                                        "color red 3 green 0 blue 0\ncolor red 4 green 0 blue 0\n"
                                        "color red 5 green 0 blue 0\n"
                                        "background_color red 0 green 0 blue 9\n");
    ASSERT_NE(id, -1);
    set_primary_and_secondary_colors(0x123456, 0x654321);
    int16_t recorded = -1;
    script_session* recorder = scripts_.start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(scripts_.play(id));
    ASSERT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(primary_color(), 0x050000u);
    EXPECT_EQ(secondary_color(), 0x000009u) << "the colour that ends the script is applied";
    std::vector<uint8_t> expected = color_token(1, 0x050000);
    const std::vector<uint8_t> second = color_token(0, 0x000009);
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(scripts_.bytes_of(recorded), expected) << "only the last colour of the run is recorded again";
}

// Recording a colour tells suite plug-ins which of the two changed.
TEST_F(ColorCommand, RecordingAColourSetsItsChangeFlag) {
    take_suite_changes();
    record_color_to_all(1, 0x010203);
    EXPECT_EQ(take_suite_changes(), kSuitePrimaryColourRecorded);
    record_color_to_all(0, 0x010203);
    EXPECT_EQ(take_suite_changes(), kSuiteSecondaryColourRecorded);
}

} // namespace
