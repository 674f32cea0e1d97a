#include "EditOps/fill_region.h"

#include <emmintrin.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Base/user_abort.h"
#include "Controls/dialog_utilities.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "GessaryRIPLib/RIPCombine.h"
#include "Pictures/picture.h"
#include "Pictures/seed_fill.h"
#include "Pictures/seed_fill_engine.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Selections/wand_color_sets.h"

fill_region_state g_fill_region;

namespace {

constexpr uint32_t kRunsBetweenAbortPolls = 1024;
constexpr int16_t kFillProgressDialog = 43;
constexpr uint32_t kFillProgressDelayTicks = 120;
constexpr int32_t kPopsBetweenAbortPolls = 4096;
constexpr int32_t kSpansPerBlock = 1000;

// The growers test the rows around the one they scan over and over: the match of every pixel is kept, a
// bit a pixel like the region, each row read through the tile store and tested once, when first asked for.
struct region_match_map {
    uint32_t* pixels = nullptr; // one row of the target's width, as read
    uint8_t* bits = nullptr;    // the rows' match bits, most significant first
    uint8_t* ready = nullptr;   // 1 for a row whose bits are made
};
region_match_map g_region_rows;

// The scanline fill's stack: blocks of entries, the last one partly used.
struct span_stack {
    span_entry** blocks = nullptr;
    int32_t block_count = 0, block_room = 0;
    int32_t count = 0, high_water = 0;
};
span_stack g_spans;

// The coverage of a layer pixel by its top byte; opaque pixels read as a middle grey.
uint32_t g_coverage_table[256];
bool g_coverage_table_pending = true;

void build_coverage_table() {
    for (uint32_t i = 0; i < 256; ++i)
        g_coverage_table[i] = 255u - i;
    g_coverage_table[0] = 0x808080u;
    g_coverage_table_pending = false;
}

IPictureDatabase* target_plane() {
    return g_fill_region.target ? slot_database(g_fill_region.target->image_plane) : nullptr;
}

mask_channel* current_mask() {
    return g_fill_region.current_channel ? g_fill_region.current_channel->mask : nullptr;
}

// One row of the target's image plane as stored.
void read_image_row(int32_t y, int32_t left, int32_t count, uint32_t* out) {
    IPictureDatabase* db = target_plane();
    if (db == nullptr) {
        std::fill(out, out + count, 0xff000000u);
        return;
    }
    db->pb_get(static_cast<short>(y), static_cast<short>(left), static_cast<short>(count), out);
}

// One row as the match mode tests it: the current mask's values in the top byte, the image as stored for
// the threshold, else the image with a layer's conversions.
void read_test_row(int32_t y, int32_t left, int32_t count, uint32_t* out) {
    const int16_t mode = g_fill_region.match_mode;
    if (g_fill_region.mask_channel_mode && mode != region_match_threshold) {
        for (int32_t i = 0; i < count; ++i)
            out[i] = get_mask_pixel_wrapped(g_fill_region.target, current_mask(),
                                            static_cast<int16_t>(left + i), static_cast<int16_t>(y));
        return;
    }
    read_image_row(y, left, count, out);
    if (mode == region_match_threshold) return;
    const fill_region_state& f = g_fill_region;
    if (f.target == nullptr || f.target == static_cast<picture*>(f.doc)) return;
    if (f.composite_over_white) {
        for (int32_t i = 0; i < count; ++i)
            out[i] = wand_over_white(out[i]);
    } else if (f.compare_coverage) {
        if (g_coverage_table_pending) build_coverage_table();
        for (int32_t i = 0; i < count; ++i)
            out[i] = g_coverage_table[out[i] >> 24];
    }
}

bool value_matches(uint32_t v) {
    const fill_region_state& f = g_fill_region;
    switch (f.match_mode) {
    case region_match_exact:
        return f.mask_channel_mode ? v == f.seed_color : (v & 0x00ffffffu) == f.seed_color;
    case region_match_wand:
        return !f.mask_channel_mode && wand_color_in_set(v);
    case region_match_threshold:
        return static_cast<int32_t>(v >> 24) > g_paint_bucket.threshold;
    case region_match_distance:
        return (f.mask_channel_mode ? top_byte_distance(v, f.seed_color) : color_distance(v, f.seed_color)) <=
               f.match_limit;
    default:
        return false;
    }
}

void forget_cached_rows() {
    if (g_region_rows.ready != nullptr && g_fill_region.rows > 0)
        std::memset(g_region_rows.ready, 0, static_cast<size_t>(g_fill_region.rows));
}

// Packs the matches of a row's values into its bits, the mode's test chosen once for the row.
template <typename Test> void pack_matches(const uint32_t* values, int32_t count, uint8_t* bits, Test test) {
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        uint32_t byte = 0;
        for (int32_t i = 0; i < 8; ++i)
            byte = byte << 1 | (test(values[x + i]) ? 1u : 0u);
        bits[x >> 3] = static_cast<uint8_t>(byte);
    }
    if (x < count) {
        uint32_t byte = 0;
        for (int32_t i = x; i < count; ++i)
            byte |= (test(values[i]) ? 1u : 0u) << (7 - (i - x));
        bits[x >> 3] = static_cast<uint8_t>(byte);
    }
}

// The first pixel's bit the most significant: the bytes of eight lane bits, the first lane lowest, reversed.
struct reversed_bytes {
    uint8_t of[256];
    reversed_bytes() {
        for (uint32_t b = 0; b < 256; ++b) {
            uint32_t r = 0;
            for (uint32_t i = 0; i < 8; ++i)
                r |= ((b >> i) & 1u) << (7 - i);
            of[b] = static_cast<uint8_t>(r);
        }
    }
};
const reversed_bytes g_reversed;

// The exact match, sixteen pixels a step: (v & care) == seed.
void pack_equal_matches(const uint32_t* values, int32_t count, uint8_t* bits, uint32_t care, uint32_t seed) {
    const __m128i care4 = _mm_set1_epi32(static_cast<int>(care)),
                  seed4 = _mm_set1_epi32(static_cast<int>(seed));
    const auto four = [&](int32_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + at));
        return _mm_cmpeq_epi32(_mm_and_si128(v, care4), seed4);
    };
    int32_t x = 0;
    for (; x + 16 <= count; x += 16) {
        // Lane masks narrowed to one byte a pixel, in order: a bit a pixel, the first lowest.
        const __m128i lanes = _mm_packs_epi16(_mm_packs_epi32(four(x), four(x + 4)),
                                              _mm_packs_epi32(four(x + 8), four(x + 12)));
        const int mask = _mm_movemask_epi8(lanes);
        bits[x >> 3] = g_reversed.of[mask & 0xff];
        bits[(x >> 3) + 1] = g_reversed.of[(mask >> 8) & 0xff];
    }
    for (; x + 8 <= count; x += 8) {
        const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + x)), care4);
        const __m128i b =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + x + 4)), care4);
        const int lanes = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(a, seed4))) |
                          _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(b, seed4))) << 4;
        bits[x >> 3] = g_reversed.of[lanes];
    }
    if (x < count)
        pack_matches(values + x, count - x, bits + (x >> 3), [=](uint32_t v) { return (v & care) == seed; });
}

