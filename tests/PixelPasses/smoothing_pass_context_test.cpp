// The smoothing passes against the plain formulas: every family, plain and blended, at several spacings,
// over areas inside the picture and against its edges, repeated and tiled; then the properties the
// effects rely on, the line access at the picture's edges, the progress of a pass, and what a pass does
// without its buffers or planes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PixelPasses/smoothing_pass_context.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "pass_planes.h"
#include "smoothing_reference.h"

namespace smoothing_pass_test {

namespace ref = smoothing_reference;
using ref::family;

// One row of the table that drives MatchesTheFormula. wrap makes both the picture and the
// reference tile instead of repeating their edge cells. blur_top has an effect for the pixels
// family alone: run_pass does not hand it to the other three, and the reference ignores it for
// them.
struct pass_case {
    const char* name;
    family fam;
    int spacing;
    Rect area;
    bool wrap;
    bool blur_top;
    float amount; // below 0: the plain pass
};

// googletest finds this operator through the namespace of pass_case and prints the case name when
// a test fails; without it the parameter would show as raw bytes.
std::ostream& operator<<(std::ostream& os, const pass_case& c) {
    return os << c.name;
}

// The two sizes differ, so code that exchanges rows and columns gives a different picture. A Rect
// lists top, left, bottom, right, and bottom and right are exclusive.
constexpr int kHeight = 18, kWidth = 22;
constexpr Rect kWhole{0, 0, kHeight, kWidth};
// 9 rows by 12 columns, far enough in that no neighbour leaves the picture even at spacing 4: rows
// 4 - 4 = 0 to 12 + 4 = 16, columns 5 - 4 = 1 to 16 + 4 = 20.
constexpr Rect kInside{4, 5, 13, 17};
constexpr Rect kCorner{0, 0, 9, 8};        // against the top and left edges
constexpr Rect kFarCorner{10, 12, 18, 22}; // against the bottom and right edges

// The names become part of the test names, so they must be unique and use letters, digits and
// underscores. Amounts above 1 are there for the clamp: they push a byte past the filtered value,
// where it has to stop at 0 or 255.
const pass_case kPassCases[] = {
    {"pixels_whole_repeated", family::pixels, 1, kWhole, false, false, -1},
    {"pixels_whole_tiled", family::pixels, 1, kWhole, true, false, -1},
    {"pixels_whole_tiled_top", family::pixels, 2, kWhole, true, true, -1},
    {"pixels_inside_spacing4", family::pixels, 4, kInside, false, true, -1},
    {"pixels_corner_repeated", family::pixels, 2, kCorner, false, false, -1},
    {"pixels_corner_tiled", family::pixels, 4, kCorner, true, true, -1},
    {"pixels_far_corner_tiled", family::pixels, 2, kFarCorner, true, false, -1},
    {"pixels_blend_half", family::pixels, 2, kInside, false, true, 0.5f},
    // Lines of 15 and 13 entries: the four-entry blocks end one short of and one past a block.
    {"pixels_line_fifteen", family::pixels, 1, Rect{2, 3, 17, 16}, false, true, -1},
    {"pixels_line_thirteen", family::pixels, 1, Rect{1, 5, 12, 16}, true, false, -1},
    {"pixels_blend_keeps_top", family::pixels, 1, kCorner, true, false, 0.3f},
    {"pixels_blend_over_one", family::pixels, 2, kWhole, false, true, 3.0f},
    {"top_byte_whole", family::top_byte, 1, kWhole, false, false, -1},
    {"top_byte_inside", family::top_byte, 4, kInside, true, false, -1},
    {"top_byte_blend", family::top_byte, 2, kCorner, false, false, 0.75f},
    {"top_byte_blend_over_one", family::top_byte, 1, kInside, false, false, 2.5f},
    {"coverage_whole", family::coverage, 1, kWhole, false, false, -1},
    {"coverage_inside", family::coverage, 2, kInside, false, false, -1},
    {"coverage_far_corner", family::coverage, 4, kFarCorner, true, false, -1},
    {"coverage_blend", family::coverage, 2, kWhole, false, false, 0.4f},
    {"coverage_blend_over_one", family::coverage, 1, kInside, false, false, 1.8f},
    {"mask_whole", family::mask, 1, kWhole, false, false, -1},
    {"mask_inside", family::mask, 4, kInside, false, false, -1},
    {"mask_blend", family::mask, 2, kCorner, true, false, 0.6f},
    {"mask_blend_over_one", family::mask, 2, kWhole, false, false, 2.0f},
};

// A fixed pattern without randomness, so the two calls in MatchesTheFormula give the plane and the
// reference the same bytes. At x = 3, y = 2 the value is 123 + 52 + 6 = 181; larger sums keep
// their low eight bits.
std::vector<uint8_t> mask_sample() {
    std::vector<uint8_t> v(size_t(kHeight * kWidth));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            v[size_t(y * kWidth + x)] = uint8_t((x * 41 + y * y * 13 + (x * y) % 7) & 0xFF);
    return v;
}

// Picks the function under test from the family and the sign of amount. An amount of 0 counts as
// blended, which differs from the plain pass: it mixes in none of the filtered value. No progress
// callback is passed here.
void run_pass(smoothing_pass_context* c, const pass_case& p) {
    const bool blended = p.amount >= 0;
    switch (p.fam) {
    case family::pixels:
        blended ? smooth_pixels_blend(c, p.spacing, p.amount, nullptr, p.blur_top)
                : smooth_pixels(c, p.spacing, nullptr, p.blur_top);
        break;
    case family::top_byte:
        blended ? smooth_top_byte_blend(c, p.spacing, p.amount, nullptr)
                : smooth_top_byte(c, p.spacing, nullptr);
        break;
    case family::coverage:
        blended ? smooth_by_coverage_blend(c, p.spacing, p.amount, nullptr)
                : smooth_by_coverage(c, p.spacing, nullptr);
        break;
    case family::mask:
        blended ? smooth_mask_blend(c, p.spacing, p.amount, nullptr) : smooth_mask(c, p.spacing, nullptr);
        break;
    }
}

class SmoothingPass : public ::testing::TestWithParam<pass_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
};

