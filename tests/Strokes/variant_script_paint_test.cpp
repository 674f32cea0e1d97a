// A text script whose "variant" line is followed by a stroke, compiled and played through the registry,
// paints the same pixels as the stroke played after choosing that variant by hand.
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_pstring.h"
#include "support/brush_library_fixture.h"
#include "Brushes/current_variant.h"
#include "Color/current_colors.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Scripts/text_script_compile.h"
#include "driver_test_support.h"

namespace {

using namespace stroketest;

class VariantScriptPaint : public brushtest::LibraryTest {
  protected:
    void SetUp() override {
        ensure_engine();
        LibraryTest::SetUp();
        // Fixed colours keep both runs comparable. The primary's low byte is 0, so its paint falls
        // under the 0x80 limit of the dark count.
        set_primary_and_secondary_colors(0x00000000, 0x00FFFFFF);
    }
    void TearDown() override {
        // This global outlives the fixture, so it is cleared here to keep one test's playback from
        // affecting the next.
        playback_stopped = 0;
        LibraryTest::TearDown();
    }
    static bool choose(const std::string& category, const std::string& variant) {
        // Named vectors keep the three name buffers alive until the load call returns, since it
        // gets only raw pointers.
        std::vector<uint8_t> library = brushtest::pname("Gessary Brushes"), c = brushtest::pname(category),
                             v = brushtest::pname(variant);
        return load_variant_by_names(library.data(), c.data(), v.data(), true);
    }
};

// The points run from (20, 20) to (100, 28), inside the 48-row, 120-column documents used below.
const char kStroke[] = "stroke_start\n"
                       "pnt x 20 y 20 time 0 prs 1 tlt 0 brg 0 whl 1 rot 0\n"
                       "pnt x 50 y 24 time 2 prs 1 tlt 0 brg 0 whl 1 rot 0\n"
                       "pnt x 100 y 28 time 4 prs 1 tlt 0 brg 0 whl 1 rot 0\n"
                       "stroke_end\n";

TEST_F(VariantScriptPaint, AVariantLineThenAStrokePaintsAsChoosingTheVariantByHand) {
    script_file lib;

    // By hand: the variant chosen, then the stroke played.
    ASSERT_TRUE(choose("Pens", "Round Pen"));
    std::vector<uint32_t> by_hand;
    {
        document doc(make_document(48, 120));
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        ASSERT_NE(s, nullptr);
        // Copied while the session exists: playback comes after dispose_session, when s can no
        // longer be read.
        const int16_t id = s->next_id;
        // The size less one leaves the literal's terminating zero out of the script text.
        ASSERT_TRUE(compile_text_script_text(s, kStroke, sizeof kStroke - 1));
        ASSERT_EQ(dispose_session(s), noErr);
        ASSERT_TRUE(play_script_now(id, chain_kind_script));
        by_hand = read_plane(doc.c);
    }
    // Two blank planes would also compare equal, so the reference must first hold more than 20
    // dark pixels.
    size_t dark = 0;
    for (uint32_t p : by_hand)
        if ((p & 0xFF) < 0x80) ++dark;
    EXPECT_GT(dark, 20u) << "the stroke painted";

    // Another variant in hand; the script names the first before its stroke.
    ASSERT_TRUE(choose("Pens", "Fine Point"));
    // If Round Pen were still current, matching pixels would prove nothing about the variant line.
    ASSERT_NE(pstring_text(current_variant.variant_name), "Round Pen");
    const std::string text = "variant \"Gessary Brushes\" \"Pens\" \"Round Pen\"\n" + std::string(kStroke);
    // A new document of the same size, so the first stroke's paint cannot help the match.
    document doc(make_document(48, 120));
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int16_t id = s->next_id;
    ASSERT_TRUE(compile_text_script_text(s, text.c_str(), text.size()));
    ASSERT_EQ(dispose_session(s), noErr);
    ASSERT_TRUE(play_script_now(id, chain_kind_script));
    EXPECT_EQ(pstring_text(current_variant.variant_name), "Round Pen");
    EXPECT_EQ(read_plane(doc.c), by_hand);
}

} // namespace
