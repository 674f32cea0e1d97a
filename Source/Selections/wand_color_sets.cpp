/*
 * Sorts colours into a grid of 64 red, 64 green and 32 blue cells and works out how strongly each
 * cell belongs to the wand's selection. Marked colours set bits in the sample set;
 * build_wand_membership widens them by the radii, gives the reached cells 255 in the byte-mode
 * membership set and lets the values fall off around them by the feather decays. The lookups
 * rebuild that set only while membership_current is false or the set is missing, so a change to
 * the sample, radii or decays must clear the flag. init_wand_quantizers has to fill the cell
 * tables before pixels are looked up.
 */
#include "Selections/wand_color_sets.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>


wand_sets g_wand_sets;
magic_wand_state g_wand;
uint8_t wand_red_cell[256], wand_green_cell[256], wand_blue_cell[256];

namespace {

constexpr int32_t kRedCells = 64, kGreenCells = 64, kBlueCells = 32;
constexpr int32_t kBitRowBytes = kRedCells / 8; // one red row of a bit-mode set

bool bit_of(const uint8_t* row, int32_t i) {
    // Cell 0 is the top bit of byte 0; i = 10 is mask 0x20 of byte 1.
    return (row[i >> 3] & (0x80 >> (i & 7))) != 0;
}

void set_bit_of(uint8_t* row, int32_t i, bool on) {
    if (on)
        row[i >> 3] = static_cast<uint8_t>(row[i >> 3] | (0x80 >> (i & 7)));
    else
        row[i >> 3] = static_cast<uint8_t>(row[i >> 3] & ~(0x80 >> (i & 7)));
}

// Widens along red: a row of 64 cells is cyclic, so it is the OR of the row rotated by every k in -r..r.
void widen_red(const uint8_t* from, uint8_t* to, int32_t r) {
    uint8_t scratch[kBitRowBytes], turned[kBitRowBytes];
    for (int32_t row = 0; row < kGreenCells * kBlueCells; ++row) {
        const uint8_t* s = from + row * kBitRowBytes;
        uint8_t* d = to + row * kBitRowBytes;
        std::memcpy(d, s, kBitRowBytes);
        bool any = false;
        for (int32_t i = 0; i < kBitRowBytes; ++i)
            any = any || s[i] != 0;
        // The copy above already left an empty row correct, and this skips the costly bit-by-bit
        // rotations.
        if (!any) continue;
        // The copy above stands for k = 0. With r = 1, a bit at cell 63 also sets cells 62 and 0.
        for (int32_t k = 1; k <= r; ++k) {
            rotate_bit_row(s, turned, scratch, kBitRowBytes, k);
            or_bytes(turned, d, kBitRowBytes);
            rotate_bit_row(s, turned, scratch, kBitRowBytes, -k);
            or_bytes(turned, d, kBitRowBytes);
        }
    }
}

// Widens along an axis whose ends stop the box: a line holds n cells of `block` bytes, `stride` apart, and
// `outer_count` such lines lie `outer_stride` apart (green: one line of 64 planes; blue: 32 rows in each of
// the 64 planes). A cell of a bit-mode set is a bit, so a block carries every red cell of its rows.
void widen_bounded(const uint8_t* from, uint8_t* to, int32_t k, int32_t n, int32_t stride, int32_t block,
                   int32_t outer_count, int32_t outer_stride) {
    for (int32_t o = 0; o < outer_count; ++o) {
        const uint8_t* base_from = from + o * outer_stride;
        uint8_t* base_to = to + o * outer_stride;
        for (int32_t i = 0; i < n; ++i) {
            uint8_t* d = base_to + i * stride;
            std::memset(d, 0, static_cast<size_t>(block));
            // The range is cut off at the ends: cell 1 with k = 2 takes cells 0 to 3. The source
            // is still read after earlier cells are written, so the two buffers must not overlap.
            for (int32_t j = std::max(0, i - k); j <= std::min(n - 1, i + k); ++j)
                or_bytes(base_from + j * stride, d, block);
        }
    }
}

// Forward then backward: every cell becomes the largest of (value - d x distance) over its line.
void spread_decay_line(uint8_t* cells, int32_t n, int32_t step, int32_t d) {
    int32_t carried = cells[0];
    for (int32_t i = 1; i < n; ++i) {
        uint8_t& c = cells[i * step];
        carried = std::max(0, carried - d);
        if (c < carried)
            c = static_cast<uint8_t>(carried);
        else
            carried = c;
    }
    carried = cells[(n - 1) * step];
    for (int32_t i = n - 2; i >= 0; --i) {
        uint8_t& c = cells[i * step];
        carried = std::max(0, carried - d);
        if (c < carried)
            c = static_cast<uint8_t>(carried);
        else
            carried = c;
    }
}

// Lines of an axis in a byte-mode set: the axis's cell step and the two other axes' steps and counts.
struct axis_lines {
    int32_t n, step;
    int32_t outer_n, outer_step, inner_n, inner_step;
};
// Red runs fastest, then blue, then green, so a cell's index is red + 64 x blue + 2048 x green;
// red 5, green 1, blue 2 is cell 2181.
constexpr axis_lines kAxisLines[3] = {
    {kRedCells, 1, kGreenCells, kRedCells * kBlueCells, kBlueCells, kRedCells},      // red
    {kGreenCells, kRedCells * kBlueCells, kBlueCells, kRedCells, kRedCells, 1},      // green
    {kBlueCells, kRedCells, kGreenCells, kRedCells * kBlueCells, kRedCells, 1},      // blue
};

template <typename F> void for_each_line(uint8_t* cells, const axis_lines& a, F&& line) {
    for (int32_t o = 0; o < a.outer_n; ++o)
        for (int32_t i = 0; i < a.inner_n; ++i)
            line(cells + o * a.outer_step + i * a.inner_step, a.n, a.step);
}

// The integer mean of the 7 cells centred on each cell, the ends repeated 3 times.
void box_blur_line(uint8_t* cells, int32_t n, int32_t step, uint8_t* scratch) {
    // The scratch line needs n + 6 bytes. The sums read from it alone, so writing the results into
    // the cells cannot disturb later means.
    for (int32_t i = 0; i < 3; ++i) {
        scratch[i] = cells[0];
        scratch[n + 3 + i] = cells[(n - 1) * step];
    }
    for (int32_t i = 0; i < n; ++i)
        scratch[i + 3] = cells[i * step];
    int32_t sum = 0;
    for (int32_t i = 0; i < 7; ++i)
        sum += scratch[i];
    for (int32_t i = 0; i < n; ++i) {
        cells[i * step] = static_cast<uint8_t>(sum / 7);
        // Slides the window by one: the next cell enters and the oldest leaves. The last cell is
        // left out because scratch[i + 7] would lie past the end.
        if (i + 1 < n) sum += scratch[i + 7] - scratch[i];
    }
}

bool no_feather() {
    // A decay of 255 takes a full cell to 0 one step away, so nothing spreads on that axis.
    return g_magic_wand.thresholds[3] == 255 && g_magic_wand.thresholds[4] == 255 &&
           g_magic_wand.thresholds[5] == 255;
}

} // namespace

