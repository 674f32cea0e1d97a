/*
 * Creates, opens, checks and closes library block files: a header followed by equal-sized blocks
 * holding records, free space or tiles. open_library_file reads the header and has library_check
 * follow the chains and references once, so a library it returns has passed that check, and one
 * that fails is closed with the damage message. The block lists filled by the check stay in the
 * library_file, where the block tests and write_library_header use them. Item records are
 * converted by parse_library_item_record and library_item_record_bytes, which must agree on the
 * layout.
 */
#include "Libraries/library_files.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <new>
#include <set>
#include <string>
#include <unistd.h>

#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "Libraries/library_file_access.h"
#include "Libraries/library_kinds.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_files.h"

namespace {

constexpr int16_t kDamagedLibraryMessage = 19;

// The offsets must match those in read_library_structure. Only the first block of each chain is
// stored, or -1 for an empty chain, so the front of each list must be the block where its chain
// starts. Clearing first leaves the unused bytes zero.
void library_header_bytes(const library_file& library, uint8_t* h) {
    std::memset(h, 0, kLibraryHeaderSize);
    be_put32(h, kLibrarySignature);
    be_put16(h + 4, kLibraryVersion);
    be_put32(h + 8, kLibraryBlockSize);
    library_put_i32(h + 12, library.block_count);
    library_put_i32(h + 16, library.item_count);
    library_put_i32(h + 20, library.record_blocks.empty() ? -1 : library.record_blocks.front());
    library_put_i32(h + 24, library.free_blocks.empty() ? -1 : library.free_blocks.front());
    be_put32(h + 28, library.file_type);
}

// A picture's tile grid must cover its pixels exactly: ceil(side / 120) tiles each way.
int32_t tiles_covering(int32_t pixels) {
    // 0 pixels need 0 tiles, 120 need 1 and 121 need 2, since (121 + 119) / 120 is 2.
    return (pixels + kLibraryTileSide - 1) / kLibraryTileSide;
}

// Everything the open file refers to, checked once so that later reads may follow it: the chains of record
// and free blocks, every record block's records, every item's references and tiles, and the item count.
class library_check {
  public:
    explicit library_check(library_file& library) : lib_(library) {}

    // The order matters. Both chains come first, because the tile test relies on their lists, and
    // they share one seen set, so a block cannot be in both. The records of every block are then
    // collected before a reference is tested, since a child may lie in a later block than its
    // group. The depth walk comes last because it looks children up without testing that they
    // exist.
    bool run(int32_t first_record, int32_t first_free) {
        std::set<int32_t> seen;
        if (!walk_chain(first_record, kLibraryRecordBlock, seen, &lib_.record_blocks)) return false;
        if (!walk_chain(first_free, kLibraryFreeBlock, seen, &lib_.free_blocks)) return false;
        for (int32_t block : lib_.record_blocks)
            if (!collect_records(block)) return false;
        int32_t top_level = 0;
        for (const auto& [at, item] : items_) {
            if (!refers_well(item)) return false;
            if (item.flags & kLibraryItemTopLevel) ++top_level;
        }
        for (const auto& [at, item] : items_)
            if ((item.flags & kLibraryItemTopLevel) && !depth_within(item, 0)) return false;
        return top_level == lib_.item_count;
    }

  private:
    bool walk_chain(int32_t block, OSType head, std::set<int32_t>& seen, std::vector<int32_t>* out) {
        uint8_t bytes[8];
        while (block != -1) {
            // The range is tested before the block is turned into a file position. The seen set
            // ends a chain that loops: 3, 5, 3 fails at the second 3 instead of running forever.
            if (block < 0 || block >= lib_.block_count || !seen.insert(block).second) return false;
            if (!library_read_at(&lib_, library_block_place(block), bytes, 8) || be_get32(bytes) != head)
                return false;
            out->push_back(block);
            block = library_get_i32(bytes + 4);
        }
        return true;
    }

