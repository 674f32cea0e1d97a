// Gradient ramps: the colour operations' exact values, the repeat modes, colour tables and stops, the
// sampled table, and ramps saved to and loaded from 'FSRA' resources, damaged ones included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppShell/resource_byte_order.h"
#include "DrawKit/gradient_ramp.h"
#include "DrawKit/kit_memory.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_resource_file.h"

namespace {

// Arms the allocation countdown for the length of a scope. A count of 1 refuses the very next
// allocation, 2 the one after it. The destructor sets the countdown back to 0 even when a failed
// ASSERT leaves the test early, so a refusal can't leak into a later test. The countdown is
// shared, so the end of an inner guard would disarm an outer one too.
struct RefuseAllocation {
    explicit RefuseAllocation(int32_t n) { set_memory_fail_countdown(n); }
    ~RefuseAllocation() { set_memory_fail_countdown(0); }
};

// Packs 0x00RRGGBB with the top byte clear. The channels are not masked, so each must lie in
// 0..255 or it spills into its neighbour.
uint32_t rgb(int r, int g, int b) {
    return uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

// Replaces the ramp's colours or stops with the test's own (kit blocks, as Load makes them).
void set_colors(GradientRamp& ramp, std::vector<uint32_t> colors, int32_t mode = 0) {
    // The ramp owns its blocks, and a new ramp already holds a colour table, so both old blocks
    // are freed before the pointers are replaced. The sampled table is not touched here: call this
    // before the first ColorAt, or call BuildTable afterwards.
    if (ramp.colors) kit_free_block(ramp.colors);
    if (ramp.stops) kit_free_block(ramp.stops);
    ramp.stops = nullptr;
    ramp.colors = static_cast<uint32_t*>(kit_alloc_block(uint32_t(colors.size() * 4)));
    std::memcpy(ramp.colors, colors.data(), colors.size() * 4);
    ramp.kind = kGradientColorTable;
    ramp.count = int32_t(colors.size());
    ramp.repeat_mode = mode;
}
void set_stops(GradientRamp& ramp, std::vector<GradientStop> stops, int32_t mode = 0) {
    if (ramp.colors) kit_free_block(ramp.colors);
    if (ramp.stops) kit_free_block(ramp.stops);
    ramp.colors = nullptr;
    // One contiguous block holds all the stops, in the order given. Nothing here sorts them, so
    // the tests list them by rising position.
    ramp.stops = static_cast<GradientStop*>(kit_alloc_block(uint32_t(stops.size() * sizeof(GradientStop))));
    std::memcpy(ramp.stops, stops.data(), stops.size() * sizeof(GradientStop));
    ramp.kind = kGradientColorStops;
    ramp.count = int32_t(stops.size());
    ramp.repeat_mode = mode;
}

// The channel difference times t is rounded to nearest, halves to even, and then added to the
// first colour. In the last row red goes 16 + 32 * 0.25 = 24 (0x18) and blue 48 - 32 * 0.25 = 40
// (0x28). Only the exact ends t = 0 and t = 1 keep the top byte, since they return an input
// unchanged.
TEST(GradientRamp, BlendRgbRoundsEachChannel) {
    struct {
        uint32_t a, b;
        float t;
        uint32_t out;
    } rows[] = {
        {0x12345678, 0x00ffffff, 0.0f, 0x12345678},  // t exactly 0 gives a as it is
        {0x000000, 0xff00000f, 1.0f, 0xff00000f},    // t exactly 1 gives b as it is
        {0x000000, 0x0000ff, 0.5f, 0x000080},        // 127.5 goes away from zero
        {0x0000ff, 0x000000, 0.5f, 0x00007f},        // -127.5 too
        {0x000000, 0x000003, 0.5f, 0x000002},        // 1.5 gives 2
        {0x000000, 0x000005, 0.5f, 0x000002},        // 2.5 to even
        {0xff102030, 0x00302010, 0.25f, 0x00182028}, // the top byte goes
    };
    for (auto& r : rows)
        EXPECT_EQ(GradientRamp::BlendRgb(r.a, r.b, r.t), r.out)
            << std::hex << r.a << " " << r.b << " " << r.t;
}

// Hue is a fraction of the circle that starts at blue, not red: magenta 1/6, red 1/3, yellow 1/2,
// green 2/3, cyan 5/6. A grey has no hue, and 0 is expected for both its hue and its saturation.
TEST(GradientRamp, HslPutsBlueAtZeroAndRoundTrips) {
    struct {
        uint32_t color;
        float h, s, l;
    } rows[] = {
        {rgb(0, 0, 255), 0.0f, 1.0f, 0.5f},
        {rgb(255, 0, 255), 1.0f / 6, 1.0f, 0.5f},
        {rgb(255, 0, 0), 1.0f / 3, 1.0f, 0.5f},
        {rgb(255, 255, 0), 0.5f, 1.0f, 0.5f},
        {rgb(0, 255, 0), 2.0f / 3, 1.0f, 0.5f},
        {rgb(0, 255, 255), 5.0f / 6, 1.0f, 0.5f},
        {rgb(128, 128, 128), 0.0f, 0.0f, 128.0f / 255},
    };
    for (auto& r : rows) {
        float h, s, l;
        GradientRamp::RgbToHsl(r.color, h, s, l);
        EXPECT_NEAR(h, r.h, 1e-6) << std::hex << r.color;
        EXPECT_NEAR(s, r.s, 1e-6) << std::hex << r.color;
        EXPECT_NEAR(l, r.l, 1e-6) << std::hex << r.color;
        // HslToRgb is only given hues from 0 upward in these tests. A negative hue must first be
        // moved up by a whole turn, as the cases below do.
        if (h >= 0) {
            EXPECT_EQ(GradientRamp::HslToRgb(h, s, l), r.color) << std::hex << r.color;
        }
    }
    // Blue toward green (green over red) lies below 0 and comes back from the top of the circle.
    float h, s, l;
    // Here the hue is (0 - 64) / 255 / 6, about -0.042, so adding 1 gives about 0.958, between
    // cyan at 5/6 and blue at 1.
    GradientRamp::RgbToHsl(rgb(0, 64, 255), h, s, l);
    EXPECT_LT(h, 0.0f);
    EXPECT_EQ(GradientRamp::HslToRgb(h + 1, s, l), rgb(0, 64, 255));
    // Every colour of a coarse grid comes back within one step.
    for (int r = 0; r < 256; r += 15)
        for (int g = 0; g < 256; g += 17)
            for (int b = 0; b < 256; b += 51) {
                GradientRamp::RgbToHsl(rgb(r, g, b), h, s, l);
                // The grid has 18 * 16 * 6 = 1728 colours, greys included. Rounding to whole
                // channel values may cost one step, which is why the checks below allow a
                // difference of 1.
                const uint32_t back = GradientRamp::HslToRgb(h < 0 ? h + 1 : h, s, l);
                EXPECT_NEAR(int(back >> 16), r, 1);
                EXPECT_NEAR(int((back >> 8) & 0xff), g, 1);
                EXPECT_NEAR(int(back & 0xff), b, 1);
            }
}

// Red lies at hue 1/3 and green at 2/3. With the last argument false the hue rises, so halfway is
// 1/2, yellow. With true it falls through 0 and wraps round to 2/3, so halfway is 0, blue.
TEST(GradientRamp, HslBlendGoesRoundTheCircleEitherWay) {
    const uint32_t red = rgb(255, 0, 0), green = rgb(0, 255, 0);
    EXPECT_EQ(GradientRamp::BlendHsl(red, green, 0.5f, false), rgb(255, 255, 0)) << "up through yellow";
    EXPECT_EQ(GradientRamp::BlendHsl(red, green, 0.5f, true), rgb(0, 0, 255)) << "down through blue";
    for (float t = 0.05f; t < 1.0f; t += 0.05f) {
        float h, s, l;
        // The blended colour has been rounded to whole channels, which shifts its hue slightly. At
        // full saturation one channel step is 1 / (6 * 255), about 0.00065 of the circle, so a
        // tolerance of 0.001 is enough.
        GradientRamp::RgbToHsl(GradientRamp::BlendHsl(red, green, t, false), h, s, l);
        EXPECT_GE(h, 1.0f / 3 - 1e-3f) << t;
        EXPECT_LE(h, 2.0f / 3 + 1e-3f) << t;
        GradientRamp::RgbToHsl(GradientRamp::BlendHsl(red, green, t, true), h, s, l);
        // The downward path may use only the part of the circle outside the open range 1/3 to 2/3.
        // A hue just below 0, between blue and cyan, passes the first half of the test.
        EXPECT_TRUE(h <= 1.0f / 3 + 1e-3f || h >= 2.0f / 3 - 1e-3f) << t << " hue " << h;
    }
}

TEST(GradientRamp, NewRampIsBlackToWhite) {
    GradientRamp ramp;
    EXPECT_EQ(ramp.kind, kGradientColorTable);
    EXPECT_EQ(ramp.count, 2);
    EXPECT_EQ(ramp.stops, nullptr);
    // The sampled table is not built with the ramp; the first ColorAt asks for it.
    EXPECT_EQ(ramp.table, nullptr);
    EXPECT_EQ(ramp.Evaluate(0.0f), 0x000000u);
    EXPECT_EQ(ramp.Evaluate(1.0f), 0xffffffu);
    // Halfway is 127.5, which rounds to 128, or 0x80, in each channel.
    EXPECT_EQ(ramp.Evaluate(0.5f), 0x808080u);
    EXPECT_EQ(ramp.Evaluate(-3.0f), 0x000000u) << "outside the ramp: its end colours";
    EXPECT_EQ(ramp.Evaluate(7.0f), 0xffffffu);

    // Declared after the first ramp, so the refused allocation is the one the second constructor
    // makes for its colours. That ramp has no colours at all, and both ways of reading it must
    // answer 0 rather than follow the null pointer.
    RefuseAllocation refuse(1);
    GradientRamp without;
    EXPECT_EQ(without.colors, nullptr);
    EXPECT_EQ(without.Evaluate(0.7f), 0u);
    EXPECT_EQ(without.ColorAt(0.7f), 0u);
}

TEST(GradientRamp, RepeatModesFoldThePosition) {
    GradientRamp ramp;
    // Blue runs from 0 to 200, so a result divided by 200 is the folded position: mode 1 at 0.3
    // should read 120, which is position 0.6.
    set_colors(ramp, {rgb(0, 0, 0), rgb(0, 0, 200)});
    auto at = [&](int32_t mode, float x) {
        ramp.repeat_mode = mode;
        return ramp.Evaluate(x);
    };
    // Mode 1 mirrors about the middle, and mode 3 is mode 0 read backwards.
    EXPECT_EQ(at(1, 0.25f), at(1, 0.75f));
    EXPECT_EQ(at(3, 0.2f), at(0, 0.8f));
    struct {
        int32_t mode;
        float x;
        float p;
    } rows[] = {{0, 0.3f, 0.3f}, {1, 0.3f, 0.6f}, {1, 0.5f, 1.0f}, {1, 0.8f, 0.4f}, {2, 0.3f, 0.6f},
                {2, 0.5f, 0.0f}, {2, 0.8f, 0.6f}, {3, 0.3f, 0.7f}, {4, 0.3f, 0.4f}, {4, 0.8f, 0.6f},
                {5, 0.3f, 0.4f}, {5, 0.8f, 0.4f}, {6, 0.3f, 0.3f}, {-1, 0.3f, 0.3f}};
    // The rows follow these folds: 1 goes up and back down (1 - |2x - 1|), 2 runs twice (the
    // fraction of 2x), 3 is 1 - x, 4 goes down and back up (|2x - 1|), and 5 is 2 reversed. Modes
    // outside 0..5, here 6 and -1, leave the position alone. For example, mode 5 at 0.8 takes the
    // fraction of 1.6, which is 0.6, and gives 0.4.
    for (auto& r : rows)
        EXPECT_NEAR(int(at(r.mode, r.x)), int(200 * r.p + 0.5f), 1) << "mode " << r.mode << " at " << r.x;
}

TEST(GradientRamp, ColorTableBlendsNeighbours) {
    GradientRamp ramp;
    // Colours are spread evenly, so three of them sit at 0, 0.5 and 1. Position 0.75 is halfway
    // through the second segment, where blue is 127.5 and rounds to 128.
    set_colors(ramp, {rgb(0, 0, 0), rgb(200, 100, 0), rgb(0, 0, 255)});
    EXPECT_EQ(ramp.Evaluate(0.0f), rgb(0, 0, 0));
    EXPECT_EQ(ramp.Evaluate(0.25f), rgb(100, 50, 0));
    EXPECT_EQ(ramp.Evaluate(0.5f), rgb(200, 100, 0));
    EXPECT_EQ(ramp.Evaluate(0.75f), rgb(100, 50, 128));
    EXPECT_EQ(ramp.Evaluate(1.0f), rgb(0, 0, 255));
    // A table of one colour has no second neighbour to blend with, so it needs its own case.
    set_colors(ramp, {rgb(9, 8, 7)});
    EXPECT_EQ(ramp.Evaluate(0.0f), rgb(9, 8, 7)) << "one colour everywhere";
    EXPECT_EQ(ramp.Evaluate(0.6f), rgb(9, 8, 7));
}

TEST(GradientRamp, StopsHoldTheirColoursOutsideAndShapeSegments) {
    GradientRamp ramp;
    const uint32_t a = rgb(0, 0, 0), b = rgb(0, 0, 160);
    // The fields are position, colour, slope, shaped and colour space. The last two describe the
    // segment that starts at the stop, so the final stop's values have no effect.
    set_stops(ramp, {{0.2f, a, 1.0f, 0, kGradientRgb}, {0.8f, b, 1.0f, 0, 0}});
    for (float x : {-1.0f, 0.0f, 0.1f, 0.2f})
        EXPECT_EQ(ramp.Evaluate(x), a) << x;
    for (float x : {0.8f, 0.9f, 1.0f, 2.0f})
        EXPECT_EQ(ramp.Evaluate(x), b) << x;
    EXPECT_EQ(ramp.Evaluate(0.5f), rgb(0, 0, 80));
    // Position 0.35 is (0.35 - 0.2) / 0.6 = 1/4 of the way between the stops, and 160 / 4 = 40.
    EXPECT_EQ(ramp.Evaluate(0.35f), rgb(0, 0, 40));

    // Slopes 1 and 1 blend straight; slopes 0 and 0 ease in and out: h(1/4) = 5/32.
    ramp.stops[0].shaped = 1;
    EXPECT_EQ(ramp.Evaluate(0.35f), rgb(0, 0, 40));
    ramp.stops[0].slope = 0;
    ramp.stops[1].slope = 0;
    // With both slopes 0 the curve is 3t² - 2t³. At 1/4 that is 3/16 - 1/32 = 5/32, and 160 * 5/32
    // = 25. At 1/2 it gives 1/2 again, so the middle stays at 80.
    EXPECT_EQ(ramp.Evaluate(0.35f), rgb(0, 0, 25));
    EXPECT_EQ(ramp.Evaluate(0.5f), rgb(0, 0, 80));
    // A slope that overshoots gives the next colour once t reaches 1.
    ramp.stops[0].slope = 4;
    ramp.stops[1].slope = 0;
    // Position 0.6 is t = 2/3. With slopes 4 and 0 the curve is 2t³ - 5t² + 4t, which gives 28/27
    // there. Being past 1, it must yield the next colour itself and not run beyond it.
    EXPECT_EQ(ramp.Evaluate(0.6f), b);

    // Three stops, HSL segments each way, and an unknown space that blends as RGB.
    set_stops(ramp, {{0.0f, rgb(255, 0, 0), 1, 0, kGradientHslUp},
                     {0.5f, rgb(0, 255, 0), 1, 0, kGradientHslUp},
                     {1.0f, rgb(255, 0, 0), 1, 0, 0}});
    EXPECT_EQ(ramp.Evaluate(0.25f), rgb(255, 255, 0));
    EXPECT_EQ(ramp.Evaluate(0.5f), rgb(0, 255, 0));
    EXPECT_EQ(ramp.Evaluate(0.75f), rgb(0, 0, 255))
        << "up from green past cyan to blue, not back through yellow";
    // Changing the middle stop alters only the second segment, from green to red: falling from 2/3
    // to 1/3 passes yellow at 1/2.
    ramp.stops[1].color_space = kGradientHslDown;
    EXPECT_EQ(ramp.Evaluate(0.75f), rgb(255, 255, 0));
    ramp.stops[0].color_space = 7;
    // The RGB blend rounds -127.5 to -128 and 127.5 to 128, hence red 127 beside green 128.
    EXPECT_EQ(ramp.Evaluate(0.25f), rgb(127, 128, 0));
}

TEST(GradientRamp, ColorAtReadsTheTable) {
    GradientRamp ramp;
    set_stops(ramp, {{0.0f, rgb(10, 20, 30), 1, 1, kGradientHslUp}, {1.0f, rgb(200, 40, 0), 1, 0, 0}});
    EXPECT_EQ(ramp.ColorAt(0.0f), ramp.Evaluate(0.0f));
    ASSERT_NE(ramp.table, nullptr);
    // The table has entries 0 to 8192. Since 8192 is a power of two, i / 8192 is exact in a float
    // and the stored colour can be compared for equality. A step of 97 checks 85 entries and
    // misses the last one, which the loop over positions from 1.0 upward reads.
    for (int i = 0; i <= kGradientTableLast; i += 97)
        EXPECT_EQ(ramp.table[i], ramp.Evaluate(float(i) / kGradientTableLast)) << i;
    for (float x : {-0.5f, -1e-9f, 0.0f})
        EXPECT_EQ(ramp.ColorAt(x), ramp.table[0]) << x;
    for (float x : {1.0f, 1.5f, 100.0f})
        EXPECT_EQ(ramp.ColorAt(x), ramp.table[kGradientTableLast]) << x;
    // The position falls a quarter of the way from entry 1000 to entry 1001, and the float holds
    // it exactly, so ColorAt must blend those two entries as RGB even though the ramp itself uses
    // HSL.
    const float x = 1000.25f / kGradientTableLast;
    EXPECT_EQ(ramp.ColorAt(x), GradientRamp::BlendRgb(ramp.table[1000], ramp.table[1001], x * 8192 - 1000));
    EXPECT_EQ(ramp.ColorAt(0.5f), ramp.table[4096]);

    // Without room for a table, the exact colour within the ramp.
    GradientRamp no_table;
    set_colors(no_table, {rgb(0, 0, 0), rgb(0, 0, 99)});
    // This comes after set_colors, which needs an allocation of its own. The refusal then falls on
    // the table, and ColorAt has to fall back to Evaluate.
    RefuseAllocation refuse(1);
    EXPECT_EQ(no_table.ColorAt(0.5f), no_table.Evaluate(0.5f));
    EXPECT_EQ(no_table.table, nullptr);
    EXPECT_EQ(no_table.ColorAt(-2.0f), rgb(0, 0, 0));
    EXPECT_EQ(no_table.ColorAt(2.0f), rgb(0, 0, 99));
}

// Ramps in a resource file of their own, stored through the program's byte-order conversion.
class GradientResources : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/ramp_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        // Installed before the file is created and opened, so that whatever passes through it is
        // swapped between memory order and file order.
        set_resource_converter(swap_resource_by_type, resource_type_table);
        ASSERT_EQ(create_resource_file_path(path(), four_cc("GRAD"), four_cc("RUVI")), noErr);
        ref_ = open_resource_file_path(path(), fsRdWrPerm);
        ASSERT_NE(ref_, -1);
    }
    // Closes every open resource file, not just ref_, because a test can stop halfway at a failed
    // ASSERT. The converter is shared by the whole program and must be cleared for later tests.
    // The directory goes last, once no file in it is open.
    void TearDown() override {
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        set_resource_converter(nullptr, nullptr);
        std::filesystem::remove_all(dir_);
    }
    std::string path() const { return dir_ + "/ramps.rsr"; }
    // Rebuilt from ref_ at each call, because tests close and reopen the file and so change ref_.
    // Every call returns the same member, so a reference kept from an earlier call changes with
    // it.
    TQXResourceFile& file() {
        file_ = TQXResourceFile(ref_);
        return file_;
    }

