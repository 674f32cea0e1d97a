#include "DrawKit/pixmap.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

#include "Base/fixed_point.h"
#include "DrawKit/kit_arithmetic.h"
#include "DrawKit/kit_memory.h"

namespace {

// b - a in 16 bits, as the map's sizes are taken from rectangle coordinates; the subtraction wraps
// instead of overflowing.
int32_t difference16(int32_t a, int32_t b) {
    return static_cast<int16_t>(static_cast<uint32_t>(b) - static_cast<uint32_t>(a));
}

} // namespace

CPixmap::CPixmap(const LongRect& r, PixelDepth bits)
    : width(difference16(r.left, r.right)), height(std::abs(difference16(r.top, r.bottom))),
      bits_per_pixel(bits), depth(bits), bytes_per_pixel(bits / 8), top_down(1), valid(1), owns_data(1) {
    row_bytes = width * bytes_per_pixel;
    DeriveRowFields(depth);
    // A negative width gives a size no block can have, so such a map ends like a refused one: no data.
    const int64_t n = int64_t{row_bytes} * height;
    data = n >= 0 && n <= int64_t{UINT32_MAX} ? kit_alloc_block(static_cast<uint32_t>(n)) : nullptr;
}

CPixmap::CPixmap(const CPixmap* source) {
    if (source == nullptr || !source->valid) return;
    data = source->data;
    row_bytes = source->row_bytes;
    width = source->width;
    height = std::abs(source->height);
    bits_per_pixel = source->bits_per_pixel;
    depth = source->depth;
    bytes_per_pixel = source->bytes_per_pixel;
    top_down = source->top_down ? 1 : 0;
    reserved = source->reserved;
    reserved2 = source->reserved2;
    DeriveRowFields(depth);
    valid = 1;
}

CPixmap::~CPixmap() {
    if (valid && owns_data && data != nullptr) kit_free_block(data);
}

void CPixmap::DeriveRowFields(int32_t depth_for_step) {
    row_span = width * bytes_per_pixel;
    row_skip = row_bytes - row_span;
    if (depth_for_step == 0) {
        row_step = 0;
        row_step_less_span = 0;
    } else {
        row_step = top_down ? row_bytes : -row_bytes;
        row_step_less_span = row_step - row_span;
    }
}

void CPixmap::DescribePixels(void* pixels, int32_t w, int32_t h, int32_t bits) {
    // Describing other pixels over an owned block would lose the block.
    assert(!(valid && owns_data && data != nullptr));
    data = pixels;
    width = w;
    height = h;
    bits_per_pixel = bits;
    depth = bits;
    bytes_per_pixel = bits / 8;
    row_bytes = w * bytes_per_pixel;
    top_down = 1;
    DeriveRowFields(depth);
    reserved = 0;
    reserved2 = 0;
    valid = 1;
    owns_data = 0;
}

void CPixmap::SubPixmap(const LongRect& origin, const LongRect& rect, CPixmap& out) const {
    // A view written over an owning map would lose its block.
    assert(!(out.valid && out.owns_data && out.data != nullptr));
    out.valid = 0;
    LongRect r = rect;
    r -= FixedPoint{origin.left, origin.top}; // an empty rectangle stays where it is
    const bool empty = r.right < r.left || r.bottom < r.top;
    // Bottom-up rows: the view's bottom row comes first in memory.
    const int32_t first_memory_row = top_down ? r.top : height - r.bottom;
    out.data = static_cast<uint8_t*>(data) + static_cast<intptr_t>(r.left) * bytes_per_pixel +
               static_cast<intptr_t>(first_memory_row) * row_bytes;
    out.width = empty ? 0 : difference16(r.left, r.right);
    out.height = empty ? 0 : std::abs(difference16(r.top, r.bottom));
    out.row_bytes = row_bytes;
    out.bytes_per_pixel = bytes_per_pixel;
    out.top_down = top_down ? 1 : 0;
    out.bits_per_pixel = bits_per_pixel;
    out.depth = bits_per_pixel;
    out.DeriveRowFields(bits_per_pixel);
    out.reserved = 0;
    out.valid = 1;
    out.owns_data = 0;
}

void CPixmap::Fill(uint32_t value) {
    if (data == nullptr || width <= 0) return;
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = Row(y);
        switch (bytes_per_pixel) {
        case 1:
            std::memset(row, static_cast<uint8_t>(value), static_cast<size_t>(width));
            break;
        case 2: {
            const auto v = static_cast<uint16_t>(value);
            for (int32_t x = 0; x < width; ++x)
                std::memcpy(row + 2 * x, &v, 2);
            break;
        }
        case 4:
            fill_words32(reinterpret_cast<uint32_t*>(row), static_cast<uint16_t>(width), value);
            break;
        default:
            return;
        }
    }
}

bool CPixmap::Overlaps(const CPixmap& other) const {
    if (row_step != other.row_step) return false;
    // Stretches are half-open [lowest row start, highest row end); a map of no rows or no pixels has none.
    auto stretch_end = [](const CPixmap& m) {
        return reinterpret_cast<intptr_t>(m.data) + static_cast<intptr_t>(m.height - 1) * m.row_bytes +
               m.row_span;
    };
    const intptr_t low = reinterpret_cast<intptr_t>(data), other_low = reinterpret_cast<intptr_t>(other.data);
    return low < stretch_end(other) && other_low < stretch_end(*this) && low < stretch_end(*this) &&
           other_low < stretch_end(other);
}

void CPixmap::CopyTo(CPixmap& other) const {
    if (height <= 0 || row_span <= 0) return;
    // Rows go in memory order, away from the side the copy writes into, as a block move would: when this
    // map lies below other in memory the highest row goes first. Within a row memmove does the same.
    const bool backward = Overlaps(other) && data < other.data;
    const bool ascending_y = (row_step >= 0) != backward;
    for (int32_t i = 0; i < height; ++i) {
        const int32_t y = ascending_y ? i : height - 1 - i;
        std::memmove(other.Row(y), Row(y), static_cast<size_t>(row_span));
    }
}
