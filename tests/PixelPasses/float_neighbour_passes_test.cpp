// The float neighbour passes against plain 3 x 3 filters of the plane's old values (edge rows and columns
// repeated): the edge measure at several amounts and the whitening at several thresholds, the single-cell
// cases, areas two cells high or wide, progress through the blur's scale and base, and what changes nothing
// (an empty plane, no area or one under 2 cells on a side, amount 0: done; buffers refused: not done, and
// no message, which the caller gives), the plane released every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PixelPasses/float_neighbour_passes.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "float_plane.h"
#include "support/numbered_messages.h"

namespace float_neighbour_test {

using float_plane::values;

// The eight neighbours in the order the pass adds them: the row above, the two beside, the row below.
template <class Each> void neighbours(const values& v, const Rect& a, int y, int x, Each each) {
    auto at = [&](int dy, int dx) {
        return v.at(std::clamp(y + dy, int(a.top), a.bottom - 1),
                    std::clamp(x + dx, int(a.left), a.right - 1));
    };
    for (const auto& [dy, dx] :
         {std::pair{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}})
        each(at(dy, dx));
}

float edge_cell(const values& v, const Rect& a, int y, int x, float amount) {
    float around = 0.0f;
    neighbours(v, a, y, x, [&](float n) { around += n; });
    float e = (8.0f * v.at(y, x) - around) * amount;
    if (!(double(e) > 0.62)) e = e + 1.0f;
    return std::min(std::max(e, 0.0f), 1.0f);
}

float whiten_cell(const values& v, const Rect& a, int y, int x, float cell, float neighbour) {
    bool light = v.at(y, x) > cell;
    neighbours(v, a, y, x, [&](float n) { light = light && n > neighbour; });
    return light ? 1.0f : v.at(y, x);
}

enum class pass { edge, whiten };

struct neighbour_case {
    const char* name;
    pass which;
    Rect area;
    float a, b; // amount, or the cell and neighbour thresholds
};

constexpr int kHeight = 22, kWidth = 26;

const neighbour_case kCases[] = {
    {"edge_whole_amount_one", pass::edge, Rect{0, 0, kHeight, kWidth}, 1.0f, 0},
    {"edge_two_rows", pass::edge, Rect{6, 0, 8, kWidth}, 1.0f, 0},
    {"edge_two_columns", pass::edge, Rect{0, 5, kHeight, 7}, 0.8f, 0},
    {"edge_two_by_two", pass::edge, Rect{4, 4, 6, 6}, 1.0f, 0},
    {"edge_inside_amount_third", pass::edge, Rect{3, 2, 19, 23}, 0.35f, 0},
    {"edge_negative_amount", pass::edge, Rect{1, 1, 21, 25}, -2.0f, 0},
    {"whiten_whole", pass::whiten, Rect{0, 0, kHeight, kWidth}, 0.7f, 0.5f},
    {"whiten_inside_high", pass::whiten, Rect{2, 3, 20, 22}, 0.9f, 0.8f},
    {"whiten_low_thresholds", pass::whiten, Rect{0, 0, kHeight, kWidth}, 0.2f, 0.1f},
};

std::ostream& operator<<(std::ostream& os, const neighbour_case& c) {
    return os << c.name;
}

bool run_pass(const neighbour_case& c, const picture_database& plane, const Rect* area,
              pass_progress_proc progress = nullptr) {
    blur_context ctx;
    blur_context_init(&ctx);
    const bool done =
        c.which == pass::edge
            ? neighbour_edge_pass(&ctx, acquire_database_ref(plane), area, c.a, progress)
            : neighbour_whiten_pass(&ctx, acquire_database_ref(plane), area, c.a, c.b, progress);
    blur_context_free(&ctx);
    return done;
}

class FloatNeighbourPass : public ::testing::TestWithParam<neighbour_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
};