// The wand's colour-set test, run by run: pictures hold long runs of one colour, whose cell is looked up
// once; eight pixels of the last colour tested make their byte at once. Only the colour bytes choose the
// cell.
void pack_wand_matches(const uint32_t* values, int32_t count, uint8_t* bits) {
    if (count <= 0) return;
    uint32_t last = values[0] & 0x00ffffffu;
    bool last_in = wand_color_in_set(last); // builds the set when it is out of date
    const wand_color_set* members = g_wand_sets.membership;
    if (!g_wand_sets.membership_current || members == nullptr) {
        pack_matches(values, count, bits, [](uint32_t v) { return wand_color_in_set(v); });
        return;
    }
    const uint8_t* cells = members->cells;
    const auto test = [&](uint32_t v) {
        v &= 0x00ffffffu;
        if (v != last) {
            last = v;
            last_in = cells[wand_cell_index(v)] != 0;
        }
        return last_in;
    };
    const __m128i colour_bytes = _mm_set1_epi32(0x00ffffff);
    int32_t x = 0;
    for (; x + 8 <= count; x += 8) {
        const __m128i seen = _mm_set1_epi32(static_cast<int>(last));
        const __m128i a =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + x)), colour_bytes);
        const __m128i b =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(values + x + 4)), colour_bytes);
        if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(a, seen), _mm_cmpeq_epi32(b, seen))) == 0xffff) {
            bits[x >> 3] = last_in ? 0xff : 0;
            continue;
        }
        uint32_t byte = 0;
        for (int32_t i = 0; i < 8; ++i)
            byte = byte << 1 | (test(values[x + i]) ? 1u : 0u);
        bits[x >> 3] = static_cast<uint8_t>(byte);
    }
    if (x < count) pack_matches(values + x, count - x, bits + (x >> 3), test);
}

void pack_row_matches(const uint32_t* values, int32_t count, uint8_t* bits) {
    const fill_region_state& f = g_fill_region;
    const uint32_t seed = f.seed_color;
    const int32_t limit = f.match_limit;
    switch (f.match_mode) {
    case region_match_exact:
        pack_equal_matches(values, count, bits, f.mask_channel_mode ? 0xffffffffu : 0x00ffffffu, seed);
        return;
    case region_match_wand:
        if (f.mask_channel_mode)
            std::memset(bits, 0, static_cast<size_t>((count + 7) / 8));
        else
            pack_wand_matches(values, count, bits);
        return;
    case region_match_distance:
        if (f.mask_channel_mode)
            pack_matches(values, count, bits,
                         [=](uint32_t v) { return top_byte_distance(v, seed) <= limit; });
        else
            pack_matches(values, count, bits, [=](uint32_t v) { return color_distance(v, seed) <= limit; });
        return;
    default:
        pack_matches(values, count, bits, [](uint32_t v) { return value_matches(v); });
        return;
    }
}

// Whether the test reads the image plane's pixels as they are stored.
bool tests_stored_pixels() {
    const fill_region_state& f = g_fill_region;
    if (f.mask_channel_mode && f.match_mode != region_match_threshold) return false;
    if (f.match_mode == region_match_threshold) return true;
    return f.target == nullptr || f.target == static_cast<picture*>(f.doc) ||
           (!f.composite_over_white && !f.compare_coverage);
}

// The bits of the row being made, for pack_in_place.
uint8_t* g_packing_bits = nullptr;

// A share of the row, where its tile holds it: dst stands for its place in the row, counted from the
// row buffer; shares start on whole bytes of the bits (tiles are a multiple of eight pixels wide).
void pack_in_place(uint32_t* dst, uint32_t* src, short count) {
    const ptrdiff_t at = dst - g_region_rows.pixels;
    if (at % 8 == 0) {
        pack_row_matches(src, count, g_packing_bits + at / 8);
        return;
    }
    std::copy_n(src, count, dst);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t& byte = g_packing_bits[(at + i) >> 3];
        const uint8_t bit = static_cast<uint8_t>(0x80 >> ((at + i) & 7));
        byte = value_matches(src[i]) ? static_cast<uint8_t>(byte | bit) : static_cast<uint8_t>(byte & ~bit);
    }
}

// Reads and tests row y into its match bits: pixels tested as stored are tested in their tiles.
[[gnu::noinline]] void make_row_matches(int32_t y, uint8_t* bits) {
    IPictureDatabase* db = target_plane();
    if (db != nullptr && tests_stored_pixels()) {
        g_packing_bits = bits;
        db->pb_combine(static_cast<short>(y), 0, g_fill_region.columns, g_region_rows.pixels, pack_in_place);
        g_packing_bits = nullptr;
    } else {
        read_test_row(y, 0, g_fill_region.columns, g_region_rows.pixels);
        pack_row_matches(g_region_rows.pixels, g_fill_region.columns, bits);
    }
    g_region_rows.ready[y] = 1;
}

// The match bits of row y, made when first asked for.
inline const uint8_t* cached_matches(int32_t y) {
    uint8_t* bits =
        g_region_rows.bits + static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.region_stride);
    if (!g_region_rows.ready[y]) make_row_matches(y, bits);
    return bits;
}

// The growers ask this of every pixel they pass: kept here, where it inlines into them.
inline bool unmarked_match(int32_t x, int32_t y) {
    const size_t at = static_cast<size_t>(x >> 3);
    const uint8_t marked =
        g_fill_region
            .region_bits[static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.region_stride) + at];
    return (cached_matches(y)[at] & ~marked & (0x80 >> (x & 7))) != 0;
}

inline void mark_pixel(int32_t x, int32_t y) {
    uint8_t& byte =
        g_fill_region.region_bits[static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.region_stride) +
                                  static_cast<size_t>(x >> 3)];
    byte = static_cast<uint8_t>(byte | (0x80 >> (x & 7)));
    Rect& b = g_fill_region.filled_bounds;
    if (x < b.left) b.left = static_cast<int16_t>(x);
    if (x >= b.right) b.right = static_cast<int16_t>(x + 1);
    if (y < b.top) b.top = static_cast<int16_t>(y);
    if (y >= b.bottom) b.bottom = static_cast<int16_t>(y + 1);
}

