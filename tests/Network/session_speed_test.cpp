// The session's speed from its own traffic: what the acknowledged bytes over the busy ticks make, and when
// the gathered traffic is a sample.
#include <gtest/gtest.h>

#include "Network/net_endpoint.h"
#include "Network/network_session.h"
#include "Network/session_speed.h"

namespace {

// Turns acknowledged bytes and busy ticks into a speed, then drives the meter that adds both up
// over several passes until they make a sample. The speed is the ticks 800 pieces of 444 bytes
// would take, so a smaller number is faster. Some meter rows expect what speed_of_traffic returns,
// so they rest on the first test.
constexpr uint64_t k800Pieces = 800ull * 444;

TEST(session_speed_of_traffic, TicksPer800PiecesWithinTheBounds) {
    // Speed is ticks * 355200 / bytes: half the bytes in 60 ticks give 120. The last three rows
    // meet the bounds: 0.1 is raised to the fastest speed, 480000 and zero bytes give the slowest.
    const struct {
        uint64_t bytes;
        uint32_t ticks;
        uint32_t speed;
    } rows[] = {
        {k800Pieces, 60, 60},
        {k800Pieces, 120, 120},
        {k800Pieces / 2, 60, 120},
        {k800Pieces * 2, 60, 30},
        {28416, 1, 13}, // 12.5 rounds up
        {k800Pieces * 10, 1, kFastestSessionSpeed},
        {444, 600, kSlowestSessionSpeed},
        {0, 30, kSlowestSessionSpeed},
    };
    for (const auto& r : rows)
        EXPECT_EQ(speed_of_traffic(r.bytes, r.ticks), r.speed) << r.bytes << " over " << r.ticks;
}

TEST(session_speed_meter, ASampleIsTakenOnceEnoughTrafficWasSeen) {
    struct pass {
        uint64_t bytes;
        uint32_t ticks;
        bool sample;
        uint32_t speed; // when sampled
    };
    // The passes of a row share one meter: 200 + 200 + 44 bytes over 10 + 19 + 1 ticks sample only
    // at the third pass.
    const struct {
        const char* what;
        std::vector<pass> passes;
    } rows[] = {
        {"a send window in a tick", {{kSpeedSampleBytes, 1, true, 13}}},
        {"a window's bytes before any tick waits for one",
         {{kSpeedSampleBytes, 0, false, 0}, {0, 1, true, 13}}},
        {"30 busy ticks and a piece",
         {{200, 10, false, 0}, {200, 19, false, 0}, {44, 1, true, speed_of_traffic(444, 30)}}},
        {"30 busy ticks with less than a piece go on",
         {{100, 30, false, 0}, {344, 0, true, speed_of_traffic(444, 30)}}},
        {"idle passes never sample", {{0, 0, false, 0}, {0, 0, false, 0}}},
        {"nothing acknowledged for a silent node's time",
         {{0, 599, false, 0}, {0, 1, true, kSlowestSessionSpeed}}},
    };
    for (const auto& r : rows) {
        session_speed_meter meter;
        // No row expects 7, so a write without a sample would show.
        uint32_t speed = 7;
        for (size_t i = 0; i < r.passes.size(); ++i) {
            const pass& p = r.passes[i];
            ASSERT_EQ(meter_session_speed(meter, p.bytes, p.ticks, &speed), p.sample)
                << r.what << ", pass " << i;
            if (p.sample) {
                EXPECT_EQ(speed, p.speed) << r.what;
                EXPECT_EQ(meter.bytes, 0u) << r.what << ": a sample starts the meter again";
                EXPECT_EQ(meter.ticks, 0u) << r.what;
            } else {
                EXPECT_EQ(speed, 7u) << r.what << ": no sample leaves the speed";
            }
        }
    }
}

} // namespace
