// The dye tables: the shipped resources hold the absorbance of every channel value and the channel value of
// every sum of two absorbances, and load_dye_tables refuses resources of the wrong size or with an
// absorbance that would read past the density table, keeping the tables it had.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "Color/dye_tables.h"
#include "Color/engine_color_state.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "support/dye_tables.h"

namespace {

// The logarithm is scaled so that value 0 gives kMaxAbsorbance and 255 gives 0. Value 15 gives
// half the maximum, as 256 / 16 = 16 is the square root of 256. Adding 1 to v keeps the division
// defined at 0.
int16_t expected_absorbance(int v) {
    return static_cast<int16_t>(std::lround(kMaxAbsorbance * std::log(256.0 / (v + 1)) / std::log(256.0)));
}

TEST(DyeTables, TheShippedTablesAreLoadedIntoOneBlock) {
    ASSERT_TRUE(load_shipped_dye_tables());
    const short* a = engine_color_state.absorbance;
    const unsigned char* d = engine_color_state.density;
    ASSERT_NE(a, nullptr);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(a), d + 10240)
        << "the absorbances follow the density room";
    for (int v = 0; v < 256; ++v)
        ASSERT_EQ(a[v], expected_absorbance(v)) << "channel value " << v;
    EXPECT_EQ(a[0], kMaxAbsorbance);
    EXPECT_EQ(a[255], 0);
    // The density of a sum is the largest value that absorbs at least as much: every value the absorbance
    // keeps apart comes back.
    for (int s = 0; s < kDensitySums; ++s) {
        // Absorbance falls as the value rises, so walking down from 255 stops at the largest value
        // that absorbs at least s. Sum 0 stops at once at 255, and a sum above a[0] ends at 0.
        int v = 255;
        while (v > 0 && a[v] < s)
            --v;
        ASSERT_EQ(d[s], v) << "sum " << s;
    }
    // Rounding can give neighbouring values the same absorbance, and then only the largest of them
    // comes back; the condition picks that one. Testing v == 255 first keeps a[256] from being
    // read.
    for (int v = 0; v < 256; ++v)
        if (v == 255 || a[v] != a[v + 1]) ASSERT_EQ(d[a[v]], v) << "channel value " << v;
    for (int s = kDensitySums; s < 10240; ++s)
        ASSERT_EQ(d[s], 0) << "past the table, " << s;
    const uint32_t flags = get_platform_flags(0);
    EXPECT_EQ(flags & 8u, 8u) << "option bit 8 is set again after the read";
}

// A resource file of the test's own with 'DTAB' 1 and 2 as given (host order: no conversion is installed),
// current while load_dye_tables runs.
class DamagedDyeTables : public ::testing::Test {
  protected:
    // Valid tables must be in place first, since the tests check what a refused load leaves
    // behind.
    void SetUp() override { ASSERT_TRUE(load_shipped_dye_tables()); }

    // nullopt leaves the resource out of the file altogether, while an empty vector adds one of
    // zero length; the two are separate cases below.
    bool load_with(const std::optional<std::vector<uint8_t>>& absorbance,
                   const std::optional<std::vector<uint8_t>>& density) {
        // The process id keeps test processes running at the same time from sharing a file.
        const std::string path = "/tmp/dye_tables_" + std::to_string(getpid()) + ".rsr";
        std::remove(path.c_str());
        EXPECT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
        const int16_t file = open_resource_file_path(path, fsRdWrPerm);
        EXPECT_GE(file, 0);
        auto add = [](const std::vector<uint8_t>& bytes, int16_t id) {
            Handle h = NewHandle(static_cast<int32_t>(bytes.size()));
            // An empty vector may return a null data pointer, so nothing is copied for it.
            if (!bytes.empty()) std::memcpy(*h, bytes.data(), bytes.size());
            AddResource(h, four_cc("DTAB"), id, nullptr);
        };
        if (absorbance) add(*absorbance, 1);
        if (density) add(*density, 2);
        // The result is held back so that the file is closed and removed whether or not the load
        // succeeded.
        const bool loaded = load_dye_tables();
        close_resource_file(file);
        std::remove(path.c_str());
        return loaded;
    }
};

