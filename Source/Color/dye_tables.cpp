#include "Color/dye_tables.h"

#include <cstring>

#include "Color/engine_color_state.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"

namespace {

constexpr ResType kDyeTableType = four_cc("DTAB");
constexpr int16_t kAbsorbanceId = 1, kDensityId = 2;
// The density table's room at the start of the block; the absorbance table follows it.
constexpr int32_t kDensityRoom = 10240;
constexpr int32_t kAbsorbanceBytes = 256 * 2;
// Option bit 8 of the window layer's first option word, off while the tables are read.
constexpr uint32_t kResourceReadOption = 8;

Handle g_block = nullptr;

bool absorbances_in_range(const char* data) {
    for (int32_t i = 0; i < 256; ++i) {
        int16_t a;
        std::memcpy(&a, data + 2 * i, sizeof a);
        if (a < 0 || a > kMaxAbsorbance) return false;
    }
    return true;
}

// Both tables checked and copied into the block (made on the first call); false leaves the block as it was.
bool copy_tables(Handle absorbance, Handle density) {
    if (!absorbance || !density || !*absorbance || !*density) return false;
    const int32_t absorbance_size = get_handle_size(absorbance), density_size = get_handle_size(density);
    if (absorbance_size != kAbsorbanceBytes || density_size <= 0 || density_size > kDensityRoom) return false;
    if (!absorbances_in_range(*absorbance)) return false;
    if (!g_block) {
        g_block = NewHandleClear(kDensityRoom + kAbsorbanceBytes);
        if (!g_block) return false;
        // The tables are handed on by address: the block never moves.
        lock_handle(g_block);
    }
    // A shorter density table reads 0 past its end, never another block's bytes.
    std::memset(*g_block, 0, kDensityRoom);
    std::memcpy(*g_block, *density, static_cast<size_t>(density_size));
    std::memcpy(*g_block + kDensityRoom, *absorbance, kAbsorbanceBytes);
    return true;
}

} // namespace

bool load_dye_tables() {
    set_platform_flags(kResourceReadOption, 0, 0, 0);
    Handle absorbance = get_resource(kDyeTableType, kAbsorbanceId);
    Handle density = get_resource(kDyeTableType, kDensityId);
    const bool ok = copy_tables(absorbance, density);
    if (density) release_resource(density);
    if (absorbance) release_resource(absorbance);
    set_platform_flags(kResourceReadOption, kResourceReadOption, 0, 0);
    if (!ok) return false;
    engine_color_state.absorbance = reinterpret_cast<short*>(*g_block + kDensityRoom);
    engine_color_state.density = reinterpret_cast<unsigned char*>(*g_block);
    return true;
}