bool is_marked(int32_t x, int32_t y) {
    return test_row_bit(g_fill_region.region_bits +
                            static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.region_stride),
                        x);
}

// The seed's value and the state every growth starts from.
void seed_growth(int32_t x, int32_t y, bool mask_value) {
    fill_region_state& f = g_fill_region;
    uint32_t v = 0;
    if (f.mask_channel_mode && mask_value) {
        v = get_mask_pixel_wrapped(f.target, current_mask(), static_cast<int16_t>(x),
                                   static_cast<int16_t>(y));
    } else {
        read_image_row(y, x, 1, &v);
        v = region_read_value(v) & 0x00ffffffu;
    }
    f.seed_color = v;
    f.span_stack_overflow = false;
    f.stopped = false;
    f.match_limit = static_cast<int16_t>(g_paint_bucket.tolerance_whole + g_paint_bucket.feather_whole);
    f.filled_bounds = Rect{static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + 1),
                           static_cast<int16_t>(x + 1)};
    forget_cached_rows();
}

// The span grower's tests a run at a time over the match and mark bits: a byte of eight free pixels is
// taken at once. A pixel is free when it matches, is not marked and lies in the limit.
struct free_row {
    const uint8_t* matches = nullptr;
    uint8_t* marked = nullptr;
    int32_t left = 0, right = 0; // the limit's columns, right exclusive
};

// The limit's columns of row y, kept to the target's.
inline free_row row_of(int32_t y) {
    const Rect& a = g_fill_region.limit_rect;
    return free_row{cached_matches(y),
                    g_fill_region.region_bits +
                        static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.region_stride),
                    std::max<int32_t>(a.left, 0), std::min<int32_t>(a.right, g_fill_region.columns)};
}

inline bool in_limit_rows(int32_t y) {
    const Rect& a = g_fill_region.limit_rect;
    return y >= a.top && y < a.bottom && y >= 0 && y < g_fill_region.rows;
}

inline uint8_t free_bits(const free_row& r, int32_t at) {
    return static_cast<uint8_t>(r.matches[at] & ~r.marked[at]);
}

// The first free pixel of [x, hi], marked; hi + 1 when none.
int32_t take_next_free(const free_row& r, int32_t x, int32_t hi) {
    x = std::max(x, r.left);
    const int32_t end = std::min(hi + 1, r.right);
    while (x < end) {
        const int32_t at = x >> 3;
        const uint8_t bits = static_cast<uint8_t>(free_bits(r, at) & (0xffu >> (x & 7)));
        if (bits == 0) {
            x = (at + 1) << 3;
            continue;
        }
        const int32_t found = (at << 3) + __builtin_clz(static_cast<uint32_t>(bits)) - 24;
        if (found >= end) break;
        r.marked[at] = static_cast<uint8_t>(r.marked[at] | (0x80 >> (found & 7)));
        return found;
    }
    return hi + 1;
}

// Whether the 64 pixels of bytes [at, at + 8) are all free; then they are marked.
inline bool take_free_64(const free_row& r, int32_t at) {
    uint64_t matches = 0, marked = 0;
    std::memcpy(&matches, r.matches + at, 8);
    std::memcpy(&marked, r.marked + at, 8);
    if ((matches & ~marked) != ~uint64_t{0}) return false;
    std::memset(r.marked + at, 0xff, 8);
    return true;
}

// Marks the free pixels from x rightwards; the first pixel left out.
int32_t take_free_right(const free_row& r, int32_t x) {
    if (x < r.left) return x;
    while (x < r.right) {
        const int32_t at = x >> 3;
        if ((x & 7) == 0 && x + 64 <= r.right && take_free_64(r, at)) {
            x += 64;
            continue;
        }
        if ((x & 7) == 0 && x + 8 <= r.right && free_bits(r, at) == 0xff) {
            r.marked[at] = 0xff;
            x += 8;
            continue;
        }
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if ((free_bits(r, at) & bit) == 0) break;
        r.marked[at] = static_cast<uint8_t>(r.marked[at] | bit);
        ++x;
    }
    return x;
}

// Marks the free pixels from x leftwards; the leftmost marked, x + 1 when none.
int32_t take_free_left(const free_row& r, int32_t x) {
    if (x >= r.right) return x + 1;
    while (x >= r.left) {
        const int32_t at = x >> 3;
        if ((x & 7) == 7 && x - 63 >= r.left && take_free_64(r, at - 7)) {
            x -= 64;
            continue;
        }
        if ((x & 7) == 7 && x - 7 >= r.left && free_bits(r, at) == 0xff) {
            r.marked[at] = 0xff;
            x -= 8;
            continue;
        }
        const uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if ((free_bits(r, at) & bit) == 0) break;
        r.marked[at] = static_cast<uint8_t>(r.marked[at] | bit);
        --x;
    }
    return x + 1;
}

// The next run of [lo, hi] from x on in a row (see seed_fill_run): its left end, hi + 1 when none.
inline int32_t take_next_run(const free_row& r, int32_t x, int32_t lo, int32_t hi, int32_t* right) {
    const int32_t p = take_next_free(r, x, hi);
    if (p > hi) return hi + 1;
    *right = take_free_right(r, p + 1);
    return p == lo ? take_free_left(r, p - 1) : p;
}

// The span grower's free pixels (matching, unmarked, in the limit) in words of 64, the first pixel's bit
// the most significant, each row made from the match and mark bits when the grower first comes to it.
// Runs are found by bit scans and marked by clearing their bits, a word at a time; the marks go into the
// region's bitmap when the growth ends. Every row has a zero word before it and the last one after it,
// so that a scan stops at either end without a test.
struct span_free_map {
    uint64_t* words = nullptr;
    uint8_t* made = nullptr; // 1 for a row whose words are made
    int32_t row_words = 0;   // the words of a row with the zero word before it
};
span_free_map g_span_free;

bool alloc_span_free() {
    const fill_region_state& f = g_fill_region;
    g_span_free.row_words = (f.columns + 63) / 64 + 1;
    const size_t words = static_cast<size_t>(g_span_free.row_words) * static_cast<size_t>(f.rows) + 1;
    if (!RIP_instance().GetTileManager().memory_prep(uint64_t(words) * 8 + uint64_t(f.rows))) return false;
    g_span_free.words = static_cast<uint64_t*>(std::calloc(words, sizeof(uint64_t)));
    g_span_free.made = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(f.rows), 1));
    return g_span_free.words != nullptr && g_span_free.made != nullptr;
}

