// Brush tracking settings: 'BTST' written big-endian and read back (defaults when it is missing or
// short), and a sample stroke's packets measured into the values its sliders would take.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AppShell/resource_byte_order.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Strokes/brush_tracking.h"

namespace {

// Checks that the four tracking values survive a trip through a resource file and that sample
// packets are measured into them. The file tests share this fixture, which makes a scratch
// resource file with the byte-order converter installed and keeps the global settings so that they
// can be put back. The measuring tests need no file: they build packets by hand and pass in a
// settings record that starts at the defaults, so a value left alone can be told from one that was
// set.
class TrackingFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = (std::filesystem::temp_directory_path() / ("tracking_" + std::to_string(getpid()))).string();
        std::filesystem::create_directories(dir);
        set_resource_converter(swap_resource_by_type, resource_type_table);
        ASSERT_EQ(create_resource_file_path(dir + "/prefs", four_cc("FSST"), four_cc("RUVI")), noErr);
        file = open_resource_file_path(dir + "/prefs", fsRdWrPerm);
        ASSERT_GT(file, 0);
        get_tracking_settings(&saved);
    }
    void TearDown() override {
        // Closes whichever file is current until none is left, so a file reopened by a test is
        // covered too. The converter stays installed until then, so anything written on closing
        // still passes through it.
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        set_resource_converter(nullptr, nullptr);
        std::filesystem::remove_all(dir);
        const tracking_settings s = saved;
        velocity_scale = s.velocity_scale;
        velocity_power = s.velocity_power;
        pressure_scale = s.pressure_scale;
        pressure_power = s.pressure_power;
    }
    // The resource's bytes as stored in the file.
    std::vector<uint8_t> stored_bytes() {
        // With the converter off, the bytes arrive in file order instead of being swapped for the
        // processor.
        set_resource_converter(nullptr, nullptr);
        set_current_resource_file(file);
        std::vector<uint8_t> out;
        if (Handle h = get_current_file_resource(four_cc("BTST"), 0)) {
            const auto* p = reinterpret_cast<const uint8_t*>(*h);
            out.assign(p, p + get_handle_size(h));
            // The unconverted copy is let go before the converter returns, so that a later load
            // does not find it still in memory. The bytes were copied out first because the
            // handle's data goes with it.
            release_resource(h);
        }
        set_resource_converter(swap_resource_by_type, resource_type_table);
        return out;
    }
    std::string dir;
    int16_t file = -1;
    tracking_settings saved{};
};

TEST_F(TrackingFile, WrittenBigEndianAndReadBack) {
    velocity_scale = 0x00123456;
    // A negative value shows that the sign survives: -0x8000 is stored as FF FF 80 00.
    velocity_power = -0x8000;
    pressure_scale = 0x9999;
    pressure_power = 0x10000;
    save_tracking_settings_to(file);
    // Closing and reopening makes the following checks read what reached the disk, not a copy held
    // in memory.
    close_resource_file(file);
    file = open_resource_file_path(dir + "/prefs", fsRdWrPerm);
    ASSERT_GT(file, 0);
    EXPECT_EQ(stored_bytes(), (std::vector<uint8_t>{0x00, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0x80, 0x00, 0x00,
                                                    0x00, 0x99, 0x99, 0x00, 0x01, 0x00, 0x00}));
    // Zeroed so that each value found below must have come from the load.
    velocity_scale = velocity_power = pressure_scale = pressure_power = 0;
    load_tracking_settings_from(file);
    EXPECT_EQ(velocity_scale, 0x00123456);
    EXPECT_EQ(velocity_power, -0x8000);
    EXPECT_EQ(pressure_scale, 0x9999);
    EXPECT_EQ(pressure_power, 0x10000);
}

TEST_F(TrackingFile, MissingOrShortGivesTheDefaults) {
    // A marker value: if the load left the globals alone, the 5 would remain.
    pressure_scale = 5;
    load_tracking_settings_from(file); // nothing stored
    tracking_settings now{};
    get_tracking_settings(&now);
    EXPECT_EQ(now.velocity_scale, kDefaultTracking.velocity_scale);
    EXPECT_EQ(now.pressure_power, kDefaultTracking.pressure_power);
    // A damaged, short record.
    set_current_resource_file(file);
    // Six bytes where a full record takes sixteen: velocity_power, at offset 4, is cut in half and
    // pressure_scale, at offset 8, is absent. The whole record must be refused, not filled in
    // part.
    Handle h = NewHandleClear(6);
    ASSERT_NE(h, nullptr);
    // From here the handle belongs to the resource file made current above, so the test does not
    // dispose of it.
    AddResource(h, four_cc("BTST"), 0, nullptr);
    write_resource(h);
    pressure_scale = 5;
    load_tracking_settings_from(file);
    get_tracking_settings(&now);
    EXPECT_EQ(now.pressure_scale, kDefaultTracking.pressure_scale);
    EXPECT_EQ(now.velocity_power, kDefaultTracking.velocity_power);
}

