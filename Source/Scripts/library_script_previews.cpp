/*
 * Finds live scripts in the library directory and moves their previews between the file and
 * memory, swapping bytes on the way. A preview is reached through the slot offset in its directory
 * entry, which is checked before use. Unused slots form a chain through their first four bytes,
 * starting at an offset in the library header; writing a first preview takes the head of that
 * chain and carves a new block when it is empty.
 */
#include "Scripts/library_script_previews.h"

#include <cstring>

#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_library_fields.h"

namespace {

uint32_t big32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
int16_t big16(const unsigned char* p) {
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}

// An entry with date 0 still occupies its index, so the indexes of live scripts can have gaps.
bool live_entry(const script_library* library, int16_t index, script_library_entry* out) {
    return get_library_entry(library, index, out) && out->date != 0;
}

// A null library or an unreadable header counts as no entries, so the loops and index checks below
// need no test of their own.
int16_t entry_count(const script_library* library) {
    script_library_header h{};
    if (!library || !get_script_library_header(library, &h)) return 0;
    return int16_t(h.entry_count);
}

constexpr uint32_t kSlotsPerBlock = 3;
constexpr uint32_t kPreviewPixels = 64 * 64;

// A transfer that reports no error but moves fewer bytes than asked is turned into an error, so
// noErr means the whole count was moved.
OSErr transfer_at(script_library* library, uint32_t offset, void* bytes, int32_t count, bool write) {
    OSErr err = set_file_position(library->ref, fsFromStart, int32_t(offset));
    if (err != noErr) return err;
    int32_t n = count;
    err = write ? write_file(library->ref, &n, bytes) : read_file(library->ref, &n, bytes);
    return err == noErr && n != count ? (write ? dskFulErr : eofErr) : err;
}

void put_big32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}

// The free slot list's head, ignored when damaged.
uint32_t free_slot_head(const script_library* library) {
    script_library_header h{};
    get_script_library_header(library, &h);
    return library_preview_slot_valid(library, h.first_free_preview) ? h.first_free_preview : 0;
}

// Marks the library dirty because the head is changed only in the header area held in memory.
void set_free_slot_head(script_library* library, uint32_t offset) {
    script_library_fields::put32(reinterpret_cast<uint8_t*>(*library->header_area) + 26, offset);
    library->dirty = true;
}

// Carves a new block into three free slots (slot 0 pointing to the old head, each next slot to the one
// before, slot 2 the new head); false when no block is free or the block cannot be written.
bool carve_slot_block(script_library* library) {
    const uint16_t block = allocate_library_block(library);
    if (block == 0) return false;
    Handle buffer = NewHandleClear(kScriptLibraryBlockSize);
    if (!buffer) {
        free_library_block(library, block);
        return false;
    }
    auto* bytes = reinterpret_cast<unsigned char*>(*buffer);
    const uint32_t base = uint32_t(block) * kScriptLibraryBlockSize;
    uint32_t previous = free_slot_head(library);
    // With the block at base B and old head H, slot 0 stores H, slot 1 stores B and slot 2 stores
    // B + 16392. The loop leaves previous at B + 32784, the new head.
    for (uint32_t slot = 0; slot < kSlotsPerBlock; ++slot) {
        put_big32(bytes + slot * kLibraryPreviewBytes, previous);
        previous = base + slot * kLibraryPreviewBytes;
    }
    // The links are written before the head points at them; if that fails, the block is given back
    // and the old head stands.
    const OSErr err = write_library_block(library, block, buffer);
    free_handle(buffer);
    if (err != noErr) {
        free_library_block(library, block);
        return false;
    }
    set_free_slot_head(library, previous);
    return true;
}

} // namespace

int16_t library_script_count(const script_library* library) {
    int16_t live = 0;
    script_library_entry e{};
    for (int16_t i = 0; i < entry_count(library); ++i)
        if (live_entry(library, i, &e)) ++live;
    return live;
}

// The countdown runs only on live entries, because the date is tested first: with entries live,
// dead, live, n = 1 gives index 2.
int16_t nth_library_script(const script_library* library, int16_t n) {
    if (n < 0) return -1;
    script_library_entry e{};
    for (int16_t i = 0; i < entry_count(library); ++i)
        if (live_entry(library, i, &e) && n-- == 0) return i;
    return -1;
}

// Entries with date 0 are accepted too. Either output may be null, and a longer name is cut to 31
// characters.
bool get_library_script_name(const script_library* library, int16_t index, unsigned char* name,
                             bool* has_preview) {
    script_library_entry e{};
    if (!library || index < 0 || index >= entry_count(library) || !get_library_entry(library, index, &e))
        return false;
    if (name) {
        const uint8_t length = e.name[0] > 31 ? 31 : e.name[0];
        name[0] = length;
        std::memcpy(name + 1, e.name + 1, length);
    }
    if (has_preview) *has_preview = e.preview != 0;
    return true;
}

// Offset 0 stands for no slot. Within a block only 0, 16392 and 32784 pass; 49176 would be a
// fourth slot and is refused.
bool library_preview_slot_valid(const script_library* library, uint32_t offset) {
    script_library_header h{};
    if (offset == 0 || !library || !get_script_library_header(library, &h)) return false;
    const uint32_t block = offset / kScriptLibraryBlockSize, within = offset % kScriptLibraryBlockSize;
    return within % kLibraryPreviewBytes == 0 && within / kLibraryPreviewBytes < kSlotsPerBlock &&
           block >= h.header_blocks && block < h.block_count;
}