void free_span_free() {
    std::free(g_span_free.words);
    std::free(g_span_free.made);
    g_span_free = span_free_map{};
}

// Eight bytes of a bit row from byte `at` as a word; bytes from `end` on read as 0.
inline uint64_t bit_word(const uint8_t* row, int32_t at, int32_t end) {
    uint64_t w = 0;
    if (at + 8 <= end) {
        std::memcpy(&w, row + at, sizeof w);
        return __builtin_bswap64(w);
    }
    for (int32_t i = 0; i < 8; ++i)
        w = w << 8 | (at + i < end ? row[at + i] : 0u);
    return w;
}

// The limit's columns among the 64 pixels from `first` on.
inline uint64_t limit_word(int32_t first, int32_t left, int32_t right) {
    uint64_t w = ~uint64_t{0};
    if (left > first) w &= left - first >= 64 ? 0 : ~uint64_t{0} >> (left - first);
    if (right < first + 64) w &= right <= first ? 0 : ~(~uint64_t{0} >> (right - first));
    return w;
}

inline uint64_t* span_free_words(int32_t y) {
    return g_span_free.words + static_cast<size_t>(g_span_free.row_words) * static_cast<size_t>(y) + 1;
}

[[gnu::noinline]] void make_span_free_row(int32_t y) {
    uint64_t* row = span_free_words(y);
    g_span_free.made[y] = 1;
    const fill_region_state& f = g_fill_region;
    const uint8_t* matches = cached_matches(y);
    const uint8_t* marked = f.region_bits + static_cast<size_t>(y) * static_cast<size_t>(f.region_stride);
    const int32_t left = std::max<int32_t>(f.limit_rect.left, 0);
    const int32_t right = std::min<int32_t>(f.limit_rect.right, f.columns);
    for (int32_t k = 0; k < g_span_free.row_words - 1; ++k)
        row[k] = bit_word(matches, 8 * k, f.region_stride) & ~bit_word(marked, 8 * k, f.region_stride) &
                 limit_word(64 * k, left, right);
}

// The next run of [lo, hi] from x on in a row of free words (see seed_fill_run): found by bit scans and
// marked by clearing its bits.
inline int32_t take_free_run(uint64_t* row, int32_t columns, int32_t x, int32_t lo, int32_t hi,
                             int32_t* right) {
    if (x < 0) x = 0;
    const int32_t end = std::min<int32_t>(hi, columns - 1);
    if (x > end) return hi + 1;
    int32_t k = x >> 6;
    uint64_t w = row[k] & (~uint64_t{0} >> (x & 63));
    const int32_t last = end >> 6;
    while (w == 0) {
        if (++k > last) return hi + 1;
        w = row[k];
    }
    const int32_t p = (k << 6) + __builtin_clzll(w);
    if (p > hi) return hi + 1;
    // Rightwards to the first pixel that is not free. Within the word it is the first pixel that is not
    // free after one that is (w holds none before p), found alongside p rather than after it; a run to the
    // word's end goes on into the next words, where the zero word after the row stops it.
    int32_t e;
    if (const uint64_t ends = ~w & (w >> 1); ends != 0) {
        e = (k << 6) + __builtin_clzll(ends);
    } else {
        w = ~row[++k];
        while (w == 0)
            w = ~row[++k];
        e = (k << 6) + __builtin_clzll(w);
    }
    // Leftwards only from the span's first pixel: the zero word before the row stops it.
    int32_t s = p;
    if (p == lo) {
        k = (p - 1) >> 6;
        w = ~row[k] & (~uint64_t{0} << (63 - ((p - 1) & 63)));
        while (w == 0)
            w = ~row[--k];
        s = (k << 6) + 64 - __builtin_ctzll(w);
    }
    // The run's bits cleared: mostly it lies in one word.
    const int32_t first_word = s >> 6, last_word = (e - 1) >> 6;
    const uint64_t head = ~uint64_t{0} >> (s & 63), tail = ~uint64_t{0} << (63 - ((e - 1) & 63));
    if (first_word == last_word) {
        row[first_word] &= ~(head & tail);
    } else {
        row[first_word] &= ~head;
        for (int32_t i = first_word + 1; i < last_word; ++i)
            row[i] = 0;
        row[last_word] &= ~tail;
    }
    *right = e;
    return s;
}

// Bounds b grow by a run [left, right] of row y, none when empty.
void grow_filled_bounds(Rect& b, int32_t left, int32_t right, int32_t y) {
    if (left > right) return;
    if (left < b.left) b.left = static_cast<int16_t>(left);
    if (right >= b.right) b.right = static_cast<int16_t>(right + 1);
    if (y < b.top) b.top = static_cast<int16_t>(y);
    if (y >= b.bottom) b.bottom = static_cast<int16_t>(y + 1);
}

// The marks of the growth into the region's bitmap: a pixel of the limit was marked when it matches and
// is no longer free. The pixels the growth took, those not marked before it, are the runs it reported:
// the filled bounds grow by them here, a word at a time, rather than by each run as it is found.
void write_span_marks(Rect& bounds) {
    const fill_region_state& f = g_fill_region;
    const int32_t left = std::max<int32_t>(f.limit_rect.left, 0);
    const int32_t right = std::min<int32_t>(f.limit_rect.right, f.columns);
    for (int32_t y = 0; y < f.rows; ++y) {
        if (!g_span_free.made[y]) continue;
        const uint64_t* row = span_free_words(y);
        const uint8_t* matches = cached_matches(y);
        uint8_t* marked = f.region_bits + static_cast<size_t>(y) * static_cast<size_t>(f.region_stride);
        int32_t first = -1, last = -1; // the row's leftmost taken pixel and the one after its rightmost
        for (int32_t k = 0; k < g_span_free.row_words - 1; ++k) {
            const uint64_t taken =
                bit_word(matches, 8 * k, f.region_stride) & limit_word(64 * k, left, right) & ~row[k];
            if (taken == 0) continue;
            if (const uint64_t fresh = taken & ~bit_word(marked, 8 * k, f.region_stride); fresh != 0) {
                if (first < 0) first = 64 * k + __builtin_clzll(fresh);
                last = 64 * k + 64 - __builtin_ctzll(fresh);
            }
            // Eight bytes of marks at once where the row has them, the first pixel's byte first.
            if (8 * k + 8 <= f.region_stride) {
                uint64_t bytes = 0;
                std::memcpy(&bytes, marked + 8 * k, sizeof bytes);
                bytes |= __builtin_bswap64(taken);
                std::memcpy(marked + 8 * k, &bytes, sizeof bytes);
                continue;
            }
            for (int32_t i = 0; i < 8 && 8 * k + i < f.region_stride; ++i)
                marked[8 * k + i] = static_cast<uint8_t>(marked[8 * k + i] | (taken >> (56 - 8 * i)));
        }
        if (first >= 0) grow_filled_bounds(bounds, first, last - 1, y);
    }
}

