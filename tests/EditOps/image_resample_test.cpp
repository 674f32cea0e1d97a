// The resampler's packed formats against references the test works out from the filters' rules, pixel by
// pixel and exactly: area averaging for reductions in both directions (bytes on 65535/65536 weights and
// 16.16 splits of rows; ten-bit fields on a 4096 scale with rows split in floating point) and bilinear
// interpolation and four-point cubic interpolation (the 16-bit weight table) with end-to-end steps, on noisy
// pictures of awkward sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "EditOps/cubic_weights.h"
#include "EditOps/image_resample.h"
#include "Platform/DAR32_14/dar_math.h"

namespace {

// Runs resample_image over small pictures held in memory and compares each output word with a
// reference worked out here in plain arithmetic. Seeded noise or a fixed pattern goes through
// resampled(), whose row callbacks feed the resampler and gather its output, and the same picture
// goes to a reference function for the same format. Pictures are row-major 32-bit words, and the
// resample_field_kind or value_kind passed along decides whether a word is packed fields, an
// integer or a float. Cases that grow in neither direction are held to the averaging rule, all
// others to interpolation, and tests that interpolate build the resampler's tables first.
struct picture_rows {
    int rows, cols;
    std::vector<uint32_t> px;
    uint32_t at(int y, int x) const { return px[size_t(y) * size_t(cols) + size_t(x)]; }
};

// The state behind both callbacks of one run. read is the index of the next input row and only
// moves forward, so each run needs a fresh vector_io.
struct vector_io {
    const picture_rows* in;
    std::vector<uint32_t> out;
    int out_cols, read = 0;
};
// Gives out the input rows strictly from the top, one for each call, so the resampler may ask for
// at most in->rows of them. The 0 returned tells it that the row was read.
int16_t read_row(void* c, uint32_t* row) {
    auto* io = static_cast<vector_io*>(c);
    std::copy_n(io->in->px.begin() + io->read++ * io->in->cols, io->in->cols, row);
    return 0;
}
// Appends the finished row, so the length of out shows how many rows were written; a missing or
// extra row makes the later comparison of whole vectors fail.
int16_t write_row(void* c, uint32_t* row) {
    auto* io = static_cast<vector_io*>(c);
    io->out.insert(io->out.end(), row, row + io->out_cols);
    return 0;
}

// Both callbacks share one vector_io. A result other than kResampleDone is recorded as a failure,
// but the rows written so far are still returned and compared. The packed formats leave minimum
// and maximum at 0; the value formats pass their real limits.
std::vector<uint32_t> resampled(const picture_rows& in, int out_rows, int out_cols, int format,
                                uint8_t cubic = 0, double minimum = 0, double maximum = 0) {
    vector_io io{&in, {}, out_cols};
    EXPECT_EQ(resample_image(cubic, in.rows, in.cols, out_rows, out_cols, read_row, &io, write_row, &io, 0,
                             format, minimum, maximum),
              kResampleDone);
    return io.out;
}

// The C++ standard fixes the sequence std::mt19937 makes from a seed, so a failing case gives the
// same picture on every platform.
picture_rows noise(int rows, int cols, unsigned seed) {
    std::mt19937 g(seed);
    picture_rows p{rows, cols, std::vector<uint32_t>(size_t(rows) * size_t(cols))};
    for (uint32_t& v : p.px)
        v = uint32_t(g());
    return p;
}

// Describes a packed word: each field is (word >> shift) & mask, and the references work on one
// field at a time. ten_bit chooses the arithmetic as well as the width, because ten-bit fields are
// averaged on a smaller weight scale and their rows are split in floating point.
struct resample_field_kind {
    int format;
    std::vector<int> shifts;
    uint32_t mask;
    bool ten_bit;
};
const resample_field_kind kBytes{kResampleFourChannels, {0, 8, 16, 24}, 0xff, false};
const resample_field_kind kMask{kResampleMaskByte, {24}, 0xff, false};
// The three fields fill bits 0 to 29. The references leave the top two bits 0 and defined() does
// not mask them for this format, so the resampler must write 0 there even though the noise has
// random bits in that place.
const resample_field_kind kTenBits{kResampleTenBitChannels, {20, 10, 0}, 0x3ff, true};

// One row of one field reduced across by the averaging rule.
std::vector<int64_t> averaged_across(const std::vector<int64_t>& values, int out_cols,
                                     const resample_field_kind& k) {
    const int in_cols = int(values.size());
    // Output pixel i covers the input from e to f in 16.16. With 3 columns reduced to 2 the step
    // is 98304: pixel 0 takes column 0 whole and half of column 1, pixel 1 the other half and
    // column 2. hnorm, about two thirds of 65536, then scales the sum back to one pixel. The mask
    // would turn a ratio of 1 into 0, so equal widths have to return before hnorm is used.
    const int64_t hstep = fixed_ratio(int16_t(in_cols), int16_t(out_cols));
    const int64_t hnorm = fixed_ratio(int16_t(out_cols), int16_t(in_cols)) & 0xffff;
    std::vector<int64_t> ext = values;
    // The last output pixel can end exactly at in_cols, as in 3 to 2 where f reaches 3.0. The
    // repeated end value makes that index readable; its weight is then 0.
    ext.push_back(values.back());
    if (in_cols == out_cols) return values;
    std::vector<int64_t> out(static_cast<size_t>(out_cols));
    int64_t e = 0;
    for (int i = 0; i < out_cols; ++i) {
        const int64_t f = e + hstep, d = e >> 16, h = f >> 16;
        // A span inside a single input pixel takes it unweighted. This needs a step below 65536,
        // so a true reduction always goes to the weighted sum.
        if (d == h) {
            out[size_t(i)] = ext[size_t(d)];
        } else {
            // Ten-bit weights drop four bits, so a whole pixel weighs 4096 instead of 65536.
            const int ws = k.ten_bit ? 4 : 0;
            int64_t sum = ext[size_t(d)] * ((65535 - (e & 0xffff)) >> ws);
            for (int64_t m = d + 1; m < h; ++m)
                sum += ext[size_t(m)] * (65536 >> ws);
            sum += ext[size_t(std::min<int64_t>(h, in_cols))] * ((f & 0xffff) >> ws);
            // Rounds twice: the weighted sum to a whole number, then its product with the norm.
            // For white bytes in 3 to 2, pixel 0 sums 255 * (65535 + 32768), which rounds to 382,
            // and 382 times two thirds gives 255 again. Merging the two roundings would change
            // some results by one.
            out[size_t(i)] = k.ten_bit ? ((((sum + 2048) >> 12) * (hnorm >> 4)) + 2048) >> 12
                                       : ((((sum + 0x8000) >> 16) * hnorm) + 0x8000) >> 16;
        }
        e = f;
    }
    return out;
}

std::vector<uint32_t> averaged(const picture_rows& in, int out_rows, int out_cols,
                               const resample_field_kind& k) {
    // out_rows must be less than in.rows. At equal heights the masked vnorm would be 0 and blank
    // the picture, and with a step below one row an output row could pass without reading input,
    // leaving nothing fresh in scratch to carry on.
    const int64_t vstep = fixed_ratio(int16_t(in.rows), int16_t(out_rows));
    const int64_t vnorm = fixed_ratio(int16_t(out_rows), int16_t(in.rows)) & 0xffff;
    const int64_t top = k.ten_bit ? 1023 : 255;
    std::vector<uint32_t> out(size_t(out_rows) * size_t(out_cols), 0);
    for (int sh : k.shifts) {
        // j can reach in.rows on the last output row, when pos ends on a whole number, so the row
        // index is held to the last row. That row then has a fraction of 0 and adds nothing.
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
                    // Rows before the final one of this output row count whole; only the row where
                    // pos falls is split. In 3 rows to 2, the first output row takes row 0 and
                    // half of row 1.
                    if (j < (pos >> 16)) {
                        acc[i] += scratch[i];
                        continue;
                    }
                    // The part above the split is rounded down and the rest stays in scratch, so
                    // the two shares always add up to the input. A byte of 255 split at 32768
                    // gives 127 to this output row and 128 to the next.
                    const int64_t t = k.ten_bit ? int64_t(double(scratch[i]) * double(fraction) / 65535.0)
                                                : (scratch[i] * fraction) >> 16;
                    acc[i] += t;
                    scratch[i] -= t;
                }
            }
            for (int x = 0; x < out_cols; ++x) {
                const int64_t v =
                    std::clamp<int64_t>(std::min(top, (acc[size_t(x)] * vnorm + 0x8000) >> 16), 0, top);
                out[size_t(y) * size_t(out_cols) + size_t(x)] |= uint32_t(v) << sh;
            }
            // What is left of the split row starts the next output row's sum.
            acc = scratch;
        }
    }
    return out;
}

