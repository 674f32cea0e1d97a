/*
 * Builds a palette from the global histogram, a lookup cube from a palette, and index rows from
 * pixel rows through that cube. The palette comes from a tree of boxes over histogram cells: the
 * root spans the cube, the leaf of highest priority is split until there are enough leaves, and
 * each leaf gives one colour. The lookup cube is filled outwards from the cells the palette
 * entries fall in. Dithering keeps its error rows in one global between dither_begin and
 * dither_end, so one dithered picture can be in progress at a time.
 */
#include "FileFormats/color_reduction.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/color_histogram.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_memory.h"

namespace {

int32_t g_color_table_seed = 0x4C55;

// ---- Perceptual colour space ----

// Y^(1/3) as a 16.16 power; 0 for tiny values, pinned to the 32-bit range.
int32_t cube_root_power(int32_t y) {
    // The guard also keeps negative y away from pow, which has no real result for a negative base
    // with this exponent. Example: 8192 (0.125) gives 32768 (0.5).
    if (y <= 20) return 0;
    const double v = std::pow(double(y) / 65536.0, double(0x5555) / 65536.0) * 65536.0;
    if (v >= 2147483647.0) return 0x7FFFFFFF;
    return int32_t(std::lround(v));
}

// ---- Box tree ----

struct color_box {
    // Inclusive cell bounds for red, green and blue; at 8 bits the highest cell number is 255,
    // which still fits a byte.
    uint8_t low[3], high[3];
    // The channel to split along, or -1 when the box is a single cell.
    int16_t axis;
    uint8_t splittable;
    color_box* left;
    color_box* right;
    uint32_t count;
    uint32_t priority;
};

struct color_box_pool {
    // Sized once before the first take and never grown afterwards, because the tree links its
    // nodes by raw pointers into this vector.
    std::vector<color_box> nodes;
    int32_t used = 0;
    color_box* take() {
        if (used >= int32_t(nodes.size())) return nullptr;
        color_box* b = &nodes[size_t(used++)];
        *b = color_box{};
        return b;
    }
};

// The settings and counts one palette build works on. hist is borrowed from the global histogram,
// which must stay allocated for as long as this is used.
struct reduction {
    int16_t bits;
    int32_t k;          // cells per axis
    int32_t cell_width; // 256 / k
    int32_t half_cell;  // 128 / k
    const uint16_t* hist;
    uint32_t total;

    uint32_t cell_count(int32_t r, int32_t g, int32_t b) const {
        return hist[(uint32_t(r) << (2 * bits)) | (uint32_t(g) << bits) | uint32_t(b)];
    }

    // The sum of the box's cells whose channel axis has the value v.
    uint32_t layer_sum(const color_box& box, int axis, int32_t v) const {
        int32_t lo[3] = {box.low[0], box.low[1], box.low[2]}, hi[3] = {box.high[0], box.high[1], box.high[2]};
        // Pinning both bounds of the axis to v makes the triple loop visit a single slice of the
        // box.
        lo[axis] = hi[axis] = v;
        uint32_t sum = 0;
        for (int32_t r = lo[0]; r <= hi[0]; ++r)
            for (int32_t g = lo[1]; g <= hi[1]; ++g)
                for (int32_t b = lo[2]; b <= hi[2]; ++b)
                    sum += cell_count(r, g, b);
        return sum;
    }

    // Trims empty layers from both ends of one axis. Afterwards both end layers hold pixels, which
    // box_axis_weight and split_box build on. The second loop can stop at lo because that layer is
    // already known to be occupied.
    void shrink_box_axis(color_box& box, int axis) const {
        int32_t lo = box.low[axis], hi = box.high[axis];
        while (lo <= hi && layer_sum(box, axis, lo) == 0) ++lo;
        if (lo > hi) return; // no pixels: left as it is
        while (hi > lo && layer_sum(box, axis, hi) == 0) --hi;
        box.low[axis] = uint8_t(lo);
        box.high[axis] = uint8_t(hi);
    }

