// The temp file: a flat array of tile-sized slots that holds evicted tiles. It is created on first
// need in a private folder (under the scratch folder, else the system's temporary folder) and unlinked
// at once, so it vanishes with the process and no name of it can be reached by anyone else.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "GessaryRIPLib/rip_internal.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr uint32_t kDefaultSector = 512;
constexpr int16_t kGrowthSlots = 101;
constexpr int64_t kMaxFileBytes = 2147483647; // slot offsets are signed 32-bit
constexpr size_t kMaxPathChars = 259;

uint32_t bytes_per_sector = kDefaultSector;

uint32_t slot_size_for(uint32_t sector) {
    return sector * ((kRipTileBytes + sector - 1) / sector);
}

// The text of a length-prefixed string held in a buffer of `capacity` bytes.
std::string text_of(const unsigned char* length_prefixed, size_t capacity) {
    const size_t len = std::min<size_t>(length_prefixed[0], capacity - 1);
    const size_t avail = strnlen(reinterpret_cast<const char*>(length_prefixed + 1), capacity - 1);
    return std::string(reinterpret_cast<const char*>(length_prefixed + 1), std::min(len, avail));
}

// The temp name must stay a plain name inside our private folder.
std::string safe_name(const unsigned char* swap_name) {
    std::string name = text_of(swap_name, 64);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos) return "Temp";
    return name;
}

std::string with_separator(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

std::string system_temp_folder() {
    const char* env = getenv("TMPDIR");
    if (env != nullptr && env[0] == '/') return with_separator(env);
    return "/tmp/";
}

// Creates the file in a fresh 0700 folder inside `folder`, then removes both names: only the open
// descriptor refers to it. `tried` receives the path shown to the user when this fails.
int create_private_file(const std::string& folder, const std::string& name, std::string& tried) {
    std::string base = with_separator(folder);
    tried = base + name;
    if (base.empty() || base.size() + name.size() > kMaxPathChars) return -1;
    std::string dir = base + "GessaryRIP-XXXXXX";
    if (mkdtemp(dir.data()) == nullptr) return -1;
    std::string path = dir + "/" + name;
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) unlink(path.c_str());
    rmdir(dir.c_str());
    return fd;
}

bool pwrite_all(int fd, const void* data, size_t n, off_t offset) {
    for (;;) {
        ssize_t w = pwrite(fd, data, n, offset);
        if (w < 0 && errno == EINTR) continue;
        return w == static_cast<ssize_t>(n);
    }
}

bool pread_all(int fd, void* data, size_t n, off_t offset) {
    for (;;) {
        ssize_t r = pread(fd, data, n, offset);
        if (r < 0 && errno == EINTR) continue;
        return r == static_cast<ssize_t>(n);
    }
}

// Direct I/O bypasses the page cache where the file system allows it. Slot 0 is never given out, so
// a probe write there finds the sector size the device needs; without success we use plain I/O.
void choose_direct_io(int fd, uint32_t stride) {
    bytes_per_sector = kDefaultSector;
    int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags | O_DIRECT) != 0) return;
    for (uint32_t sector : {512u, 4096u}) {
        uint32_t slot = slot_size_for(sector);
        if (stride != 0 && slot > stride) break;
        void* probe = aligned_alloc(4096, (slot + 4095) / 4096 * 4096);
        if (probe == nullptr) break;
        memset(probe, 0, slot);
        bool ok = pwrite_all(fd, probe, slot, 0);
        free(probe);
        if (ok) {
            bytes_per_sector = sector;
            return;
        }
    }
    fcntl(fd, F_SETFL, flags);
    bytes_per_sector = kDefaultSector;
}

} // namespace

