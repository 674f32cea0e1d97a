#include "ColorManagement/separation_tables.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Platform/DAR32_14/dar_math.h"

separation_resources separation_handles;

namespace {

constexpr uint16_t kSetupFourInks = 0x0008, kSetupPerInkCurves = 0x0010;
constexpr uint16_t kModelRelative = 0x0004, kModelKeepBrightest = 0x0002, kModelGamma = 0x0010;
constexpr int kInkCurvesAt = 2350, kNeugebauerAt = 204, kPrimariesAt = 780, kGammaAt = 932;

struct built_tables {
    int16_t primaries[16][3] = {}; // red, green, blue of each ink combination, 4096 = 1.0
    uint8_t tone[1025] = {};
    int16_t curves[4][256] = {}; // cyan, magenta, yellow, black coverage, 0..32767
    int inks = 3;
    bool per_ink = false;
    double inverse[3][3] = {}; // XYZ to linear RGB; kept when a later matrix is singular
};
built_tables g_tables;

uint16_t u16(const std::vector<uint8_t>& r, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, r.data() + at, 2);
    return v;
}

// An extended value in memory form.
double ext(const std::vector<uint8_t>& r, size_t at) {
    uint8_t stored[12];
    std::memcpy(stored, r.data() + at, 12);
    swap_extended(stored, kExtendedToStored);
    return double(stored_extended_to_long_double(stored));
}

double det3(const double m[3][3]) {
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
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

void build_from(const std::vector<uint8_t>& setup, const std::vector<uint8_t>& model) {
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
        t.tone[i] = gamma > 0 ? uint8_t(std::clamp(std::lround(255.0 * std::pow(i / 1024.0, 1.0 / gamma)), 0L, 255L))
                              : uint8_t((255 * i + 128) >> 10);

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

bool separation_tables_loaded() {
    return !separation_handles.setup.empty() && !separation_handles.model.empty();
}

bool build_separation_tables(std::vector<uint8_t> setup, std::vector<uint8_t> model) {
    free_color_tables();
    if (setup.size() < size_t(kSeparationSetupSize) || model.size() < size_t(kSeparationModelHead)) return false;
    build_from(setup, model);
    separation_handles.setup = std::move(setup);
    separation_handles.model = std::move(model);
    return true;
}

void free_color_tables() {
    separation_handles = separation_resources{};
    g_tables = built_tables{};
}

void cmyk_to_rgb_pixels(const uint32_t* source, uint32_t* destination, int16_t count) {
    if (!separation_tables_loaded()) return;
    const built_tables& t = g_tables;
    for (int16_t n = 0; n < count; ++n) {
        const uint32_t v = source[n];
        const uint8_t c = uint8_t(v >> 24), m = uint8_t(v >> 16), y = uint8_t(v >> 8), k = uint8_t(v);
        int32_t vc, vm, vy, vk = 0;
        if (!t.per_ink) {
            vc = t.curves[0][c], vm = t.curves[0][m], vy = t.curves[0][y];
            if (t.inks == 4) vk = t.curves[0][k];
        } else if (t.inks == 4) {
            vc = t.curves[0][c], vm = t.curves[1][m], vy = t.curves[2][y], vk = t.curves[3][k];
        } else {
            // Three inks with their own curves read cyan and yellow through each other's curve.
            vc = t.curves[2][c], vm = t.curves[1][m], vy = t.curves[0][y];
        }
        int32_t w[16] = {};
        w[0] = 32767 - vy;
        w[4] = vy;
        split(w, 0, 2, vm);
        split(w, 4, 2, vm);
        for (int i = 0; i < 8; i += 2)
            split(w, i, 1, vc);
        const int m_used = t.inks == 4 ? 16 : 8;
        if (t.inks == 4)
            for (int i = 0; i < 8; ++i)
                split(w, i, 8, vk);
        uint32_t out = 0;
        for (int ch = 0; ch < 3; ++ch) {
            int32_t s = 0;
            for (int i = 0; i < m_used; ++i)
                if (w[i] != 0) s += (w[i] * t.primaries[i][ch]) >> 15;
            const int32_t index = std::clamp((s * 255) >> 10, 0, 1023);
            out |= uint32_t(t.tone[index]) << (16 - 8 * ch);
        }
        destination[n] = out;
    }
}
