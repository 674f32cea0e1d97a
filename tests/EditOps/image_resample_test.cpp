// The resampler's packed formats against references the test works out from the filters' rules, pixel by
// pixel and exactly: area averaging for reductions in both directions (bytes on 65535/65536 weights and
// 16.16 splits of rows; ten-bit fields on a 4096 scale with rows split in floating point) and bilinear
// interpolation with end-to-end steps, on noisy pictures of awkward sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "EditOps/image_resample.h"
#include "Platform/DAR32_14/dar_math.h"

namespace {

struct picture_rows {
    int rows, cols;
    std::vector<uint32_t> px;
    uint32_t at(int y, int x) const { return px[size_t(y) * size_t(cols) + size_t(x)]; }
};

struct vector_io {
    const picture_rows* in;
    std::vector<uint32_t> out;
    int out_cols, read = 0;
};
int16_t read_row(void* c, uint32_t* row) {
    auto* io = static_cast<vector_io*>(c);
    std::copy_n(io->in->px.begin() + io->read++ * io->in->cols, io->in->cols, row);
    return 0;
}
int16_t write_row(void* c, uint32_t* row) {
    auto* io = static_cast<vector_io*>(c);
    io->out.insert(io->out.end(), row, row + io->out_cols);
    return 0;
}

std::vector<uint32_t> resampled(const picture_rows& in, int out_rows, int out_cols, int format, uint8_t cubic = 0) {
    vector_io io{&in, {}, out_cols};
    EXPECT_EQ(resample_image(cubic, in.rows, in.cols, out_rows, out_cols, read_row, &io, write_row, &io, 0, format,
                             0, 0),
              kResampleDone);
    return io.out;
}

picture_rows noise(int rows, int cols, unsigned seed) {
    std::mt19937 g(seed);
    picture_rows p{rows, cols, std::vector<uint32_t>(size_t(rows) * size_t(cols))};
    for (uint32_t& v : p.px)
        v = uint32_t(g());
    return p;
}

struct field_kind {
    int format;
    std::vector<int> shifts;
    uint32_t mask;
    bool ten_bit;
};
const field_kind kBytes{kResampleFourChannels, {0, 8, 16, 24}, 0xff, false};
const field_kind kMask{kResampleMaskByte, {24}, 0xff, false};
const field_kind kTenBits{kResampleTenBitChannels, {20, 10, 0}, 0x3ff, true};

// One row of one field reduced across by the averaging rule.
std::vector<int64_t> averaged_across(const std::vector<int64_t>& values, int out_cols, const field_kind& k) {
    const int in_cols = int(values.size());
    const int64_t hstep = fixed_ratio(int16_t(in_cols), int16_t(out_cols));
    const int64_t hnorm = fixed_ratio(int16_t(out_cols), int16_t(in_cols)) & 0xffff;
    std::vector<int64_t> ext = values;
    ext.push_back(values.back());
    if (in_cols == out_cols) return values;
    std::vector<int64_t> out(static_cast<size_t>(out_cols));
    int64_t e = 0;
    for (int i = 0; i < out_cols; ++i) {
        const int64_t f = e + hstep, d = e >> 16, h = f >> 16;
        if (d == h) {
            out[size_t(i)] = ext[size_t(d)];
        } else {
            const int ws = k.ten_bit ? 4 : 0;
            int64_t sum = ext[size_t(d)] * ((65535 - (e & 0xffff)) >> ws);
            for (int64_t m = d + 1; m < h; ++m)
                sum += ext[size_t(m)] * (65536 >> ws);
            sum += ext[size_t(std::min<int64_t>(h, in_cols))] * ((f & 0xffff) >> ws);
            out[size_t(i)] = k.ten_bit ? ((((sum + 2048) >> 12) * (hnorm >> 4)) + 2048) >> 12
                                       : ((((sum + 0x8000) >> 16) * hnorm) + 0x8000) >> 16;
        }
        e = f;
    }
    return out;
}

std::vector<uint32_t> averaged(const picture_rows& in, int out_rows, int out_cols, const field_kind& k) {
    const int64_t vstep = fixed_ratio(int16_t(in.rows), int16_t(out_rows));
    const int64_t vnorm = fixed_ratio(int16_t(out_rows), int16_t(in.rows)) & 0xffff;
    const int64_t top = k.ten_bit ? 1023 : 255;
    std::vector<uint32_t> out(size_t(out_rows) * size_t(out_cols), 0);
    for (int sh : k.shifts) {
        const auto row_values = [&](int y) {
            std::vector<int64_t> v(size_t(in.cols));
            for (int x = 0; x < in.cols; ++x)
                v[size_t(x)] = (in.at(std::min(y, in.rows - 1), x) >> sh) & k.mask;
            return averaged_across(v, out_cols, k);
        };
        std::vector<int64_t> acc = row_values(0), scratch;
        int j = 0;
        int64_t pos = 0;
        for (int y = 0; y < out_rows; ++y) {
            pos += vstep;
            while (j < (pos >> 16)) {
                ++j;
                scratch = row_values(j);
                const int64_t fraction = pos & 0xffff;
                for (size_t i = 0; i < acc.size(); ++i) {
                    if (j < (pos >> 16)) {
                        acc[i] += scratch[i];
                        continue;
                    }
                    const int64_t t = k.ten_bit ? int64_t(double(scratch[i]) * double(fraction) / 65535.0)
                                                : (scratch[i] * fraction) >> 16;
                    acc[i] += t;
                    scratch[i] -= t;
                }
            }
            for (int x = 0; x < out_cols; ++x) {
                const int64_t v = std::clamp<int64_t>(std::min(top, (acc[size_t(x)] * vnorm + 0x8000) >> 16), 0, top);
                out[size_t(y) * size_t(out_cols) + size_t(x)] |= uint32_t(v) << sh;
            }
            acc = scratch;
        }
    }
    return out;
}

// Bilinear interpolation with the first and last output pixels on the first and last input pixels.
std::vector<uint32_t> interpolated(const picture_rows& in, int out_rows, int out_cols, const field_kind& k) {
    const int64_t hstep = out_cols > 1 ? fixed_ratio(int16_t(in.cols - 1), int16_t(out_cols - 1)) : 0;
    const int64_t vstep = out_rows > 1 ? fixed_ratio(int16_t(in.rows - 1), int16_t(out_rows - 1)) : 0;
    std::vector<uint32_t> out(size_t(out_rows) * size_t(out_cols), 0);
    for (int y = 0; y < out_rows; ++y) {
        const int64_t vpos = y * vstep, row = vpos >> 16;
        const bool last = row >= in.rows - 1;
        const int upper = last ? in.rows - 1 : int(row), lower = std::min(int(row) + 1, in.rows - 1);
        const int64_t fy = last ? 0 : vpos & 0xffff;
        for (int x = 0; x < out_cols; ++x) {
            const int64_t hpos = x * hstep, col = hpos >> 16, fx = hpos & 0xffff;
            const int c0 = int(std::min<int64_t>(col, in.cols - 1)), c1 = int(std::min<int64_t>(col + 1, in.cols - 1));
            for (int sh : k.shifts) {
                const auto f = [&](int r, int c) { return int64_t((in.at(r, c) >> sh) & k.mask); };
                const int64_t t = f(upper, c0) + (((f(upper, c1) - f(upper, c0)) * fx) >> 16);
                const int64_t b = f(lower, c0) + (((f(lower, c1) - f(lower, c0)) * fx) >> 16);
                out[size_t(y) * size_t(out_cols) + size_t(x)] |= uint32_t(t + (((b - t) * fy) >> 16)) << sh;
            }
        }
    }
    return out;
}

// The output words as the format defines them (the mask format only its top byte).
std::vector<uint32_t> defined(std::vector<uint32_t> v, const field_kind& k) {
    if (k.format == kResampleMaskByte)
        for (uint32_t& w : v)
            w &= 0xff000000u;
    return v;
}

struct size_case {
    int in_rows, in_cols, out_rows, out_cols;
};

TEST(ResampleImage, AveragingReductionsMatchTheAveragingRuleExactly) {
    const size_case cases[] = {{37, 53, 11, 17}, {64, 64, 1, 1}, {9, 300, 2, 7}, {200, 23, 3, 23},
                               {50, 41, 49, 40}, {301, 5, 2, 1}, {129, 77, 1, 3}};
    for (const field_kind* k : {&kBytes, &kMask, &kTenBits})
        for (const size_case& c : cases) {
            const picture_rows in = noise(c.in_rows, c.in_cols, unsigned(c.in_rows * 31 + c.in_cols + k->format));
            EXPECT_EQ(defined(resampled(in, c.out_rows, c.out_cols, k->format), *k),
                      defined(averaged(in, c.out_rows, c.out_cols, *k), *k))
                << "format " << k->format << ", " << c.in_rows << "x" << c.in_cols << " -> " << c.out_rows << "x"
                << c.out_cols;
        }
}

TEST(ResampleImage, BilinearEnlargementsMatchTheInterpolationRuleExactly) {
    const size_case cases[] = {{7, 9, 23, 31}, {1, 5, 4, 12}, {12, 3, 12, 40}, {30, 30, 31, 97}, {40, 6, 9, 11}};
    for (const field_kind* k : {&kBytes, &kMask, &kTenBits})
        for (const size_case& c : cases) {
            const picture_rows in = noise(c.in_rows, c.in_cols, unsigned(c.in_rows * 17 + c.in_cols + k->format));
            EXPECT_EQ(defined(resampled(in, c.out_rows, c.out_cols, k->format), *k),
                      defined(interpolated(in, c.out_rows, c.out_cols, *k), *k))
                << "format " << k->format << ", " << c.in_rows << "x" << c.in_cols << " -> " << c.out_rows << "x"
                << c.out_cols;
        }
}

} // namespace
