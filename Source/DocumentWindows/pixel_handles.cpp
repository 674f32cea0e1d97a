/*
 * Keeps images in memory handles: a Rect, then the rows without gaps, as 32-bit pixels or as
 * single bytes. The drawing operations first check through whole_bounds and inside that the block
 * holds what its Rect claims and that the rectangles fit; if not, they change nothing. Rectangles
 * count from the block's top left pixel. The top byte of a pixel is inverse coverage when
 * compositing, 0 for full and 255 for none. One scratch block is shared through g_scratch and lent
 * to one user at a time. Layers, pixmaps, the screen port and a text form of icons are converted
 * from or to these blocks.
 */
#include "DocumentWindows/pixel_handles.h"

#include <algorithm>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "Controls/pixmap32.h"
#include "DrawKit/pixmap.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

// Four 16-bit values, 8 bytes; the pixels start right after them.
constexpr int32_t kHeader = int32_t(sizeof(Rect));
constexpr int32_t kFirstScratchCapacity = 314984;
constexpr int32_t kSmallestScratchCapacity = 10000;
constexpr int32_t kLargestIconSide = 1024;

// The block is made on first use and kept. A capacity reduced for lack of memory stays reduced
// until the state is reset.
struct scratch_state {
    Handle block = nullptr;
    int32_t capacity = kFirstScratchCapacity;
    bool in_use = false;
};
scratch_state g_scratch;

bool memory_for(int64_t bytes) {
    return RIP_instance().GetTileManager().memory_prep(uint64_t(bytes));
}

// The block's Rect when the block holds all of it at element bytes a value.
bool whole_bounds(Handle h, int32_t element, Rect* out) {
    if (!h || !*h || get_handle_size(h) < kHeader) return false;
    Rect r{};
    std::memcpy(&r, *h, sizeof r);
    // Rows and columns are 64-bit, so the size product below cannot overflow. A block of 2 x 3
    // pixels needs 8 + 2 * 3 * 4 = 32 bytes; a larger handle is accepted too.
    const int64_t rows = r.bottom - r.top, columns = r.right - r.left;
    if (rows <= 0 || columns <= 0) return false;
    if (get_handle_size(h) < kHeader + rows * columns * element) return false;
    *out = r;
    return true;
}

// Only the size of bounds matters, not its position: a block with bounds from 10 to 20 takes rows
// 0 to 10. Empty and negative rectangles are refused.
bool inside(const Rect& r, const Rect& bounds) {
    return r.top >= 0 && r.left >= 0 && r.top < r.bottom && r.left < r.right &&
           r.bottom <= bounds.bottom - bounds.top && r.right <= bounds.right - bounds.left;
}

// Runs f(source pixel, destination pixel) over two rectangles of the same size inside their blocks.
template <typename T, typename F>
void pair_rects(Handle source, const Rect& from, Handle destination, const Rect& to, F f) {
    // Everything is checked before the first write, so a mismatch leaves the destination
    // untouched. Pixels are visited top to bottom and left to right; where both rectangles overlap
    // in one block, later reads see earlier writes.
    Rect sb{}, db{};
    if (!whole_bounds(source, sizeof(T), &sb) || !whole_bounds(destination, sizeof(T), &db)) return;
    if (!inside(from, sb) || !inside(to, db)) return;
    if (from.bottom - from.top != to.bottom - to.top || from.right - from.left != to.right - to.left) return;
    const int sw = sb.right - sb.left, dw = db.right - db.left;
    const auto* s = reinterpret_cast<const T*>(*source + kHeader);
    auto* d = reinterpret_cast<T*>(*destination + kHeader);
    for (int y = 0; y < from.bottom - from.top; ++y)
        for (int x = 0; x < from.right - from.left; ++x)
            f(s[(from.top + y) * sw + from.left + x], d[(to.top + y) * dw + to.left + x]);
}

uint32_t channel(uint32_t p, int shift) {
    return (p >> shift) & 0xFF;
}

