#include "ColorManagement/separation_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "ColorManagement/color_plugin_choice.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

separation_resources separation_handles;

namespace {

constexpr uint16_t kSetupFourInks = 0x0008, kSetupPerInkCurves = 0x0010;
constexpr uint16_t kModelRelative = 0x0004, kModelKeepBrightest = 0x0002, kModelGamma = 0x0010;
constexpr int kInkCurvesAt = 2350, kNeugebauerAt = 204, kPrimariesAt = 780, kGammaAt = 932;
constexpr int kInkLimitsAt = 104, kModelNameAt = 350, kModelNameRoom = 128, kToneCurvesAt = 1174;
constexpr int kToneCurveRecord = 294, kToneCurveValues = 21, kToneCurveHead = 42;
constexpr int16_t kNoFsmx = 157, kNoFsep = 158;
constexpr int kInkTableSize = 513;

struct built_tables {
    int16_t primaries[16][3] = {}; // red, green, blue of each ink combination, 4096 = 1.0
    uint8_t tone[1025] = {};
    int16_t curves[4][256] = {}; // cyan, magenta, yellow, black coverage, 0..32767
    int inks = 3;
    bool per_ink = false;
    double inverse[3][3] = {}; // XYZ to linear RGB; kept when a later matrix is singular
    // RGB to inks: byte offsets of each channel value's grid point along red, green and blue, its 15-bit
    // position towards the next point, and the strides of the grid.
    int32_t offset[3][256] = {};
    int16_t fraction[256] = {};
    int32_t stride[3] = {};
    int16_t ink_table[4][kInkTableSize] = {}; // grid amount / 8 to toned amount, within the ink limits
    int32_t last_rgb = -1;                    // the one-pixel cache of rgb_to_cmyk_pixels
    uint32_t last_cmyk = 0;
    int32_t last_plate_rgb = -1; // the one-pixel cache of separation_plate_pixels, for last_plate
    uint8_t last_plate_byte = 0;
    int16_t last_plate = -1;
};
built_tables g_tables;
separation_resource_hooks g_hooks{};

int16_t i16(const std::vector<uint8_t>& r, size_t at) {
    int16_t v = 0;
    std::memcpy(&v, r.data() + at, 2);
    return v;
}

uint16_t u16(const std::vector<uint8_t>& r, size_t at) {
    return uint16_t(i16(r, at));
}

// An extended value in memory form.
double ext(const std::vector<uint8_t>& r, size_t at) {
    uint8_t stored[12];
    std::memcpy(stored, r.data() + at, 12);
    swap_extended(stored, kExtendedToStored);
    return double(stored_extended_to_long_double(stored));
}

double det3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
           m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The inverse by cofactors; false (out unchanged) when the determinant is below 0.0001 in magnitude.
bool invert3(const double m[3][3], double out[3][3]) {
    const double d = det3(m);
    if (std::fabs(d) < 0.0001) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const int r0 = (j + 1) % 3, r1 = (j + 2) % 3, c0 = (i + 1) % 3, c1 = (i + 2) % 3;
            out[i][j] = (m[r0][c0] * m[r1][c1] - m[r0][c1] * m[r1][c0]) / d;
        }
    return true;
}

// A tone curve record: a uniform cubic B-spline through its values, extended linearly beyond both ends.
struct tone_curve {
    double x0 = 0, step = 0, v[kToneCurveValues] = {};
    int n = 0;

    tone_curve(const std::vector<uint8_t>& setup, size_t at) {
        n = i16(setup, at);
        x0 = ext(setup, at + 2);
        step = ext(setup, at + 26);
        for (int j = 0; j < kToneCurveValues; ++j)
            v[j] = ext(setup, at + kToneCurveHead + 12 * size_t(j));
    }
    double point(long j) const {
        if (j < 0) return v[0] + (v[0] - v[1]) * double(-j);
        if (j > n - 1) return v[n - 1] + (v[n - 1] - v[n - 2]) * double(j - (n - 1));
        return v[j];
    }
    double at(double x) const {
        // A record that cannot make a spline (fewer than two values, no step) leaves the amounts as they
        // are; more values than the record has room for are not read.
        if (n < 2 || n > kToneCurveValues || !(step != 0) || !std::isfinite(x0) || !std::isfinite(step))
            return x;
        const double a = (x - x0) / step;
        if (!std::isfinite(a) || std::fabs(a) > 1e6) return x;
        const long k = long(a); // toward zero
        const double t = a - double(k);
        const double p0 = point(k - 1), p1 = point(k), p2 = point(k + 1), p3 = point(k + 2);
        return (p0 + p2) * 0.16666667 + p1 * 0.66666667 +
               t * ((p2 - p0) / 2 + t * ((p0 + p2) / 2 - p1 + t * ((p1 - p2) / 2 + (p3 - p0) * 0.16666667)));
    }
};

