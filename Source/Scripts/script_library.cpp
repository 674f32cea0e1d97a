/*
 * Opens, creates, flushes and closes library files, and keeps the open ones in a circular list so
 * that a second open finds the same record. Opening reads the whole header area, turns it to host
 * order, checks it and only then links the record in; flushing turns the area back to disk order
 * for the write and then to host order again. The order of the swaps matters throughout:
 * swap_tables finds the tables through header fields in host order, so the header is swapped first
 * on the way in and last on the way out.
 */
#include "Scripts/script_library.h"

#include <bit>
#include <cstring>
#include <new>

#include "Controls/script_errors.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_library_fields.h"

namespace {

// These lay out a one-block header area without overlap: 30 + 796 * 52 = 41422, where the link
// table starts, and 41422 + 3980 * 4 = 57342, just under the bitmap at 65536 - 8192 = 57344.
constexpr uint16_t kNewCapacity = 796;
constexpr uint16_t kNewLinkCount = 3980;
constexpr uint32_t kNewDirectoryOffset = 30;
constexpr uint32_t kNewLinkTableOffset = 41422;
constexpr uint32_t kNewBitmapOffset = 57344;

// The list head is a dummy record that points to itself while nothing is open. Thanks to it,
// inserting and unlinking need no case for an empty list, and a search ends when it comes back to
// this address.
script_library g_open_libraries = {&g_open_libraries, &g_open_libraries, 0, 0, nullptr, false, 0, 0, 0, {}};

using script_library_fields::get16;
using script_library_fields::get32;
using script_library_fields::put16;
using script_library_fields::put32;

// Big-endian on disk, host order in memory: one swap per field on a little-endian host.
void swap16_at(uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little)
        put16(p, static_cast<uint16_t>((get16(p) >> 8) | (get16(p) << 8)));
}
void swap32_at(uint8_t* p) {
    if constexpr (std::endian::native == std::endian::little) put32(p, __builtin_bswap32(get32(p)));
}

// Five 16-bit fields at offsets 0 to 8, then five 32-bit fields at 10 to 26. The swap is its own
// inverse, so the same call serves reading and writing.
void swap_header(uint8_t* area) {
    for (int off = 0; off < 10; off += 2)
        swap16_at(area + off);
    for (int off = 10; off < 30; off += 4)
        swap32_at(area + off);
}

// Swaps directory and link table of a header area whose header is in host order and validated.
void swap_tables(uint8_t* area) {
    script_library_header h;
    h.capacity = get16(area + 2);
    h.link_count = get16(area + 4);
    h.directory_offset = get32(area + 10);
    h.link_table_offset = get32(area + 14);
    // Runs over the capacity, not the entry count, so that slots not yet in use are in the same
    // byte order as the rest when the count grows. The 32 name bytes and the bitmap are single
    // bytes and need no swap.
    for (uint32_t i = 0; i < h.capacity; ++i) {
        uint8_t* e = area + h.directory_offset + i * kScriptLibraryEntrySize;
        swap16_at(e + 32);
        swap16_at(e + 34);
        swap32_at(e + 36);
        swap32_at(e + 40);
        swap16_at(e + 44);
        swap16_at(e + 46);
        swap32_at(e + 48);
    }
    for (uint32_t i = 0; i < h.link_count; ++i) {
        uint8_t* l = area + h.link_table_offset + i * 4;
        swap16_at(l);
        swap16_at(l + 2);
    }
}

// The comparison is byte for byte, so a name that differs only in case counts as another library.
// The lengths are compared first, which keeps memcmp within both names.
bool same_place(const script_library* lib, ConstStringPtr name, int16_t vRefNum, int32_t dirID) {
    return lib->vRefNum == vRefNum && lib->dirID == dirID && lib->name[0] == name[0] &&
           std::memcmp(lib->name + 1, name + 1, name[0]) == 0;
}

// A short read without an error becomes eofErr, so noErr means that the buffer holds all count
// bytes.
OSErr read_at(int16_t ref, int32_t offset, int32_t count, void* buffer) {
    OSErr err = set_file_position(ref, fsFromStart, offset);
    if (err != noErr) return err;
    int32_t n = count;
    err = read_file(ref, &n, buffer);
    return err == noErr && n == count ? noErr : (err ? err : eofErr);
}

// A short write without an error is reported as dskFulErr, so callers need to look only at the
// result.
OSErr write_at(int16_t ref, int32_t offset, int32_t count, const void* buffer) {
    OSErr err = set_file_position(ref, fsFromStart, offset);
    if (err != noErr) return err;
    int32_t n = count;
    err = write_file(ref, &n, buffer);
    return err == noErr && n != count ? dskFulErr : err;
}

