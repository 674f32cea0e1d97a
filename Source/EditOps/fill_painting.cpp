/*
 * Paints the region marked in g_fill_region's bit rows with the chosen fill source, and produces
 * the source pixels for colour, gradient, weave and clone fills. The three paint_region functions
 * differ in how a pixel is mixed: by its distance from the seed colour, by plain replacement, or
 * by its own top byte. Each opens an undo step over filled_bounds before it writes, so the region
 * and its bounds must be complete by then. A gradient must first be laid out by one of the prepare
 * functions, because make_fill_source_row only reads it row by row. Region coordinates are the
 * target's, and origin_v and origin_h are added to reach the canvas places the sources work in.
 */
#include "EditOps/fill_painting.h"

#include <emmintrin.h>
#include <immintrin.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

#include "Base/general_prefs.h"
#include "Base/user_abort.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Color/color_blend.h"
#include "ColorManagement/gradient_fill.h"
#include "EditOps/fill_region.h"
#include "EditOps/fill_tool_settings.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "GessaryRIPLib/RIPCombine.h"
#include "Libraries/weave_library.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Selections/wand_color_sets.h"

namespace {

constexpr int16_t kPaintUndoCommand = 117;

// The document is itself a picture, so comparing pointers tells a fill of the canvas from a fill
// of a layer.
bool paint_target_is_canvas() {
    return g_fill_region.target == static_cast<picture*>(g_fill_region.doc);
}

IPictureDatabase* paint_target_plane() {
    return g_fill_region.target ? slot_database(g_fill_region.target->image_plane) : nullptr;
}

// The offset is computed in size_t so that a tall region with a wide stride cannot overflow 32
// bits.
uint8_t* paint_region_row(int32_t y) {
    return g_fill_region.region_bits +
           static_cast<size_t>(y) * static_cast<size_t>(g_fill_region.region_stride);
}

// No bounds are checked here; callers keep x and y inside the region, as the edge test in
// paint_region_soft shows.
bool paint_marked(int32_t x, int32_t y) {
    return test_row_bit(paint_region_row(y), x);
}

// Must run before the first pixel is written and after any dilation, because the step is opened
// for filled_bounds as they stand at this moment.
void paint_open_step(bool mask_step) {
    canvas* c = g_fill_region.doc;
    const Rect& b = g_fill_region.filled_bounds;
    if (mask_step)
        begin_undo_with_rect(c, &b, true, kPaintUndoCommand);
    else if (paint_target_is_canvas())
        begin_undo_rect(c, &b, kPaintUndoCommand);
    else
        begin_layer_undo_rect(c, &b, kPaintUndoCommand);
}

// The weights add up to 100 and the added 50 rounds to nearest: white gives 255, and pure red
// gives (7650 + 50) / 100 = 77.
uint32_t paint_luminance(uint32_t p) {
    return (30u * ((p >> 16) & 0xff) + 59u * ((p >> 8) & 0xff) + 11u * (p & 0xff) + 50u) / 100u;
}

// The lane masks of four pixels by their four mark bits, the first pixel's bit the most significant.
struct nibble_masks {
    // Row 10, binary 1010, has lanes 0 and 2 full and lanes 1 and 3 empty. The 16 byte alignment
    // is required by the aligned load in merge_marked_pixels.
    alignas(16) uint32_t lanes[16][4];
    nibble_masks() {
        for (uint32_t n = 0; n < 16; ++n)
            for (uint32_t i = 0; i < 4; ++i)
                lanes[n][i] = (n >> (3 - i)) & 1u ? 0xffffffffu : 0u;
    }
};
const nibble_masks g_nibble_masks;

// out[i] is existing[i], taking source[i] (but for the kept bits) where pixel first + i is marked: four
// pixels at a time without a branch, since regions of short runs mix marked and unmarked pixels in every
// byte.
void merge_marked_pixels(const uint8_t* bits, int32_t first, int32_t count, uint32_t keep,
                         const uint32_t* source, const uint32_t* existing, uint32_t* out) {
    // Single pixels are handled until the column is a multiple of four, so that each later group
    // of four has its marks in one half of one byte.
    int32_t i = 0;
    const auto one = [&](int32_t k) {
        const int32_t x = first + k;
        // The mark bit, 0 or 1, is subtracted from zero to give an empty or a full mask without a
        // branch, and the kept bits are then removed from it. Out may be the same array as
        // existing, since each pixel is read before it is written.
        const uint32_t take = (0u - ((static_cast<uint32_t>(bits[x >> 3]) >> (7 - (x & 7))) & 1u)) & ~keep;
        out[k] = (existing[k] & ~take) | (source[k] & take);
    };
    for (; i < count && ((first + i) & 3) != 0; ++i)
        one(i);
    const __m128i kept = _mm_set1_epi32(static_cast<int>(~keep));
    for (; i + 4 <= count; i += 4) {
        const int32_t x = first + i;
        // With x a multiple of four, x & 4 is 0 or 4. Column 8 therefore shifts by 4 and takes the
        // high half of its byte, and column 12 shifts by 0 and takes the low half.
        const uint32_t nibble = (static_cast<uint32_t>(bits[x >> 3]) >> (4 - (x & 4))) & 15u;
        const __m128i take = _mm_and_si128(
            _mm_load_si128(reinterpret_cast<const __m128i*>(g_nibble_masks.lanes[nibble])), kept);
        const __m128i old_pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(existing + i));
        const __m128i new_pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                         _mm_or_si128(_mm_andnot_si128(take, old_pixels), _mm_and_si128(take, new_pixels)));
    }
    for (; i < count; ++i)
        one(i);
}

