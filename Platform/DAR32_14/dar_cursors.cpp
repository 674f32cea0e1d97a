/*
 * Turns cursor resources into memory the caller owns and passes 16 by 16 images to the presenter.
 * The two loaders check the size of the resource before reading it and give null rather than a
 * partial cursor. The two setters expand or copy a cursor into a display::cursor_image and hand it
 * to the presenter current at that moment. The only state kept between calls is the count of
 * resource lookups.
 */
#include "Platform/DAR32_14/dar_cursors.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"

namespace {

int32_t g_fetches = 0;

constexpr uint32_t kOpaqueBlack = 0xFF000000u;
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFFu;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t be16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

// Two bytes a row, leftmost pixel in the top bit: x 10, y 3 reads byte 7, bit 5.
bool bit_at(const uint8_t rows[32], int y, int x) {
    return (rows[y * 2 + x / 8] >> (7 - x % 8)) & 1;
}

} // namespace

Handle get_cursor(int16_t id) {
    ++g_fetches;
    Handle h = get_resource(kCursorResourceType, id);
    if (!h) return nullptr;
    // A resource too short for the record would be read past its end: it counts as missing.
    if (get_handle_size(h) < kCursorResourceSize) {
        release_resource(h);
        return nullptr;
    }
    detach_resource(h);
    return h;
}

Handle get_color_cursor_resource(int16_t id) {
    ++g_fetches;
    Handle h = get_resource(kColorCursorResourceType, id);
    if (!h) return nullptr;
    // Stays null for a wrong size, wrong dimensions or short memory, so every path past this point
    // shares the release below.
    Handle made = nullptr;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
    if (get_handle_size(h) >= kColorCursorResourceSize && be16(p) == 16 && be16(p + 2) == 16) {
        made = NewHandle(sizeof(layer_color_cursor));
        if (made) {
            auto* c = reinterpret_cast<layer_color_cursor*>(*made);
            c->hot_v = int16_t(be16(p + 4));
            c->hot_h = int16_t(be16(p + 6));
            for (int i = 0; i < 256; ++i)
                c->argb[i] = be32(p + 8 + i * 4);
        }
    }
    release_resource(h);
    return made;
}

void dispose_color_cursor(Handle cursor) {
    free_handle(cursor);
}

void set_cursor(const layer_cursor* cursor) {
    if (!cursor) return;
    display::cursor_image shown;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool image = bit_at(cursor->image, y, x), mask = bit_at(cursor->mask, y, x);
            shown.pixels[y * 16 + x] = image ? kOpaqueBlack : (mask ? kOpaqueWhite : 0);
        }
    shown.hot_x = cursor->hot_h;
    shown.hot_y = cursor->hot_v;
    display::current().set_cursor(shown);
}

void set_color_cursor(Handle cursor) {
    // The size test keeps a plain cursor's 68-byte handle from being read as the 1028 bytes of a
    // colour one.
    if (!cursor || get_handle_size(cursor) < int32_t(sizeof(layer_color_cursor))) return;
    const auto* c = reinterpret_cast<const layer_color_cursor*>(*cursor);
    display::cursor_image shown;
    std::memcpy(shown.pixels, c->argb, sizeof shown.pixels);
    shown.hot_x = c->hot_h;
    shown.hot_y = c->hot_v;
    display::current().set_cursor(shown);
}

int32_t cursor_resource_fetches_for_testing() {
    return g_fetches;
}