int32_t region_next_run(int32_t x, int32_t lo, int32_t hi, int32_t y, int32_t* right) {
    return in_limit_rows(y) ? take_next_run(row_of(y), x, lo, hi, right) : hi + 1;
}

// The filled bounds grow by a run [left, right] of row y, none when empty.
void grow_filled_bounds(int32_t left, int32_t right, int32_t y) {
    grow_filled_bounds(g_fill_region.filled_bounds, left, right, y);
}

// A long growth says so: dialog 43, centred, shown and drawn once; it goes when the growth ends.
void note_growth_progress() {
    fill_region_state& f = g_fill_region;
    if (!fill_progress_due(f.progress_start_ticks, get_ticks(), f.progress_dialog != nullptr)) return;
    f.progress_dialog = open_centered_dialog(kFillProgressDialog, nullptr, window_in_front());
    if (f.progress_dialog == nullptr) return;
    show_window(f.progress_dialog);
    draw_dialog(f.progress_dialog);
}

void start_growth_progress() {
    g_fill_region.progress_start_ticks = get_ticks();
    g_fill_region.progress_dialog = nullptr;
}

void end_growth_progress() {
    if (g_fill_region.progress_dialog) close_dialog(g_fill_region.progress_dialog);
    g_fill_region.progress_dialog = nullptr;
}

// Every 1024th run: a user abort stops the fill; the progress dialog when due.
[[gnu::noinline]] void poll_growth() {
    if (check_user_abort()) {
        g_fill_region.stopped = true;
        stop_seed_fill();
    }
    note_growth_progress();
}

inline void region_grow_progress(int32_t x_left, int32_t x_right, int32_t y) {
    Rect& b = g_fill_region.filled_bounds;
    if (x_left < b.left) b.left = static_cast<int16_t>(x_left);
    if (x_right >= b.right) b.right = static_cast<int16_t>(x_right + 1);
    if (y < b.top) b.top = static_cast<int16_t>(y);
    if (y >= b.bottom) b.bottom = static_cast<int16_t>(y + 1);
    if (++g_fill_region.progress_calls % kRunsBetweenAbortPolls == 0) poll_growth();
}

// The span grower's run test and run action over the free words, with what they read each time held
// here rather than in the globals: the run count goes back when the growth ends. The filled bounds are
// found from the free words after it (see write_span_marks).
struct span_growth {
    uint64_t* words;
    const uint8_t* made;
    int32_t row_words, columns;
    int32_t top, bottom; // the limit's rows, kept to the target's
    uint32_t runs;

    int32_t next_run(int32_t x, int32_t lo, int32_t hi, int32_t y, int32_t* right) const {
        if (y < top || y >= bottom) return hi + 1;
        if (!made[y]) make_span_free_row(y);
        return take_free_run(words + static_cast<size_t>(row_words) * static_cast<size_t>(y) + 1, columns, x,
                             lo, hi, right);
    }
    void run() {
        if (++runs % kRunsBetweenAbortPolls == 0) poll_growth();
    }
};

bool add_span_block() {
    span_stack& s = g_spans;
    if (s.block_count == s.block_room) {
        const int32_t room = std::max(4, s.block_room * 2);
        auto** grown = static_cast<span_entry**>(
            std::realloc(s.blocks, sizeof(span_entry*) * static_cast<size_t>(room)));
        if (grown == nullptr) return false;
        s.blocks = grown;
        s.block_room = room;
    }
    const size_t bytes = sizeof(span_entry) * kSpansPerBlock;
    if (!RIP_instance().GetTileManager().memory_prep(bytes)) return false;
    auto* block = static_cast<span_entry*>(std::malloc(bytes));
    if (block == nullptr) return false;
    s.blocks[s.block_count++] = block;
    return true;
}

void init_span_stack() {
    g_spans.count = 0;
    g_spans.high_water = 0;
}

void push_span(int32_t x1, int32_t x2, int32_t p1, int32_t p2, int32_t y, int32_t dir) {
    span_stack& s = g_spans;
    if (s.count == s.block_count * kSpansPerBlock && !add_span_block()) {
        g_fill_region.span_stack_overflow = true;
        return;
    }
    s.blocks[s.count / kSpansPerBlock][s.count % kSpansPerBlock] =
        span_entry{static_cast<int16_t>(x1), static_cast<int16_t>(x2), static_cast<int16_t>(p1),
                   static_cast<int16_t>(p2), static_cast<int16_t>(y),  static_cast<int16_t>(dir)};
    s.high_water = std::max(s.high_water, ++s.count);
}

span_entry pop_span() {
    span_stack& s = g_spans;
    --s.count;
    const span_entry e = s.blocks[s.count / kSpansPerBlock][s.count % kSpansPerBlock];
    // A block left empty goes at once, except the first.
    if (s.count % kSpansPerBlock == 0 && s.count / kSpansPerBlock == s.block_count - 1 && s.block_count > 1) {
        std::free(s.blocks[--s.block_count]);
    }
    return e;
}

void free_span_stack() {
    for (int32_t i = 0; i < g_spans.block_count; ++i)
        std::free(g_spans.blocks[i]);
    std::free(g_spans.blocks);
    g_spans = span_stack{};
}

void push_run_children(int32_t dir, int32_t p1, int32_t p2, int32_t start, int32_t end, int32_t y) {
    push_span(start, end, start - 1, end + 1, y + dir, dir);
    if (end > p2) push_span(p2 + 1, end, start - 1, end + 1, y - dir, -dir);
    if (start < p1) push_span(start, p1 - 1, start - 1, end + 1, y - dir, -dir);
}

void free_region_rows() {
    std::free(g_region_rows.pixels);
    std::free(g_region_rows.bits);
    std::free(g_region_rows.ready);
    g_region_rows = region_match_map{};
}