    // The pixels that lie outside the heavier of the two end layers. With 100 pixels and end
    // layers of 30 and 50 the weight is 50; a box with nearly everything in one end layer scores
    // low, since a split there separates little.
    uint32_t box_axis_weight(const color_box& box, int axis) const {
        const uint32_t first = layer_sum(box, axis, box.low[axis]);
        const uint32_t last = layer_sum(box, axis, box.high[axis]);
        return box.count - std::max(first, last);
    }

    // Turns a cell number into the 16.16 fraction of 255 that perceptual_coords takes. At 5 bits
    // cell 31 starts at 248, which gives 63736.
    int32_t face_value(int32_t cell) const {
        return int32_t(int64_t(cell * cell_width) * 65536 / 255);
    }
    // Adding the bounds before multiplying keeps the half step of an odd sum: at 5 bits, cells 4
    // and 7 give 11 * 4 = 44, where a halved index of 5 would give 40.
    int32_t centre_value(int32_t lo, int32_t hi) const {
        return int32_t(int64_t((lo + hi) * half_cell) * 65536 / 255);
    }

    // Picks the split axis and the priority of a box. Each axis scores its weight times the
    // perceptual length of a line through the box's centre from its low to its high bound on that
    // axis. The box must be shrunk and its count set beforehand, as the weights are taken from
    // both.
    void evaluate_box(color_box& box) const {
        uint32_t weight[3] = {0, 0, 0};
        double best = -1.0;
        int16_t axis = -1;
        const int32_t centre[3] = {centre_value(box.low[0], box.high[0]), centre_value(box.low[1], box.high[1]),
                                   centre_value(box.low[2], box.high[2])};
        for (int i = 0; i < 3; ++i) {
            if (box.low[i] >= box.high[i]) continue;
            weight[i] = box_axis_weight(box, i);
            int32_t a[3] = {centre[0], centre[1], centre[2]}, b[3] = {centre[0], centre[1], centre[2]};
            a[i] = face_value(box.low[i]);
            b[i] = face_value(box.high[i]);
            int32_t pa[3], pb[3];
            perceptual_coords(a[0], a[1], a[2], pa);
            perceptual_coords(b[0], b[1], b[2], pb);
            const double score = double(weight[i]) * double(perceptual_distance(pa, pb)) / 65536.0;
            // The strict comparison keeps the earlier channel on a tie. Starting from -1 lets a
            // score of 0 win, so an axis is chosen whenever the box has more than one cell.
            if (score > best) {
                best = score;
                axis = int16_t(i);
            }
        }
        box.axis = axis;
        if (axis < 0) {
            box.priority = 0;
            box.splittable = 0;
            return;
        }
        // The root of the product is 0 as soon as one axis has no weight, so flat boxes get no
        // bonus. The chosen axis counts twice: weights 40, 10 and 10 with axis 0 give 40 + 10 + 10
        // + 40 + 63 = 163, provided the total is at least 63.
        const double volume = std::sqrt(double(weight[0]) * double(weight[1]) * double(weight[2]));
        const uint64_t spread = uint64_t(std::min(std::llround(volume), (long long)(total)));
        box.priority = uint32_t(uint64_t(weight[0]) + weight[1] + weight[2] + weight[axis] + spread);
    }

    // The splittable leaf of the highest priority; of equal ones the right subtree's.
    static color_box* find_best_box(color_box* box) {
        if (!box) return nullptr;
        if (!box->left && !box->right) return box->splittable ? box : nullptr;
        color_box* l = find_best_box(box->left);
        color_box* r = find_best_box(box->right);
        if (!l) return r;
        if (!r) return l;
        return l->priority > r->priority ? l : r;
    }

