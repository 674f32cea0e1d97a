#include "Shapes/paint_source.h"

#include "Base/byte_fields.h"
#include "Controls/free_memory.h"
#include "Platform/Tollix/tollix_allocator.h"

namespace {

int64_t pixel_count(const Rect& r) {
    const int64_t w = int64_t{r.right} - r.left, h = int64_t{r.bottom} - r.top;
    return w > 0 && h > 0 ? w * h : 0;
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

} // namespace

paint_source::~paint_source() {
    free_paint_pixels(*this);
}

bool alloc_paint_pixels(paint_source& s, Rect bounds) {
    free_paint_pixels(s);
    s.bounds = bounds;
    const int64_t n = pixel_count(bounds);
    const auto bytes = static_cast<unsigned long>(n * 4);
    s.pixels = static_cast<uint32_t*>(QXmalloc(bytes));
    if (s.pixels == nullptr && ensure_free_memory()) s.pixels = static_cast<uint32_t*>(QXmalloc(bytes));
    return s.pixels != nullptr;
}

void free_paint_pixels(paint_source& s) {
    if (s.pixels != nullptr) QXfree(s.pixels);
    s.pixels = nullptr;
}

int32_t paint_source_stream_size(const paint_source& s) {
    if (s.kind == 0) return 5;
    return static_cast<int32_t>(9 + 4 * pixel_count(s.bounds));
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
    const int64_t n = pixel_count(s.bounds);
    for (int64_t i = 0; i < n; ++i)
        put32(pos, s.pixels != nullptr ? s.pixels[i] : 0);
}

bool read_paint_source(paint_source& s, const uint8_t*& pos, const uint8_t* end) {
    const uint8_t* p = pos;
    if (end - p < 1) return false;
    const auto kind = static_cast<int16_t>(static_cast<int8_t>(*p++));
    if (kind == 0) {
        if (end - p < 4) return false;
        free_paint_pixels(s);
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
    const int64_t n = pixel_count(r);
    // The pixel count comes from the bounds in the bytes: they must all be there before any is kept.
    if ((end - p) / 4 < n) return false;
    if (n > 0 && !alloc_paint_pixels(s, r)) return false;
    if (n == 0) {
        free_paint_pixels(s);
        s.bounds = r;
    }
    for (int64_t i = 0; i < n; ++i)
        s.pixels[i] = get32(p);
    s.kind = kind;
    pos = p;
    return true;
}
