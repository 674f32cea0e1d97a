#include "EditOps/image_resample.h"

#include <algorithm>
#include <new>
#include <vector>

#include "Base/user_abort.h"
#include "Platform/DAR32_14/dar_math.h"

// Elements are 32-bit words of 8-bit channels: format 0 resamples each of the four bytes on its own,
// format 4 only the top byte (the mask value; the other bytes of an output word are 0).

namespace {

int16_t (*g_cubic16)[4] = nullptr;

struct resample_job {
    int32_t in_rows, in_cols, out_rows, out_cols;
    resample_row_reader reader;
    void* reader_context;
    resample_row_writer writer;
    void* writer_context;
    bool check_abort;
    std::vector<int> shifts; // the bit positions of the channels resampled
};

// After each written row: the writer's stop, then the user's.
int32_t after_row(const resample_job& j, int16_t written) {
    if (written == 1) return kResampleStopped;
    if (j.check_abort && check_user_abort()) return kResampleAborted;
    return kResampleDone;
}

uint32_t channel(uint32_t word, int shift) {
    return (word >> shift) & 0xffu;
}

int32_t copy_rows(const resample_job& j) {
    std::vector<uint32_t> row(size_t(j.in_cols));
    for (int32_t y = 0; y < j.in_rows; ++y) {
        j.reader(j.reader_context, row.data());
        if (int32_t r = after_row(j, j.writer(j.writer_context, row.data()))) return r;
    }
    return kResampleDone;
}

// Area averaging: every input pixel adds its covered share to the output pixels it falls in.
int32_t average_rows(const resample_job& j) {
    const Fixed hstep = fixed_ratio(int16_t(j.in_cols), int16_t(j.out_cols));
    const Fixed vstep = fixed_ratio(int16_t(j.in_rows), int16_t(j.out_rows));
    const uint32_t hnorm = uint32_t(fixed_ratio(int16_t(j.out_cols), int16_t(j.in_cols))) & 0xffffu;
    const uint32_t vnorm = uint32_t(fixed_ratio(int16_t(j.out_rows), int16_t(j.in_rows))) & 0xffffu;
    const size_t n = j.shifts.size(), w = size_t(j.out_cols);
    std::vector<uint32_t> input(size_t(j.in_cols) + 1), out(w);
    std::vector<int32_t> acc(n * w), scratch(n * w);
    // One input row reduced across into values on the 0..255 scale, a row of w per channel.
    const auto across = [&](std::vector<int32_t>& into) {
        input[size_t(j.in_cols)] = input[size_t(j.in_cols) - 1];
        for (size_t c = 0; c < n; ++c) {
            const int s = j.shifts[c];
            int32_t* dst = into.data() + c * w;
            if (j.in_cols == j.out_cols) {
                for (size_t i = 0; i < w; ++i)
                    dst[i] = int32_t(channel(input[i], s));
                continue;
            }
            int64_t e = 0;
            for (size_t i = 0; i < w; ++i) {
                const int64_t f = e + hstep;
                const int64_t d = e >> 16, h = f >> 16;
                if (d == h) {
                    dst[i] = int32_t(channel(input[size_t(d)], s));
                } else {
                    int64_t sum = int64_t(channel(input[size_t(d)], s)) * (65535 - (e & 0xffff));
                    for (int64_t k = d + 1; k < h; ++k)
                        sum += int64_t(channel(input[size_t(k)], s)) * 65536;
                    sum += int64_t(channel(input[size_t(std::min<int64_t>(h, j.in_cols))], s)) * (f & 0xffff);
                    dst[i] = int32_t(((((sum + 0x8000) >> 16) * hnorm) + 0x8000) >> 16);
                }
                e = f;
            }
        }
    };
    j.reader(j.reader_context, input.data());
    across(acc);
    int32_t last = 0;
    int64_t pos = 0;
    for (int32_t y = 0; y < j.out_rows; ++y) {
        pos += vstep;
        while (last < (pos >> 16)) {
            ++last;
            // Past the last input row the last row read stands again.
            if (last < j.in_rows) j.reader(j.reader_context, input.data());
            across(scratch);
            if (last < (pos >> 16)) {
                for (size_t k = 0; k < acc.size(); ++k)
                    acc[k] += scratch[k];
            } else {
                const int32_t fraction = int32_t(pos & 0xffff);
                for (size_t k = 0; k < acc.size(); ++k) {
                    const int32_t t = int32_t((int64_t(scratch[k]) * fraction) >> 16);
                    acc[k] += t;
                    scratch[k] -= t;
                }
            }
        }
        std::fill(out.begin(), out.end(), 0u);
        for (size_t c = 0; c < n; ++c)
            for (size_t i = 0; i < w; ++i) {
                const uint32_t v = uint32_t(std::min<int64_t>(255, (int64_t(acc[c * w + i]) * vnorm + 0x8000) >> 16));
                out[i] |= v << j.shifts[c];
            }
        if (int32_t r = after_row(j, j.writer(j.writer_context, out.data()))) return r;
        acc.swap(scratch);
    }
    return kResampleDone;
}

// The step that puts the first and last output pixels on the first and last input pixels.
Fixed end_to_end_step(int32_t in, int32_t out) {
    return out > 1 ? fixed_ratio(int16_t(in - 1), int16_t(out - 1)) : 0;
}

int32_t bilinear_rows(const resample_job& j) {
    const Fixed hstep = end_to_end_step(j.in_cols, j.out_cols);
    const Fixed vstep = end_to_end_step(j.in_rows, j.out_rows);
    std::vector<uint32_t> upper(size_t(j.in_cols)), lower(size_t(j.in_cols)), out(size_t(j.out_cols));
    j.reader(j.reader_context, upper.data());
    if (j.in_rows > 1)
        j.reader(j.reader_context, lower.data());
    else
        lower = upper;
    int32_t i = 0; // the upper row's index
    int64_t vpos = 0;
    const auto at = [&](const std::vector<uint32_t>& row, int64_t x) {
        return row[size_t(std::min<int64_t>(x, j.in_cols - 1))];
    };
    for (int32_t y = 0; y < j.out_rows; ++y, vpos += vstep) {
        while (i < (vpos >> 16) && i < j.in_rows - 2) {
            upper.swap(lower);
            j.reader(j.reader_context, lower.data());
            ++i;
        }
        const bool last_row = (vpos >> 16) >= j.in_rows - 1;
        const int32_t fy = last_row ? 0 : int32_t(vpos & 0xffff);
        const std::vector<uint32_t>& a_row = last_row ? lower : upper;
        std::fill(out.begin(), out.end(), 0u);
        int64_t hpos = 0;
        for (int32_t x = 0; x < j.out_cols; ++x, hpos += hstep) {
            const int64_t col = hpos >> 16;
            const int32_t fx = int32_t(hpos & 0xffff);
            for (int s : j.shifts) {
                const int32_t a = int32_t(channel(at(a_row, col), s)), b = int32_t(channel(at(a_row, col + 1), s));
                const int32_t c = int32_t(channel(at(lower, col), s)), d = int32_t(channel(at(lower, col + 1), s));
                const int32_t top = a + (((b - a) * fx) >> 16);
                const int32_t bottom = c + (((d - c) * fx) >> 16);
                out[size_t(x)] |= uint32_t(top + (((bottom - top) * fy) >> 16)) << s;
            }
        }
        if (int32_t r = after_row(j, j.writer(j.writer_context, out.data()))) return r;
    }
    return kResampleDone;
}

int32_t cubic_rows(const resample_job& j, const int16_t (*weights)[4]) {
    const Fixed hstep = end_to_end_step(j.in_cols, j.out_cols);
    const Fixed vstep = end_to_end_step(j.in_rows, j.out_rows);
    const size_t n = j.shifts.size(), w = size_t(j.out_cols);
    std::vector<uint32_t> input(size_t(j.in_cols)), out(w);
    // Four rows resampled across (32 times the channel values), for input rows y - 1 .. y + 2: the row of
    // index k sits in slot (k + 1) & 3.
    std::vector<int32_t> across_rows[4];
    for (auto& r : across_rows)
        r.assign(n * w, 0);
    const auto tap = [&](int64_t x) { return input[size_t(std::clamp<int64_t>(x, 0, j.in_cols - 1))]; };
    const auto across = [&](std::vector<int32_t>& into) {
        int64_t p = 0;
        for (size_t i = 0; i < w; ++i, p += hstep) {
            const int64_t x = p >> 16;
            const int16_t* wt = weights[(p >> 8) & 0xff];
            for (size_t c = 0; c < n; ++c) {
                const int s = j.shifts[c];
                const int32_t sum = wt[0] * int32_t(channel(tap(x - 1), s)) + wt[1] * int32_t(channel(tap(x), s)) +
                                    wt[2] * int32_t(channel(tap(x + 1), s)) + wt[3] * int32_t(channel(tap(x + 2), s));
                into[c * w + i] = sum >> 8;
            }
        }
    };
    int32_t loaded = 0;
    int64_t vpos = 0;
    for (int32_t y = 0; y < j.out_rows; ++y, vpos += vstep) {
        const int32_t row = int32_t(vpos >> 16);
        while (loaded <= row + 2) {
            // Past the last input row the last row read stands again.
            if (loaded < j.in_rows) {
                j.reader(j.reader_context, input.data());
                across(across_rows[size_t(loaded + 1) & 3]);
            } else {
                across_rows[size_t(loaded + 1) & 3] = across_rows[size_t(loaded) & 3];
            }
            if (loaded == 0) across_rows[0] = across_rows[1]; // row 0 also stands for row -1
            ++loaded;
        }
        const int16_t* wt = weights[(vpos & 0xffff) >> 8];
        const std::vector<int32_t>* r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = &across_rows[size_t(row + k) & 3];
        std::fill(out.begin(), out.end(), 0u);
        for (size_t c = 0; c < n; ++c)
            for (size_t i = 0; i < w; ++i) {
                const size_t k = c * w + i;
                const int64_t sum = int64_t(wt[0]) * (*r[0])[k] + int64_t(wt[1]) * (*r[1])[k] +
                                    int64_t(wt[2]) * (*r[2])[k] + int64_t(wt[3]) * (*r[3])[k] + 0x20000;
                out[i] |= uint32_t(std::clamp<int64_t>(sum >> 18, 0, 255)) << j.shifts[c];
            }
        if (int32_t r2 = after_row(j, j.writer(j.writer_context, out.data()))) return r2;
    }
    return kResampleDone;
}

bool valid_size(int32_t v) {
    return v >= 1 && v <= 32767;
}

} // namespace