    bool collect_records(int32_t block) {
        std::vector<uint8_t> bytes(kLibraryBlockSize);
        if (!library_read_at(&lib_, library_block_place(block), bytes.data(), kLibraryBlockSize) ||
            !is_whole_record_block(bytes.data()))
            return false;
        // Records start after the 8 bytes of block head and next link. The loop can trust each
        // span because is_whole_record_block has found that the records end exactly at the block's
        // end.
        for (int32_t offset = 8; offset < kLibraryBlockSize;) {
            const uint8_t* r = bytes.data() + offset;
            const OSType type = be_get32(r);
            const int32_t span = library_get_i32(r + 4), size = library_get_i32(r + 8);
            const library_position at{block, offset};
            if (type != kLibraryFreeRecordType) types_[key(at)] = type;
            if (type == kLibraryItemRecordType) {
                library_item_record item;
                if (!parse_library_item_record(r + kLibraryRecordHead, size, &item)) return false;
                items_.emplace(key(at), std::move(item));
            }
            offset += span;
        }
        return true;
    }

    // The block fills the upper 32 bits and the offset the lower, so block 2, offset 8 gives
    // 0x200000008. The unsigned cast keeps an offset's sign from spreading into the block half.
    static int64_t key(library_position at) { return int64_t(at.block) << 32 | uint32_t(at.offset); }

    // An attribute reference names a record of its type, taken by no other item.
    bool attribute_ok(library_position at, OSType type) {
        if (at.block == -1) return true;
        auto it = types_.find(key(at));
        // The insert comes last, so a position counts as taken only once its record exists with
        // the right type; a second reference to it then fails.
        return it != types_.end() && it->second == type && used_.insert(key(at)).second;
    }

    bool refers_well(const library_item_record& item) {
        if (!attribute_ok(item.thumbnail, kLibraryThumbnailType) ||
            !attribute_ok(item.frisket, kLibraryFrisketType))
            return false;
        for (const library_position& child : item.children) {
            if (child.block == -1) continue;
            auto it = items_.find(key(child));
            // A child is no top-level item and belongs to one group only, so groups form trees.
            if (it == items_.end() || (it->second.flags & kLibraryItemTopLevel) ||
                !used_.insert(key(child)).second)
                return false;
        }
        // The set lasts for the whole check, so a tile can appear only once, whether within one
        // picture or across items. Unlike a child reference, a tile of -1 is refused.
        for (int32_t tile : item.tiles)
            if (!is_library_tile_block(&lib_, tile) || !tiles_.insert(tile).second) return false;
        return true;
    }

    bool depth_within(const library_item_record& item, int depth) {
        // A top-level item is at depth 0, so an item at depth 32 passes and one at 33 fails. The
        // limit also bounds this function's own recursion.
        if (depth > kLibraryMaxItemDepth) return false;
        for (const library_position& child : item.children)
            if (child.block != -1 && !depth_within(items_.at(key(child)), depth + 1)) return false;
        return true;
    }

    library_file& lib_;
    // Holds the type of each record other than a free one, by position, so that attribute
    // references can be checked against it.
    std::map<int64_t, OSType> types_;
    std::map<int64_t, library_item_record> items_;
    // Positions already referred to, shared by thumbnails, friskets and group children.
    std::set<int64_t> used_;
    std::set<int32_t> tiles_;
};

bool read_library_structure(library_file& library) {
    int32_t length = 0;
    uint8_t h[kLibraryHeaderSize];
    if (get_file_length(library.ref, &length) != noErr || length < kLibraryHeaderSize ||
        !library_read_at(&library, 0, h, kLibraryHeaderSize))
        return false;
    if (be_get32(h) != kLibrarySignature || be_get16(h + 4) != kLibraryVersion ||
        be_get32(h + 8) != uint32_t(kLibraryBlockSize))
        return false;
    library.block_count = library_get_i32(h + 12);
    library.item_count = library_get_i32(h + 16);
    library.file_type = be_get32(h + 28);
    // The block limit keeps block positions within 32 bits, and the 64-bit sum keeps this test
    // from overflowing. A file longer than its blocks need is accepted, a shorter one is not.
    if (library.block_count < 0 || library.block_count > kLibraryMaxBlocks || library.item_count < 0 ||
        int64_t(length) < int64_t(kLibraryHeaderSize) + int64_t(library.block_count) * kLibraryBlockSize)
        return false;
    return library_check(library).run(library_get_i32(h + 20), library_get_i32(h + 24));
}

} // namespace

bool library_read_at(const library_file* library, int32_t place, void* bytes, int32_t count) {
    if (!library || !library->is_open || place < 0 || count < 0) return false;
    if (set_file_position(library->ref, fsFromStart, place) != noErr) return false;
    int32_t got = count;
    return read_file(library->ref, &got, bytes) == noErr && got == count;
}