// Bilinear interpolation with the first and last output pixels on the first and last input pixels.
std::vector<uint32_t> interpolated(const picture_rows& in, int out_rows, int out_cols,
                                   const resample_field_kind& k) {
    // Dividing by one less than each size puts the last output pixel on the last input pixel: 3
    // rows to 9 step by 16384, and row 8 lands on 131072, exactly input row 2. A single output row
    // or column would divide by zero, so its step is 0 and it reads the first one.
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
            // On the last column both taps are the same pixel, so their difference is 0 and the
            // fraction has no effect.
            const int c0 = int(std::min<int64_t>(col, in.cols - 1)),
                      c1 = int(std::min<int64_t>(col + 1, in.cols - 1));
            for (int sh : k.shifts) {
                const auto f = [&](int r, int c) { return int64_t((in.at(r, c) >> sh) & k.mask); };
                // The shift rounds a negative difference down, not towards zero. Halfway from 10
                // to 5 is 10 - 3 = 7, and halfway from 5 to 10 is 5 + 2 = 7.
                const int64_t t = f(upper, c0) + (((f(upper, c1) - f(upper, c0)) * fx) >> 16);
                const int64_t b = f(lower, c0) + (((f(lower, c1) - f(lower, c0)) * fx) >> 16);
                out[size_t(y) * size_t(out_cols) + size_t(x)] |= uint32_t(t + (((b - t) * fy) >> 16)) << sh;
            }
        }
    }
    return out;
}