TEST_P(FloatNeighbourPass, MatchesThePlainFilter) {
    const neighbour_case& c = GetParam();
    pass_picture pp(kHeight, kWidth, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
    const values before = float_plane::sample(kHeight, kWidth);
    float_plane::put(pp, pp.image, before);
    run_pass(c, pp.image, &c.area);
    values want = before;
    for (int y = c.area.top; y < c.area.bottom; ++y)
        for (int x = c.area.left; x < c.area.right; ++x)
            want.at(y, x) = c.which == pass::edge ? edge_cell(before, c.area, y, x, c.a)
                                                  : whiten_cell(before, c.area, y, x, c.a, c.b);
    EXPECT_TRUE(float_plane::same_cells(float_plane::get(pp, pp.image), want));
    EXPECT_EQ(refs_of(pp.image), 1);
}

INSTANTIATE_TEST_SUITE_P(Passes, FloatNeighbourPass, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A plane of the ground value with one cell set, 5 x 5: the cell and its neighbours as the edge measure
// gives them.
TEST(FloatNeighbourEdge, SingleCells) {
    start_pass_tiles();
    struct single_case {
        float ground, cell;
        float at_cell, at_neighbour;
    };
    for (const single_case& k : {
             single_case{1.0f, 0.0f, 0.0f, 1.0f}, // v = -8, raised to -7, held to 0; neighbours 8 - 7 = 1
             single_case{0.9f, 1.0f, 0.8f, 0.9f}, // v = 0.8 stays; neighbours 7.2 - 7.3 = -0.1, raised to 0.9
             single_case{0.5f, 0.5f, 1.0f, 1.0f}, // flat: v = 0, raised to 1
         }) {
        pass_picture pp(5, 5, false);
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        values v = float_plane::constant(5, 5, k.ground);
        v.at(2, 2) = k.cell;
        float_plane::put(pp, pp.image, v);
        run_pass({"single", pass::edge, pp.whole, 1.0f, 0}, pp.image, &pp.whole);
        const values got = float_plane::get(pp, pp.image);
        EXPECT_NEAR(got.at(2, 2), k.at_cell, 1e-6f) << k.ground << " / " << k.cell;
        for (int y = 1; y <= 3; ++y)
            for (int x = 1; x <= 3; ++x)
                if (y != 2 || x != 2) {
                    EXPECT_NEAR(got.at(y, x), k.at_neighbour, 1e-6f) << y << ", " << x;
                }
        EXPECT_NEAR(got.at(0, 0), 1.0f, 1e-6f); // flat, within the rounding of eight sums
    }
}

// A constant plane: the edge measure gives 1 everywhere; the whitening gives 1 where the constant is above
// both thresholds and leaves it otherwise.
TEST(FloatNeighbourWhiten, ConstantPlanes) {
    start_pass_tiles();
    for (const float c : {0.3f, 0.6f, 0.95f}) {
        pass_picture pp(6, 7, false);
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        float_plane::put(pp, pp.image, float_plane::constant(6, 7, c));
        run_pass({"whiten", pass::whiten, pp.whole, 0.5f, 0.4f}, pp.image, &pp.whole);
        EXPECT_TRUE(float_plane::same_cells(float_plane::get(pp, pp.image),
                                            float_plane::constant(6, 7, c > 0.5f ? 1.0f : c)));
        run_pass({"edge", pass::edge, pp.whole, 3.0f, 0}, pp.image, &pp.whole);
        EXPECT_TRUE(
            float_plane::same_cells(float_plane::get(pp, pp.image), float_plane::constant(6, 7, 1.0f)));
    }
}

// Fraction k / (w + h) after row k, relayed with the scale and base the last blur left.
TEST(FloatNeighbourProgress, RelaysThroughTheBlursShare) {
    start_pass_tiles();
    static std::vector<float> heard;
    for (const pass which : {pass::edge, pass::whiten}) {
        pass_picture pp(6, 10, false);
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        heard.clear();
        blur_progress_scale = 0.5f;
        blur_progress_base = 0.25f;
        run_pass({"progress", which, pp.whole, 1.0f, 0.5f}, pp.image, &pp.whole, [](float f) {
            heard.push_back(f);
            return int32_t(0);
        });
        ASSERT_EQ(heard.size(), 6u);
        float f = 0.0f;
        for (size_t r = 0; r < heard.size(); ++r) {
            EXPECT_FLOAT_EQ(heard[r], 0.5f * f + 0.25f) << r;
            f += 1.0f / 16.0f;
        }
        EXPECT_FLOAT_EQ(blur_progress_scale, 0.5f);
        EXPECT_FLOAT_EQ(blur_progress_base, 0.25f);
    }
}

struct unchanged_case {
    const char* name;
    bool plane_missing, area_missing;
    Rect area;
    int fail_allocation;
    bool done; // what the pass answers: true with nothing to do, false for memory refused
};

constexpr Rect kEight{0, 0, 8, 9};

const unchanged_case kUnchanged[] = {
    {"plane_missing", true, false, kEight, 0, true},
    {"area_missing", false, true, kEight, 0, true},
    {"area_one_row", false, false, Rect{3, 0, 4, 9}, 0, true},
    {"area_one_column", false, false, Rect{0, 4, 8, 5}, 0, true},
    {"area_one_cell", false, false, Rect{2, 2, 3, 3}, 0, true},
    {"area_empty", false, false, Rect{4, 4, 4, 9}, 0, true},
    {"area_outside_the_plane", false, false, Rect{300, 0, 310, 9}, 0, true},
    {"context_buffer_refused", false, false, kEight, 1, false},
    {"context_spare_buffer_refused", false, false, kEight, 2, false},
    {"window_row_refused", false, false, kEight, 3, false},
    {"second_window_row_refused", false, false, kEight, 4, false},
};

std::ostream& operator<<(std::ostream& os, const unchanged_case& c) {
    return os << c.name;
}

class FloatNeighbourUnchanged : public ::testing::TestWithParam<unchanged_case> {
  protected:
    static void SetUpTestSuite() { start_pass_tiles(); }
    void TearDown() override { set_memory_fail_countdown(0); }
};

// Both passes check what they are given the same way; the edge pass with amount 0 changes nothing as well.
TEST_P(FloatNeighbourUnchanged, LeavesThePlaneAndReleasesIt) {
    const unchanged_case& u = GetParam();
    for (const pass which : {pass::edge, pass::whiten}) {
        pass_picture pp(8, 9, false);
        ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
        float_plane::put(pp, pp.image, float_plane::sample(8, 9));
        const values before = float_plane::get(pp, pp.image);
        picture_database plane = u.plane_missing ? picture_database{} : pp.image;
        static int calls;
        calls = 0;
        // A file of each case's own: the cases may run at once in processes of their own.
        const std::string strings = std::string(GESSARY_BUILD_DIR) + "/neighbour_messages_" + u.name + ".rsr";
        bool done = false;
        const int shown = numbered_messages::shown_by(strings, [&] {
            set_memory_fail_countdown(u.fail_allocation);
            done = run_pass({"unchanged", which, u.area, 0.9f, 0.1f}, plane,
                            u.area_missing ? nullptr : &u.area, [](float) { return int32_t(++calls); });
            set_memory_fail_countdown(0);
        });
        EXPECT_EQ(shown, 0) << "the caller tells the user";
        EXPECT_EQ(done, u.done);
        EXPECT_EQ(calls, 0);
        EXPECT_TRUE(float_plane::same_cells(float_plane::get(pp, pp.image), before));
        EXPECT_EQ(refs_of(pp.image), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FloatNeighbourUnchanged, ::testing::ValuesIn(kUnchanged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FloatNeighbourEdge, AmountZeroChangesNothing) {
    start_pass_tiles();
    pass_picture pp(8, 9, false);
    ASSERT_NO_FATAL_FAILURE(pp.make(pp.image, 0));
    float_plane::put(pp, pp.image, float_plane::sample(8, 9));
    const values before = float_plane::get(pp, pp.image);
    run_pass({"zero", pass::edge, pp.whole, 0.0f, 0}, pp.image, &pp.whole);
    EXPECT_TRUE(float_plane::same_cells(float_plane::get(pp, pp.image), before));
    EXPECT_EQ(refs_of(pp.image), 1);
}

} // namespace float_neighbour_test
