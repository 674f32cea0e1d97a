// The brush's pick-up strip, taken from the mixer through the program's five mixer callbacks.
#include "Platform/Daubery/pickup_strip.h"

#include <algorithm>
#include <cmath>

#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/engine_state.h"

namespace {

struct Strip {
    bool loaded = false;
    uint8_t flag = 0;
    uint32_t colours[kPickupStripColors] = {};
    float x = 0, y = 0, axis_x = 0, axis_y = 1, half = 0;
} g_strip;

// The program's mixer keeps coverage in the top byte; its pad reads come with 255 minus it.
constexpr uint32_t kCoverageFlip = 0xFF000000u;

// The pad's colours along the row through the remembered point, one brush width wide; false when the
// program remembers none.
bool sample_remembered_point(GessaryGlobalFunctions& f, float radius) {
    if (!f.mixer_sample_point_set || !f.mixer_sample_at || !f.mixer_sample_point_set()) return false;
    const float width = 2.0f * std::max(radius, 0.5f);
    for (int i = 0; i < kPickupStripColors; ++i) {
        const float at = (float(i) + 0.5f) / float(kPickupStripColors) * width - width * 0.5f;
        g_strip.colours[i] = f.mixer_sample_at(int32_t(std::lround(at)), 0) ^ kCoverageFlip;
    }
    g_strip.flag = 0;
    // The mixer keeps what the brush carries, while it takes pick-up colours.
    if (f.put_pickup_colors) f.put_pickup_colors(g_strip.colours, g_strip.flag);
    return true;
}

uint32_t over(uint32_t paint, uint32_t current) {
    const uint32_t a = paint >> 24;
    if (a == 255) return paint & 0xFFFFFF;
    if (a == 0) return current & 0xFFFFFF;
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
        const uint32_t c = current >> shift & 0xFF, p = paint >> shift & 0xFF;
        out |= (c * (255 - a) + p * a + 127) / 255 << shift;
    }
    return out;
}

} // namespace

void pickup_stroke_begin(float radius) {
    g_strip = Strip{};
    GessaryGlobalFunctions* f = engine_functions();
    if (!f || !f->put_pickup_colors) return;
    // Handed no colours, the program answers whether it takes pick-up colours at all.
    if (!f->put_pickup_colors(nullptr, 0)) return;
    uint32_t before[kPickupStripColors];
    uint8_t flag = 0;
    if (f->get_pickup_colors && f->get_pickup_colors(g_strip.colours, before, &flag)) {
        g_strip.flag = flag;
        g_strip.loaded = true;
    } else {
        g_strip.loaded = sample_remembered_point(*f, radius);
    }
}

void pickup_stroke_end() {
    g_strip = Strip{};
}

bool pickup_strip_loaded() {
    return g_strip.loaded;
}

void pickup_set_place(float x, float y, float axis_x, float axis_y, float half_width) {
    g_strip.x = x;
    g_strip.y = y;
    g_strip.axis_x = axis_x;
    g_strip.axis_y = axis_y;
    g_strip.half = half_width;
}

uint32_t pickup_colour_at(float x, float y) {
    const float h = std::max(g_strip.half, 0.5f);
    const float across = (x - g_strip.x) * g_strip.axis_x + (y - g_strip.y) * g_strip.axis_y;
    const float t = std::clamp((across + h) / (2.0f * h), 0.0f, 1.0f);
    int j = std::min(int(t * float(kPickupStripColors)), kPickupStripColors - 1);
    if (g_strip.flag) j = kPickupStripColors - 1 - j;
    return g_strip.colours[j];
}

void pickup_row_colours(int y, int x0, int n, uint32_t current, uint32_t* out) {
    const float cy = float(y) + 0.5f;
    for (int i = 0; i < n; ++i)
        out[i] = over(pickup_colour_at(float(x0 + i) + 0.5f, cy), current);
}

const uint32_t* pickup_strip_colours(uint8_t* flag) {
    if (flag) *flag = g_strip.flag;
    return g_strip.colours;
}

void Daubery_brush_color_change() {
    GessaryGlobalFunctions* f = engine_functions();
    if (f && f->set_pickup_valid) f->set_pickup_valid(0);
    g_strip.loaded = false;
}
