// Building dabs of the computed types and rasterising dab instances into coverage rows.
#include "Platform/Daubery/brush_dab.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <new>

#include <emmintrin.h>

#include "Platform/Daubery/dab_forms.h"
#include "Platform/Daubery/dab_profiles.h"
#include "Platform/Daubery/engine_state.h"
#include "Source/Brushes/brush_variant.h"

namespace {

float clamp01(float x) {
    return std::min(1.0f, std::max(0.0f, x));
}

// A small deterministic generator: bristle patterns are the same every time a variant is built.
struct DabRandom {
    uint32_t s;
    explicit DabRandom(uint32_t seed) : s(seed ? seed : 0x9E3779B9u) {}
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s >> 8) * (1.0f / 16777216.0f);
    }
};

// Radial tables by quantised smoothing band; a stroke of changing size reuses a handful.
struct TableCache {
    static constexpr int kSlots = 64;
    std::array<RadialTable, kSlots> tables;
    std::array<uint32_t, kSlots> stamp{};
    uint32_t clock = 0;

    int last = 0;

    const RadialTable* get(uint32_t profile, float band) {
        ++clock;
        // Dabs of a stroke mostly repeat the last table.
        if (tables[last].profile == profile && tables[last].half_band == band &&
            !tables[last].values.empty()) {
            stamp[last] = clock;
            return &tables[last];
        }
        int oldest = 0;
        for (int i = 0; i < kSlots; ++i) {
            if (!tables[i].values.empty() && tables[i].profile == profile && tables[i].half_band == band) {
                stamp[i] = clock;
                last = i;
                return &tables[i];
            }
            if (stamp[i] < stamp[oldest]) oldest = i;
        }
        tables[oldest].build(profile, band);
        stamp[oldest] = clock;
        last = oldest;
        return &tables[oldest];
    }
};

TableCache g_tables;

// Smoothing band of a hard edge in radii, for the dab's narrower axis: about one pixel wide in all,
// quantised so that nearby sizes share a table.
float smoothing_band(float minor_radius) {
    // Eight steps to an octave of size: the rim's width varies by a few hundredths of a pixel, and a
    // stroke whose size follows the pressure finds its tables in the cache.
    float band = 0.5f / std::max(minor_radius, 0.05f);
    float q = std::exp2(std::round(std::log2(band) * 8.0f) / 8.0f);
    return std::min(q, 4.0f);
}

} // namespace

void build_bristles(BrushDab& dab, float radius, float feature_size, float min_feature_size,
                    float bristle_fraction, float scale_size, float random_size, float bristle_random_size,
                    uint32_t seed, float bristle_random_volume) {
    radius = std::max(radius, 0.5f);
    int side = static_cast<int>(std::ceil(radius * 2.0f)) + 2;
    side = std::clamp(side, 16, kMaxBristleSide);
    dab.bristle_side = side;
    dab.bristles.assign(static_cast<size_t>(side) * side, 0.0f);

    float feature = std::max({feature_size, min_feature_size, 1.0f});
    // Unset settings (0) mean every bristle present, dots of most of the feature size.
    float fraction = bristle_fraction > 0 ? std::min(bristle_fraction, 1.0f) : 1.0f;
    float dot_scale = scale_size > 0 ? std::min(scale_size, 2.0f) : 0.8f;
    float texel = 2.0f * radius / static_cast<float>(side); // pixels per texel
    DabRandom rnd(seed);
    DabRandom volume_rnd(seed ^ 0x6A09E667u);
    const float volume_spread = std::isfinite(bristle_random_volume) ? clamp01(bristle_random_volume) : 0.0f;

    int cells = static_cast<int>(std::ceil(2.0f * radius / feature)) + 1;
    float origin = -radius + 0.5f * (2.0f * radius - static_cast<float>(cells - 1) * feature);
    for (int gy = 0; gy < cells; ++gy) {
        for (int gx = 0; gx < cells; ++gx) {
            // Draw every random number for every cell so that the fraction does not move bristles.
            float jx = rnd.next(), jy = rnd.next(), keep = rnd.next(), rs = rnd.next(), rv = rnd.next();
            const float held_volume = 1.0f - volume_spread * volume_rnd.next();
            if (keep >= fraction) continue;
            float px = origin + static_cast<float>(gx) * feature + (jx - 0.5f) * 0.3f * feature;
            float py = origin + static_cast<float>(gy) * feature + (jy - 0.5f) * 0.3f * feature;
            float dot_r = 0.5f * feature * dot_scale * (1.0f + random_size * (rs - 0.5f));
            dot_r = std::max(dot_r, 0.35f);
            float strength = clamp01(1.0f - bristle_random_size * rv) * held_volume;
            // The dot in texel units, laid with an edge one pixel wide.
            float tx = (px + radius) / texel - 0.5f, ty = (py + radius) / texel - 0.5f;
            float tr = dot_r / texel, edge = 1.0f / texel;
            int x0 = std::max(0, static_cast<int>(std::floor(tx - tr - edge)));
            int x1 = std::min(side - 1, static_cast<int>(std::ceil(tx + tr + edge)));
            int y0 = std::max(0, static_cast<int>(std::floor(ty - tr - edge)));
            int y1 = std::min(side - 1, static_cast<int>(std::ceil(ty + tr + edge)));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    float dist = std::hypot(static_cast<float>(x) - tx, static_cast<float>(y) - ty);
                    float c = clamp01((tr - dist) / edge + 0.5f) * strength;
                    float& t = dab.bristles[static_cast<size_t>(y) * side + x];
                    t = std::max(t, c);
                }
            }
        }
    }
}