    // A resource of the test's own bytes (memory order).
    void add(const char* name, const std::vector<uint8_t>& data) {
        // A resource of the same name is removed first, so that a lookup by name can find only the
        // new bytes. Save is bypassed on purpose: the data may be cut short or carry counts that
        // Save would not write.
        std::unique_ptr<TQXResource> old;
        if (file().GetNamedResource(kGradientResourceType, name, old, 1) == 0) {
            ASSERT_EQ(old->Remove(), noErr);
        }
        TQXResource r(data.data(), int32_t(data.size()), file().UniqueResourceID(kGradientResourceType),
                      kGradientResourceType, name);
        ASSERT_EQ(file().AddResource(r), noErr);
        ASSERT_EQ(r.ReleaseResource(), noErr);
    }
    // Copies the bytes out before the resource is released. With the converter installed they are
    // in memory order, without it in file order. An empty result means that no resource has this
    // name.
    std::vector<uint8_t> data_of(const char* name) {
        std::unique_ptr<TQXResource> r;
        if (file().GetNamedResource(kGradientResourceType, name, r, 1) != 0) return {};
        const auto* p = static_cast<const uint8_t*>(r->GetData());
        std::vector<uint8_t> v(p, p + r->GetSize());
        r->ReleaseResource();
        return v;
    }