void init_wand_quantizers() {
    for (int32_t level = 0; level < 256; ++level) {
        wand_red_cell[level] = static_cast<uint8_t>(level >> 2);
        wand_green_cell[level] = static_cast<uint8_t>(level >> 2);
        wand_blue_cell[level] = static_cast<uint8_t>(level >> 3);
    }
}

void layout_color_set(wand_color_set* set) {
    // With 6, 6 and 5 bits the cells are 4, 4 and 8 levels wide. A byte-mode set then has rows of
    // 64 bytes, planes of 2048 and 131072 bytes in all; a bit-mode set has 8, 256 and 16384.
    for (int32_t axis = 0; axis < 3; ++axis) {
        set->width[axis] = 1 << (8 - set->bits[axis]);
        set->count[axis] = 1 << set->bits[axis];
    }
    set->row_stride = set->cell_mode == 1 ? set->count[0] / 8 : set->count[0];
    set->plane_stride = set->count[2] * set->row_stride;
    set->cell_total = set->count[0] * set->count[1] * set->count[2];
    set->byte_size = set->cell_mode == 1 ? set->cell_total / 8 : set->cell_total;
}

wand_color_set* new_color_set(bool bit_mode) {
    auto* set = new (std::nothrow) wand_color_set{};
    if (set == nullptr) return nullptr;
    set->kind = 1;
    set->cell_mode = bit_mode ? 1 : 8;
    set->bits[0] = 6;
    set->bits[1] = 6;
    set->bits[2] = 5;
    layout_color_set(set);
    set->cells = static_cast<uint8_t*>(std::calloc(static_cast<size_t>(set->byte_size), 1));
    if (set->cells == nullptr) return free_color_set(set);
    return set;
}

