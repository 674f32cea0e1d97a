// The tile manager: one reserved address range holds every tile buffer, made accessible up to whole
// large pages as tiles are first committed and never cut up again, so that the system can back runs of
// tiles with large pages (a row across many tiles then costs few address translations); tiles are handed
// out free first, then by growing the pool up to its limit, and only then taken from the least recently
// used owner (whose dirty content is stored first).
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <algorithm>
#include <new>
#include <sys/mman.h>
#include <unistd.h>

#include "GessaryRIPLib/rip_internal.h"

namespace rip {
uint32_t use_counter = 1;
}

namespace {

constexpr uint64_t kMiB = 1024ull * 1024ull;
constexpr uint32_t kFirstStampBound = 2147483647u;
constexpr int kMaxBatchEviction = 136;
// The large page size the system backs anonymous memory with: the accessible part of the pool ends on
// one, and giving a tile back never makes its part inaccessible again, which would split the mapping.
constexpr uint64_t kLargePageBytes = 2 * kMiB;

uint64_t total_physical_memory() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long page = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page <= 0) return 0;
    return static_cast<uint64_t>(pages) * static_cast<uint64_t>(page);
}

uint64_t budget_for(uint64_t total) {
    return total >= 144 * kMiB ? total - 128 * kMiB : 16 * kMiB;
}

uint32_t round_up(uint32_t n, uint32_t unit) {
    return unit == 0 ? n : (n + unit - 1) / unit * unit;
}

} // namespace

ITileManager* ITileManager::m_instance = nullptr;

ITileManager& ITileManager::instance() {
    if (m_instance == nullptr) m_instance = new ITileManager();
    return *m_instance;
}

void ITileManager::finalize() {
    if (m_instance == nullptr) return;
    m_instance->cleanupTiles();
    delete[] m_instance->slot_map;
    delete m_instance;
    m_instance = nullptr;
}

int32_t ITileManager::ComputeTileLimit(uint64_t total_memory, int percent) {
    uint64_t budget = budget_for(total_memory);
    uint32_t tiles = static_cast<uint32_t>(budget / kRipBudgetBytesPerTile);
    tiles = tiles * static_cast<uint32_t>(percent) / 100u;
    if (tiles > static_cast<uint32_t>(kRipMaxTileLimit)) tiles = kRipMaxTileLimit;
    if (tiles < static_cast<uint32_t>(kRipMinTileLimit)) tiles = kRipMinTileLimit;
    return static_cast<int32_t>(tiles);
}

void ITileManager::SetupMaximumTiles() {
    uint64_t total = total_physical_memory();
    memory_budget = budget_for(total);
    tile_limit = ComputeTileLimit(total, memory_percent);
}

bool ITileManager::init_tiles() {
    SetupMaximumTiles();
    open_temp_file(true);
    if (!InitTilePool()) return false;
    delete[] slot_map;
    slot_map_size = 1000;
    slot_map = new uint8_t[slot_map_size]();
    return true;
}

void ITileManager::cleanupTiles() {
    FinishPendingReads();
    close_temp_file();
    ReleaseTilePool();
}

bool ITileManager::InitTilePool() {
    long page = sysconf(_SC_PAGESIZE);
    mem_page_size = page > 0 ? static_cast<uint32_t>(page) : 4096u;
    uint32_t slot = slot_bytes != 0 ? slot_bytes : kRipTileBytes;
    tile_stride = round_up(std::max(slot, kRipTileBytes), mem_page_size);
    ReleaseTilePool();

    // The limit never passes kRipMaxTileLimit, so slots beyond it could never be committed.
    uint64_t wanted = memory_budget / tile_stride;
    pool_count = static_cast<int32_t>(std::min<uint64_t>(wanted, kRipMaxTileLimit));
    while (pool_count >= kRipMinTileLimit) {
        uint64_t size = static_cast<uint64_t>(pool_count) * tile_stride + mem_page_size;
        void* p = mmap(nullptr, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            reserve_base = p;
            reserve_size = size;
            // Ask for large pages where the system gives them only on request; a refusal costs speed only.
            madvise(p, size, MADV_HUGEPAGE);
            break;
        }
        --pool_count;
    }
    if (pool_count < kRipMinTileLimit) {
        pool_count = 0;
        return false;
    }
    // mmap gives page-aligned addresses, which are sector-aligned for every sector size we use.
    pool_base = static_cast<uint8_t*>(reserve_base);
    pool_slots = new (std::nothrow) RIPPoolSlot[pool_count]();
    if (pool_slots == nullptr) {
        ReleaseTilePool();
        return false;
    }
    for (int32_t i = 0; i < pool_count; ++i)
        pool_slots[i].self = &pool_slots[i].tile;
    return true;
}