    std::string dir_;
    int16_t ref_ = -1;
    TQXResourceFile file_{-1};
};

// Copies through memcpy because the offset need not suit an int16_t's alignment. The caller must
// make sure that off + 2 lies within the vector.
int16_t get16(const std::vector<uint8_t>& v, size_t off) {
    int16_t x;
    std::memcpy(&x, v.data() + off, 2);
    return x;
}
void put16(std::vector<uint8_t>& v, size_t off, int16_t x) {
    std::memcpy(v.data() + off, &x, 2);
}

// Takes 97 colours through ColorAt, from -0.25 to 1.25, and 17 through Evaluate. The steps are
// powers of two, so both end points are hit exactly. Reading both ways catches a sampled table
// that no longer matches its colours. ColorAt may build the table, so the ramp can't be const.
std::vector<uint32_t> samples(GradientRamp& ramp) {
    std::vector<uint32_t> out;
    for (float x = -0.25f; x <= 1.25f; x += 1.0f / 64)
        out.push_back(ramp.ColorAt(x));
    for (float x = 0.0f; x <= 1.0f; x += 1.0f / 16)
        out.push_back(ramp.Evaluate(x));
    return out;
}

TEST_F(GradientResources, DefaultRampSavesAsThirtyTwoBytesAndLoadsBack) {
    GradientRamp saved;
    saved.repeat_mode = 3;
    ASSERT_EQ(saved.Save("plain", file()), 0);
    const std::vector<uint8_t> data = data_of("plain");
    ASSERT_EQ(data.size(), 32u);
    // The untouched black-to-white ramp is stored with -1 in the count field and no colours after
    // the 32 bytes; loading it gives the two colours back.
    EXPECT_EQ(get16(data, 4), -1);
    EXPECT_EQ(get16(data, 6), 3);

    GradientRamp loaded;
    // The target starts as a stops ramp, so the load has to change its kind, drop the stops and
    // put colours in their place.
    set_stops(loaded, {{0, 1, 1, 0, 0}, {1, 2, 1, 0, 0}});
    ASSERT_EQ(loaded.Load("plain", file()), 0);
    EXPECT_EQ(loaded.kind, kGradientColorTable);
    EXPECT_EQ(loaded.count, 2);
    EXPECT_EQ(loaded.stops, nullptr);
    EXPECT_EQ(loaded.repeat_mode, 3);
    EXPECT_EQ(loaded.Evaluate(0.0f), 0xffffffu) << "reversed";
    EXPECT_EQ(loaded.Evaluate(1.0f), 0x000000u);
    ASSERT_NE(loaded.table, nullptr) << "the table is rebuilt";
    EXPECT_EQ(loaded.table[kGradientTableLast], 0x000000u);
}