// Each colour channel of d mixed toward s with a 15-bit weight; the top byte 0.
uint32_t mix(uint32_t s, uint32_t d, int32_t w15) {
    uint32_t out = 0;
    for (int shift : {16, 8, 0}) {
        const int32_t sd = int32_t(channel(s, shift)), dd = int32_t(channel(d, shift));
        // 0x4000 is half of the 15-bit unit and rounds the result. From 100 toward 200 at weight
        // 0x4000: 100 * 16384 + 16384 = 1654784, shifted to 50, gives 150. Weight 0x7FFF gives the
        // source value exactly.
        const int32_t v = dd + (((sd - dd) * w15 + 0x4000) >> 15);
        out |= uint32_t(std::clamp(v, 0, 255)) << shift;
    }
    return out;
}

// Turns inverse coverage into a 15-bit weight: top byte 0 gives 255 * 257 >> 1 = 0x7FFF, 127 gives
// 16448 and 255 gives 0.
int32_t coverage_weight(uint32_t p) {
    return ((255 - int32_t(p >> 24)) * 257) >> 1;
}

// A hexadecimal or decimal number read from the stream; false on a stream error.
template <typename T> bool read_value(std::istream& in, T* out) {
    long long v = 0;
    in >> v;
    if (in.fail() || in.bad()) return false;
    *out = static_cast<T>(v);
    return true;
}

} // namespace

// Only the Rect is written, so the caller has to fill the pixels before reading them. The caller
// owns the handle.
pixel_handle new_pixel_handle(int16_t height, int16_t width) {
    const Rect r{0, 0, height, width};
    const int32_t bytes = pixel_block_bytes(r);
    if (bytes <= 0) return nullptr;
    if (!memory_for(bytes)) return nullptr;
    Handle h = NewHandle(bytes);
    prepare_desired_memory();
    if (!h) return nullptr;
    std::memcpy(*h, &r, sizeof r);
    return h;
}

// Unlike new_pixel_handle, the values start at zero. The largest 16-bit sides still give a size
// that fits in 32 bits.
Handle new_byte_handle(int16_t height, int16_t width) {
    if (height <= 0 || width <= 0) return nullptr;
    const int32_t bytes = kHeader + int32_t(height) * width;
    if (!memory_for(bytes)) return nullptr;
    Handle h = NewHandleClear(bytes);
    prepare_desired_memory();
    if (!h) return nullptr;
    const Rect r{0, 0, height, width};
    std::memcpy(*h, &r, sizeof r);
    return h;
}

// Returns the handle itself when the size already matches, so a caller must compare the two before
// freeing the result. Otherwise the original stays and a new block is returned.
pixel_handle scale_pixel_handle(pixel_handle handle, int16_t height, int16_t width) {
    Rect from{};
    if (!pixel_block_bounds(handle, &from)) return nullptr;
    const int rows = from.bottom - from.top, columns = from.right - from.left;
    if (rows == height && columns == width) return handle;
    pixel_handle out = new_pixel_handle(height, width);
    if (!out) return nullptr;
    const auto* src = reinterpret_cast<const uint32_t*>(*handle + 8);
    auto* dst = reinterpret_cast<uint32_t*>(*out + 8);
    // Whole-number division picks the source pixel: going from 2 rows to 4, rows 0 and 1 read row
    // 0, and rows 2 and 3 read row 1.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            dst[y * width + x] = src[(y * rows / height) * columns + x * columns / width];
    return out;
}

// Copies the raw bytes whatever they hold, so it works for pixel and byte blocks alike, Rect
// included.
Handle duplicate_handle(Handle handle) {
    if (!handle || !*handle) return nullptr;
    const int32_t size = get_handle_size(handle);
    if (!memory_for(size)) return nullptr;
    Handle copy = NewHandle(size);
    if (!copy) return nullptr;
    std::memcpy(*copy, *handle, size_t(size));
    return copy;
}

// Lends the shared block with a new Rect; its pixels still hold what the last user left. It goes
// back through release_scratch_pixel_handle and must not be freed by the borrower. Null while it
// is lent out or when the size does not fit: at the first capacity 200 x 300 needs 240008 bytes
// and fits, 300 x 300 needs 360008 and does not.
pixel_handle get_scratch_pixel_handle(int16_t height, int16_t width) {
    if (g_scratch.in_use || height <= 0 || width <= 0) return nullptr;
    const int64_t wanted = int64_t(height) * width * 4 + kHeader;
    if (wanted > g_scratch.capacity) return nullptr;
    if (!g_scratch.block) {
        for (;;) {
            prepare_desired_memory();
            if (memory_for(g_scratch.capacity)) g_scratch.block = NewHandle(g_scratch.capacity);
            if (g_scratch.block) break;
            // Each failure halves the capacity: 314984, 157492, 78746, 39373, 19686, 9843. The
            // last is still tried, and then the call gives up.
            if (g_scratch.capacity < kSmallestScratchCapacity) return nullptr;
            g_scratch.capacity /= 2;
        }
        prepare_desired_memory();
        // Checked again because the capacity may have shrunk in the loop. The smaller block is
        // kept for later requests.
        if (wanted > g_scratch.capacity) return nullptr;
    }
    g_scratch.in_use = true;
    const Rect r{0, 0, height, width};
    std::memcpy(*g_scratch.block, &r, sizeof r);
    return g_scratch.block;
}