// Four-point cubic interpolation with the same end-to-end steps: taps past either end take the end pixel,
// each row is resampled across to 32 times its values, then the four rows around the position down.
std::vector<uint32_t> cubic_interpolated(const picture_rows& in, int out_rows, int out_cols,
                                         const resample_field_kind& k) {
    // The weights come from the program's own table; the reference works out the positions, taps
    // and rounding for itself.
    const int16_t(*weights)[4] = cubic_weights();
    const int64_t hstep = out_cols > 1 ? fixed_ratio(int16_t(in.cols - 1), int16_t(out_cols - 1)) : 0;
    const int64_t vstep = out_rows > 1 ? fixed_ratio(int16_t(in.rows - 1), int16_t(out_rows - 1)) : 0;
    const int64_t top = k.ten_bit ? 1023 : 255;
    std::vector<uint32_t> out(size_t(out_rows) * size_t(out_cols), 0);
    for (int sh : k.shifts) {
        const auto f = [&](int64_t r, int64_t c) {
            return int64_t((in.at(int(std::clamp<int64_t>(r, 0, in.rows - 1)),
                                  int(std::clamp<int64_t>(c, 0, in.cols - 1))) >>
                            sh) &
                           k.mask);
        };
        // The top eight bits of the fraction choose one of 256 weight rows. Weights are on a scale
        // of 8192, so the shift by 8 leaves 32 times the value, keeping five extra bits for the
        // pass down.
        const auto across = [&](int64_t r, int x) {
            const int64_t hpos = x * hstep, col = hpos >> 16;
            const int16_t* w = weights[(hpos >> 8) & 0xff];
            return (w[0] * f(r, col - 1) + w[1] * f(r, col) + w[2] * f(r, col + 1) + w[3] * f(r, col + 2)) >>
                   8;
        };
        for (int y = 0; y < out_rows; ++y) {
            const int64_t vpos = y * vstep, row = vpos >> 16;
            const int16_t* w = weights[(vpos & 0xffff) >> 8];
            for (int x = 0; x < out_cols; ++x) {
                // The scales multiply to 32 * 8192 = 2^18, which the final shift removes, with
                // 0x20000 as its half for rounding. Four equal taps of 100 become 3200 across,
                // then 3200 * 8192, and come out as 100. Cubic weights can overshoot, so the
                // result is clamped before it is packed; otherwise it would spill into the
                // neighbouring field.
                const int64_t sum = w[0] * across(row - 1, x) + w[1] * across(row, x) +
                                    w[2] * across(row + 1, x) + w[3] * across(row + 2, x);
                out[size_t(y) * size_t(out_cols) + size_t(x)] |=
                    uint32_t(std::clamp<int64_t>((sum + 0x20000) >> 18, 0, top)) << sh;
            }
        }
    }
    return out;
}