    // Cuts a leaf near its median layer and hangs two children under it. Every path that returns
    // false clears splittable first; the loop in build_reduced_palette counts successful splits
    // alone and would otherwise pick the same leaf forever.
    bool split_box(color_box& box, color_box_pool& pool) const {
        const int axis = box.axis;
        if (axis < 0) {
            box.splittable = 0;
            return false;
        }
        const uint32_t half = box.count / 2;
        int32_t lo = box.low[axis], hi = box.high[axis];
        std::vector<uint32_t> sums(size_t(hi - lo + 1));
        for (int32_t v = lo; v <= hi; ++v)
            sums[size_t(v - box.low[axis])] = layer_sum(box, axis, v);
        const int32_t base = box.low[axis];
        while (lo < hi && sums[size_t(lo - base)] == 0) ++lo;
        while (hi > lo && sums[size_t(hi - base)] == 0) --hi;
        // An empty histogram ends here: its root keeps the full extent and has an axis, but lo
        // climbs over empty layers until it meets hi.
        if (lo == hi) {
            box.splittable = 0;
            return false;
        }
        uint32_t running = 0, before = 0;
        int32_t cut = hi;
        for (int32_t v = lo; v <= hi; ++v) {
            before = running;
            running += sums[size_t(v - base)];
            if (running > half) {
                cut = v;
                break;
            }
        }
        // The cut layer belongs to the left child unless that would leave the right one empty.
        // Layers 10, 30, 40, 20 pass half of 100 at the third, giving 80 and 20. Layers 10, 20, 70
        // pass it at the last, so the cut steps back and gives 30 and 70.
        uint32_t left_count = running;
        if ((left_count == box.count && cut > lo) || cut == hi) {
            --cut;
            left_count = before;
        }
        color_box* l = pool.take();
        color_box* r = l ? pool.take() : nullptr;
        if (!l || !r) {
            report_error(message_out_of_memory);
            box.splittable = 0;
            return false;
        }
        for (color_box* child : {l, r}) {
            std::copy(std::begin(box.low), std::end(box.low), child->low);
            std::copy(std::begin(box.high), std::end(box.high), child->high);
            child->splittable = 1;
        }
        l->low[axis] = uint8_t(lo);
        l->high[axis] = uint8_t(cut);
        l->count = left_count;
        r->low[axis] = uint8_t(cut + 1);
        r->high[axis] = uint8_t(hi);
        r->count = box.count - left_count;
        // Shrinking comes before evaluating because the cut may have emptied end layers on the
        // other two axes as well, and the weights read the end layers.
        for (color_box* child : {l, r}) {
            for (int i = 0; i < 3; ++i)
                shrink_box_axis(*child, i);
            evaluate_box(*child);
        }
        box.left = l;
        box.right = r;
        return true;
    }

    void box_color(const color_box& box, uint8_t rgb[3]) const {
        // A leaf whose lower bounds are all 0 becomes pure black and one that reaches the top cell
        // on all axes pure white, so the palette's extremes are not dulled by averaging. Black is
        // tested first and wins for a box that spans the whole cube.
        if (box.low[0] == 0 && box.low[1] == 0 && box.low[2] == 0) {
            rgb[0] = rgb[1] = rgb[2] = 0;
            return;
        }
        if (box.high[0] == k - 1 && box.high[1] == k - 1 && box.high[2] == k - 1) {
            rgb[0] = rgb[1] = rgb[2] = 255;
            return;
        }
        // A cell with more than 40 % of the box's pixels gives its own centre colour instead of
        // the mean: of 100 pixels it needs 41. Two cells can both pass, and then the first in red,
        // green, blue order is taken.
        const uint32_t dominant = 4 * box.count / 10;
        uint64_t sum[3] = {0, 0, 0};
        for (int32_t r = box.low[0]; r <= box.high[0]; ++r)
            for (int32_t g = box.low[1]; g <= box.high[1]; ++g)
                for (int32_t b = box.low[2]; b <= box.high[2]; ++b) {
                    const uint32_t n = cell_count(r, g, b);
                    if (n > dominant) {
                        rgb[0] = uint8_t(r * cell_width + half_cell);
                        rgb[1] = uint8_t(g * cell_width + half_cell);
                        rgb[2] = uint8_t(b * cell_width + half_cell);
                        return;
                    }
                    sum[0] += uint64_t(r) * n;
                    sum[1] += uint64_t(g) * n;
                    sum[2] += uint64_t(b) * n;
                }
        // Dividing by k - 1 stretches the mean cell number over 0 to 255: at 5 bits a mean of 15.5
        // gives 127. An empty box has d = 0 and gives black.
        const uint64_t d = uint64_t(box.count) * uint64_t(k - 1);
        for (int i = 0; i < 3; ++i)
            rgb[i] = uint8_t(d == 0 ? 0 : std::min<uint64_t>(255, sum[i] * 255 / d));
    }

