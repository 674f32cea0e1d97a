/*
 * Builds a square fractal height field in the frequency domain and turns it into 32-bit pixels.
 * The generator fills a zeroed complex grid with amplitudes that follow a power of the frequency,
 * each with a random phase, then sets the constant term and runs the inverse transform in place.
 * The same grid is next rewritten as normalised height and phase, and the pixel rows are derived
 * from those heights. A preview writes into the caller's buffer without progress or stop checks; a
 * full run puts each row into the target's database and can end early on a stop.
 */
#include "Effects/fractal_texture.h"

#include <fftw3.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>

#include "Base/random_generator.h"
#include "Base/user_abort.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "DrawKit/fast_distance.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"

namespace {

constexpr int32_t kFractalPhaseEntries = 4096;
constexpr int16_t kFractalSpectrumTitle = 401, kFractalPixelsTitle = 402;
constexpr float kFractalTwoPi = 6.2831855f;
// The texture's mean: an element that would otherwise be 0, set after the spectrum so that the
// normalisation never sees a field without its constant term.
const float kFractalMeanTerm = std::bit_cast<float>(0x3f3504f2u);
// Below this feature size the band would lie far beyond the grid's frequencies.
constexpr float kFractalLeastFeature = 0.001f;

// Asked before the grid and the row buffer are allocated; a false answer is handled like an
// allocation that returned null.
bool fractal_memory_for(uint64_t bytes) {
    return RIP_instance().GetTileManager().memory_prep(bytes);
}

// The fractal_frequency of a row or column index: 0..N/2, then negative.
int32_t fractal_frequency(int32_t i, int32_t n) {
    // For n = 8, index 4 stays 4 and index 5 becomes -3, so distance from frequency 0 is measured
    // the short way round.
    return i <= n / 2 ? i : i - n;
}

// Limits are distances from frequency 0 in grid steps. While on is false they are not read and
// every frequency keeps its full amplitude.
struct fractal_band {
    bool on = false;
    double d = 0, f = 0, e = 0, g = 0; // rises from d to f, falls from e to g
};

fractal_band fractal_band_of(const fractal_texture_params& p, int32_t n) {
    fractal_band w;
    // These settings must bypass the band altogether: with feature size 1 and n = 256 it would end
    // at 144, cutting off the grid's corners, which reach about 181.
    if ((p.feature_size == 1.0f || p.feature_size == 0.0f) && p.softness == 0.0f && p.thinness == 1.0f)
        return w;
    w.on = true;
    const double v = 1.0 / std::max(p.feature_size, kFractalLeastFeature);
    // Softness moves the upper centre from n/2 (at 0) down to v (at 1). With n = 256, feature size
    // 0.125 and softness 0.5, v is 8 and u is 68, so the band rises from 7 to 9 and falls from
    // 59.5 to 76.5.
    const double u = v + (1.0 - p.softness) * (n * 0.5 - v);
    w.d = v - 0.125 * v;
    w.f = v + 0.125 * v;
    w.e = u - 0.125 * u;
    w.g = u + 0.125 * u;
    return w;
}

// A stop asked through the bar, or latched before it.
bool fractal_stopped(double fraction) {
    // The bar runs from 0 to 65535, so 0.5 becomes 32767; the clamp keeps the conversion to
    // uint16_t in range.
    const auto at = static_cast<uint16_t>(std::clamp(fraction, 0.0, 1.0) * 65535.0);
    return set_progress(at, true) || user_abort_latched();
}

// Fills the spectrum; false when the user fractal_stopped.
bool fill_fractal_spectrum(const fractal_texture_params& p, int32_t n, complex_float* grid,
                           const float* phases, const float* powers, bool preview) {
    // The grid must arrive zeroed, because elements outside the band are skipped, not written. The
    // powers table must be built with this same exponent, or amplitudes would jump where the
    // lookup takes over at distance 10.
    const fractal_band w = fractal_band_of(p, n);
    const double exponent = double(p.power) - 0.5;
    const float thinness = std::max(p.thinness, kFractalLeastThinness);
    const bool isotropic = thinness >= 1.0f;
    // Turning a circular spectrum changes nothing, so the angle counts only when thinness is below
    // 1.
    const bool turned = !isotropic && p.angle != 0.0f;
    const double cs = std::cos(double(p.angle)), sn = std::sin(double(p.angle));
    const int32_t most_power = 3 * n;
    for (int32_t j = 0; j < n; ++j) {
        const int32_t ky = fractal_frequency(j, n);
        complex_float* row = grid + size_t(j) * size_t(n);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t kx = fractal_frequency(k, n);
            double r = 0;
            uint32_t rf = 0;
            if (isotropic) {
                rf = fast_distance_fixed(int16_t(ky), int16_t(kx));
                r = rf / 65536.0;
            } else {
                const double x = turned ? kx * cs - ky * sn : kx;
                // Dividing by thinness makes frequencies along the turned y axis count as farther
                // out: at 0.5 and no angle, (0, 4) has distance 8 while (4, 0) keeps 4. The lower
                // limit on thinness bounds this stretch.
                const double y = (turned ? kx * sn + ky * cs : ky) / thinness;
                r = std::sqrt(y * y + x * x);
                rf = uint32_t(r * 65536.0 + 0.5);
            }
            double a = 0;
            if (r >= 10) {
                // Rounds the 16.16 distance to the nearest quarter, the table's step: 10.3 gives
                // index 41, which holds the power of 10.25. The table ends at 3n/4, beyond the
                // n/√2 of an unstretched corner; a thin spectrum can pass it and is then computed
                // directly.
                const uint32_t i = (rf + 0x2000) >> 14;
                a = i < uint32_t(most_power) ? powers[i] : std::pow(r, exponent);
            } else if (r > 0) {
                // Below 10 a quarter step would be a coarse share of the distance, so the power is
                // exact. Distance 0 keeps amplitude 0, which also avoids raising 0 to a negative
                // exponent.
                a = std::pow(r, exponent);
            }
            if (w.on) {
                if (r < w.d || r > w.g) continue; // outside the band: no phase drawn
                if (r < w.f) {
                    const double q = (r - w.d) / (w.f - w.d);
                    // A smoothstep, 0 at d and 1 at f, with weight 0.5 halfway.
                    a *= q * (q * (3 - q * 2));
                } else if (r > w.e) {
                    const double q = (r - w.e) / (w.g - w.e);
                    // The mirrored smoothstep, 2q³ - 3q² + 1: weight 1 at e, 0.5 halfway and 0 at
                    // g.
                    a *= q * (q * (q + (q - 3))) + 1;
                }
            }
            // One draw per element inside the band, in row order. Changing the loop order, or
            // drawing for skipped elements too, would give another texture from the same random
            // state.
            random_next();
            const int32_t i = (random_state >> 16) & (kFractalPhaseEntries - 1);
            // The table holds the sine first and the cosine second, hence the swapped indices.
            // Opposite frequencies get independent phases, so the inverse transform yields a truly
            // complex field.
            row[k] = complex_float{float(a * phases[2 * i + 1]), float(a * phases[2 * i])};
        }
        if (!preview && fractal_stopped(double(j) / n)) return false;
    }
    return true;
}

