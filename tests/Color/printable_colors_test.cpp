// Printable colours only: switched on, the separation tables are loaded and the engine's colours limited;
// switched off, the engine gets the unlimited colours back; a failed load changes nothing. The paper
// colour's command sets the current document's paper and records itself, with or without a document.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Color/current_colors.h"
#include "Color/printable_colors.h"
#include "ColorManagement/printable_colors.h"
#include "ColorManagement/separation_tables.h"
#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/layer_script_support.h"
#include "support/print_resources.h"
#include "support/saved_globals.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The two tokens differ only in their last byte, which holds the argument of the call: 1 for on, 0
// for off.
const Bytes kOnToken{0, 6, 0, 77, 0, 0, 0, 10, 0, 1};
const Bytes kOffToken{0, 6, 0, 77, 0, 0, 0, 10, 0, 0};

// A fatal assertion in SetUp skips the test body but not TearDown, so TearDown has to cope with a
// half-finished set-up.
class PrintableColors : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        main_ = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                        fsRdPerm);
        ASSERT_NE(main_, -1);
        scripts_.start("printable_colors");
        // The globals are kept before the test's own colours go in, so what is kept are the values
        // from before the test.
        kept_.keep(paint_colors, engine_color_state, current_canvas);
        // Primary and secondary differ, so a mix-up of the two shows when they are given back.
        set_primary_and_secondary_colors(0xFF0000, 0x00FF00);
    }
    void TearDown() override {
        // The flag is cleared directly instead of by the command, so nothing is recorded here; the
        // tables then have to be freed separately.
        printable_colors_on = 0;
        free_color_tables();
        scripts_.stop();
    }
    // An empty result means that the run recorded no token.
    template <typename Run> Bytes recorded(Run run) { return scripts_.bytes_of(scripts_.recorded(run)); }
    pictest::layer_scripts scripts_;
    saved_globals kept_;
    int16_t main_ = -1;
};

TEST_F(PrintableColors, OnLimitsTheEngineAndOffGivesTheColoursBack) {
    // Names the file the tables are loaded from; a path to a missing file here is how the next
    // test makes the load fail.
    print_resources::scope tables(print_resources::shipped_path());
    EXPECT_EQ(recorded([] { set_printable_colors_only(1); }), kOnToken);
    ASSERT_TRUE(separation_tables_loaded());
    EXPECT_EQ(printable_colors_on, 1);
    // Only a difference is asked for, since the exact limited colour depends on the tables in the
    // file.
    EXPECT_NE(engine_color_state.current_color, 0xFF0000u) << "pure red lies outside the inks' gamut";
    EXPECT_EQ(primary_color(), 0xFF0000u) << "the primary colour itself stays";
    // Asked again, the tables stay loaded and the setting on.
    EXPECT_EQ(recorded([] { set_printable_colors_only(1); }), kOnToken);
    EXPECT_TRUE(separation_tables_loaded());
    EXPECT_EQ(printable_colors_on, 1);
    // Off restores both unlimited colours, whichever is edited.
    select_secondary_color();
    // The secondary colour is the edited one now, yet red must still come back as the current
    // colour and green as the background.
    EXPECT_EQ(recorded([] { set_printable_colors_only(0); }), kOffToken);
    EXPECT_FALSE(separation_tables_loaded());
    EXPECT_EQ(printable_colors_on, 0);
    EXPECT_EQ(engine_color_state.current_color, 0xFF0000u);
    EXPECT_EQ(engine_color_state.background_color, 0x00FF00u);
    select_primary_color();
}

TEST_F(PrintableColors, TablesThatCannotBeLoadedChangeNothing) {
    // The path lies in the test's own script folder, under a name that no file there has.
    print_resources::scope tables(scripts_.dir + "/no such file.rsr");
    EXPECT_TRUE(recorded([] { set_printable_colors_only(1); }).empty());
    EXPECT_EQ(printable_colors_on, 0);
    EXPECT_EQ(engine_color_state.current_color, 0xFF0000u);
}

TEST_F(PrintableColors, ScriptLinesCompilePrintAndPlay) {
    print_resources::scope tables(print_resources::shipped_path());
    // Compiling gives the id of a script, and a negative id means failure, so the id is checked
    // before its bytes are read.
    const int16_t on = scripts_.compile("printable_colors_only checked\n");
    ASSERT_GE(on, 0);
    EXPECT_EQ(scripts_.bytes_of(on), kOnToken);
    EXPECT_EQ(scripts_.printed(on), "printable_colors_only checked\n");
    // Playing while recording must record the same token again; the inner check makes sure that
    // the play itself succeeded.
    EXPECT_EQ(scripts_.bytes_of(scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(on)); })), kOnToken);
    EXPECT_EQ(printable_colors_on, 1);

    // The last three bytes are the script line's numbers: 16, 32 and 48 are 0x10, 0x20 and 0x30.
    const Bytes paper{0x01, 0x26, 0, 0, 0, 0, 0, 12, 0, 0x10, 0x20, 0x30};
    const int16_t id = scripts_.compile("set_paper_color red 16 green 32 blue 48\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.bytes_of(id), paper);
    EXPECT_EQ(scripts_.printed(id), "set_paper_color red 16 green 32 blue 48\n");
    // Without a document the token is recorded again and nothing else happens.
    current_canvas = nullptr;
    EXPECT_EQ(scripts_.bytes_of(scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); })), paper);
    // Only the paper colour is set, to white, so the change to 0x102030 can come from nothing but
    // the played command.
    canvas doc{};
    doc.paper_color = 0xFFFFFF;
    current_canvas = &doc;
    EXPECT_EQ(scripts_.bytes_of(scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); })), paper);
    EXPECT_EQ(doc.paper_color, 0x102030u);
    // The canvas is a local of this test, so the global must let go of it before TearDown runs.
    current_canvas = nullptr;
}

} // namespace