    // Walks the leaves from left to right and writes one entry each; index and down carry the
    // position across the recursion. For first 0 and n 256 the order is 0 to 127, then 255 down to
    // 128. With 200 leaves, entries 128 to 183 stay as they were.
    void emit_box_colors(const color_box* box, color_table* t, int32_t first, int32_t n, int32_t* index,
                         bool* down) const {
        if (!box) return;
        if (box->left || box->right) {
            emit_box_colors(box->left, t, first, n, index, down);
            emit_box_colors(box->right, t, first, n, index, down);
            return;
        }
        if (*index < first || *index > first + n - 1) return;
        uint8_t rgb[3];
        box_color(*box, rgb);
        color_spec& e = t->table[*index];
        e.red = uint16_t(rgb[0] << 8);
        e.green = uint16_t(rgb[1] << 8);
        e.blue = uint16_t(rgb[2] << 8);
        if (*down) {
            --*index;
        } else if (++*index == 128) {
            *index = first + n - 1;
            *down = true;
        }
    }
};

// ---- Dithering ----

struct dither_state {
    int32_t width = 0;
    // Pixel x is kept in slot x + 1. Errors reach slots x to x + 2, so the spare slots take what
    // falls off either edge and no bounds test is needed.
    std::vector<int16_t> rows[3][3]; // [row y, y + 1, y + 2][red, green, blue], width + 4 each
    std::vector<int16_t> palette;    // 12-bit components, three an entry
    // Borrowed: dither_end does not dispose of it, and it must stay valid until then.
    Handle inverse = nullptr;
    int16_t resolution = 5;
};

dither_state* g_dither_state = nullptr;

} // namespace

// ---- Colour tables ----

int32_t get_color_table_seed() {
    return ++g_color_table_seed;
}

Handle new_palette_table(int32_t n) {
    if (n < 1 || n > 256) return nullptr;
    Handle h = NewHandleClear(kColorTableHeaderBytes + n * int32_t(sizeof(color_spec)));
    if (!h) return nullptr;
    color_table* t = table_of(h);
    t->seed = get_color_table_seed();
    t->flags = 0;
    t->size = int16_t(n - 1);
    for (int32_t i = 0; i < n; ++i)
        t->table[i].value = int16_t(i);
    return h;
}

// ---- Perceptual coordinates ----

void perceptual_coords(int32_t red, int32_t green, int32_t blue, int32_t out[3]) {
    // The inputs are mixed into x, y and z. The y weights add up to 65536, so white gives y =
    // 65536 and l = 131072.
    const int32_t x = fixed_mul(31195, red) + fixed_mul(19595, green) + fixed_mul(11469, blue);
    const int32_t y = fixed_mul(17170, red) + fixed_mul(42992, green) + fixed_mul(5374, blue);
    const int32_t z = fixed_mul(1311, red) + fixed_mul(10551, green) + fixed_mul(59572, blue);
    const int32_t d = x + 15 * y + 3 * z;
    int32_t u = 0, v = 0;
    // u and v have the form of the CIE 1960 chromaticity coordinates, 4x / d and 6y / d. Near
    // black d approaches 0, so both stay 0 there instead of dividing by it.
    if (d >= 50) {
        u = fixed_div(x, d) * 4;
        v = fixed_div(y, d) * 6;
    }
    const int32_t l = 2 * cube_root_power(y);
    // Chromaticity is scaled by lightness plus 0.6 (0x999A), so colour differences count less in
    // dark colours but do not vanish.
    out[0] = fixed_mul(l + 0x999A, u);
    out[1] = fixed_mul(l + 0x999A, v);
    out[2] = l;
}