bool library_write_at(library_file* library, int32_t place, const void* bytes, int32_t count) {
    if (!library || !library->is_open || library->read_only || place < 0 || count < 0) return false;
    // A position past the end of the file cannot be set, so the file is lengthened to reach place
    // and the position is set again. This is how a write can add a block at the end.
    if (set_file_position(library->ref, fsFromStart, place) != noErr &&
        set_file_length(library->ref, place) != noErr)
        return false;
    if (set_file_position(library->ref, fsFromStart, place) != noErr) return false;
    int32_t put = count;
    return write_file(library->ref, &put, bytes) == noErr && put == count;
}

void report_library_damaged(library_file* library) {
    // The flag belongs to the open library, so later damage in it stays silent; without a library
    // the message is shown on each call.
    if (library && library->damage_reported) return;
    if (library) library->damage_reported = true;
    report_error(kDamagedLibraryMessage);
}

bool is_library_record_block(const library_file* library, int32_t block) {
    return std::find(library->record_blocks.begin(), library->record_blocks.end(), block) !=
           library->record_blocks.end();
}

bool is_library_free_block(const library_file* library, int32_t block) {
    return std::find(library->free_blocks.begin(), library->free_blocks.end(), block) !=
           library->free_blocks.end();
}

bool is_library_tile_block(const library_file* library, int32_t block) {
    // Tile blocks have no head to recognize them by; they are what remains after the two lists. A
    // block given a new use must therefore enter or leave those lists at once.
    return block >= 0 && block < library->block_count && !is_library_record_block(library, block) &&
           !is_library_free_block(library, block);
}

bool parse_library_item_record(const uint8_t* d, int32_t size, library_item_record* item) {
    if (size < kLibraryItemRecordFixed) return false;
    *item = library_item_record{};
    item->flags = be_get32(d);
    item->count = be_get16(d + 4);
    item->columns = be_get16(d + 6);
    item->frisket = {library_get_i32(d + 8), library_get_i32(d + 12)};
    item->thumbnail = {library_get_i32(d + 16), library_get_i32(d + 20)};
    // The name field holds 32 bytes, a length byte and up to 31 characters; a larger length would
    // make later copies run past it.
    if (d[kLibraryItemNameField] > kLibraryItemNameMax) return false;
    std::memcpy(item->name, d + kLibraryItemNameField, 32);
    item->width = library_get_i32(d + 56);
    item->height = library_get_i32(d + 60);
    for (int i = 0; i < 4; ++i)
        item->settings[i] = be_get32(d + 64 + 4 * i);
    const uint8_t* refs = d + kLibraryItemRecordFixed;
    const int64_t room = size - kLibraryItemRecordFixed;
    if (item->flags & kLibraryItemGroup) {
        if (int64_t(item->count) * 8 > room) return false;
        for (int i = 0; i < item->count; ++i)
            item->children.push_back({library_get_i32(refs + 8 * i), library_get_i32(refs + 8 * i + 4)});
        return true;
    }
    // Here count is the number of tile rows. A picture 300 wide and 130 high must have 3 columns
    // and 2 rows, so 6 tiles and 24 bytes of references. Data left over after the references is
    // accepted. A false return can leave the item partly filled.
    if (item->width < 0 || item->height < 0 || item->width > 0x7FFF || item->height > 0x7FFF ||
        item->count != tiles_covering(item->height) || item->columns != tiles_covering(item->width))
        return false;
    const int64_t tiles = int64_t(item->count) * item->columns;
    if (tiles * 4 > room) return false;
    for (int64_t i = 0; i < tiles; ++i)
        item->tiles.push_back(library_get_i32(refs + 4 * i));
    return true;
}

// The size follows the vectors, but count and columns are written as they stand. The caller must
// keep them in step, with count equal to the number of children or count times columns equal to
// the number of tiles, or parsing will refuse the record or read too few references.
std::vector<uint8_t> library_item_record_bytes(const library_item_record& item) {
    const bool group = item.flags & kLibraryItemGroup;
    const size_t refs = group ? item.children.size() * 8 : item.tiles.size() * 4;
    std::vector<uint8_t> d(kLibraryItemRecordFixed + refs, 0);
    be_put32(&d[0], item.flags);
    be_put16(&d[4], item.count);
    be_put16(&d[6], item.columns);
    library_put_i32(&d[8], item.frisket.block);
    library_put_i32(&d[12], item.frisket.offset);
    library_put_i32(&d[16], item.thumbnail.block);
    library_put_i32(&d[20], item.thumbnail.offset);
    std::memcpy(&d[kLibraryItemNameField], item.name, 32);
    library_put_i32(&d[56], item.width);
    library_put_i32(&d[60], item.height);
    for (int i = 0; i < 4; ++i)
        be_put32(&d[64 + 4 * i], item.settings[i]);
    uint8_t* r = d.data() + kLibraryItemRecordFixed;
    if (group) {
        for (size_t i = 0; i < item.children.size(); ++i) {
            library_put_i32(r + 8 * i, item.children[i].block);
            library_put_i32(r + 8 * i + 4, item.children[i].offset);
        }
    } else {
        for (size_t i = 0; i < item.tiles.size(); ++i)
            library_put_i32(r + 4 * i, item.tiles[i]);
    }
    return d;
}