// The row whose marked pixels are merged in place: its mark bits, its first column, the kept bits and
// the source pixels from the first column on (or the one colour when source is null).
struct merging_row {
    const uint8_t* bits;
    // This is both the column of source[0] and the column that the first pixel handed to the
    // callback stands for; bits still counts from column 0 of the row.
    int32_t first;
    uint32_t keep;
    const uint32_t* source;
    // Read only when source is null. It must have no bits inside keep, because the colour painter
    // joins the two with a plain or.
    uint32_t colour;
};

// A share of the row, merged where its tile holds it.
void merge_in_place(void* context, uint32_t* pixels, int done, int n) {
    // The row may arrive in several pieces. The amount already done shifts the mark column and the
    // source together, while pixels already points at the current piece.
    const merging_row& m = *static_cast<const merging_row*>(context);
    if (m.source == nullptr)
        paint_marked_colour(m.bits, m.first + done, n, m.keep, m.colour, pixels);
    else
        merge_marked_pixels(m.bits, m.first + done, n, m.keep, m.source + done, pixels, pixels);
}

// Calls paint (y, k, count) for each maximal run of marked pixels of the filled bounds.
template <typename Paint> void paint_each_run(Paint paint) {
    // Runs end at the right bound even if marks go on beyond it. The reference is read again on
    // every row, so paint must not change filled_bounds.
    const Rect& b = g_fill_region.filled_bounds;
    for (int32_t y = b.top; y < b.bottom; ++y) {
        int32_t x = b.left;
        while (x < b.right) {
            if (!paint_marked(x, y)) {
                ++x;
                continue;
            }
            const int32_t k = x;
            while (x < b.right && paint_marked(x, y))
                ++x;
            paint(y, k, x - k);
        }
    }
}

// The weight of the source at a pixel of the soft fill.
int32_t paint_soft_weight(bool edge, int32_t a) {
    // Weights run from 0, keep the old pixel, to 256, take the source whole, so that a later shift
    // by 8 can stand in for a division.
    const int32_t t = g_paint_bucket.tolerance_whole, f = g_paint_bucket.feather_whole;
    const int32_t l = g_fill_region.match_limit;
    // At an edge, or beyond the match limit, the weight falls evenly from the tolerance up to a
    // distance of 256. With a tolerance of 32 and a distance of 144 it is 256 - 28672 / 224 = 128.
    // The clamp also covers distances below the tolerance, which would give more than 256.
    if (edge || a > l) return std::clamp(256 - (256 * a - 256 * t) / (256 - t), 0, 256);
    if (a <= t) return 256;
    // Inside the limit the fall is spread over the feather width: with tolerance 32, feather 64
    // and distance 48 the weight is 256 - 4096 / 64 = 192.
    return 256 - (256 * (a - t)) / f;
}

} // namespace