// Each element becomes (height 0..1, phase 0..1); false when the user fractal_stopped.
bool normalise_fractal_field(int32_t n, complex_float* grid, bool preview) {
    const size_t count = size_t(n) * size_t(n);
    // Seeded from the first element, as the loop may overwrite it before any comparison. Heights
    // can be rescaled only in a second pass, once both extremes are known.
    float least = std::sqrt(grid[0].re * grid[0].re + grid[0].im * grid[0].im), most = least;
    for (size_t i = 0; i < count; ++i) {
        const complex_float c = grid[i];
        const float m = std::sqrt(c.re * c.re + c.im * c.im);
        float phase = std::atan2(c.im, c.re);
        // Moves atan2's negative half up one turn: -π/2 becomes 3π/2 and is stored as 0.75.
        if (phase < 0) phase += kFractalTwoPi;
        grid[i] = complex_float{m, phase / kFractalTwoPi};
        least = std::min(least, m);
        most = std::max(most, m);
    }
    const float range = most - least;
    for (int32_t j = 0; j < n; ++j) {
        complex_float* row = grid + size_t(j) * size_t(n);
        // A field of one magnitude has no relief: it is flat at height 0.
        for (int32_t k = 0; k < n; ++k)
            row[k].re = range > 0 ? (row[k].re - least) / range : 0.0f;
        // Covers the first half of the bar; the pixel loop, under the same title, carries on from
        // 0.5.
        if (!preview && fractal_stopped(double(j) / n / 2)) return false;
    }
    return true;
}

struct fractal_slope_range {
    float sx = 0, sy = 0, least_dx = 0, least_dy = 0;
};