// Runs one case on real planes and on the reference, both started from equal contents, then
// compares them cell by cell. The mask family has one byte per cell in the plane, so its values
// are widened to 32 bits to share the reference and the comparison with the pixel families.
TEST_P(SmoothingPass, MatchesTheFormula) {
    const pass_case& p = GetParam();
    pass_picture pp(kHeight, kWidth, p.wrap);
    const bool mask = p.fam == family::mask;
    ref::plane image{kHeight, kWidth, {}}, scratch{kHeight, kWidth, {}};
    if (mask) {
        // A fatal assertion inside a helper returns from that helper alone; this macro makes it
        // end the test too, so nothing below runs on a plane that could not be made.
        ASSERT_NO_FATAL_FAILURE(pp.make_mask(pp.image, 0));
        ASSERT_NO_FATAL_FAILURE(pp.make_mask(pp.scratch, 0x5A));
        pp.put_mask(pp.image, mask_sample());
        for (uint8_t v : mask_sample())
            image.cells.push_back(v);
        // Relies on image.cells being filled just above: its size, 18 * 22 = 396, sets the size of
        // the reference scratch.
        scratch.cells.assign(image.cells.size(), 0x5A);
    } else {
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.scratch, 0x12345678));
        image.cells = pp.sample();
        pp.put(pp.image, image.cells);
        scratch.cells.assign(image.cells.size(), 0x12345678);
    }

    smoothing_pass_context c;
    smoothing_context_init(&c);
    // The references acquired here are handed over to the context, which is why none is released
    // in this test and why the counts below are back at 1 after smoothing_context_free.
    ASSERT_TRUE(smoothing_pass_init(&c, pp.pic.get(), acquire_database_ref(pp.image),
                                    acquire_database_ref(pp.scratch), &p.area));
    run_pass(&c, p);
    smoothing_context_free(&c);
    EXPECT_EQ(refs_of(pp.image), 1);
    EXPECT_EQ(refs_of(pp.scratch), 1);

    // The reference works on its own arrays, so it can run after the planes have been freed from
    // the context. For a plain case amount is -1, but the blended flag is false and the value goes
    // unused.
    ref::pass(image, scratch, p.area, p.spacing, p.fam, p.blur_top, p.wrap, p.amount >= 0, p.amount);
    std::vector<uint32_t> got;
    if (mask)
        for (uint8_t v : pp.get_mask(pp.image))
            got.push_back(v);
    else
        got = pp.get(pp.image);
    // The whole picture is compared, not just the area, so a pass that writes outside p.area fails
    // here as well.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            ASSERT_EQ(got[size_t(y * kWidth + x)], image.at(y, x))
                << std::hex << "at (" << std::dec << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Families, SmoothingPass, ::testing::ValuesIn(kPassCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Gives each test a fresh picture with repeated edges, a zeroed scratch plane and an initialised
// context. before_ keeps the starting pixels, both to compare with and to put back between two
// passes in one test.
class SmoothingPassProperties : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(pp_.make(pp_.image, 0));
        ASSERT_NO_FATAL_FAILURE(pp_.make(pp_.scratch, 0));
        before_ = pp_.sample();
        pp_.put(pp_.image, before_);
        smoothing_context_init(&c_);
    }
    void TearDown() override {
        smoothing_context_free(&c_);
        // Ends any refusal a test has armed, so that it cannot carry over into the allocations of
        // the next test.
        set_memory_fail_countdown(0);
    }
    // Acquires new references on each call because the context takes them over. The result is
    // returned rather than asserted, since one test expects it to be false.
    bool init(const Rect& area) {
        return smoothing_pass_init(&c_, pp_.pic.get(), acquire_database_ref(pp_.image),
                                   acquire_database_ref(pp_.scratch), &area);
    }
    pass_picture pp_{kHeight, kWidth, false};
    std::vector<uint32_t> before_;
    smoothing_pass_context c_;
};