namespace {

// The pixels before the first whole byte of the bits, or after the last, one at a time.
inline void paint_marked_one(const uint8_t* bits, int32_t x, uint32_t keep, uint32_t colour,
                             uint32_t* pixel) {
    // The colour is or-ed in without being masked, so it must not carry bits that keep covers.
    if ((bits[x >> 3] >> (7 - (x & 7))) & 1u) *pixel = (*pixel & keep) | colour;
}

} // namespace

// The SSE2 form, with the same result as the wide one. Pixels are changed in place, and bits are
// counted from the row's column 0, not from first.
void paint_marked_colour_narrow(const uint8_t* bits, int32_t first, int32_t count, uint32_t keep,
                                uint32_t colour, uint32_t* pixels) {
    int32_t i = 0;
    // Leading pixels are painted singly until the column is a multiple of eight, so that each step
    // of the main loop matches exactly one mark byte. A start at column 13 takes three single
    // pixels and goes on at 16.
    for (; i < count && ((first + i) & 7) != 0; ++i)
        paint_marked_one(bits, first + i, keep, colour, pixels + i);
    const __m128i kept = _mm_set1_epi32(static_cast<int>(keep)),
                  fill = _mm_set1_epi32(static_cast<int>(colour));
    // Each lane tests one bit of the byte, the leftmost pixel the highest. Comparing the masked
    // value with the bit itself turns it into a full or an empty lane.
    const __m128i high = _mm_setr_epi32(0x80, 0x40, 0x20, 0x10), low = _mm_setr_epi32(0x08, 0x04, 0x02, 0x01);
    for (; i + 8 <= count; i += 8) {
        const uint32_t b = bits[(first + i) >> 3];
        // Empty and full bytes are common inside large regions. The first needs no access to the
        // pixels at all, and the second needs no lane masks.
        if (b == 0) continue;
        auto* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i a = _mm_loadu_si128(at), c = _mm_loadu_si128(at + 1);
        if (b == 0xff) {
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(a, kept), fill));
            _mm_storeu_si128(at + 1, _mm_or_si128(_mm_and_si128(c, kept), fill));
            continue;
        }
        // A lane is taken where its bit is set; its kept bits stay.
        const __m128i byte = _mm_set1_epi32(static_cast<int>(b));
        const __m128i take_a = _mm_cmpeq_epi32(_mm_and_si128(byte, high), high),
                      take_c = _mm_cmpeq_epi32(_mm_and_si128(byte, low), low);
        _mm_storeu_si128(at, _mm_or_si128(_mm_andnot_si128(_mm_andnot_si128(kept, take_a), a),
                                          _mm_and_si128(take_a, fill)));
        _mm_storeu_si128(at + 1, _mm_or_si128(_mm_andnot_si128(_mm_andnot_si128(kept, take_c), c),
                                              _mm_and_si128(take_c, fill)));
    }
    for (; i < count; ++i)
        paint_marked_one(bits, first + i, keep, colour, pixels + i);
}

#if defined(__GNUC__) && defined(__x86_64__)
// Compiled for AVX2 through the target attribute, whatever the rest of the build uses, so it may
// be called only after paint_marked_wide_available has said yes; on another processor its
// instructions would fault.
__attribute__((target("avx2"))) void paint_marked_colour_wide(const uint8_t* bits, int32_t first,
                                                              int32_t count, uint32_t keep, uint32_t colour,
                                                              uint32_t* pixels) {
    int32_t i = 0;
    for (; i < count && ((first + i) & 7) != 0; ++i)
        paint_marked_one(bits, first + i, keep, colour, pixels + i);
    const __m256i kept = _mm256_set1_epi32(static_cast<int>(keep)),
                  fill = _mm256_set1_epi32(static_cast<int>(colour));
    const __m256i lane_bits = _mm256_setr_epi32(0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01);
    for (; i + 8 <= count; i += 8) {
        const uint32_t b = bits[(first + i) >> 3];
        if (b == 0) continue;
        auto* at = reinterpret_cast<__m256i*>(pixels + i);
        // One register holds all eight lanes of a mark byte, so the two halves of the narrow form
        // become one step and a full byte needs no case of its own.
        const __m256i take = _mm256_cmpeq_epi32(
            _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(b)), lane_bits), lane_bits);
        _mm256_storeu_si256(
            at, _mm256_or_si256(_mm256_andnot_si256(_mm256_andnot_si256(kept, take), _mm256_loadu_si256(at)),
                                _mm256_and_si256(take, fill)));
    }
    for (; i < count; ++i)
        paint_marked_one(bits, first + i, keep, colour, pixels + i);
}