int64_t grid_points(const std::vector<uint8_t>& model) {
    return i16(model, 2);
}

// The grid positions, the ink limits, the tone tables and the grid's amounts through them.
void build_grid_tables(const std::vector<uint8_t>& setup, std::vector<uint8_t>& model) {
    built_tables& t = g_tables;
    const int64_t n = grid_points(model);
    for (int i = 0; i < 256; ++i) {
        const double s = i * ((double(n) - 1) - 0.001) / 255;
        const int16_t k = int16_t(s);
        t.fraction[i] = int16_t((s - k) * 32768);
        t.offset[0][i] = int32_t(k * n * n * 8);
        t.offset[1][i] = int32_t(k * n * 8);
        t.offset[2][i] = int32_t(k * 8);
    }
    t.stride[0] = int32_t(n * n * 8);
    t.stride[1] = int32_t(n * 8);
    t.stride[2] = 8;

    int16_t limit[8];
    bool valid = true;
    for (int k = 0; k < 8; ++k)
        limit[k] = i16(setup, kInkLimitsAt + 2 * size_t(k));
    for (int ink = 0; ink < 4; ++ink)
        if (limit[2 * ink + 1] <= limit[2 * ink] || limit[2 * ink] < 0 || limit[2 * ink + 1] > 100)
            valid = false;
    if (!valid)
        for (int ink = 0; ink < 4; ++ink)
            limit[2 * ink] = 0, limit[2 * ink + 1] = 100;

    const tone_curve cyan(setup, kToneCurvesAt);
    for (int ink = 0; ink < 4; ++ink) {
        // Three inks with their own curves have no black curve; the black amounts then keep the cyan one.
        const bool own = t.per_ink && (ink < 3 || t.inks == 4);
        const tone_curve curve =
            own ? tone_curve(setup, kToneCurvesAt + size_t(kToneCurveRecord) * size_t(ink)) : cyan;
        const int32_t low = limit[2 * ink] * 4096 / 100, high = (limit[2 * ink + 1] * 4096 + 50) / 100;
        for (int j = 0; j < kInkTableSize; ++j) {
            const double y = curve.at(j / 512.0);
            const double scaled = std::clamp(y * 512 + 0.5, -4096.0, 4096.0);
            const int32_t v = 8 * int16_t(scaled);
            t.ink_table[ink][j] = int16_t(std::clamp(v, low, high));
        }
    }

    // Amounts outside 0..4096 take the nearest end of the tables.
    uint8_t* grid = model.data() + kSeparationModelHead;
    for (int64_t e = 0; e < n * n * n * 4; ++e) {
        int16_t a = 0;
        std::memcpy(&a, grid + 2 * e, 2);
        const int16_t toned = t.ink_table[e % 4][std::clamp((int32_t(a) + 4) >> 3, 0, kInkTableSize - 1)];
        std::memcpy(grid + 2 * e, &toned, 2);
    }
    t.last_rgb = -1;
    t.last_plate_rgb = -1;
    t.last_plate = -1;
}

