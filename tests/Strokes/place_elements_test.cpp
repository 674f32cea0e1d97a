// Placed elements: the token printed and compiled back, damaged tokens refused before anything is
// allocated, the depth and light factors, painting in order of depth with the image hose, and a cancel
// that takes back what was painted.
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Base/user_abort.h"
#include "Brushes/brush_variant.h"
#include "Controls/alerts.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Strokes/nozzle_state.h"
#include "Strokes/place_elements.h"

using namespace stroketest;

namespace {

// Goes through uint16_t so that negative values are written as their two's complement bytes.
void put16(Bytes& b, int v) {
    b.push_back(uint8_t(uint16_t(v) >> 8));
    b.push_back(uint8_t(v));
}
void put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(v >> s));
}
// Copies the float's bits and writes them as a big-endian word; converting the value to an integer
// would lose the fraction.
void put_f(Bytes& b, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    put32(b, bits);
}
void put_real(Bytes& b, double d) {
    uint8_t x[kExtendedRealSize];
    double_to_extended(d, x);
    b.insert(b.end(), x, x + kExtendedRealSize);
}

struct element_values {
    int x, y;
    float depth, nz;
};

// Stands for "not given". A plain 0 or -1 would not do, since size 0 and negative sizes are
// themselves claimed by test cases.
constexpr int32_t kTrue = INT32_MIN;

// A place_elements token: the settings given, ambient_amt, the elements, and size and length as
// claimed (kTrue: the true ones).
Bytes place_token(const std::vector<element_values>& elements, double ambient, int32_t size = kTrue,
                  int32_t length = kTrue) {
    // An element takes 20 bytes: two 16-bit coordinates and four floats.
    const int32_t true_size = int32_t(elements.size()) * 20;
    Bytes b;
    put16(b, 261);
    put16(b, 0);
    // The fixed part is 62 bytes, from the header up to and including the size field, so the first
    // element starts at offset 62. Two elements give 62 + 40 = 102.
    put32(b, uint32_t(length != kTrue ? length : 62 + true_size));
    put16(b, 12);
    put16(b, 40);
    put16(b, 2);
    put_real(b, 0.25);
    put_real(b, 1.5);
    put_real(b, ambient);
    put16(b, 3);
    put16(b, 1);
    put16(b, 5);
    put16(b, 0);
    put32(b, uint32_t(size != kTrue ? size : true_size));
    for (const element_values& e : elements) {
        // y goes before x in the record, the reverse of the order in element_values.
        put16(b, e.y);
        put16(b, e.x);
        put_f(b, e.depth);
        put_f(b, 0.0f);
        put_f(b, 0.0f);
        put_f(b, e.nz);
    }
    return b;
}

class PlaceElements : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_engine();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        // Must come before the record is reset: nozzle_state holds the pointer to the canvas that
        // hose_with_one_item made, and clearing it first would lose that canvas.
        release_nozzle();
        nozzle_state = nozzle_record{};
        set_alerts_silenced(false);
    }

    // Plays (or with another mode runs) the first token of a stored script through the registry.
    bool run(int16_t id, int16_t mode = script_mode_execute) {
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        if (!s) return false;
        script_token t{};
        bool ok = false;
        // Only the header is read here; the handler gets the session and reads the rest of the
        // token itself. A failed read, an unknown opcode and an entry without a handler all return
        // false, just like a handler that refuses the token.
        if (session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok) {
            const script_opcode_entry* e = script_opcode_entry_of(t.opcode);
            ok = e && e->handler && e->handler(mode, s, &t, nullptr, 0);
        }
        // Reached on success and failure alike, so a refused token leaves no session open for the
        // next run.
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return ok;
    }

    // An image hose brush of radius 10 and a nozzle of one solid 20 x 20 item: items at their own size.
    void hose_with_one_item(uint32_t colour) {
        set_round_brush(10.0f);
        current_variant.stroke_type = stroke_image_hose;
        canvas* n = new_canvas(20, 20, nullptr, colour & 0x00FFFFFFu, false);
        // A fatal assertion returns only from this helper, which is why callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(n, nullptr);
        nozzle_state.nozzle_canvas = n;
        nozzle_state.columns = nozzle_state.rows = 1;
        nozzle_state.item_width = nozzle_state.item_height = 20;
        // With one item in every rank, the hose has only one picture to choose, so the pixels
        // tested do not depend on its selection.
        nozzle_state.count[0] = nozzle_state.count[1] = nozzle_state.count[2] = 1;
        nozzle_state.ranks = 1;
    }

    script_file lib;
};