// The output words as the format defines them (the mask format only its top byte).
std::vector<uint32_t> defined(std::vector<uint32_t> v, const resample_field_kind& k) {
    if (k.format == kResampleMaskByte)
        for (uint32_t& w : v)
            w &= 0xff000000u;
    return v;
}

// The value formats: signed integers (2) and floats (3), worked out in double precision.
struct value_kind {
    int format;
    double minimum, maximum;
    bool floats() const { return format == kResampleFloats; }
};
// Both ranges are narrower than the noise, which runs to about 100000 either way for integers and
// 1000 for floats, so results can pass either end and meet the bound.
const value_kind kIntegers{kResampleIntegers, -60000, 70000};
const value_kind kFloats{kResampleFloats, -700.25, 800.5};

// Positions outside the picture read the nearest edge pixel, so callers may pass row - 1 or col +
// 2 unchecked. The word's bits are taken as a signed integer or copied into a float, never
// converted from one to the other.
double value_at(const picture_rows& in, const value_kind& k, int64_t y, int64_t x) {
    const uint32_t w =
        in.at(int(std::clamp<int64_t>(y, 0, in.rows - 1)), int(std::clamp<int64_t>(x, 0, in.cols - 1)));
    if (!k.floats()) return double(int32_t(w));
    float f;
    std::memcpy(&f, &w, sizeof f);
    return double(f);
}

picture_rows value_noise(int rows, int cols, const value_kind& k, unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> d(-1000.0, 1000.0);
    picture_rows p{rows, cols, std::vector<uint32_t>(size_t(rows) * size_t(cols))};
    for (uint32_t& v : p.px) {
        if (k.floats()) {
            const float f = float(d(g));
            std::memcpy(&v, &f, sizeof v);
        } else {
            v = uint32_t(int32_t(std::lround(d(g) * 100)));
        }
    }
    return p;
}

double bound(const value_kind& k, double v) {
    return std::min(std::max(v, k.minimum), k.maximum);
}

