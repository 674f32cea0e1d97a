// The icons "AppIcon" (a brush over a round palette) and "MDIIcon" (a sheet with a stroke), drawn in
// code on first use: 32 x 32 pixels, top byte, red, green, blue; top byte 255 opaque, 0 transparent.
#include "Platform/GessaryIntl/gessary_intl.h"
#include "Platform/GessaryIntl/intl_export.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int size = 32;

constexpr uint32_t opaque(uint32_t rgb) {
    return 0xFF000000u | rgb;
}

void disc(uint32_t* px, float cx, float cy, float r, uint32_t colour) {
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float dx = float(x) + 0.5f - cx, dy = float(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) px[y * size + x] = colour;
        }
}

// A thick line from (x0, y0) to (x1, y1).
void line(uint32_t* px, float x0, float y0, float x1, float y1, float half_width, uint32_t colour) {
    float vx = x1 - x0, vy = y1 - y0, len2 = vx * vx + vy * vy;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float px_ = float(x) + 0.5f - x0, py_ = float(y) + 0.5f - y0;
            float t = len2 > 0.0f ? (px_ * vx + py_ * vy) / len2 : 0.0f;
            t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
            float dx = px_ - t * vx, dy = py_ - t * vy;
            if (dx * dx + dy * dy <= half_width * half_width) px[y * size + x] = colour;
        }
}

const uint32_t* app_icon() {
    static uint32_t px[size * size];
    static bool drawn = false;
    if (!drawn) {
        std::memset(px, 0, sizeof px);
        disc(px, 15.0f, 17.0f, 13.0f, opaque(0x8B5A2B)); // the palette board
        disc(px, 15.0f, 17.0f, 12.0f, opaque(0xD9A066));
        disc(px, 10.0f, 20.0f, 3.0f, 0x00000000u);     // the thumb hole
        disc(px, 9.0f, 12.0f, 2.5f, opaque(0xD03030)); // paint: red, blue, yellow, green
        disc(px, 15.0f, 10.0f, 2.5f, opaque(0x3050D0));
        disc(px, 21.0f, 12.0f, 2.5f, opaque(0xF0D020));
        disc(px, 21.0f, 20.0f, 2.5f, opaque(0x30A040));
        line(px, 29.0f, 2.0f, 14.0f, 20.0f, 1.5f, opaque(0x402010));  // the brush handle
        line(px, 15.5f, 18.0f, 12.5f, 22.0f, 2.2f, opaque(0x202020)); // its tip
        drawn = true;
    }
    return px;
}

const uint32_t* document_icon() {
    static uint32_t px[size * size];
    static bool drawn = false;
    if (!drawn) {
        std::memset(px, 0, sizeof px);
        for (int y = 3; y < 29; ++y)
            for (int x = 6; x < 26; ++x)
                px[y * size + x] =
                    (y == 3 || y == 28 || x == 6 || x == 25) ? opaque(0x404040) : opaque(0xFFFFFF);
        line(px, 9.0f, 22.0f, 22.0f, 9.0f, 1.8f, opaque(0x2060C0)); // a painted stroke
        line(px, 10.0f, 14.0f, 20.0f, 24.0f, 1.2f, opaque(0xC03020));
        drawn = true;
    }
    return px;
}

} // namespace

extern "C" GESSARY_INTL_EXPORT const uint32_t* gessary_intl_icon(const char* name, int32_t* width,
                                                                 int32_t* height) {
    const uint32_t* px = nullptr;
    if (name && std::strcmp(name, "AppIcon") == 0)
        px = app_icon();
    else if (name && std::strcmp(name, "MDIIcon") == 0)
        px = document_icon();
    if (width) *width = px ? size : 0;
    if (height) *height = px ? size : 0;
    return px;
}