bool paint_marked_wide_available() {
    // The processor is asked once, on the first call, and the answer is kept; a function's static
    // is initialised only once even when threads race for it.
    static const bool available = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return available;
}
#else
// On other compilers or processors the wide name still exists and simply forwards, so callers need
// no conditional code.
void paint_marked_colour_wide(const uint8_t* bits, int32_t first, int32_t count, uint32_t keep,
                              uint32_t colour, uint32_t* pixels) {
    paint_marked_colour_narrow(bits, first, count, keep, colour, pixels);
}

bool paint_marked_wide_available() {
    return false;
}
#endif

void paint_marked_colour(const uint8_t* bits, int32_t first, int32_t count, uint32_t keep, uint32_t colour,
                         uint32_t* pixels) {
    if (paint_marked_wide_available())
        paint_marked_colour_wide(bits, first, count, keep, colour, pixels);
    else
        paint_marked_colour_narrow(bits, first, count, keep, colour, pixels);
}

namespace {

// Whether the source paints the fill colour alone, the same on every row.
bool source_is_fill_colour(int16_t source) {
    // A weave fill without a current weave counts as the plain colour, and so does a clone fill
    // whose source is missing, has no plane or is empty. make_fill_source_row relies on this to
    // reach its clone code only with a usable source.
    if (source == fill_source_gradient || (source == fill_source_weave && current_weave())) return false;
    const picture* clone = clone_source;
    const IPictureDatabase* db = clone ? slot_database(clone->image_plane) : nullptr;
    return source != fill_source_clone || db == nullptr || clone->width <= 0 || clone->height <= 0;
}

} // namespace

// Fills out with count pixels starting at a canvas position. The order of the cases matters:
// gradient and weave leave early, then everything that comes down to the plain colour, so that
// what remains has a clone source that can be read.
void make_fill_source_row(int16_t source, int32_t canvas_y, int32_t canvas_x, int32_t count, uint32_t* out) {
    if (source == fill_source_gradient) {
        gradient_row(out, canvas_x, canvas_y, count);
        return;
    }
    if (source == fill_source_weave && current_weave()) {
        weave_fill_row(canvas_y, canvas_x, count, out);
        return;
    }
    const uint32_t colour = g_fill_region.fill_color & 0x00ffffffu;
    // The clone source is a document or the current pattern, which wraps round.
    picture* clone = clone_source;
    IPictureDatabase* db = clone ? slot_database(clone->image_plane) : nullptr;
    // Beyond this return clone and db are known to be non-null, and the code below uses them
    // without further checks.
    if (source_is_fill_colour(source)) {
        std::fill(out, out + count, colour);
        return;
    }
    if (clone->wrap_on && clone->wrap_kind >= 1 && clone->wrap_kind <= 3) {
        // One read per run up to the right edge of the tile the run starts in: a wrapped position is
        // the same row (or, for column bricks, the same column shift) until that edge.
        for (int32_t i = 0; i < count;) {
            int32_t x = canvas_x + i, y = canvas_y;
            // Replaces x and y by the matching position inside the tile. Because x then lies left
            // of the tile's right edge, the run is at least one pixel and the loop moves on.
            wrap_position(clone, x, y);
            // For a tile 100 wide, entered at x 90 with 50 pixels wanted, the first read takes 10
            // and the next, starting again at the left edge, takes 40.
            const int32_t run = std::min(count - i, int32_t(clone->width) - x);
            db->pb_get(static_cast<short>(y), static_cast<short>(x), static_cast<short>(run), out + i);
            i += run;
        }
        // The top byte read from the clone source is its mask value, not colour, and is cleared so
        // that clone rows look like those of the plain colour.
        for (int32_t i = 0; i < count; ++i)
            out[i] &= 0x00ffffffu;
        return;
    }
    // A document at the same place; beyond its edges white.
    std::fill(out, out + count, 0x00ffffffu);
    if (canvas_y < 0 || canvas_y >= clone->height) return;
    // Only the overlap with the document is read. For canvas_x -5, a count of 20 and a width of
    // 10, columns 0 to 9 go to out[5] to out[14], and the pixels on both sides stay white.
    const int32_t from = std::max(canvas_x, 0), to = std::min(canvas_x + count, int32_t(clone->width));
    if (from < to)
        db->pb_get(static_cast<short>(canvas_y), static_cast<short>(from), static_cast<short>(to - from),
                   out + (from - canvas_x));
    for (int32_t i = 0; i < count; ++i)
        out[i] &= 0x00ffffffu;
}

