/*
 * Draws the moving outline of the current canvas's selection. animate_marquee drives it: it limits
 * the rate, has prepare_marquee rebuild the bitmaps when they are marked stale or the clip has
 * changed, and passes them to draw_marquee_strips. The bitmaps, the phase and the time of the last
 * step are shared by the whole process, so they serve one window at a time. Code that changes the
 * outline must clear marquee_valid, or the old bitmap goes on being drawn.
 */
#include "Selections/selection_marquee.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Base/current_document.h"
#include "Controls/progress_display.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Selections/selection_outline.h"
#include "Selections/selection_state.h"

uint8_t marquee_valid = 0;
uint16_t marquee_phase = 0;
const uint32_t marquee_pattern[8] = {0xf0f0f0f0, 0xe1e1e1e1, 0xc3c3c3c3, 0x87878787,
                                     0x0f0f0f0f, 0x1e1e1e1e, 0x3c3c3c3c, 0x78787878};
const uint32_t marquee_step_pattern[8] = {0x11111111, 0x22222222, 0x44444444, 0x88888888,
                                          0x11111111, 0x22222222, 0x44444444, 0x88888888};

namespace {

constexpr int32_t kStripRows = 40;
constexpr uint32_t kStepTicks = 4;
constexpr int32_t kSegmentsPerProgress = 256;
// White is what the outline is cleared to, black the ink the pattern inverts it with.
constexpr uint32_t kWhite = 0x00ffffff, kBlack = 0;

marquee_bitmap outline_bits{};
int32_t outline_bytes = 0;
marquee_bitmap strip_bits{};
int32_t strip_bytes = 0;
// animate_marquee stores 1 when the clock itself reads 0, so that 0 keeps its meaning.
uint32_t last_step_ticks = 0; // 0: never

int32_t width_of(const Rect& r) {
    return r.right - r.left;
}
int32_t height_of(const Rect& r) {
    return r.bottom - r.top;
}

void free_bitmap(marquee_bitmap* b, int32_t* bytes) {
    free_ptr(reinterpret_cast<Ptr>(b->bits));
    *b = marquee_bitmap{};
    *bytes = 0;
}

// Keeps the bitmap when it already has the rectangle's size (moving it there), else makes it anew;
// false when it cannot be had.
bool fit_bitmap(marquee_bitmap* b, int32_t* bytes, const Rect& r) {
    // A bitmap kept for its size still holds the old bits, which is why prepare_marquee clears it
    // after each fit.
    if (*bytes > 0 && width_of(b->bounds) == width_of(r) && height_of(b->bounds) == height_of(r)) {
        b->bounds = r;
        return true;
    }
    // The record is emptied first because init_marquee_bitmap leaves it untouched when it fails;
    // the caller then finds null bits and a size of 0.
    free_bitmap(b, bytes);
    *bytes = init_marquee_bitmap(b, r);
    return *bytes > 0;
}

void set_bit(marquee_bitmap* b, int32_t row, int32_t column) {
    // This test is what clips the outline: segments may run beyond the bitmap, and their outer
    // pixels are dropped here one by one.
    if (row < 0 || column < 0 || row >= height_of(b->bounds) || column >= width_of(b->bounds)) return;
    // Column 10 lies in byte 1 of its row, at bit 0x80 >> 2 = 0x20.
    b->bits[static_cast<size_t>(row) * b->row_bytes + static_cast<size_t>(column >> 3)] |=
        static_cast<uint8_t>(0x80u >> (column & 7));
}

// Makes no range test, unlike set_bit; callers keep row and column within the bitmap.
bool bit_set(const marquee_bitmap* b, int32_t row, int32_t column) {
    return (b->bits[static_cast<size_t>(row) * b->row_bytes + static_cast<size_t>(column >> 3)] &
            (0x80u >> (column & 7))) != 0;
}

// One segment, its ends relative to the bitmap.
void draw_segment(marquee_bitmap* b, int32_t c0, int32_t r0, int32_t c1, int32_t r1) {
    const int32_t dc = std::abs(c1 - c0), dr = std::abs(r1 - r0);
    if (dc == 0 && dr == 0) {
        set_bit(b, r0, c0);
    } else if (r0 == r1) {
        for (int32_t c = std::min(c0, c1); c <= std::max(c0, c1); ++c)
            set_bit(b, r0, c);
    } else if (c0 == c1) {
        for (int32_t r = std::min(r0, r1); r <= std::max(r0, r1); ++r)
            set_bit(b, r, c0);
    } else if (dc <= 1 && dr <= 1) {
        // The ends touch diagonally, so the two of them are the whole line and no slope is needed.
        set_bit(b, r0, c0);
        set_bit(b, r1, c1);
    } else if (dr < dc) {
        // Both coordinates swap together, so the loop can count columns upwards while the line
        // stays the same.
        if (c1 < c0) std::swap(c0, c1), std::swap(r0, r1);
        // The slope is 16.16 fixed point, and adding 0x8000 rounds to the nearest row. From column
        // 0, row 0 to column 4, row 2 it is 0x8000, and the rows drawn are 0, 1, 1, 2, 2.
        const Fixed ratio = fixed_ratio(static_cast<int16_t>(r1 - r0), static_cast<int16_t>(dc));
        for (int32_t i = 0; i <= dc; ++i)
            set_bit(b, r0 + static_cast<int32_t>((int64_t{i} * ratio + 0x8000) >> 16), c0 + i);
    } else {
        // A steep or exactly diagonal line steps by rows instead, so that no row is left without a
        // pixel.
        if (r1 < r0) std::swap(c0, c1), std::swap(r0, r1);
        const Fixed ratio = fixed_ratio(static_cast<int16_t>(c1 - c0), static_cast<int16_t>(dr));
        for (int32_t i = 0; i <= dr; ++i)
            set_bit(b, r0 + i, c0 + static_cast<int32_t>((int64_t{i} * ratio + 0x8000) >> 16));
    }
}

} // namespace