// The slopes' ranges over the whole field, neighbours wrapping round the edges.
fractal_slope_range fractal_slopes_of(int32_t n, const complex_float* grid) {
    // Starting at 0 does not widen the ranges: differences round a wrapped row or column sum to 0,
    // so both signs occur unless all are 0.
    float least_dx = 0, most_dx = 0, least_dy = 0, most_dy = 0;
    for (int32_t j = 0; j < n; ++j) {
        const complex_float* row = grid + size_t(j) * size_t(n);
        const complex_float* above = grid + size_t((j + n - 1) % n) * size_t(n);
        for (int32_t k = 0; k < n; ++k) {
            const float h = row[k].re;
            const float dx = row[(k + n - 1) % n].re - h, dy = above[k].re - h;
            least_dx = std::min(least_dx, dx);
            most_dx = std::max(most_dx, dx);
            least_dy = std::min(least_dy, dy);
            most_dy = std::max(most_dy, dy);
        }
    }
    fractal_slope_range s;
    s.least_dx = least_dx;
    s.least_dy = least_dy;
    // Stretches the range over 0..255. With slopes from -0.25 to 0.75 the scale is 255 and a level
    // spot becomes 63; a field without slopes gets scale 0 and byte 0.
    s.sx = most_dx > least_dx ? 255.0f / (most_dx - least_dx) : 0.0f;
    s.sy = most_dy > least_dy ? 255.0f / (most_dy - least_dy) : 0.0f;
    return s;
}

// Truncates where fractal_grey_of rounds; the clamp catches results that rounding pushes just
// outside the range.
uint32_t fractal_byte_of(float v) {
    const int32_t g = int32_t(v);
    return uint32_t(std::clamp(g, 0, 255));
}

uint32_t fractal_grey_of(float h) {
    // Rounds to nearest: height 0.5 gives 128.
    const auto g = int16_t(int32_t(255.0f * h + 0.5f));
    return g < 0 ? 0u : g >= 255 ? 255u : uint32_t(g);
}

// Maps a full turn to 0..255, so an angle of π gives 127. A level spot has atan2(0, 0) = 0 and
// shares byte 0 with a slope falling to the right.
uint32_t fractal_direction_of(float dy, float dx) {
    float theta = std::atan2(dy, dx);
    if (theta < 0) theta += kFractalTwoPi;
    return fractal_byte_of(float(theta * 255.0 / 6.28318548203));
}

// One row of pixels: 32-bit, top byte 0xFF (the canvas's value outside a selection), then red, green,
// blue.
void fractal_pixel_row(int32_t n, const complex_float* grid, int32_t j, int16_t output,
                       const fractal_slope_range& s, uint32_t* out) {
    const complex_float* row = grid + size_t(j) * size_t(n);
    // Row 0 takes the last row as its upper neighbour, matching the periodic field, so slopes
    // continue across the edges when the texture is tiled. Adding n keeps the remainder from going
    // negative.
    const complex_float* above = grid + size_t((j + n - 1) % n) * size_t(n);
    for (int32_t k = 0; k < n; ++k) {
        const float h = row[k].re, left = row[(k + n - 1) % n].re, up = above[k].re;
        uint32_t red = 0, green = 0, blue = 0;
        if (output == fractal_slopes) {
            const float dx = left - h, dy = up - h;
            red = fractal_direction_of(dy, dx);
            green = fractal_byte_of(s.sx * (dx - s.least_dx));
            blue = fractal_byte_of(s.sy * (dy - s.least_dy));
        } else {
            green = blue = fractal_grey_of(h);
            red = output == fractal_height_and_slope ? fractal_direction_of(up - h, left - h) : green;
        }
        out[k] = 0xFF000000u | red << 16 | green << 8 | blue;
    }
}

} // namespace

// Blocks from fftwf_malloc must go back through fftwf_free, not through delete or free.
void fftw_block_free::operator()(void* p) const {
    fftwf_free(p);
}

bool fractal_edge_valid(int32_t edge) {
    return edge >= kFractalLeastEdge && edge <= kFractalMostEdge && std::has_single_bit(uint32_t(edge));
}

complex_grid alloc_complex_grid(int32_t n) {
    // The sign test comes first: the most negative int32_t, cast to unsigned, has a single bit set
    // and would pass the second test.
    if (n <= 0 || !std::has_single_bit(uint32_t(n))) return {};
    const uint64_t bytes = uint64_t(n) * uint64_t(n) * sizeof(complex_float);
    if (!fractal_memory_for(bytes)) return {};
    complex_grid grid(static_cast<complex_float*>(fftwf_malloc(size_t(bytes))));
    if (grid) std::memset(static_cast<void*>(grid.get()), 0, size_t(bytes));
    return grid;
}