// Lays the gradient over a rectangle given in target coordinates. The other sources need no
// preparation, so a call for them does nothing.
void prepare_fill_source(int16_t source, const Rect& r) {
    if (source != fill_source_gradient) return;
    const fill_region_state& f = g_fill_region;
    prepare_gradient_fill(Rect{int16_t(r.top + f.origin_v), int16_t(r.left + f.origin_h),
                               int16_t(r.bottom + f.origin_v), int16_t(r.right + f.origin_h)});
}

// Like prepare_fill_source, but the gradient follows the marked pixels. It falls back to the plain
// rectangle when there are no region bits or the bounds give no usable first row.
void prepare_fill_source_for_region(int16_t source) {
    if (source != fill_source_gradient) return;
    const fill_region_state& f = g_fill_region;
    const Rect& b = f.filled_bounds;
    const Rect on_canvas{int16_t(b.top + f.origin_v), int16_t(b.left + f.origin_h),
                         int16_t(b.bottom + f.origin_v), int16_t(b.right + f.origin_h)};
    if (f.region_bits == nullptr || f.region_stride <= 0 || b.top < 0 || b.top >= b.bottom) {
        prepare_gradient_fill(on_canvas);
        return;
    }
    // The region's rows are the target's; their first bit is the target's column 0.
    prepare_gradient_fill_for_mask(on_canvas, paint_region_row(b.top), f.region_stride, f.origin_h);
}

// Builds a bit mask of the selected pixels for the gradient. Every failure, whether no plane, no
// overlap with the canvas or no memory, falls back to the whole rectangle, so the fill still has a
// prepared gradient.
void prepare_fill_source_through_selection(int16_t source, const Rect& r) {
    if (source != fill_source_gradient) return;
    const fill_region_state& f = g_fill_region;
    const Rect on_canvas{int16_t(r.top + f.origin_v), int16_t(r.left + f.origin_h),
                         int16_t(r.bottom + f.origin_v), int16_t(r.right + f.origin_h)};
    const canvas* c = f.doc;
    IPictureDatabase* db = c ? slot_database(c->image_plane) : nullptr;
    // The selection lies in the canvas's top bytes; only the part of the rectangle on the canvas has any.
    const int32_t top = std::max<int32_t>(on_canvas.top, 0),
                  bottom = std::min<int32_t>(on_canvas.bottom, c ? c->height : 0);
    const int32_t left = std::max<int32_t>(on_canvas.left, 0),
                  right = std::min<int32_t>(on_canvas.right, c ? c->width : 0);
    if (db == nullptr || top >= bottom || left >= right) {
        prepare_gradient_fill(on_canvas);
        return;
    }
    // The stride rounds up to whole bytes, so 10 columns take 2 bytes. The mask starts at left,
    // which is why left is also passed on as the column of its first bit.
    const int32_t width = right - left, stride = (width + 7) / 8;
    // The trailing parentheses zero the buffer. That is needed because the loop only sets bits and
    // never clears them.
    std::unique_ptr<uint8_t[]> bits(
        new (std::nothrow) uint8_t[static_cast<size_t>(stride) * static_cast<size_t>(bottom - top)]());
    std::unique_ptr<uint32_t[]> row(new (std::nothrow) uint32_t[static_cast<size_t>(width)]);
    if (!bits || !row) {
        prepare_gradient_fill(on_canvas);
        return;
    }
    for (int32_t y = top; y < bottom; ++y) {
        db->pb_get(static_cast<short>(y), static_cast<short>(left), static_cast<short>(width), row.get());
        uint8_t* out = bits.get() + static_cast<size_t>(y - top) * static_cast<size_t>(stride);
        // Every top byte other than 255 counts as selected, so partly selected pixels take part in
        // the gradient's extent too.
        for (int32_t i = 0; i < width; ++i)
            if ((row[static_cast<size_t>(i)] >> 24) != 0xff)
                out[i >> 3] = static_cast<uint8_t>(out[i >> 3] | (0x80 >> (i & 7)));
    }
    prepare_gradient_fill_for_mask(Rect{int16_t(top), int16_t(left), int16_t(bottom), int16_t(right)},
                                   bits.get(), stride, left);
}