// Only ends the loan; the memory stays for the next user.
void release_scratch_pixel_handle() {
    g_scratch.in_use = false;
}

// Frees the block and restores the first capacity, so a handle still on loan is no longer valid
// afterwards.
void reset_scratch_pixel_handle_for_testing() {
    free_handle(g_scratch.block);
    g_scratch = scratch_state{};
}

int32_t scratch_pixel_handle_capacity() {
    return g_scratch.capacity;
}

void get_pixel_handle_rect(pixel_handle handle, Rect* out) {
    if (!out) return;
    if (!pixel_block_bounds(handle, out)) *out = Rect{0, 0, 0, 0};
}

// Copies all 32 bits, top byte included.
void copy_pixel_handle_rect(pixel_handle source, const Rect& from, pixel_handle destination, const Rect& to) {
    pair_rects<uint32_t>(source, from, destination, to, [](uint32_t s, uint32_t& d) { d = s; });
}

void copy_byte_handle_rect(Handle source, const Rect& from, Handle destination, const Rect& to) {
    pair_rects<uint8_t>(source, from, destination, to, [](uint8_t s, uint8_t& d) { d = s; });
}

void blend_pixel_handle_rect(pixel_handle source, const Rect& from, pixel_handle destination, const Rect& to,
                             uint16_t weight) {
    // The 16-bit weight is halved to the 15 bits mix takes: 0x8000 becomes 0x4000, an even mix,
    // and 0xFFFF becomes 0x7FFF, the source colour. The top byte of the result is 0.
    pair_rects<uint32_t>(source, from, destination, to,
                         [weight](uint32_t s, uint32_t& d) { d = mix(s, d, weight >> 1); });
}

void composite_pixel_handle_rect(pixel_handle source, const Rect& from, pixel_handle destination,
                                 const Rect& to) {
    pair_rects<uint32_t>(source, from, destination, to, [](uint32_t s, uint32_t& d) {
        // Full coverage copies the source and no coverage leaves the destination as it is, top
        // byte included; only values in between are mixed.
        const uint32_t top = s >> 24;
        if (top == 0)
            d = s;
        else if (top != 0xFF)
            d = mix(s, d, coverage_weight(s));
    });
}

void composite_pixel_handle_rect_opacity(pixel_handle source, const Rect& from, pixel_handle destination,
                                         const Rect& to, uint16_t opacity) {
    pair_rects<uint32_t>(source, from, destination, to, [opacity](uint32_t s, uint32_t& d) {
        if ((s >> 24) == 0xFF) return;
        // Opacity scales the coverage weight: 0x8000 on a fully covered pixel gives 32767 * 32768
        // >> 16 = 16383, about half.
        d = mix(s, d, int32_t((int64_t(opacity) * coverage_weight(s)) >> 16));
    });
}

void darken_by_mask_handle(Handle mask, const Rect& from, pixel_handle destination, const Rect& to,
                           uint16_t strength) {
    // The checks of pair_rects are repeated here because the mask has one byte a value and the
    // destination four.
    Rect mb{}, db{};
    if (!whole_bounds(mask, 1, &mb) || !whole_bounds(destination, 4, &db)) return;
    if (!inside(from, mb) || !inside(to, db)) return;
    if (from.bottom - from.top != to.bottom - to.top || from.right - from.left != to.right - to.left) return;
    const int mw = mb.right - mb.left, dw = db.right - db.left;
    const auto* m = reinterpret_cast<const uint8_t*>(*mask + kHeader);
    auto* d = reinterpret_cast<uint32_t*>(*destination + kHeader);
    for (int y = 0; y < from.bottom - from.top; ++y)
        for (int x = 0; x < from.right - from.left; ++x) {
            const int32_t t = m[(from.top + y) * mw + from.left + x];
            if (t == 255) continue;
            // Mask 0 darkens most, and 255 was skipped above with its pixel unchanged. With mask 0
            // and strength 0x8000, v is 32767 - 16383 = 16384, so a channel of 200 becomes 100. At
            // strength 0xFFFF v is 1 and the channels round to 0.
            const int32_t v = 0x7FFF - int32_t((int64_t(strength) * (((255 - t) * 257) >> 1)) >> 16);
            uint32_t& p = d[(to.top + y) * dw + to.left + x];
            uint32_t out = 0;
            for (int shift : {16, 8, 0})
                out |= ((channel(p, shift) * uint32_t(v) + 0x4000) >> 15) << shift;
            // The top byte of a darkened pixel becomes 0, as out collects only the three colour
            // channels.
            p = out;
        }
}

