/*
 * Traces the edge of a selection mask into a list of line segments in 16.16 picture coordinates.
 * rebuild_outline_from_mask reads the mask row by row and gives each square of four neighbouring
 * pixels to the tracer, whose segments reach the list through add_outline_segment. The nodes come
 * from blocks owned by the current canvas, which keeps one list of blocks and one of free nodes,
 * so a canvas must be current while its outline is built or released. When memory runs out, all
 * blocks are freed, and with them every segment traced so far.
 */
#include "Selections/selection_outline.h"

#include <emmintrin.h>

#include <algorithm>
#include <memory>
#include <new>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Controls/progress_display.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/selection_marquee.h"
#include "Selections/selection_state.h"

namespace {

constexpr int16_t kOutOfMemory = 11;
constexpr int16_t kTracingMessage = 295;
// Bytes below this are inside. The vector code tests the top bit of each byte instead, which is
// the same question only for 128.
constexpr uint8_t kInsideBelow = 128;
constexpr int32_t kOne = 0x10000, kHalf = 0x8000;

// Both links null is a head that is still zero-filled; an initialised empty list points to itself
// instead.
bool never_initialised(const list_node* head) {
    return head->next == nullptr && head->prev == nullptr;
}

void ensure_list(list_node* head) {
    if (head->next == nullptr || head->prev == nullptr) list_init(head);
}

list_node* node(outline_segment* s) {
    return as_node(s);
}

void free_block(canvas* c, outline_node_block* block) {
    // A node may be in the outline or in the free list; either way it must be unlinked before its
    // memory goes. Null links mean it is in neither.
    for (outline_segment& s : block->nodes)
        if (s.next != nullptr) list_remove(node(&s));
    list_remove(as_node(block));
    free_ptr(reinterpret_cast<Ptr>(block));
    (void)c;
}

bool add_block(canvas* c) {
    if (!RIP_instance().GetTileManager().memory_prep(sizeof(outline_node_block))) return false;
    auto* block = reinterpret_cast<outline_node_block*>(alloc_ptr_clear(sizeof(outline_node_block)));
    if (block == nullptr) return false;
    ensure_list(&c->outline_node_blocks);
    ensure_list(&c->outline_free_nodes);
    // Inserting after the head's prev appends at the tail, here and in the other lists of this
    // file.
    list_insert_after(c->outline_node_blocks.prev, as_node(block));
    for (outline_segment& s : block->nodes) {
        // The way back from a node to its block, needed to keep the count of nodes in use. The
        // cleared allocation starts that count at 0.
        s.block = block;
        list_insert_after(c->outline_free_nodes.prev, node(&s));
    }
    return true;
}

// One row of top bytes with an outside pixel on either side: index 0 is column left - 1.
struct mask_row {
    std::unique_ptr<uint8_t[]> bytes;
    // The index is shifted by one against the area's columns, so i may run from 0 to the column
    // count + 1.
    bool inside(int32_t i) const { return bytes[static_cast<size_t>(i)] < kInsideBelow; }
};

struct tracer {
    list_node* head;
    int32_t left;
    // Set once a segment cannot be stored; from then on no more are added and the row loop stops.
    bool failed = false;

    // The cell whose bottom-right pixel is column x of the lower row; its origin is (x - 0.5, y - 0.5).
    void cell(const mask_row& above, const mask_row& below, int32_t x, int32_t y) {
        const int32_t i = x - left + 1;
        // One bit for each pixel inside: 8 upper left, 4 upper right, 2 lower left, 1 lower right.
        const int code = (above.inside(i - 1) ? 8 : 0) | (above.inside(i) ? 4 : 0) |
                         (below.inside(i - 1) ? 2 : 0) | (below.inside(i) ? 1 : 0);
        if (code == 0 || code == 15) return;
        const int32_t cx = x * kOne, cy = y * kOne; // the centre: a pixel corner
        const int32_t l = cx - kHalf, r = cx + kHalf, t = cy - kHalf, b = cy + kHalf;
        auto seg = [&](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
            if (!failed && !add_outline_segment(x1, y1, x2, y2, head)) failed = true;
        };
        // A code and its complement, 15 minus it, have the same edge and share a case. Code 1,
        // with just the lower right pixel inside, runs from the centre to the right and from the
        // centre down.
        switch (code) {
        case 1:
        case 14:
            seg(cx, cy, r, cy);
            seg(cx, cy, cx, b);
            break;
        case 2:
        case 13:
            seg(l, cy, cx, cy);
            seg(cx, cy, cx, b);
            break;
        case 3:
        case 12:
            seg(l, cy, r, cy);
            break;
        case 4:
        case 11:
            seg(cx, t, cx, cy);
            seg(cx, cy, r, cy);
            break;
        case 5:
        case 10:
            seg(cx, t, cx, b);
            break;
        case 6:
        case 9:
            // The two inside pixels touch only at the corner, so both edges are drawn right
            // through and cross there.
            seg(cx, t, cx, b);
            seg(l, cy, r, cy);
            break;
        case 7:
        case 8:
            seg(cx, t, cx, cy);
            seg(l, cy, cx, cy);
            break;
        default:
            break;
        }
    }
};

} // namespace

