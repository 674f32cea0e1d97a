// The papers and patterns a first run starts with: every generated paper a whole record with a tooth that
// spans the byte range, no two alike, the first the default paper; every pattern a seamless tile, stored
// whole and read back as made; and a first run's empty pattern library given them with the first current,
// while a library that holds a pattern is left as it is.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Libraries/generated_patterns.h"
#include "Libraries/library_files.h"
#include "Libraries/material_choices.h"
#include "Libraries/paper_grain.h"
#include "Libraries/pattern_library.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/engine_test_setup.h"
#include "support/pstring.h"
#include "library_test_support.h"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> cells_of(Handle record) {
    const auto* b = reinterpret_cast<const uint8_t*>(*record);
    return {b + kPaperHeaderBytes, b + get_handle_size(record)};
}

TEST(GeneratedPapers, EachIsAWholeDistinctPaperTheFirstTheDefault) {
    ASSERT_GE(generated_paper_count(), 4) << "a person has real choices";
    std::set<std::string> names;
    std::vector<std::vector<uint8_t>> seen;
    for (int32_t i = 0; i < generated_paper_count(); ++i) {
        SCOPED_TRACE(generated_paper_name(i));
        const std::string name = generated_paper_name(i);
        EXPECT_LE(name.size(), kMostPaperName);
        EXPECT_TRUE(names.insert(name).second) << "names are unique";
        Handle record = generated_paper_record(i);
        ASSERT_NE(record, nullptr);
        ASSERT_EQ(get_handle_size(record), kPaperHeaderBytes + 128 * 128);
        int16_t width = 0, height = 0;
        int32_t offset = 0;
        std::memcpy(&width, *record + 2, 2);
        std::memcpy(&height, *record + 4, 2);
        std::memcpy(&offset, *record + 18, 4);
        EXPECT_EQ(width, 128);
        EXPECT_EQ(height, 128);
        EXPECT_EQ(offset, kPaperHeaderBytes);
        const std::vector<uint8_t> cells = cells_of(record);
        const auto [lo, hi] = std::minmax_element(cells.begin(), cells.end());
        EXPECT_LE(*lo, 60) << "the tooth has valleys";
        EXPECT_GE(*hi, 195) << "and peaks";
        for (const auto& other : seen)
            EXPECT_NE(cells, other) << "no two papers alike";
        seen.push_back(cells);
        free_handle(record);
    }
    Handle first = default_paper_record();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cells_of(first), seen.front());
    free_handle(first);
    EXPECT_EQ(generated_paper_record(-1), nullptr);
    EXPECT_EQ(generated_paper_record(generated_paper_count()), nullptr);
    EXPECT_EQ(generated_paper_name(generated_paper_count()), nullptr);
}

// Laid side by side, a pattern's right edge meets its left and its bottom its top without a seam: the
// picture is one period of the pixel function it was made from.
TEST(GeneratedPatterns, EachIsOnePeriodOfItsPicture) {
    ASSERT_GE(generated_pattern_count(), 3);
    std::set<std::string> names;
    for (int32_t i = 0; i < generated_pattern_count(); ++i) {
        const generated_pattern* p = generated_pattern_at(i);
        ASSERT_NE(p, nullptr);
        SCOPED_TRACE(p->name);
        EXPECT_TRUE(names.insert(p->name).second);
        EXPECT_LE(std::strlen(p->name), size_t(kLibraryItemNameMax));
        std::set<uint32_t> colours;
        for (int32_t y = 0; y < p->height; ++y)
            for (int32_t x = 0; x < p->width; ++x) {
                const uint32_t here = p->pixel(x, y);
                colours.insert(here);
                EXPECT_EQ(here >> 24, 0u) << "opaque at " << x << "," << y;
                ASSERT_EQ(p->pixel(x + p->width, y), here) << "seam across at " << x << "," << y;
                ASSERT_EQ(p->pixel(x, y + p->height), here) << "seam down at " << x << "," << y;
            }
        EXPECT_GE(colours.size(), 2u) << "a pattern, not a flat colour";
        EXPECT_EQ(generated_pattern_pixels(i).size(), size_t(p->width) * size_t(p->height));
    }
    EXPECT_EQ(generated_pattern_at(generated_pattern_count()), nullptr);
    EXPECT_TRUE(generated_pattern_pixels(-1).empty());
}

class FirstRunPatterns : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("first_run_patterns"));
    }
    void SetUp() override {
        set_alerts_silenced(true);
        ASSERT_TRUE(dir_.make("first_run_patterns"));
    }
    void TearDown() override {
        delete_pattern_selector();
        release_current_pattern();
        ContentsManager::Instance()->patternPortfolio->SetLibrary(nullptr);
        set_alerts_silenced(false);
    }
    scratch_folder dir_;
};