// Checks the header fields (host order) against the header area: the offsets and counts are read from
// the file and bound every later access, so each table must lie inside the area and apart from the bitmap.
int16_t validate(const script_library_header& h) {
    const int64_t size = int64_t(h.header_blocks) * kScriptLibraryBlockSize;
    const int64_t tables_end = size - kScriptLibraryBitmapSize;
    // 8222 is the 30-byte header plus the 8192-byte bitmap, and 56 is one entry plus one link, so
    // there must be room for at least as many links as entries. One block allows (65536 - 8222) /
    // 56 = 1023 entries.
    if (h.capacity == 0 || h.capacity > (size - 8222) / 56) return 6;
    if (h.directory_offset < kScriptLibraryHeaderSize ||
        h.directory_offset + int64_t(h.capacity) * kScriptLibraryEntrySize > tables_end)
        return 6;
    if (h.entry_count > h.capacity) return 7;
    // The links get what the directory leaves: with 796 entries in one block, (65536 - 41392 -
    // 8222) / 4 = 3980, exactly the count a new library has.
    if (h.link_count == 0 || h.link_count > (size - int64_t(h.capacity) * 52 - 8222) / 4) return 8;
    if (h.link_table_offset < kScriptLibraryHeaderSize ||
        h.link_table_offset + int64_t(h.link_count) * 4 > tables_end)
        return 8;
    // The bitmap must fill the last 8192 bytes of the area, which keeps a bit lookup for any
    // 16-bit block number inside it.
    if (h.bitmap_offset != tables_end) return 9;
    return 0;
}

void unlink_library(script_library* lib) {
    lib->prev->next = lib->next;
    lib->next->prev = lib->prev;
}

// The handle is null when opening failed before the area was allocated. The record must already be
// out of the list, or never have been in it.
void free_library(script_library* lib) {
    if (lib->header_area) free_handle(lib->header_area);
    delete lib;
}

} // namespace

// On false, h is left as it was. The result is a copy, so later changes to the header area do not
// show in it.
bool get_script_library_header(const script_library* library, script_library_header* h) {
    if (!library || !library->header_area) return false;
    const auto* area = reinterpret_cast<const uint8_t*>(*library->header_area);
    h->entry_count = get16(area);
    h->capacity = get16(area + 2);
    h->link_count = get16(area + 4);
    h->header_blocks = get16(area + 6);
    h->block_count = get16(area + 8);
    h->directory_offset = get32(area + 10);
    h->link_table_offset = get32(area + 14);
    h->bitmap_offset = get32(area + 18);
    h->first_free_link = get32(area + 22);
    h->first_free_preview = get32(area + 26);
    return true;
}

script_library* open_script_library(ConstStringPtr name, int16_t vRefNum, int32_t dirID, int16_t permission) {
    if (!is_single_component_name(name)) return nullptr;
    for (script_library* lib = g_open_libraries.next; lib != &g_open_libraries; lib = lib->next) {
        if (!same_place(lib, name, vRefNum, dirID)) continue;
        // A request to read is served by the file as it is open, even when that is for writing.
        // Only a request to write to a library open for reading gets past this line; the file is
        // then reopened under the same record, so pointers to it and its header area stay valid.
        if (lib->permission == permission || permission == fsRdPerm) return lib;
        close_file(lib->ref);
        if (open_file(vRefNum, dirID, name, static_cast<int8_t>(permission), &lib->ref) == noErr) {
            lib->permission = static_cast<int8_t>(permission);
            return lib;
        }
        open_file(vRefNum, dirID, name, fsRdPerm, &lib->ref);
        lib->permission = fsRdPerm;
        return nullptr;
    }
    auto* lib = new (std::nothrow) script_library{};
    if (!lib) {
        show_script_alert(2);
        return nullptr;
    }
    if (open_file(vRefNum, dirID, name, static_cast<int8_t>(permission), &lib->ref) != noErr) {
        delete lib;
        return nullptr;
    }
    // Shared way out once the file is open. The record is not in the list yet, so it is freed
    // without unlinking; error 0 would leave without a message.
    auto fail = [&](int16_t error) -> script_library* {
        if (error) show_script_alert(error);
        close_file(lib->ref);
        free_library(lib);
        return nullptr;
    };
    // Only the fixed header is read at first, since it tells how many blocks the full area takes.
    uint8_t header[kScriptLibraryHeaderSize];
    if (read_at(lib->ref, 0, kScriptLibraryHeaderSize, header) != noErr) return fail(5);
    swap_header(header);
    auto blocks = static_cast<int16_t>(get16(header + 6));
    // Read as signed, a count of 0xFFFF is -1 and is refused here, and the upper limit keeps the
    // allocation to 6,553,600 bytes. A count of 0 passes this test but gives size 0, which never
    // gets past the size check before the second read.
    if (blocks < 0 || blocks > 100) return fail(3);
    int32_t size = blocks * kScriptLibraryBlockSize;
    lib->header_area = NewHandleClear(size);
    if (!lib->header_area) return fail(4);
    auto* area = reinterpret_cast<uint8_t*>(*lib->header_area);
    if (size < kScriptLibraryHeaderSize || read_at(lib->ref, 0, size, area) != noErr) return fail(5);
    swap_header(area);
    script_library_header h;
    get_script_library_header(lib, &h);
    // The check has to come before swap_tables, which writes at offsets taken from the file.
    if (int16_t error = validate(h)) return fail(error);
    swap_tables(area);
    lib->permission = static_cast<int8_t>(permission);
    lib->dirty = false;
    lib->reference_count = 0;
    lib->vRefNum = vRefNum;
    lib->dirID = dirID;
    std::memcpy(lib->name, name, name[0] + 1u);
    lib->prev = g_open_libraries.prev;
    lib->next = &g_open_libraries;
    g_open_libraries.prev->next = lib;
    g_open_libraries.prev = lib;
    return lib;
}