// From pixel i of a row (first + i a multiple of eight) on, whole bytes of marked pixels whose colours are
// all the known one take its mask value in the top byte, eight at a time, the values kept in registers
// for the run; the first pixel left to the caller.
int32_t put_tops_of_run(const uint8_t* bits, int32_t first, int32_t i, int32_t count, const uint32_t* colours,
                        uint32_t* mask_row, uint32_t key_bits, uint32_t key, uint32_t top) {
    const __m128i colour_bits = _mm_set1_epi32(static_cast<int>(key_bits)),
                  k = _mm_set1_epi32(static_cast<int>(key));
    const __m128i keep = _mm_set1_epi32(0x00ffffff), tops = _mm_set1_epi32(static_cast<int>(top));
    for (; i + 8 <= count && bits[(first + i) >> 3] == 0xff; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + i + 4));
        const __m128i same = _mm_and_si128(_mm_cmpeq_epi32(_mm_and_si128(a, colour_bits), k),
                                           _mm_cmpeq_epi32(_mm_and_si128(b, colour_bits), k));
        if (_mm_movemask_epi8(same) != 0xffff) break;
        auto* at = reinterpret_cast<__m128i*>(mask_row + i);
        const __m128i old_a = _mm_loadu_si128(at), old_b = _mm_loadu_si128(at + 1);
        const __m128i new_a = _mm_or_si128(_mm_and_si128(old_a, keep), tops),
                      new_b = _mm_or_si128(_mm_and_si128(old_b, keep), tops);
        // Only where the mask changes: a mask written again as it was leaves the memory clean.
        if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(old_a, new_a), _mm_cmpeq_epi32(old_b, new_b))) ==
            0xffff)
            continue;
        _mm_storeu_si128(at, new_a);
        _mm_storeu_si128(at + 1, new_b);
    }
    return i;
}

} // namespace

bool test_row_bit(const uint8_t* row, int32_t x) {
    return (row[x >> 3] & (0x80 >> (x & 7))) != 0;
}

void set_row_bit(uint8_t* row, int32_t x) {
    row[x >> 3] = static_cast<uint8_t>(row[x >> 3] | (0x80 >> (x & 7)));
}

int32_t color_distance(uint32_t a, uint32_t b) {
    int32_t sum = 0;
    for (int shift = 0; shift <= 16; shift += 8)
        sum +=
            std::abs(static_cast<int32_t>((a >> shift) & 0xff) - static_cast<int32_t>((b >> shift) & 0xff));
    return sum / 3;
}

int32_t top_byte_distance(uint32_t a, uint32_t b) {
    return std::abs(static_cast<int32_t>(a >> 24) - static_cast<int32_t>(b >> 24));
}

int32_t span_stack_depth() {
    return g_spans.count;
}

int32_t span_stack_high_water() {
    return g_spans.high_water;
}

uint32_t region_read_value(uint32_t pixel) {
    const fill_region_state& f = g_fill_region;
    if (f.target == nullptr || f.target == static_cast<picture*>(f.doc)) return pixel;
    if (f.composite_over_white) return wand_over_white(pixel);
    if (f.compare_coverage) {
        if (g_coverage_table_pending) build_coverage_table();
        return g_coverage_table[pixel >> 24];
    }
    return pixel;
}

namespace {
void take_target(picture* target, canvas* doc) {
    free_fill_buffers();
    fill_region_state& f = g_fill_region;
    f.target = target;
    f.doc = doc;
    f.rows = target ? target->height : 0;
    f.columns = target ? target->width : 0;
    const bool layer = target != nullptr && target != static_cast<picture*>(doc);
    f.origin_h = layer ? target->origin_h : 0;
    f.origin_v = layer ? target->origin_v : 0;
    f.limit_rect = Rect{0, 0, f.rows, f.columns};
    f.stopped = false;
}
} // namespace

void prepare_range_selection_fill(picture* target, canvas* doc) {
    take_target(target, doc);
    fill_region_state& f = g_fill_region;
    f.composite_over_white = target != nullptr && target != static_cast<picture*>(doc);
    f.compare_coverage = false;
    f.mask_channel_mode = false;
    f.current_channel = nullptr;
    f.match_mode = region_match_wand;
    g_wand_sets.target_is_layer = f.composite_over_white;
    if (g_wand.area_rect_on) {
        const Rect& a = g_wand.area_rect;
        f.limit_rect = Rect{std::max<int16_t>(a.top, 0), std::max<int16_t>(a.left, 0),
                            std::min(a.bottom, f.rows), std::min(a.right, f.columns)};
    }
    forget_cached_rows();
}

void prepare_bucket_fill(picture* target, canvas* doc) {
    take_target(target, doc);
    fill_region_state& f = g_fill_region;
    auto* entry = doc ? static_cast<channel_entry*>(doc->current_channel) : nullptr;
    f.mask_channel_mode = entry != nullptr && is_mask_channel_kind(entry->kind) && entry->mask != nullptr;
    f.current_channel = f.mask_channel_mode ? entry : nullptr;
}

bool alloc_fill_region() {
    free_fill_buffers();
    fill_region_state& f = g_fill_region;
    const int32_t rows = f.rows, columns = f.columns;
    if (rows <= 0 || columns <= 0) return false;
    f.region_stride = (columns + 7) / 8;
    const size_t bitmap = static_cast<size_t>(f.region_stride) * static_cast<size_t>(rows);
    const size_t row_pixels = static_cast<size_t>(columns) * sizeof(uint32_t); // bytes of one row
    if (!RIP_instance().GetTileManager().memory_prep(uint64_t(bitmap) * 2 + uint64_t(row_pixels) * 3 +
                                                     uint64_t(rows)))
        return false;
    f.region_bits = static_cast<uint8_t*>(std::calloc(bitmap, 1));
    f.row_buffer = static_cast<uint32_t*>(std::malloc(row_pixels * 2));
    g_region_rows.pixels = static_cast<uint32_t*>(std::malloc(row_pixels));
    g_region_rows.bits = static_cast<uint8_t*>(std::malloc(bitmap));
    g_region_rows.ready = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(rows), 1));
    init_span_stack();
    if (f.region_bits == nullptr || f.row_buffer == nullptr || g_region_rows.pixels == nullptr ||
        g_region_rows.bits == nullptr || g_region_rows.ready == nullptr || !add_span_block()) {
        free_fill_buffers();
        return false;
    }
    if (g_coverage_table_pending) build_coverage_table();
    return true;
}

bool region_pixel_matches(int32_t x, int32_t y) {
    return unmarked_match(x, y);
}

void mark_region_pixel(int32_t x, int32_t y) {
    mark_pixel(x, y);
}