// Builds a packet at y 0 with x in whole units and pressure from 0.0 to 1.0, both turned into
// 16.16 fixed point. Adding 0.5 rounds to the nearest step: 0.6 x 65536 = 39321.6 becomes 39322.
tracking_sample packet(int32_t x, int32_t time, double pressure) {
    return tracking_sample{x << 16, 0, time, static_cast<int32_t>(pressure * 65536 + 0.5)};
}

TEST(TrackingSample, TopAndAveragePressureGiveScaleAndPower) {
    // Pressures 0.0 and 0.6 in turn: top 0.6, average 0.3, so 0.3 maps to half with a power of 1.
    std::vector<tracking_sample> samples{packet(0, 0, 0.0)};
    // The average of 0.3 is over these ten packets; the starting one is left out. Counting it
    // would give 3.0 / 11, about 0.27, and a power near 0.88 instead of exactly 1.
    for (int i = 1; i <= 10; ++i)
        samples.push_back(packet(i * 4, i, (i % 2) ? 0.6 : 0.0));
    tracking_settings s = kDefaultTracking;
    ASSERT_TRUE(measure_tracking_sample(samples.data(), static_cast<int32_t>(samples.size()), &s));
    EXPECT_NEAR(s.pressure_scale / 65536.0, 0.6, 1.0 / 65536);
    EXPECT_EQ(s.pressure_power, 0x10000);
    // An even pace: top speed equals the average, so the velocity pair stays.
    EXPECT_EQ(s.velocity_scale, kDefaultTracking.velocity_scale);
    EXPECT_EQ(s.velocity_power, kDefaultTracking.velocity_power);
}

TEST(TrackingSample, EvenPressureRepeatedTimesAndNoPacketsChangeNothing) {
    struct row {
        const char* what;
        std::vector<tracking_sample> samples;
        bool counted;
    } rows[] = {
        {"all pressures equal", {packet(0, 0, 0.5), packet(4, 1, 0.5), packet(12, 2, 0.5)}, true},
        {"one packet only", {packet(0, 0, 0.5)}, false},
        {"all at one time", {packet(0, 3, 0.5), packet(4, 3, 0.9), packet(8, 3, 0.1)}, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        tracking_settings s = kDefaultTracking;
        EXPECT_EQ(measure_tracking_sample(r.samples.data(), static_cast<int32_t>(r.samples.size()), &s),
                  r.counted);
        // Only the pressure pair is checked, because the first row's pace is uneven, 4 units and
        // then 8, and may move the velocity pair.
        EXPECT_EQ(s.pressure_scale, kDefaultTracking.pressure_scale);
        EXPECT_EQ(s.pressure_power, kDefaultTracking.pressure_power);
    }
    EXPECT_FALSE(measure_tracking_sample(nullptr, 3, nullptr));
}

TEST(TrackingSample, PowersAreHeldToTheSliderRange) {
    // Pressures of 0.99 and one of 1.0: the average so near the top gives ln 0.5 / ln 0.9905, about 72.
    std::vector<tracking_sample> samples{packet(0, 0, 0.0)};
    for (int i = 1; i <= 20; ++i)
        samples.push_back(packet(i, i, i == 20 ? 1.0 : 0.99));
    tracking_settings s = kDefaultTracking;
    ASSERT_TRUE(measure_tracking_sample(samples.data(), static_cast<int32_t>(samples.size()), &s));
    EXPECT_LE(s.pressure_power, 4 << 16);
    EXPECT_GE(s.pressure_power, -(4 << 16));
    // The computed power of about 72 must land exactly on the upper limit, 4.0 in 16.16, which the
    // two range checks alone would not show.
    EXPECT_EQ(s.pressure_power, 4 << 16);
}

} // namespace