int32_t perceptual_distance(const int32_t a[3], const int32_t b[3]) {
    uint32_t sum = 0;
    for (int i = 0; i < 3; ++i) {
        const int32_t d = a[i] - b[i];
        sum += uint32_t(fixed_mul(d, d));
    }
    // The 16.16 sum is passed as a 2.30 number, which leaves the root 2^7 times too large for
    // 16.16. A difference of 1.0 on one axis gives the sum 65536, the root 2^23 and, shifted,
    // 65536 again.
    return int32_t(uint32_t(frac_sqrt(Fract(sum))) >> 7);
}

// ---- Palette ----

bool build_reduced_palette(Handle table, int16_t first, int16_t n, int16_t bits) {
    if (!table || !color_histogram || bits != color_histogram_bits || n < 1) return false;
    color_table* t = table_of(table);
    if (first < 0 || first + n - 1 > t->size) return false;
    reduction red{};
    red.bits = bits;
    red.k = 1 << bits;
    red.cell_width = 256 / red.k;
    red.half_cell = 128 / red.k;
    red.hist = color_histogram;
    red.total = color_histogram_total;
    color_box_pool pool;
    try {
        // A tree with n leaves has 2n - 1 nodes, so n - 1 splits always find room: 256 colours use
        // at most 511 of 517.
        pool.nodes.resize(size_t(2 * n + 5));
    } catch (const std::bad_alloc&) {
        return false;
    }
    color_box* root = pool.take();
    for (int i = 0; i < 3; ++i) {
        root->low[i] = 0;
        root->high[i] = uint8_t(red.k - 1);
    }
    root->count = red.total;
    root->splittable = 1;
    for (int i = 0; i < 3; ++i)
        red.shrink_box_axis(*root, i);
    red.evaluate_box(*root);
    // Ends early when no leaf can be split, as with fewer occupied cells than colours; the entries
    // left over are not written.
    for (int32_t splits = 0; splits < n - 1;) {
        color_box* best = reduction::find_best_box(root);
        if (!best) break;
        if (red.split_box(*best, pool)) ++splits;
    }
    int32_t index = first;
    bool down = false;
    red.emit_box_colors(root, t, first, n, &index, &down);
    return true;
}