TEST_F(FirstRunPatterns, StoredPatternsReadBackAsMade) {
    ASSERT_TRUE(create_library_file(P("Made.PTL"), dir_.volume, dir_.folder, four_cc("PATL")));
    library_file* library = open_library_file(P("Made.PTL"), dir_.volume, dir_.folder);
    ASSERT_NE(library, nullptr);
    ASSERT_TRUE(store_generated_patterns(library));
    close_library_file(library);
    library = open_library_file(P("Made.PTL"), dir_.volume, dir_.folder);
    ASSERT_NE(library, nullptr);
    std::vector<std::string> expected;
    for (int32_t i = 0; i < generated_pattern_count(); ++i)
        expected.emplace_back(generated_pattern_at(i)->name);
    EXPECT_EQ(names_in(library), expected);
    for (int32_t i = 0; i < generated_pattern_count(); ++i) {
        SCOPED_TRACE(expected[size_t(i)]);
        library_item_record item;
        std::vector<uint32_t> px;
        ASSERT_TRUE(read_library_picture_item(library, locate_library_item(library, P(expected[size_t(i)])),
                                              &item, &px));
        EXPECT_EQ(item.width, generated_pattern_at(i)->width);
        EXPECT_EQ(item.height, generated_pattern_at(i)->height);
        EXPECT_EQ(px, generated_pattern_pixels(i));
    }
    close_library_file(library);
    EXPECT_FALSE(store_generated_patterns(nullptr));
}

TEST_F(FirstRunPatterns, AnEmptyLibraryStartsWithThemAndAFilledOneIsKept) {
    ASSERT_TRUE(open_pattern_library_at_start(P("Start.PTL"), dir_.volume, dir_.folder));
    ASSERT_NE(pattern_library_file(), nullptr);
    EXPECT_EQ(pattern_library_file()->item_count, generated_pattern_count());
    EXPECT_EQ(pstring_text(pattern_name()), generated_pattern_at(0)->name) << "the first is current";
    EXPECT_NE(current_pattern_picture(), nullptr);
    EXPECT_EQ(current_pattern_width(), generated_pattern_at(0)->width);

    // A library that holds one pattern (the others deleted by its owner) gets none of them back.
    for (int32_t i = 1; i < generated_pattern_count(); ++i)
        ASSERT_TRUE(delete_library_item(pattern_library_file(), P(generated_pattern_at(i)->name)));
    ContentsManager::Instance()->patternPortfolio->SetLibrary(nullptr);
    release_current_pattern();
    ASSERT_TRUE(open_pattern_library_at_start(P("Start.PTL"), dir_.volume, dir_.folder));
    EXPECT_EQ(names_in(pattern_library_file()), std::vector<std::string>{generated_pattern_at(0)->name});

    // A damaged file is refused, not filled.
    ContentsManager::Instance()->patternPortfolio->SetLibrary(nullptr);
    const fs::path damaged = fs::path(dir_.path) / "Damaged.PTL";
    {
        std::FILE* f = std::fopen(damaged.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a library", f);
        std::fclose(f);
    }
    EXPECT_FALSE(open_pattern_library_at_start(P("Damaged.PTL"), dir_.volume, dir_.folder));
    EXPECT_EQ(fs::file_size(damaged), 13u) << "left as it was";
}

// The Patterns palette tiles the current pattern: a row starting left of it begins with its last column, a
// row below it is its row again, and a run longer than it repeats it.
TEST_F(FirstRunPatterns, TheCurrentPatternsRowsWrapAsItTiles) {
    uint32_t out[3] = {};
    EXPECT_FALSE(current_pattern_row(0, 0, 3, out)) << "no pattern yet";
    ASSERT_TRUE(open_pattern_library_at_start(P("Start.PTL"), dir_.volume, dir_.folder));
    const generated_pattern* p = generated_pattern_at(0);
    ASSERT_TRUE(current_pattern_row(p->height + 3, -1, 3, out));
    EXPECT_EQ(out[0], p->pixel(p->width - 1, 3));
    EXPECT_EQ(out[1], p->pixel(0, 3));
    EXPECT_EQ(out[2], p->pixel(1, 3));
    std::vector<uint32_t> run(size_t(p->width) * 2 + 5);
    ASSERT_TRUE(current_pattern_row(-1, 0, int32_t(run.size()), run.data()));
    for (size_t x = 0; x < run.size(); ++x)
        ASSERT_EQ(run[x], p->pixel(int32_t(x) % p->width, p->height - 1)) << x;
}

} // namespace
