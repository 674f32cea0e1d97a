// Colour variability, the gradient ramp and the colour set as the engine reads them, and the colour
// hook handed to the program.
#include "Platform/Daubery/color_variability.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/Daubery/engine_state.h"
#include "Platform/Daubery/stroke_random.h"
#include "Source/Brushes/brush_variant.h"

namespace {

// Bytes of one colour set entry and the offset of its colour inside it.
constexpr int kColorSetEntryBytes = 28;
// The colour of entry i starts at byte 28 i + 4, so entry 2's is at byte 60.
constexpr int kColorSetColourOffset = 4;

// The colour commands' own random sequence: the hook is called outside strokes too.
StrokeRandom g_hook_random;

// Wraps rather than clamps, which hue needs: 256 becomes 0 and -21 becomes 235.
uint8_t to_byte(double v) {
    long r = std::lround(v);
    return uint8_t(r & 0xFF);
}

// The test is written negated so that NaN also gives 0.
float clamp01(float x) {
    if (!(x > 0.0f)) return 0.0f;
    return x < 1.0f ? x : 1.0f;
}

// A negative amount counts as no variation, in the on/off test as well as in the draws.
float amount(float a) {
    return a > 0.0f ? a : 0.0f;
}

} // namespace

// Packs hue, saturation and lightness from the top byte down, and moves the input's top byte to
// the lowest. Hue starts at blue, with red at 1/3 and green at 2/3, so 0x00FF0000 gives
// 0x55FF8000.
uint32_t engine_rgb_to_hsl(uint32_t rgb) {
    double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    double mx = std::fmax(r, std::fmax(g, b)), mn = std::fmin(r, std::fmin(g, b));
    double l = (mx + mn) / 2.0, s = 0.0, h = 0.0;
    // Greys skip this block, since d would be 0; their hue and saturation stay 0.
    if (mx != mn) {
        double d = mx - mn;
        s = l <= 0.5 ? d / (mx + mn) : d / (2.0 - (mx + mn));
        if (s > 1.0) s = 1.0;
        if (r == mx)
            h = (2.0 * d + g - b) / (6.0 * d);
        else if (g == mx)
            h = (4.0 * d + b - r) / (6.0 * d);
        else
            h = (r - g) / (6.0 * d);
    }
    // When blue is largest and green exceeds red, h is negative. to_byte wraps it into the top of
    // the hue circle, where engine_hsl_to_rgb expects it.
    return uint32_t(to_byte(h * 256.0)) << 24 | uint32_t(to_byte(s * 255.0)) << 16 |
           uint32_t(to_byte(l * 255.0)) << 8 | (rgb >> 24);
}

// The inverse of the packing above, within byte rounding: 0x55FF8000 comes back as 0x00FF0103, not
// pure red.
uint32_t engine_hsl_to_rgb(uint32_t hsl) {
    double h = (hsl >> 24) / 256.0, s = ((hsl >> 16) & 0xFF) / 255.0, l = ((hsl >> 8) & 0xFF) / 255.0;
    double m2 = l <= 0.5 ? l * (1.0 + s) : l + s - l * s;
    // m1 and m2 are the smallest and largest channel. In each sixth of the circle one channel
    // holds m1, one holds m2 and the third ramps between them.
    double m1 = 2.0 * l - m2, d = m2 - m1, dd = 6.0 * d;
    double a = std::fmin(m1, 1.0), c = std::fmin(m2, 1.0);
    double r, g, b;
    if (h < 1.0 / 6.0) {
        r = std::fmin(dd * h + a, 1.0), g = a, b = c;
    } else if (h < 2.0 / 6.0) {
        r = c, g = a, b = std::fmin(a + 2.0 * d - dd * h, 1.0);
    } else if (h < 3.0 / 6.0) {
        r = c, g = dd * (h - 1.0 / 3.0) + a, b = a;
    } else if (h < 4.0 / 6.0) {
        r = std::fmin(a + 4.0 * d - dd * h, 1.0), g = c, b = a;
    } else if (h < 5.0 / 6.0) {
        r = a, g = c, b = std::fmin(dd * h + a - 4.0 * d, 1.0);
    } else {
        r = a, g = std::fmin(a + dd - dd * h, 1.0), b = c;
    }
    return uint32_t(hsl & 0xFF) << 24 | uint32_t(to_byte(r * 255.0)) << 16 |
           uint32_t(to_byte(g * 255.0)) << 8 | uint32_t(to_byte(b * 255.0));
}

// vary_colour relies on this answer: true for the gradient means a ramp exists, and true for the
// colour set means at least one entry.
bool color_variability_on(const BrushVariant& v) {
    switch (v.color_variability_type) {
    case variability_hsv:
    case variability_rgb:
        return amount(v.h_jitter) > 0 || amount(v.s_jitter) > 0 || amount(v.v_jitter) > 0;
    case variability_gradient:
        return gradient_ramp() != nullptr;
    case variability_color_set:
        return color_set_count() > 0;
    default:
        return false;
    }
}

bool color_variability_uses_hsl(const BrushVariant& v) {
    return v.color_variability_type == variability_hsv;
}