void copy_color_set(const wand_color_set* from, wand_color_set* to) {
    to->kind = from->kind;
    to->seed_h = from->seed_h;
    to->seed_v = from->seed_v;
    std::memcpy(to->radius, from->radius, sizeof to->radius);
    // The layout is not copied, so both sets must share a mode for the bytes to mean the same
    // cells; the smaller size bounds the copy.
    std::memcpy(to->cells, from->cells, static_cast<size_t>(std::min(from->byte_size, to->byte_size)));
}

void clear_color_set(wand_color_set* set) {
    if (set != nullptr && set->cells != nullptr) std::memset(set->cells, 0, static_cast<size_t>(set->byte_size));
}

wand_color_set* free_color_set(wand_color_set* set) {
    if (set != nullptr) {
        std::free(set->cells);
        delete set;
    }
    return nullptr;
}

bool ensure_wand_sets() {
    // A set that exists is kept, so a call after a failed allocation tries only for the missing
    // one.
    if (g_wand_sets.sample == nullptr) g_wand_sets.sample = new_color_set(true);
    if (g_wand_sets.membership == nullptr) g_wand_sets.membership = new_color_set(false);
    return g_wand_sets.sample != nullptr && g_wand_sets.membership != nullptr;
}

uint32_t wand_over_white(uint32_t pixel) {
    const uint32_t t = pixel >> 24;
    if (t == 0) return pixel;
    // The top byte counts from 0 for opaque to 255 for fully transparent, and 257 stretches it to
    // 65535. Each component's distance from white is scaled by the rest: black with a top byte of
    // 128 becomes 128, and with 255 it becomes white.
    const uint32_t a = 0xffffu - t * 257u;
    uint32_t out = pixel & 0xff000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t v = (pixel >> shift) & 0xffu;
        out |= (255u - (((255u - v) * a + 0x8000u) >> 16)) << shift;
    }
    return out;
}

void mark_wand_color(uint32_t pixel) {
    if (!ensure_wand_sets()) return;
    // Must come before the cell is worked out, since blending with white can move the colour to
    // another cell.
    if (g_wand_sets.target_is_layer) pixel = wand_over_white(pixel);
    set_bit_of(g_wand_sets.sample->cells, wand_cell_index(pixel), true);
    g_wand_sets.membership_current = false;
}