TEST_F(PlaceElements, AHundredElementsPrintAndCompileBack) {
    std::vector<element_values> elements;
    // 256 and 16 are 0x0100 and 0x0010, so swapped bytes or swapped coordinates would both show in
    // the first hex digits.
    elements.push_back({256, 16, 1.5f, 0.25f});
    for (int i = 1; i < 100; ++i)
        elements.push_back({i * 3, i * 2, float(i) * 0.5f, i % 2 ? 0.5f : -0.25f});
    const Bytes token = place_token(elements, 0.7);
    const std::string text = lib.print(lib.store(token));
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // 100 elements take 2000 bytes. At 64 bytes a line that is 31 full lines and one of 16 bytes,
    // plus the line of settings: 33.
    ASSERT_EQ(lines.size(), 33u);
    EXPECT_EQ(
        lines[0],
        "place_elements niterations 12 npoints 40 nlevels 2 \t\t\t\t\t\t\t\t\t\t radius_fraction  0.25000 "
        "win_oversizing  1.50000 ambient_amt  0.70000 dot_power 3 \t\t\t\t\t\t\t\t\t\t "
        "display_iterations 1 delay_time 5 cull_interiors 0 size 2000");
    // Big-endian records: y 16, x 256 first.
    EXPECT_EQ(lines[1].substr(0, 20), "  hex_data  00100100");
    // The prefix "  hex_data  " is 12 characters long, and 64 bytes make 128 digits.
    for (int i = 1; i <= 31; ++i)
        EXPECT_EQ(lines[size_t(i)].size(), 12u + 128u) << i;
    EXPECT_EQ(lines[32].size(), 12u + 32u);

    bool ok = false;
    const Bytes compiled = lib.compile(text, &ok);
    ASSERT_TRUE(ok);
    // Holds for the ambient light too: 0.7 has no exact binary form, yet its five printed decimals
    // must compile to the same bytes.
    EXPECT_EQ(compiled, token);
    EXPECT_EQ(lib.print(lib.store(compiled)), text);
}

TEST_F(PlaceElements, DamagedTokensAndLinesAreRefused) {
    const std::vector<element_values> two = {{5, 5, 0, 0}, {6, 6, 1, 0}};
    // Each case breaks one relation. Size 30 agrees with length 92 but is not a multiple of 20;
    // the huge size exceeds a correct length; size 40 does not fit in length 82; and length 40
    // does not even cover the 62 fixed bytes.
    struct token_case {
        const char* what;
        Bytes bytes;
    } tokens[] = {
        {"size not a whole element", place_token(two, 0.5, 30, 62 + 30)},
        {"size past the token", place_token(two, 0.5, 100000000)},
        {"negative size", place_token(two, 0.5, -20)},
        {"length shorter than the size", place_token(two, 0.5, 40, 62 + 20)},
        {"length shorter than the settings", place_token({}, 0.5, 0, 40)},
    };
    document doc(make_document(40, 40));
    for (const token_case& t : tokens) {
        const int16_t id = lib.store(t.bytes);
        EXPECT_FALSE(run(id, script_mode_print)) << t.what;
        EXPECT_FALSE(run(id, script_mode_execute)) << t.what;
        // An empty undo list shows that the refusal came before any change to the document was
        // begun.
        EXPECT_TRUE(list_is_empty(&doc.c->undo_list)) << t.what;
    }
    // In turn: a size that is not a multiple of 20, digits that are not hexadecimal, a word other
    // than hex_data, and a byte too many after a complete element.
    const char* const lines[] = {
        "place_elements niterations 1 npoints 4 nlevels 1 radius_fraction 0 win_oversizing 0 ambient_amt 0 "
        "dot_power 0 display_iterations 0 delay_time 0 cull_interiors 0 size 30\n  hex_data  00\n",
        "place_elements niterations 1 npoints 4 nlevels 1 radius_fraction 0 win_oversizing 0 ambient_amt 0 "
        "dot_power 0 display_iterations 0 delay_time 0 cull_interiors 0 size 20\n  hex_data  0011223344GG\n",
        "place_elements niterations 1 npoints 4 nlevels 1 radius_fraction 0 win_oversizing 0 ambient_amt 0 "
        "dot_power 0 display_iterations 0 delay_time 0 cull_interiors 0 size 20\n  other  00\n",
        "place_elements niterations 1 npoints 4 nlevels 1 radius_fraction 0 win_oversizing 0 ambient_amt 0 "
        "dot_power 0 display_iterations 0 delay_time 0 cull_interiors 0 size 20\n  hex_data  "
        "0000000000000000000000000000000000000000 00\n",
    };
    for (const char* line : lines) {
        bool ok = true;
        lib.compile(line, &ok);
        EXPECT_FALSE(ok) << line;
    }
}