const marquee_bitmap& marquee_outline_bitmap() {
    return outline_bits;
}

int32_t init_marquee_bitmap(marquee_bitmap* bitmap, const Rect& bounds) {
    const int32_t width = std::max(0, width_of(bounds)), height = std::max(0, height_of(bounds));
    // Rounds up to whole 32-bit words: 32 pixels take 4 bytes, 33 take 8.
    const int32_t row_bytes = (width + 31) / 32 * 4;
    const int32_t size = row_bytes * height;
    // An empty or inverted rectangle has a size of 0 and is refused like a failed allocation, with
    // the record unchanged.
    if (size <= 0) return 0;
    auto* bits = reinterpret_cast<uint8_t*>(alloc_ptr_clear(size));
    if (bits == nullptr) return 0;
    *bitmap = marquee_bitmap{bits, static_cast<uint16_t>(row_bytes), bounds};
    return size;
}

void clear_marquee_bitmap(marquee_bitmap* bitmap) {
    if (bitmap == nullptr || bitmap->bits == nullptr) return;
    std::memset(bitmap->bits, 0,
                static_cast<size_t>(bitmap->row_bytes) * std::max(0, height_of(bitmap->bounds)));
}

void rasterise_outline(canvas* c, const list_node* segments) {
    if (c == nullptr || segments == nullptr || segments->next == nullptr || outline_bits.bits == nullptr)
        return;
    const uint32_t total = list_count(segments);
    if (total == 0) return;
    unsigned char title[64];
    set_pstring(title, "Computing Selection Marquee", sizeof title);
    start_progress(title);
    uint32_t done = 0;
    for (const list_node* n = segments->next; n != segments; n = n->next) {
        // The cast relies on a segment beginning with its list links.
        const auto* s = reinterpret_cast<const outline_segment*>(n);
        const Point a = map_picture_to_window(c, FixedPoint{s->x1, s->y1});
        const Point b = map_picture_to_window(c, FixedPoint{s->x2, s->y2});
        // Window coordinates become bitmap coordinates by taking off the clip's corner.
        draw_segment(&outline_bits, a.h - outline_bits.bounds.left, a.v - outline_bits.bounds.top,
                     b.h - outline_bits.bounds.left, b.v - outline_bits.bounds.top);
        if (++done % kSegmentsPerProgress == 0) set_progress_fraction(double(done) / total, false);
    }
    close_progress();
}

void prepare_marquee(const Rect& clip) {
    // Cleared before anything can fail, so that an early return leaves the bitmaps marked stale
    // and the next step that gets this far tries again.
    marquee_valid = 0;
    if (!fit_bitmap(&outline_bits, &outline_bytes, clip)) return;
    clear_marquee_bitmap(&outline_bits);
    const Rect strip{0, 0, static_cast<int16_t>(kStripRows), static_cast<int16_t>(width_of(clip))};
    if (!fit_bitmap(&strip_bits, &strip_bytes, strip)) return;
    clear_marquee_bitmap(&strip_bits);
    canvas* c = current_canvas;
    if (c != nullptr) rasterise_outline(c, &c->selection_outline);
    marquee_valid = 1;
}

