/*
 * Formats memory figures of the RIP library for an alert and keeps a small table of tiles borrowed
 * from its tile manager. The figures are read anew for each alert, while a tile stays in the table
 * until it is released.
 */
#include "Pictures/picture_services.h"

#include <cstdio>
#include <cstring>

#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr int16_t kMemoryInfoAlert = 109;

// A null entry holds no tile. A failed grab leaves it null, so the next request tries again.
ITile* g_sampling_tiles[kSamplingTileSlots] = {};

// The longest int64_t text has 20 characters, so it fits; out also needs room for the length byte.
void to_pstring(int64_t value, unsigned char* out) {
    char text[32];
    const int n = std::snprintf(text, sizeof text, "%lld", static_cast<long long>(value));
    set_pstring(out, std::string_view(text, static_cast<size_t>(n)));
}

} // namespace

memory_info get_memory_info() {
    const RIPInfo info = RIP_instance().GetRIPInfo();
    return memory_info{{info.tiles_in_pool, info.tiles_held, info.tiles_idle,
                        static_cast<int64_t>(RIP_instance().GetTotalMemForApp() >> 10)}};
}

void set_memory_info_texts() {
    const memory_info info = get_memory_info();
    unsigned char texts[4][32];
    for (int i = 0; i < 4; ++i)
        to_pstring(info.numbers[i], texts[i]);
    set_param_texts(texts[0], texts[1], texts[2], texts[3]);
}

void show_memory_info() {
    set_memory_info_texts();
    run_error_alert(kMemoryInfoAlert);
}

ITile* grab_sampling_tile(int slot) {
    if (slot < 0 || slot >= kSamplingTileSlots) return nullptr;
    if (g_sampling_tiles[slot] == nullptr)
        g_sampling_tiles[slot] = RIP_instance().GetTileManager().grab_tile();
    return g_sampling_tiles[slot];
}

// Pointers handed out earlier must not be used after this. Clearing the entries lets a later grab
// fetch a new tile.
void release_sampling_tiles() {
    for (ITile*& tile : g_sampling_tiles) {
        if (tile != nullptr) RIP_instance().GetTileManager().ungrab_tile(tile);
        tile = nullptr;
    }
}