void build_from(const std::vector<uint8_t>& setup, std::vector<uint8_t>& model) {
    built_tables& t = g_tables;
    const uint16_t setup_flags = u16(setup, 0), model_flags = u16(model, 0);
    // Display primaries and white point to the matrix from linear RGB to XYZ.
    double xy[3][2], white[3];
    for (int p = 0; p < 3; ++p) {
        xy[p][0] = ext(model, kPrimariesAt + 36 * p + 12);
        xy[p][1] = ext(model, kPrimariesAt + 36 * p + 24);
    }
    for (int k = 0; k < 3; ++k)
        white[k] = ext(model, kPrimariesAt + 108 + 12 * k); // Y, x, y
    const double wY = white[0], wx = white[1], wy = white[2];
    const double W[3] = {wy != 0 ? wx * wY / wy : 0, wY, wy != 0 ? (1 - wx - wy) * wY / wy : 0};
    double P[3][3];
    for (int p = 0; p < 3; ++p) {
        P[0][p] = xy[p][0];
        P[1][p] = xy[p][1];
        P[2][p] = 1 - xy[p][0] - xy[p][1];
    }
    double Pinv[3][3] = {};
    double M[3][3] = {};
    if (invert3(P, Pinv)) {
        for (int p = 0; p < 3; ++p) {
            const double s = Pinv[p][0] * W[0] + Pinv[p][1] * W[1] + Pinv[p][2] * W[2];
            for (int k = 0; k < 3; ++k)
                M[k][p] = s * P[k][p];
        }
        invert3(M, t.inverse);
    }
    t.inks = (setup_flags & kSetupFourInks) ? 4 : 3;
    t.per_ink = (setup_flags & kSetupPerInkCurves) != 0;
    const int m = 1 << t.inks;

    // Ink combinations to RGB.
    double Y[16], x[16], y[16];
    for (int i = 0; i < 16; ++i) {
        Y[i] = ext(model, size_t(kNeugebauerAt + 36 * i));
        x[i] = ext(model, size_t(kNeugebauerAt + 36 * i + 12));
        y[i] = ext(model, size_t(kNeugebauerAt + 36 * i + 24));
    }
    double y_max = -1000, y_min = 1000;
    int brightest = 0, darkest = 7;
    for (int i = 0; i < m; ++i)
        if (Y[i] > y_max) y_max = Y[i], brightest = i;
    for (int i = 7; i < m; ++i)
        if (Y[i] < y_min) y_min = Y[i], darkest = i;
    const double y_hi = M[1][0] + M[1][1] + M[1][2], y_lo = 0;
    const bool relative = (model_flags & kModelRelative) != 0;
    double rgb[16][3] = {};
    for (int i = 0; i < m; ++i) {
        double lum = Y[i];
        if (relative)
            lum = y_max != 0 ? lum * y_hi / y_max : lum;
        else
            lum = y_max != y_min ? (lum - y_min) * (y_hi - y_lo) / (y_max - y_min) + y_lo : y_lo;
        double X = 0, Z = 0;
        if (lum != 0 && y[i] != 0) {
            X = x[i] * lum / y[i];
            Z = (1 - x[i] - y[i]) * lum / y[i];
        } else {
            lum = 0;
        }
        for (int k = 0; k < 3; ++k)
            rgb[i][k] = t.inverse[k][0] * X + t.inverse[k][1] * lum + t.inverse[k][2] * Z;
        if (relative) {
            double lo = 0, top = 0;
            for (double v : rgb[i])
                lo = std::min(lo, v), top = std::max(top, v);
            double h = top;
            if (lo < 0) {
                h = 0;
                for (double& v : rgb[i]) {
                    v -= lo;
                    h = std::max(h, v);
                }
            }
            const double factor = h > 1 ? 1 / h : (top < h ? top / h : 1);
            for (double& v : rgb[i])
                v *= factor;
        }
    }
    if (relative) {
        if (!(model_flags & kModelKeepBrightest)) std::fill(rgb[brightest], rgb[brightest] + 3, 1.0);
        std::fill(rgb[darkest], rgb[darkest] + 3, 0.0);
    }
    for (int i = 0; i < 16; ++i)
        for (int k = 0; k < 3; ++k)
            t.primaries[i][k] = int16_t(rgb[i][k] * 4096);

    // Light to output byte.
    const double gamma = (model_flags & kModelGamma) ? ext(model, kGammaAt) : 0;
    for (int i = 0; i <= 1024; ++i)
        t.tone[i] =
            gamma > 0 ? uint8_t(std::clamp(std::lround(255.0 * std::pow(i / 1024.0, 1.0 / gamma)), 0L, 255L))
                      : uint8_t((255 * i + 128) >> 10);

    build_grid_tables(setup, model);

    std::memset(t.curves, 0, sizeof t.curves);
    std::memcpy(t.curves[0], setup.data() + kInkCurvesAt, 512);
    if (t.per_ink) {
        std::memcpy(t.curves[1], setup.data() + kInkCurvesAt + 512, 512);
        std::memcpy(t.curves[2], setup.data() + kInkCurvesAt + 1024, 512);
        if (t.inks == 4) std::memcpy(t.curves[3], setup.data() + kInkCurvesAt + 1536, 512);
    }
}