// Sine and cosine pairs for 4096 evenly spaced angles; entry 1024, a quarter turn, holds 1 and
// about 0. Null when memory is refused, which the caller reports.
std::unique_ptr<float[]> build_phase_table() {
    std::unique_ptr<float[]> table(new (std::nothrow) float[2 * kFractalPhaseEntries]);
    if (!table) return table;
    for (int32_t i = 0; i < kFractalPhaseEntries; ++i) {
        const double t = 2 * 3.14159265358979323846 * i / kFractalPhaseEntries;
        table[2 * i] = float(std::sin(t));
        table[2 * i + 1] = float(std::cos(t));
    }
    return table;
}

std::unique_ptr<float[]> build_power_table(double exponent, int32_t n) {
    if (n <= 0) return {};
    std::unique_ptr<float[]> table(new (std::nothrow) float[size_t(3) * size_t(n)]);
    if (!table) return table;
    const float e = float(exponent);
    // Set by hand because 0 raised to a negative exponent is infinite.
    table[0] = 0;
    for (int32_t i = 1; i < 3 * n; ++i)
        table[i] = std::pow(float(i) / 4.0f, e);
    return table;
}

bool generate_fractal_texture(const fractal_texture_params& p, picture* target, bool preview,
                              uint32_t* pixels) {
    const int32_t n = p.edge;
    // A preview needs no target, so db may be null there and must not be touched on that path.
    IPictureDatabase* db = target != nullptr ? slot_database(target->image_plane) : nullptr;
    if (!fractal_edge_valid(n) || (preview ? pixels == nullptr : db == nullptr)) {
        report_error(message_out_of_memory);
        return false;
    }
    complex_grid grid = alloc_complex_grid(n);
    std::unique_ptr<uint32_t[]> row;
    if (fractal_memory_for(uint64_t(n) * 4)) row.reset(new (std::nothrow) uint32_t[size_t(n)]);
    std::unique_ptr<float[]> phases = build_phase_table();
    std::unique_ptr<float[]> powers = build_power_table(double(p.power) - 0.5, n);
    if (!grid || !row || !phases || !powers) {
        report_error(message_out_of_memory);
        return false;
    }
    {
        // The inner block ends this progress display before fft_2d opens its own.
        std::optional<scoped_progress> progress;
        if (!preview) progress.emplace(kFractalSpectrumTitle);
        if (!fill_fractal_spectrum(p, n, grid.get(), phases.get(), powers.get(), preview)) return false;
    }
    if (!preview && user_abort_latched()) return false;
    // Must precede the transform: after the 1/n scaling it adds kFractalMeanTerm / n to both parts
    // of every element, shifting the magnitudes taken next.
    grid[0] = complex_float{kFractalMeanTerm, kFractalMeanTerm};
    // Direction 0 is the inverse transform. A failed plan has already shown its message, so none
    // is added here.
    if (!fft_2d(grid.get(), n, 0, preview)) return false;
    {
        std::optional<scoped_progress> progress;
        if (!preview) progress.emplace(kFractalPixelsTitle);
        if (!normalise_fractal_field(n, grid.get(), preview)) return false;
    }
    if (!preview && user_abort_latched()) return false;
    // Needs the normalised heights of the whole field before the first pixel; the other outputs do
    // not read the ranges.
    const fractal_slope_range s =
        p.output == fractal_slopes ? fractal_slopes_of(n, grid.get()) : fractal_slope_range{};
    std::optional<scoped_progress> progress;
    if (!preview) progress.emplace(kFractalPixelsTitle);
    for (int32_t y = 0; y < n; ++y) {
        uint32_t* out = preview ? pixels + size_t(y) * size_t(n) : row.get();
        fractal_pixel_row(n, grid.get(), y, p.output, s, out);
        if (preview) continue;
        // Rows reach the target as they are made, so a false return after a stop can leave it
        // partly written. The edge passes through int16_t, whose largest power of two is 16384.
        db->pb_put(int16_t(y), 0, int16_t(n), out);
        if (fractal_stopped(0.5 + double(y) / n / 2)) return false;
    }
    // A stop latched during the last row still makes a full run return false, even though every
    // row has been put.
    return !(!preview && user_abort_latched());
}