TEST_F(SmoothingPassProperties, PixelPassWithoutTheFlagKeepsEveryTopByte) {
    ASSERT_TRUE(init(kWhole));
    smooth_pixels(&c_, 2, nullptr, 0);
    const auto after = pp_.get(pp_.image);
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i] >> 24, before_[i] >> 24) << i;
    // Guards the loop above: a pass that did nothing would also keep the top bytes.
    EXPECT_NE(after, before_);
}

// Coverage is 255 minus the top byte, so a top byte of 255 gives all three taps a weight of 0.
// With no weight to divide by, the result is fixed at 0xFF000000 and the colours underneath must
// not show.
TEST_F(SmoothingPassProperties, CoverageOverNothingCoveredIsTransparentBlack) {
    std::vector<uint32_t> clear(before_.size());
    for (size_t i = 0; i < clear.size(); ++i)
        clear[i] = 0xFF000000u | (before_[i] & 0x00FFFFFFu);
    pp_.put(pp_.image, clear);
    ASSERT_TRUE(init(kWhole));
    smooth_by_coverage(&c_, 1, nullptr);
    for (uint32_t p : pp_.get(pp_.image))
        ASSERT_EQ(p, 0xFF000000u);
}

// With top bytes of 0 the weights are 255, 510 and 255, and the common factor cancels to leave [1
// 2 1]. At the area's ends a neighbour is absent and counts as transparent: the top byte there
// becomes (255 + 2) / 4 = 64. The comparison therefore leaves out the outermost rows and columns.
TEST_F(SmoothingPassProperties, CoverageOverEverythingCoveredIsThePlainFilterInside) {
    std::vector<uint32_t> covered(before_.size());
    for (size_t i = 0; i < covered.size(); ++i)
        covered[i] = before_[i] & 0x00FFFFFFu;
    pp_.put(pp_.image, covered);
    ASSERT_TRUE(init(kWhole));
    smooth_by_coverage(&c_, 1, nullptr);
    const auto after = pp_.get(pp_.image);
    // Where both neighbours of both halves lie inside the area: the [1 2 1] filter, top byte 0.
    ref::plane image{kHeight, kWidth, covered},
        scratch{kHeight, kWidth, std::vector<uint32_t>(covered.size())};
    ref::pass(image, scratch, kWhole, 1, family::pixels, false, false);
    for (int y = 1; y < kHeight - 1; ++y)
        for (int x = 1; x < kWidth - 1; ++x)
            ASSERT_EQ(after[size_t(y * kWidth + x)], image.at(y, x)) << x << ", " << y;
}

