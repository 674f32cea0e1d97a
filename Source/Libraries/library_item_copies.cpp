// Copying and renaming the items of library block files: an item is copied whole (its thumbnail, frisket,
// children and tiles) or not at all.
#include <cstring>

#include "Controls/alerts.h"
#include "Libraries/library_file_access.h"
#include "Libraries/library_item_operations.h"
#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr int16_t kItemNotCopiedMessage = 246;

// An attribute record of the source added to the target; block -1 when absent or not added.
library_position copy_item_attribute(library_file* source, library_file* target, library_position at,
                                     OSType type, bool* failed) {
    if (at.block == -1) return {};
    OSType found = 0;
    held_library_record data(read_library_attr_record(source, at, &found));
    if (!data.h || found != type) {
        *failed = true;
        return {};
    }
    const library_position added = add_attr_record(target, get_handle_size(data.h), *data.h, type);
    if (added.block == -1) *failed = true;
    return added;
}

// The copy, or block -1 with nothing of it left in the target. Messages are the caller's.
library_position copy_item_tree(library_file* source, library_file* target, library_position at,
                                bool top_level, int depth) {
    OSType type = 0;
    held_library_record data(read_library_attr_record(source, at, &type));
    library_item_record item;
    if (depth > kLibraryMaxItemDepth || !data.h || type != kLibraryItemRecordType ||
        !parse_library_item_record(reinterpret_cast<const uint8_t*>(*data.h), get_handle_size(data.h), &item))
        return {};
    bool failed = false;
    const library_position thumbnail =
        copy_item_attribute(source, target, item.thumbnail, kLibraryThumbnailType, &failed);
    const library_position frisket =
        failed ? library_position{}
               : copy_item_attribute(source, target, item.frisket, kLibraryFrisketType, &failed);
    item.thumbnail = thumbnail;
    item.frisket = frisket;
    std::vector<library_position> children;
    std::vector<int32_t> tiles;
    if (!failed && (item.flags & kLibraryItemGroup)) {
        for (const library_position& child : item.children) {
            const library_position copied = child.block == -1
                                                ? library_position{}
                                                : copy_item_tree(source, target, child, false, depth + 1);
            if (child.block != -1 && copied.block == -1) {
                failed = true;
                break;
            }
            children.push_back(copied);
        }
        item.children = children;
    } else if (!failed) {
        std::vector<uint32_t> tile(kLibraryBlockSize / 4);
        if (!reserve_library_blocks(target, int32_t(item.tiles.size()))) failed = true;
        for (size_t i = 0; !failed && i < item.tiles.size(); ++i) {
            const int32_t block = alloc_library_block(target);
            if (block >= 0) tiles.push_back(block);
            failed = block < 0 || !read_library_tile_block(source, item.tiles[i], tile.data()) ||
                     !write_library_tile_block(target, block, tile.data());
        }
        item.tiles = tiles;
    }
    library_position added;
    if (!failed) {
        if (!top_level) item.flags &= ~kLibraryItemTopLevel;
        const std::vector<uint8_t> bytes = library_item_record_bytes(item);
        added = add_attr_record(target, int32_t(bytes.size()), bytes.data(), kLibraryItemRecordType);
        failed = added.block == -1;
    }
    if (!failed) return added;
    for (const library_position& child : children)
        if (child.block != -1) delete_library_item_at(target, child, false);
    for (int32_t block : tiles)
        free_library_block(target, block);
    if (frisket.block != -1) free_library_attr_record(target, frisket);
    if (thumbnail.block != -1) free_library_attr_record(target, thumbnail);
    return {};
}

} // namespace

bool copy_library_item_record(library_file* source, library_file* target, library_position at,
                              library_position* copied, bool top_level) {
    if (copied) *copied = {};
    if (!source || !target || target->read_only) return false;
    OSType type = 0;
    held_library_record probe(read_library_attr_record(source, at, &type));
    if (!probe.h) return false;
    const library_position added = copy_item_tree(source, target, at, top_level, 0);
    if (added.block == -1) {
        report_error(kItemNotCopiedMessage);
        return false;
    }
    if (top_level) {
        ++target->item_count;
        if (!write_library_header(target)) {
            delete_library_item_at(target, added, false);
            --target->item_count;
            report_error(kItemNotCopiedMessage);
            return false;
        }
    }
    if (copied) *copied = added;
    return true;
}

bool copy_portfolio_item(library_file* source, library_file* target, ConstStringPtr name) {
    if (!source || !target || source == target || !name) return false;
    const library_position at = locate_library_item(source, name);
    if (at.block == -1) return false;
    // The target's own item of that name goes only once the copy is whole, so a failed copy loses nothing.
    library_position copied, old;
    if (!copy_library_item_record(source, target, at, &copied, true)) return false;
    if (!find_named_item(target, name, copied, &old) ||
        (old.block != -1 && !delete_library_item_at(target, old, true))) {
        // Two items of one name would be worse than no copy.
        delete_library_item_at(target, copied, true);
        return false;
    }
    return true;
}

bool rename_portfolio_item(library_file* library, ConstStringPtr old_name, ConstStringPtr new_name) {
    // The name field holds 31 characters: a longer name would run into the fields that follow it.
    if (!library || library->read_only || !old_name || !new_name || new_name[0] > kLibraryItemNameMax)
        return false;
    library_position at;
    held_library_record record(find_library_item(library, old_name, &at));
    library_item_record item;
    if (!record.h || !parse_library_item_record(reinterpret_cast<const uint8_t*>(*record.h),
                                                get_handle_size(record.h), &item))
        return false;
    // Only the name field changes; the rest of the record is written back as it was read.
    auto* bytes = reinterpret_cast<uint8_t*>(*record.h);
    std::memset(bytes + kLibraryItemNameField, 0, 32);
    std::memcpy(bytes + kLibraryItemNameField, new_name, new_name[0] + 1u);
    return rewrite_library_record(library, at.block, at.offset, bytes, get_handle_size(record.h),
                                  kLibraryItemRecordType);
}