// Area averaging of values: across, each output pixel consumes in_cols / out_cols input pixels, each piece
// weighted by the linear interpolation at its start; down, rows split by the fixed-point positions
// (integers) or the float ones (floats).
std::vector<double> values_averaged(const picture_rows& in, int out_rows, int out_cols, const value_kind& k) {
    const auto across = [&](int y) {
        std::vector<double> out(static_cast<size_t>(out_cols));
        if (in.cols == out_cols) {
            for (int x = 0; x < out_cols; ++x)
                out[size_t(x)] = value_at(in, k, y, x);
            return out;
        }
        // The piece at the last column also asks for the column after it, which value_at holds to
        // the last one.
        const auto at = [&](int64_t x) { return value_at(in, k, y, std::min<int64_t>(x, in.cols)); };
        const double r = double(out_cols) / in.cols, width = double(in.cols) / out_cols;
        int64_t x = 0;
        double t = 1;
        for (int i = 0; i < out_cols; ++i) {
            // t is the unused part of column x and remaining the width this output pixel still
            // needs. In 3 columns to 2 the width is 1.5: pixel 0 takes column 0 whole and half of
            // column 1, leaving t at 0.5. Pixel 1 takes that half as an even mix of columns 1 and
            // 2, then column 2 whole. t and x carry over between output pixels and must not be
            // reset.
            double remaining = width, sum = 0;
            while (t < remaining) {
                sum += (at(x) * t + at(x + 1) * (1 - t)) * t;
                remaining -= t;
                ++x;
                t = 1;
            }
            sum += (at(x) * t + at(x + 1) * (1 - t)) * remaining;
            t -= remaining;
            out[size_t(i)] = k.floats() ? sum * r : std::trunc(sum * r);
        }
        return out;
    };
    const int64_t vstep = fixed_ratio(int16_t(in.rows), int16_t(out_rows));
    const double vnorm = double(fixed_ratio(int16_t(out_rows), int16_t(in.rows)) & 0xffff);
    std::vector<double> out, acc = across(0), scratch;
    int j = 0;
    int64_t pos = 0;
    double float_pos = 0;
    for (int y = 0; y < out_rows; ++y) {
        pos += vstep;
        float_pos += double(in.rows) / out_rows;
        // The two formats keep separate positions: floats add up a double, integers a 16.16 step,
        // so where a row is split can differ slightly between them.
        const int64_t whole = k.floats() ? int64_t(std::floor(float_pos)) : pos >> 16;
        while (j < whole) {
            scratch = across(++j);
            for (size_t i = 0; i < acc.size(); ++i) {
                if (j < whole) {
                    acc[i] += scratch[i];
                    continue;
                }
                // The integer share is truncated towards zero and the remainder carried on: 1001
                // split at 32768 gives 500 here and 501 to the next output row.
                const double t = k.floats() ? scratch[i] * (float_pos - std::floor(float_pos))
                                            : std::trunc(scratch[i] * double(pos & 0xffff) / 65535.0);
                acc[i] += t;
                scratch[i] -= t;
            }
        }
        // Integers are scaled by the 16-bit norm over 65535: for 64 rows of 100 reduced to one,
        // 6400 * 1024 / 65535 truncates to 100. The masked norm again needs fewer output rows than
        // input rows.
        for (double a : acc)
            out.push_back(
                bound(k, k.floats() ? a * (double(out_rows) / in.rows) : std::trunc(a * vnorm / 65535.0)));
        acc = scratch;
    }
    return out;
}