// Grows the marked region by one pixel up, down, left and right, inside limit_rect. If memory runs
// out the region stays as it was and the fill goes on without the growth.
void dilate_fill_region() {
    fill_region_state& f = g_fill_region;
    const int32_t n = f.region_stride;
    if (f.region_bits == nullptr || n <= 0) return;
    // One zeroed block serves as seven row buffers. The zeros matter for previous, which stands
    // for the row above the first one, and for columns, which is built by setting bits.
    std::unique_ptr<uint8_t[]> buffers(new (std::nothrow) uint8_t[static_cast<size_t>(n) * 7]());
    if (!buffers) return;
    uint8_t* left = buffers.get();
    uint8_t* right = left + n;
    uint8_t* scratch = right + n;
    uint8_t* previous = scratch + n;
    uint8_t* current = previous + n;
    uint8_t* next = current + n;
    uint8_t* columns = next + n;
    const Rect& limit = f.limit_rect;
    for (int32_t x = limit.left; x < limit.right; ++x)
        set_row_bit(columns, x);
    if (limit.top >= limit.bottom) return;
    // Current, previous and next hold rows as they were before any growth. Reading the neighbours
    // from the region itself would pick up the row just written and smear marks down the whole
    // area.
    std::copy_n(paint_region_row(limit.top), n, current);
    for (int32_t y = limit.top; y < limit.bottom; ++y) {
        // Below the last row of the limit nothing is marked, so next is cleared instead of read
        // from outside the limit.
        if (y + 1 < limit.bottom)
            std::copy_n(paint_region_row(y + 1), n, next);
        else
            std::fill(next, next + n, 0);
        shift_bit_row(current, left, scratch, n, -1);
        shift_bit_row(current, right, scratch, n, 1);
        uint8_t* row = paint_region_row(y);
        // A pixel is marked if it or one of its four direct neighbours was. The columns mask then
        // drops whatever the sideways shifts pushed beyond the limit.
        for (int32_t i = 0; i < n; ++i)
            row[i] = static_cast<uint8_t>((row[i] | left[i] | right[i] | previous[i] | next[i]) & columns[i]);
        std::copy_n(current, n, previous);
        std::copy_n(next, n, current);
    }
    Rect& b = f.filled_bounds;
    if (b.top > 1) b.top = static_cast<int16_t>(b.top - 2);
    if (b.left > 1) b.left = static_cast<int16_t>(b.left - 2);
    if (b.bottom < f.rows - 1) b.bottom = static_cast<int16_t>(b.bottom + 2);
    if (b.right < f.columns - 1) b.right = static_cast<int16_t>(b.right + 2);
}