void grow_region_spans(int32_t x, int32_t y) {
    if (g_fill_region.region_bits == nullptr) return;
    seed_growth(x, y, true);
    set_user_abort_latched(false);
    start_growth_progress();
    // Out of span memory or stopped, the region marked so far stays. Without room for the free words the
    // runs are taken from the bitmaps as they are.
    fill_region_state& f = g_fill_region;
    if (alloc_span_free()) {
        span_growth g{g_span_free.words,
                      g_span_free.made,
                      g_span_free.row_words,
                      f.columns,
                      std::max<int32_t>(f.limit_rect.top, 0),
                      std::min<int32_t>(f.limit_rect.bottom, f.rows),
                      f.progress_calls};
        (void)seed_fill_engine::fill_runs(
            x, y,
            [&g](int32_t from, int32_t lo, int32_t hi, int32_t row, int32_t* right) {
                return g.next_run(from, lo, hi, row, right);
            },
            [&g](int32_t, int32_t, int32_t) { g.run(); });
        f.progress_calls = g.runs;
        write_span_marks(f.filled_bounds);
    } else {
        (void)seed_fill_engine::fill_runs(
            x, y, region_next_run,
            [](int32_t left, int32_t right, int32_t row) { region_grow_progress(left, right, row); });
    }
    free_span_free();
    end_growth_progress();
}

void grow_region_scanline(int32_t h, int32_t v) {
    fill_region_state& f = g_fill_region;
    if (f.region_bits == nullptr) return;
    seed_growth(h, v, false);
    const Rect& limit = f.limit_rect;
    const free_row seed_row = row_of(v);
    const int32_t right = take_free_right(seed_row, h) - 1;
    const int32_t left = take_free_left(seed_row, h - 1);
    grow_filled_bounds(left, right, v);
    push_span(left, right, left, right, v + 1, 1);
    push_span(left, right, left, right, v - 1, -1);
    set_user_abort_latched(false);
    start_growth_progress();
    int32_t pops = 0;
    while (g_spans.count > 0) {
        if (++pops % kPopsBetweenAbortPolls == 0) {
            if (check_user_abort()) {
                f.stopped = true;
                break;
            }
            note_growth_progress();
        }
        const span_entry e = pop_span();
        const int32_t y = e.y;
        if (y < limit.top || y >= limit.bottom) continue;
        // Runs start within the parent's columns and may run on past them; only the first may reach
        // left of them.
        const free_row row = row_of(y);
        for (int32_t x = e.x1; x <= e.x2;) {
            int32_t end = 0;
            const int32_t start = take_next_run(row, x, e.x1, e.x2, &end);
            if (start > e.x2) break;
            grow_filled_bounds(start, end - 1, y);
            push_run_children(e.dir, e.parent_x1, e.parent_x2, start, end - 1, y);
            x = end + 1;
        }
    }
    // A stopped growth drops the rest of its stack.
    g_spans.count = 0;
    end_growth_progress();
}

bool fill_progress_due(uint32_t start_ticks, uint32_t now_ticks, bool shown) {
    return !shown && now_ticks - start_ticks > kFillProgressDelayTicks;
}

void mark_color_range_pixels() {
    fill_region_state& f = g_fill_region;
    if (f.region_bits == nullptr) return;
    forget_cached_rows();
    const Rect& b = f.filled_bounds;
    for (int32_t y = std::max<int32_t>(b.top, 0); y < std::min<int32_t>(b.bottom, f.rows); ++y) {
        const uint8_t* matches = cached_matches(y);
        uint8_t* row = f.region_bits + static_cast<size_t>(y) * static_cast<size_t>(f.region_stride);
        for (int32_t x = std::max<int32_t>(b.left, 0); x < std::min<int32_t>(b.right, f.columns); ++x)
            if (test_row_bit(matches, x)) set_row_bit(row, x);
    }
}