// Bilinear (integers: 16.16 positions, each blend truncated, no bound; floats: float positions) and cubic
// (integers: the 16-bit weights, each pass truncated; floats: the float weights) interpolation of values
// with end-to-end steps; cubic results are bounded.
std::vector<double> values_interpolated(const picture_rows& in, int out_rows, int out_cols,
                                        const value_kind& k, bool cubic) {
    const int16_t(*weights)[4] = cubic_weights();
    const float(*float_weights)[4] = cubic_weights_float();
    const int64_t hstep = out_cols > 1 ? fixed_ratio(int16_t(in.cols - 1), int16_t(out_cols - 1)) : 0;
    const int64_t vstep = out_rows > 1 ? fixed_ratio(int16_t(in.rows - 1), int16_t(out_rows - 1)) : 0;
    const double float_hstep = out_cols > 1 ? double(in.cols - 1) / (out_cols - 1) : 0;
    const double float_vstep = out_rows > 1 ? double(in.rows - 1) / (out_rows - 1) : 0;
    std::vector<double> out;
    double fv = 0;
    // Float positions grow by repeated addition, so their rounding gathers from row to row, while
    // integer positions are multiplied out afresh each time.
    for (int y = 0; y < out_rows; ++y, fv += float_vstep) {
        // Keeps gathered rounding from carrying a bilinear position past the last row. The cubic
        // branch has no such cap and relies on value_at to hold its taps inside.
        if (k.floats() && !cubic) fv = std::min(fv, double(in.rows - 1));
        const int64_t vpos = y * vstep;
        const int64_t row = k.floats() ? int64_t(std::floor(fv)) : vpos >> 16;
        double fh = 0;
        for (int x = 0; x < out_cols; ++x, fh += float_hstep) {
            const int64_t hpos = x * hstep, col = k.floats() ? int64_t(std::floor(fh)) : hpos >> 16;
            if (!cubic) {
                const bool last = row >= in.rows - 1;
                const int64_t upper = last ? in.rows - 1 : row;
                const double a = value_at(in, k, upper, col), b = value_at(in, k, upper, col + 1);
                const double c = value_at(in, k, row + 1, col), d = value_at(in, k, row + 1, col + 1);
                if (k.floats()) {
                    const double fx = fh - std::floor(fh), fy = last ? 0.0 : fv - std::floor(fv);
                    const double top = a + (b - a) * fx, bottom = c + (d - c) * fx;
                    out.push_back(top + (bottom - top) * fy);
                } else {
                    // Each blend is truncated towards zero, unlike the packed fields' shift:
                    // halfway from 0 to -1001 gives -500, where the shift would give -501.
                    const double fx = double(hpos & 0xffff), fy = last ? 0.0 : double(vpos & 0xffff);
                    const double top = std::trunc(a + (b - a) * fx / 65535.0);
                    const double bottom = std::trunc(c + (d - c) * fx / 65535.0);
                    out.push_back(std::trunc(top + (bottom - top) * fy / 65535.0));
                }
                continue;
            }
            double sum = 0;
            // Floats use a finer table of 4096 weight rows, so a fraction of 0.5 picks row 2048;
            // integers pick from 256 rows, where 0x8000 gives row 128.
            if (k.floats()) {
                const float* wv =
                    float_weights[std::min<int64_t>(int64_t((fv - std::floor(fv)) * 4096), 4095)];
                const float* wh =
                    float_weights[std::min<int64_t>(int64_t((fh - std::floor(fh)) * 4096), 4095)];
                for (int r = 0; r < 4; ++r)
                    sum += wv[r] * (wh[0] * value_at(in, k, row - 1 + r, col - 1) +
                                    wh[1] * value_at(in, k, row - 1 + r, col) +
                                    wh[2] * value_at(in, k, row - 1 + r, col + 1) +
                                    wh[3] * value_at(in, k, row - 1 + r, col + 2));
                out.push_back(bound(k, sum));
            } else {
                const int16_t* wv = weights[(vpos & 0xffff) >> 8];
                const int16_t* wh = weights[(hpos >> 8) & 0xff];
                int64_t total = 0;
                for (int r = 0; r < 4; ++r) {
                    int64_t across = 0;
                    for (int c = 0; c < 4; ++c)
                        across += wh[c] * int64_t(value_at(in, k, row - 1 + r, col - 1 + c));
                    // Each row is brought back to the input's scale, dropping its fraction towards
                    // zero, before the weights down are applied. Dividing once at the end by 8192
                    // * 8192 would keep those fractions and could give a different integer.
                    total += wv[r] * (across / 8192);
                }
                out.push_back(std::trunc(bound(k, double(total) / 8192.0)));
            }
        }
    }
    return out;
}

// The resampler's words as values; integers must match exactly, floats to the float rounding of the
// double-precision reference.
void expect_values(const std::vector<uint32_t>& got, const std::vector<double>& expected, const value_kind& k,
                   const std::string& what) {
    // ASSERT_EQ returns from this function only, which is why it must return void; the calling
    // test goes on to its next case.
    ASSERT_EQ(got.size(), expected.size()) << what;
    // At most five wrong elements are reported for a case, so one broken rule does not flood the
    // output.
    int wrong = 0;
    for (size_t i = 0; i < got.size() && wrong < 5; ++i) {
        double v;
        if (k.floats()) {
            float f;
            std::memcpy(&f, &got[i], sizeof f);
            v = f;
        } else {
            v = int32_t(got[i]);
        }
        // The float tolerance is relative, about 0.00019 at 800, roughly three steps of a float
        // that size. The floor of 0.001 keeps it above zero for results near 0. Integers allow no
        // difference.
        const double tolerance = k.floats() ? std::max(std::fabs(expected[i]), 1e-3) * 0x1p-22 : 0.0;
        if (std::fabs(v - expected[i]) > tolerance) {
            ADD_FAILURE() << what << ": element " << i << " is " << v << ", not " << expected[i];
            ++wrong;
        }
    }
}

struct size_case {
    int in_rows, in_cols, out_rows, out_cols;
};