TEST_F(PlaceElements, DepthAndLightFactors) {
    struct row {
        float depth, zmin, zmax, factor;
    } depths[] = {{2, 2, 6, 1}, {6, 2, 6, 0}, {3, 2, 6, 0.75f}, {4, 4, 4, 1}, {0, 0, 0, 1}};
    // The factor falls evenly from 1 at zmin to 0 at zmax: depth 3 in 2..6 gives (6 - 3) / 4 =
    // 0.75. When all depths are equal the range is 0, and the factor is 1 instead of a division by
    // zero.
    for (const row& r : depths)
        EXPECT_FLOAT_EQ(element_depth_factor(r.depth, r.zmin, r.zmax), r.factor) << r.depth;
    // An nz of 0 or less gives the ambient light alone; above 0 the rest is added in proportion:
    // 0.7 + 0.3 * 0.5 = 0.85.
    EXPECT_FLOAT_EQ(element_light_factor(-0.5f, 0.3f), 0.3f);
    EXPECT_FLOAT_EQ(element_light_factor(0.5f, 0.7f), 0.85f);
    EXPECT_FLOAT_EQ(element_light_factor(0.0f, 0.7f), 0.7f);
    EXPECT_FLOAT_EQ(element_light_factor(1.0f, 0.2f), 1.0f);
}

TEST_F(PlaceElements, ElementsArePaintedFromTheNearestToTheFarthest) {
    document doc(make_document(60, 100));
    ASSERT_NO_FATAL_FAILURE(hose_with_one_item(0x00E02020));
    // The farther element is listed first; it is painted last, half size and at the ambient light.
    const Bytes token = place_token({{50, 30, 10.0f, -1.0f}, {50, 30, 0.0f, 1.0f}}, 0.5);
    const int16_t id = lib.store(token);
    const Bytes recorded = lib.record([&] { EXPECT_TRUE(run(id)); });
    // The centre shows the element painted last, at ambient 0.5: 0xE0 and 0x20 are halved to 0x70
    // and 0x10. At x 57, 7 pixels out, the half-size item (5 each way) no longer covers the near
    // one (10 each way); x 62 lies outside both.
    EXPECT_EQ(pixel(doc.c, 50, 30) & 0xFFFFFF, 0x00701010u);
    EXPECT_EQ(pixel(doc.c, 57, 30) & 0xFFFFFF, 0x00E02020u);
    EXPECT_EQ(pixel(doc.c, 62, 30) & 0xFFFFFF, 0x00FFFFFFu);
    EXPECT_FLOAT_EQ(place_elements_settings.ambient_amt, 0.5f);
    EXPECT_EQ(place_elements_settings.npoints, 40);
    // Recorded again: the settings and the list in the order painted.
    const std::vector<token_info> tokens = split_tokens(recorded);
    // Painting through the hose must add no stroke tokens of its own; playback records just the
    // one place_elements token.
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].opcode, 261);
    EXPECT_EQ(tokens[0].length, 62 + 40);
    // In the source token the farther element comes first, at bytes 62 to 81, and the nearer one
    // at 82 to 101. The recording must have them the other way round.
    const Bytes nearest(token.begin() + 82, token.end()), farthest(token.begin() + 62, token.begin() + 82);
    EXPECT_EQ(Bytes(recorded.begin() + 62, recorded.begin() + 82), nearest);
    EXPECT_EQ(Bytes(recorded.begin() + 82, recorded.end()), farthest);
}

TEST_F(PlaceElements, AnEmptyListPaintsNothingAndIsRecordedAgain) {
    document doc(make_document(20, 20));
    ASSERT_NO_FATAL_FAILURE(hose_with_one_item(0x00E02020));
    const Bytes token = place_token({}, 0.5);
    const int16_t id = lib.store(token);
    const Bytes recorded = lib.record([&] { EXPECT_TRUE(run(id)); });
    // With no elements there is nothing to reorder, so the recording must equal the source byte
    // for byte.
    EXPECT_EQ(recorded, token);
    for (uint32_t p : read_plane(doc.c))
        EXPECT_EQ(p & 0xFFFFFF, 0x00FFFFFFu);
}

TEST_F(PlaceElements, ACancelTakesBackWhatWasPainted) {
    document doc(make_document(60, 100));
    ASSERT_NO_FATAL_FAILURE(hose_with_one_item(0x00E02020));
    const std::vector<uint32_t> before = read_plane(doc.c);
    const int16_t id = lib.store(place_token({{30, 30, 0.0f, 1.0f}, {60, 30, 1.0f, 1.0f}}, 0.5));
    // The Escape key (27) is queued before playback starts, so the cancel is already waiting when
    // painting begins.
    ASSERT_EQ(post_event(key_down_event, 27), noErr);
    // A cancelled run still returns true: cancelling is not a script failure, but nothing is
    // recorded for it.
    const Bytes recorded = lib.record([&] { EXPECT_TRUE(run(id)); });
    EXPECT_TRUE(recorded.empty());
    EXPECT_EQ(read_plane(doc.c), before);
    // The cancel must be used up here, or it would also stop whatever runs next.
    EXPECT_FALSE(user_abort_latched());
}

} // namespace
