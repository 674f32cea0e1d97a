/*
 * Fills the display slots around the current frame and answers what the palette shows of them.
 * Assigning binds the canvas to the current slot and the onion pictures to the others; loading
 * then reads a frame into each bound picture and samples its thumbnail. Slots must therefore be
 * assigned before they are loaded, and again whenever current_slot changes. Onion pictures are
 * dimmed for tracing paper after sampling.
 */
#include "FileFormats/frame_stack_slots.h"

#include <cstdio>
#include <vector>

#include "DocumentWindows/tracing_paper.h"
#include "FileFormats/frame_stack_operations.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

constexpr uint32_t kNoFrameThumbnail = 0xFFFFFFFFu;

// Writes one prepared row to every line of the picture; a null picture, or one without a database,
// is passed over.
void fill_picture(picture* pic, uint32_t value) {
    IPictureDatabase* db = pic ? slot_database(pic->image_plane) : nullptr;
    if (!db) return;
    std::vector<uint32_t> row(size_t(pic->width), value);
    for (int16_t v = 0; v < pic->height; ++v)
        db->pb_put(v, 0, pic->width, row.data());
}

void dim_picture(picture* pic, int16_t layers) {
    IPictureDatabase* db = pic ? slot_database(pic->image_plane) : nullptr;
    if (!db) return;
    std::vector<uint32_t> row(static_cast<size_t>(pic->width));
    for (int16_t v = 0; v < pic->height; ++v) {
        db->pb_get(v, 0, pic->width, row.data());
        dim_onion_row(layers, row.data(), pic->width);
        db->pb_put(v, 0, pic->width, row.data());
    }
}

void clear_thumbnail(frame_stack* stack, int16_t slot) {
    Handle block = stack->slots[slot].thumbnail;
    if (!block) return;
    auto* pixels = reinterpret_cast<uint32_t*>(*block);
    const int32_t n = int32_t(stack->thumbnail_height) * stack->thumbnail_width;
    for (int32_t i = 0; i < n; ++i)
        pixels[i] = kNoFrameThumbnail;
}

// The picture row that thumbnail row (or column) j samples: a 16.16 step from the middle of the first.
// A frame smaller than its thumbnail is enlarged, and there the half step would reach one past the last
// row, so the index stops at the last one.
int32_t sample_index(int32_t j, int32_t size, int32_t thumbnail_size) {
    const int64_t q = int64_t(size) * 65536 / thumbnail_size;
    // Enlarging 3 rows to 6, the step is 32768, and j = 5 gives 196608 >> 16 = 3, one past the
    // last row; the next line brings it back to 2.
    const int32_t index = int32_t((32768 + j * q) >> 16);
    return index < size ? index : size - 1;
}

} // namespace

uint32_t onion_fill_value(int16_t layers) {
    // The fills match what dim_onion_row makes of white: 255 / 4 = 0x3F, 255 / 6 = 0x2A and 255 /
    // 8 = 0x1F. With 2 layers nothing is dimmed and the fill stays white.
    switch (layers) {
    case 3:
        return 0x3F3F3F3Fu;
    case 4:
        return 0x2A2A2A2Au;
    case 5:
        return 0x1F1F1F1Fu;
    default:
        return 0xFFFFFFFFu;
    }
}

// Pixels: 32-bit top byte, red, green, blue; every byte is dimmed alike except with 4 layers.
void dim_onion_row(int16_t layers, uint32_t* row, int32_t count) {
    // Shifting the whole word moves low bits of one byte into the top of the next, and the mask
    // removes them: 0x100 >> 2 is 0x40, which must become 0.
    switch (layers) {
    case 3:
        for (int32_t i = 0; i < count; ++i)
            row[i] = (row[i] >> 2) & 0x3F3F3F3Fu;
        break;
    case 4:
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t p = row[i];
            // Six is no power of two, so each colour is divided by itself; the top byte comes out
            // 0.
            row[i] = (((p >> 16) & 0xFF) / 6) << 16 | (((p >> 8) & 0xFF) / 6) << 8 | (p & 0xFF) / 6;
        }
        break;
    case 5:
        for (int32_t i = 0; i < count; ++i)
            row[i] = (row[i] >> 3) & 0x1F1F1F1Fu;
        break;
    default:
        break;
    }
}

