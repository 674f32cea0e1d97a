#include "EditOps/image_resample.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Base/user_abort.h"
#include "EditOps/cubic_weights.h"
#include "Platform/DAR32_14/dar_math.h"

namespace {

// The packed formats (0, 4, 5) resample each field on its own in fixed point; the value formats (2, 3) in
// floating point.
struct resample_job {
    int32_t in_rows, in_cols, out_rows, out_cols;
    resample_row_reader reader;
    void* reader_context;
    resample_row_writer writer;
    void* writer_context;
    bool check_abort;
    std::vector<int> shifts; // the bit positions of the fields resampled
    uint32_t field = 0xffu;  // the mask of one field
    int32_t top = 255;       // a field's largest value
    bool ten_bit = false;
    bool floats = false; // format 3 (else 2, for the value formats)
    double minimum = 0, maximum = 0;
};

// After each written row: the writer's stop, then the user's.
int32_t after_row(const resample_job& j, int16_t written) {
    if (written == 1) return kResampleStopped;
    if (j.check_abort && check_user_abort()) return kResampleAborted;
    return kResampleDone;
}

uint32_t channel(const resample_job& j, uint32_t word, int shift) {
    return (word >> shift) & j.field;
}

int32_t copy_rows(const resample_job& j) {
    std::vector<uint32_t> row(size_t(j.in_cols));
    for (int32_t y = 0; y < j.in_rows; ++y) {
        j.reader(j.reader_context, row.data());
        if (int32_t r = after_row(j, j.writer(j.writer_context, row.data()))) return r;
    }
    return kResampleDone;
}

// Area averaging: every input pixel adds its covered share to the output pixels it falls in. Sums are held
// in 32 bits or more, so a reduction by any factor stays exact.
int32_t average_rows(const resample_job& j) {
    const Fixed hstep = fixed_ratio(int16_t(j.in_cols), int16_t(j.out_cols));
    const Fixed vstep = fixed_ratio(int16_t(j.in_rows), int16_t(j.out_rows));
    const uint32_t hnorm = uint32_t(fixed_ratio(int16_t(j.out_cols), int16_t(j.in_cols))) & 0xffffu;
    const uint32_t vnorm = uint32_t(fixed_ratio(int16_t(j.out_rows), int16_t(j.in_rows))) & 0xffffu;
    const size_t n = j.shifts.size(), w = size_t(j.out_cols);
    std::vector<uint32_t> input(size_t(j.in_cols) + 1), out(w);
    std::vector<int32_t> acc(n * w), scratch(n * w);
    // Where each output pixel lies across an input row, the same for every row: its first and last input
    // pixels and their covered shares, on the scale of the field (ten-bit fields weigh on 4096, bytes on
    // 65536).
    struct column_span {
        int32_t first, last; // input pixels; equal when the output pixel lies inside one
        int32_t middle_end;  // the pixels between first and this are covered whole
        int64_t first_weight, last_weight;
    };
    const int weight_shift = j.ten_bit ? 4 : 0;
    std::vector<column_span> spans(w);
    {
        int64_t e = 0;
        for (size_t i = 0; i < w; ++i) {
            const int64_t f = e + hstep;
            const int64_t d = e >> 16, h = f >> 16;
            spans[i] =
                column_span{int32_t(d), int32_t(d == h ? d : std::min<int64_t>(h, j.in_cols)), int32_t(h),
                            (65535 - (e & 0xffff)) >> weight_shift, (f & 0xffff) >> weight_shift};
            e = f;
        }
    }
    const int64_t whole_weight = 65536 >> weight_shift;
    int shifts[4] = {0, 0, 0, 0};
    for (size_t c = 0; c < n && c < 4; ++c)
        shifts[c] = j.shifts[c];
    // One input row reduced across, a row of w per field on the field's own scale; each output pixel's
    // input pixels are read once for all its fields.
    const auto across = [&](std::vector<int32_t>& into) {
        input[size_t(j.in_cols)] = input[size_t(j.in_cols) - 1];
        const uint32_t field = j.field;
        if (j.in_cols == j.out_cols) {
            for (size_t c = 0; c < n; ++c)
                for (size_t i = 0; i < w; ++i)
                    into[c * w + i] = int32_t((input[i] >> shifts[c]) & field);
            return;
        }
        const uint32_t* in = input.data();
        int32_t* out0 = into.data();
        const column_span* sps = spans.data();
        if (n == 4 && !j.ten_bit) {
            // The four byte fields of a pixel together in the lanes of a register. Up to 128 whole pixels
            // between the ends every sum fits 32 bits: the end shares are 16 x 16-bit products taken whole,
            // and (q x hnorm + 0x8000) >> 16 is the high half of the product plus the low half's top bit.
            const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi32(0x8000);
            const __m128i bias32 = _mm_set1_epi32(0x8000), bias16 = _mm_set1_epi16(int16_t(-0x8000));
            const __m128i norm16 = _mm_set1_epi16(int16_t(uint16_t(hnorm)));
            const auto lanes = [&](uint32_t p) {
                return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(int32_t(p)), zero), zero);
            };
            for (size_t i = 0; i < w; ++i) {
                const column_span& sp = sps[i];
                const uint32_t a = in[sp.first];
                if (sp.first == sp.last) {
                    out0[i] = int32_t(a & 0xff);
                    out0[w + i] = int32_t((a >> 8) & 0xff);
                    out0[2 * w + i] = int32_t((a >> 16) & 0xff);
                    out0[3 * w + i] = int32_t(a >> 24);
                    continue;
                }
                const uint32_t b = in[sp.last];
                if (sp.middle_end - sp.first - 1 <= 128) {
                    __m128i middle = zero;
                    for (int32_t k = sp.first + 1; k < sp.middle_end; ++k)
                        middle = _mm_add_epi32(middle, lanes(in[k]));
                    const __m128i ends = _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int32_t(b), int32_t(a)),
                                                           zero); // a's bytes, then b's
                    const __m128i shares =
                        _mm_set_epi16(int16_t(uint16_t(sp.last_weight)), int16_t(uint16_t(sp.last_weight)),
                                      int16_t(uint16_t(sp.last_weight)), int16_t(uint16_t(sp.last_weight)),
                                      int16_t(uint16_t(sp.first_weight)), int16_t(uint16_t(sp.first_weight)),
                                      int16_t(uint16_t(sp.first_weight)), int16_t(uint16_t(sp.first_weight)));
                    const __m128i lo = _mm_mullo_epi16(ends, shares), hi = _mm_mulhi_epu16(ends, shares);
                    const __m128i sum =
                        _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(lo, hi), _mm_unpackhi_epi16(lo, hi)),
                                      _mm_slli_epi32(middle, 16));
                    const __m128i q = _mm_srli_epi32(_mm_add_epi32(sum, round), 16); // below 65536
                    const __m128i q16 =
                        _mm_add_epi16(_mm_packs_epi32(_mm_sub_epi32(q, bias32), zero), bias16);
                    const __m128i r = _mm_add_epi16(_mm_mulhi_epu16(q16, norm16),
                                                    _mm_srli_epi16(_mm_mullo_epi16(q16, norm16), 15));
                    out0[i] = _mm_extract_epi16(r, 0);
                    out0[w + i] = _mm_extract_epi16(r, 1);
                    out0[2 * w + i] = _mm_extract_epi16(r, 2);
                    out0[3 * w + i] = _mm_extract_epi16(r, 3);
                    continue;
                }
                int64_t m0 = 0, m1 = 0, m2 = 0, m3 = 0;
                for (int32_t k = sp.first + 1; k < sp.middle_end; ++k) {
                    const uint32_t p = in[k];
                    m0 += p & 0xff;
                    m1 += (p >> 8) & 0xff;
                    m2 += (p >> 16) & 0xff;
                    m3 += p >> 24;
                }
                const int64_t fw = sp.first_weight, lw = sp.last_weight;
                const auto norm = [hnorm](int64_t sum) {
                    return int32_t(((((sum + 0x8000) >> 16) * hnorm) + 0x8000) >> 16);
                };
                out0[i] = norm(int64_t(a & 0xff) * fw + (m0 << 16) + int64_t(b & 0xff) * lw);
                out0[w + i] =
                    norm(int64_t((a >> 8) & 0xff) * fw + (m1 << 16) + int64_t((b >> 8) & 0xff) * lw);
                out0[2 * w + i] =
                    norm(int64_t((a >> 16) & 0xff) * fw + (m2 << 16) + int64_t((b >> 16) & 0xff) * lw);
                out0[3 * w + i] = norm(int64_t(a >> 24) * fw + (m3 << 16) + int64_t(b >> 24) * lw);
            }
            return;
        }
        for (size_t i = 0; i < w; ++i) {
            const column_span& sp = spans[i];
            const uint32_t a = input[size_t(sp.first)];
            if (sp.first == sp.last) {
                for (size_t c = 0; c < n; ++c)
                    into[c * w + i] = int32_t((a >> shifts[c]) & field);
                continue;
            }
            const uint32_t b = input[size_t(sp.last)];
            for (size_t c = 0; c < n; ++c) {
                const int sh = shifts[c];
                int64_t middle = 0;
                for (int32_t k = sp.first + 1; k < sp.middle_end; ++k)
                    middle += int64_t((input[size_t(k)] >> sh) & field);
                const int64_t sum = int64_t((a >> sh) & field) * sp.first_weight + middle * whole_weight +
                                    int64_t((b >> sh) & field) * sp.last_weight;
                into[c * w + i] = j.ten_bit ? int32_t(((((sum + 2048) >> 12) * (hnorm >> 4)) + 2048) >> 12)
                                            : int32_t(((((sum + 0x8000) >> 16) * hnorm) + 0x8000) >> 16);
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
                    const int32_t t = j.ten_bit ? int32_t(scratch[k] * double(fraction) / 65535.0)
                                                : int32_t((int64_t(scratch[k]) * fraction) >> 16);
                    acc[k] += t;
                    scratch[k] -= t;
                }
            }
        }
        std::fill(out.begin(), out.end(), 0u);
        for (size_t c = 0; c < n; ++c)
            for (size_t i = 0; i < w; ++i) {
                const int64_t v = std::min<int64_t>(j.top, (int64_t(acc[c * w + i]) * vnorm + 0x8000) >> 16);
                out[i] |= uint32_t(std::clamp<int64_t>(v, 0, j.top)) << j.shifts[c];
            }
        if (int32_t r = after_row(j, j.writer(j.writer_context, out.data()))) return r;
        acc.swap(scratch);
    }
    return kResampleDone;
}

