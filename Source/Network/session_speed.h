#pragma once
// The session's speed as its own traffic shows it: the ticks during which frames waited for their
// acknowledgement and the bytes acknowledged meanwhile, gathered until they make a fair sample. Idle
// time, with nothing on its way, says nothing of the speed and is not counted.
#include <cstdint>

// A sample holds a busy tick at least and either a send window's bytes (64 pieces) or this many busy
// ticks and a piece's bytes; a link that has acknowledged less than that in the time a silent node is
// given counts as the slowest.
constexpr uint32_t kSpeedSampleTicks = 30;
constexpr uint64_t kSpeedSampleBytes = 64 * 444;
// The speed's bounds, in ticks per 800 pieces: faster than one tick says nothing more, and beyond ten
// minutes every transfer of any size asks first anyway.
constexpr uint32_t kFastestSessionSpeed = 1;
constexpr uint32_t kSlowestSessionSpeed = 36000;

struct session_speed_meter {
    uint64_t bytes = 0;
    uint32_t ticks = 0;
};

// The speed `bytes` acknowledged over `ticks` make (ticks per 800 pieces of 444 bytes, rounded), within
// the bounds; nothing acknowledged is the slowest.
uint32_t speed_of_traffic(uint64_t bytes, uint32_t ticks);
// Adds what one pass saw; once the meter holds a sample, sets `*speed` from it, starts again and answers
// true.
bool meter_session_speed(session_speed_meter& meter, uint64_t bytes, uint32_t busy_ticks, uint32_t* speed);
