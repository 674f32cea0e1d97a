// The items of library block files: finding them by name, deleting them with all they refer to, their
// thumbnails, and pictures stored as and read from tile blocks.
#include <algorithm>
#include <cstring>

#include "Base/byte_fields.h"
#include "Controls/alpha_blit.h"
#include "Libraries/library_file_access.h"
#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Exact comparison of length-prefixed names, so case counts. The lengths are compared first, which
// keeps memcmp within both names.
bool same_item_name(const uint8_t* a, ConstStringPtr b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Read from the cached block, so that walking items takes no memory that may be refused.
bool library_item_at(library_file* library, library_position at, library_item_record* item) {
    // The bytes belong to the library's one-block cache and may be replaced by the next load.
    // Parsing puts what is needed into *item, so callers can go on to other blocks while they use
    // it.
    const uint8_t* bytes = load_library_record_block(library, at.block);
    OSType type = 0;
    int32_t span = 0, size = 0;
    return bytes && find_record_in_block(bytes, at.offset, &type, &span, &size) &&
           type == kLibraryItemRecordType &&
           parse_library_item_record(bytes + at.offset + kLibraryRecordHead, size, item);
}

// Frees an item and, by recursion, its children. The depth limit ends the descent should child
// references form a loop or a very long chain. The item is parsed into a local before its record
// is freed, because the steps after that still need its references.
bool delete_item_tree(library_file* library, library_position at, int depth) {
    library_item_record item;
    if (depth > kLibraryMaxItemDepth || !library_item_at(library, at, &item)) return false;
    // The item record goes first: should a later step fail, its room is lost, but no item refers to
    // anything freed.
    if (!free_library_attr_record(library, at)) return false;
    // The &= evaluates its right side even when whole is already false, so one failed step does
    // not keep the remaining attributes, children and tiles from being freed. The result then
    // tells that something was left.
    bool whole = true;
    if (item.thumbnail.block != -1) whole &= free_library_attr_record(library, item.thumbnail);
    if (item.frisket.block != -1) whole &= free_library_attr_record(library, item.frisket);
    for (const library_position& child : item.children)
        if (child.block != -1) whole &= delete_item_tree(library, child, depth + 1);
    for (int32_t tile : item.tiles)
        whole &= free_library_block(library, tile);
    return whole;
}

// The thumbnail: the picture sampled at 32 x 32 points, nearest pixel, stored big-endian.
std::vector<uint8_t> library_thumbnail_of(int32_t width, int32_t height, const uint32_t* pixels,
                                          int32_t row_pixels) {
    const int side = kLibraryThumbnailSide;
    std::vector<uint8_t> bytes(size_t(side) * side * 4, 0);
    // A picture without area has no pixel to sample; its thumbnail stays all zero.
    if (width <= 0 || height <= 0) return bytes;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            // Scaling by size / 32 rounds down, so the sample stays inside the picture: at width
            // 300, x = 31 gives 290. A picture narrower than 32 repeats pixels. The 64-bit type
            // also keeps sy * row_pixels from overflowing.
            const int64_t sx = int64_t(x) * width / side, sy = int64_t(y) * height / side;
            be_put32(&bytes[size_t(y * side + x) * 4], pixels[sy * row_pixels + sx]);
        }
    return bytes;
}

} // namespace

// Walks the records until a top-level item of that name turns up; the visitor returns true to go
// on and false to stop. Absence is told by block -1 in *at, not by the result, so callers test
// both. The record at except is passed over, which lets a caller look for an older item beside one
// it has just added; a default position has block -1 and excludes no record.
bool find_named_item(library_file* library, ConstStringPtr name, library_position except,
                     library_position* at) {
    *at = {};
    if (!library || !name) return false;
    return visit_library_records(
        library, [&](OSType type, library_position here, const uint8_t* data, int32_t size) {
            library_item_record item;
            if (type != kLibraryItemRecordType || here == except ||
                !parse_library_item_record(data, size, &item) || !(item.flags & kLibraryItemTopLevel) ||
                !same_item_name(item.name, name))
                return true;
            *at = here;
            return false;
        });
}

Handle find_library_item(library_file* library, ConstStringPtr name, library_position* at) {
    library_position found;
    Handle copy = nullptr;
    if (find_named_item(library, name, {}, &found) && found.block != -1)
        copy = read_library_attr_record(library, found, nullptr);
    // The position is handed out only together with a copy: when the record was found but could
    // not be read, *at goes back to block -1.
    if (at) *at = copy ? found : library_position{};
    return copy;
}

library_position locate_library_item(library_file* library, ConstStringPtr name) {
    library_position at;
    if (!find_named_item(library, name, {}, &at)) return {};
    return at;
}