// The value replaces all 32 bits, so it has to carry the wanted top byte as well.
void fill_pixel_handle_rect(pixel_handle handle, const Rect& r, uint32_t value) {
    Rect b{};
    if (!whole_bounds(handle, 4, &b) || !inside(r, b)) return;
    const int w = b.right - b.left;
    auto* p = reinterpret_cast<uint32_t*>(*handle + kHeader);
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(p + y * w + r.left, p + y * w + r.right, value);
}

void tint_pixel_handle_rect(pixel_handle handle, const Rect& r, uint32_t color, uint16_t weight) {
    Rect b{};
    if (!whole_bounds(handle, 4, &b) || !inside(r, b)) return;
    const int w = b.right - b.left;
    auto* p = reinterpret_cast<uint32_t*>(*handle + kHeader);
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) {
            uint32_t& px = p[y * w + x];
            // The top byte is carried over; tinting changes only the colour.
            uint32_t out = px & 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const int32_t k = int32_t(channel(color, shift)), v = int32_t(channel(px, shift));
                // The weight counts in 65536ths: 100 toward 200 at 0x8000 gives 150. The result
                // lies between the two values, so no clamp is needed.
                out |= uint32_t(v + ((int32_t(weight) * (k - v)) >> 16)) << shift;
            }
            px = out;
        }
}

// Repeats a byte pattern over the whole block. Negative offsets are refused because the plain
// remainder below would then index before the pattern.
void tile_grey_pattern(pixel_handle handle, int16_t offset_h, int16_t offset_v, Handle pattern) {
    Rect b{}, pb{};
    if (!whole_bounds(handle, 4, &b) || !whole_bounds(pattern, 1, &pb) || offset_h < 0 || offset_v < 0)
        return;
    const int w = b.right - b.left, h = b.bottom - b.top;
    const int pw = pb.right - pb.left, ph = pb.bottom - pb.top;
    auto* p = reinterpret_cast<uint32_t*>(*handle + kHeader);
    const auto* pat = reinterpret_cast<const uint8_t*>(*pattern + kHeader);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The offsets shift the start within the pattern. Multiplying by 0x010101 puts the
            // byte in each colour channel: 0x80 becomes 0x808080.
            const uint32_t n = pat[((y + offset_v) % ph) * pw + (x + offset_h) % pw];
            p[y * w + x] = (p[y * w + x] & 0xFF000000u) | n * 0x010101u;
        }
}

void tile_pixel_pattern(pixel_handle handle, int16_t offset_h, int16_t offset_v, pixel_handle pattern) {
    Rect b{}, pb{};
    if (!whole_bounds(handle, 4, &b) || !whole_bounds(pattern, 4, &pb)) return;
    const int w = b.right - b.left, h = b.bottom - b.top;
    const int pw = pb.right - pb.left, ph = pb.bottom - pb.top;
    auto* p = reinterpret_cast<uint32_t*>(*handle + kHeader);
    const auto* pat = reinterpret_cast<const uint32_t*>(*pattern + kHeader);
    // Brings negative offsets into range, which % alone does not: for -1 and 4 the remainder -1
    // becomes 3.
    auto wrap = [](int a, int n) { return ((a % n) + n) % n; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pat[wrap(y + offset_v, ph) * pw + wrap(x + offset_h, pw)];
            p[y * w + x] = (p[y * w + x] & 0xFF000000u) | (c & 0xFFFFFF);
        }
}