void build_wand_membership() {
    if (!ensure_wand_sets()) return;
    wand_color_set* members = g_wand_sets.membership;
    clear_color_set(members);
    // Set before the scratch sets are allocated: if that fails, the empty membership stands until
    // something marks it stale, and lookups do not retry for every pixel.
    g_wand_sets.membership_current = true;
    g_wand_sets.no_feather = no_feather();
    wand_color_set* a = new_color_set(true);
    wand_color_set* b = new_color_set(true);
    if (a == nullptr || b == nullptr) {
        // Without the scratch sets nothing is a member.
        free_color_set(a);
        free_color_set(b);
        return;
    }
    // Widening works on a copy, so the sample keeps only the marked colours and can be widened
    // again with other radii.
    copy_color_set(g_wand_sets.sample, a);
    // Each radius is scaled to its axis by the largest cell count (blue gets half).
    const int32_t* r = g_wand_sets.sample->radius;
    // Radii of 8 become 8, 8 and 4 cells; a blue radius of 1 becomes 0 and skips that pass.
    const int32_t kr = r[0] * kRedCells / 64, kg = r[1] * kGreenCells / 64, kb = r[2] * kBlueCells / 64;
    if (kr > 0) {
        widen_red(a->cells, b->cells, kr);
        // After each pass a holds the latest result, so a skipped axis needs no copy.
        std::swap(a, b);
    }
    if (kg > 0) {
        // Green neighbours are whole planes apart, so the planes form a single line and each block
        // is one plane.
        widen_bounded(a->cells, b->cells, kg, kGreenCells, a->plane_stride, a->plane_stride, 1, 0);
        std::swap(a, b);
    }
    if (kb > 0) {
        widen_bounded(a->cells, b->cells, kb, kBlueCells, a->row_stride, a->row_stride, kGreenCells,
                      a->plane_stride);
        std::swap(a, b);
    }
    // Bit i and byte i are the same colour cell, because both modes order the axes alike.
    for (int32_t i = 0; i < kWandCellTotal; ++i)
        if (bit_of(a->cells, i)) members->cells[i] = 255;
    free_color_set(a);
    free_color_set(b);
    // The axes run one after another on the same cells, so decays add up: a cell one step off in
    // red and one in green loses both.
    for (int32_t axis = 0; axis < 3; ++axis) {
        const int32_t d = g_magic_wand.thresholds[3 + axis];
        if (d > 254) continue;
        for_each_line(members->cells, kAxisLines[axis],
                      [d](uint8_t* line, int32_t n, int32_t step) { spread_decay_line(line, n, step, d); });
    }
}

bool wand_color_in_rebuilt_set(uint32_t colour) {
    if (!g_wand_sets.membership_current || g_wand_sets.membership == nullptr) build_wand_membership();
    // Still null when the sets could not be allocated; no colour is then a member.
    if (g_wand_sets.membership == nullptr) return false;
    return g_wand_sets.membership->cells[wand_cell_index(colour)] != 0;
}

void wand_interpolated_mask_value(uint32_t* pixel) {
    if (!g_wand_sets.membership_current || g_wand_sets.membership == nullptr) build_wand_membership();
    int32_t m = 0;
    if (const wand_color_set* members = g_wand_sets.membership) {
        const uint8_t* cells = members->cells;
        const uint32_t colour = *pixel;
        const int32_t red = (colour >> 16) & 0xff, green = (colour >> 8) & 0xff, blue = colour & 0xff;
        const int32_t rc = wand_red_cell[red], gc = wand_green_cell[green], bc = wand_blue_cell[blue];
        // Without feather the cell's value is taken as it is, since blending with neighbours would
        // soften the hard edge.
        if (no_feather()) {
            m = cells[rc + (bc << 6) + (gc << 11)];
        } else {
            // The colour's place inside its cell as a fraction of 256: red and green step by 64,
            // blue by 32.
            const int32_t fr = (red & 3) << 6, fg = (green & 3) << 6, fb = (blue & 7) << 5;
            // The next red cell wraps from 63 to 0, as in widen_red, while green and blue stay on
            // their last cell.
            const int32_t rc1 = (rc + 1) & (kRedCells - 1);
            const int32_t gcs[2] = {gc, std::min(gc + 1, kGreenCells - 1)};
            const int32_t bcs[2] = {bc, std::min(bc + 1, kBlueCells - 1)};
            int32_t along_blue[2];
            for (int32_t g = 0; g < 2; ++g) {
                int32_t along_red[2];
                for (int32_t bl = 0; bl < 2; ++bl) {
                    const int32_t base = (bcs[bl] << 6) + (gcs[g] << 11);
                    // Values carry 8 fraction bits until the final rounding. Halfway between 255
                    // and 155 in red, 65280 - 12800 = 52480, which ends as 205.
                    const int32_t v0 = cells[base + rc] * 256, v1 = cells[base + rc1] * 256;
                    along_red[bl] = v0 + (((v1 - v0) * fr) >> 8);
                }
                along_blue[g] = along_red[0] + (((along_red[1] - along_red[0]) * fb) >> 8);
            }
            m = (along_blue[0] + (((along_blue[1] - along_blue[0]) * fg) >> 8) + 128) >> 8;
        }
    }
    // A full member gets a top byte of 255 in style 2 and 0 in the others; the colour bytes stay
    // as they are.
    const uint32_t top = g_magic_wand.sel_style == 2 ? static_cast<uint32_t>(m) : 255u - static_cast<uint32_t>(m);
    *pixel = (*pixel & 0x00ffffffu) | (top << 24);
}

