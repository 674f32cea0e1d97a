// The colour set is kept over a restart: Color > Add Current Color To Color Set adds the current colour
// (the start-up one, which the working copy here lacks), the quit keeps the changed set in its working
// copy, and the next run reads it, and keeps it there again at its own quit. There Window > Color Palettes
// > Color Sets shows the Color Sets card, whose grid shows the set's swatches: a click on the red one
// makes red the current colour (the colour swatches show it), which changes nothing of the set.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "acceptance_session.h"
#include "scenario_steps.h"
#include "screen_finds.h"

namespace colour_sets_acceptance {

using namespace acceptance;

// The working copy of the colour set in the user folder (the shipped set's name), empty when none.
std::string working_copy(const std::string& home) {
    std::error_code error;
    for (auto it = std::filesystem::recursive_directory_iterator(home + "/data", error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
        if (it->path().filename() == "Colors.txt") return it->path().string();
    return {};
}

std::string text_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The colour lines of a colour set file.
int colour_lines(const std::string& text) {
    int n = 0;
    for (size_t at = text.find("R: "); at != std::string::npos; at = text.find("R: ", at + 1))
        ++n;
    return n;
}

TEST(Acceptance, AColourAddedToTheColourSetIsKeptOverARestart) {
    session s("colour-sets");
    if (!s.why_not().empty()) GTEST_SKIP() << s.why_not();
    // A first run makes the user folder and its working copy of the shipped set.
    ASSERT_TRUE(start_to_palettes(s, "first-run"));
    quit_without_saving(s);
    const std::string copy = working_copy(s.program().home());
    ASSERT_FALSE(copy.empty()) << "no working copy of the colour set in the user folder";
    // The working copy becomes a set of two colours, neither of them the current colour.
    std::ofstream(copy, std::ios::binary) << "ROWS 1\r\nCOLS 2\r\nWIDTH 16\r\nHEIGHT 16\r\nTEXTHEIGHT 0\r\n"
                                             "MODIFIED 0\r\nSPACING 1\r\n"
                                             "R: 255, G:255, B:255 HV:0.00, SV:0.00, VV:0.00 White\r\n"
                                             "R: 200, G:010, B:010 HV:0.00, SV:0.00, VV:0.00 Red\r\n";

    ASSERT_TRUE(start_to_palettes(s, "second-run"));
    ASSERT_TRUE(s.choose("Color", "Add Current Color To Color Set")) << s.last_error();
    s.settle();
    s.write("added");
    quit_without_saving(s);
    const std::string kept = text_of(copy);
    EXPECT_NE(kept.find("\r\nMODIFIED 1\r\n"), std::string::npos) << kept;
    EXPECT_EQ(colour_lines(kept), 3) << kept;
    EXPECT_NE(kept.find(", VV:0.00 \r\n"), std::string::npos) << kept; // added without a name
    EXPECT_NE(kept.find("ROWS 1\r\nCOLS 3\r\n"), std::string::npos) << kept;

    // The next run reads it; choosing the item again adds nothing (the colour is there), and the quit
    // keeps the same set.
    ASSERT_TRUE(start_to_palettes(s, "third-run"));
    ASSERT_TRUE(s.choose("Color", "Add Current Color To Color Set")) << s.last_error();
    ASSERT_TRUE(s.choose_path("Window > Color Palettes > Color Sets")) << s.last_error();
    const auto red = [](uint32_t p) { return near(p, 0xC80A0A, 4); };
    RECT swatch{};
    ASSERT_TRUE(s.wait_for([&](const x_screen::screen& shown) {
        return find_area(shown, red, 1, 12, 12, &swatch);
    })) << "the card's grid shows the red swatch";
    s.write("card");
    EXPECT_LT(swatch.right - swatch.left, 24) << "only the grid's swatch is red before the click";
    s.hand().click((swatch.left + swatch.right) / 2, (swatch.top + swatch.bottom) / 2);
    RECT current{};
    EXPECT_TRUE(s.wait_for([&](const x_screen::screen& shown) {
        return find_area(shown, red, 1, 24, 16, &current);
    })) << "the current colour's swatches show the picked red";
    s.write("picked");
    quit_without_saving(s);
    EXPECT_EQ(text_of(copy), kept);
}

} // namespace colour_sets_acceptance
