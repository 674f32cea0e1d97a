// The impasto shading pass over a 4096 x 4096 picture: the depth rows of a canvas and three layers
// (add, subtract and replace), normals, table shading and the mix by the depth row's weight, with one
// and four lights; beside it the same rows shaded by evaluating the lights per pixel in floating
// point, without the table. Rows come from a band of 64 prepared rows so that memory is not measured.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "Color/color_blend.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Strokes/impasto_depth.h"
#include "ratio_reporter.h"

namespace {

constexpr int kSide = 4096;
// A power of two is not needed, but rows repeat every 64, so the row above band row 0 is band row
// 63.
constexpr int kBand = 64;

uint32_t hash(uint32_t a, uint32_t b, uint32_t c) {
    uint32_t h = a * 0x9E3779B1u ^ (b + 0x7F4A7C15u) * 0x85EBCA77u ^ (c + 0x165667B1u) * 0xC2B2AE3Du;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return h;
}

// Eight arrays of 4096 x 64 words, about 8 MiB in all, stored row by row: pixel (x, y) is at y *
// kSide + x.
struct band {
    std::vector<uint32_t> colour, canvas_depth, layer_depth[3], layer_image[3];
    band() {
        const size_t n = size_t(kSide) * kBand;
        colour.resize(n);
        canvas_depth.resize(n);
        for (int l = 0; l < 3; ++l) {
            layer_depth[l].resize(n);
            layer_image[l].resize(n);
        }
        for (int y = 0; y < kBand; ++y)
            for (int x = 0; x < kSide; ++x) {
                const size_t i = size_t(y) * kSide + size_t(x);
                // Seed 1 belongs to the colours; the layers use 2, 3 and 4, so their coverage does
                // not follow the colours. The top byte is left clear.
                colour[i] = hash(uint32_t(x), uint32_t(y), 1) & 0x00FFFFFFu;
                // Ridges: smooth waves so that normals vary.
                canvas_depth[i] = uint32_t(0x8000 + 600 * std::sin(x * 0.05) * std::cos(y * 0.07));
                for (int l = 0; l < 3; ++l) {
                    // Each layer's wave is shifted by 37 pixels from the last. Heights stay within
                    // 400 of 0x8000, so the cast never meets a negative number and the top byte
                    // stays clear.
                    layer_depth[l][i] = uint32_t(0x8000 + 400 * std::sin((x + 37 * l) * 0.11 + y * 0.03));
                    const uint32_t top = hash(uint32_t(x), uint32_t(y), uint32_t(l + 2)) >> 24;
                    // The hash byte becomes one of three cases: 40 gives 255, 100 gives 0 and 200
                    // stays 200, each about a third of the pixels.
                    layer_image[l][i] = (top < 85 ? 255u : (top < 170 ? 0u : top)) << 24;
                }
            }
    }
};

// Built at the first call, which both benchmarks make before their timed loop.
const band& shared_band() {
    static band b;
    return b;
}

// One light keeps the lighting as new_surface_lighting sets it up; more replace it with the first
// entries of the arrays, so lights must not exceed 4. The caller frees the result with
// delete_surface_lighting.
SurfaceLighting* make_lighting(int lights) {
    SurfaceLighting* l = new_surface_lighting();
    if (lights > 1) {
        l->light_count = 0;
        const float dirs[4][3] = {{-1, 1, 1}, {1, 1, 0.5f}, {0, -1, 1}, {1, -0.3f, 2}};
        const float colours[4][3] = {{1, 1, 1}, {1, 0.6f, 0.3f}, {0.3f, 0.5f, 1}, {0.8f, 1, 0.8f}};
        for (int i = 0; i < lights; ++i)
            lighting_add_light(l, 0.6f, dirs[i][0], dirs[i][1], dirs[i][2], colours[i][0], colours[i][1],
                               colours[i][2], int16_t(i % 3));
        // The table is built once, after the last light is in.
        lighting_build_table(l);
    }
    return l;
}

// The composite depth row of band row r.
void build_depth(const band& b, int r, uint32_t* depth) {
    // r must lie in 0 to kBand - 1. Each step combines into what the earlier ones left in depth,
    // so the order of canvas and layers is part of the result.
    const size_t at = size_t(r) * kSide;
    std::fill(depth, depth + kSide, kCompositeDepthStart);
    add_depth_row(depth, &b.canvas_depth[at], nullptr, 0, kSide);
    static const depth_combine_proc procs[3] = {add_depth_row, subtract_depth_row, replace_depth_row};
    for (int l = 0; l < 3; ++l)
        procs[l](depth, &b.layer_depth[l][at], &b.layer_image[l][at], kLayerDepthOffset, kSide);
}

// The weight is the top byte of the depth word. 0 leaves the picture's pixel, 255 takes the shaded
// colour whole, and others are widened to 16 bits by 257: 128 becomes 32896, and 255 would become
// 65535. The top byte of out is kept in every case.
void mix(const uint32_t* depth, const uint32_t* shaded, uint32_t* out) {
    for (int i = 0; i < kSide; ++i) {
        const uint32_t amount = depth[i] >> 24;
        if (amount == 0) continue;
        const uint32_t top = out[i] & 0xFF000000u;
        out[i] = amount == 255 ? top | (shaded[i] & 0x00FFFFFFu)
                               : top | blend_rgb(out[i], shaded[i], amount * 257);
    }
}

void BM_impasto_table_shading(benchmark::State& state) {
    const band& b = shared_band();
    SurfaceLighting* l = make_lighting(int(state.range(0)));
    std::vector<uint32_t> cur(kSide), prev(kSide), normals(kSide), out(kSide);
    for (auto _ : state) {
        // Picture row 0 needs a row above it; the band's last row serves, as it does at each later
        // wrap, such as y = 64.
        build_depth(b, kBand - 1, prev.data());
        for (int y = 0; y < kSide; ++y) {
            const int r = y % kBand;
            build_depth(b, r, cur.data());
            // mix writes into out, so each row starts from a fresh copy and the shared band stays
            // unchanged.
            std::copy_n(&b.colour[size_t(r) * kSide], kSide, out.data());
            compute_depth_normals(l, cur.data(), prev.data(), normals.data(), cur[0], kSide);
            // The normals buffer is passed twice: after this call it holds shaded colours, which
            // mix then takes as its second argument.
            shade_impasto_row(l, out.data(), normals.data(), normals.data(), kSide);
            mix(cur.data(), normals.data(), out.data());
            // The row just built becomes the row above without a copy. The old one can be reused
            // because build_depth fills it from the start.
            cur.swap(prev);
        }
        benchmark::DoNotOptimize(out.data());
    }
    delete_surface_lighting(l);
}

// Per pixel: the normal from the depth differences, every light evaluated in floating point.
void float_shade_row(const SurfaceLighting* l, const uint32_t* cur, const uint32_t* above,
                     const uint32_t* colours, uint32_t* out) {
    const float k = float(l->amount) * l->depth_scale / 100.0f;
    const float gain = l->exposure;
    // A field value of 4096 gives a factor of 1. picture_amount scales the highlights, and shine
    // scales the light that is multiplied by the picture's colour.
    const float spec_coef = l->picture_amount / 4096.0f, diff_coef = l->shine / 4096.0f;
    // The mask drops the weight byte and keeps the height. Starting from the pixel's own height
    // makes the first horizontal slope 0.
    int32_t left = int32_t(cur[0] & 0xFFFFFF);
    for (int i = 0; i < kSide; ++i) {
        const int32_t h = int32_t(cur[i] & 0xFFFFFF);
        float nx = k * float(left - h), ny = k * float(h - int32_t(above[i] & 0xFFFFFF));
        left = h;
        const float len = 1.0f / std::sqrt(1.0f + nx * nx + ny * ny);
        nx *= len * 0.5f; // the display reaches half the table's range
        ny *= len * 0.5f;
        // z is worked out again after the halving so that the normal keeps length 1: a slope of
        // 0.75 in x alone gives 0.6, halved to 0.3, and z about 0.954.
        const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
        float spec = 0, lit[3] = {0, 0, 0};
        for (int j = 0; j < l->light_count; ++j) {
            const surface_light& s = l->lights[j];
            const float d = nx * s.dir_x + ny * s.dir_y + nz * s.dir_z;
            if (d >= 0) {
                lit[0] += d * s.brightness * s.red;
                lit[1] += d * s.brightness * s.green;
                lit[2] += d * s.brightness * s.blue;
            }
            // The light's direction plus a viewer straight above, (0, 0, 1), is the half vector.
            // It is not normalised; the division by its squared length below makes up for that.
            const float hz = s.dir_z + 1.0f;
            const float hv = nx * s.dir_x + ny * s.dir_y + nz * hz;
            // Squaring would lose the sign, so a half vector behind the surface must be dropped
            // first. The diffuse part above has already been added.
            if (hv < 0) continue;
            float c = hv * hv / (s.dir_x * s.dir_x + s.dir_y * s.dir_y + hz * hz);
            // c starts as the squared cosine and each round doubles the exponent: a conc of 3
            // gives the cosine to the 16th power.
            for (int q = 0; q < s.conc; ++q)
                c *= c;
            spec += s.brightness * c;
        }
        uint32_t px = 0;
        const float ambient[3] = {l->ambient_red, l->ambient_green, l->ambient_blue};
        for (int ch = 0; ch < 3; ++ch) {
            const float colour = float((colours[i] >> (16 - 8 * ch)) & 0xFF) / 255.0f;
            // The highlight is added equally to all three channels, without the light's or the
            // picture's colour.
            const float v = ambient[ch] + lit[ch] * gain * diff_coef * colour + spec * gain * spec_coef;
            // Rounds to the nearest byte, so 0.5 gives 128; sums above 1 end at 255.
            const int byte = std::clamp(int(v * 255.0f + 0.5f), 0, 255);
            px |= uint32_t(byte) << (16 - 8 * ch);
        }
        out[i] = px;
    }
}

void BM_impasto_float_reference(benchmark::State& state) {
    const band& b = shared_band();
    SurfaceLighting* l = make_lighting(int(state.range(0)));
    std::vector<uint32_t> cur(kSide), prev(kSide), shaded(kSide), out(kSide);
    for (auto _ : state) {
        // The same row order and the same depth building as in the table run, so the two times
        // differ by the shading alone.
        build_depth(b, kBand - 1, prev.data());
        for (int y = 0; y < kSide; ++y) {
            const int r = y % kBand;
            build_depth(b, r, cur.data());
            std::copy_n(&b.colour[size_t(r) * kSide], kSide, out.data());
            float_shade_row(l, cur.data(), prev.data(), out.data(), shaded.data());
            mix(cur.data(), shaded.data(), out.data());
            cur.swap(prev);
        }
        benchmark::DoNotOptimize(out.data());
    }
    delete_surface_lighting(l);
}

// The argument is the number of lights. It and the minimum time become part of the run's name,
// which main looks up.
BENCHMARK(BM_impasto_table_shading)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_impasto_float_reference)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    return run_benchmarks_with_ratios(argc, argv, [](const RatioReporter& reporter) {
        const double pixels = double(kSide) * kSide;
        for (int lights : {1, 4}) {
            // Must match the arguments and MinTime given at registration, or the times are not
            // found.
            const std::string suffix = "/" + std::to_string(lights) + "/min_time:2.000";
            const double ours = reporter.time_of("BM_impasto_table_shading" + suffix);
            const double reference = reporter.time_of("BM_impasto_float_reference" + suffix);
            // Times are in milliseconds, so pixels / (time * 1000) is millions of pixels per
            // second: 16777216 pixels in 100 ms give 167.8.
            if (ours > 0)
                std::printf("table shading, %d light(s): %.1f Mpixel/s\n", lights, pixels / (ours * 1e3));
            if (reference > 0)
                std::printf("float reference, %d light(s): %.1f Mpixel/s\n", lights,
                            pixels / (reference * 1e3));
            // Above 1 means that the table is faster.
            if (ours > 0 && reference > 0)
                std::printf("ratio (reference time / table time), %d light(s): %.2f\n", lights,
                            reference / ours);
        }
    });
}