TEST_F(GradientResources, RampsRoundTripThroughTheFile) {
    GradientRamp table;
    set_colors(table, {rgb(1, 2, 3), rgb(250, 128, 7), rgb(0, 0, 0), rgb(9, 99, 199)}, 2);
    GradientRamp stops;
    set_stops(stops,
              {{0.0f, rgb(255, 0, 0), 0.5f, 1, kGradientHslUp},
               {0.375f, rgb(0, 255, 0), 2.25f, 0, kGradientHslDown},
               {0.75f, rgb(10, 20, 30), -1.0f, 1, kGradientRgb},
               {1.0f, rgb(40, 50, 60), 1.0f, 0, 0}},
              5);
    ASSERT_EQ(table.Save("table", file()), 0);
    ASSERT_EQ(stops.Save("stops", file()), 0);
    EXPECT_EQ(data_of("table").size(), 32u + 4 * 4);
    // A stops resource is a 32-byte header, 16 bytes for each stop, then 8 bytes for each segment
    // between stops: 32 + 16 * 4 + 8 * 3 = 120, the same as 24 + 24 * 4.
    EXPECT_EQ(data_of("stops").size(), 24u + 24 * 4);
    // Saved again under the same name: replaced, not added.
    ASSERT_EQ(stops.Save("stops", file()), 0);
    EXPECT_EQ(count_current_file_resources(kGradientResourceType), 2);
    close_resource_file(ref_);

    // The file holds the fields big-endian.
    set_resource_converter(nullptr, nullptr);
    // With no converter installed, data_of now returns the bytes as they lie in the file.
    ref_ = open_resource_file_path(path(), fsRdWrPerm);
    ASSERT_NE(ref_, -1);
    const std::vector<uint8_t> stored = data_of("stops");
    ASSERT_EQ(stored.size(), 120u);
    EXPECT_EQ(stored[0], 0);
    EXPECT_EQ(stored[1], 3) << "type 3";
    EXPECT_EQ(stored[5], 4) << "count";
    EXPECT_EQ(stored[7], 5) << "repeat mode";
    EXPECT_EQ(stored[13], 1) << "0x10000";
    // Stops begin at byte 32, so the second is at 48. Its position 0.375 is stored as 0.375 *
    // 65536 = 0x6000 and its slope 2.25 as 0x24000, both 16.16 fixed point.
    EXPECT_EQ((std::vector<uint8_t>(stored.begin() + 48, stored.begin() + 64)),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 0, 0x60, 0, 0, 0, 0xff, 0, 0, 2, 0x40, 0}))
        << "the second stop";
    // Four stops end at 32 + 4 * 16 = 96, where the segments begin.
    EXPECT_EQ((std::vector<uint8_t>(stored.begin() + 96, stored.begin() + 104)),
              (std::vector<uint8_t>{0, 0, 0, 2, 0, 0, 0, 0}))
        << "the first segment: shaped, HSL up";
    close_resource_file(ref_);
    // The converter goes back before the file is reopened; without it Load would see the fields in
    // file order.
    set_resource_converter(swap_resource_by_type, resource_type_table);
    ref_ = open_resource_file_path(path(), fsRdWrPerm);

    for (GradientRamp* original : {&table, &stops}) {
        GradientRamp loaded;
        ASSERT_EQ(loaded.Load(original == &table ? "table" : "stops", file()), 0);
        EXPECT_EQ(loaded.kind, original->kind);
        EXPECT_EQ(loaded.count, original->count);
        EXPECT_EQ(loaded.repeat_mode, original->repeat_mode);
        EXPECT_EQ(samples(loaded), samples(*original));
    }
    GradientRamp loaded;
    ASSERT_EQ(loaded.Load("stops", file()), 0);
    for (int i = 0; i < 4; ++i) {
        // Exact equality holds because each position and slope used here is a whole multiple of
        // 1/65536, so fixed point loses nothing.
        EXPECT_EQ(loaded.stops[i].position, stops.stops[i].position);
        EXPECT_EQ(loaded.stops[i].slope, stops.stops[i].slope);
        EXPECT_EQ(loaded.stops[i].color, stops.stops[i].color);
        // Four stops have only three segments, so the last stop's shaped and colour space are not
        // stored and can't be compared.
        if (i < 3) {
            EXPECT_EQ(loaded.stops[i].shaped, stops.stops[i].shaped);
            EXPECT_EQ(loaded.stops[i].color_space, stops.stops[i].color_space);
        }
    }
}

