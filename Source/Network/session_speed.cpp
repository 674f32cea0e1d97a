#include "Network/session_speed.h"

#include "Network/net_endpoint.h"
#include "Network/network_session.h"

uint32_t speed_of_traffic(uint64_t bytes, uint32_t ticks) {
    if (bytes == 0) return kSlowestSessionSpeed;
    constexpr uint64_t kBytesPer800Pieces = 800ull * uint64_t(kNetPieceBytes);
    const uint64_t speed = (uint64_t(ticks) * kBytesPer800Pieces + bytes / 2) / bytes;
    if (speed < kFastestSessionSpeed) return kFastestSessionSpeed;
    return speed > kSlowestSessionSpeed ? kSlowestSessionSpeed : uint32_t(speed);
}

bool meter_session_speed(session_speed_meter& meter, uint64_t bytes, uint32_t busy_ticks, uint32_t* speed) {
    meter.bytes += bytes;
    meter.ticks += busy_ticks;
    const bool sample =
        meter.ticks > 0 && (meter.bytes >= kSpeedSampleBytes ||
                            (meter.ticks >= kSpeedSampleTicks && meter.bytes >= uint64_t(kNetPieceBytes)));
    if (!sample && meter.ticks < uint32_t(kSilentTicks)) return false;
    *speed = speed_of_traffic(meter.bytes, meter.ticks);
    meter = {};
    return true;
}