// Area averaging of four byte channels, the same sums as average_rows taken in 16-bit lanes, four channels
// of a pixel side by side. Up to 128 input pixels (or rows) to an output one every partial sum fits: a row
// reduced across holds values near a byte, a pile of them stays below 65536. Across a row the whole pixels
// between an output pixel's two ends come from running sums of the row, whose differences are exact modulo
// 65536; (q x norm + 0x8000) >> 16 is the high half of the product plus the low half's top bit.
bool averages_in_lanes(const resample_job& j) {
    return j.shifts.size() == 4 && !j.ten_bit && j.in_cols <= 128 * j.out_cols &&
           j.in_rows <= 128 * j.out_rows;
}

int32_t average_byte_rows(const resample_job& j) {
    const Fixed hstep = fixed_ratio(int16_t(j.in_cols), int16_t(j.out_cols));
    const Fixed vstep = fixed_ratio(int16_t(j.in_rows), int16_t(j.out_rows));
    const uint16_t hnorm = uint16_t(uint32_t(fixed_ratio(int16_t(j.out_cols), int16_t(j.in_cols))) & 0xffffu);
    const uint16_t vnorm = uint16_t(uint32_t(fixed_ratio(int16_t(j.out_rows), int16_t(j.in_rows))) & 0xffffu);
    const size_t w = size_t(j.out_cols), in_cols = size_t(j.in_cols);
    const size_t lanes = 4 * ((w + 3) & ~size_t(3)); // whole registers of four pixels
    std::vector<uint32_t> input(in_cols + 1), out(w + 3);
    std::vector<uint16_t> acc(lanes), scratch(lanes), running(4 * (in_cols + 4));
    // Where each output pixel lies across an input row: its two end pixels, the run of whole pixels between
    // them as bounds into the running sums, and the ends' shares, four to a pixel. A pair of pixels is read
    // at a time, so a last odd one has a twin that reads pixel 0 with no share.
    const size_t pairs = (w + 1) / 2;
    struct column_ends {
        int32_t first, last, run_begin, run_end;
    };
    std::vector<column_ends> ends(2 * pairs, column_ends{0, 0, 0, 0});
    std::vector<uint16_t> first_share(8 * pairs), last_share(8 * pairs);
    const bool across = j.in_cols != j.out_cols;
    if (across) {
        int64_t e = 0;
        for (size_t i = 0; i < w; ++i) {
            const int64_t f = e + hstep, d = e >> 16, h = f >> 16;
            ends[i] = column_ends{int32_t(d), int32_t(std::min<int64_t>(h, j.in_cols)), int32_t(d + 1),
                                  int32_t(std::max(h, d + 1))};
            std::fill_n(first_share.begin() + ptrdiff_t(4 * i), 4, uint16_t(65535 - (e & 0xffff)));
            std::fill_n(last_share.begin() + ptrdiff_t(4 * i), 4, uint16_t(f & 0xffff));
            e = f;
        }
    }
    const __m128i zero = _mm_setzero_si128(), round = _mm_set1_epi32(0x8000);
    const auto high_product = [](__m128i v, __m128i norm) { // (v x norm + 0x8000) >> 16, unsigned 16-bit
        return _mm_add_epi16(_mm_mulhi_epu16(v, norm), _mm_srli_epi16(_mm_mullo_epi16(v, norm), 15));
    };
    const __m128i hnorms = _mm_set1_epi16(int16_t(hnorm)), vnorms = _mm_set1_epi16(int16_t(vnorm));
    // Plain pointers, so that the stores below need not reload them.
    uint32_t* const in = input.data();
    uint16_t* const sums = running.data(); // sums[4 k + c]: channel c summed over pixels 0 .. k - 1
    const column_ends* const spans = ends.data();
    const uint16_t* const first_shares = first_share.data();
    const uint16_t* const last_shares = last_share.data();
    const auto reduce = [=](uint16_t* into) {
        in[in_cols] = in[in_cols - 1];
        if (!across) {
            for (size_t i = 0; i < w; ++i)
                for (int c = 0; c < 4; ++c)
                    into[4 * i + size_t(c)] = uint16_t((in[i] >> (8 * c)) & 0xff);
            return;
        }
        __m128i carry = zero; // the sum so far in both halves
        _mm_storel_epi64(reinterpret_cast<__m128i*>(sums), zero);
        size_t k = 0;
        for (; k + 4 <= in_cols + 1; k += 4) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
            __m128i lo = _mm_unpacklo_epi8(four, zero), hi = _mm_unpackhi_epi8(four, zero);
            lo = _mm_add_epi16(_mm_add_epi16(lo, _mm_slli_si128(lo, 8)), carry);
            hi = _mm_add_epi16(hi, _mm_slli_si128(hi, 8));
            hi = _mm_add_epi16(hi, _mm_unpackhi_epi64(lo, lo));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * (k + 1)), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(sums + 4 * (k + 3)), hi);
            carry = _mm_unpackhi_epi64(hi, hi);
        }
        for (; k < in_cols + 1; ++k)
            for (int c = 0; c < 4; ++c)
                sums[4 * (k + 1) + size_t(c)] =
                    uint16_t(sums[4 * k + size_t(c)] + ((in[k] >> (8 * c)) & 0xff));
        const auto sums_at = [sums](int32_t at0, int32_t at1) {
            return _mm_unpacklo_epi64(
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + 4 * size_t(at0))),
                _mm_loadl_epi64(reinterpret_cast<const __m128i*>(sums + 4 * size_t(at1))));
        };
        for (size_t i = 0; i < 2 * pairs; i += 2) {
            const column_ends &s0 = spans[i], &s1 = spans[i + 1];
            const __m128i a =
                _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int32_t(in[s1.first]), int32_t(in[s0.first])), zero);
            const __m128i b =
                _mm_unpacklo_epi8(_mm_set_epi32(0, 0, int32_t(in[s1.last]), int32_t(in[s0.last])), zero);
            const __m128i fa = _mm_loadu_si128(reinterpret_cast<const __m128i*>(first_shares + 4 * i));
            const __m128i lb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last_shares + 4 * i));
            const __m128i alo = _mm_mullo_epi16(a, fa), ahi = _mm_mulhi_epu16(a, fa);
            const __m128i blo = _mm_mullo_epi16(b, lb), bhi = _mm_mulhi_epu16(b, lb);
            const __m128i ends0 = _mm_srli_epi32(
                _mm_add_epi32(_mm_add_epi32(_mm_unpacklo_epi16(alo, ahi), _mm_unpacklo_epi16(blo, bhi)),
                              round),
                16);
            const __m128i ends1 = _mm_srli_epi32(
                _mm_add_epi32(_mm_add_epi32(_mm_unpackhi_epi16(alo, ahi), _mm_unpackhi_epi16(blo, bhi)),
                              round),
                16);
            const __m128i whole =
                _mm_sub_epi16(sums_at(s0.run_end, s1.run_end), sums_at(s0.run_begin, s1.run_begin));
            const __m128i q = _mm_add_epi16(_mm_packs_epi32(ends0, ends1), whole); // the ends are below 511
            _mm_storeu_si128(reinterpret_cast<__m128i*>(into + 4 * i), high_product(q, hnorms));
        }
    };
    j.reader(j.reader_context, input.data());
    reduce(acc.data());
    int32_t read = 0;
    int64_t pos = 0;
    for (int32_t y = 0; y < j.out_rows; ++y) {
        pos += vstep;
        while (read < (pos >> 16)) {
            ++read;
            // Past the last input row the last row read stands again.
            if (read < j.in_rows) j.reader(j.reader_context, input.data());
            reduce(scratch.data());
            __m128i* a = reinterpret_cast<__m128i*>(acc.data());
            __m128i* s = reinterpret_cast<__m128i*>(scratch.data());
            if (read < (pos >> 16)) {
                for (size_t k = 0; k < lanes / 8; ++k)
                    _mm_storeu_si128(a + k, _mm_add_epi16(_mm_loadu_si128(a + k), _mm_loadu_si128(s + k)));
            } else {
                const __m128i fraction = _mm_set1_epi16(int16_t(uint16_t(pos & 0xffff)));
                for (size_t k = 0; k < lanes / 8; ++k) {
                    const __m128i v = _mm_loadu_si128(s + k), t = _mm_mulhi_epu16(v, fraction);
                    _mm_storeu_si128(a + k, _mm_add_epi16(_mm_loadu_si128(a + k), t));
                    _mm_storeu_si128(s + k, _mm_sub_epi16(v, t));
                }
            }
        }
        // The averages stay far below 32768, so the signed pack clamps them to a byte.
        const __m128i* a = reinterpret_cast<const __m128i*>(acc.data());
        for (size_t k = 0; k < lanes / 8; k += 2)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + 2 * k),
                             _mm_packus_epi16(high_product(_mm_loadu_si128(a + k), vnorms),
                                              high_product(_mm_loadu_si128(a + k + 1), vnorms)));
        if (int32_t r = after_row(j, j.writer(j.writer_context, out.data()))) return r;
        acc.swap(scratch);
    }
    return kResampleDone;
}

