/*
 * Maps rows of pixels through the shared channel_luts tables, which start as identity, each entry
 * holding its own index, and return to it on reset. The preview row sends each pixel through the
 * colour mapping and, when limited to the selection, mixes the result back toward the old pixel
 * with blend_rgb.
 */
#include "Color/channel_luts.h"

#include "Color/colour_startup.h"
#include "Color/layer_combine.h"

channel_lut_tables channel_luts = [] {
    channel_lut_tables t{};
    for (int i = 0; i < 256; ++i)
        t.red[i] = t.green[i] = t.blue[i] = t.top[i] = static_cast<uint8_t>(i);
    t.identity = true;
    return t;
}();

void reset_channel_luts() {
    for (int i = 0; i < 256; ++i)
        channel_luts.red[i] = channel_luts.green[i] = channel_luts.blue[i] = channel_luts.top[i] =
            static_cast<uint8_t>(i);
    channel_luts.identity = true;
    channel_luts.through_selection = false;
}

bool channel_luts_previewing() {
    return !channel_luts.identity;
}

void apply_channel_luts_row(const uint32_t* source, uint32_t* destination, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        // Reading the whole pixel before writing lets source and destination be the same row, as
        // the preview passes them.
        const uint32_t p = source[i];
        destination[i] = (p & 0xFF000000u) | uint32_t{channel_luts.red[(p >> 16) & 0xFF]} << 16 |
                         uint32_t{channel_luts.green[(p >> 8) & 0xFF]} << 8 | channel_luts.blue[p & 0xFF];
    }
}

void preview_channel_luts_row(uint32_t* pixels, const uint32_t* selection, int32_t count) {
    if (!channel_luts.through_selection) {
        apply_channel_luts_row(pixels, pixels, count);
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t was = pixels[i];
        uint32_t mapped = 0;
        apply_channel_luts_row(&was, &mapped, 1);
        // Times 257 stretches the byte to a 16-bit weight: 0 stays 0 and shows the mapped colour,
        // 255 becomes 65535 and shows the old one.
        const uint32_t shut = (selection != nullptr ? selection[i] : was) >> 24;
        pixels[i] = (was & 0xFF000000u) | blend_rgb(mapped, was, shut * 257);
    }
}

void apply_alpha_lut_row(const uint32_t* source, uint32_t* destination, int32_t count) {
    for (int32_t i = 0; i < count; ++i)
        destination[i] = (source[i] & 0x00FFFFFFu) | uint32_t{channel_luts.top[source[i] >> 24]} << 24;
}