// w moved by coverage v (15-bit) from index i to index i + bit.
void split(int32_t* w, int i, int bit, int32_t v) {
    const int32_t part = (w[i] * v) >> 15;
    w[i + bit] = part;
    w[i] -= part;
}

} // namespace

bool build_separation_tables(std::vector<uint8_t> setup, std::vector<uint8_t> model) {
    free_color_tables();
    if (setup.size() < size_t(kSeparationSetupSize) || model.size() < size_t(kSeparationModelHead))
        return false;
    // A grid needs two points per axis to interpolate between, and all of them inside the resource.
    const int64_t n = grid_points(model);
    if (n < 2 || int64_t(model.size()) < kSeparationModelHead + 8 * n * n * n) return false;
    build_from(setup, model);
    separation_handles.setup = std::move(setup);
    separation_handles.model = std::move(model);
    return true;
}

bool separation_tables_loaded() {
    return !separation_handles.setup.empty() && !separation_handles.model.empty();
}

void set_separation_resource_hooks(const separation_resource_hooks& hooks) {
    g_hooks = hooks;
}

namespace {

template <typename Report, typename Bytes>
bool read_into_tables(ConstStringPtr name, Report report, Bytes bytes) {
    bool built = false;
    if (Handle fsep = get_named_resource(four_cc("FSEP"), name); !fsep) {
        report(kNoFsep);
    } else {
        separation_handles.setup = bytes(fsep);
        // The model's name is the zero-terminated text at 350, cut at its room.
        Str255 model_name{};
        const std::vector<uint8_t>& setup = separation_handles.setup;
        if (setup.size() >= size_t(kModelNameAt + kModelNameRoom)) {
            size_t length = 0;
            while (length < size_t(kModelNameRoom) - 1 && setup[kModelNameAt + length] != 0)
                ++length;
            model_name[0] = uint8_t(length);
            std::memcpy(model_name + 1, setup.data() + kModelNameAt, length);
        }
        Handle fsmx = model_name[0] ? get_named_resource(four_cc("FSMX"), model_name) : nullptr;
        if (!fsmx) {
            report(kNoFsmx);
        } else {
            // Copied while still the file's, so that a copy that fails leaves the resource to the file.
            std::vector<uint8_t> model = bytes(fsmx);
            detach_resource(fsmx);
            free_handle(fsmx);
            built = build_separation_tables(separation_handles.setup, std::move(model));
        }
        release_resource(fsep);
    }
    return built;
}

} // namespace

bool load_separation_tables(ConstStringPtr name) {
    if (!g_hooks.open_print_resources) return false;
    const int16_t previous = get_current_resource_file();
    const int16_t file = g_hooks.open_print_resources();
    if (file < 0) return false;
    set_current_resource_file(file);
    auto report = [](int16_t message) {
        if (g_hooks.report_error) g_hooks.report_error(message);
    };
    auto bytes = [](Handle h) {
        const int32_t size = get_handle_size(h);
        return size > 0 ? std::vector<uint8_t>(*h, *h + size) : std::vector<uint8_t>();
    };
    bool built = false;
    free_color_tables();
    // Memory that runs out while the resources are copied leaves nothing held, as a failed build does.
    try {
        built = read_into_tables(name, report, bytes);
    } catch (const std::bad_alloc&) {
        free_color_tables();
        built = false;
    }
    if (g_hooks.close_print_resources) g_hooks.close_print_resources();
    set_current_resource_file(previous);
    return built;
}