// Mixes each marked pixel with the source by its colour distance from the seed, so close matches
// take the fill fully and distant ones fade. False means that there was no region or no memory,
// and in both cases no undo step has been opened.
bool paint_region_soft() {
    fill_region_state& f = g_fill_region;
    if (f.region_bits == nullptr) return false;
    // Dilation comes first because it widens filled_bounds, which the undo step and the copy in b
    // below depend on.
    if (g_paint_bucket.antialias) dilate_fill_region();
    // One block holds two rows of the target's width, the old pixels and the source. No run can be
    // longer than that as long as the bounds lie within the columns.
    std::unique_ptr<uint32_t[]> rows(new (std::nothrow) uint32_t[static_cast<size_t>(f.columns) * 2]);
    if (!rows) return false;
    uint32_t* existing = rows.get();
    uint32_t* source = existing + f.columns;
    set_user_abort_latched(false);
    paint_open_step(false);
    f.fill_color &= 0x00ffffffu;
    IPictureDatabase* db = paint_target_plane();
    const Rect b = f.filled_bounds;
    const bool antialias = g_paint_bucket.antialias != 0;
    paint_each_run([&](int32_t y, int32_t k, int32_t count) {
        if (db == nullptr) return;
        db->pb_get(static_cast<short>(y), static_cast<short>(k), static_cast<short>(count), existing);
        make_fill_source_row(g_paint_bucket.fill_source, y + f.origin_v, k + f.origin_h, count, source);
        for (int32_t i = 0; i < count; ++i) {
            const int32_t x = k + i;
            bool edge = false;
            if (antialias) {
                // Pixels on the border of the bounds count as edge at once. This also keeps the
                // neighbour test below inside the bounds, since it runs only when nothing has been
                // found yet.
                edge = y == b.top || y == b.bottom - 1 || x == b.left || x == b.right - 1;
                for (int32_t dy = -1; dy <= 1 && !edge; ++dy)
                    for (int32_t dx = -1; dx <= 1 && !edge; ++dx)
                        if (!paint_marked(x + dx, y + dy)) edge = true;
            }
            const uint32_t e = existing[i];
            const int32_t w = paint_soft_weight(edge, color_distance(region_read_value(e), f.seed_color));
            // A weight of 0 leaves the old pixel in the row, so writing the run back does not
            // change it.
            if (w == 0) continue;
            if (f.compare_coverage) {
                existing[i] = w == 256 ? source[i] : blend_rgb(e, source[i], (e >> 24) * 257u) & 0x00ffffffu;
                continue;
            }
            // The old top byte is carried over and only the three colour bytes are mixed.
            uint32_t out = e & 0xff000000u;
            for (int shift = 0; shift <= 16; shift += 8) {
                const uint32_t s = (source[i] >> shift) & 0xff, x0 = (e >> shift) & 0xff;
                // With source 200, old value 100 and weight 64 the byte becomes (12800 + 19200) >>
                // 8 = 125. A weight of 256 gives the source byte exactly.
                out |= ((s * static_cast<uint32_t>(w) + x0 * static_cast<uint32_t>(256 - w)) >> 8) << shift;
            }
            existing[i] = out;
        }
        if (f.compare_coverage)
            db->pb_put(static_cast<short>(y), static_cast<short>(k), static_cast<short>(count), existing);
        else
            db->pb_put_nomask(static_cast<short>(y), static_cast<short>(k), static_cast<short>(count),
                              existing);
    });
    return true;
}