void fill_region_to_selection(bool clear_unmarked) {
    IPictureDatabase* canvas_plane =
        g_fill_region.doc ? slot_database(g_fill_region.doc->image_plane) : nullptr;
    if (g_fill_region.region_bits == nullptr || g_fill_region.row_buffer == nullptr ||
        canvas_plane == nullptr)
        return;
    const picture* doc = g_fill_region.doc;
    const Rect& f = g_fill_region.filled_bounds;
    // On the canvas the colours are the mask pixels' own low bytes; a layer's are its own pixels, read a
    // row at a time.
    const bool on_canvas =
        g_fill_region.target == static_cast<const picture*>(doc) && target_plane() == canvas_plane;
    uint32_t* layer_colours = g_fill_region.row_buffer;
    // The mask value of the last colour met, kept while runs of it last: it follows from the pixel as the
    // test reads it, on the canvas its colour bytes alone.
    const uint32_t key_bits = on_canvas ? 0x00ffffffu : 0xffffffffu;
    bool known = false;
    uint32_t known_key = 0, known_top = 0;
    const auto top_of = [&](uint32_t pixel) {
        const uint32_t key = pixel & key_bits;
        if (!known || key != known_key) {
            uint32_t p = region_read_value(pixel);
            wand_mask_value(&p);
            known = true;
            known_key = key;
            known_top = p & 0xff000000u;
        }
        return known_top;
    };
    // Eight pixels of the colour last met take its mask value together.
    const __m128i colour_bits = _mm_set1_epi32(static_cast<int>(key_bits));
    const auto same_eight = [&](const uint32_t* p) {
        if (!known) return false;
        const __m128i k = _mm_set1_epi32(static_cast<int>(known_key));
        const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), colour_bits);
        const __m128i b =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 4)), colour_bits);
        return _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(a, k), _mm_cmpeq_epi32(b, k))) == 0xffff;
    };
    // Pixels are written in place only where they change, so that a mask written again as it was leaves
    // the picture's memory clean.
    const auto put_eight_unselected = [](uint32_t* p) {
        const __m128i top = _mm_set1_epi32(static_cast<int>(0xff000000u));
        auto* at = reinterpret_cast<__m128i*>(p);
        const __m128i a = _mm_loadu_si128(at), b = _mm_loadu_si128(at + 1);
        const __m128i na = _mm_or_si128(a, top), nb = _mm_or_si128(b, top);
        if (_mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi32(a, na), _mm_cmpeq_epi32(b, nb))) == 0xffff)
            return;
        _mm_storeu_si128(at, na);
        _mm_storeu_si128(at + 1, nb);
    };
    const auto put_top = [](uint32_t* p, uint32_t top) {
        const uint32_t v = (*p & 0x00ffffffu) | top;
        if (v != *p) *p = v;
    };
    // The region_row flags of a written row from the least and most of its top bytes, sixteen bytes at a
    // time: the other bytes held at 255 for the least and at 0 for the most.
    const auto row_flags = [](const uint32_t* row, int32_t count) {
        const __m128i tops = _mm_set1_epi32(static_cast<int>(0xff000000u)), rest = _mm_set1_epi32(0x00ffffff);
        __m128i least = _mm_set1_epi8(static_cast<char>(0xff)), most = _mm_setzero_si128();
        int32_t i = 0;
        for (; i + 4 <= count; i += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
            least = _mm_min_epu8(least, _mm_or_si128(p, rest));
            most = _mm_max_epu8(most, _mm_and_si128(p, tops));
        }
        alignas(16) uint32_t lanes_least[4], lanes_most[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes_least), least);
        _mm_store_si128(reinterpret_cast<__m128i*>(lanes_most), most);
        uint32_t low = 0xff, high = 0;
        for (int k = 0; k < 4; ++k) {
            low = std::min(low, lanes_least[k] >> 24);
            high = std::max(high, lanes_most[k] >> 24);
        }
        for (; i < count; ++i) {
            low = std::min(low, row[i] >> 24);
            high = std::max(high, row[i] >> 24);
        }
        return static_cast<uint8_t>((high == 0xff ? region_row_unselected : 0) |
                                    (high >= 0x80 ? region_row_outside : 0) |
                                    (low != 0xff ? region_row_selected : 0));
    };
    std::free(g_fill_region.written_rows);
    g_fill_region.written_rows = nullptr;
    const int32_t first_row = std::max<int32_t>({f.top, 0, -g_fill_region.origin_v});
    const int32_t end_row =
        std::min<int32_t>({f.bottom, g_fill_region.rows, doc->height - g_fill_region.origin_v});
    // The marked pixels of a row that land on the canvas lie in [from, to).
    const int32_t from = std::max<int32_t>({f.left, 0, -g_fill_region.origin_h});
    const int32_t to =
        std::min<int32_t>({f.right, g_fill_region.columns, doc->width - g_fill_region.origin_h});
    if (clear_unmarked && first_row < end_row && from < to) {
        g_fill_region.written_rows = static_cast<uint8_t*>(std::calloc(size_t(end_row - first_row), 1));
        g_fill_region.written_top = first_row + g_fill_region.origin_v;
        g_fill_region.written_count = end_row - first_row;
        g_fill_region.written_left = from + g_fill_region.origin_h;
        g_fill_region.written_right = to + g_fill_region.origin_h;
    }
    if (from >= to) return;
    // One row's share of pixels [first + done, first + done + n) of the region, where it lies in the
    // canvas's tiles.
    struct row_share {
        const uint8_t* bits = nullptr;
        int32_t first = 0;
        uint8_t flags = 0;
    };
    row_share row{};
    const auto write_share = [&](uint32_t* mask, int32_t done, int32_t n) {
        const uint32_t* colours = on_canvas ? mask : layer_colours + done;
        const uint8_t* bits = row.bits;
        const int32_t first = row.first + done;
        for (int32_t i = 0; i < n; ++i) {
            const int32_t x = first + i;
            // Whole bytes of the bitmap: unmarked ones are passed over, marked ones taken without a test.
            if ((x & 7) == 0 && i + 8 <= n && (bits[x >> 3] == 0 || bits[x >> 3] == 0xff)) {
                if (bits[x >> 3] == 0 && clear_unmarked)
                    put_eight_unselected(mask + i);
                else if (bits[x >> 3] == 0xff && !same_eight(colours + i))
                    for (int32_t k = i; k < i + 8; ++k)
                        put_top(mask + k, top_of(colours[k]));
                else if (bits[x >> 3] == 0xff) {
                    i = put_tops_of_run(bits, first, i, n, colours, mask, key_bits, known_key, known_top) - 1;
                    continue;
                }
                i += 7;
                continue;
            }
            if (!test_row_bit(bits, x)) {
                if (clear_unmarked) put_top(mask + i, 0xff000000u);
                continue;
            }
            put_top(mask + i, top_of(colours[i]));
        }
        if (g_fill_region.written_rows != nullptr) row.flags |= row_flags(mask, n);
    };
    for (int32_t y = first_row; y < end_row; ++y) {
        const int32_t cy = y + g_fill_region.origin_v;
        const uint8_t* bits = g_fill_region.region_bits +
                              static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.region_stride);
        int32_t first = 0, last = 0;
        const bool any = marked_span(y, from, to, &first, &last);
        if (!any && !clear_unmarked) continue;
        // Clearing, the whole row of the bounds is written.
        if (clear_unmarked) first = from, last = to - 1;
        const int32_t count = last - first + 1;
        if (!on_canvas && any) read_image_row(y, first, count, layer_colours);
        row = row_share{bits, first, 0};
        canvas_plane->pb_change_in_place(
            static_cast<short>(cy), static_cast<short>(first + g_fill_region.origin_h),
            static_cast<short>(count),
            [](void* context, uint32_t* pixels, int done, int n) {
                (*static_cast<decltype(write_share)*>(context))(pixels, done, n);
            },
            const_cast<void*>(static_cast<const void*>(&write_share)));
        if (g_fill_region.written_rows != nullptr) g_fill_region.written_rows[y - first_row] = row.flags;
    }
}

bool marked_span(int32_t y, int32_t from, int32_t to, int32_t* first_out, int32_t* last_out) {
    if (from >= to) return false;
    // The first and last marked pixels, a byte of the bitmap at a time.
    const uint8_t* bits =
        g_fill_region.region_bits + static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.region_stride);
    int32_t first = to, last = from - 1;
    for (int32_t b = from >> 3; b <= (to - 1) >> 3; ++b)
        if (bits[b] != 0) {
            first = std::max(from, b * 8 + __builtin_clz(uint32_t(bits[b]) << 24));
            break;
        }
    for (int32_t b = (to - 1) >> 3; b >= from >> 3; --b)
        if (bits[b] != 0) {
            last = std::min(to - 1, b * 8 + 7 - __builtin_ctz(uint32_t(bits[b])));
            break;
        }
    // A pixel outside [from, to) may share a byte with the ends: the ends are checked again.
    while (first <= last && !is_marked(first, y))
        ++first;
    while (last >= first && !is_marked(last, y))
        --last;
    *first_out = first;
    *last_out = last;
    return first <= last;
}

void free_fill_buffers() {
    std::free(g_fill_region.region_bits);
    std::free(g_fill_region.row_buffer);
    g_fill_region.region_bits = nullptr;
    g_fill_region.row_buffer = nullptr;
    std::free(g_fill_region.written_rows);
    g_fill_region.written_rows = nullptr;
    free_region_rows();
    free_span_stack();
}