bool ensure_separation_tables(ConstStringPtr name, uint8_t* loaded_here) {
    if (separation_tables_loaded()) {
        *loaded_here = 0;
        return true;
    }
    *loaded_here = 1;
    return load_separation_tables(name);
}

void free_color_tables() {
    separation_handles = separation_resources{};
    g_tables = built_tables{};
}

namespace {

// Grid amounts of one entry: cyan, magenta, yellow, black, 4096 = 100 %.
struct inks {
    int32_t a[4];
};

inline inks grid_entry(const uint8_t* at) {
    int16_t e[4];
    std::memcpy(e, at, 8);
    return {{e[0], e[1], e[2], e[3]}};
}

inline inks lerp(const inks& a, const inks& b, int32_t w) {
    inks r;
    for (int k = 0; k < 4; ++k)
        r.a[k] = int16_t(a.a[k] + ((b.a[k] - a.a[k]) * w >> 15));
    return r;
}

// The interpolated amounts of a 0x00RRGGBB key: along red, then green, then blue, as 16-bit values.
inline inks interpolate(const built_tables& t, const uint8_t* grid, int32_t key) {
    const int r = key >> 16, g = (key >> 8) & 0xFF, b = key & 0xFF;
    const uint8_t* base = grid + t.offset[0][r] + t.offset[1][g] + t.offset[2][b];
    const int32_t rs = t.stride[0], gs = t.stride[1], bs = t.stride[2];
    const int32_t wr = t.fraction[r], wg = t.fraction[g], wb = t.fraction[b];
    const inks c1 = lerp(grid_entry(base), grid_entry(base + rs), wr);
    const inks c2 = lerp(grid_entry(base + gs), grid_entry(base + gs + rs), wr);
    const inks c3 = lerp(grid_entry(base + bs), grid_entry(base + bs + rs), wr);
    const inks c4 = lerp(grid_entry(base + gs + bs), grid_entry(base + gs + bs + rs), wr);
    return lerp(lerp(c1, c2, wg), lerp(c3, c4, wg), wb);
}

#if defined(__SSE2__)
// lerp on eight 16-bit lanes, exact as the scalar form: (b - a) x w >> 15 is the product's high half
// doubled and the top bit of its low half. Amounts lie in 0..4096 (the tone tables limit them), so
// b - a never overflows 16 bits.
inline __m128i lerp_lanes(__m128i a, __m128i b, __m128i w) {
    const __m128i d = _mm_sub_epi16(b, a);
    const __m128i hi = _mm_mulhi_epi16(d, w), lo = _mm_mullo_epi16(d, w);
    return _mm_add_epi16(a, _mm_or_si128(_mm_slli_epi16(hi, 1), _mm_srli_epi16(lo, 15)));
}

inline __m128i entry_pair(const uint8_t* first, const uint8_t* second) {
    return _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(first)),
                              _mm_loadl_epi64(reinterpret_cast<const __m128i*>(second)));
}

// interpolate with two cell corners a register: red between the pairs, then green between the halves,
// then blue; the four amounts in the low lanes.
inline __m128i interpolate_lanes(const built_tables& t, const uint8_t* grid, int32_t key) {
    const int r = key >> 16, g = (key >> 8) & 0xFF, b = key & 0xFF;
    const uint8_t* base = grid + t.offset[0][r] + t.offset[1][g] + t.offset[2][b];
    const int32_t rs = t.stride[0], gs = t.stride[1], bs = t.stride[2];
    const __m128i c12 = lerp_lanes(entry_pair(base, base + gs), entry_pair(base + rs, base + gs + rs),
                                   _mm_set1_epi16(t.fraction[r]));
    const __m128i c34 =
        lerp_lanes(entry_pair(base + bs, base + gs + bs), entry_pair(base + bs + rs, base + gs + bs + rs),
                   _mm_set1_epi16(t.fraction[r]));
    const __m128i d =
        lerp_lanes(_mm_unpacklo_epi64(c12, c34), _mm_unpackhi_epi64(c12, c34), _mm_set1_epi16(t.fraction[g]));
    return lerp_lanes(d, _mm_unpackhi_epi64(d, d), _mm_set1_epi16(t.fraction[b]));
}