int32_t dab_form(const BrushDab& dab) {
    return dab_type_is_computed_dab(dab.dab_type) ? dab.dab_type : tool_dab_form(dab_tool_of(dab.dab_type));
}

namespace {

// The variant's settings that shape a tool's dab, mixed into one word.
uint64_t tool_settings_key(const BrushVariant& v) {
    uint64_t h = 0xCBF29CE484222325ull;
    auto mix = [&h](uint32_t word) {
        h ^= word;
        h *= 0x100000001B3ull;
    };
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    for (float f :
         {v.radius, v.feature_size, v.min_feature_size, v.bristle_fraction, v.scale_size, v.random_size,
          v.bristle_random_size, v.bristle_random_volume, v.oil_bristling, v.oil_clumpiness})
        mix(bits(f));
    mix(v.profile);
    mix(v.oil_profile);
    mix(uint32_t(v.dab_type));
    return h;
}

} // namespace

bool dab_is_current(const BrushDab& dab, const BrushVariant& v) {
    if (!dab.built || dab.dab_type != v.dab_type) return false;
    return dab_type_is_computed_dab(v.dab_type) || dab.settings_key == tool_settings_key(v);
}

int16_t build_dab_from_variant(BrushDab& dab, const BrushVariant& v) {
    dab.built = false;
    // Liquid ink and watercolour types build as the tool of the same name.
    const bool tool = dab_type_is_tool(dab_tool_of(v.dab_type));
    if (!tool && (v.dab_type < dab_circular || v.dab_type > dab_captured)) return 1;
    dab.dab_type = v.dab_type;
    dab.profile = tool ? tool_dab_profile(dab_tool_of(v.dab_type), v) : v.profile;
    dab.radius = std::isfinite(v.radius) ? std::clamp(v.radius, 0.0f, 16384.0f) : 0.0f;
    dab.bristles.clear();
    dab.bristle_side = 0;
    dab.captured.clear();
    dab.captured_rows = dab.captured_cols = 0;

    if (tool && dab_form(dab) == dab_static_bristle) {
        build_tool_bristles(dab, dab_tool_of(v.dab_type), v);
    } else if (dab_form(dab) == dab_static_bristle) {
        build_bristles(dab, dab.radius, v.feature_size, v.min_feature_size, v.bristle_fraction, v.scale_size,
                       v.random_size, v.bristle_random_size, 0x5EED1234u);
    } else if (v.dab_type == dab_captured) {
        GessaryGlobalFunctions* f = engine_functions();
        int16_t rows = engine_value<int16_t>(ctx_captured_dab_rows, 0);
        int16_t cols = engine_value<int16_t>(ctx_captured_dab_cols, 0);
        if (!f || !f->read_captured_dab || rows <= 0 || cols <= 0) return 2;
        try {
            std::vector<uint8_t> bytes(static_cast<size_t>(rows) * cols);
            if (!f->read_captured_dab(bytes.data(), rows, cols)) return 2;
            dab.captured.resize(bytes.size());
            for (size_t i = 0; i < bytes.size(); ++i)
                dab.captured[i] = static_cast<float>(bytes[i]) / 255.0f;
        } catch (const std::bad_alloc&) {
            dab.captured.clear();
            return 2; // a picture too large to hold: not built
        }
        dab.captured_rows = rows;
        dab.captured_cols = cols;
    }
    dab.settings_key = dab_type_is_computed_dab(v.dab_type) ? 0 : tool_settings_key(v);
    dab.built = true;
    return 0;
}

// Each pixel's position is taken from the row's start, not from its neighbour, so no chain of
// additions holds the loop back and the vector form can take four pixels at once.
void radial_span_scalar(const RadialTable& tab, float u, float v, float du, float dv, int first, int end,
                        float scale, float* out) {
    for (int i = first; i < end; ++i) {
        float fi = static_cast<float>(i);
        float pu = u + du * fi, pv = v + dv * fi;
        out[i] = tab.at(pu * pu + pv * pv) * scale;
    }
}