bool ITileManager::open_temp_file(bool setup_only) {
    AsyncInit();
    rip::LibrarySettings& s = rip::settings();
    std::string folder = text_of(s.scratch_folder, sizeof(s.scratch_folder));
    std::string name = safe_name(swap_name);
    if (setup_only) {
        // The sector size is only known once the file exists; until then the common one is assumed.
        slot_bytes = slot_size_for(bytes_per_sector);
        return true;
    }
    std::string tried;
    int fd = create_private_file(folder, name, tried);
    if (fd < 0) fd = create_private_file(system_temp_folder(), name, tried);
    if (fd < 0) {
        if (s.report_error != nullptr) {
            unsigned char text[256];
            set_pstring(text, tried);
            s.report_error(603, text);
        }
        return false;
    }
    choose_direct_io(fd, tile_stride);
    slot_bytes = slot_size_for(bytes_per_sector);
    swap_handle = fd;
    swap_open = true;
    if (slot_map == nullptr) {
        slot_map_size = 1000;
        slot_map = new uint8_t[slot_map_size]();
    }
    memset(slot_map, 0, static_cast<size_t>(slot_map_size));
    swap_slots = 1;
    return true;
}

void ITileManager::close_temp_file() {
    if (swap_handle >= 0) close(swap_handle);
    swap_handle = -1;
    swap_open = false;
    swap_slots = 0;
}

// Makes the file `length` slots long, growing the slot map to hold them.
static bool set_slot_count(ITileManager& tm, int32_t length) {
    if (length > INT16_MAX) return false;
    if (static_cast<int64_t>(length) * tm.slot_bytes > kMaxFileBytes) return false;
    if (length > tm.slot_map_size) {
        int32_t capacity = std::max(length * 3 / 2, tm.slot_map_size * 2);
        capacity = std::min<int32_t>(capacity, INT16_MAX);
        auto* grown = new uint8_t[capacity]();
        if (tm.slot_map != nullptr)
            memcpy(grown, tm.slot_map, static_cast<size_t>(std::max<int16_t>(tm.swap_slots, 0)));
        delete[] tm.slot_map;
        tm.slot_map = grown;
        tm.slot_map_size = static_cast<int16_t>(capacity);
    }
    tm.swap_slots = static_cast<int16_t>(length);
    off_t end = static_cast<off_t>(length) * tm.slot_bytes;
    // Reserving the blocks now makes a full disk show up here, as a temp file that cannot grow,
    // rather than as a failed write later.
    if (fallocate(tm.swap_handle, 0, 0, end) == 0) return true;
    if (errno != EOPNOTSUPP && errno != ENOSYS) return false;
    return ftruncate(tm.swap_handle, end) == 0;
}

bool ITileManager::grow_temp_file() {
    if (!swap_open && !open_temp_file(false)) return false;
    if (set_slot_count(*this, swap_slots + kGrowthSlots)) return true;
    struct stat st;
    if (fstat(swap_handle, &st) == 0 && slot_bytes != 0)
        swap_slots = static_cast<int16_t>(std::min<int64_t>(st.st_size / slot_bytes, INT16_MAX));
    return false;
}

bool ITileManager::expand_temp_file(int16_t index) {
    if (!swap_open && !open_temp_file(false)) return false;
    if (index < swap_slots) return true;
    if (set_slot_count(*this, index + 1)) return true;
    struct stat st;
    if (fstat(swap_handle, &st) == 0 && slot_bytes != 0)
        swap_slots = static_cast<int16_t>(std::min<int64_t>(st.st_size / slot_bytes, INT16_MAX));
    return false;
}

// Gives the cell a slot, growing the file and asking the program to free space as needed. `storing`
// is the tile being stored for the cell, if any: when the program's callback releases it, there is
// nothing left to store.
bool ITileManager::find_slot(ITileControl* cell, ITile* storing) {
    for (;;) {
        for (int32_t i = 1; i < swap_slots && i < slot_map_size; ++i) {
            if (slot_map[i] != 0) continue;
            cell->slot_offset = static_cast<uint32_t>(i) * slot_bytes;
            cell->cell_flags |= cf_on_disk;
            slot_map[i] = 1;
            return true;
        }
        if (grow_temp_file()) continue;
        bool (*request)() = rip::settings().free_memory_request;
        if (request == nullptr || !request()) return false;
        if (storing != nullptr && storing->owner_cell != cell) return false;
    }
}

bool ITileManager::allocate_tile_in_temp_file(ITileControl* cell) {
    if (cell == nullptr) return false;
    return find_slot(cell, nullptr);
}

