// The brush tools: the shapes of their dabs, their turning along the stroke, the airbrushes' droplets,
// and the knife and digital oil, which paint with what lies under them.
#include "Platform/Daubery/dab_forms.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/stroke_random.h"
#include "Source/Brushes/brush_variant.h"

namespace {

constexpr float kTurn = 6.28318530718f;

// A variant value as a number to paint with: not finite takes the fallback, then held to lo..hi.
float held(float x, float lo, float hi, float fallback) {
    return std::isfinite(x) ? std::clamp(x, lo, hi) : fallback;
}

bool valid_profile(uint32_t p) {
    return p >= profile_cusp && p <= profile_wedge;
}

uint32_t mix_channel(uint32_t a, uint32_t b, float t, bool subtractive) {
    const float fa = float(a), fb = float(b);
    float out;
    if (subtractive) {
        // Paints mix by their absorbance: yellow and blue make green, not grey.
        const float la = std::log((fa + 1.0f) / 256.0f), lb = std::log((fb + 1.0f) / 256.0f);
        out = std::exp(la + (lb - la) * t) * 256.0f - 1.0f;
    } else {
        out = fa + (fb - fa) * t;
    }
    return uint32_t(std::clamp(std::lround(out), 0L, 255L));
}

uint32_t mix_colour(uint32_t a, uint32_t b, float t, bool subtractive) {
    uint32_t out = 0;
    for (int s = 0; s <= 16; s += 8)
        out |= mix_channel((a >> s) & 0xFF, (b >> s) & 0xFF, t, subtractive) << s;
    return out;
}

// How much paint a pixel holds: how far its weakest channel lies below the paper's white.
int paint_amount(uint32_t p) {
    return 255 - int(std::min({(p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}));
}

// The pixels a knife or oil dab reads, as they were before it: a rectangle of the target, its edges
// repeated outside it.
struct Snapshot {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t at(int x, int y) const {
        x = std::clamp(x - left, 0, width - 1);
        y = std::clamp(y - top, 0, height - 1);
        return pixels[size_t(y) * size_t(width) + size_t(x)] & 0xFFFFFF;
    }
    // Between pixels, bilinearly: the blade moves paint by parts of a pixel too.
    uint32_t at_between(float x, float y) const {
        const int ix = int(std::floor(x)), iy = int(std::floor(y));
        const float tx = x - float(ix), ty = y - float(iy);
        const uint32_t top = mix_colour(at(ix, iy), at(ix + 1, iy), tx, false);
        const uint32_t bottom = mix_colour(at(ix, iy + 1), at(ix + 1, iy + 1), tx, false);
        return mix_colour(top, bottom, ty, false);
    }
};

enum class Colouring { none, knife, oil };

struct ToolState {
    Colouring colouring = Colouring::none;
    Snapshot snap;
    // The knife: where the blade was, relative to where it is, and how much of the paint it moves
    // stays on the blade over that way.
    float shift_x = 0, shift_y = 0, keep = 1;
    // The knife's last blade position on the stroke.
    float knife_x = 0, knife_y = 0;
    uint32_t knife_index = 0;
    // The oil brush: what it still carries and the colour it carries.
    float oil_remaining = 1.0f;
    uint32_t oil_colour = 0;
    bool oil_dirty = false; // the colour is kept from the last stroke
    float oil_x = 0, oil_y = 0;
    uint32_t oil_index = 0;
    float oil_share = 0; // this dab: the brush's paint against what lies there
    bool oil_subtractive = false;
};

ToolState g_tool;

bool read_snapshot(IPictureDatabase* db, int width, int height, int x0, int y0, int x1, int y1) {
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    if (db == nullptr || x0 >= x1 || y0 >= y1) return false;
    Snapshot& s = g_tool.snap;
    s.left = x0;
    s.top = y0;
    s.width = x1 - x0;
    s.height = y1 - y0;
    s.pixels.resize(size_t(s.width) * size_t(s.height));
    for (int y = y0; y < y1; ++y)
        db->pb_get(short(y), short(x0), short(s.width), s.pixels.data() + size_t(y - y0) * size_t(s.width));
    return true;
}

} // namespace

int32_t dab_tool_of(int32_t dab_type) {
    if (dab_type_is_liquid_ink(dab_type)) return dab_camel_hair + (dab_type - dab_liquid_ink_camel_hair);
    if (dab_type_is_water_color(dab_type)) return dab_camel_hair + (dab_type - dab_water_color_camel_hair);
    return dab_type;
}

bool dab_type_is_tool(int32_t dab_type) {
    return (dab_type >= dab_camel_hair && dab_type <= dab_rendered) || dab_type == dab_digital_oil_tool;
}

int32_t tool_dab_form(int32_t tool) {
    switch (tool) {
    case dab_camel_hair:
    case dab_bristle_spray:
    case dab_digital_oil_tool:
        return dab_static_bristle;
    case dab_pixel_airbrush:
        return dab_single_pixel;
    default:
        return dab_circular;
    }
}

uint32_t tool_dab_profile(int32_t tool, const BrushVariant& v) {
    switch (tool) {
    case dab_camel_hair:
    case dab_bristle_spray:
        // Bristled brushes take no tip: a full round bundle of hairs.
        return profile_rounded;
    case dab_airbrush:
        return profile_cubic;
    case dab_flat:
    case dab_palette_knife:
    case dab_projection:
    case dab_line_airbrush:
        return profile_flat;
    case dab_digital_oil_tool:
        return valid_profile(v.oil_profile) ? v.oil_profile : profile_soft_round;
    default:
        return valid_profile(v.profile) ? v.profile : profile_soft_round;
    }
}

float tool_dab_squeeze(int32_t tool, float thinness) {
    const float t = thinness > 0.0f && thinness <= 1.0f ? thinness : 1.0f;
    switch (tool) {
    case dab_palette_knife:
        return std::min(t, 0.25f);
    case dab_flat:
        return std::min(t, 0.35f);
    default:
        return t;
    }
}

void build_tool_bristles(BrushDab& dab, int32_t tool, const BrushVariant& v) {
    const float feature = held(v.feature_size, 0.0f, 1024.0f, 0.0f);
    const float min_feature = held(v.min_feature_size, 0.0f, 1024.0f, 0.0f);
    float fraction = held(v.bristle_fraction, 0.0f, 1.0f, 0.0f);
    float scale = held(v.scale_size, 0.0f, 2.0f, 0.0f);
    const float random_size = held(v.random_size, 0.0f, 1.0f, 0.0f);
    const float random_strength = held(v.bristle_random_size, 0.0f, 1.0f, 0.0f);
    float bristle_feature = feature;
    // A spray's bristles are fewer than the camel hair's full brush.
    if (tool == dab_bristle_spray && !(fraction > 0.0f)) fraction = 0.45f;
    // A camel hair brush is full of hairs, with fine gaps between them.
    if (tool == dab_camel_hair && !(scale > 0.0f)) scale = 1.05f;
    if (tool == dab_digital_oil_tool) {
        // Clumpy bristles gather into wider tufts; strong bristling parts them further.
        const float clump = held(v.oil_clumpiness, 0.0f, 1.0f, 0.25f);
        const float bristling = held(v.oil_bristling, 0.0f, 1.0f, 1.0f);
        bristle_feature = std::max(2.0f, std::max(dab.radius, 1.0f) * (0.12f + 0.3f * clump));
        scale = 1.6f - 0.6f * bristling;
        fraction = 1.0f - 0.15f * bristling;
    }
    // Each bristle of a liquid ink brush holds its own volume of ink.
    const float random_volume =
        dab_type_is_liquid_ink(v.dab_type) ? held(v.bristle_random_volume, 0.0f, 1.0f, 0.0f) : 0.0f;
    build_bristles(dab, dab.radius, bristle_feature, min_feature, fraction, scale, random_size,
                   random_strength, 0x5EED1234u, random_volume);
}

namespace {

// The way from the stroke's last dab to this one. The dabs lie at the same places however the pen's
// samples came, so the tools turn alike too; the first dab takes the stroke's own direction.
float dab_heading(const DabInstance& d) {
    static float last_x = 0, last_y = 0, last_angle = 0;
    static uint32_t last_index = 0;
    float angle = std::isfinite(d.direction) ? d.direction : 0.0f;
    if (d.index > 1 && d.index == last_index + 1) {
        const float dx = d.x - last_x, dy = d.y - last_y;
        angle = dx != 0.0f || dy != 0.0f ? std::atan2(dy, dx) : last_angle;
    }
    last_x = d.x;
    last_y = d.y;
    last_index = d.index;
    last_angle = angle;
    return angle;
}

} // namespace

void shape_tool_dab(const BrushVariant& v, DabInstance& d) {
    const int32_t tool = dab_tool_of(v.dab_type);
    const float direction = dab_heading(d);
    const float bearing = held(d.bearing, 0.0f, 1.0f, 0.0f) * kTurn;
    const float base = std::isfinite(v.base_angle) ? v.base_angle : 0.0f;
    switch (tool) {
    case dab_camel_hair:
    case dab_bristle_spray:
    case dab_digital_oil_tool:
        // The bristles trail along the stroke, so each leaves its own line.
        d.angle = direction + base;
        break;
    case dab_flat:
        d.angle = base + bearing;
        break;
    case dab_palette_knife:
        // The blade lies across its way, turned by the dab angle, and pushes what it meets.
        d.angle = direction + kTurn / 4.0f + base;
        break;
    case dab_projection: {
        // The shape as the tilted pen projects it: longer toward the bearing.
        const float lean = std::cos(held(d.tilt, 0.0f, 1.0f, 0.0f) * 1.2f);
        d.angle = bearing;
        d.radius /= lean;
        d.thinness = std::clamp(d.thinness * lean, 0.01f, 1.0f);
        return;
    }
    default:
        break;
    }
    d.thinness = tool_dab_squeeze(tool, d.thinness);
}

bool tool_sprays(int32_t dab_type) {
    return dab_type == dab_airbrush || dab_type == dab_pixel_airbrush || dab_type == dab_line_airbrush;
}

int spray_droplets(const BrushVariant& v, const DabInstance& d, DabInstance* out, int max) {
    if (!(d.radius > 0.0f) || !std::isfinite(d.radius) || max <= 0) return 0;
    // A tenth of the flow is the droplets one dab sprays; the flow's expression (the pressure, say)
    // scales it down to the least flow.
    const float flow = held(v.flow, 0.0f, 1200.0f, 400.0f);
    const float least = held(v.min_flow, 0.0f, 1.0f, 0.0f);
    const float flow_share = least + (1.0f - least) * held(d.flow, 0.0f, 1.0f, 1.0f);
    StrokeRandom rng;
    rng.seed(d.seed ^ 0xA5F1C3D7u);
    const float want = flow * 0.1f * flow_share;
    int count = int(want);
    if (rng.unit() < want - float(count)) ++count;
    count = std::min(count, max);
    // The cone's footprint: the spread opens it; tilting leans it toward the bearing and draws it out.
    const float spread = v.spread > 0.0f ? held(v.spread, 0.05f, 1.5f, 1.0f) : 1.0f;
    const float reach = std::min(d.radius * spread, 4096.0f);
    const float tilt = held(d.tilt, 0.0f, 1.0f, 0.0f);
    const float bearing = held(d.bearing, 0.0f, 1.0f, 0.0f) * kTurn;
    const float bx = std::cos(bearing), by = std::sin(bearing);
    const float stretch = 1.0f + 1.5f * tilt, lean = 1.2f * tilt;
    const float feature = held(d.feature_size, 0.0f, 64.0f, 0.0f);
    const float dot = feature > 0.0f ? std::clamp(0.5f * feature, 0.5f, std::max(0.5f, 0.25f * reach)) : 0.7f;
    for (int i = 0; i < count; ++i) {
        float ux, uy;
        rng.disc(&ux, &uy);
        // Denser toward the middle, as a spray is.
        const float r = std::sqrt(ux * ux + uy * uy);
        const float k = r > 0.0f ? std::pow(r, 0.6f) / r : 0.0f;
        ux *= k;
        uy *= k;
        // ux along the bearing, uy across it.
        const float along = (ux * stretch + lean) * reach, across = uy * reach;
        DabInstance& o = out[i];
        o = d;
        o.x = d.x + bx * along - by * across;
        o.y = d.y + by * along + bx * across;
        o.seed = rng.next();
        o.thinness = 1.0f;
        o.radius = dot;
        if (v.dab_type == dab_line_airbrush) {
            // Short strokes pointing out of the cone's middle.
            const float length = std::clamp(feature > 0.0f ? 2.0f * feature : 0.3f * reach, 2.0f, 64.0f);
            o.radius = 0.5f * length;
            o.thinness = std::clamp(0.6f / o.radius, 0.01f, 1.0f);
            o.angle = std::atan2(o.y - d.y, o.x - d.x);
        }
    }
    return count;
}

bool tool_colours_begin(const BrushVariant& v, const DabInstance& d, IPictureDatabase* db, int width,
                        int height, int x0, int y0, int x1, int y1) {
    g_tool.colouring = Colouring::none;
    if (tool_moves_paint(v.dab_type)) {
        const bool follows = d.index > 1 && d.index == g_tool.knife_index + 1;
        float fx = 0, fy = 0;
        const float radius = std::isfinite(d.radius) ? std::clamp(d.radius, 1.0f, 4096.0f) : 1.0f;
        if (follows) {
            fx = g_tool.knife_x - d.x;
            fy = g_tool.knife_y - d.y;
            // A jump longer than the blade is a new stroke's start, not a push.
            if (!(std::hypot(fx, fy) <= 2.0f * radius)) fx = fy = 0;
        }
        g_tool.knife_x = d.x;
        g_tool.knife_y = d.y;
        g_tool.knife_index = d.index;
        const int sx0 = int(std::floor(fx)), sy0 = int(std::floor(fy));
        if (!read_snapshot(db, width, height, std::min(x0, x0 + sx0), std::min(y0, y0 + sy0),
                           std::max(x1, x1 + sx0 + 2), std::max(y1, y1 + sy0 + 2)))
            return false;
        g_tool.shift_x = fx;
        g_tool.shift_y = fy;
        // The paint thins out as the blade leaves it behind, over some eight blade lengths.
        g_tool.keep = std::exp(-std::hypot(fx, fy) / (16.0f * radius));
        g_tool.colouring = Colouring::knife;
        return true;
    }
    if (v.dab_type != dab_digital_oil_tool) return false;
    if (!read_snapshot(db, width, height, x0, y0, x1, y1)) return false;
    const bool subtractive = v.oil_subtractive != 0;
    const float load = held(v.oil_load, 0.0f, 1.0f, 0.35f);
    const float viscosity = held(v.oil_viscosity, 0.0f, 1.0f, 0.2f);
    const float blend = held(v.oil_blend, 0.0f, 1.0f, 0.25f);
    const float wetness = held(v.oil_wetness, 0.0f, 1.0f, 0.5f);
    const float trailoff = held(v.oil_trailoff, 0.0f, 1.0f, 0.5f);
    const float radius = std::max(std::isfinite(d.radius) ? std::min(d.radius, 4096.0f) : 1.0f, 1.0f);
    const bool follows = d.index > 1 && d.index == g_tool.oil_index + 1;
    float way = 0.0f;
    if (!follows) {
        // A stroke's start: a full brush, of the main colour unless a dirty brush keeps its own.
        g_tool.oil_remaining = 1.0f;
        if (!(v.oil_dirty_mode && g_tool.oil_dirty)) g_tool.oil_colour = d.colour & 0xFFFFFF;
    } else {
        // The load runs out over the way: a fuller load lasts longer, a higher trail-off less.
        way = std::min(std::hypot(d.x - g_tool.oil_x, d.y - g_tool.oil_y), 8.0f * radius);
        if (!std::isfinite(way)) way = 0.0f;
        const float lasts = radius * (3.0f + 90.0f * load) * (1.05f - trailoff);
        g_tool.oil_remaining *= std::exp(-way / lasts);
    }
    g_tool.oil_x = d.x;
    g_tool.oil_y = d.y;
    g_tool.oil_index = d.index;
    // The brush picks up what lies under its middle; thick paint takes up less.
    const Snapshot& s = g_tool.snap;
    const int cx = int(std::floor(d.x)), cy = int(std::floor(d.y)), reach = int(std::ceil(radius * 0.5f));
    uint64_t sum[3] = {0, 0, 0};
    uint64_t count = 0;
    for (int y = cy - reach; y <= cy + reach; y += std::max(1, reach / 4))
        for (int x = cx - reach; x <= cx + reach; x += std::max(1, reach / 4)) {
            const uint32_t p = s.at(x, y);
            sum[0] += (p >> 16) & 0xFF;
            sum[1] += (p >> 8) & 0xFF;
            sum[2] += p & 0xFF;
            ++count;
        }
    const uint32_t under =
        count ? uint32_t(sum[0] / count) << 16 | uint32_t(sum[1] / count) << 8 | uint32_t(sum[2] / count)
              : g_tool.oil_colour;
    // By the way travelled, so that the dabs' spacing does not change the mixing.
    const float rate = blend * (1.0f - 0.7f * viscosity) * 0.02f * (0.5f + 0.5f * wetness);
    const float pickup = 1.0f - std::exp(-rate * way);
    g_tool.oil_colour = mix_colour(g_tool.oil_colour, under, pickup, subtractive);
    g_tool.oil_dirty = true;
    // Wet paint gives way to what it is laid on; the share fades as the load runs out.
    g_tool.oil_share = g_tool.oil_remaining * (1.0f - 0.5f * wetness);
    g_tool.oil_subtractive = subtractive;
    g_tool.colouring = Colouring::oil;
    return true;
}

void tool_row_colours(int y, int x0, int n, uint32_t* colours) {
    switch (g_tool.colouring) {
    case Colouring::knife:
        // The blade pushes the paint it meets on: each pixel takes the paint from where the blade was,
        // by how much paint each holds, so bare paper is never dragged over paint.
        for (int i = 0; i < n; ++i) {
            const uint32_t here = g_tool.snap.at(x0 + i, y);
            const uint32_t behind =
                g_tool.snap.at_between(float(x0 + i) + g_tool.shift_x, float(y) + g_tool.shift_y);
            const int a = paint_amount(behind), b = paint_amount(here);
            colours[i] =
                a + b > 0 ? mix_colour(here, behind, g_tool.keep * float(a) / float(a + b), false) : here;
        }
        break;
    case Colouring::oil:
        for (int i = 0; i < n; ++i)
            colours[i] = mix_colour(g_tool.snap.at(x0 + i, y), g_tool.oil_colour, g_tool.oil_share,
                                    g_tool.oil_subtractive);
        break;
    case Colouring::none:
        break;
    }
}

bool tool_moves_paint(int32_t dab_type) {
    return dab_type == dab_palette_knife;
}

float oil_paint_remaining() {
    return g_tool.oil_remaining;
}

uint32_t oil_carried_colour() {
    return g_tool.oil_colour;
}

void oil_clean_brush() {
    g_tool.oil_dirty = false;
    g_tool.oil_index = 0;
    g_tool.oil_remaining = 1.0f;
}