void radial_span_vector(const RadialTable& tab, float u, float v, float du, float dv, int first, int end,
                        float scale, float* out) {
    const __m128 lane = _mm_set_ps(3.0f, 2.0f, 1.0f, 0.0f);
    const __m128 u4 = _mm_set1_ps(u), v4 = _mm_set1_ps(v), du4 = _mm_set1_ps(du), dv4 = _mm_set1_ps(dv);
    const __m128 limit = _mm_set1_ps(tab.limit_sq), index_scale = _mm_set1_ps(tab.index_scale);
    const __m128 scale4 = _mm_set1_ps(scale);
    const float* values = tab.values.data();
    alignas(16) int32_t k[4];
    int i = first;
    for (; i + 4 <= end; i += 4) {
        __m128 fi = _mm_add_ps(_mm_set1_ps(static_cast<float>(i)), lane);
        __m128 pu = _mm_add_ps(u4, _mm_mul_ps(du4, fi));
        __m128 pv = _mm_add_ps(v4, _mm_mul_ps(dv4, fi));
        __m128 d_sq = _mm_add_ps(_mm_mul_ps(pu, pu), _mm_mul_ps(pv, pv));
        __m128 inside = _mm_cmplt_ps(d_sq, limit);
        // Outside lanes look up the last entry and are then masked to 0.
        __m128 f = _mm_mul_ps(_mm_min_ps(d_sq, limit), index_scale);
        __m128i idx = _mm_cvttps_epi32(f);
        __m128 t = _mm_sub_ps(f, _mm_cvtepi32_ps(idx));
        _mm_store_si128(reinterpret_cast<__m128i*>(k), idx);
        __m128 a = _mm_set_ps(values[k[3]], values[k[2]], values[k[1]], values[k[0]]);
        __m128 b = _mm_set_ps(values[k[3] + 1], values[k[2] + 1], values[k[1] + 1], values[k[0] + 1]);
        __m128 value = _mm_and_ps(_mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), t)), inside);
        _mm_storeu_ps(out + i, _mm_mul_ps(value, scale4));
    }
    radial_span_scalar(tab, u, v, du, dv, i, end, scale, out);
}

bool DabRaster::begin(const BrushDab& dab, const DabInstance& d) {
    dab_ = &dab;
    width_ = height_ = 0;
    if (!dab.built || !std::isfinite(d.x) || !std::isfinite(d.y)) return false;
    cx_ = d.x;
    cy_ = d.y;
    const int32_t form = dab_form(dab);
    if (form == dab_single_pixel) {
        kind_ = Kind::single_pixel;
        left_ = static_cast<int>(std::floor(d.x));
        top_ = static_cast<int>(std::floor(d.y));
        width_ = height_ = 1;
        return true;
    }
    float r = d.radius;
    float t = d.thinness > 0 && d.thinness <= 1 ? d.thinness : (d.thinness > 1 ? 1.0f : 0.01f);
    if (!(r > 0) || !std::isfinite(r) || r > 16384.0f) return false;
    float ca = std::cos(d.angle), sa = std::sin(d.angle);
    ux_ = ca / r;
    uy_ = sa / r;
    vx_ = -sa / (r * t);
    vy_ = ca / (r * t);
    profile_ = dab.profile;

    float reach = 1.0f;
    switch (form) {
    case dab_static_bristle:
        kind_ = Kind::bristle;
        if (dab.bristles.empty()) return false;
        break;
    case dab_captured:
        kind_ = Kind::captured;
        if (dab.captured.empty()) return false;
        break;
    default:
        if (profile_is_radial(profile_)) {
            kind_ = Kind::radial;
            float band = smoothing_band(r * t);
            table_ = g_tables.get(profile_, band);
            step_sq_ = ux_ * ux_ + vx_ * vx_;
            inv_step_sq_ = 1.0f / step_sq_;
            reach = std::sqrt(table_->limit_sq);
        } else {
            kind_ = Kind::shaped;
        }
        break;
    }
    // The rotated ellipse's half extents, one more pixel for the smoothed edge.
    float hx = reach * std::sqrt((r * ca) * (r * ca) + (r * t * sa) * (r * t * sa)) + 1.0f;
    float hy = reach * std::sqrt((r * sa) * (r * sa) + (r * t * ca) * (r * t * ca)) + 1.0f;
    left_ = static_cast<int>(std::floor(d.x - hx));
    top_ = static_cast<int>(std::floor(d.y - hy));
    width_ = static_cast<int>(std::ceil(d.x + hx)) - left_;
    height_ = static_cast<int>(std::ceil(d.y + hy)) - top_;
    return width_ > 0 && height_ > 0;
}

void DabRaster::row(int y, float* out) const {
    int first = 0, end = 0;
    row_span(y, out, &first, &end);
    std::fill(out, out + first, 0.0f);
    std::fill(out + end, out + width_, 0.0f);
}