bool read_library_script_preview(script_library* library, int16_t index, Handle handle) {
    script_library_entry e{};
    if (!handle || get_handle_size(handle) < kLibraryPreviewBytes || !library || index < 0 ||
        index >= entry_count(library) || !get_library_entry(library, index, &e) ||
        !library_preview_slot_valid(library, e.preview))
        return false;
    auto* bytes = reinterpret_cast<unsigned char*>(*handle);
    // Reads straight into the caller's block, so a failed read may leave it partly overwritten.
    if (transfer_at(library, e.preview, bytes, kLibraryPreviewBytes, false) != noErr) return false;
    // The first 8 bytes are four 16-bit sides and are swapped in pairs; everything after them is
    // swapped in fours.
    const Rect r{big16(bytes), big16(bytes + 2), big16(bytes + 4), big16(bytes + 6)};
    std::memcpy(bytes, &r, 8);
    for (int32_t i = 8; i < kLibraryPreviewBytes; i += 4) {
        const uint32_t v = big32(bytes + i);
        std::memcpy(bytes + i, &v, 4);
    }
    return true;
}

bool write_library_script_preview(script_library* library, int16_t index, Handle handle) {
    script_library_entry e{};
    if (!handle || get_handle_size(handle) < kLibraryPreviewBytes || !library || index < 0 ||
        index >= entry_count(library) || !get_library_entry(library, index, &e))
        return false;
    // A damaged slot offset is never written through.
    if (e.preview != 0 && !library_preview_slot_valid(library, e.preview)) return false;
    const bool new_slot = e.preview == 0;
    uint32_t next_free = 0;
    if (new_slot) {
        if (free_slot_head(library) == 0 && !carve_slot_block(library)) return false;
        e.preview = free_slot_head(library);
        unsigned char link[4];
        // The link to the next free slot lies in the bytes the preview is about to overwrite, so
        // it is read first.
        if (transfer_at(library, e.preview, link, 4, false) != noErr) return false;
        next_free = big32(link);
        // A damaged link ends the chain here instead of being followed.
        if (!library_preview_slot_valid(library, next_free)) next_free = 0;
    }
    // Written from a big-endian copy, so that the caller's block stays as it was.
    Handle stored = NewHandle(kLibraryPreviewBytes);
    if (!stored) return false;
    const auto* in = reinterpret_cast<const unsigned char*>(*handle);
    auto* out = reinterpret_cast<unsigned char*>(*stored);
    Rect r;
    std::memcpy(&r, in, 8);
    const int16_t sides[4] = {r.top, r.left, r.bottom, r.right};
    for (int i = 0; i < 4; ++i) {
        out[2 * i] = uint8_t(uint16_t(sides[i]) >> 8);
        out[2 * i + 1] = uint8_t(sides[i]);
    }
    for (int32_t i = 8; i < kLibraryPreviewBytes; i += 4) {
        uint32_t v;
        std::memcpy(&v, in + i, 4);
        put_big32(out + i, v);
    }
    const OSErr err = transfer_at(library, e.preview, out, kLibraryPreviewBytes, true);
    free_handle(stored);
    if (err != noErr) return false;
    // The slot leaves the free chain and joins the entry only after the preview is written; a
    // failed write returns before either changes.
    if (new_slot) {
        set_free_slot_head(library, next_free);
        put_library_entry(library, index, &e);
    }
    return true;
}

// Takes over the handle in every case, so callers must go on with the result alone. For 64 by 64
// pixels, 16392 bytes count as the 32-bit form and 8200 as the 16-bit form.
Handle convert_preview_to_32_bits(Handle handle) {
    if (!handle) return nullptr;
    const int32_t size = get_handle_size(handle);
    Rect r{};
    if (size >= 8) std::memcpy(&r, *handle, 8);
    // Worked out in 64 bits so that extreme sides cannot overflow. An empty or inverted Rect gives
    // -1 and is refused.
    const int64_t rows = int64_t(r.bottom) - r.top, columns = int64_t(r.right) - r.left;
    const int64_t pixels = rows > 0 && columns > 0 ? rows * columns : -1;
    if (pixels < 0 || size < 8) {
        free_handle(handle);
        return nullptr;
    }
    if (size >= 8 + 4 * pixels) return handle;
    // An old 16-bit preview: its Rect comes from the file, so it must fit the 4096 pixels a preview has and
    // the block must hold every one of them.
    if (pixels > int64_t(kPreviewPixels) || size < 8 + 2 * pixels) {
        free_handle(handle);
        return nullptr;
    }
    Handle wide = NewHandle(int32_t(8 + 4 * pixels));
    if (!wide) {
        free_handle(handle);
        return nullptr;
    }
    std::memcpy(*wide, &r, 8);
    const auto* src = reinterpret_cast<const unsigned char*>(*handle + 8);
    auto* dst = reinterpret_cast<unsigned char*>(*wide + 8);
    for (int64_t i = 0; i < pixels; ++i) {
        uint16_t p;
        std::memcpy(&p, src + 2 * i, 2);
        // Multiplying by 33 and shifting by 2 spreads 0 to 31 over 0 to 255: 31 gives 1023 >> 2 =
        // 255, and 16 gives 528 >> 2 = 132. The top bit of the pixel is ignored.
        const uint32_t red = ((p >> 10) & 0x1F) * 33 >> 2, green = ((p >> 5) & 0x1F) * 33 >> 2,
                       blue = (p & 0x1F) * 33 >> 2;
        const uint32_t v = red << 16 | green << 8 | blue;
        std::memcpy(dst + 4 * i, &v, 4);
    }
    free_handle(handle);
    return wide;
}