namespace {

// Reads the picture's image under its bounds row by row into rows of width pixels; false without a plane.
template <typename F> bool read_layer_rows(picture* pic, F keep_row) {
    IPictureDatabase* db = pic ? slot_database(pic->image_plane) : nullptr;
    if (!db) return false;
    // The bounds and the picture's origin share one coordinate system; subtracting the origin
    // below gives positions in the plane.
    const Rect& b = pic->bounds;
    const int16_t width = int16_t(b.right - b.left);
    // One buffer serves all rows, so keep_row has to copy what it needs before returning.
    std::vector<uint32_t> row(size_t(std::max<int16_t>(width, 1)));
    for (int16_t i = 0; i < b.bottom - b.top; ++i) {
        // Parts of the bounds the plane does not reach read as its fill value, never past its tiles.
        db->pb_get_extended(int16_t(b.top + i - pic->origin_v), int16_t(b.left - pic->origin_h), width,
                            row.data());
        keep_row(i, row.data(), width);
    }
    return true;
}

} // namespace

// The result's Rect starts at 0, 0 whatever the position of the layer's bounds. Each row is copied
// in full, which new_pixel_handle requires as it leaves the pixels unset.
pixel_handle layer_to_pixel_handle(picture* pic) {
    if (!pic || !slot_database(pic->image_plane)) return nullptr;
    const Rect& b = pic->bounds;
    pixel_handle out = new_pixel_handle(int16_t(b.bottom - b.top), int16_t(b.right - b.left));
    if (!out) return nullptr;
    read_layer_rows(pic, [&](int16_t i, const uint32_t* row, int16_t width) {
        std::memcpy(*out + kHeader + size_t(i) * size_t(width) * 4, row, size_t(width) * 4);
    });
    return out;
}

// Stores the top byte as it is, so 0 still means full coverage. That suits darken_by_mask_handle,
// where 0 darkens most.
Handle layer_coverage_to_byte_handle(picture* pic) {
    if (!pic || !slot_database(pic->image_plane)) return nullptr;
    const Rect& b = pic->bounds;
    Handle out = new_byte_handle(int16_t(b.bottom - b.top), int16_t(b.right - b.left));
    if (!out) return nullptr;
    read_layer_rows(pic, [&](int16_t i, const uint32_t* row, int16_t width) {
        auto* bytes = reinterpret_cast<uint8_t*>(*out + kHeader) + size_t(i) * size_t(width);
        for (int16_t x = 0; x < width; ++x)
            bytes[x] = uint8_t(row[x] >> 24);
    });
    return out;
}

void pixel_handle_to_pixmap(pixel_handle handle, CPixmap* out) {
    if (!out) return;
    Rect bounds{};
    if (!whole_bounds(handle, 4, &bounds)) {
        // An unusable handle is reported through valid, since the function returns nothing.
        out->valid = 0;
        return;
    }
    out->DescribePixels(*handle + kHeader, bounds.right - bounds.left, bounds.bottom - bounds.top, 32);
}

// The map is given an address inside the handle's block and no pixel memory is allocated here, so
// the handle has to stay in place while the map is used.
pixmap32* pixel_handle_to_pixmap32(pixel_handle handle) {
    Rect bounds{};
    if (!whole_bounds(handle, 4, &bounds)) return nullptr;
    pixmap32* map = new_pixmap32_header();
    if (!map) return nullptr;
    set_pixmap32_data(map, int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left),
                      reinterpret_cast<uint32_t*>(*handle + kHeader));
    return map;
}

void draw_pixel_handle(pixel_handle handle, const Rect& destination) {
    Rect bounds{};
    if (!whole_bounds(handle, 4, &bounds)) return;
    const int16_t rows = int16_t(destination.bottom - destination.top);
    const int16_t columns = int16_t(destination.right - destination.left);
    if (rows <= 0 || columns <= 0) return;
    pixel_handle shown = scale_pixel_handle(handle, rows, columns);
    if (!shown) return;
    copy_pixels_to_port(reinterpret_cast<const uint32_t*>(*shown + kHeader), rows, columns, destination.left,
                        destination.top);
    // Only a scaled copy is freed; at matching size shown is the caller's own handle.
    if (shown != handle) free_handle(shown);
}