std::vector<std::vector<uint8_t>> library_item_names(library_file* library) {
    std::vector<std::vector<uint8_t>> names;
    // Each entry is the length byte and that many characters, so "Oil" becomes four bytes and
    // data() can be passed on as a Pascal string. There is no terminating zero, and items that
    // share a name are each listed.
    visit_library_records(library, [&](OSType type, library_position, const uint8_t* data, int32_t size) {
        library_item_record item;
        if (type == kLibraryItemRecordType && parse_library_item_record(data, size, &item) &&
            (item.flags & kLibraryItemTopLevel))
            names.emplace_back(item.name, item.name + 1 + item.name[0]);
        return true;
    });
    return names;
}

bool delete_library_item_at(library_file* library, library_position at, bool top_level) {
    if (!library || library->read_only) return false;
    library_item_record item;
    // Read before the deletion, since the flags tested afterwards come from a record that is then
    // free.
    if (!library_item_at(library, at, &item)) return false;
    const bool whole = delete_item_tree(library, at, 0);
    // The count changes only when the caller asks for it and the record is flagged top-level. A
    // caller that corrects item_count itself passes false, as the copying code does when its
    // header cannot be written.
    if (top_level && (item.flags & kLibraryItemTopLevel)) {
        library->item_count = std::max(0, library->item_count - 1);
        // The header is written first in this expression, so the lowered count reaches the file
        // even when part of the tree could not be freed.
        return write_library_header(library) && whole;
    }
    return whole;
}

bool delete_library_item(library_file* library, ConstStringPtr name) {
    const library_position at = locate_library_item(library, name);
    return at.block != -1 && delete_library_item_at(library, at, true);
}

// Goes from the name to the item record, and from its thumbnail reference to a second record,
// whose copy is returned. The caller owns that handle and frees it.
Handle get_library_item_thumbnail(library_file* library, ConstStringPtr name) {
    held_library_record record(find_library_item(library, name));
    library_item_record item;
    if (!record.h ||
        !parse_library_item_record(reinterpret_cast<const uint8_t*>(*record.h), get_handle_size(record.h),
                                   &item) ||
        item.thumbnail.block == -1)
        return nullptr;
    OSType type = 0;
    Handle pixels = read_library_attr_record(library, item.thumbnail, &type);
    const int32_t bytes = kLibraryThumbnailSide * kLibraryThumbnailSide * 4;
    // Type and exact size (32 x 32 x 4 = 4096 bytes) are checked because the conversion below and
    // the cell code index the pixels without further tests.
    if (!pixels || type != kLibraryThumbnailType || get_handle_size(pixels) != bytes) {
        free_handle(pixels);
        return nullptr;
    }
    auto* p = reinterpret_cast<uint8_t*>(*pixels);
    // Converted in place: each value is read whole before its own four bytes are overwritten.
    for (int32_t i = 0; i < bytes; i += 4) {
        const uint32_t v = be_get32(p + i);
        std::memcpy(p + i, &v, 4);
    }
    return pixels;
}

// Builds the item from its parts upward: blocks reserved, thumbnail, tiles, then the item record
// that refers to them. Until that record is added nothing in the file points at the parts, so a
// failure can simply free them. An older item of the name is touched last.
bool store_library_picture_item(library_file* library, ConstStringPtr name, int32_t width, int32_t height,
                                const uint32_t* pixels, int32_t row_pixels, const uint32_t settings[4]) {
    if (!library || library->read_only || !name || name[0] == 0 || name[0] > kLibraryItemNameMax || !pixels ||
        width <= 0 || height <= 0 || width > 0x7FFF || height > 0x7FFF || row_pixels < width)
        return false;
    library_item_record item;
    item.flags = kLibraryItemTopLevel;
    // Rounded up so that a partly filled tile counts: 300 x 200 pixels give 3 columns and 2 rows.
    item.columns = uint16_t((width + kLibraryTileSide - 1) / kLibraryTileSide);
    item.count = uint16_t((height + kLibraryTileSide - 1) / kLibraryTileSide);
    item.width = width;
    item.height = height;
    std::memcpy(item.name, name, name[0] + 1u);
    if (settings) std::copy(settings, settings + 4, item.settings);
    // The size limits above keep this small: 32767 pixels make 274 tiles a side, 75076 in all, so
    // tiles * 4 cannot overflow.
    const int32_t tiles = int32_t(item.count) * item.columns;
    // The item must fit one record, 80 bytes and 4 per tile: 6 tiles take 104 bytes, and 14375
    // tiles are the most that fit.
    if (kLibraryItemRecordFixed + tiles * 4 > kLibraryMaxRecordData ||
        !reserve_library_blocks(library, tiles))
        return false;
    const std::vector<uint8_t> thumb = library_thumbnail_of(width, height, pixels, row_pixels);
    item.thumbnail = add_attr_record(library, int32_t(thumb.size()), thumb.data(), kLibraryThumbnailType);
    bool whole = item.thumbnail.block != -1;
    std::vector<uint32_t> tile(kLibraryBlockSize / 4);
    for (int32_t row = 0; whole && row < item.count; ++row)
        for (int32_t column = 0; whole && column < item.columns; ++column) {
            // Pixels past the picture's edge are 0.
            std::fill(tile.begin(), tile.end(), 0u);
            for (int y = 0; y < kLibraryTileSide && row * kLibraryTileSide + y < height; ++y) {
                const int32_t x0 = column * kLibraryTileSide;
                // The last column may be narrower: at width 300, column 2 starts at x0 = 240 and
                // copies 60 pixels.
                const int32_t n = std::min<int32_t>(kLibraryTileSide, width - x0);
                std::memcpy(&tile[size_t(y) * kLibraryTileSide],
                            pixels + int64_t(row * kLibraryTileSide + y) * row_pixels + x0, size_t(n) * 4);
            }
            const int32_t block = alloc_library_block(library);
            // Noted before the write, so that a block whose write fails is freed with the others
            // below. The order, row by row, is the one the reader indexes by.
            if (block >= 0) item.tiles.push_back(block);
            whole = block >= 0 && write_library_tile_block(library, block, tile.data());
        }
    library_position at;
    if (whole) {
        // The bytes can be made only now, when the thumbnail's position and the tile numbers are
        // known.
        const std::vector<uint8_t> bytes = library_item_record_bytes(item);
        at = add_attr_record(library, int32_t(bytes.size()), bytes.data(), kLibraryItemRecordType);
        whole = at.block != -1;
    }
    if (!whole) {
        for (int32_t block : item.tiles)
            free_library_block(library, block);
        if (item.thumbnail.block != -1) free_library_attr_record(library, item.thumbnail);
        return false;
    }
    // The old item of that name goes only once the new one is whole.
    library_position old;
    // The new record is excluded by its position; otherwise the search could return the item just
    // stored.
    if (!find_named_item(library, name, at, &old)) old = {};
    // A replacement leaves item_count as it was, one item in and one out. That is why the tree is
    // deleted directly: delete_library_item_at would lower the count.
    if (old.block != -1)
        delete_item_tree(library, old, 0);
    else
        ++library->item_count;
    return write_library_header(library);
}