// A type that Load doesn't know, here 7, still succeeds. Only the repeat mode is taken: the kind,
// count and colours stay, although the resource gives a count too.
TEST_F(GradientResources, OtherTypesChangeOnlyTheMode) {
    GradientRamp ramp;
    set_colors(ramp, {rgb(1, 1, 1), rgb(2, 2, 2), rgb(3, 3, 3)});
    std::vector<uint8_t> data(32, 0);
    put16(data, 0, 7);
    put16(data, 4, 3);
    put16(data, 6, 1);
    add("other", data);
    ASSERT_EQ(ramp.Load("other", file()), 0);
    EXPECT_EQ(ramp.count, 3);
    EXPECT_EQ(ramp.repeat_mode, 1);
    EXPECT_EQ(ramp.colors[2], rgb(3, 3, 3));
}

// Damaged resources and short memory: the load fails and the ramp is exactly as it was.
TEST_F(GradientResources, DamagedResourcesLeaveTheRampAsItWas) {
    GradientRamp source;
    set_stops(source, {{0.0f, rgb(255, 0, 0), 1, 0, kGradientHslUp},
                       {0.5f, rgb(0, 255, 0), 1, 1, kGradientRgb},
                       {1.0f, rgb(0, 0, 255), 1, 0, 0}});
    ASSERT_EQ(source.Save("stops", file()), 0);
    GradientRamp table_source;
    set_colors(table_source, {rgb(5, 5, 5), rgb(250, 0, 0), rgb(0, 250, 0)});
    ASSERT_EQ(table_source.Save("table", file()), 0);
    const std::vector<uint8_t> stops_data = data_of("stops");
    const std::vector<uint8_t> table_data = data_of("table");
    ASSERT_EQ(stops_data.size(), 96u);
    ASSERT_EQ(table_data.size(), 44u);

    GradientRamp ramp;
    set_colors(ramp, {rgb(0, 40, 80), rgb(200, 100, 0)}, 1);
    // Built before the first samples are taken, so the ramp has a table that a failed load could
    // disturb.
    ramp.BuildTable();
    const std::vector<uint32_t> before = samples(ramp);
    // Checks the fields and then the colours, read both through the table and directly, so a load
    // that had already replaced a part of the ramp before failing would show.
    auto unchanged = [&](const std::string& what) {
        EXPECT_EQ(ramp.kind, kGradientColorTable) << what;
        EXPECT_EQ(ramp.count, 2) << what;
        EXPECT_EQ(ramp.repeat_mode, 1) << what;
        EXPECT_EQ(samples(ramp), before) << what;
    };

    EXPECT_EQ(ramp.Load("missing", file()), kGradientRampError);
    unchanged("missing");

    for (const std::vector<uint8_t>* whole : {&stops_data, &table_data})
        for (size_t n = 0; n < whole->size(); ++n) {
            // Tries every shorter length, 0 to 95 bytes for the stops and 0 to 43 for the colours.
            // The cuts fall inside the header, inside an entry, and between the stops and the
            // segments.
            add("cut", std::vector<uint8_t>(whole->begin(), whole->begin() + long(n)));
            EXPECT_EQ(ramp.Load("cut", file()), kGradientRampError) << n << " bytes";
            unchanged("cut to " + std::to_string(n));
        }

    struct {
        int16_t type, count;
        const std::vector<uint8_t>* data;
    } counts[] = {{3, 0, &stops_data}, {3, -2, &stops_data},    {3, 1, &stops_data},
                  {3, 4, &stops_data}, {3, 32767, &stops_data}, {3, -32768, &stops_data},
                  {1, 0, &table_data}, {1, -2, &table_data},    {1, 4, &table_data},
                  {2, 0, &table_data}, {2, 4, &table_data},     {2, 32767, &table_data}};
    // Counts that are zero, negative or too large for the data must be refused, and so must a
    // single stop, which has no segment. Four stops would need 120 bytes where 96 are present, and
    // four colours 48 where 44 are.
    for (auto& c : counts) {
        std::vector<uint8_t> data = *c.data;
        put16(data, 0, c.type);
        put16(data, 4, c.count);
        add("count", data);
        EXPECT_EQ(ramp.Load("count", file()), kGradientRampError)
            << "type " << c.type << " count " << c.count;
        unchanged("type " + std::to_string(c.type) + " count " + std::to_string(c.count));
    }

    // Every allocation in turn refused, until the load goes through.
    int32_t n = 1;
    // Refuses the first allocation, then the second, and so on, so each point where Load can run
    // short is tried. The loop ends at the first n beyond the allocations Load makes; the bound of
    // 50 keeps it finite if the load never succeeds.
    for (; n < 50; ++n) {
        int32_t result;
        {
            // The inner scope disarms the countdown before the checks, so that a refusal still
            // pending can't hit an allocation made by the checks themselves.
            RefuseAllocation refuse(n);
            result = ramp.Load("stops", file());
        }
        if (result == 0) break;
        EXPECT_EQ(result, kGradientRampError) << "allocation " << n;
        unchanged("allocation " + std::to_string(n) + " refused");
    }
    ASSERT_LT(n, 50);
    EXPECT_EQ(ramp.kind, kGradientColorStops);
    EXPECT_EQ(samples(ramp), samples(source));
}