const int16_t (*cubic_weights())[4] {
    if (g_cubic16) return g_cubic16;
    g_cubic16 = new (std::nothrow) int16_t[256][4];
    if (g_cubic16 == nullptr) return nullptr;
    for (int i = 0; i < 256; ++i) {
        const double x = i / 256.0;
        const auto w0 = int16_t(8192 * (-x * (x - 1) * (x - 2) / 6));
        const auto w1 = int16_t(8192 * ((x + 1) * (x - 1) * (x - 2) / 2));
        const auto w2 = int16_t(8192 * (-(x + 1) * x * (x - 2) / 2));
        g_cubic16[i][0] = w0;
        g_cubic16[i][1] = w1;
        g_cubic16[i][2] = w2;
        g_cubic16[i][3] = int16_t(8192 - w0 - w1 - w2);
    }
    return g_cubic16;
}

int32_t resample_image(uint8_t cubic, int32_t in_rows, int32_t in_cols, int32_t out_rows, int32_t out_cols,
                       resample_row_reader reader, void* reader_context, resample_row_writer writer,
                       void* writer_context, uint8_t check_abort, int32_t format, double, double) {
    if (!valid_size(in_rows) || !valid_size(in_cols) || !valid_size(out_rows) || !valid_size(out_cols) ||
        reader == nullptr || writer == nullptr)
        return kResampleRefused;
    resample_job j{in_rows, in_cols, out_rows, out_cols, reader, reader_context, writer, writer_context,
                   check_abort != 0, {}};
    try {
        if (in_rows == out_rows && in_cols == out_cols) return copy_rows(j);
        if (format == kResampleFourChannels)
            j.shifts = {0, 8, 16, 24};
        else if (format == kResampleMaskByte)
            j.shifts = {24};
        else
            return kResampleRefused;
        if (in_rows > out_rows && in_cols >= out_cols) return average_rows(j);
        if (cubic) {
            const int16_t(*weights)[4] = cubic_weights();
            if (weights == nullptr) return kResampleRefused;
            return cubic_rows(j, weights);
        }
        return bilinear_rows(j);
    } catch (const std::bad_alloc&) {
        // Every buffer is had before the first row is read.
        return kResampleRefused;
    }
}