// The step that puts the first and last output pixels on the first and last input pixels.
Fixed end_to_end_step(int32_t in, int32_t out) {
    return out > 1 ? fixed_ratio(int16_t(in - 1), int16_t(out - 1)) : 0;
}

double end_to_end_float_step(int32_t in, int32_t out) {
    return out > 1 ? double(in - 1) / double(out - 1) : 0.0;
}

// A value element: a signed integer (format 2) or the bits of a float (format 3).
double value_of(const resample_job& j, uint32_t word) {
    if (!j.floats) return double(int32_t(word));
    float f;
    std::memcpy(&f, &word, sizeof f);
    return double(f);
}

uint32_t word_of(const resample_job& j, double v) {
    if (!j.floats) return uint32_t(int32_t(v));
    const float f = float(v);
    uint32_t word;
    std::memcpy(&word, &f, sizeof word);
    return word;
}

double bounded(const resample_job& j, double v) {
    return std::min(std::max(v, j.minimum), j.maximum);
}

// Area averaging of values: the horizontal pass in floating point; the vertical one by the fixed-point row
// positions (integers) or by float positions (floats).
int32_t average_values(const resample_job& j) {
    const size_t w = size_t(j.out_cols);
    const double r = double(j.out_cols) / double(j.in_cols), width = double(j.in_cols) / double(j.out_cols);
    std::vector<uint32_t> input(size_t(j.in_cols) + 1), out(w);
    std::vector<double> acc(w), scratch(w);
    const auto across = [&](std::vector<double>& into) {
        input[size_t(j.in_cols)] = input[size_t(j.in_cols) - 1];
        if (j.in_cols == j.out_cols) {
            for (size_t i = 0; i < w; ++i)
                into[i] = value_of(j, input[i]);
            return;
        }
        const auto at = [&](size_t k) { return value_of(j, input[std::min(k, size_t(j.in_cols))]); };
        size_t k = 0;
        double t = 1; // the unconsumed part of input pixel k
        for (size_t i = 0; i < w; ++i) {
            double remaining = width, sum = 0;
            while (t < remaining) {
                sum += (at(k) * t + at(k + 1) * (1 - t)) * t;
                remaining -= t;
                ++k;
                t = 1;
            }
            sum += (at(k) * t + at(k + 1) * (1 - t)) * remaining;
            t -= remaining;
            into[i] = j.floats ? sum * r : std::trunc(sum * r);
        }
    };
    const Fixed vstep = fixed_ratio(int16_t(j.in_rows), int16_t(j.out_rows));
    const uint32_t vnorm = uint32_t(fixed_ratio(int16_t(j.out_rows), int16_t(j.in_rows))) & 0xffffu;
    const double float_step = double(j.in_rows) / double(j.out_rows);
    j.reader(j.reader_context, input.data());
    across(acc);
    int32_t last = 0;
    int64_t pos = 0;
    double float_pos = 0;
    for (int32_t y = 0; y < j.out_rows; ++y) {
        pos += vstep;
        float_pos += float_step;
        const int64_t whole = j.floats ? int64_t(std::floor(float_pos)) : pos >> 16;
        while (last < whole) {
            ++last;
            if (last < j.in_rows) j.reader(j.reader_context, input.data());
            across(scratch);
            if (last < whole) {
                for (size_t k = 0; k < w; ++k)
                    acc[k] += scratch[k];
            } else {
                for (size_t k = 0; k < w; ++k) {
                    const double t = j.floats ? scratch[k] * (float_pos - std::floor(float_pos))
                                              : std::trunc(scratch[k] * double(pos & 0xffff) / 65535.0);
                    acc[k] += t;
                    scratch[k] -= t;
                }
            }
        }
        for (size_t i = 0; i < w; ++i) {
            const double v = j.floats ? acc[i] * (double(j.out_rows) / double(j.in_rows))
                                      : std::trunc(acc[i] * double(vnorm) / 65535.0);
            out[i] = word_of(j, bounded(j, v));
        }
        if (int32_t rr = after_row(j, j.writer(j.writer_context, out.data()))) return rr;
        acc.swap(scratch);
    }
    return kResampleDone;
}