void draw_marquee_strips(marquee_bitmap* strip, const marquee_bitmap* outline, layer_port* port,
                         const Rect& clip, bool step) {
    if (strip == nullptr || outline == nullptr || strip->bits == nullptr || outline->bits == nullptr ||
        port == nullptr)
        return;
    const int32_t columns = width_of(outline->bounds);
    // The strip is indexed with the outline's columns and row bytes, so it must be at least as
    // wide; it must also hold kStripRows rows, the most a band can have.
    if (columns <= 0 || width_of(strip->bounds) < columns) return;
    const uint32_t* pattern = step ? marquee_step_pattern : marquee_pattern;
    std::vector<uint32_t> pixels;
    std::vector<uint8_t> mask;
    saved_port keep;
    set_port(port);
    for (int32_t band = clip.top; band < clip.bottom; band += kStripRows) {
        const int32_t top = std::max<int32_t>(band, outline->bounds.top);
        const int32_t bottom =
            std::min<int32_t>({band + kStripRows, clip.bottom, static_cast<int32_t>(outline->bounds.bottom)});
        if (top >= bottom) continue;
        const int32_t rows = bottom - top;
        bool any = false;
        for (int32_t r = 0; r < rows; ++r) {
            const int32_t source = top + r - outline->bounds.top;
            // The stripe is chosen by window row, not by row within the band, so it runs on
            // unbroken from one band to the next. The unsigned cast keeps the index in 0..7 for
            // rows above the window too: row -1 gives 7.
            const uint32_t word = pattern[static_cast<uint32_t>(top + r + marquee_phase) % 8];
            for (int32_t i = 0; i < outline->row_bytes; ++i) {
                const uint8_t o = outline->bits[static_cast<size_t>(source) * outline->row_bytes + i];
                const auto p = static_cast<uint8_t>(word >> (24 - 8 * (i & 3)));
                strip->bits[static_cast<size_t>(r) * strip->row_bytes + i] = static_cast<uint8_t>(o & p);
                // Judged by the outline and not by the masked result, because a full draw must
                // also whiten outline pixels where the pattern has no ink.
                any = any || o != 0;
            }
        }
        // A band without outline pixels costs no drawing call.
        if (!any) continue;
        const size_t count = static_cast<size_t>(rows) * static_cast<size_t>(columns);
        if (!step) {
            // Outline pixels cleared to the back colour.
            pixels.assign(count, kWhite);
            // 255 leaves the port's pixel alone and 0 lets the white through, so the picture
            // around the line is untouched.
            mask.assign(count, 255);
            for (int32_t r = 0; r < rows; ++r)
                for (int32_t x = 0; x < columns; ++x)
                    if (bit_set(outline, top + r - outline->bounds.top, x))
                        mask[static_cast<size_t>(r) * columns + x] = 0;
            copy_masked_pixels_to_port(pixels.data(), mask.data(), static_cast<int16_t>(rows),
                                       static_cast<int16_t>(columns), outline->bounds.left,
                                       static_cast<int16_t>(top));
        }
        pixels.assign(count, kWhite);
        for (int32_t r = 0; r < rows; ++r)
            for (int32_t x = 0; x < columns; ++x)
                if (bit_set(strip, r, x)) pixels[static_cast<size_t>(r) * columns + x] = kBlack;
        // In a full draw this lands on the white just laid down; in a step it lands on the stripe
        // already in the window and flips just the pixels that differ in the next phase.
        xor_pixels_to_port(pixels.data(), static_cast<int16_t>(rows), static_cast<int16_t>(columns),
                           outline->bounds.left, static_cast<int16_t>(top));
    }
}

bool animate_marquee(bool incremental, const Rect& view_area) {
    canvas* c = current_canvas;
    if (c == nullptr) return false;
    const uint32_t now = get_ticks();
    if (last_step_ticks != 0 && ticks_between(last_step_ticks, now) < static_cast<int32_t>(kStepTicks))
        return false;
    // The time is taken before the tests below, so a call that then draws nothing still uses up
    // the interval.
    last_step_ticks = now != 0 ? now : 1;
    auto* window = static_cast<layer_window*>(c->window);
    if (window == nullptr) return false;
    const Rect clip = view_area;
    if (!c->selection_active || !c->marquee_visible || clip.top >= clip.bottom || clip.left >= clip.right)
        return false;
    saved_port keep;
    set_port(window);
    bool stepped = false, drawn = false;
    {
        // This scope closes before keep does, so the clip is restored while the window is still
        // the current port.
        saved_clip restore;
        set_clip_rect(&clip);
        const marquee_bitmap& o = outline_bits;
        // The bitmap is tied to the clip's position as well as its size; after a scroll or resize
        // of the view it no longer lines up.
        const bool fits = o.bits != nullptr && o.bounds.top == clip.top && o.bounds.left == clip.left &&
                          o.bounds.bottom == clip.bottom && o.bounds.right == clip.right;
        if (!marquee_valid || !fits) {
            prepare_marquee(clip);
            drawn = marquee_valid != 0;
            // A rebuilt outline is drawn in full, since a step would exclusive-or against a stripe
            // that may not be there.
            if (drawn) draw_marquee_strips(&strip_bits, &outline_bits, window, clip, false);
        } else {
            draw_marquee_strips(&strip_bits, &outline_bits, window, clip, incremental);
            drawn = true;
            stepped = incremental;
        }
    }
    // The phase moves on only after a step has been laid, because the step pattern is chosen by
    // the phase still showing. A full draw leaves the phase as it is, so the next step starts from
    // what is on the window. Phase 7 is followed by 0.
    if (stepped) marquee_phase = static_cast<uint16_t>((marquee_phase + 1) % 8);
    return drawn;
}
