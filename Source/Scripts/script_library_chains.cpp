// The directory entries, the block chains, the link table and the allocation bitmap of a script library,
// all kept in the header area in host order while the library is open.
#include <cstring>

#include "Controls/script_errors.h"
#include "Platform/DAR32_14/dar_dates.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_fields.h"
#include "Scripts/library_script_previews.h"

namespace {

constexpr int16_t kErrorBadBlock = 11;
constexpr int16_t kErrorBadEntry = 12;
constexpr int16_t kErrorNoFreeLink = 13;
constexpr int16_t kErrorBadLink = 14;
// One bit for each 16-bit block number: 8192 * 8 = 65536.
constexpr int32_t kBitmapBlocks = kScriptLibraryBitmapSize * 8;

uint8_t* area_of(const script_library* library) {
    return reinterpret_cast<uint8_t*>(*library->header_area);
}
using script_library_fields::get16;
using script_library_fields::get32;
using script_library_fields::put16;
using script_library_fields::put32;

// A snapshot: a count or list head stored in the area afterwards does not show in it, so functions
// that change the header fetch it again when they need the new value. Without a header area all
// fields are 0.
script_library_header header_of(const script_library* library) {
    script_library_header h{};
    get_script_library_header(library, &h);
    return h;
}

// Gives a pointer straight into the header area, so a write through it changes the library and
// must be followed by setting dirty. A missing library yields null silently, a bad index with a
// message. In a newly created library, index 2 lies at 30 + 2 * 52 = 134.
uint8_t* entry_at(const script_library* library, int16_t index) {
    if (!library || !library->header_area) return nullptr;
    const script_library_header h = header_of(library);
    if (index < 0 || index >= h.entry_count) {
        show_script_alert(kErrorBadEntry);
        return nullptr;
    }
    return area_of(library) + h.directory_offset + uint32_t(index) * kScriptLibraryEntrySize;
}

// A link is named by its byte offset in the header area, not by its number in the table. That
// leaves 0 free to mean the end of a chain, since no table starts before offset 30.
uint8_t* link_at(const script_library* library, uint16_t link) {
    if (!library || !library->header_area) return nullptr;
    const script_library_header h = header_of(library);
    // For a link below the table this subtraction wraps round, but the first test refuses that
    // case. With the table at 41422, link 41430 gives 8, the start of the third link, while 41431
    // gives 9 and is refused as not a multiple of 4.
    const uint32_t from_table = uint32_t(link) - h.link_table_offset;
    // The offset comes from the file: it must name a whole link inside the table.
    if (link < h.link_table_offset || from_table / 4 >= h.link_count || from_table % 4 != 0) {
        show_script_alert(kErrorBadLink);
        return nullptr;
    }
    return area_of(library) + link;
}

// The offsets here, in write_entry and in swap_tables describe one layout and have to change
// together.
void read_entry(const uint8_t* e, script_library_entry* out) {
    std::memcpy(out->name, e, 32);
    out->first_link = get16(e + 32);
    out->last_link = get16(e + 34);
    out->length = get32(e + 36);
    out->preview = get32(e + 40);
    out->made = get16(e + 44);
    out->flags = get16(e + 46);
    out->date = get32(e + 48);
}

void write_entry(uint8_t* e, const script_library_entry* in) {
    std::memcpy(e, in->name, 32);
    put16(e + 32, in->first_link);
    put16(e + 34, in->last_link);
    put32(e + 36, in->length);
    put32(e + 40, in->preview);
    put16(e + 44, in->made);
    put16(e + 46, in->flags);
    put32(e + 48, in->date);
}

// Checks the upper bound only. Block 0, the start of the header area, passes, so a caller that
// must spare it tests for it separately.
bool block_is_valid(const script_library* library, uint16_t block) {
    if (block < header_of(library).block_count) return true;
    show_script_alert(kErrorBadBlock);
    return false;
}

OSErr transfer_block(const script_library* library, uint16_t block, Handle buffer, bool write) {
    if (!library || !buffer || get_handle_size(buffer) < kScriptLibraryBlockSize) return paramErr;
    if (!block_is_valid(library, block)) return paramErr;
    const int32_t offset = int32_t(block) * kScriptLibraryBlockSize;
    OSErr err = set_file_position(library->ref, fsFromStart, offset);
    if (err == eofErr) {
        // A block beyond the end of the file was never written: it reads as zeros, and writing it first
        // makes the file long enough to reach it.
        if (!write) {
            std::memset(*buffer, 0, kScriptLibraryBlockSize);
            return noErr;
        }
        err = set_file_length(library->ref, offset);
        if (err == noErr) err = set_file_position(library->ref, fsFromStart, offset);
    }
    if (err != noErr) return err;
    int32_t n = kScriptLibraryBlockSize;
    if (write) {
        err = write_file(library->ref, &n, *buffer);
        return err == noErr && n != kScriptLibraryBlockSize ? dskFulErr : err;
    }
    err = read_file(library->ref, &n, *buffer);
    // The file may end inside the block. The n bytes that were read stay and the rest becomes
    // zeros: after 1000 bytes, the remaining 64536 are cleared, so nothing left in the buffer from
    // before is taken for data.
    if (err == eofErr) {
        std::memset(*buffer + (n > 0 ? n : 0), 0, size_t(kScriptLibraryBlockSize - (n > 0 ? n : 0)));
        return noErr;
    }
    return err;
}

} // namespace