// Builds count absorbances of two bytes each, correct except for entry 0, which takes first.
// Counts of 255 and 257 give the sizes of 510 and 514 bytes. Entry 256 wraps to value 0 and so
// still holds an absorbance in range.
std::vector<uint8_t> absorbances(int16_t first, int32_t count = 256) {
    std::vector<uint8_t> out(static_cast<size_t>(count) * 2);
    for (int32_t v = 0; v < count; ++v) {
        const int16_t a = v == 0 ? first : expected_absorbance(int(v & 0xFF));
        std::memcpy(out.data() + 2 * v, &a, 2);
    }
    return out;
}

TEST_F(DamagedDyeTables, ResourcesOfTheWrongSizeOrRangeLeaveTheTables) {
    const short* a_before = engine_color_state.absorbance;
    const unsigned char* d_before = engine_color_state.density;
    // Both addresses and contents are kept: the pointers show a replaced block, the copies an
    // overwritten one.
    const std::vector<short> kept_a(a_before, a_before + 256);
    const std::vector<unsigned char> kept_d(d_before, d_before + kDensitySums);
    // The filler differs from the shipped table, so a density table copied in before its bad
    // partner was refused would show.
    const std::vector<uint8_t> good_density(kDensitySums, 0x11);
    // The limits are tested one step outside. The size 65537 is 0x10001, which would look like 1
    // byte if it were cut to 16 bits.
    struct row {
        const char* what;
        std::optional<std::vector<uint8_t>> absorbance, density;
    } rows[] = {
        {"no absorbance table", std::nullopt, good_density},
        {"no density table", absorbances(kMaxAbsorbance), std::nullopt},
        {"neither", std::nullopt, std::nullopt},
        {"an absorbance table of 510 bytes", absorbances(kMaxAbsorbance, 255), good_density},
        {"an absorbance table of 514 bytes", absorbances(kMaxAbsorbance, 257), good_density},
        {"an empty absorbance table", std::vector<uint8_t>{}, good_density},
        {"an absorbance above the largest", absorbances(kMaxAbsorbance + 1), good_density},
        {"a negative absorbance", absorbances(-1), good_density},
        {"an absorbance far out", absorbances(32767), good_density},
        {"a density table past 10240 bytes", absorbances(kMaxAbsorbance), std::vector<uint8_t>(10241, 1)},
        {"a density table of 64 KB and one", absorbances(kMaxAbsorbance), std::vector<uint8_t>(65537, 1)},
        {"an empty density table", absorbances(kMaxAbsorbance), std::vector<uint8_t>{}},
    };
    for (const row& c : rows) {
        EXPECT_FALSE(load_with(c.absorbance, c.density)) << c.what;
        ASSERT_EQ(engine_color_state.absorbance, a_before) << c.what;
        ASSERT_EQ(engine_color_state.density, d_before) << c.what;
        ASSERT_EQ(std::vector<short>(a_before, a_before + 256), kept_a) << c.what;
        ASSERT_EQ(std::vector<unsigned char>(d_before, d_before + kDensitySums), kept_d) << c.what;
        ASSERT_EQ(get_platform_flags(0) & 8u, 8u) << c.what;
    }
}

TEST_F(DamagedDyeTables, TablesWithinTheLimitsLoadIntoTheSameBlock) {
    const short* a_before = engine_color_state.absorbance;
    const unsigned char* d_before = engine_color_state.density;
    // 10240 bytes is the largest density table that fits; one byte more is refused in the test
    // above.
    ASSERT_TRUE(load_with(absorbances(kMaxAbsorbance), std::vector<uint8_t>(10240, 0x22))) << "the full room";
    EXPECT_EQ(engine_color_state.absorbance, a_before);
    EXPECT_EQ(engine_color_state.density, d_before);
    EXPECT_EQ(d_before[10239], 0x22);
    // A short density table reads 0 past its end.
    ASSERT_TRUE(load_with(absorbances(0), std::vector<uint8_t>(3, 0x33)));
    EXPECT_EQ(engine_color_state.absorbance[0], 0);
    EXPECT_EQ(d_before[2], 0x33);
    // The previous load filled the whole room with 0x22, so zeros here show that the rest is
    // cleared and not just left over.
    EXPECT_EQ(d_before[3], 0);
    EXPECT_EQ(d_before[10239], 0);
    // The tables belong to the shared engine state, so the shipped ones are put back for later
    // tests.
    ASSERT_TRUE(load_shipped_dye_tables());
    EXPECT_EQ(engine_color_state.absorbance[0], kMaxAbsorbance);
}

} // namespace
