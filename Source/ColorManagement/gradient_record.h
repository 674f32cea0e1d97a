#pragma once
// The current gradient: its record, its name and the 8192-entry colour ramp the gradient fills and the
// gradient editor share. A record in memory order: int16 kind at 0 (3: colour stops), int16 at 2, int16
// count at 4 (-1: the two current colours), int16 order 0..5 at 6, two int32 at 8 and 12, 16 zero bytes,
// then the data from byte 32.
#include <cstdint>
#include <string>
#include <vector>

constexpr int16_t kGradientStopRecord = 3;
constexpr int kGradientRecordHeader = 32;
constexpr int kGradientFillRampSize = 8192;

struct current_gradient_state {
    std::vector<uint8_t> record; // empty while there is none
    std::string name;
    // The record as the gradient library holds it under the name. The library is not built yet: this
    // is the record last chosen under the name, which a reload restores.
    std::vector<uint8_t> library_record;
    std::vector<uint32_t> ramp; // 0x00RRGGBB, allocated on first use
    bool changed = false;
};
extern current_gradient_state current_gradient;

// The record of that name again as the library holds it (nothing when the name is not the current one).
void reload_current_gradient(const std::string& name);