bool build_inverse_table(Handle table, Handle* inverse, int16_t resolution) {
    if (!table || !inverse || resolution < 3 || resolution > 6) return false;
    const int32_t k = 1 << resolution, cells = k * k * k;
    const int32_t bytes = inverse_table_bytes(resolution);
    if (!*inverse) {
        *inverse = NewHandleClear(bytes);
        if (!*inverse) return false;
    } else if (!set_handle_size(*inverse, bytes)) {
        return false;
    }
    uint8_t* block = reinterpret_cast<uint8_t*>(**inverse);
    uint8_t* tail = block + kInverseHeaderBytes + cells;
    // The count in tail[0] is only incremented below, so it has to start at 0 even when an
    // existing block is reused.
    std::memset(tail, 0, 6);
    const int32_t side = k + 2;
    std::vector<int16_t> grid;
    std::vector<int32_t> queue;
    try {
        // A border one cell thick surrounds the cube and holds 0x7FFF, while free cells hold
        // 0x8000. A step off the cube therefore meets a cell that is not free and stops without a
        // bounds test.
        grid.assign(size_t(side) * size_t(side) * size_t(side), int16_t(0x7FFF));
        // A cell is queued once, when it stops being free, so this capacity suffices and the
        // push_back calls outside the try do not allocate.
        queue.reserve(size_t(cells));
    } catch (const std::bad_alloc&) {
        return false;
    }
    auto at = [side](int32_t r, int32_t g, int32_t b) { return ((r + 1) * side + (g + 1)) * side + (b + 1); };
    for (int32_t r = 0; r < k; ++r)
        for (int32_t g = 0; g < k; ++g)
            for (int32_t b = 0; b < k; ++b)
                grid[size_t(at(r, g, b))] = int16_t(0x8000);
    const color_table* t = table_of(table);
    const int shift = 16 - resolution;
    uint8_t* links = tail + 3;
    for (int32_t j = 0; j <= t->size; ++j) {
        const color_spec& e = t->table[j];
        const int32_t p = at(e.red >> shift, e.green >> shift, e.blue >> shift);
        int16_t& cell = grid[size_t(p)];
        // The first entry to land in a cell owns it and seeds the fill. If entry 7 falls into the
        // cell of entry 3, links[7] becomes 3 and links[3] becomes 7, and the cell keeps answering
        // 3.
        if (cell == int16_t(0x8000)) {
            cell = int16_t(j);
            queue.push_back(p);
            links[j] = uint8_t(j);
        } else {
            const int16_t owner = cell;
            links[j] = uint8_t(owner);
            links[owner] = uint8_t(j);
            ++tail[0];
        }
    }
    const int32_t steps[6] = {-side, -1, side, 1, -side * side, side * side};
    // Breadth-first fill from all seeds at once, one ring at a time, so a cell takes the owner the
    // fewest steps away along the channels. The seeds are queued in entry order, which gives ties
    // to the lower entry.
    for (size_t head = 0; head < queue.size(); ++head) {
        const int32_t p = queue[head];
        const int16_t owner = grid[size_t(p)];
        for (int32_t s : steps) {
            int16_t& n = grid[size_t(p + s)];
            if (n != int16_t(0x8000)) continue;
            n = owner;
            queue.push_back(p + s);
        }
    }
    std::memcpy(block, &t->seed, 4);
    std::memcpy(block + 4, &resolution, 2);
    uint8_t* out = block + kInverseHeaderBytes;
    for (int32_t r = 0; r < k; ++r)
        for (int32_t g = 0; g < k; ++g)
            for (int32_t b = 0; b < k; ++b) {
                const int16_t v = grid[size_t(at(r, g, b))];
                *out++ = uint8_t(v < 0 ? 0 : v); // a table without entries leaves cells free: entry 0
            }
    return true;
}

void map_row_direct(const uint32_t* pixels, uint8_t* indexes, int32_t count, Handle inverse) {
    const uint8_t* cells = inverse_cells(inverse);
    for (int32_t x = 0; x < count; ++x) {
        const uint32_t p = pixels[x];
        // Gathers the top five bits of each channel into the same number as histogram_cell with 5
        // bits: 0x00FF8040 gives 0x7C00 | 0x0200 | 0x0008 = 32264.
        indexes[x] = cells[(p >> 9 & 0x7C00) | (p >> 6 & 0x03E0) | (p >> 3 & 0x001F)];
    }
}

// ---- Dithering ----