TEST(ResampleImage, AveragingReductionsMatchTheAveragingRuleExactly) {
    // Among these are a full collapse to one pixel, an unchanged width (23 to 23), which skips the
    // averaging across, and 50x41 to 49x40, where the step is barely more than one pixel and
    // nearly every output pixel straddles two.
    const size_case cases[] = {{37, 53, 11, 17}, {64, 64, 1, 1},   {9, 300, 2, 7},
                               {200, 23, 3, 23}, {50, 41, 49, 40}, {301, 5, 2, 1},
                               {129, 77, 1, 3},  {3, 260, 2, 2},   {4, 700, 3, 5}};
    for (const resample_field_kind* k : {&kBytes, &kMask, &kTenBits})
        for (const size_case& c : cases) {
            const picture_rows in =
                noise(c.in_rows, c.in_cols, unsigned(c.in_rows * 31 + c.in_cols + k->format));
            EXPECT_EQ(defined(resampled(in, c.out_rows, c.out_cols, k->format), *k),
                      defined(averaged(in, c.out_rows, c.out_cols, *k), *k))
                << "format " << k->format << ", " << c.in_rows << "x" << c.in_cols << " -> " << c.out_rows
                << "x" << c.out_cols;
        }
}

// Reductions by up to 128 and well past it, of white pictures (the largest sums) and of noise: the sums
// stay exact at every factor.
TEST(ResampleImage, AveragingStaysExactAtLargeFactorsAndFullLevels) {
    // The first two cases sit at or just above a factor of 128, and 600x1300 to 2x4 reaches 300
    // down and 325 across, where a white byte column sums to 76500 before the norm. 96x97 to 95x96
    // is the opposite end, a factor just over one.
    const size_case cases[] = {
        {256, 384, 2, 3}, {128, 1025, 1, 8}, {1030, 9, 8, 3}, {600, 1300, 2, 4}, {96, 97, 95, 96}};
    for (const bool white : {true, false})
        for (const size_case& c : cases) {
            picture_rows in = noise(c.in_rows, c.in_cols, unsigned(c.in_rows + c.in_cols));
            if (white) std::fill(in.px.begin(), in.px.end(), 0xffffffffu);
            EXPECT_EQ(resampled(in, c.out_rows, c.out_cols, kBytes.format),
                      averaged(in, c.out_rows, c.out_cols, kBytes))
                << (white ? "white " : "noise ") << c.in_rows << "x" << c.in_cols << " -> " << c.out_rows
                << "x" << c.out_cols;
        }
}

TEST(ResampleImage, InterpolatedEnlargementsMatchTheBilinearAndCubicRulesExactly) {
    ASSERT_TRUE(build_resample_tables());
    // Odd output widths leave every remainder of the vector steps; one and two input columns repeat their
    // ends into every tap; narrower outputs step across more than a pixel at a time.
    const size_case cases[] = {{7, 9, 23, 31},  {1, 5, 4, 12},   {12, 3, 12, 40}, {30, 30, 31, 97},
                               {40, 6, 9, 11},  {2, 2, 7, 5},    {5, 8, 1, 20},   {3, 1, 9, 7},
                               {9, 2, 20, 33},  {4, 17, 13, 65}, {2, 40, 5, 3},   {6, 11, 7, 1},
                               {5, 300, 6, 299}};
    // Every case grows in at least one direction, and that is enough for interpolation both ways:
    // 40x6 to 9x11 loses rows yet is held to the interpolation rule, not to averaging.
    for (const uint8_t cubic : {uint8_t{0}, uint8_t{1}})
        for (const resample_field_kind* k : {&kBytes, &kMask, &kTenBits})
            for (const size_case& c : cases) {
                const picture_rows in =
                    noise(c.in_rows, c.in_cols, unsigned(c.in_rows * 17 + c.in_cols + k->format));
                const std::vector<uint32_t> expected =
                    cubic ? cubic_interpolated(in, c.out_rows, c.out_cols, *k)
                          : interpolated(in, c.out_rows, c.out_cols, *k);
                EXPECT_EQ(defined(resampled(in, c.out_rows, c.out_cols, k->format, cubic), *k),
                          defined(expected, *k))
                    << (cubic ? "cubic" : "bilinear") << ", format " << k->format << ", " << c.in_rows << "x"
                    << c.in_cols << " -> " << c.out_rows << "x" << c.out_cols;
            }
}