void blur_wand_membership() {
    if (!g_wand_sets.membership_current || g_wand_sets.membership == nullptr) build_wand_membership();
    if (g_wand_sets.membership == nullptr) return;
    auto* scratch = static_cast<uint8_t*>(std::malloc(kRedCells + 6));
    if (scratch != nullptr) {
        // Blurs the membership in place, axis by axis, and leaves it marked current, so lookups
        // use the blurred values until the next rebuild discards them. A second call blurs again.
        for (const axis_lines& a : kAxisLines)
            for_each_line(g_wand_sets.membership->cells, a,
                          [scratch](uint8_t* line, int32_t n, int32_t step) { box_blur_line(line, n, step, scratch); });
        std::free(scratch);
    }
}

void or_bytes(const uint8_t* source, uint8_t* destination, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        destination[i] = static_cast<uint8_t>(destination[i] | source[i]);
}

void and_bytes(const uint8_t* source, uint8_t* destination, int32_t n) {
    for (int32_t i = 0; i < n; ++i)
        destination[i] = static_cast<uint8_t>(destination[i] & source[i]);
}

namespace {
void move_bit_row(const uint8_t* source, uint8_t* destination, uint8_t* scratch, int32_t n_bytes, int32_t k,
                  bool rotate) {
    const int32_t bits = n_bytes * 8;
    if (bits <= 0) return;
    // The result is built in the scratch row, so source and destination may be the same row, but
    // scratch must be separate from the source.
    std::memset(scratch, 0, static_cast<size_t>(n_bytes));
    if (rotate) {
        // Brings any k, negative ones included, into 0 .. bits - 1; with 64 bits, -1 becomes 63.
        const int32_t by = ((k % bits) + bits) % bits;
        for (int32_t i = 0; i < bits; ++i)
            if (bit_of(source, i)) set_bit_of(scratch, (i + by) % bits, true);
    } else if (k < bits && k > -bits) {
        // Bits moved past either end are dropped, and a shift by the whole row or more leaves only
        // zeros.
        for (int32_t i = 0; i < bits; ++i) {
            const int32_t to = i + k;
            if (to >= 0 && to < bits && bit_of(source, i)) set_bit_of(scratch, to, true);
        }
    }
    std::memcpy(destination, scratch, static_cast<size_t>(n_bytes));
}
} // namespace

void rotate_bit_row(const uint8_t* source, uint8_t* destination, uint8_t* scratch, int32_t n_bytes, int32_t k) {
    move_bit_row(source, destination, scratch, n_bytes, k, true);
}

void shift_bit_row(const uint8_t* source, uint8_t* destination, uint8_t* scratch, int32_t n_bytes, int32_t k) {
    move_bit_row(source, destination, scratch, n_bytes, k, false);
}

void reset_wand_state() {
    if (ensure_wand_sets()) {
        // Only the cells are zeroed; the sample set keeps its radii, so the tolerance still holds
        // for the next marks.
        clear_color_set(g_wand_sets.sample);
        clear_color_set(g_wand_sets.membership);
    }
    g_wand_sets.membership_current = false;
    g_wand.area_rect_on = false;
    g_wand.seed_v = 0;
    g_wand.seed_h = 0;
    g_wand.sampled = false;
}