TEST_F(GradientResources, SaveReportsShortMemoryAndRefusedWrites) {
    GradientRamp ramp;
    set_colors(ramp, {rgb(5, 5, 5), rgb(250, 0, 0), rgb(0, 250, 0)});
    {
        RefuseAllocation refuse(1); // the resource's copy of the data
        EXPECT_EQ(ramp.Save("ramp", file()), kGradientRampError);
    }
    // The code of the failed write must come back from Save unchanged, not turned into
    // kGradientRampError.
    fail_resource_write_for_testing(1, -34);
    EXPECT_EQ(ramp.Save("ramp", file()), -34);
    // There is no guard object for write failures, so the setting is cleared by hand before the
    // save that should succeed.
    fail_resource_write_for_testing(0, 0);
    EXPECT_EQ(ramp.Save("ramp", file()), 0);
    GradientRamp loaded;
    ASSERT_EQ(loaded.Load("ramp", file()), 0);
    EXPECT_EQ(samples(loaded), samples(ramp));

    // A file opened for reading: the resource layer's answer comes back, and the file keeps its ramp.
    close_resource_file(ref_);
    ref_ = open_resource_file_path(path(), fsRdPerm);
    ASSERT_NE(ref_, -1);
    // A new black-to-white ramp, unlike the one stored, so an overwrite would show when "ramp" is
    // loaded again below. The two saves try both replacing a resource and adding one.
    GradientRamp other;
    EXPECT_EQ(other.Save("ramp", file()), wrPermErr);
    EXPECT_EQ(other.Save("new ramp", file()), wrPermErr);
    ASSERT_EQ(loaded.Load("ramp", file()), 0);
    EXPECT_EQ(samples(loaded), samples(ramp));
}

} // namespace