// The cubic filter's largest overshoots: fields alternating between 0 and full in every direction, and
// pictures all 0 and all full, whose sums reach the ends of the filter's range.
TEST(ResampleImage, CubicEnlargementsOfExtremePicturesMatchTheRuleExactly) {
    ASSERT_TRUE(build_resample_tables());
    const size_case cases[] = {{6, 7, 23, 29}, {3, 4, 11, 30}, {16, 16, 33, 47}};
    // Kind 0 is a checkerboard, 1 alternating columns, 2 full everywhere and 3 has no full pixels.
    // The pixels that are off are 0 except in every third column, where 0x00ff00ff fills bytes 0
    // and 2 and leaves 1 and 3 empty, so the channels of one word go to opposite extremes.
    const auto striped = [](int rows, int cols, int kind) {
        picture_rows p{rows, cols, std::vector<uint32_t>(size_t(rows) * size_t(cols))};
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < cols; ++x) {
                const bool on = kind == 0 ? (x + y) % 2 == 0 : kind == 1 ? x % 2 == 0 : kind == 2;
                p.px[size_t(y) * size_t(cols) + size_t(x)] =
                    on ? 0xffffffffu : (x % 3 == 0 ? 0x00ff00ffu : 0u);
            }
        return p;
    };
    for (const resample_field_kind* k : {&kBytes, &kMask, &kTenBits})
        for (const size_case& c : cases)
            for (int kind = 0; kind < 4; ++kind) {
                const picture_rows in = striped(c.in_rows, c.in_cols, kind);
                EXPECT_EQ(defined(resampled(in, c.out_rows, c.out_cols, k->format, 1), *k),
                          defined(cubic_interpolated(in, c.out_rows, c.out_cols, *k), *k))
                    << "format " << k->format << ", picture " << kind << ", " << c.in_rows << "x" << c.in_cols
                    << " -> " << c.out_rows << "x" << c.out_cols;
            }
}

// Integers exactly, floats to float rounding: averaging reductions, bilinear and cubic enlargements, the
// cubic ones bounded by the minimum and maximum where they overshoot.
TEST(ResampleImage, ValueFormatsMatchTheAveragingAndInterpolationRules) {
    ASSERT_TRUE(build_resample_tables());
    // No reduction grows in either direction and each enlargement grows in at least one, so the
    // two lists choose between the averaging and the interpolation reference. The cubic flag is
    // varied only for the enlargements.
    const size_case reductions[] = {
        {37, 53, 11, 17}, {64, 64, 1, 1}, {9, 300, 2, 7}, {200, 23, 3, 23}, {50, 41, 49, 40}};
    const size_case enlargements[] = {
        {7, 9, 23, 31}, {1, 5, 4, 12}, {12, 3, 12, 40}, {40, 6, 9, 11}, {5, 8, 1, 20}};
    for (const value_kind* k : {&kIntegers, &kFloats}) {
        for (const size_case& c : reductions) {
            const picture_rows in =
                value_noise(c.in_rows, c.in_cols, *k, unsigned(c.in_rows * 13 + c.in_cols));
            expect_values(resampled(in, c.out_rows, c.out_cols, k->format, 0, k->minimum, k->maximum),
                          values_averaged(in, c.out_rows, c.out_cols, *k), *k,
                          "averaging, format " + std::to_string(k->format) + ", " +
                              std::to_string(c.in_rows) + "x" + std::to_string(c.in_cols));
        }
        for (const bool cubic : {false, true})
            for (const size_case& c : enlargements) {
                const picture_rows in =
                    value_noise(c.in_rows, c.in_cols, *k, unsigned(c.in_rows * 7 + c.in_cols));
                expect_values(
                    resampled(in, c.out_rows, c.out_cols, k->format, cubic ? 1 : 0, k->minimum, k->maximum),
                    values_interpolated(in, c.out_rows, c.out_cols, *k, cubic), *k,
                    std::string(cubic ? "cubic" : "bilinear") + ", format " + std::to_string(k->format) +
                        ", " + std::to_string(c.in_rows) + "x" + std::to_string(c.in_cols) + " -> " +
                        std::to_string(c.out_rows) + "x" + std::to_string(c.out_cols));
            }
    }
}

} // namespace