void ITileManager::free_tile_in_temp_file(ITileControl* cell) {
    if (cell == nullptr || !(cell->cell_flags & cf_on_disk)) return;
    cell->cell_flags &= ~cf_on_disk;
    if (slot_bytes != 0 && slot_map != nullptr) {
        uint32_t index = cell->slot_offset / slot_bytes;
        if (index > 0 && index < static_cast<uint32_t>(slot_map_size)) slot_map[index] = 0;
    }
    cell->slot_offset = 0;
}

// The content could not be stored: cell and tile become constant with the lost-tile value, and the
// tile's pixels say so too, so every way of reading the cell agrees.
void ITileManager::lose_tile(ITile* tile, ITileControl* cell) {
    uint32_t lost = rip::lost_value(tile->owner_db);
    cell->cell_value = lost;
    cell->cell_flags |= cf_constant | cf_lost;
    cell->NoteChanged();
    tile->fill_value = lost;
    tile->tile_flags = (tile->tile_flags & ~tf_dirty) | tf_constant | tf_lost;
    rip::fill_words(tile->pixel_data, lost, kRipTileWords);
    swap_overflow = true;
}

bool ITileManager::write_tile(ITile* tile, ITileControl* cell) {
    if (tile == nullptr || cell == nullptr || tile->pixel_data == nullptr) return false;
    const uint32_t* p = tile->pixel_data;
    const uint32_t first = p[0];
    bool uniform =
        p[1] == first && p[239] == first && p[57360] == first && p[57599] == first && p[28800] == first;
    if (uniform) {
        for (int i = 0; i < kRipTileWords; ++i) {
            if (p[i] != first) {
                uniform = false;
                break;
            }
        }
    }
    if (uniform) {
        cell->cell_value = first;
        cell->cell_flags = (cell->cell_flags | cf_constant) & ~cf_lost;
        tile->fill_value = first;
        tile->tile_flags = (tile->tile_flags & ~(tf_dirty | tf_lost)) | tf_constant;
        free_tile_in_temp_file(cell);
        return true;
    }
    if (!(cell->cell_flags & cf_on_disk) && !find_slot(cell, tile)) {
        if (tile->owner_cell == cell) lose_tile(tile, cell);
        return false;
    }
    cell->cell_flags &= ~cf_lost;
    if (!pwrite_all(swap_handle, tile->pixel_data, slot_bytes, cell->slot_offset)) {
        // The tile keeps its content and stays dirty: it must not be evicted on a failed store.
        io_failed = true;
        return false;
    }
    tile->tile_flags &= ~(tf_dirty | tf_lost);
    // An earlier failure stands until the program has told the user and cleared it: until then no
    // store counts as a success, however this one went.
    return !io_failed;
}

bool ITileManager::read_tile(ITile* tile, int32_t offset) {
    if (offset == 0 || tile == nullptr) return false;
    if (!pread_all(swap_handle, tile->pixel_data, slot_bytes, static_cast<uint32_t>(offset))) {
        io_failed = true;
        return false;
    }
    return true;
}

bool ITileManager::flush_tile(ITile* tile, bool release) {
    if (tile == nullptr || tile->owner_cell == nullptr) return false;
    ITileControl* cell = tile->owner_cell;
    if (tile->tile_flags & tf_dirty) {
        if (!write_tile(tile, cell)) return false;
        if (tile->owner_cell != cell) return false;
    }
    tile->tile_flags &= ~tf_dirty;
    if (release) {
        cell->cell_tile = nullptr;
        rip::make_free(tile);
    }
    return true;
}

bool ITileManager::write_dirty_buffer() {
    if (!swap_open) return false;
    ITile* best = nullptr;
    for (ITile* t : tile_list) {
        if (!(t->tile_flags & tf_dirty) || t->owner_cell == nullptr) continue;
        if (best == nullptr || t->use_stamp < best->use_stamp) best = t;
    }
    if (best == nullptr) return false;
    if (write_tile(best, best->owner_cell)) MoveToListBack(best);
    return true;
}
