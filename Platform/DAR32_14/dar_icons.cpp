/*
 * Turns stored icon bytes into pixels and plots them into a port. Both drawing calls load the icon
 * afresh by id, through load_icon and decode_icon, and pass the decoded pixels to draw_pixels;
 * nothing is cached between calls. Their result tells whether the icon loaded, not whether pixels
 * reached a target.
 */
#include "Platform/DAR32_14/dar_icons.h"

#include <utility>

#include "Platform/DAR32_14/dar_drawing_internal.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int32_t kHeaderBytes = 4;

// Each byte is widened to unsigned before the shift, since an int could not hold a top byte of
// 0x80 or more shifted by 24.
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

uint16_t be16(const uint8_t* p) {
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

} // namespace

bool decode_icon(const uint8_t* data, int32_t size, icon_pixels& out) {
    if (data == nullptr || size < kHeaderBytes) return false;
    const int width = be16(data), height = be16(data + 2);
    if (width < 1 || height < 1 || width > kIconMaxSide || height > kIconMaxSide) return false;
    // The side limit, checked first, keeps this product small (at most 4 * 64 * 64 = 16384). A 2
    // by 3 icon must be exactly 4 + 24 = 28 bytes.
    if (size != kHeaderBytes + 4 * width * height) return false;
    icon_pixels icon;
    icon.width = static_cast<int16_t>(width);
    icon.height = static_cast<int16_t>(height);
    icon.argb.resize(static_cast<size_t>(width * height));
    for (size_t i = 0; i < icon.argb.size(); ++i)
        icon.argb[i] = be32(data + kHeaderBytes + 4 * i);
    out = std::move(icon);
    return true;
}

bool load_icon(int16_t id, icon_pixels& out) {
    Handle h = get_resource(kIconResourceType, id);
    if (h == nullptr || *h == nullptr) return false;
    return decode_icon(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h), out);
}

namespace {

void draw_pixels(const icon_pixels& icon, int16_t left, int16_t top, GrafPtr port) {
    saved_port keep;
    if (port) set_port(port);
    dar_target t;
    if (!dar_current_target(&t)) return;
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const uint32_t p = icon.argb[static_cast<size_t>(y * icon.width + x)];
            // Only a zero alpha skips the pixel; a partly transparent one is passed to dar_plot
            // with its alpha unchanged.
            if ((p >> 24) != 0) dar_plot(t, left + x, top + y, p);
        }
}

} // namespace

bool DrawIcon(int16_t id, int16_t left, int16_t top, GrafPtr port) {
    icon_pixels icon;
    if (!load_icon(id, icon)) return false;
    draw_pixels(icon, left, top, port);
    return true;
}

bool draw_icon_centred(int16_t id, const Rect& rect, GrafPtr port) {
    icon_pixels icon;
    if (!load_icon(id, icon)) return false;
    // For a rect from 10 to 43 and an icon 16 wide, the offset is (33 - 16) / 2 = 8 and left is
    // 18. An icon larger than the rect gets a negative offset and hangs over on both sides.
    const auto left = static_cast<int16_t>(rect.left + (rect.right - rect.left - icon.width) / 2);
    const auto top = static_cast<int16_t>(rect.top + (rect.bottom - rect.top - icon.height) / 2);
    draw_pixels(icon, left, top, port);
    return true;
}