TEST_F(SmoothingPassProperties, BlendZeroChangesNothingAndBlendOneIsThePlainPass) {
    ASSERT_TRUE(init(kInside));
    // The three blends run one after another on the same plane, and a change made by any of them
    // would remain for the comparison with before_.
    smooth_pixels_blend(&c_, 2, 0.0f, nullptr, 1);
    smooth_top_byte_blend(&c_, 2, 0.0f, nullptr);
    smooth_mask_blend(&c_, 2, 0.0f, nullptr); // over pixels: only the low byte is its value
    EXPECT_EQ(pp_.get(pp_.image), before_);

    smooth_pixels_blend(&c_, 2, 1.0f, nullptr, 1);
    const auto blended = pp_.get(pp_.image);
    // The plain pass has to start from the same pixels as the blended one, so the blended result
    // is taken back first.
    pp_.put(pp_.image, before_);
    smooth_pixels(&c_, 2, nullptr, 1);
    EXPECT_EQ(pp_.get(pp_.image), blended);

    // The coverage blend at 0 keeps every pixel but gives a fully transparent one no colour.
    pp_.put(pp_.image, before_);
    smooth_by_coverage_blend(&c_, 4, 0.0f, nullptr);
    const auto after = pp_.get(pp_.image);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const size_t i = size_t(y * kWidth + x);
            const bool inside =
                y >= kInside.top && y < kInside.bottom && x >= kInside.left && x < kInside.right;
            const uint32_t o = before_[i];
            // Inside the area a top byte of 255 stays and its colour is cleared; other pixels, and
            // those outside the area, must come back bit for bit.
            ASSERT_EQ(after[i], inside && (o >> 24) == 255 ? 0xFF000000u : o) << x << ", " << y;
        }
}