// Replaces marked pixels outright, either in a mask channel or in the target's own plane. A
// missing plane is reported as true, since the step is already open and there is nothing to paint.
bool paint_region_plain() {
    fill_region_state& f = g_fill_region;
    if (f.region_bits == nullptr) return false;
    std::unique_ptr<uint32_t[]> rows(new (std::nothrow) uint32_t[static_cast<size_t>(f.columns)]);
    if (!rows) return false;
    uint32_t* source = rows.get();
    mask_channel* mask = f.mask_channel_mode && f.current_channel ? f.current_channel->mask : nullptr;
    paint_open_step(mask != nullptr);
    // Clearing the top byte matters for the in-place path, where the colour is or-ed onto pixels
    // that may keep theirs.
    f.fill_color &= 0x00ffffffu;
    IPictureDatabase* db = mask ? slot_database(mask->plane) : paint_target_plane();
    if (db == nullptr) return true;
    if (mask) {
        Rect mask_bounds{};
        get_mask_bounds(mask, &mask_bounds);
        paint_each_run([&](int32_t y, int32_t k, int32_t count) {
            make_fill_source_row(g_paint_bucket.fill_source, y + f.origin_v, k + f.origin_h, count, source);
            // A mask stores brightness, so the source's luminance goes into the top byte, from
            // where the mask write takes it; a white source gives 255.
            for (int32_t i = 0; i < count; ++i)
                source[i] = (source[i] & 0x00ffffffu) | (paint_luminance(source[i]) << 24);
            // The mask's plane starts at its own bounds, so target positions are shifted by the
            // mask's top left corner.
            db->pb_put_mask(static_cast<short>(y - mask_bounds.top), static_cast<short>(k - mask_bounds.left),
                            static_cast<short>(count), source, 3, false);
        });
        return true;
    }
    // A row at a time from its first to its last marked pixel, changed in place where the tiles hold it:
    // a region of many short runs costs one pass over each row. Coverage targets take the source whole,
    // others keep their mask byte.
    const Rect& b = f.filled_bounds;
    // The kept bits decide what happens to the top byte: with 0 the source's cleared byte replaces
    // it, with 0xff000000 the old one survives.
    const uint32_t keep = f.compare_coverage ? 0u : 0xff000000u;
    // The fill colour alone needs no source row.
    const bool one_colour = source_is_fill_colour(g_paint_bucket.fill_source);
    for (int32_t y = b.top; y < b.bottom; ++y) {
        int32_t first = 0, last = 0;
        // Rows without a mark are skipped. Last is the column of the last marked pixel itself,
        // hence the added 1: columns 12 to 19 are 8 pixels.
        if (!marked_span(y, b.left, b.right, &first, &last)) continue;
        const int32_t count = last - first + 1;
        if (!one_colour)
            make_fill_source_row(g_paint_bucket.fill_source, y + f.origin_v, first + f.origin_h, count,
                                 source);
        // The source row was made from column first on, so source[0] belongs to that column. The
        // struct lives only for this iteration, which is enough because the call below hands it to
        // merge_in_place.
        merging_row row{paint_region_row(y), first, keep, one_colour ? nullptr : source, f.fill_color};
        db->pb_change_in_place(static_cast<short>(y), static_cast<short>(first), static_cast<short>(count),
                               merge_in_place, &row);
    }
    return true;
}

// Scales the source by each pixel's own top byte instead of mixing it with the old colour: 255
// takes the source whole, and 0 gives black.
bool paint_region_by_mask() {
    fill_region_state& f = g_fill_region;
    if (f.region_bits == nullptr) return false;
    std::unique_ptr<uint32_t[]> rows(new (std::nothrow) uint32_t[static_cast<size_t>(f.columns) * 2]);
    if (!rows) return false;
    uint32_t* existing = rows.get();
    uint32_t* source = existing + f.columns;
    paint_open_step(false);
    f.fill_color &= 0x00ffffffu;
    IPictureDatabase* db = paint_target_plane();
    // On the canvas, or when transparency is to be preserved, the pixels go back through the write
    // that leaves the mask out; otherwise the cleared top byte is written along with the colour.
    const bool colour_only =
        paint_target_is_canvas() || general_prefs.u8(prefs_offset::preserve_transparency) != 0;
    paint_each_run([&](int32_t y, int32_t k, int32_t count) {
        if (db == nullptr) return;
        db->pb_get(static_cast<short>(y), static_cast<short>(k), static_cast<short>(count), existing);
        make_fill_source_row(g_paint_bucket.fill_source, y + f.origin_v, k + f.origin_h, count, source);
        for (int32_t i = 0; i < count; ++i) {
            const uint32_t m = existing[i] >> 24;
            // Full strength has its own case because the scaling below rounds down: 255 * 255 *
            // 257 >> 16 is 254, so white would come out slightly dark.
            if (m == 255) {
                existing[i] = source[i] & 0x00ffffffu;
                continue;
            }
            uint32_t out = 0;
            // Multiplying by 257 stretches the top byte from 0..255 to 0..65535, so the shift by
            // 16 nearly divides by 255. A source byte of 255 at strength 128 becomes 127.
            for (int shift = 0; shift <= 16; shift += 8)
                out |= ((((source[i] >> shift) & 0xff) * m * 257u) >> 16) << shift;
            existing[i] = out;
        }
        if (colour_only)
            db->pb_put_nomask(static_cast<short>(y), static_cast<short>(k), static_cast<short>(count),
                              existing);
        else
            db->pb_put(static_cast<short>(y), static_cast<short>(k), static_cast<short>(count), existing);
    });
    return true;
}
