/*
 * Holds, copies, samples and streams a paint, either one colour or a block of 32-bit pixels stored
 * row after row without padding. The block has one owner: alloc_paint_pixels makes it and
 * free_paint_pixels releases it and clears the pointer. Sampling chooses by kind, and the row
 * sampler passes its points on to the same function. A caller sizes its buffer with
 * paint_source_stream_size before write_paint_source fills it.
 */
#include "Shapes/paint_source.h"

#include <algorithm>

#include "Base/byte_fields.h"
#include "Controls/free_memory.h"
#include "Platform/Tollix/tollix_allocator.h"

namespace {

int64_t map_width(const Rect& r) {
    return int64_t{r.right} - r.left;
}

int64_t map_height(const Rect& r) {
    return int64_t{r.bottom} - r.top;
}

// An inverted rectangle counts 0; without the test, two negative sides would multiply to a
// positive count.
int64_t pixel_count(const Rect& r) {
    const int64_t w = map_width(r), h = map_height(r);
    return w > 0 && h > 0 ? w * h : 0;
}

// A pixel map a source can hold: some width and height, its stream size within 31 bits.
bool holdable(const Rect& r) {
    return map_width(r) > 0 && map_height(r) > 0 && pixel_count(r) <= kMaxPaintPixels;
}

// The stream's fields are big-endian; each call moves the pointer past its field.
void put16(uint8_t*& p, int16_t v) {
    be_put16(p, static_cast<uint16_t>(v));
    p += 2;
}

void put32(uint8_t*& p, uint32_t v) {
    be_put32(p, v);
    p += 4;
}

int16_t get16(const uint8_t*& p) {
    const auto v = static_cast<int16_t>(be_get16(p));
    p += 2;
    return v;
}

uint32_t get32(const uint8_t*& p) {
    const uint32_t v = be_get32(p);
    p += 4;
    return v;
}

// The index along one axis of a stretched map: (d - low) x size / (high - low) as 16 bits, kept inside
// the map. The products are formed in 64 bits, so far points cannot overflow.
int32_t stretched_index(int32_t d, int32_t low, int32_t high, int32_t size) {
    // With d = 25, a target from 0 to 100 and 8 pixels this gives 25 * 8 / 100 = 2; d = 100 gives
    // 8, clamped to 7. high must differ from low, which sample_paint_source checks first.
    const int64_t q = (int64_t{d} - low) * size / (int64_t{high} - low);
    const auto i = static_cast<int16_t>(static_cast<uint32_t>(q));
    return std::clamp<int32_t>(i, 0, size - 1);
}

} // namespace

paint_source::~paint_source() {
    free_paint_pixels(*this);
}

void init_paint_source(paint_source& s) {
    free_paint_pixels(s);
    s.kind = 0;
}

void destroy_paint_source(paint_source& s) {
    free_paint_pixels(s);
}

paint_source& init_paint_color(paint_source& s, uint8_t top, uint8_t red, uint8_t green, uint8_t blue) {
    free_paint_pixels(s);
    s.kind = 0;
    s.colour = uint32_t{top} << 24 | uint32_t{red} << 16 | uint32_t{green} << 8 | blue;
    return s;
}

// The bounds are stored even when this fails, and the kind is left alone: the caller must set a
// non-zero kind before the pixels are sampled.
bool alloc_paint_pixels(paint_source& s, Rect bounds) {
    free_paint_pixels(s);
    s.bounds = bounds;
    if (!holdable(bounds)) return false;
    const auto bytes = static_cast<unsigned long>(pixel_count(bounds) * 4);
    s.pixels = static_cast<uint32_t*>(QXmalloc(bytes));
    if (s.pixels == nullptr && ensure_free_memory()) s.pixels = static_cast<uint32_t*>(QXmalloc(bytes));
    return s.pixels != nullptr;
}

bool alloc_paint_pixels_size(paint_source& s, int16_t height, int16_t width) {
    return alloc_paint_pixels(s, Rect{0, 0, height, width});
}

void free_paint_pixels(paint_source& s) {
    if (s.pixels != nullptr) QXfree(s.pixels);
    s.pixels = nullptr;
}

void set_paint_stretch_rect(paint_source& s, const LongRect& target) {
    s.stretch_target = target;
}

// Both edges move by the same rounded half, so an odd size survives: 0 to 7 becomes -3 to 4.
void center_paint_bounds(paint_source& s) {
    const auto w = static_cast<int16_t>(s.bounds.right - s.bounds.left);
    const auto h = static_cast<int16_t>(s.bounds.bottom - s.bounds.top);
    s.bounds.left = static_cast<int16_t>(s.bounds.left - w / 2);
    s.bounds.right = static_cast<int16_t>(s.bounds.right - w / 2);
    s.bounds.top = static_cast<int16_t>(s.bounds.top - h / 2);
    s.bounds.bottom = static_cast<int16_t>(s.bounds.bottom - h / 2);
}

