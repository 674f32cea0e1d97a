/*
 * Cuts a selector cell out of an item's stored thumbnail: the middle pixels are copied behind a
 * Rect in a new block, and the thumbnail is freed whether or not that block could be had.
 */
#include "Libraries/library_item_cell.h"

#include <cstring>

#include "Libraries/library_files.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {
constexpr int16_t kCellSide = 30;
} // namespace

pixel_handle library_item_cell(library_file* library, ConstStringPtr name) {
    Handle thumb = get_library_item_thumbnail(library, name);
    if (!thumb) return nullptr;
    const Rect bounds{0, 0, kCellSide, kCellSide};
    Handle cell = NewHandle(pixel_block_bytes(bounds));
    if (cell) {
        std::memcpy(*cell, &bounds, sizeof bounds);
        const auto* in = reinterpret_cast<const uint32_t*>(*thumb);
        auto* out = reinterpret_cast<uint8_t*>(*cell) + sizeof bounds;
        for (int y = 0; y < kCellSide; ++y)
            for (int x = 0; x < kCellSide; ++x) {
                // The two +1 skip the thumbnail's one-pixel border: cell pixel (0, 0) reads
                // in[33], the last one in[990].
                const uint32_t p = in[(y + 1) * kLibraryThumbnailSide + x + 1] & 0x00FFFFFFu;
                std::memcpy(out + (size_t(y) * kCellSide + x) * 4, &p, 4);
            }
    }
    free_handle(thumb);
    return cell;
}