int32_t bilinear_rows(const resample_job& j) {
    const Fixed hstep = end_to_end_step(j.in_cols, j.out_cols);
    const Fixed vstep = end_to_end_step(j.in_rows, j.out_rows);
    const double float_hstep = end_to_end_float_step(j.in_cols, j.out_cols);
    const double float_vstep = end_to_end_float_step(j.in_rows, j.out_rows);
    const bool values = j.shifts.empty();
    // Each held row ends in a copy of its last pixel, so that a pixel and its right-hand neighbour are read
    // together everywhere.
    std::vector<uint32_t> upper(size_t(j.in_cols) + 1), lower(size_t(j.in_cols) + 1), out(size_t(j.out_cols));
    const auto read_row = [&](std::vector<uint32_t>& row) {
        j.reader(j.reader_context, row.data());
        row[size_t(j.in_cols)] = row[size_t(j.in_cols) - 1];
    };
    read_row(upper);
    if (j.in_rows > 1)
        read_row(lower);
    else
        lower = upper;
    int32_t i = 0; // the upper row's index
    int64_t vpos = 0;
    double float_vpos = 0;
    const auto at = [&](const std::vector<uint32_t>& row, int64_t x) {
        return row[size_t(std::min<int64_t>(x, j.in_cols - 1))];
    };
    // Packed formats: where each output column falls, the same for every row, and each held row's fields
    // interpolated across, field after field.
    struct column_tap {
        int32_t left, right, fraction;
    };
    std::vector<column_tap> taps;
    std::vector<int32_t> upper_fields, lower_fields;
    // Four byte channels (format 0) are kept pixel by pixel in 16-bit lanes instead, four to a pixel, and
    // blended two or four pixels at a time: the high half of a signed 16-bit product with the weight read
    // as signed, plus the difference where the weight's top bit is set, is (difference x weight) >> 16.
    const bool bytes = j.shifts.size() == 4 && !j.ten_bit;
    std::vector<int16_t> upper_bytes, lower_bytes, tap_weights; // tap_weights: each fraction four times
    const __m128i zero = _mm_setzero_si128();
    const auto blend16 = [](__m128i a, __m128i b, __m128i weight, __m128i weight_top_bit) {
        const __m128i d = _mm_sub_epi16(b, a);
        return _mm_add_epi16(a, _mm_add_epi16(_mm_mulhi_epi16(d, weight), _mm_and_si128(d, weight_top_bit)));
    };
    if (!values) {
        taps.resize(size_t(j.out_cols));
        int64_t hpos = 0;
        for (int32_t x = 0; x < j.out_cols; ++x, hpos += hstep) {
            const int64_t col = hpos >> 16;
            taps[size_t(x)] =
                column_tap{int32_t(std::min<int64_t>(col, j.in_cols - 1)),
                           int32_t(std::min<int64_t>(col + 1, j.in_cols - 1)), int32_t(hpos & 0xffff)};
        }
        if (bytes) {
            upper_bytes.resize(4 * size_t(j.out_cols));
            lower_bytes.resize(4 * size_t(j.out_cols));
            tap_weights.resize(4 * size_t(j.out_cols));
            for (size_t x = 0; x < size_t(j.out_cols); ++x)
                std::fill_n(tap_weights.begin() + ptrdiff_t(4 * x), 4, int16_t(uint16_t(taps[x].fraction)));
        } else {
            upper_fields.resize(j.shifts.size() * size_t(j.out_cols));
            lower_fields.resize(j.shifts.size() * size_t(j.out_cols));
        }
    }
    int32_t across_row = -1;
    bool across_last = false;
    const auto bytes_across = [&](const std::vector<uint32_t>& row, int16_t* into) {
        const size_t w = size_t(j.out_cols);
        size_t x = 0;
        const uint32_t* r = row.data();
        const int16_t* weights = tap_weights.data();
        const column_tap* tap = taps.data();
        for (; x + 2 <= w; x += 2) {
            const auto two = [r](int32_t at) {
                return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r + at));
            };
            const __m128i both =
                _mm_unpacklo_epi32(two(tap[x].left), two(tap[x + 1].left)); // left left right right
            const __m128i weight = _mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + 4 * x));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(into + 4 * x),
                             blend16(_mm_unpacklo_epi8(both, zero), _mm_unpackhi_epi8(both, zero), weight,
                                     _mm_srai_epi16(weight, 15)));
        }
        for (; x < w; ++x) {
            const column_tap& t = taps[x];
            for (int c = 0; c < 4; ++c) {
                const int32_t a = int32_t((row[size_t(t.left)] >> (8 * c)) & 0xff);
                const int32_t b = int32_t((row[size_t(t.right)] >> (8 * c)) & 0xff);
                into[4 * x + size_t(c)] = int16_t(a + (((b - a) * t.fraction) >> 16));
            }
        }
    };
    const auto interpolate_across = [&](const std::vector<uint32_t>& row, int32_t* into) {
        const size_t w = size_t(j.out_cols);
        for (size_t c = 0; c < j.shifts.size(); ++c) {
            const int s = j.shifts[c];
            int32_t* dst = into + c * w;
            for (size_t x = 0; x < w; ++x) {
                const column_tap& t = taps[x];
                const int32_t a = int32_t(channel(j, row[size_t(t.left)], s));
                const int32_t b = int32_t(channel(j, row[size_t(t.right)], s));
                dst[x] = a + (((b - a) * t.fraction) >> 16);
            }
        }
    };
    for (int32_t y = 0; y < j.out_rows; ++y, vpos += vstep, float_vpos += float_vstep) {
        if (j.floats) float_vpos = std::min(float_vpos, double(j.in_rows - 1));
        const int64_t row = j.floats ? int64_t(std::floor(float_vpos)) : vpos >> 16;
        while (i < row && i < j.in_rows - 2) {
            upper.swap(lower);
            read_row(lower);
            ++i;
        }
        const bool last_row = row >= j.in_rows - 1;
        const std::vector<uint32_t>& a_row = last_row ? lower : upper;
        // Four byte channels write every word of the row themselves.
        if (!bytes) std::fill(out.begin(), out.end(), 0u);
        if (j.floats) {
            const double fy = last_row ? 0.0 : float_vpos - std::floor(float_vpos);
            double hpos = 0;
            for (int32_t x = 0; x < j.out_cols; ++x, hpos += float_hstep) {
                const double fl = std::floor(hpos), fx = hpos - fl;
                const auto col = int64_t(fl);
                const double a = value_of(j, at(a_row, col)), b = value_of(j, at(a_row, col + 1));
                const double c = value_of(j, at(lower, col)), d = value_of(j, at(lower, col + 1));
                const double top = a + (b - a) * fx, bottom = c + (d - c) * fx;
                out[size_t(x)] = word_of(j, top + (bottom - top) * fy);
            }
        } else if (!values) {
            // The fields of both held rows interpolated across once per row read, kept while the pair
            // stays; an output row only blends them.
            if (across_row != i || across_last != last_row) {
                // A pair moved down by one row keeps its lower row's fields as the new upper ones.
                if (across_row >= 0 && across_row + 1 == i && !across_last && !last_row) {
                    upper_fields.swap(lower_fields);
                    upper_bytes.swap(lower_bytes);
                } else if (bytes) {
                    bytes_across(a_row, upper_bytes.data());
                } else {
                    interpolate_across(a_row, upper_fields.data());
                }
                if (bytes)
                    bytes_across(lower, lower_bytes.data());
                else
                    interpolate_across(lower, lower_fields.data());
                across_row = i;
                across_last = last_row;
            }
            const int32_t fy = last_row ? 0 : int32_t(vpos & 0xffff);
            const size_t w = size_t(j.out_cols);
            const __m128i weight = _mm_set1_epi16(int16_t(uint16_t(fy)));
            const __m128i top_bit = _mm_set1_epi16(fy >= 0x8000 ? int16_t(-1) : int16_t(0));
            if (bytes) {
                const int16_t* top = upper_bytes.data();
                const int16_t* bottom = lower_bytes.data();
                size_t x = 0;
                const auto two = [&](size_t at) {
                    return blend16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(top + 4 * at)),
                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + 4 * at)), weight,
                                   top_bit);
                };
                for (; x + 4 <= w; x += 4)
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + x),
                                     _mm_packus_epi16(two(x), two(x + 2)));
                for (; x < w; ++x) {
                    out[x] = 0;
                    for (int c = 0; c < 4; ++c) {
                        const int32_t t = top[4 * x + size_t(c)], b = bottom[4 * x + size_t(c)];
                        out[x] |= uint32_t(t + (((b - t) * fy) >> 16)) << (8 * c);
                    }
                }
            }
            for (size_t c = 0; c < (bytes ? 0 : j.shifts.size()); ++c) {
                const int s = j.shifts[c];
                const int32_t* __restrict top = upper_fields.data() + c * w;
                const int32_t* __restrict bottom = lower_fields.data() + c * w;
                uint32_t* __restrict o = out.data();
                size_t x = 0;
                // Eight at a time in 16-bit lanes (fields and their differences fit).
                const __m128i place = _mm_cvtsi32_si128(s);
                for (; x + 8 <= w; x += 8) {
                    const auto load = [](const int32_t* v) {
                        return _mm_packs_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(v)),
                                               _mm_loadu_si128(reinterpret_cast<const __m128i*>(v + 4)));
                    };
                    const __m128i v = blend16(load(top + x), load(bottom + x), weight, top_bit);
                    __m128i* to = reinterpret_cast<__m128i*>(o + x);
                    _mm_storeu_si128(to, _mm_or_si128(_mm_loadu_si128(to),
                                                      _mm_sll_epi32(_mm_unpacklo_epi16(v, zero), place)));
                    _mm_storeu_si128(to + 1, _mm_or_si128(_mm_loadu_si128(to + 1),
                                                          _mm_sll_epi32(_mm_unpackhi_epi16(v, zero), place)));
                }
                for (; x < w; ++x)
                    o[x] |= uint32_t(top[x] + (((bottom[x] - top[x]) * fy) >> 16)) << s;
            }
        } else {
            const int32_t fy = last_row ? 0 : int32_t(vpos & 0xffff);
            int64_t hpos = 0;
            for (int32_t x = 0; x < j.out_cols; ++x, hpos += hstep) {
                const int64_t col = hpos >> 16;
                const int32_t fx = int32_t(hpos & 0xffff);
                if (values) {
                    const double a = value_of(j, at(a_row, col)), b = value_of(j, at(a_row, col + 1));
                    const double c = value_of(j, at(lower, col)), d = value_of(j, at(lower, col + 1));
                    const double top = std::trunc(a + (b - a) * fx / 65535.0);
                    const double bottom = std::trunc(c + (d - c) * fx / 65535.0);
                    out[size_t(x)] = word_of(j, std::trunc(top + (bottom - top) * fy / 65535.0));
                    continue;
                }
            }
        }
        if (int32_t r = after_row(j, j.writer(j.writer_context, out.data()))) return r;
    }
    return kResampleDone;
}

