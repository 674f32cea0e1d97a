// Make Paper Texture's tile: its side for the lattices worked by hand, its grey levels spread evenly over
// the order of a cell's positions, and the tile repeating seamlessly along both lattice vectors across its
// own edges; the library gets the paper under its name, and a second of the same name only when the
// user agrees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include <unistd.h>

#include "Controls/alerts.h"
#include "Effects/paper_texture.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"

namespace paper_texture_test {

constexpr float kPi = 3.14159265358979323846f;

struct tile_case {
    const char* name;
    float spacing, angle;
    int16_t pattern;
    int16_t side; // N = (X^2 + Y^2) / gcd(X, Y)
    int16_t x, y; // the lattice vector
};

constexpr tile_case kTiles[] = {
    {"spacing 10 at 0", 10, 0, 1, 10, 10, 0},
    {"spacing 10 at 45 degrees", 10, kPi / 4, 6, 14, 7, 7},
    {"spacing 1 at 0", 1, 0, 1, 1, 1, 0},
    {"spacing 5 at 30 degrees, lines", 5, kPi / 6, 3, 25, 4, 3},
    {"spacing 12 at 90 degrees, diamond", 12, kPi / 2, 4, 12, 0, 12},
    {"spacing 20 at 120 degrees, cross", 20, 2 * kPi / 3, 5, 389, -10, 17},
    {"spacing 16.4 at 10 degrees, elliptic", 16.4f, kPi / 18, 7, 265, 16, 3},
    {"spacing 3 at 0, diagonal", 3, 0, 8, 3, 3, 0},
    {"spacing 9 at 20 degrees, euclidean dot", 9, kPi / 9, 2, 73, 8, 3},
};

class PaperTexture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("paper_texture")); }
};

TEST_F(PaperTexture, TheTileHasItsSideAndRepeatsSeamlessly) {
    for (const tile_case& k : kTiles) {
        SCOPED_TRACE(k.name);
        Handle paper = make_paper_texture(k.spacing, k.angle, k.pattern);
        ASSERT_NE(paper, nullptr);
        int16_t side = 0;
        const uint8_t* grain = nullptr;
        ASSERT_TRUE(paper_tile_of(paper, &side, &grain));
        EXPECT_EQ(side, k.side);
        EXPECT_EQ(get_handle_size(paper), kPaperHeaderBytes + int32_t(side) * side);
        const int32_t N = side, n = int32_t(k.x) * k.x + int32_t(k.y) * k.y;
        auto g = [&](int32_t i, int32_t j) {
            return grain[size_t(((i % N) + N) % N) * size_t(N) + size_t(((j % N) + N) % N)];
        };
        // A step along either lattice vector lands on the same place of the next cell, across the tile's
        // edges too: laid side by side, the tiles meet without a seam.
        for (int32_t i = 0; i < N; ++i)
            for (int32_t j = 0; j < N; ++j) {
                ASSERT_EQ(g(i + k.x, j + k.y), g(i, j)) << i << ", " << j;
                ASSERT_EQ(g(i - k.y, j + k.x), g(i, j)) << i << ", " << j;
            }
        // Every cell is whole: each of the n levels of the order shows equally often.
        std::map<uint8_t, int32_t> counts;
        for (int32_t i = 0; i < N * N; ++i)
            ++counts[grain[i]];
        const int32_t per_level = N * N / n;
        std::map<uint8_t, int32_t> expected;
        for (int32_t q = 0; q < n; ++q)
            expected[uint8_t((256 * (q + 1)) / (n + 1))] += per_level;
        EXPECT_EQ(counts, expected);
        free_handle(paper);
    }
}

TEST_F(PaperTexture, OneBySpacingOneIsMiddleGrey) {
    Handle paper = make_paper_texture(1, 0, 1);
    ASSERT_NE(paper, nullptr);
    int16_t side = 0;
    const uint8_t* grain = nullptr;
    ASSERT_TRUE(paper_tile_of(paper, &side, &grain));
    EXPECT_EQ(side, 1);
    EXPECT_EQ(grain[0], 128);
    free_handle(paper);
}

// Spacing 10 at 0: the positions of a cell are its 10 x 10 pixels; a round dot orders them from the
// cell's corners (lowest) to its centre (highest).
TEST_F(PaperTexture, ARoundDotGrowsFromTheCellsCentre) {
    Handle paper = make_paper_texture(10, 0, 6);
    ASSERT_NE(paper, nullptr);
    int16_t side = 0;
    const uint8_t* grain = nullptr;
    ASSERT_TRUE(paper_tile_of(paper, &side, &grain));
    ASSERT_EQ(side, 10);
    uint8_t lowest = 255, highest = 0;
    for (int i = 0; i < 100; ++i)
        lowest = std::min(lowest, grain[i]), highest = std::max(highest, grain[i]);
    EXPECT_EQ(lowest, 256 / 101);
    EXPECT_EQ(highest, 256 * 100 / 101);
    free_handle(paper);
}

TEST_F(PaperTexture, APatternOutsideItsRangeMakesNoPaper) {
    for (int16_t pattern : {int16_t(0), int16_t(9), int16_t(-1)})
        EXPECT_EQ(make_paper_texture(10, 0, pattern), nullptr);
    EXPECT_EQ(greatest_common_divisor(0, -12), 12);
    EXPECT_EQ(greatest_common_divisor(-18, 12), 6);
    EXPECT_EQ(greatest_common_divisor(7, 0), 7);
}

// Lines give whole rows of equal values: their order is decided by the direction, the same every time.
TEST_F(PaperTexture, EqualSpotValuesAreOrderedTheSameEveryTime) {
    Handle a = make_paper_texture(8, 0, 3), b = make_paper_texture(8, 0, 3);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(get_handle_size(a), get_handle_size(b));
    EXPECT_EQ(std::memcmp(*a, *b, size_t(get_handle_size(a))), 0);
    free_handle(a);
    free_handle(b);
}

class PaperLibrary : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_paper_grain);
        current_paper_grain = paper_grain{};
        set_alerts_silenced(true);
        dir_ = std::filesystem::temp_directory_path() / ("paper_library_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        ASSERT_EQ(path_to_folder(dir_.string(), &volume_, &folder_), noErr);
        set_paper_library_for_testing(volume_, folder_,
                                      reinterpret_cast<const unsigned char*>("\x0a"
                                                                             "Papers.pap"));
    }
    void TearDown() override {
        set_paper_library_for_testing(0, 0, nullptr);
        std::filesystem::remove_all(dir_);
        set_alerts_silenced(false);
        free_handle(current_paper_grain.buffer);
        kept_.put_back();
    }
    std::filesystem::path dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
    saved_globals kept_;
};

TEST_F(PaperLibrary, APaperIsStoredUnderItsNameAndBecomesCurrent) {
    const unsigned char name[] = "\x05"
                                 "Dots1";
    Handle paper = make_paper_texture(6, 0, 6);
    ASSERT_NE(paper, nullptr);
    ASSERT_TRUE(add_paper_to_library(paper, name, true, true));
    EXPECT_EQ(current_paper_grain.width, 6);
    const int16_t ref = open_resource_file_path((dir_ / "Papers.pap").string(), fsRdPerm);
    ASSERT_GE(ref, 0);
    Handle stored = get_current_file_named_resource(four_cc("FSPG"), name);
    ASSERT_NE(stored, nullptr);
    int16_t side = 0;
    const uint8_t* grain = nullptr;
    EXPECT_TRUE(paper_tile_of(stored, &side, &grain));
    EXPECT_EQ(side, 6);
    close_resource_file(ref);
}
} // namespace paper_texture_test