// A weight past 1 reaches beyond the filtered value: each byte stops at 0 or 255 instead of wrapping
// into its neighbour, so the stripes swap their colours cleanly.
TEST_F(SmoothingPassProperties, BlendOverOneHoldsEachByte) {
    std::vector<uint32_t> stripes(before_.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            stripes[size_t(y * kWidth + x)] = (x % 2) ? 0x00FF00FFu : 0x0000FF00u;
    pp_.put(pp_.image, stripes);
    ASSERT_TRUE(init(kWhole));
    // On an odd column the low byte is 255 between two zeros and filters to (510 + 2) / 4 = 128.
    // At weight 4 it goes to 255 + 4 * (128 - 255) = -253, held at 0, while the second byte goes
    // from 0 to 4 * 128 = 512, held at 255.
    smooth_pixels_blend(&c_, 1, 4.0f, nullptr, 0);
    for (int x = 1; x < kWidth - 1; ++x) {
        // All rows hold the same stripes, so the column half changes nothing and row 5 can speak
        // for the rest.
        const uint32_t p = pp_.get(pp_.image)[size_t(5 * kWidth + x)];
        EXPECT_EQ(p, (x % 2) ? 0x0000FF00u : 0x00FF00FFu) << std::hex << p << std::dec << " at " << x;
    }
}

TEST_F(SmoothingPassProperties, ProgressCountsEveryLineOfBothHalves) {
    ASSERT_TRUE(init(kInside));
    // Static because a lambda that becomes a plain function pointer cannot capture. A static
    // outlives the test body, hence the clear before use.
    static std::vector<float> heard;
    heard.clear();
    smooth_pixels(
        &c_, 2,
        [](float f) {
            heard.push_back(f);
            return int32_t(1); // a stop asked for does not stop the pass
        },
        0);
    // The column half also filters the spacing of 2 on both sides of the area, which the row half
    // reads: 12 + 4 columns and 9 rows make 25 calls. The values run from 0 to 24/25, as each is
    // reported with the count of lines before it.
    const int w = kInside.right - kInside.left, h = kInside.bottom - kInside.top, total = w + 4 + h;
    ASSERT_EQ(int(heard.size()), total);
    for (int k = 0; k < total; ++k)
        EXPECT_FLOAT_EQ(heard[size_t(k)], float(k) / float(total));
    heard.clear();
    smooth_mask(&c_, 1, [](float f) {
        heard.push_back(f);
        return int32_t(0);
    });
    // The mask family does not look outside the area, so its column half has no extra columns: 12
    // + 9 = 21 calls.
    EXPECT_EQ(int(heard.size()), w + h);
}

// Losing one buffer must leave the context with neither and a capacity of 0, so that a later pass
// does not take the remaining one for a usable pair.
TEST_F(SmoothingPassProperties, BuffersThatCannotBeHadLeaveThePlanesAlone) {
    set_memory_fail_countdown(2); // the second of the two buffers is refused
    EXPECT_FALSE(init(kWhole));
    EXPECT_EQ(c_.line_buffer, nullptr);
    EXPECT_EQ(c_.result_buffer, nullptr);
    EXPECT_EQ(c_.capacity, 0);
    // Refuses the next allocation as well, so a pass that tries to get its buffers again still has
    // none and must return before it touches either plane.
    set_memory_fail_countdown(1);
    smooth_pixels(&c_, 1, nullptr, 1);
    set_memory_fail_countdown(1);
    smooth_by_coverage_blend(&c_, 1, 0.5f, nullptr);
    EXPECT_EQ(pp_.get(pp_.image), before_);
    EXPECT_EQ(pp_.get(pp_.scratch), std::vector<uint32_t>(before_.size(), 0));
    // Even after a failed init the context releases the plane references given to it. TearDown
    // frees the same context once more, so a repeated free must be harmless.
    smoothing_context_free(&c_);
    EXPECT_EQ(refs_of(pp_.image), 1);
    EXPECT_EQ(refs_of(pp_.scratch), 1);
}

TEST_F(SmoothingPassProperties, ReserveGrowsAndNeverShrinks) {
    ASSERT_TRUE(init(kInside));
    // 12 is the width of kInside, which is more than its height of 9; the 200 comes on top.
    EXPECT_EQ(c_.capacity, 12 + 200);
    EXPECT_TRUE(smoothing_pass_reserve(&c_, 100));
    EXPECT_EQ(c_.capacity, 212);
    EXPECT_TRUE(smoothing_pass_reserve(&c_, 500));
    EXPECT_EQ(c_.capacity, 500);
    // A refused growth does not fall back to the old buffers: the capacity drops from 500 to 0 and
    // the line buffer is gone. A caller must not go on with them after a false result.
    set_memory_fail_countdown(1);
    EXPECT_FALSE(smoothing_pass_reserve(&c_, 900));
    EXPECT_EQ(c_.capacity, 0);
    EXPECT_EQ(c_.line_buffer, nullptr);
}

// An area that reaches past the picture is the part inside it, so no run goes beyond a plane.
TEST_F(SmoothingPassProperties, AreaIsHeldToThePicture) {
    const Rect beyond{-3, -4, kHeight + 5, kWidth + 9};
    ASSERT_TRUE(init(beyond));
    // Top and left rise from -3 and -4 to 0; bottom falls from 23 to 18 and right from 31 to 22.
    EXPECT_EQ(c_.area.top, 0);
    EXPECT_EQ(c_.area.left, 0);
    EXPECT_EQ(c_.area.bottom, kHeight);
    EXPECT_EQ(c_.area.right, kWidth);
}

TEST_F(SmoothingPassProperties, MissingPlaneOrSpacingRunsNothing) {
    ASSERT_TRUE(init(kWhole));
    smooth_pixels(&c_, 0, nullptr, 1);
    smooth_mask(&c_, -2, nullptr);
    EXPECT_EQ(pp_.get(pp_.image), before_);
    // An empty scratch plane does not make init fail; it is the pass that declines to run. This is
    // also a second init on a context in use.
    ASSERT_TRUE(smoothing_pass_init(&c_, pp_.pic.get(), acquire_database_ref(pp_.image), picture_database{},
                                    &kWhole));
    smooth_pixels(&c_, 1, nullptr, 1);
    EXPECT_EQ(pp_.get(pp_.image), before_);
    // One reference belongs to the fixture and one to the context. A count of 3 would mean that
    // the second init had kept the reference from the first.
    EXPECT_EQ(refs_of(pp_.image), 2);
}

// Line access at the picture's edges, repeated and tiled.
TEST(SmoothingPassLines, FetchAndStoreAtThePictureEdges) {
    start_pass_tiles();
    for (bool wrap : {false, true}) {
        pass_picture pp(4, 6, wrap);
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        std::vector<uint32_t> cells(24);
        for (int i = 0; i < 24; ++i)
            cells[size_t(i)] = uint32_t(100 + i); // row y, column x: 100 + 6y + x
        pp.put(pp.image, cells);
        uint32_t row[10];
        // Both the row and the column functions take the row before the column, then the count. A
        // fetch also accepts a start outside the picture and fills every entry.
        fetch_pass_row(pp.pic.get(), acquire_database_ref(pp.image), -1, -2, 10, row);
        // Row -1 is row 3 tiled, row 0 repeated; columns -2 .. 7.
        const int r = wrap ? 3 : 0;
        for (int i = 0; i < 10; ++i) {
            const int x = i - 2, at = wrap ? (x + 6) % 6 : std::clamp(x, 0, 5);
            EXPECT_EQ(row[i], uint32_t(100 + 6 * r + at)) << wrap << " " << i;
        }
        uint32_t column[8];
        // Column 6 is one past the last, so it reads column 0 when tiled and column 5 when
        // repeated; the eight rows run from -2 to 5.
        fetch_pass_column(pp.pic.get(), acquire_database_ref(pp.image), -2, 6, 8, column);
        const int c = wrap ? 0 : 5;
        for (int i = 0; i < 8; ++i) {
            const int y = i - 2, at = wrap ? (y + 4) % 4 : std::clamp(y, 0, 3);
            EXPECT_EQ(column[i], uint32_t(100 + 6 * at + c)) << wrap << " " << i;
        }
        const uint32_t ones[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        store_pass_row(pp.pic.get(), acquire_database_ref(pp.image), 1, -3, 10,
                       ones);                                                        // columns 0 .. 5 stored
        // Stores do not follow the tiling: row 4 would be row 0 of a tiled picture, yet row 0 must
        // keep its values in both modes. The same holds for rows 4 to 6 of the column store below.
        store_pass_row(pp.pic.get(), acquire_database_ref(pp.image), 4, 0, 6, ones); // below: dropped
        store_pass_column(pp.pic.get(), acquire_database_ref(pp.image), 3, 2, 4, ones); // row 3 only
        const auto after = pp.get(pp.image);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) {
                const bool stored = y == 1 || (y == 3 && x == 2);
                EXPECT_EQ(after[size_t(y * 6 + x)], stored ? 1u : uint32_t(100 + 6 * y + x))
                    << x << ", " << y;
            }
        // Each fetch and store was given a reference of its own and has to release it, also when
        // its whole line was dropped.
        EXPECT_EQ(refs_of(pp.image), 1);
    }
}

TEST(SmoothingPassLines, MaskLinesMoveOnlyTheLowByte) {
    start_pass_tiles();
    pass_picture pp(3, 9, false);
    ASSERT_NO_FATAL_FAILURE(pp.make_mask(pp.image, 0));
    std::vector<uint8_t> values(27);
    for (int i = 0; i < 27; ++i)
        values[size_t(i)] = uint8_t(i * 9);
    pp.put_mask(pp.image, values);
    uint32_t row[11];
    // A recognisable pattern in the upper three bytes shows whether a fetch leaves them as they
    // were.
    std::fill(std::begin(row), std::end(row), 0xABCDEF00u);
    fetch_mask_pass_row(pp.pic.get(), acquire_database_ref(pp.image), 2, -1, 11, row);
    // Column -1 repeats column 0 of row 2, index 2 * 9 = 18, and column 9 repeats column 8, index
    // 26.
    EXPECT_EQ(row[0] & 0xFFu, values[18]);
    EXPECT_EQ(row[1], 0xABCDEF00u | values[18]);
    EXPECT_EQ(row[10] & 0xFFu, values[26]);
    // The upper bytes are set on purpose: 0x1100FF07 must arrive in the plane as 7, without a
    // clamp to 255 and without a spill into the cells beside it.
    uint32_t column[3] = {0x1100FF07u, 0x22000008u, 0x33000009u};
    store_mask_pass_column(pp.pic.get(), acquire_database_ref(pp.image), 0, 4, 3, column);
    uint32_t back[3] = {};
    fetch_mask_pass_column(pp.pic.get(), acquire_database_ref(pp.image), 0, 4, 3, back);
    EXPECT_EQ(back[0], 7u);
    EXPECT_EQ(back[1], 8u);
    EXPECT_EQ(back[2], 9u);
    store_mask_pass_row(pp.pic.get(), acquire_database_ref(pp.image), 1, 7, 4, column); // columns 7, 8
    // Index 17 is row 1, column 8, so it holds the low byte of the second entry; the entries for
    // columns 9 and 10 fall outside and are dropped.
    EXPECT_EQ(pp.get_mask(pp.image)[17], 8);
}

// The driver gives a pass a part of its own progress range: 0.5 + 0.25 * 0.5 = 0.625. The
// callback's answer is returned unchanged, and without a callback the answer is 0.
TEST(ScaledPassProgress, ScalesIntoTheDriversShare) {
    static float heard = -1;
    smoothing_progress_callback = [](float f) {
        heard = f;
        return int32_t(7);
    };
    smoothing_progress_scale = 0.25f;
    smoothing_progress_base = 0.5f;
    EXPECT_EQ(scaled_pass_progress(0.5f), 7);
    EXPECT_FLOAT_EQ(heard, 0.625f);
    smoothing_progress_callback = nullptr;
    EXPECT_EQ(scaled_pass_progress(0.5f), 0);
}

} // namespace smoothing_pass_test