int32_t cubic_rows(const resample_job& j, const int16_t (*weights)[4], const float (*float_weights)[4]) {
    const Fixed hstep = end_to_end_step(j.in_cols, j.out_cols);
    const Fixed vstep = end_to_end_step(j.in_rows, j.out_rows);
    const double float_hstep = end_to_end_float_step(j.in_cols, j.out_cols);
    const double float_vstep = end_to_end_float_step(j.in_rows, j.out_rows);
    const bool values = j.shifts.empty();
    const size_t n = values ? 1 : j.shifts.size(), w = size_t(j.out_cols);
    std::vector<uint32_t> input(size_t(j.in_cols)), out(w);
    // Four rows resampled across, for input rows y - 1 .. y + 2: the row of index k sits in slot (k + 1) & 3.
    // Fields hold 32 times their values; value formats hold the values.
    std::vector<double> across_rows[4];
    for (auto& r : across_rows)
        r.assign(n * w, 0);
    const auto tap = [&](int64_t x) { return input[size_t(std::clamp<int64_t>(x, 0, j.in_cols - 1))]; };
    const auto across = [&](std::vector<double>& into) {
        int64_t p = 0;
        double fp = 0;
        for (size_t i = 0; i < w; ++i, p += hstep, fp += float_hstep) {
            if (j.floats) {
                const double fl = std::floor(fp);
                const float* wt = float_weights[std::min(int64_t((fp - fl) * 4096), int64_t(4095))];
                const auto x = int64_t(fl);
                into[i] = wt[0] * value_of(j, tap(x - 1)) + wt[1] * value_of(j, tap(x)) +
                          wt[2] * value_of(j, tap(x + 1)) + wt[3] * value_of(j, tap(x + 2));
                continue;
            }
            const int64_t x = p >> 16;
            const int16_t* wt = weights[(p >> 8) & 0xff];
            if (values) {
                const int64_t sum = wt[0] * int64_t(int32_t(tap(x - 1))) + wt[1] * int64_t(int32_t(tap(x))) +
                                    wt[2] * int64_t(int32_t(tap(x + 1))) +
                                    wt[3] * int64_t(int32_t(tap(x + 2)));
                into[i] = double(sum / 8192);
                continue;
            }
            for (size_t c = 0; c < n; ++c) {
                const int s = j.shifts[c];
                const int32_t sum =
                    wt[0] * int32_t(channel(j, tap(x - 1), s)) + wt[1] * int32_t(channel(j, tap(x), s)) +
                    wt[2] * int32_t(channel(j, tap(x + 1), s)) + wt[3] * int32_t(channel(j, tap(x + 2), s));
                into[c * w + i] = double(sum >> 8);
            }
        }
    };
    int32_t loaded = 0;
    int64_t vpos = 0;
    double float_vpos = 0;
    for (int32_t y = 0; y < j.out_rows; ++y, vpos += vstep, float_vpos += float_vstep) {
        const int32_t row = j.floats ? int32_t(std::floor(float_vpos)) : int32_t(vpos >> 16);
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
        const std::vector<double>* r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = &across_rows[size_t(row + k) & 3];
        std::fill(out.begin(), out.end(), 0u);
        if (j.floats) {
            const double f = float_vpos - std::floor(float_vpos);
            const float* wt = float_weights[std::min(int64_t(f * 4096), int64_t(4095))];
            for (size_t i = 0; i < w; ++i)
                out[i] = word_of(j, bounded(j, wt[0] * (*r[0])[i] + wt[1] * (*r[1])[i] + wt[2] * (*r[2])[i] +
                                                   wt[3] * (*r[3])[i]));
        } else {
            const int16_t* wt = weights[(vpos & 0xffff) >> 8];
            for (size_t c = 0; c < n; ++c)
                for (size_t i = 0; i < w; ++i) {
                    const size_t k = c * w + i;
                    const int64_t sum =
                        int64_t(wt[0]) * int64_t((*r[0])[k]) + int64_t(wt[1]) * int64_t((*r[1])[k]) +
                        int64_t(wt[2]) * int64_t((*r[2])[k]) + int64_t(wt[3]) * int64_t((*r[3])[k]);
                    if (values)
                        out[i] = word_of(j, std::trunc(bounded(j, double(sum) / 8192.0)));
                    else
                        out[i] |= uint32_t(std::clamp<int64_t>((sum + 0x20000) >> 18, 0, j.top))
                                  << j.shifts[c];
                }
        }
        if (int32_t r2 = after_row(j, j.writer(j.writer_context, out.data()))) return r2;
    }
    return kResampleDone;
}

