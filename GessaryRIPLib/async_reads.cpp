// Reads ahead: up to 24 slot reads in flight through POSIX asynchronous I/O, always completed on the
// calling thread. A tile being read is locked and marked reading, so it is never chosen as a victim
// while the system writes into its buffer.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <aio.h>
#include <cerrno>
#include <cstring>

#include "GessaryRIPLib/rip_internal.h"

namespace {

constexpr int kAsyncSlots = 24;
constexpr int kMissesBeforeWait = 10;

struct AsyncSlot {
    aiocb request;
    ITile* tile;
};

AsyncSlot async_slots[kAsyncSlots];
int async_count = 0;
int miss_count = 0;
bool async_on = false;

// Waits for the slot's read; true when it transferred exactly `bytes`.
bool wait_for(AsyncSlot& slot, uint32_t bytes) {
    const aiocb* list[1] = {&slot.request};
    int err;
    while ((err = aio_error(&slot.request)) == EINPROGRESS)
        aio_suspend(list, 1, nullptr);
    ssize_t n = aio_return(&slot.request);
    return err == 0 && n == static_cast<ssize_t>(bytes);
}

} // namespace

bool rip::async_mode() {
    return async_on;
}

void ITileManager::AsyncInit() {
    static bool configured = false;
    if (!configured) {
        // A few helper threads serve all 24 slots and leave once idle, keeping their stacks small.
        aioinit settings{};
        settings.aio_threads = 4;
        settings.aio_num = kAsyncSlots;
        settings.aio_idle_time = 1;
        aio_init(&settings);
        configured = true;
    }
    // Reads still in flight belong to the previous file: complete them before the slots are reset.
    FinishPendingReads();
    async_count = kAsyncSlots;
    for (AsyncSlot& slot : async_slots) {
        memset(&slot.request, 0, sizeof(slot.request));
        slot.tile = nullptr;
    }
    miss_count = 0;
    async_on = true;
}

int ITileManager::AllocateAsyncPos(ITile* tile) {
    for (int i = 0; i < async_count; ++i) {
        if (async_slots[i].tile == nullptr) {
            async_slots[i].tile = tile;
            return i;
        }
    }
    return -1;
}

int ITileManager::FindAsyncPos(ITile* tile) {
    if (tile == nullptr) return -1;
    for (int i = 0; i < async_count; ++i)
        if (async_slots[i].tile == tile) return i;
    return -1;
}

void ITileManager::FreeAsyncPos(int pos) {
    if (pos < 0 || pos >= async_count) return;
    async_slots[pos].tile = nullptr;
}

bool ITileManager::preread_tile(ITile* tile, int32_t offset) {
    if (!async_on || !swap_open || tile == nullptr || offset == 0) return false;
    int pos = AllocateAsyncPos(tile);
    if (pos < 0) {
        ++miss_count;
        if (miss_count <= kMissesBeforeWait) return false;
        FinishPendingReads();
        pos = AllocateAsyncPos(tile);
        miss_count = 0;
        if (pos < 0) {
            miss_count = 1;
            return false;
        }
    }
    aiocb& request = async_slots[pos].request;
    memset(&request, 0, sizeof(request));
    request.aio_fildes = swap_handle;
    request.aio_offset = static_cast<uint32_t>(offset);
    request.aio_buf = tile->pixel_data;
    request.aio_nbytes = slot_bytes;
    request.aio_sigevent.sigev_notify = SIGEV_NONE;
    if (aio_read(&request) != 0) {
        FreeAsyncPos(pos);
        io_failed = true;
        return false;
    }
    if (aio_error(&request) == EINPROGRESS) {
        tile->tile_flags |= tf_reading | tf_locked;
        return true;
    }
    bool ok = wait_for(async_slots[pos], slot_bytes);
    FreeAsyncPos(pos);
    if (!ok) io_failed = true;
    return ok;
}

bool ITileManager::finish_read_tile(ITile* tile) {
    int pos = FindAsyncPos(tile);
    if (pos < 0) return false;
    bool ok = wait_for(async_slots[pos], slot_bytes);
    tile->tile_flags &= ~(tf_reading | tf_locked);
    FreeAsyncPos(pos);
    if (!ok) io_failed = true;
    return ok;
}

void ITileManager::FinishPendingReads() {
    for (int i = 0; i < async_count; ++i) {
        AsyncSlot& slot = async_slots[i];
        ITile* tile = slot.tile;
        if (tile == nullptr) continue;
        bool ok = wait_for(slot, slot_bytes);
        tile->tile_flags &= ~(tf_reading | tf_locked);
        FreeAsyncPos(i);
        if (!ok) {
            // A tile whose read failed holds no valid content: detach it so the next use reads again.
            io_failed = true;
            if (tile->owner_cell != nullptr && tile->owner_cell->cell_tile == tile)
                tile->owner_cell->cell_tile = nullptr;
            rip::make_free(tile);
        }
    }
}