void init_span_blocks(canvas* c) {
    if (c == nullptr) return;
    list_init(&c->outline_node_blocks);
    list_init(&c->outline_free_nodes);
}

bool free_span_blocks(canvas* c) {
    if (c == nullptr) return false;
    // Heads that are still zero-filled have nothing to walk; they are just made into empty lists
    // below.
    if (!never_initialised(&c->outline_node_blocks)) {
        ensure_list(&c->outline_node_blocks);
        while (!list_is_empty(&c->outline_node_blocks))
            free_block(c, reinterpret_cast<outline_node_block*>(c->outline_node_blocks.next));
    }
    init_span_blocks(c);
    // Every node lived in a block, so the outline list is empty now.
    if (!never_initialised(&c->selection_outline)) list_init(&c->selection_outline);
    return true;
}

outline_segment* alloc_outline_node() {
    canvas* c = current_canvas;
    if (c == nullptr) return nullptr;
    ensure_list(&c->outline_free_nodes);
    // A block is added only when the free list has run out. If that fails, the whole pool goes, so
    // a caller that gets null must not touch segments it was given before.
    if (list_is_empty(&c->outline_free_nodes) && !add_block(c)) {
        free_span_blocks(c);
        report_error(kOutOfMemory);
        return nullptr;
    }
    auto* s = reinterpret_cast<outline_segment*>(c->outline_free_nodes.next);
    list_remove(node(s));
    // Null links mark the node as being in no list until the caller inserts it.
    s->next = s->prev = nullptr;
    ++s->block->used;
    return s;
}

void free_outline_node(outline_segment* s) {
    if (s == nullptr) return;
    canvas* c = current_canvas;
    if (s->next != nullptr) list_remove(node(s));
    outline_node_block* block = s->block;
    // The count falls when a node is returned; at 0 the whole block can go.
    if (block->used > 0) --block->used;
    if (c == nullptr) return;
    ensure_list(&c->outline_free_nodes);
    list_insert_after(c->outline_free_nodes.prev, node(s));
    // Comes after the node is back in the free list, because free_block unlinks every node whose
    // next is set and needs those links to be valid.
    if (block->used == 0) free_block(c, block);
}

void release_outline(list_node* head) {
    if (head == nullptr) return;
    // A zero-filled head cannot be walked, so it is only made into an empty list.
    if (never_initialised(head)) {
        list_init(head);
        return;
    }
    while (!list_is_empty(head))
        free_outline_node(reinterpret_cast<outline_segment*>(head->next));
}

bool add_outline_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2, list_node* head) {
    ensure_list(head);
    // A horizontal segment that starts where the last one ended just lengthens it. An edge over
    // the cells of columns 5 and 6 arrives as 4.5 to 5.5 and 5.5 to 6.5, and is kept as one
    // segment from 4.5 to 6.5. Only the list's last segment is looked at, and vertical ones are
    // never joined.
    if (!list_is_empty(head) && y1 == y2) {
        auto* last = reinterpret_cast<outline_segment*>(head->prev);
        if (last->y1 == last->y2 && last->y2 == y1 && last->x2 == x1) {
            last->x2 = x2;
            return true;
        }
    }
    outline_segment* s = alloc_outline_node();
    if (s == nullptr) return false;
    s->x1 = x1, s->y1 = y1, s->x2 = x2, s->y2 = y2;
    list_insert_after(head->prev, node(s));
    return true;
}