void ITileManager::ReleaseTilePool() {
    tile_list.clear();
    tile_count = 0;
    delete[] pool_slots;
    pool_slots = nullptr;
    if (reserve_base != nullptr) munmap(reserve_base, reserve_size);
    reserve_base = nullptr;
    reserve_size = 0;
    pool_open_end = nullptr;
    pool_base = nullptr;
    pool_count = 0;
}

// Makes the reserved range accessible from its start to the end of the large page that holds the end of
// the tile buffer: tiles are committed lowest slot first, so the accessible part is always a prefix, and
// reserved address space beyond it stays inaccessible.
bool ITileManager::open_pool_span(uint8_t* buffer) {
    uint8_t* const reserve_end = static_cast<uint8_t*>(reserve_base) + reserve_size;
    if (pool_open_end == nullptr) pool_open_end = static_cast<uint8_t*>(reserve_base);
    if (buffer + tile_stride <= pool_open_end) return true;
    const auto wanted = reinterpret_cast<uintptr_t>(buffer + tile_stride);
    const auto rounded = (wanted + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    uint8_t* const end = std::min(reserve_end, reinterpret_cast<uint8_t*>(rounded));
    if (mprotect(pool_open_end, static_cast<size_t>(end - pool_open_end), PROT_READ | PROT_WRITE) != 0)
        return false;
    pool_open_end = end;
    return true;
}

ITile* ITileManager::AllocTile() {
    for (int32_t i = 0; i < pool_count; ++i) {
        RIPPoolSlot& slot = pool_slots[i];
        if (slot.committed) continue;
        uint8_t* buffer = pool_base + static_cast<uint64_t>(i) * tile_stride;
        if (!open_pool_span(buffer)) return nullptr;
        slot.committed = 1;
        ITile* tile = &slot.tile;
        rip::make_free(tile);
        tile->pixel_data = reinterpret_cast<uint32_t*>(buffer);
        tile_list.push_back(tile);
        ++tile_count;
        return tile;
    }
    return nullptr;
}

ITile* ITileManager::AllocPooledTile() {
    return AllocTile();
}

void ITileManager::FreeTile(ITile* tile) {
    if (tile == nullptr || tile->pixel_data == nullptr || pool_base == nullptr) return;
    uint8_t* buffer = reinterpret_cast<uint8_t*>(tile->pixel_data);
    uint64_t index = static_cast<uint64_t>(buffer - pool_base) / tile_stride;
    if (index >= static_cast<uint64_t>(pool_count) || !pool_slots[index].committed) return;
    // Give the pages back to the system; the span stays accessible (see open_pool_span).
    madvise(buffer, tile_stride, MADV_DONTNEED);
    pool_slots[index].committed = 0;
}

void ITileManager::FreePooledTile(ITile* tile) {
    FreeTile(tile);
}

void ITileManager::SetPhysicalMemoryUsage(int percent) {
    memory_percent = percent;
    SetupMaximumTiles();
    if (tile_count > tile_limit) {
        int32_t given = 0;
        give_back_tiles(tile_count - tile_limit, given);
    }
}

void ITileManager::SetTileLimitForTesting(int32_t limit) {
    tile_limit = std::max(limit, 1);
    if (tile_count > tile_limit) {
        int32_t given = 0;
        give_back_tiles(tile_count - tile_limit, given);
    }
}

void ITileManager::SetTempFileName(const unsigned char* name) {
    if (name == nullptr || name[0] == 0) return;
    size_t n = 0;
    while (n < sizeof(swap_name) && name[n] != 0) {
        swap_name[n] = name[n];
        ++n;
    }
    if (n < sizeof(swap_name)) swap_name[n] = 0;
    if (swap_name[0] > 63) swap_name[0] = 63;
}

// Takes tiles back from their owners without growing the pool and decommits them, keeping one.
void ITileManager::give_back_tiles(int32_t count, int32_t& given) {
    while (count > 0 && tile_count > 1) {
        ITile* tile = get_free_tile(gft_reuse, 0);
        if (tile == nullptr) break;
        tile_list.remove(tile);
        FreeTile(tile);
        --tile_count;
        --count;
        given += static_cast<int32_t>(kRipBudgetBytesPerTile);
    }
}

bool ITileManager::memory_prep(uint64_t bytes) {
    if (tile_count == 0) return true;
    int64_t spare = static_cast<int64_t>(tile_limit) - tile_count;
    uint64_t room = spare > 0 ? static_cast<uint64_t>(spare) * kRipBudgetBytesPerTile : 0;
    if (room >= bytes) return true;
    uint64_t shortfall = bytes - room;
    uint64_t tiles = (shortfall + kRipBudgetBytesPerTile - 1) / kRipBudgetBytesPerTile;
    int32_t given = 0;
    give_back_tiles(static_cast<int32_t>(std::min<uint64_t>(tiles, INT32_MAX)), given);
    return static_cast<uint64_t>(given) >= shortfall;
}

int32_t ITileManager::free_mem(int32_t bytes) {
    if (bytes < 0) return bytes;
    int64_t tiles = (static_cast<int64_t>(bytes) + kRipBudgetBytesPerTile - 1) / kRipBudgetBytesPerTile;
    int32_t given = 0;
    give_back_tiles(static_cast<int32_t>(tiles), given);
    return given;
}

uint64_t ITileManager::GetFreeMem() const {
    int64_t spare = static_cast<int64_t>(tile_limit) - tile_count;
    return spare > 0 ? static_cast<uint64_t>(spare) * kRipBudgetBytesPerTile : 0;
}

uint64_t ITileManager::GetTotalMemForApp() const {
    return static_cast<uint64_t>(tile_limit) * kRipBudgetBytesPerTile;
}

uint32_t ITileManager::GetDesiredFreeMem() const {
    return keep_free_bytes;
}

int16_t ITileManager::get_n_tiles() const {
    return static_cast<int16_t>(tile_count);
}

int16_t ITileManager::locked_tiles() const {
    int16_t n = 0;
    for (const ITile* t : tile_list)
        if (t->tile_flags & (tf_locked | tf_grabbed)) ++n;
    return n;
}

int16_t ITileManager::free_tiles() const {
    int16_t n = 0;
    for (const ITile* t : tile_list)
        if ((t->tile_flags & tf_free) && !(t->tile_flags & (tf_locked | tf_grabbed))) ++n;
    return n;
}

int16_t ITileManager::memory_free_tiles() const {
    int16_t n = 0;
    for (const ITile* t : tile_list)
        if (t->tile_flags & tf_free) ++n;
    return n;
}

// Frees the chosen victim for new use; null when its content cannot be stored.
ITile* ITileManager::take_candidate(ITile* tile) {
    if (tile->tile_flags & tf_free) {
        // Free already: used as it is.
    } else if (tile->tile_flags & tf_scratch) {
        rip::make_free(tile);
    } else {
        ITileControl* cell = tile->owner_cell;
        if (cell == nullptr) return nullptr;
        if (tile->tile_flags & tf_dirty) {
            const bool stored = write_tile(tile, cell);
            // Storing may have called back into the program, which may have released the tile: then
            // it is free now and serves as it is.
            if (tile->owner_cell != cell) {
                if (tile->owner_cell != nullptr || !(tile->tile_flags & tf_free)) return nullptr;
                MoveToListBack(tile);
                return tile;
            }
            if (!stored) return nullptr;
        }
        cell->cell_tile = nullptr;
        rip::make_free(tile);
    }
    MoveToListBack(tile);
    return tile;
}

ITile* ITileManager::get_free_tile(gft_types kind, uint32_t key) {
    const bool may_grow = kind == gft_normal || kind == gft_no_wait;
    for (int pass = 0; pass < 2; ++pass) {
        ITile* best = nullptr;
        uint32_t best_stamp = kFirstStampBound;
        for (ITile* t : tile_list) {
            if (t->use_stamp >= best_stamp) continue;
            if (t->tile_flags & (tf_locked | tf_reading)) continue;
            if (kind == gft_constant && (!(t->tile_flags & tf_constant) || t->fill_value != key)) continue;
            best = t;
            best_stamp = t->use_stamp;
            if (best_stamp == 0) break;
        }
        if (may_grow) {
            if (best != nullptr && best_stamp == 0) return take_candidate(best);
            if (tile_count < tile_limit) {
                if (ITile* fresh = AllocTile()) return fresh;
            }
        }
        if (best != nullptr) return take_candidate(best);
        if (kind == gft_no_wait) return nullptr;
        FinishPendingReads();
    }
    return nullptr;
}

ITile* ITileManager::grab_tile() {
    ITile* tile = get_free_tile(gft_normal, 0);
    if (tile != nullptr) tile->tile_flags |= tf_grabbed | tf_locked;
    return tile;
}

void ITileManager::ungrab_tile(ITile* tile) {
    if (tile == nullptr) return;
    rip::make_free(tile);
    MoveToListFront(tile);
}

void ITileManager::MoveToListFront(ITile* tile) {
    tile_list.remove(tile);
    tile_list.push_front(tile);
}

void ITileManager::MoveToListBack(ITile* tile) {
    tile_list.remove(tile);
    tile_list.push_back(tile);
}

void ITileManager::virtual_reserve_pages(int16_t count) {
    int n = count;
    if (tile_count - n < kRipMinTileLimit) n = tile_count - kRipMinTileLimit;
    if (n > kMaxBatchEviction) n = kMaxBatchEviction;
    if (n < 2) return;
    ITile* taken[kMaxBatchEviction];
    int got = 0;
    while (got < n) {
        ITile* tile = get_free_tile(gft_normal, 0);
        if (tile == nullptr) break;
        tile->tile_flags |= tf_locked;
        taken[got++] = tile;
    }
    for (int i = 0; i < got; ++i)
        taken[i]->tile_flags &= ~tf_locked;
}