// The cubic filter for four byte fields (format 0), in 16-bit lanes, exactly as cubic_rows computes it:
// across, each output column keeps its first tap and its weights, and a pixel's four fields are summed
// together, two taps a step (the weights sum to 8192 and the positive ones to at most 1.125 of it, so
// 255 x 32 x 1.125 and -255 x 32 x 0.125 bound every field, well inside 16 bits); down, two rows a step in
// 32-bit sums, rounded, shifted and clamped by the packs as cubic_rows clamps.
int32_t cubic_byte_rows(const resample_job& j, const int16_t (*weights)[4]) {
    const Fixed hstep = end_to_end_step(j.in_cols, j.out_cols);
    const Fixed vstep = end_to_end_step(j.in_rows, j.out_rows);
    const size_t w = size_t(j.out_cols);
    // The input row with one copy of its first pixel before it and three of its last after it: the taps
    // x - 1 .. x + 2 of any column x inside the row are the four pixels from x on, the ends repeated.
    std::vector<uint32_t> padded(size_t(j.in_cols) + 4), out(w + 3);
    std::vector<int32_t> first(w);
    std::vector<uint8_t> phase(w);
    {
        int64_t p = 0;
        for (size_t i = 0; i < w; ++i, p += hstep) {
            first[i] = int32_t(std::min<int64_t>(p >> 16, j.in_cols));
            phase[i] = uint8_t((p >> 8) & 0xff);
        }
    }
    // Four rows across for input rows y - 1 .. y + 2, the row of index k in slot (k + 1) & 3; each holds the
    // four fields of every output pixel, times 32, and room for the last step's whole registers.
    std::vector<int16_t> across_rows[4];
    for (auto& r : across_rows)
        r.assign(4 * w + 16, 0);
    const __m128i zero = _mm_setzero_si128();
    const auto across = [&](int16_t* into) {
        padded[0] = padded[1];
        for (size_t k = size_t(j.in_cols) + 1; k < padded.size(); ++k)
            padded[k] = padded[size_t(j.in_cols)];
        const uint32_t* row = padded.data();
        const auto one = [&](size_t i) {
            const __m128i taps = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + first[i]));
            // Taps 0 and 1 byte by byte, then taps 2 and 3: each field's pair of taps side by side.
            const __m128i crossed = _mm_shuffle_epi32(taps, _MM_SHUFFLE(3, 1, 2, 0));
            const __m128i paired = _mm_unpacklo_epi8(crossed, _mm_srli_si128(crossed, 8));
            const __m128i wt = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(weights[phase[i]]));
            const __m128i sum =
                _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi8(paired, zero), _mm_shuffle_epi32(wt, 0x00)),
                              _mm_madd_epi16(_mm_unpackhi_epi8(paired, zero), _mm_shuffle_epi32(wt, 0x55)));
            return _mm_srai_epi32(sum, 8);
        };
        size_t i = 0;
        for (; i + 2 <= w; i += 2)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(into + 4 * i), _mm_packs_epi32(one(i), one(i + 1)));
        if (i < w) _mm_storel_epi64(reinterpret_cast<__m128i*>(into + 4 * i), _mm_packs_epi32(one(i), zero));
    };
    int32_t loaded = 0;
    int64_t vpos = 0;
    for (int32_t y = 0; y < j.out_rows; ++y, vpos += vstep) {
        const auto row = int32_t(vpos >> 16);
        while (loaded <= row + 2) {
            // Past the last input row the last row read stands again.
            if (loaded < j.in_rows) {
                j.reader(j.reader_context, padded.data() + 1);
                across(across_rows[size_t(loaded + 1) & 3].data());
            } else {
                across_rows[size_t(loaded + 1) & 3] = across_rows[size_t(loaded) & 3];
            }
            if (loaded == 0) across_rows[0] = across_rows[1]; // row 0 also stands for row -1
            ++loaded;
        }
        const int16_t* r[4];
        for (int k = 0; k < 4; ++k)
            r[k] = across_rows[size_t(row + k) & 3].data();
        const int16_t* wt = weights[(vpos & 0xffff) >> 8];
        const auto pair = [](int16_t a, int16_t b) {
            return _mm_set1_epi32(int32_t(uint32_t(uint16_t(a)) | uint32_t(uint16_t(b)) << 16));
        };
        const __m128i w01 = pair(wt[0], wt[1]), w23 = pair(wt[2], wt[3]), round = _mm_set1_epi32(0x20000);
        const auto fields = [&](size_t k) {
            const auto at = [&](int m) {
                return _mm_loadu_si128(reinterpret_cast<const __m128i*>(r[m] + k));
            };
            const __m128i a = at(0), b = at(1), c = at(2), d = at(3);
            const __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), w01),
                                             _mm_madd_epi16(_mm_unpacklo_epi16(c, d), w23));
            const __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), w01),
                                             _mm_madd_epi16(_mm_unpackhi_epi16(c, d), w23));
            return _mm_packs_epi32(_mm_srai_epi32(_mm_add_epi32(lo, round), 18),
                                   _mm_srai_epi32(_mm_add_epi32(hi, round), 18));
        };
        // Four pixels a step; the rows hold room for the last step's whole registers, and out for its words.
        for (size_t i = 0; i < w; i += 4)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out.data() + i),
                             _mm_packus_epi16(fields(4 * i), fields(4 * i + 8)));
        if (int32_t r2 = after_row(j, j.writer(j.writer_context, out.data()))) return r2;
    }
    return kResampleDone;
}