void draw_pixel_handle_masked(pixel_handle handle, const Rect& destination, Handle mask, bool free_mask) {
    Rect bounds{}, mask_bounds{};
    const bool drawable = whole_bounds(handle, 4, &bounds) && destination.bottom > destination.top &&
                          destination.right > destination.left;
    // Nothing is scaled here: the block is drawn at its own size, and the destination supplies
    // only the top left corner once it is known not to be empty.
    const int16_t rows = int16_t(bounds.bottom - bounds.top), columns = int16_t(bounds.right - bounds.left);
    const auto* pixels = drawable ? reinterpret_cast<const uint32_t*>(*handle + kHeader) : nullptr;
    if (mask == nullptr) {
        if (drawable) copy_pixels_to_port(pixels, rows, columns, destination.left, destination.top);
        return;
    }
    // The mask is read over the handle's bounds: one of another size is not used.
    if (drawable && whole_bounds(mask, 1, &mask_bounds) && mask_bounds.bottom - mask_bounds.top == rows &&
        mask_bounds.right - mask_bounds.left == columns)
        copy_masked_pixels_to_port(pixels, reinterpret_cast<const uint8_t*>(*mask + kHeader), rows, columns,
                                   destination.left, destination.top);
    // With free_mask the mask is released even when nothing was drawn, so the caller must not use
    // it afterwards.
    if (free_mask) free_handle(mask);
}

// Writes a tag line, the block's size, then top, bottom, left and right, an order that differs
// from the Rect in memory, and last the pixels in hexadecimal. read_icon_text expects this order.
// For 2 x 3 pixels the size line says 32.
void write_icon_text(pixel_handle handle, std::ostream& out) {
    Rect b{};
    if (!pixel_block_bounds(handle, &b)) {
        out << "No Icon\n";
        return;
    }
    const int32_t count = int32_t(b.bottom - b.top) * (b.right - b.left);
    out << "Has Icon\n"
        << (count * 4 + kHeader) << "\n"
        << b.top << "\n"
        << b.bottom << "\n"
        << b.left << "\n"
        << b.right << "\n";
    const auto* p = reinterpret_cast<const uint32_t*>(*handle + kHeader);
    out << std::hex;
    for (int32_t i = 0; i < count; ++i) {
        out << p[i];
        // Ten values a line; the last value also ends its line, so following text starts on a new
        // one.
        out << ((i % 10 == 9 || i == count - 1) ? '\n' : ' ');
    }
    out << std::dec;
}

pixel_handle read_icon_text(std::istream& in) {
    std::string line;
    if (!std::getline(in, line)) return nullptr;
    // The "No Icon" line ends here with null, the same result as for a stream that cannot be read.
    if (line.compare(0, 8, "Has Icon") != 0) return nullptr;
    int32_t size = 0;
    Rect b{};
    if (!read_value(in, &size) || !read_value(in, &b.top) || !read_value(in, &b.bottom) ||
        !read_value(in, &b.left) || !read_value(in, &b.right))
        return nullptr;
    // The stored numbers are checked before anything is made: a size read from the file is trusted only
    // when it is exactly what the bounds need, and the bounds only within a sensible icon size.
    const int32_t height = b.bottom - b.top, width = b.right - b.left;
    if (b.top != 0 || b.left != 0 || height <= 0 || width <= 0 || height > kLargestIconSide ||
        width > kLargestIconSide)
        return nullptr;
    // A 32 x 32 icon has to state 4 * 32 * 32 + 8 = 4104 bytes.
    if (size != 4 * height * width + kHeader) return nullptr;
    if (!memory_for(size)) return nullptr;
    Handle h = NewHandle(size);
    if (!h) return nullptr;
    std::memcpy(*h, &b, sizeof b);
    auto* p = reinterpret_cast<uint32_t*>(*h + kHeader);
    in >> std::hex;
    for (int32_t i = 0; i < height * width; ++i) {
        unsigned long long v = 0;
        in >> v;
        // A value that is missing, malformed or wider than 32 bits drops the whole icon. The
        // stream goes back to decimal on this path too, or later numbers would be read as
        // hexadecimal.
        if (in.fail() || in.bad() || v > 0xFFFFFFFFull) {
            in >> std::dec;
            free_handle(h);
            return nullptr;
        }
        p[i] = uint32_t(v);
    }
    in >> std::dec;
    // Takes the rest of the last pixel line, so the next reader starts on a fresh line.
    std::getline(in, line);
    prepare_desired_memory();
    return h;
}