int16_t new_library_entry(script_library* library) {
    if (!library || !library->header_area) return -1;
    uint8_t* area = area_of(library);
    const script_library_header h = header_of(library);
    int16_t index = -1;
    // A freed slot is reused before the directory grows, and the lowest one is taken first.
    for (uint16_t i = 0; i < h.entry_count; ++i) {
        if (get32(area + h.directory_offset + uint32_t(i) * kScriptLibraryEntrySize + 48) == 0) {
            index = int16_t(i);
            break;
        }
    }
    // Without a gap the count is raised by one to take in the next slot, as long as the capacity
    // allows it.
    if (index < 0) {
        if (h.entry_count >= h.capacity) return -1;
        index = int16_t(h.entry_count);
        put16(area, uint16_t(h.entry_count + 1));
    }
    script_library_entry e{};
    e.made = 1;
    get_date_time(&e.date);
    // A clock that reads 0 would make the new entry look free, so the smallest other value stands
    // in for it.
    if (e.date == 0) e.date = 1;
    write_entry(area + h.directory_offset + uint32_t(index) * kScriptLibraryEntrySize, &e);
    library->dirty = true;
    return index;
}

void delete_library_entry(script_library* library, int16_t index) {
    uint8_t* e = entry_at(library, index);
    if (!e) return;
    // Only the entry is cleared; its blocks and links are not released. empty_library_script has
    // to run first, because afterwards nothing records where the chain began.
    std::memset(e, 0, kScriptLibraryEntrySize);
    uint8_t* area = area_of(library);
    const script_library_header h = header_of(library);
    uint16_t count = h.entry_count;
    // Trims free entries off the end of the directory; gaps further down stay, so the other
    // scripts keep their indices. With 5 entries, deleting index 4 while 3 is already free lowers
    // the count to 3.
    while (count > 0 &&
           get32(area + h.directory_offset + uint32_t(count - 1) * kScriptLibraryEntrySize + 48) == 0)
        --count;
    put16(area, count);
    library->dirty = true;
}

bool get_library_entry(const script_library* library, int16_t index, script_library_entry* out) {
    const uint8_t* e = entry_at(library, index);
    if (!e) return false;
    read_entry(e, out);
    return true;
}

bool put_library_entry(script_library* library, int16_t index, const script_library_entry* entry) {
    uint8_t* e = entry_at(library, index);
    if (!e) return false;
    // Replaces all 52 bytes, the date included: an entry passed in with date 0 turns the slot into
    // a free one.
    write_entry(e, entry);
    library->dirty = true;
    return true;
}

void set_library_script_name(script_library* library, int16_t index, ConstStringPtr name) {
    uint8_t* e = entry_at(library, index);
    if (!e || !name) return;
    // Longer names are cut to 31 characters. Clearing the field first removes what a longer old
    // name would leave behind. No check is made for another script of the same name.
    const uint8_t n = name[0] > 31 ? 31 : name[0];
    std::memset(e, 0, 32);
    e[0] = n;
    std::memcpy(e + 1, name + 1, n);
    library->dirty = true;
}