// Reverses the tiling of store_library_picture_item. On a failed tile the result is false while
// *item and the rows copied so far stay filled in, so the output counts only on true.
bool read_library_picture_item(library_file* library, library_position at, library_item_record* item,
                               std::vector<uint32_t>* pixels) {
    if (!library_item_at(library, at, item) || (item->flags & kLibraryItemGroup) || item->width <= 0 ||
        item->height <= 0)
        return false;
    pixels->assign(size_t(item->width) * size_t(item->height), 0);
    std::vector<uint32_t> tile(kLibraryBlockSize / 4);
    for (int32_t row = 0; row < item->count; ++row)
        for (int32_t column = 0; column < item->columns; ++column) {
            if (!read_library_tile_block(library, item->tiles[size_t(row) * item->columns + column],
                                         tile.data()))
                return false;
            for (int y = 0; y < kLibraryTileSide && row * kLibraryTileSide + y < item->height; ++y) {
                const int32_t x0 = column * kLibraryTileSide;
                // Only the part of the tile inside the picture is copied; the padding would
                // otherwise run into the next row of the packed output.
                const int32_t n = std::min<int32_t>(kLibraryTileSide, item->width - x0);
                std::memcpy(pixels->data() + size_t(row * kLibraryTileSide + y) * item->width + x0,
                            &tile[size_t(y) * kLibraryTileSide], size_t(n) * 4);
            }
        }
    return true;
}

Handle library_item_cell(library_file* library, ConstStringPtr name, int16_t side) {
    if (side <= 0 || side > kLibraryThumbnailSide) return nullptr;
    Handle thumb = get_library_item_thumbnail(library, name);
    // Halves are rounded down: side 30 gives an inset of 1, side 31 gives 0 and drops the last row
    // and column, side 32 takes the whole thumbnail.
    if (!thumb) return nullptr;
    // The middle of the thumbnail when the cell is smaller.
    const int inset = (kLibraryThumbnailSide - side) / 2;
    const Rect bounds{0, 0, side, side};
    Handle cell = NewHandle(pixel_block_bytes(bounds));
    if (cell) {
        std::memcpy(*cell, &bounds, sizeof bounds);
        const auto* in = reinterpret_cast<const uint32_t*>(*thumb);
        auto* out = reinterpret_cast<uint8_t*>(*cell) + sizeof bounds;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x) {
                // The mask clears the top byte, leaving 0x00rrggbb whatever the thumbnail stored
                // there.
                const uint32_t p = in[(y + inset) * kLibraryThumbnailSide + x + inset] & 0x00FFFFFFu;
                std::memcpy(out + (size_t(y) * size_t(side) + size_t(x)) * 4, &p, 4);
            }
    }
    // Reached with or without a cell, so the thumbnail is released even when NewHandle gave null.
    free_handle(thumb);
    return cell;
}