bool dither_begin(int32_t width, Handle table, Handle inverse) {
    // Ending an earlier run first means that a refused call also leaves no state, and dither_row
    // then does nothing.
    dither_end();
    // The size test turns away resolution 3, whose block has 512 + 268 = 780 bytes; resolution 4
    // has 4364 and passes.
    if (!table || !inverse || get_handle_size(inverse) < 1000 || width <= 0) return false;
    try {
        auto* d = new dither_state;
        d->width = width;
        for (auto& row : d->rows)
            for (auto& channel : row)
                channel.assign(size_t(width) + 4, 0);
        const color_table* t = table_of(table);
        d->palette.resize(size_t(t->size + 1) * 3);
        for (int32_t i = 0; i <= t->size; ++i) {
            // Brings 16-bit components to the scale of the error rows: 0x8000 becomes 2048, the
            // same as pixel value 128 times 16.
            d->palette[size_t(3 * i)] = int16_t(t->table[i].red >> 4);
            d->palette[size_t(3 * i + 1)] = int16_t(t->table[i].green >> 4);
            d->palette[size_t(3 * i + 2)] = int16_t(t->table[i].blue >> 4);
        }
        d->inverse = inverse;
        std::memcpy(&d->resolution, reinterpret_cast<const uint8_t*>(*inverse) + 4, 2);
        g_dither_state = d;
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void dither_row(const uint32_t* pixels, uint8_t* indexes, int32_t count) {
    dither_state* d = g_dither_state;
    if (!d) return;
    count = std::min(count, d->width);
    const int r = d->resolution;
    // The error limit is one and a half cells: at resolution 5 a cell is 4096 / 32 = 128 wide and
    // the limit 192. It keeps colours far outside the palette from smearing over their neighbours.
    const int32_t k = 1 << r, limit = 6144 >> r;
    const uint8_t* cells = inverse_cells(d->inverse);
    for (int32_t x = 0; x < count; ++x)
        for (int c = 0; c < 3; ++c)
            d->rows[0][c][size_t(x + 1)] =
                int16_t(d->rows[0][c][size_t(x + 1)] + int16_t((pixels[x] >> (16 - 8 * c) & 0xFF) * 16));
    for (int32_t x = 0; x < count; ++x) {
        int32_t q[3];
        // Carried error can push a value below 0 or past 4095, so the cell numbers are clamped to
        // stay inside the table. The stored value is left unclamped for the error computed next.
        for (int c = 0; c < 3; ++c)
            q[c] = std::clamp(d->rows[0][c][size_t(x + 1)] >> (12 - r), 0, k - 1);
        const uint8_t index = cells[(q[0] << (2 * r)) | (q[1] << r) | q[2]];
        indexes[x] = index;
        for (int c = 0; c < 3; ++c) {
            const int32_t e =
                std::clamp(int32_t(d->rows[0][c][size_t(x + 1)]) - d->palette[size_t(3 * index + c)], -limit, limit);
            // Spreads the error to the next pixel, to three pixels of the row below and to one two
            // rows down. An error of 64 gives 16, then 14, 16 and 8, then 8: 62 in all, so 1/32
            // fades out.
            d->rows[0][c][size_t(x + 2)] = int16_t(d->rows[0][c][size_t(x + 2)] + (e >> 2));
            d->rows[1][c][size_t(x)] = int16_t(d->rows[1][c][size_t(x)] + 7 * e / 32);
            d->rows[1][c][size_t(x + 1)] = int16_t(d->rows[1][c][size_t(x + 1)] + (e >> 2));
            d->rows[1][c][size_t(x + 2)] = int16_t(d->rows[1][c][size_t(x + 2)] + (e >> 3));
            d->rows[2][c][size_t(x + 2)] = int16_t(d->rows[2][c][size_t(x + 2)] + (e >> 3));
        }
    }
    // Moves the rows up by one and reuses the finished one, cleared, as the new row y + 2.
    // Uncleared, its colours would be added to a later row. Each call therefore has to be one
    // whole picture row.
    for (int c = 0; c < 3; ++c) {
        std::vector<int16_t> old = std::move(d->rows[0][c]);
        d->rows[0][c] = std::move(d->rows[1][c]);
        d->rows[1][c] = std::move(d->rows[2][c]);
        std::fill(old.begin(), old.end(), int16_t(0));
        d->rows[2][c] = std::move(old);
    }
}

void dither_end() {
    // Deleting null does nothing, so this may be called without a run in progress.
    delete g_dither_state;
    g_dither_state = nullptr;
}
