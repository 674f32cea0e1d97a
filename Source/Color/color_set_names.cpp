/*
 * Finds the name of the colour set entry closest to a given colour by scanning the set's memory
 * block directly. The entry table's size is checked before the scan and the name's offset before
 * the name is read, so a damaged block gives an empty name.
 */
#include "Color/color_set_names.h"

#include <cstring>

#include "Color/current_color_set.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Copies the bytes instead of casting the pointer, so the address need not be aligned.
uint32_t word_at(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// For 0x102030 and 0x112031 the differences are 1, 0 and 1, so the sum is 2. The largest sum, 3 *
// 255 * 255, fits easily.
int32_t distance(uint32_t a, uint32_t b) {
    int32_t sum = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t d = int32_t((a >> shift) & 0xFF) - int32_t((b >> shift) & 0xFF);
        sum += d * d;
    }
    return sum;
}

} // namespace

std::string find_color_set_name(uint32_t color, bool* exact) {
    *exact = false;
    const color_set_block set = current_color_set(0);
    if (set.block == nullptr || *set.block == nullptr || set.count <= 0) return {};
    const int32_t size = get_handle_size(set.block);
    if (int64_t{set.count} * kColorSetEntrySize > size) return {};
    const auto* base = reinterpret_cast<const uint8_t*>(*set.block);
    int32_t best = -1, best_distance = 0;
    for (int32_t i = 0; i < set.count; ++i) {
        const int32_t d = distance(word_at(base + i * kColorSetEntrySize + kColorSetEntryColor) & 0xFFFFFF,
                                   color & 0xFFFFFF);
        if (best < 0 || d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    *exact = best_distance == 0;
    const uint32_t name_at = word_at(base + best * kColorSetEntrySize + kColorSetEntryNameOffset);
    if (name_at >= uint32_t(size)) return {};
    const char* name = reinterpret_cast<const char*>(base + name_at);
    // The length is bounded by the end of the block, so a name without a terminator stops there.
    return std::string(name, strnlen(name, size_t(size) - name_at));
}