// The four amounts to bytes, cyan on top: 0..4095 shifted down, 4096 and more 255, negative 0.
inline uint32_t cmyk_of_lanes(__m128i e) {
    const __m128i v =
        _mm_srli_epi16(_mm_min_epi16(_mm_max_epi16(e, _mm_setzero_si128()), _mm_set1_epi16(4095)), 4);
    return __builtin_bswap32(uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(v, v))));
}
#endif

// The plug-in's conversion buffer of the plates: kept from call to call, replaced when the count changes.
std::vector<uint32_t> g_plate_buffer;

} // namespace

// 32-bit pixels 0x00RRGGBB in, 32-bit CMYK (cyan top byte) out, 0..255 each.
void rgb_to_cmyk_pixels(const uint32_t* source, uint32_t* destination, int16_t count) {
    if (count <= 0) return;
    if (active_conversion_plugin != 0 &&
        send_conversion_pixels(active_conversion_plugin, kSelectorRgbToCmykPixels, source, destination,
                               count))
        return;
    if (!separation_tables_loaded()) return;
#if defined(__SSE2__)
    built_tables& t = g_tables;
    const uint8_t* grid = separation_handles.model.data() + kSeparationModelHead;
    const uint32_t keep = t.inks == 3 ? 0xFFFFFF00u : 0xFFFFFFFFu;
    int32_t last = t.last_rgb;
    uint32_t last_cmyk = t.last_cmyk;
    for (int16_t n = 0; n < count; ++n) {
        const int32_t key = int32_t(source[n] & 0xFFFFFF);
        if (key != last) {
            last = key;
            last_cmyk = cmyk_of_lanes(interpolate_lanes(t, grid, key)) & keep;
        }
        destination[n] = last_cmyk;
    }
    t.last_rgb = last;
    t.last_cmyk = last_cmyk;
#else
    rgb_to_cmyk_pixels_scalar(source, destination, count);
#endif
}

void rgb_to_cmyk_pixels_scalar(const uint32_t* source, uint32_t* destination, int16_t count) {
    if (count <= 0 || !separation_tables_loaded()) return;
    built_tables& t = g_tables;
    const uint8_t* grid = separation_handles.model.data() + kSeparationModelHead;
    const uint32_t keep = t.inks == 3 ? 0xFFFFFF00u : 0xFFFFFFFFu;
    int32_t last = t.last_rgb;
    uint32_t last_cmyk = t.last_cmyk;
    for (int16_t n = 0; n < count; ++n) {
        const int32_t key = int32_t(source[n] & 0xFFFFFF);
        if (key != last) {
            const inks e = interpolate(t, grid, key);
            // Negative amounts give 0, 4096 and more 255: clamped to 0..4095 before the shift, without a
            // branch that random colours would mispredict.
            uint32_t out = 0;
            for (int k = 0; k < 4; ++k)
                out |= uint32_t(std::clamp<int32_t>(int16_t(e.a[k]), 0, 4095) >> 4) << (24 - 8 * k);
            last = key;
            last_cmyk = out & keep;
        }
        destination[n] = last_cmyk;
    }
    t.last_rgb = last;
    t.last_cmyk = last_cmyk;
}

// 32-bit pixels 0x00RRGGBB in, one ink byte a pixel out.
void separation_plate_pixels(const uint32_t* source, uint8_t* destination, int16_t count, int16_t plate) {
    if (count <= 0 || plate < 0 || plate > 3) return;
    if (active_conversion_plugin != 0) {
        if (g_plate_buffer.size() != size_t(count)) {
            try {
                g_plate_buffer.assign(size_t(count), 0);
            } catch (const std::bad_alloc&) {
                g_plate_buffer.clear(); // no buffer: the tables make the plate
            }
        }
        if (!g_plate_buffer.empty() &&
            send_conversion_transform(active_conversion_plugin, kSelectorSeparationsPrinter, source, 3,
                                      g_plate_buffer.data(), 4, count)) {
            const int shift = 24 - 8 * plate;
            for (int16_t n = 0; n < count; ++n)
                destination[n] = uint8_t(g_plate_buffer[size_t(n)] >> shift);
            return;
        }
    }
    if (!separation_tables_loaded()) return;
    built_tables& t = g_tables;
    if (plate != t.last_plate) {
        t.last_plate = plate;
        t.last_plate_rgb = -1;
    }
    const uint8_t* grid = separation_handles.model.data() + kSeparationModelHead;
    for (int16_t n = 0; n < count; ++n) {
        const int32_t key = int32_t(source[n] & 0xFFFFFF);
        if (key != t.last_plate_rgb) {
            const int32_t v = int16_t(interpolate(t, grid, key).a[plate]);
            t.last_plate_byte = v >= 4096 ? 255 : v > 15 ? uint8_t(v >> 4) : 0;
            t.last_plate_rgb = key;
        }
        destination[n] = t.last_plate_byte;
    }
}