void set_library_entry_flags(script_library* library, int16_t index, uint16_t bits) {
    if (uint8_t* e = entry_at(library, index)) {
        put16(e + 46, uint16_t(get16(e + 46) | bits));
        library->dirty = true;
    }
}

void clear_library_entry_flags(script_library* library, int16_t index, uint16_t bits) {
    if (uint8_t* e = entry_at(library, index)) {
        put16(e + 46, uint16_t(get16(e + 46) & ~bits));
        library->dirty = true;
    }
}

int16_t find_library_script(const script_library* library, ConstStringPtr name) {
    if (!library || !library->header_area || !name) return -1;
    const uint8_t* area = area_of(library);
    const script_library_header h = header_of(library);
    // The same cut as in set_library_script_name, so a 40-character name still finds the script
    // stored under it. In return, names that agree in their first 31 characters cannot be told
    // apart.
    const uint8_t n = name[0] > 31 ? 31 : name[0];
    for (uint16_t i = 0; i < h.entry_count; ++i) {
        const uint8_t* e = area + h.directory_offset + uint32_t(i) * kScriptLibraryEntrySize;
        // The search covers gaps in the directory too, and a free slot must not match an empty
        // name.
        if (get32(e + 48) == 0) continue;
        if (e[0] == n && std::memcmp(e + 1, name + 1, n) == 0) return int16_t(i);
    }
    return -1;
}

void empty_library_script(script_library* library, int16_t index) {
    script_library_entry e{};
    if (!get_library_entry(library, index, &e)) return;
    const script_library_header h = header_of(library);
    // A damaged chain could loop: it is walked at most once per link of the table.
    uint32_t steps = 0;
    // The first pass frees only the blocks. It needs the links untouched, because freeing a link
    // wipes both its block number and its way to the next one.
    for (uint16_t link = e.first_link; link != 0 && steps < h.link_count; ++steps) {
        uint16_t next = 0, block = 0;
        if (!get_library_link(library, link, &next, &block)) break;
        free_library_block(library, block);
        link = next;
    }
    steps = 0;
    // The second pass releases the links. The next offset is fetched before free_library_link
    // overwrites it with the head of the free list.
    for (uint16_t link = e.first_link; link != 0 && steps < h.link_count; ++steps) {
        uint16_t next = 0, block = 0;
        if (!get_library_link(library, link, &next, &block)) break;
        free_library_link(library, link);
        link = next;
    }
    // A slot offset read from the file is put on the free list only when it names a real slot, and only
    // once its link to the old head is stored.
    if (e.preview != 0 && library_preview_slot_valid(library, e.preview)) {
        uint8_t head[4];
        uint32_t first_free = header_of(library).first_free_preview;
        // A damaged list head is replaced by 0, which ends the list at this slot instead of
        // carrying the bad offset on.
        if (!library_preview_slot_valid(library, first_free)) first_free = 0;
        // Free preview slots are chained in the file itself, the first four bytes of each holding
        // the next offset. They bypass the header's swaps, so the big-endian order is made by
        // hand: 0x00012345 is stored as 00 01 23 45.
        for (int i = 0; i < 4; ++i)
            head[i] = uint8_t(first_free >> (24 - 8 * i));
        if (set_file_position(library->ref, fsFromStart, int32_t(e.preview)) == noErr) {
            int32_t n = 4;
            if (write_file(library->ref, &n, head) == noErr && n == 4) {
                put32(area_of(library) + 26, e.preview);
                library->dirty = true;
            }
        }
    }
    // The entry drops its preview even when the slot could not be put on the free list; the slot
    // then simply stays out of use.
    e.first_link = e.last_link = 0;
    e.length = 0;
    e.preview = 0;
    put_library_entry(library, index, &e);
}