void make_slot_thumbnail(frame_stack* stack, int16_t slot) {
    Handle block = stack->slots[slot].thumbnail;
    picture* pic = stack->slots[slot].shown;
    IPictureDatabase* db = pic ? slot_database(pic->image_plane) : nullptr;
    // A slot lacking a thumbnail block or a readable picture keeps what it had.
    if (!block || !db) return;
    const int32_t th = stack->thumbnail_height, tw = stack->thumbnail_width;
    const int16_t height = stack->header.height, width = stack->header.width;
    auto* out = reinterpret_cast<uint32_t*>(*block);
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int32_t j = 0; j < th; ++j) {
        db->pb_get(int16_t(sample_index(j, height, th)), 0, width, row.data());
        for (int32_t i = 0; i < tw; ++i)
            out[j * tw + i] = row[size_t(sample_index(i, width, tw))];
    }
}

// Needs one onion picture fewer than there are layers. next_onion advances on the other slots
// only: with 3 layers and current slot 1, slots 0 and 2 take onion pictures 0 and 1.
void assign_frame_slots(frame_stack* stack) {
    int16_t next_onion = 0;
    const uint32_t fill = onion_fill_value(stack->layers);
    for (int16_t k = 0; k < stack->layers; ++k) {
        if (k == int16_t(stack->current_slot)) {
            stack->slots[k].shown = stack->document;
            make_slot_thumbnail(stack, k);
            continue;
        }
        picture* onion = stack->onion[next_onion++];
        stack->slots[k].shown = onion;
        fill_picture(onion, fill);
        clear_thumbnail(stack, k);
    }
}

// With index 5 and current slot 1 of 3, the slots get frames 4, 5 and 6. The pictures must already
// be bound by assign_frame_slots.
void load_frame_slots(frame_stack* stack, int32_t index, bool fill) {
    stack->current_frame = int16_t(index);
    const int32_t count = stack->header.frame_count;
    const int16_t s = int16_t(stack->current_slot);
    for (int16_t k = 0; k < stack->layers; ++k) {
        const int32_t n = index + k - s;
        picture* shown = stack->slots[k].shown;
        if (k == s) {
            canvas* c = stack->document;
            // An index equal to count is the place past the last frame. There the canvas is filled
            // with the paper colour if both fill and fill_new_frames ask for it; otherwise it
            // keeps its pixels.
            if (index < count)
                read_frame(stack, index, c);
            else if (index == count && fill && stack->fill_new_frames)
                fill_picture(c, c->paper_color | 0xFF000000u);
            make_slot_thumbnail(stack, k);
            continue;
        }
        // A frame that cannot be read is shown like one that does not exist.
        if (n < 0 || n >= count || !read_frame(stack, n, shown)) {
            fill_picture(shown, onion_fill_value(stack->layers));
            clear_thumbnail(stack, k);
            continue;
        }
        // Sampled before the dimming, so thumbnails keep full brightness while tracing paper is
        // on.
        make_slot_thumbnail(stack, k);
        if (tracing_paper_on) dim_picture(shown, stack->layers);
    }
}

int32_t frame_count_shown(const frame_stack* stack) {
    const int32_t count = stack->header.frame_count;
    return count + (stack->current_frame == count ? 1 : 0);
}

void frame_slot_label(const frame_stack* stack, int16_t slot, unsigned char* out) {
    const int32_t n = stack->current_frame + slot - int16_t(stack->current_slot);
    const int32_t count = stack->header.frame_count;
    // The place past the end gets a number only while it is current: with 10 frames and
    // current_frame 10, its slot reads 11.
    if ((n >= 0 && n < count) || (n == count && n == stack->current_frame)) {
        // A Pascal string: the length goes in out[0], and the limit of 15, terminator included,
        // keeps the text within the 16 bytes.
        out[0] = uint8_t(std::snprintf(reinterpret_cast<char*>(out + 1), 15, "%d", int(n + 1)));
        return;
    }
    out[0] = 3;
    out[1] = out[2] = out[3] = '-';
}

bool choose_frame_slot(frame_stack* stack, int16_t slot) {
    if (!stack || slot < 0 || slot >= stack->layers) return false;
    // Worked out from the old current_slot, so it must come before the change below. With frame 5
    // in slot 1, a click on slot 2 gives 6; loading 6 around slot 2 shows 4, 5 and 6 again, as
    // before.
    const int32_t n = stack->current_frame + slot - int16_t(stack->current_slot);
    if (n < 0 || n >= stack->header.frame_count) return false;
    stack->current_slot = uint16_t(slot);
    assign_frame_slots(stack);
    return go_to_frame(stack, n, false);
}