bool create_library_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID, OSType file_type) {
    FSSpec spec{};
    std::string path;
    if (!name || !is_single_component_name(name)) return false;
    const OSErr made = FSMakeFSSpec(vRefNum, dirID, name, &spec);
    // A file that does not exist yet is expected, so fnfErr still leads to a usable path.
    if ((made != noErr && made != fnfErr) || !fsspec_to_path(spec, path)) return false;
    library_file empty{};
    empty.block_count = 1;
    empty.record_blocks = {0};
    empty.file_type = file_type;
    std::vector<uint8_t> bytes(kLibraryHeaderSize + kLibraryBlockSize, 0);
    library_header_bytes(empty, bytes.data());
    uint8_t* block = bytes.data() + kLibraryHeaderSize;
    // Block 0 becomes the only record block: no next block, then one free record filling the rest.
    // Its span counts its own head and its data size does not, so the two differ by
    // kLibraryRecordHead.
    be_put32(block, kLibraryRecordBlock);
    library_put_i32(block + 4, -1);
    be_put32(block + 8, kLibraryFreeRecordType);
    library_put_i32(block + 12, kLibraryBlockSize - 8);
    library_put_i32(block + 16, kLibraryBlockSize - 8 - kLibraryRecordHead);
    // The new file takes the old one's place only once it is whole.
    file_replacement output;
    if (!output.begin(path)) return false;
    output.set_type_and_creator(file_type, kLibraryFileCreator);
    size_t written = 0;
    // A write may take only part of the bytes, so the loop continues from what was written; a
    // failure abandons the replacement and leaves an existing library as it was.
    while (written < bytes.size()) {
        const ssize_t n = ::write(output.fd(), bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            output.abandon();
            return false;
        }
        written += size_t(n);
    }
    return output.commit();
}

library_file* open_library_file(ConstStringPtr name, int16_t vRefNum, int32_t dirID) {
    if (!name || !is_single_component_name(name)) return nullptr;
    int16_t ref = 0;
    bool read_only = false;
    OSErr err = open_file(vRefNum, dirID, name, fsRdWrPerm, &ref);
    // Only a refusal of write access leads to the read-only attempt; library_write_at then refuses
    // writes. Other open errors return null without a message.
    if (err == permErr || err == wPrErr) {
        read_only = true;
        err = open_file(vRefNum, dirID, name, fsRdPerm, &ref);
    }
    if (err != noErr) return nullptr;
    auto* library = new (std::nothrow) library_file{};
    if (!library) {
        close_file(ref);
        return nullptr;
    }
    std::memcpy(library->name, name, name[0] + 1u);
    library->vRefNum = vRefNum;
    library->dirID = dirID;
    library->ref = ref;
    library->read_only = read_only;
    library->is_open = true;
    // -1 means that no block is cached; the zero from initialization would name block 0.
    library->cache_block = -1;
    if (!read_library_structure(*library)) {
        report_library_damaged(library);
        close_library_file(library);
        return nullptr;
    }
    return library;
}

// Frees the library without writing its header, so changed counts or lists must be written
// beforehand. The pointer is invalid afterwards.
void close_library_file(library_file* library) {
    if (!library) return;
    if (library->is_open) close_file(library->ref);
    delete library;
}

// Rewrites the whole header from the fields in memory, and fails for a read-only library. The
// links between blocks lie in the blocks themselves, so a changed chain needs those written as
// well.
bool write_library_header(library_file* library) {
    uint8_t h[kLibraryHeaderSize];
    if (!library) return false;
    library_header_bytes(*library, h);
    return library_write_at(library, 0, h, kLibraryHeaderSize);
}