uint32_t vary_hsl(const BrushVariant& v, uint32_t hsl, StrokeRandom& rng) {
    float h = (hsl >> 24) / 256.0f, s = ((hsl >> 16) & 0xFF) / 255.0f, l = ((hsl >> 8) & 0xFF) / 255.0f;
    // A number is drawn only for a component that varies, so a zero amount leaves the sequence alone.
    if (amount(v.h_jitter) > 0) {
        h += rng.centred() * v.h_jitter;
        // Hue is a circle, so it wraps where the other two components clamp.
        h -= std::floor(h);
    }
    if (amount(v.s_jitter) > 0) s = clamp01(s + rng.centred() * v.s_jitter);
    if (amount(v.v_jitter) > 0) l = clamp01(l + rng.centred() * v.v_jitter);
    // A hue just below 1 can round to 256; the mask below turns it into 0, the same hue.
    long hb = std::lround(h * 256.0f);
    return uint32_t(hb & 0xFF) << 24 | uint32_t(std::lround(s * 255.0f)) << 16 |
           uint32_t(std::lround(l * 255.0f)) << 8 | (hsl & 0xFF);
}

uint32_t vary_colour(const BrushVariant& v, uint32_t rgb, StrokeRandom& rng) {
    if (!color_variability_on(v)) return rgb;
    switch (v.color_variability_type) {
    case variability_hsv:
        // The top byte is taken from the input, so only the three colour bytes vary.
        return (engine_hsl_to_rgb(vary_hsl(v, engine_rgb_to_hsl(rgb), rng)) & 0xFFFFFF) | (rgb & 0xFF000000u);
    case variability_rgb: {
        // In this mode the three amounts apply to red, green and blue in that order.
        const float amounts[3] = {v.h_jitter, v.s_jitter, v.v_jitter};
        uint32_t out = rgb & 0xFF000000u;
        for (int c = 0; c < 3; ++c) {
            int shift = 16 - 8 * c;
            float x = ((rgb >> shift) & 0xFF) / 255.0f;
            if (amount(amounts[c]) > 0) x = clamp01(x + rng.centred() * amounts[c]);
            out |= uint32_t(std::lround(x * 255.0f)) << shift;
        }
        return out;
    }
    case variability_gradient:
        // The ramp colour replaces the input entirely, with the top byte cleared.
        return gradient_colour_at(gradient_ramp(), rng.unit()) & 0xFFFFFF;
    case variability_color_set: {
        int n = color_set_count();
        int i = int(rng.unit() * float(n));
        // The index is held to the last entry in case the product rounds up to n.
        return color_set_colour(i < n ? i : n - 1) & 0xFFFFFF;
    }
    default:
        return rgb;
    }
}

// Message 1 tells whether the colour is exchanged as packed HSL, message 2 whether variability is
// on, and message 3 varies the four bytes at data in place. A false answer to message 3 leaves
// data unchanged.
bool jitter_hsvcolor(int32_t message, int32_t, void* data) {
    const BrushVariant* v = engine_current_variant();
    if (!v) return false;
    switch (message) {
    case 1:
        return color_variability_uses_hsl(*v);
    case 2:
        return color_variability_on(*v);
    case 3: {
        if (!data || !color_variability_on(*v)) return false;
        uint32_t c;
        // Copied bytewise, so data need not be aligned for a 32-bit value.
        std::memcpy(&c, data, sizeof c);
        c = color_variability_uses_hsl(*v) ? vary_hsl(*v, c, g_hook_random)
                                           : vary_colour(*v, c, g_hook_random);
        std::memcpy(data, &c, sizeof c);
        return true;
    }
    default:
        return false;
    }
}

void install_color_hooks() {
    // Both slots get the same function; a slot the program does not provide is skipped.
    for (EngineContextSlot s : {ctx_color_hook, ctx_stroke_hook})
        if (EngineHook* hook = engine_global<EngineHook>(s)) *hook = &jitter_hsvcolor;
}

// The slot holds the address of the ramp's first colour.
const uint32_t* gradient_ramp() {
    return engine_global<uint32_t>(ctx_gradient_ramp);
}

// Does nothing when the program offers no ramp builder.
void prepare_gradient_ramp() {
    GessaryGlobalFunctions* f = engine_functions();
    if (f && f->build_gradient_ramp) f->build_gradient_ramp();
}

uint32_t gradient_colour_at(const uint32_t* ramp, float t) {
    if (!ramp) return 0;
    // Entry 4096 is the gradient's end; the entries after it repeat it.
    int i = int(clamp01(t) * float(kGradientRampOne));
    // t is clamped first, so 0.5 reads entry 2048 and anything from 1 upward reads entry 4096.
    return ramp[i < kGradientRampOne ? i : kGradientRampOne];
}

int color_set_count() {
    Handle* h = engine_global<Handle>(ctx_color_set_colors);
    // The slot, the handle and the block it points to may each be null; each counts as an empty
    // set.
    if (!h || !*h || !**h) return 0;
    int n = engine_value<int16_t>(ctx_color_set_count, 0);
    if (n <= 0) return 0;
    // Only the entries the block holds: a count ahead of the block is never read past its end.
    const int32_t held = get_handle_size(*h) / kColorSetEntryBytes;
    return n < held ? n : int(held);
}

uint32_t color_set_colour(int i) {
    Handle* h = engine_global<Handle>(ctx_color_set_colors);
    // The bounds are checked against the current block on each call, so an index kept from a
    // larger set gives 0.
    if (!h || !*h || !**h || i < 0 || i >= color_set_count()) return 0;
    uint32_t c;
    std::memcpy(&c, **h + i * kColorSetEntryBytes + kColorSetColourOffset, sizeof c);
    return c;
}