void rgb_to_hexachrome_pixels(const uint32_t* source, uint8_t* destination, int16_t count) {
    if (count > 0 && active_conversion_plugin != 0)
        send_conversion_pixels(active_conversion_plugin, kSelectorRgbToHexachromePixels, source, destination,
                               count);
}

void rgb_to_rgb_pixels(const uint32_t* source, uint8_t* destination, int16_t count) {
    if (count > 0 && rgb_conversion_plugin != 0)
        send_conversion_pixels(rgb_conversion_plugin, kSelectorRgbToRgbPixels, source, destination, count);
}

namespace {

// The curves each ink byte goes through, as cmyk_to_rgb_pixels chooses them.
struct ink_curves {
    const int16_t *c, *m, *y, *k;
};
ink_curves curves_of(const built_tables& t) {
    ink_curves k{t.curves[0], t.curves[0], t.curves[0], t.curves[0]};
    if (t.per_ink && t.inks == 4) {
        k.m = t.curves[1], k.y = t.curves[2], k.k = t.curves[3];
    } else if (t.per_ink) {
        // Three inks with their own curves read cyan and yellow through each other's curve.
        k.c = t.curves[2], k.m = t.curves[1], k.y = t.curves[0];
    }
    return k;
}

#if defined(__SSE2__)
// (w x v) >> 15 on 16-bit lanes of non-negative 15-bit values: the high half doubled and the low half's
// top bit, as the scalar split takes its part.
inline __m128i part_lanes(__m128i w, __m128i v) {
    return _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epi16(w, v), 1), _mm_srli_epi16(_mm_mullo_epi16(w, v), 15));
}

// The sum over the lanes of (w x p) >> 15, each term shifted on its own, in 32 bits.
inline __m128i weighted_lanes(__m128i w, __m128i p) {
    const __m128i lo = _mm_mullo_epi16(w, p), hi = _mm_mulhi_epi16(w, p);
    return _mm_add_epi32(_mm_srai_epi32(_mm_unpacklo_epi16(lo, hi), 15),
                         _mm_srai_epi32(_mm_unpackhi_epi16(lo, hi), 15));
}

inline int32_t lane_sum(__m128i v) {
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0x4E));
    v = _mm_add_epi32(v, _mm_shuffle_epi32(v, 0xB1));
    return _mm_cvtsi128_si32(v);
}