OSErr create_script_library(int16_t vRefNum, int32_t dirID, ConstStringPtr name) {
    OSErr err = delete_file(vRefNum, dirID, name);
    // A missing file is the normal case for a new name; any other failure to delete ends the
    // creation before anything is made.
    if (err != noErr && err != fnfErr) return err;
    err = create_file(vRefNum, dirID, name, four_cc("RUVI"), four_cc("P4SD"));
    if (err != noErr) return err;
    int16_t ref;
    err = open_file(vRefNum, dirID, name, fsRdWrPerm, &ref);
    if (err != noErr) return err;
    err = set_file_length(ref, kScriptLibraryBlockSize);
    if (err != noErr) {
        close_file(ref);
        return err;
    }
    // Cleared memory is already a valid empty directory, because a date of 0 marks a free entry.
    Ptr block = alloc_ptr_clear(kScriptLibraryBlockSize);
    if (!block) {
        close_file(ref);
        delete_file(vRefNum, dirID, name);
        return memFullErr;
    }
    auto* area = reinterpret_cast<uint8_t*>(block);
    put16(area + 0, 0);
    put16(area + 2, kNewCapacity);
    put16(area + 4, kNewLinkCount);
    put16(area + 6, 1);
    put16(area + 8, 1);
    put32(area + 10, kNewDirectoryOffset);
    put32(area + 14, kNewLinkTableOffset);
    put32(area + 18, kNewBitmapOffset);
    put32(area + 22, kNewLinkTableOffset);
    put32(area + 26, 0);
    // Chains all links into the free list by their offsets in the area: the link at 41422 points
    // to 41426, and the last one, at 57338, holds 0 as the end.
    for (uint32_t i = 0; i < kNewLinkCount; ++i) {
        uint8_t* link = area + kNewLinkTableOffset + i * 4;
        put16(link, i + 1 < kNewLinkCount ? static_cast<uint16_t>(kNewLinkTableOffset + 4 * (i + 1)) : 0);
        put16(link + 2, 0);
    }
    area[kNewBitmapOffset] = 1; // block 0 holds the header area
    // The tables go first, while the header they are located by is still in host order.
    swap_tables(area);
    swap_header(area);
    err = write_at(ref, 0, kScriptLibraryBlockSize, area);
    free_ptr(block);
    OSErr closed = close_file(ref);
    // The first error wins: a failed close is reported only when the write succeeded.
    if (err == noErr) err = closed;
    flush_volume(vRefNum);
    return err;
}

OSErr flush_library_header(script_library* library) {
    if (!library || !library->dirty || !library->header_area) return noErr;
    auto* area = reinterpret_cast<uint8_t*>(*library->header_area);
    script_library_header h;
    get_script_library_header(library, &h);
    swap_tables(area);
    swap_header(area);
    const OSErr err = write_at(library->ref, 0, h.header_blocks * kScriptLibraryBlockSize, area);
    // Undone whether or not the write succeeded, since the library stays open and its other
    // functions expect host order. Between the swaps the area must not be read through them.
    swap_header(area);
    swap_tables(area);
    // A header the file refused stays marked changed, so that the next flush tries again.
    library->dirty = err != noErr;
    return err;
}

void close_script_library(script_library* library) {
    if (!library) return;
    // The flush needs the open file, so it comes before the close, and the record leaves the list
    // before its memory goes.
    flush_library_header(library);
    close_file(library->ref);
    unlink_library(library);
    free_library(library);
}