bool valid_size(int32_t v) {
    return v >= 1 && v <= 32767;
}

} // namespace

int32_t resample_image(uint8_t cubic, int32_t in_rows, int32_t in_cols, int32_t out_rows, int32_t out_cols,
                       resample_row_reader reader, void* reader_context, resample_row_writer writer,
                       void* writer_context, uint8_t check_abort, int32_t format, double minimum,
                       double maximum) {
    if (!valid_size(in_rows) || !valid_size(in_cols) || !valid_size(out_rows) || !valid_size(out_cols) ||
        reader == nullptr || writer == nullptr)
        return kResampleRefused;
    resample_job j{in_rows,        in_cols, out_rows,       out_cols,         reader,
                   reader_context, writer,  writer_context, check_abort != 0, {}};
    try {
        if (in_rows == out_rows && in_cols == out_cols) return copy_rows(j);
        switch (format) {
        case kResampleFourChannels:
            j.shifts = {0, 8, 16, 24};
            break;
        case kResampleMaskByte:
            j.shifts = {24};
            break;
        case kResampleTenBitChannels:
            j.shifts = {20, 10, 0};
            j.field = 0x3ffu;
            j.top = 1023;
            j.ten_bit = true;
            break;
        case kResampleIntegers:
            j.minimum = std::trunc(minimum);
            j.maximum = std::trunc(maximum);
            break;
        case kResampleFloats:
            j.floats = true;
            j.minimum = minimum;
            j.maximum = maximum;
            break;
        default:
            return kResampleRefused;
        }
        const bool values = j.shifts.empty();
        if (in_rows > out_rows && in_cols >= out_cols)
            return values ? average_values(j) : averages_in_lanes(j) ? average_byte_rows(j) : average_rows(j);
        if (cubic) {
            const int16_t(*weights)[4] = cubic_weights();
            const float(*float_weights)[4] = cubic_weights_float();
            if (weights == nullptr || float_weights == nullptr) return kResampleRefused;
            if (format == kResampleFourChannels) return cubic_byte_rows(j, weights);
            return cubic_rows(j, weights, float_weights);
        }
        return bilinear_rows(j);
    } catch (const std::bad_alloc&) {
        // Every buffer is had before the first row is read.
        return kResampleRefused;
    }
}