// 32-bit CMYK (cyan top byte) in, 32-bit pixels 0x00RRGGBB out. The weights split as in the scalar form,
// a split's kept parts in the low lanes and its moved parts in the high ones: after yellow the lanes hold
// colours 0 4, after magenta 0 4 2 6, after cyan 0 4 2 6 1 5 3 7, after black those and 8 12 10 14 9 13
// 11 15 in a second register; the primaries are laid out in that order.
void cmyk_to_rgb_lanes(const uint32_t* source, uint32_t* destination, int16_t count) {
    const built_tables& t = g_tables;
    const ink_curves curve = curves_of(t);
    static constexpr int kOrder[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    const bool four = t.inks == 4;
    __m128i low[3], high[3];
    for (int ch = 0; ch < 3; ++ch) {
        alignas(16) int16_t p[16];
        for (int j = 0; j < 16; ++j)
            p[j] = four || kOrder[j] < 8 ? t.primaries[kOrder[j]][ch] : 0;
        low[ch] = _mm_load_si128(reinterpret_cast<const __m128i*>(p));
        high[ch] = _mm_load_si128(reinterpret_cast<const __m128i*>(p + 8));
    }
    const __m128i full = _mm_set1_epi16(32767);
    for (int16_t n = 0; n < count; ++n) {
        const uint32_t v = source[n];
        const __m128i vy = _mm_set1_epi16(curve.y[(v >> 8) & 0xFF]);
        // Lanes 0, 1: 32767 - y, y (the lanes above repeat them and fall out at the splits); then each
        // split puts the moved parts after the kept ones.
        __m128i w = _mm_unpacklo_epi16(_mm_sub_epi16(full, vy), vy);
        __m128i part = part_lanes(w, _mm_set1_epi16(curve.m[(v >> 16) & 0xFF]));
        w = _mm_unpacklo_epi32(_mm_sub_epi16(w, part), part); // 0 4 2 6
        part = part_lanes(w, _mm_set1_epi16(curve.c[v >> 24]));
        w = _mm_unpacklo_epi64(_mm_sub_epi16(w, part), part); // 0 4 2 6 1 5 3 7
        __m128i w_high = _mm_setzero_si128();
        if (four) {
            const __m128i k_part = part_lanes(w, _mm_set1_epi16(curve.k[v & 0xFF]));
            w = _mm_sub_epi16(w, k_part);
            w_high = k_part;
        }
        uint32_t out = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int32_t sum =
                lane_sum(_mm_add_epi32(weighted_lanes(w, low[ch]), weighted_lanes(w_high, high[ch])));
            out |= uint32_t(t.tone[std::clamp((sum * 255) >> 10, 0, 1023)]) << (16 - 8 * ch);
        }
        destination[n] = out;
    }
}
#endif

} // namespace

// 32-bit CMYK (cyan top byte) in, 32-bit pixels 0x00RRGGBB out; coverages and weights 15-bit.
bool cmyk_to_rgb_pixels(const uint32_t* source, uint32_t* destination, int16_t count) {
    if (count <= 0) return true;
    if (active_conversion_plugin != 0 &&
        send_conversion_pixels(active_conversion_plugin, kSelectorCmykToRgbPixels, source, destination,
                               count))
        return true;
    if (!separation_tables_loaded()) return false;
#if defined(__SSE2__)
    cmyk_to_rgb_lanes(source, destination, count);
    return true;
#else
    return cmyk_to_rgb_pixels_scalar(source, destination, count);
#endif
}

bool cmyk_to_rgb_pixels_scalar(const uint32_t* source, uint32_t* destination, int16_t count) {
    if (count <= 0) return true;
    if (!separation_tables_loaded()) return false;
    const built_tables& t = g_tables;
    // Which curve each byte goes through, chosen once for the row.
    const ink_curves curve = curves_of(t);
    const bool four = t.inks == 4;
    const int m_used = four ? 16 : 8;
    for (int16_t n = 0; n < count; ++n) {
        const uint32_t v = source[n];
        const int32_t vc = curve.c[v >> 24], vm = curve.m[(v >> 16) & 0xFF], vy = curve.y[(v >> 8) & 0xFF];
        int32_t w[16];
        w[0] = 32767 - vy;
        w[4] = vy;
        split(w, 0, 2, vm);
        split(w, 4, 2, vm);
        for (int i = 0; i < 8; i += 2)
            split(w, i, 1, vc);
        if (four) {
            const int32_t vk = curve.k[v & 0xFF];
            for (int i = 0; i < 8; ++i)
                split(w, i, 8, vk);
        }
        // A weight of 0 adds nothing: every term is summed, without a branch on the weight.
        int32_t s[3] = {0, 0, 0};
        for (int i = 0; i < m_used; ++i)
            for (int ch = 0; ch < 3; ++ch)
                s[ch] += (w[i] * t.primaries[i][ch]) >> 15;
        uint32_t out = 0;
        for (int ch = 0; ch < 3; ++ch)
            out |= uint32_t(t.tone[std::clamp((s[ch] * 255) >> 10, 0, 1023)]) << (16 - 8 * ch);
        destination[n] = out;
    }
    return true;
}