// Takes the lowest clear bit. create_script_library marks block 0 as used, which is why 0 can
// stand for failure. Nothing is written to the block itself, so a reused one still holds its old
// bytes in the file.
uint16_t allocate_library_block(script_library* library) {
    if (!library || !library->header_area) return 0;
    uint8_t* area = area_of(library);
    const script_library_header h = header_of(library);
    uint8_t* bitmap = area + h.bitmap_offset;
    for (int32_t i = 0; i < kBitmapBlocks; ++i) {
        // Bits count from the lowest of each byte: block 11 is bit 3 of byte 1.
        if (bitmap[i / 8] & (1u << (i % 8))) continue;
        bitmap[i / 8] = uint8_t(bitmap[i / 8] | (1u << (i % 8)));
        // The block count is one more than the highest block handed out so far: taking block 1 in
        // a new library raises it from 1 to 2. Freeing does not lower it, so a freed number still
        // passes block_is_valid.
        if (h.block_count <= i) put16(area + 8, uint16_t(i + 1));
        library->dirty = true;
        return uint16_t(i);
    }
    return 0;
}

void free_library_block(script_library* library, uint16_t block) {
    // Block 0 is skipped without a message; freeing it would let the allocator hand out the header
    // area as script data.
    if (!library || !library->header_area || block == 0 || !block_is_valid(library, block)) return;
    uint8_t* bitmap = area_of(library) + header_of(library).bitmap_offset;
    bitmap[block / 8] = uint8_t(bitmap[block / 8] & ~(1u << (block % 8)));
    library->dirty = true;
}

OSErr read_library_block(script_library* library, uint16_t block, Handle buffer) {
    return transfer_block(library, block, buffer, false);
}

OSErr write_library_block(script_library* library, uint16_t block, Handle buffer) {
    return transfer_block(library, block, buffer, true);
}

// Adds the link only: the block should already come from allocate_library_block, as its number is
// stored unchecked, and the script's length is left to the caller.
bool append_library_block(script_library* library, int16_t index, uint16_t block, uint16_t* link) {
    uint8_t* e = entry_at(library, index);
    if (!e) return false;
    uint8_t* area = area_of(library);
    const uint32_t free_link = header_of(library).first_free_link;
    // The header keeps the head in 32 bits, but links and entries store offsets in 16, so a larger
    // value cannot be used.
    if (free_link == 0 || free_link > 0xFFFF) {
        show_script_alert(kErrorNoFreeLink);
        return false;
    }
    uint8_t* l = link_at(library, uint16_t(free_link));
    if (!l) return false;
    // Takes the first link off the free list. Its next field must be read before it is set to 0 to
    // mark the new end of the chain. In a new library the head moves from 41422 to 41426.
    put32(area + 22, get16(l));
    put16(l, 0);
    put16(l + 2, block);
    const uint16_t last = get16(e + 34);
    // An empty chain gets the link as both first and last. Otherwise the old last link is pointed
    // at it: a second block in a new library puts 41426 into the link at 41422, and first_link
    // stays as it is.
    if (last == 0) {
        put16(e + 32, uint16_t(free_link));
    } else if (uint8_t* previous = link_at(library, last)) {
        put16(previous, uint16_t(free_link));
    }
    put16(e + 34, uint16_t(free_link));
    library->dirty = true;
    if (link) *link = uint16_t(free_link);
    return true;
}

// On false, next and block are left as the caller had them.
bool get_library_link(const script_library* library, uint16_t link, uint16_t* next, uint16_t* block) {
    const uint8_t* l = link_at(library, link);
    if (!l) return false;
    *next = get16(l);
    *block = get16(l + 2);
    return true;
}

// Overwrites both fields and leaves the entry alone, so a caller that cuts or extends a chain here
// must also correct the entry's last_link.
bool set_library_link(script_library* library, uint16_t link, uint16_t next, uint16_t block) {
    uint8_t* l = link_at(library, link);
    if (!l) return false;
    put16(l, next);
    put16(l + 2, block);
    library->dirty = true;
    return true;
}

// Pushes the link onto the front of the free list, so the link freed last is the next one used. It
// is not taken out of a chain that still leads to it; the caller has to see to that.
void free_library_link(script_library* library, uint16_t link) {
    uint8_t* l = link_at(library, link);
    if (!l) return;
    const uint32_t head = header_of(library).first_free_link;
    put16(l, uint16_t(head));
    put16(l + 2, 0);
    put32(area_of(library) + 22, link);
    library->dirty = true;
}