void DabRaster::row_span(int y, float* out, int* first, int* end, float scale) const {
    *first = 0;
    *end = width_;
    switch (kind_) {
    case Kind::single_pixel:
        out[0] = scale;
        return;
    case Kind::radial: {
        // Pixel centres at +0.5; u and v advance by a constant step along the row, so d^2 is a
        // quadratic in the column whose roots bound the covered part.
        float dx = static_cast<float>(left_) + 0.5f - cx_;
        float dy = static_cast<float>(y) + 0.5f - cy_;
        float u = dx * ux_ + dy * uy_, v = dx * vx_ + dy * vy_;
        const RadialTable& tab = *table_;
        float b = u * ux_ + v * vx_, c = u * u + v * v - tab.limit_sq;
        float disc = b * b - step_sq_ * c;
        if (disc <= 0.0f) {
            *end = 0;
            return;
        }
        // The roots lie within a pixel or two of the row; truncation then clamping to 0 floors the
        // first, and one extra column past the second keeps the span whole.
        float root = std::sqrt(disc);
        int lo = std::clamp(static_cast<int>((-b - root) * inv_step_sq_), 0, width_);
        int hi = std::min(width_, static_cast<int>((-b + root) * inv_step_sq_) + 2);
        *first = lo;
        *end = std::max(lo, hi);
        radial_span_vector(tab, u, v, ux_, vx_, lo, *end, scale, out);
        return;
    }
    case Kind::shaped:
        shaped_row(y, out, 0, width_);
        break;
    case Kind::bristle:
        texture_row(y, out, 0, width_, dab_->bristles.data(), dab_->bristle_side, dab_->bristle_side, 1.0f,
                    1.0f);
        break;
    case Kind::captured: {
        // The longer side of the picture spans the dab's diameter.
        float rows = static_cast<float>(dab_->captured_rows), cols = static_cast<float>(dab_->captured_cols);
        float longest = std::max(rows, cols);
        texture_row(y, out, 0, width_, dab_->captured.data(), dab_->captured_cols, dab_->captured_rows,
                    longest / cols, longest / rows);
        break;
    }
    }
    if (scale != 1.0f)
        for (int i = 0; i < width_; ++i)
            out[i] *= scale;
}

// Shaped profiles have hard edges inside the dab as well as at its rim: 3 x 3 samples per pixel.
void DabRaster::shaped_row(int y, float* out, int first, int end) const {
    static constexpr float kOffsets[3] = {-1.0f / 3.0f, 0.0f, 1.0f / 3.0f};
    for (int i = first; i < end; ++i) {
        float sum = 0;
        for (float oy : kOffsets) {
            float dy = static_cast<float>(y) + 0.5f + oy - cy_;
            for (float ox : kOffsets) {
                float dx = static_cast<float>(left_ + i) + 0.5f + ox - cx_;
                sum += profile_coverage(profile_, dx * ux_ + dy * uy_, dx * vx_ + dy * vy_);
            }
        }
        out[i] = sum * (1.0f / 9.0f);
    }
}

// A texture over the dab, u and v in -su..su and -sv..sv mapped onto its columns and rows, sampled
// bilinearly; outside it nothing. Bristle dabs also take the dab's profile.
void DabRaster::texture_row(int y, float* out, int first, int end, const float* tex, int tex_w, int tex_h,
                            float su, float sv) const {
    float dx = static_cast<float>(left_ + first) + 0.5f - cx_;
    float dy = static_cast<float>(y) + 0.5f - cy_;
    float u = dx * ux_ + dy * uy_, v = dx * vx_ + dy * vy_;
    bool bristle = kind_ == Kind::bristle;
    float fw = static_cast<float>(tex_w), fh = static_cast<float>(tex_h);
    for (int i = first; i < end; ++i, u += ux_, v += vx_) {
        float c = 0;
        float tx = (u * su + 1.0f) * 0.5f * fw - 0.5f;
        float ty = (v * sv + 1.0f) * 0.5f * fh - 0.5f;
        if (tx > -1.0f && ty > -1.0f && tx < fw && ty < fh) {
            int x0 = static_cast<int>(std::floor(tx)), y0 = static_cast<int>(std::floor(ty));
            float fx = tx - static_cast<float>(x0), fy = ty - static_cast<float>(y0);
            auto at = [&](int xx, int yy) {
                return (xx < 0 || yy < 0 || xx >= tex_w || yy >= tex_h)
                           ? 0.0f
                           : tex[static_cast<size_t>(yy) * tex_w + xx];
            };
            float top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
            float bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
            c = top + (bottom - top) * fy;
        }
        if (bristle && c > 0) c *= profile_coverage(profile_, u, v);
        out[i] = c;
    }
}