bool copy_paint_source(paint_source& s, const paint_source& other) {
    // Without this, the free below would destroy the pixels about to be copied.
    if (&other == &s) return true;
    // Kind 0 stands until the pixels are in place, so a failed allocation leaves a plain colour.
    s.kind = 0;
    s.colour = other.colour;
    free_paint_pixels(s);
    if (other.pixels != nullptr) {
        if (!alloc_paint_pixels(s, other.bounds)) return false;
        QXmemcpy(s.pixels, other.pixels, static_cast<unsigned long>(pixel_count(other.bounds) * 4));
    }
    s.kind = other.kind;
    return true;
}

uint32_t sample_paint_source(const paint_source& s, int16_t h, int16_t v) {
    if (s.kind == 0 || s.pixels == nullptr || !holdable(s.bounds)) return s.colour;
    const auto w = static_cast<int32_t>(map_width(s.bounds));
    const auto ht = static_cast<int32_t>(map_height(s.bounds));
    const int32_t dx = h - s.bounds.left, dy = v - s.bounds.top;
    int32_t x, y;
    if (s.kind == 1) {
        // A remainder takes the sign of dx, so points before the bounds need one tile added: dx =
        // -3 with w = 8 gives -3, then 5.
        x = static_cast<int16_t>(dx) % w;
        y = static_cast<int16_t>(dy) % ht;
        if (x < 0) x += w;
        if (y < 0) y += ht;
    } else {
        const LongRect& t = s.stretch_target;
        // A target without width or height cannot be stretched over: it shows the map's first pixel.
        if (t.right == t.left || t.bottom == t.top) return s.pixels[0];
        x = stretched_index(dx, t.left, t.right, w);
        y = stretched_index(dy, t.top, t.bottom, ht);
    }
    return s.pixels[x + w * y];
}

int32_t paint_source_stream_size(const paint_source& s) {
    if (s.kind == 0) return 5;
    // Kind byte, four 16-bit bounds, then four bytes a pixel: a 3 by 2 map takes 9 + 24 = 33.
    return static_cast<int32_t>(9 + 4 * std::min(pixel_count(s.bounds), kMaxPaintPixels));
}

void write_paint_source(const paint_source& s, uint8_t*& pos) {
    *pos++ = static_cast<uint8_t>(s.kind);
    if (s.kind == 0) {
        put32(pos, s.colour);
        return;
    }
    put16(pos, s.bounds.top);
    put16(pos, s.bounds.left);
    put16(pos, s.bounds.bottom);
    put16(pos, s.bounds.right);
    // The same limit as in paint_source_stream_size, with zeros written when there are no pixels,
    // keeps the length equal to the announced size.
    const int64_t n = std::min(pixel_count(s.bounds), kMaxPaintPixels);
    for (int64_t i = 0; i < n; ++i)
        put32(pos, s.pixels != nullptr ? s.pixels[i] : 0);
}

bool read_paint_source(paint_source& s, const uint8_t*& pos, const uint8_t* end) {
    const uint8_t* p = pos;
    if (end - p < 1) return false;
    const auto kind = static_cast<int16_t>(static_cast<int8_t>(*p++));
    if (kind == 0) {
        if (end - p < 4) return false;
        s.kind = 0;
        s.colour = get32(p);
        pos = p;
        return true;
    }
    if (end - p < 8) return false;
    Rect r;
    r.top = get16(p);
    r.left = get16(p);
    r.bottom = get16(p);
    r.right = get16(p);
    // The bounds come from the bytes: a map without width or height could not be sampled, and every
    // pixel they claim must be there before any is kept.
    if (!holdable(r)) return false;
    const int64_t n = pixel_count(r);
    // Compares whole pixels left with those claimed: a 2 by 2 map with 15 bytes left gives 3 < 4
    // and is refused before anything is allocated.
    if ((end - p) / 4 < n) return false;
    paint_source read;
    if (!alloc_paint_pixels(read, r)) return false;
    for (int64_t i = 0; i < n; ++i)
        read.pixels[i] = get32(p);
    free_paint_pixels(s);
    // The block changes owner here; if read.pixels were not cleared, read's destructor would free
    // what s now holds.
    s.pixels = read.pixels;
    read.pixels = nullptr;
    s.bounds = r;
    s.kind = kind;
    pos = p;
    return true;
}

void init_paint_row_sampler(paint_row_sampler& r, const paint_source& s) {
    // Keeps just the address, so the source must outlive the sampler.
    r.source = &s;
    r.offset = 0;
    r.row = 0;
}

void set_paint_row(paint_row_sampler& r, int16_t offset, int16_t row) {
    r.offset = offset;
    r.row = row;
}

uint32_t sample_paint_row(const paint_row_sampler& r, int16_t x) {
    return sample_paint_source(*r.source, static_cast<int16_t>(x + r.offset), r.row);
}