Rect rebuild_outline_from_mask(const picture_database& plane, const Rect& area, list_node* head,
                               const outline_row_hint* hint) {
    const Rect none{0, 0, 0, 0};
    IPictureDatabase* db = slot_database(plane);
    const int32_t left = area.left, right = area.right, top = area.top, bottom = area.bottom;
    // Segments are appended to whatever head already holds; this function does not empty it.
    if (db == nullptr || head == nullptr || left >= right || top >= bottom) return none;
    const auto columns = static_cast<size_t>(right - left);
    // Two byte rows with an outside column on each side, and one pixel row to read into.
    mask_row above{std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[columns + 2])};
    mask_row below{std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[columns + 2])};
    std::unique_ptr<uint32_t[]> pixels(new (std::nothrow) uint32_t[columns]);
    if (!above.bytes || !below.bytes || !pixels) return none;
    std::fill_n(above.bytes.get(), columns + 2, uint8_t{0xff});
    std::fill_n(below.bytes.get(), columns + 2, uint8_t{0xff});

    Str255 message{};
    get_indexed_pstring(message, kMessageList, kTracingMessage);
    start_progress(message);
    tracer trace{head, left};
    // Hints count only when they were made for exactly these columns, since a row called inside or
    // outside says nothing about a wider one.
    const bool hinted =
        hint != nullptr && hint->kinds != nullptr && hint->left == left && hint->right == right;
    const auto kind_of = [&](int32_t y) {
        return hinted && y >= hint->top && y < hint->top + hint->count ? hint->kinds[y - hint->top]
                                                                       : uint8_t{outline_row_unknown};
    };
    // The bounds start inverted, so a top not above the bottom at the end means that no pixel was
    // found.
    int32_t found_top = bottom, found_left = right, found_bottom = top, found_right = left;
    // Whether the row above and the row below are all inside or all outside (the rows beyond the area
    // are outside).
    bool above_inside = false, above_outside = true, below_inside = false, below_outside = true;
    // Row y of the mask into below; the previous row moves up.
    for (int32_t y = top; y <= bottom && !trace.failed; ++y) {
        // Only the pointers change places. The outside columns at both ends keep their 0xff,
        // because the rows are filled from index 1 to the column count.
        std::swap(above.bytes, below.bytes);
        above_inside = below_inside, above_outside = below_outside;
        below_inside = false, below_outside = true;
        if (const uint8_t kind = y < bottom ? kind_of(y) : uint8_t{outline_row_unknown};
            kind != outline_row_unknown) {
            // Only which side each byte lies on matters to the trace, and the bounds follow from the kind.
            const bool inside = kind == outline_row_inside;
            std::fill_n(below.bytes.get() + 1, columns, uint8_t{inside ? uint8_t{0} : uint8_t{0xff}});
            below_inside = inside;
            below_outside = !inside;
            if (inside) {
                found_top = std::min(found_top, y), found_bottom = std::max(found_bottom, y + 1);
                found_left = std::min(found_left, left);
                found_right = std::max(found_right, right);
            }
        } else if (y < bottom) {
            uint32_t any_outside = 0;
            bool all_outside = true;
            db->pb_get(static_cast<short>(y), static_cast<short>(left), static_cast<short>(columns),
                       pixels.get());
            // The top bytes, sixteen at a time; the first and last below 255 bound what the row holds.
            size_t first = columns, last = 0, i = 0;
            const __m128i all = _mm_set1_epi8(static_cast<char>(0xff));
            for (; i + 16 <= columns; i += 16) {
                const auto* from = reinterpret_cast<const __m128i*>(pixels.get() + i);
                const auto tops = [](__m128i p) { return _mm_srli_epi32(p, 24); };
                // Each top byte is shifted down to 0..255, so the two saturating packs narrow it
                // without changing a value or the order.
                const __m128i words =
                    _mm_packs_epi32(tops(_mm_loadu_si128(from)), tops(_mm_loadu_si128(from + 1)));
                const __m128i more =
                    _mm_packs_epi32(tops(_mm_loadu_si128(from + 2)), tops(_mm_loadu_si128(from + 3)));
                const __m128i bytes = _mm_packus_epi16(words, more);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(below.bytes.get() + i + 1), bytes);
                // Collects the top bit of each byte: set means 128 or more, which is outside.
                const auto outside = static_cast<uint32_t>(_mm_movemask_epi8(bytes));
                any_outside |= outside;
                all_outside = all_outside && outside == 0xffff;
                // One bit for each byte that is not 255, that is, for each pixel selected at least
                // a little.
                const auto held =
                    static_cast<uint32_t>(~_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, all)) & 0xffff);
                if (held == 0) continue;
                first = std::min(first, i + static_cast<size_t>(__builtin_ctz(held)));
                // 31 minus the leading zeros is the highest set bit: held = 0x0008 has 28 of them,
                // which gives i + 3. Blocks come in rising order, so the latest one wins.
                last = i + 31 - static_cast<size_t>(__builtin_clz(held));
            }
            // The columns left over when fewer than sixteen remain, judged by the same two limits.
            for (; i < columns; ++i) {
                const auto m = static_cast<uint8_t>(pixels[i] >> 24);
                below.bytes[i + 1] = m;
                if (m >= kInsideBelow)
                    any_outside = 1;
                else
                    all_outside = false;
                if (m == 0xff) continue;
                first = std::min(first, i);
                last = i;
            }
            below_inside = any_outside == 0;
            below_outside = all_outside;
            // The bounds take in every byte below 255 while the trace follows 128, so they can
            // reach beyond the line: a pixel of 200 widens them but gets no outline.
            if (first < columns) {
                found_top = std::min(found_top, y), found_bottom = std::max(found_bottom, y + 1);
                found_left = std::min(found_left, left + static_cast<int32_t>(first));
                found_right = std::max(found_right, left + static_cast<int32_t>(last) + 1);
            }
        } else {
            // The pass at y == bottom reads no mask; its outside row closes the edges of shapes
            // that reach the last row.
            std::fill_n(below.bytes.get(), columns + 2, uint8_t{0xff});
        }
        // Cells whose four pixels are all inside or all outside add nothing: where sixteen bytes of both
        // rows share one side, the fifteen cells over them are passed at once.
        const auto cells = static_cast<int32_t>(columns) + 2;
        // Two rows all of one side meet the outside columns alone: only the first and last cells add.
        if ((above_inside && below_inside) || (above_outside && below_outside)) {
            // Over two inside rows these cells have codes 5 and 10, the vertical edges at the
            // area's sides; over two outside rows both are code 0 and add nothing.
            trace.cell(above, below, left, y);
            if (!trace.failed) trace.cell(above, below, right, y);
            set_progress_fraction(double(y - top + 1) / double(bottom - top + 1), false);
            continue;
        }
        for (int32_t x = left; x <= right && !trace.failed;) {
            const int32_t i = x - left + 1;
            // The loads cover bytes i - 1 to i + 14, and this test keeps the last of them within
            // the row.
            if (i + 15 <= cells) {
                const int outside_above = _mm_movemask_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(above.bytes.get() + i - 1)));
                const int outside_below = _mm_movemask_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(below.bytes.get() + i - 1)));
                if (outside_above == outside_below && (outside_above == 0 || outside_above == 0xffff)) {
                    x += 15;
                    continue;
                }
            }
            trace.cell(above, below, x, y);
            ++x;
        }
        set_progress_fraction(double(y - top + 1) / double(bottom - top + 1), false);
    }
    // No return lies between start_progress and here, so the display is closed after a failure
    // too.
    close_progress();
    // A failed trace and a mask with nothing selected both give the empty rectangle.
    if (trace.failed || found_top >= found_bottom) return none;
    return Rect{static_cast<int16_t>(found_top), static_cast<int16_t>(found_left),
                static_cast<int16_t>(found_bottom), static_cast<int16_t>(found_right)};
}

void offset_outline(canvas* c, int16_t dx, int16_t dy) {
    if (c == nullptr || never_initialised(&c->selection_outline) || list_is_empty(&c->selection_outline))
        return;
    for (list_node* n = c->selection_outline.next; n != &c->selection_outline; n = n->next) {
        auto* s = reinterpret_cast<outline_segment*>(n);
        // Whole pixels become 16.16 units: dx = 3 adds 0x30000.
        s->x1 += dx * kOne, s->x2 += dx * kOne;
        s->y1 += dy * kOne, s->y2 += dy * kOne;
    }
    // The rasterised outline still shows the old place, so the next step of the ants has to
    // rebuild it.
    marquee_valid = 0;
}
