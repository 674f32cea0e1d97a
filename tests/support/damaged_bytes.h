#pragma once
// Damaged copies of good bytes for the tables that feed readers what a broken file, record or token
// holds: every cut (each length from 0 to one short of the whole) and seeded changes (one to three bytes
// of the copy set to other values). The first bytes of a copy may be kept whole, so that what names the
// data (a type, an opcode) still leads to the reader under test.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace damaged_bytes {

struct copy {
    std::vector<uint8_t> bytes;
    std::string what; // "cut to N" or "changed, round N"
};

inline std::vector<copy> cuts_and_changes(const std::vector<uint8_t>& good, int changed_rounds, uint32_t seed,
                                          size_t kept = 0) {
    std::vector<copy> out;
    for (size_t n = 0; n < good.size(); ++n)
        out.push_back(
            {std::vector<uint8_t>(good.begin(), good.begin() + long(n)), "cut to " + std::to_string(n)});
    if (good.size() <= kept) return out;
    std::mt19937 random(seed);
    for (int round = 0; round < changed_rounds; ++round) {
        std::vector<uint8_t> bytes = good;
        for (int k = 0, changes = 1 + int(random() % 3); k < changes; ++k) {
            const size_t at = kept + random() % (bytes.size() - kept);
            bytes[at] = static_cast<uint8_t>(bytes[at] ^ (1 + random() % 255));
        }
        out.push_back({std::move(bytes), "changed, round " + std::to_string(round)});
    }
    return out;
}

} // namespace damaged_bytes
