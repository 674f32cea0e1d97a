/*
 * Simulates wet paint one step at a time: water evaporates and leaves pigment behind, then the
 * remaining water carries suspended pigment to nearby pixels. diffuse_water_color_step runs the
 * drying pass first, which shrinks the layer's wet rectangle or marks the layer dry, then a flow
 * pass, which does nothing on a dry layer and otherwise widens the rectangle by its reach. Both
 * passes read plane rows into buffers, change them through water_color_lanes and write them back.
 * The buffers, random table and wind weights are shared by all layers, so two steps must not run
 * at once.
 */
#include "WetMedia/water_color_diffusion.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Controls/alerts.h"
#include "DrawKit/kit_random.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/floater_element_procs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Scripts/script_token.h"
#include "WetMedia/water_color_lanes.h"
#include "WetMedia/water_color_layer.h"

random_float_table random_table{};
wind_weight_cache wind_weights{};
int16_t paper_offset[2] = {0, 0};

const int16_t kRingEvaluationOrder[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
// Indices into the 16 ring directions, even ones only, since their offsets halve to whole numbers:
// up, right, down, left, then the diagonals. On equal scores the earlier entry wins.
const int16_t kNearEvaluationOrder[8] = {4, 0, 12, 8, 6, 2, 14, 10};

namespace {

// Must equal the number of the diffuse row in the script command table, because the step records
// itself under it.
constexpr int16_t kDiffuseCommand = 324;
constexpr float kTwoPi = 6.28318530717958647692f;
constexpr float kWindBonus = 40.0f;
constexpr int16_t kDryIcon = 132, kFirstWetIcon = 144, kWetIcons = 14;

// dx, dy of the 16 ring directions: d points from (v, h) to (v - dy, h + dx).
constexpr int16_t kRing[16][2] = {{2, 0},  {2, 1},   {2, 2},   {1, 2},   {0, 2},  {-1, 2}, {-2, 2}, {-2, 1},
                                  {-2, 0}, {-2, -1}, {-2, -2}, {-1, -2}, {0, -2}, {1, -2}, {2, -2}, {2, -1}};

water_color_settings (*g_source)() = nullptr;
water_color_settings g_settings{};

// Starts at 0, an id that update_wet_layer_icon never asks for, so the first update is not
// skipped.
int16_t g_icon_shown = 0;
int g_lane_limit = 8;

// The flow pass's rows: for each of the 5 window rows a snapshot and a live copy of the suspended
// pigment and of the water, and the grain of the row's cells.
constexpr int kWindowRows = 5;
// Allocated and freed as one set: capacity is 0 unless every buffer holds that many cells. The
// near flow uses three of the five rows, the ring flow all five.
struct flow_rows {
    int32_t capacity = 0;
    uint32_t* pigment[kWindowRows] = {};
    float* water[kWindowRows] = {};
    uint32_t* live_pigment[kWindowRows] = {};
    float* live_water[kWindowRows] = {};
    float* grain[kWindowRows] = {};
} g_flow;

void free_flow_rows() {
    for (int i = 0; i < kWindowRows; ++i) {
        for (void** p :
             {reinterpret_cast<void**>(&g_flow.pigment[i]), reinterpret_cast<void**>(&g_flow.water[i]),
              reinterpret_cast<void**>(&g_flow.live_pigment[i]),
              reinterpret_cast<void**>(&g_flow.live_water[i]), reinterpret_cast<void**>(&g_flow.grain[i])}) {
            free_ptr(static_cast<Ptr>(*p));
            *p = nullptr;
        }
    }
    g_flow.capacity = 0;
}

// The % operator keeps the sign of the value, so a negative remainder is moved up: -3 with size
// 256 gives 253. The size must not be 0.
int32_t wrap_grain(int32_t value, int32_t size) {
    const int32_t m = value % size;
    return m < 0 ? m + size : m;
}

// The flow over reach R (1: the direct neighbours in their order, 2: the ring).
template <int R> void flow_pass(water_color_layer* layer) {
    constexpr int r = R;
    if (layer->dry) return;
    const Rect whole{0, 0, layer->height, layer->width};
    // Water can move at most r cells out of the wet area, so this clipped rectangle covers what
    // the pass may change, and undo must save it before the first write.
    const Rect grown = rect_intersection_of_edges(rect_grown(layer->wet_rect, r), whole);
    save_wet_undo_rect(layer, grown);
    if (!ensure_flow_row_buffers(layer->width + 2 * r)) return;
    build_wind_weights();
    const water_color_settings s = current_water_color_settings();
    const float amount = std::clamp(s.diffusion_amount, 0.0f, 1.0f);
    const float capillary = s.capillary_factor;
    const float bonus = kWindBonus * s.diffuse_direction_amount;
    const int16_t top = layer->wet_rect.top, left = layer->wet_rect.left;
    const int16_t bottom = layer->wet_rect.bottom, right = layer->wet_rect.right;
    if (bottom <= top || right <= left) return;
    // Each buffered row carries a margin of r cells on both sides, so that candidate offsets stay
    // inside it: left 10, right 20 and reach 2 give c0 8 and n 14.
    const int32_t c0 = left - r, n = right - left + 2 * r;
    const int window = 2 * r + 1;
    IPictureDatabase* suspended = slot_database(suspended_pigment_plane(layer));
    IPictureDatabase* water = slot_database(water_plane(layer));
    const paper_grain& paper = current_paper_grain;
    const bool has_grain = paper.buffer != nullptr && paper.width > 0 && paper.height > 0;

    // The candidates in evaluation order: their row and column offsets and wind weights.
    constexpr int count = R == 2 ? 16 : 8;
    const int16_t* order = r == 2 ? kRingEvaluationOrder : kNearEvaluationOrder;
    int cand_dv[16], cand_dh[16];
    float cand_wind[16];
    for (int k = 0; k < count; ++k) {
        const int16_t d = order[k];
        const int scale = r == 2 ? 1 : 2;
        cand_dh[k] = kRing[d][0] / scale;
        cand_dv[k] = -kRing[d][1] / scale;
        // A direction without wind gets -1, below every draw from the table, so it never earns the
        // bonus. Elsewhere the weight sets how often a draw does: about 3 times in 10 for 0.3.
        cand_wind[k] = wind_weights.weights[d] > 0 ? wind_weights.weights[d] : -1.0f;
    }

    // The rows form a rolling window: with top 10 and reach 2, rows 8 to 12 take slots 0 to 4, and
    // row 13 takes slot 0 again once row 8 is stored. No y may lie below top - r, or the index
    // would be negative.
    auto slot_of = [&](int32_t y) { return (y - top + r) % window; };
    auto load = [&](int32_t y) {
        const int sl = slot_of(y);
        read_plane_row(suspended, y, c0, n, g_flow.pigment[sl]);
        read_plane_row(water, y, c0, n, reinterpret_cast<uint32_t*>(g_flow.water[sl]));
        // Transfers change only the live copies, while scores and amounts read the snapshots, so a
        // pixel does not react to water that arrived during this pass.
        std::memcpy(g_flow.live_pigment[sl], g_flow.pigment[sl], size_t(n) * 4);
        std::memcpy(g_flow.live_water[sl], g_flow.water[sl], size_t(n) * 4);
        float* g = g_flow.grain[sl];
        if (!has_grain) {
            // Equal grain everywhere makes every capillary difference 0, so only water, wind and
            // chance decide.
            std::memset(g, 0, size_t(n) * 4);
            return;
        }
        const auto* line = reinterpret_cast<const uint8_t*>(*paper.buffer) +
                           wrap_grain(y + paper_offset[0], paper.height) * int32_t(paper.stride);
        // The grain's row repeats along the layer: copied a stretch up to its end at a time.
        int32_t x = wrap_grain(c0 + paper_offset[1], paper.width);
        // Only the first stretch starts inside the grain row, later ones at 0: with width 256, x
        // 250 and n 20 it copies 6 cells, then 14.
        for (int32_t i = 0; i < n; x = 0) {
            const int32_t stretch = std::min(n - i, int32_t(paper.width) - x);
            for (int32_t j = 0; j < stretch; ++j)
                g[i + j] = line[x + j];
            i += stretch;
        }
    };
    auto store = [&](int32_t y) {
        const int sl = slot_of(y);
        write_plane_row(suspended, y, c0, n, g_flow.live_pigment[sl]);
        write_plane_row(water, y, c0, n, reinterpret_cast<const uint32_t*>(g_flow.live_water[sl]));
    };

    water_color_lanes::flow_row<count> row;
    row.capillary = capillary;
    row.bonus = bonus;
    row.amount = amount;
    row.table = random_table.values;
    row.table_count = random_table.count;
    for (int k = 0; k < count; ++k)
        row.cand_wind[k] = cand_wind[k];
    const int lanes = water_color_lane_width();
    // Worked on as a local and put back after the last row, so the next pass goes on drawing where
    // this one stopped.
    int32_t cursor = random_table.cursor;
    // Loads all but the last row of the first window; the loop below adds row v + r before it
    // works on row v.
    for (int32_t y = top - r; y < top + r; ++y)
        load(y);
    for (int32_t v = top; v < bottom; ++v) {
        load(v + r);
        const int centre = slot_of(v);
        row.water = g_flow.water[centre];
        row.grain = g_flow.grain[centre];
        row.pigment = g_flow.pigment[centre];
        row.live_pigment = g_flow.live_pigment[centre];
        row.live_water = g_flow.live_water[centre];
        // Each candidate's rows, by its row offset.
        for (int k = 0; k < count; ++k) {
            const int sl = slot_of(v + cand_dv[k]);
            // Shifting the pointer lets the row functions use one index i for the centre and its
            // candidates. They run i from r to n - r, which keeps i plus the offset inside the
            // buffer.
            row.cand_water[k] = g_flow.water[sl] + cand_dh[k];
            row.cand_grain[k] = g_flow.grain[sl] + cand_dh[k];
            row.cand_live_pigment[k] = g_flow.live_pigment[sl] + cand_dh[k];
            row.cand_live_water[k] = g_flow.live_water[sl] + cand_dh[k];
        }
        if (lanes == 8)
            water_color_lanes::flow_row_eight(row, r, n - r, cursor);
        else if (lanes == 4)
            water_color_lanes::flow_row_pass<water_color_lanes::four_lanes>(row, r, n - r, cursor);
        else
            water_color_lanes::flow_row_pass<water_color_lanes::single_lane>(row, r, n - r, cursor);
        // Row v - r is final now, because the next centre reaches up only to v + 1 - r. It must be
        // stored before the next load takes over its slot.
        store(v - r);
    }
    random_table.cursor = cursor;
    // The last 2r rows are still only in the window, since the loop stored nothing beyond bottom -
    // 1 - r.
    for (int32_t y = bottom - r; y < bottom + r; ++y)
        store(y);
    // This is an outer bound, not the exact wet area; the next drying pass narrows it to the
    // pixels that still hold water.
    layer->wet_rect = grown;
}

} // namespace

int water_color_lane_width() {
    static const bool eight = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    if (g_lane_limit >= 8 && eight) return 8;
    return g_lane_limit >= 4 ? 4 : 1;
}

void limit_water_color_lanes(int lanes) {
    g_lane_limit = lanes;
}

void set_water_color_settings_source(water_color_settings (*source)()) {
    g_source = source;
}

void set_water_color_settings(const water_color_settings& settings) {
    g_settings = settings;
}

water_color_settings current_water_color_settings() {
    return g_source != nullptr ? g_source() : g_settings;
}

void build_random_float_table(int32_t count) {
    // An existing table is kept even when count differs; it has to be freed first to change its
    // length.
    if (random_table.values != nullptr || count <= 0) return;
    random_table.values = new float[size_t(count)];
    for (int32_t i = 0; i < count; ++i)
        random_table.values[i] = kit_random_unit();
    random_table.count = count;
    random_table.cursor = 0;
}

void free_random_float_table() {
    delete[] random_table.values;
    random_table = {};
}

float draw_random_float() {
    if (random_table.values == nullptr) build_random_float_table(kRandomFloatCount);
    const float value = random_table.values[random_table.cursor];
    if (++random_table.cursor == random_table.count) random_table.cursor = 0;
    return value;
}

void ring_direction_offset(int16_t d, int16_t* dx, int16_t* dy) {
    if (d < 0 || d > 15) {
        *dx = *dy = 0;
        return;
    }
    *dx = kRing[d][0];
    *dy = kRing[d][1];
}

void wind_direction_vector(int16_t d, float* dx, float* dy) {
    if (d < 0 || d > 15) {
        *dx = *dy = 0;
        return;
    }
    const float x = kRing[d][0], y = kRing[d][1];
    const float length = std::sqrt(x * x + y * y);
    *dx = x / length;
    *dy = y / length;
}

void build_wind_weights() {
    const water_color_settings s = current_water_color_settings();
    // The wind's force is no part of the key, since flow_pass applies it as the bonus and the
    // weights depend on the angle and mode alone.
    if (wind_weights.built && wind_weights.direction == s.diffuse_direction &&
        wind_weights.accurate == s.diffuse_accurate)
        return;
    std::fill(std::begin(wind_weights.weights), std::end(wind_weights.weights), 0.0f);
    const int step = s.diffuse_accurate ? 2 : 1;
    float a = std::fmod(s.diffuse_direction, kTwoPi);
    if (a < 0) a += kTwoPi;
    // Catches an angle that is no number, and a tiny negative one that rounding has lifted to a
    // full turn.
    if (!(a >= 0 && a < kTwoPi)) a = 0;
    const float ca = std::cos(a), sa = std::sin(a);
    for (int i = 0; i < 16; i += step) {
        const int f = (i + step) % 16;
        float uix, uiy, ufx, ufy;
        wind_direction_vector(int16_t(i), &uix, &uiy);
        wind_direction_vector(int16_t(f), &ufx, &ufy);
        // The signs of the two cross products tell whether the wind lies between direction i and
        // the next one counter-clockwise.
        if (!(ca * ufy - sa * ufx >= -0.00001f && ca * uiy - sa * uix <= 0.00001f)) continue;
        float ti = std::atan2(uiy, uix);
        if (ti < 0) ti += kTwoPi;
        float tf = std::atan2(ufy, ufx);
        // The last sector ends at direction 0, whose angle must count as a full turn there.
        if (tf < ti) tf += kTwoPi;
        // The wind is shared by angle: in accurate mode a wind of pi/8 lies halfway between
        // direction 0 at 0 and direction 2 at pi/4, so each gets 0.5.
        const float t = (a - ti) / (tf - ti);
        wind_weights.weights[i] = 1 - t;
        wind_weights.weights[f] = t;
        break;
    }
    wind_weights.direction = s.diffuse_direction;
    wind_weights.accurate = s.diffuse_accurate;
    wind_weights.built = 1;
}

// Nothing moves unless the centre's snapshot holds more water than the neighbour's. With water 3
// and 1 and amount 0.5, 1 unit crosses, a third of the centre's water; of a red of 300 the
// fixed-point share 21845/65536 takes 99, rounded down.
void flow_water_to_neighbour(uint32_t centre_pigment, float centre_water, uint32_t* live_centre_pigment,
                             float* live_centre_water, float neighbour_water,
                             uint32_t* live_neighbour_pigment, float* live_neighbour_water,
                             float diffusion_amount) {
    // An amount above 1 would take more pigment from the centre than it holds.
    water_color_lanes::move_water(centre_pigment, centre_water, live_centre_pigment, live_centre_water,
                                  neighbour_water, live_neighbour_pigment, live_neighbour_water,
                                  std::clamp(diffusion_amount, 0.0f, 1.0f));
}

bool ensure_flow_row_buffers(int32_t count) {
    if (g_flow.capacity >= count) return true;
    // The old contents are dropped, not copied, because each pass fills its rows again before
    // reading them.
    free_flow_rows();
    for (int i = 0; i < kWindowRows; ++i) {
        g_flow.pigment[i] = reinterpret_cast<uint32_t*>(alloc_ptr(count * 4));
        g_flow.water[i] = reinterpret_cast<float*>(alloc_ptr(count * 4));
        g_flow.live_pigment[i] = reinterpret_cast<uint32_t*>(alloc_ptr(count * 4));
        g_flow.live_water[i] = reinterpret_cast<float*>(alloc_ptr(count * 4));
        g_flow.grain[i] = reinterpret_cast<float*>(alloc_ptr(count * 4));
        if (!g_flow.pigment[i] || !g_flow.water[i] || !g_flow.live_pigment[i] || !g_flow.live_water[i] ||
            !g_flow.grain[i]) {
            // Leaves capacity at 0, so a later call tries the whole set again instead of using
            // half of it.
            free_flow_rows();
            report_error(message_out_of_memory);
            return false;
        }
    }
    g_flow.capacity = count;
    return true;
}

// Pixel format: pigment planes are packed absorbances (red 20-29, green 10-19, blue 0-9); water is f32.
water_color_settings held_drying_settings(water_color_settings s) {
    auto fraction = [](float x) { return x > 0 ? (x < 1 ? x : 1.0f) : 0.0f; }; // no number: 0
    s.pickup = fraction(s.pickup);
    s.dry_rate = fraction(s.dry_rate);
    s.grain_soak_in = fraction(s.grain_soak_in);
    // A negative threshold would make water grow as it evaporates.
    s.evaporation_threshold = s.evaporation_threshold > 0 ? s.evaporation_threshold : 0.0f;
    return s;
}

namespace {

// The grain of the drying pass's row, one 32-bit value per pixel.
std::vector<int32_t> g_dry_grain;

} // namespace

// Pixel format: pigment planes are packed absorbances (red 20-29, green 10-19, blue 0-9); water is f32.
void dry_water_color_pass(water_color_layer* layer) {
    if (layer->dry) return;
    const Rect wr = layer->wet_rect;
    save_wet_undo_rect(layer, wr);
    const int32_t count = wr.right - wr.left;
    if (count <= 0 || wr.bottom <= wr.top) {
        layer->dry = 1;
        return;
    }
    if (!ensure_wet_row_buffers(count)) return;
    if (g_dry_grain.size() < size_t(count)) g_dry_grain.resize(size_t(count));
    const water_color_settings s = held_drying_settings(current_water_color_settings());
    IPictureDatabase* deposited = slot_database(deposited_pigment_plane(layer));
    IPictureDatabase* suspended = slot_database(suspended_pigment_plane(layer));
    IPictureDatabase* water = slot_database(water_plane(layer));
    const paper_grain& paper = current_paper_grain;
    // The bounds start inside out, so the first wet pixel sets all four, and they stay inside out
    // when no water is left.
    int32_t low_row = layer->height, low_column = layer->width, high_row = 0, high_column = 0;
    uint32_t* a = wet_row_buffers.row_a;
    uint32_t* b = wet_row_buffers.row_b;
    float* f = wet_row_buffers.float_row;
    int32_t* g = g_dry_grain.data();
    const bool has_grain = paper.buffer != nullptr && paper.width > 0 && paper.height > 0;
    for (int32_t v = wr.top; v < wr.bottom; ++v) {
        read_plane_row(water, v, wr.left, count, reinterpret_cast<uint32_t*>(f));
        bool any = false;
        for (int32_t j = 0; j < count && !any; ++j)
            any = f[j] > 0;
        // A row without water is neither changed nor written, and it does not count towards the
        // new wet rectangle.
        if (!any) continue;
        read_plane_row(deposited, v, wr.left, count, a);
        read_plane_row(suspended, v, wr.left, count, b);
        if (has_grain) {
            // The grain is read at the row and column less the paper's offset, wrapping.
            const auto* line = reinterpret_cast<const uint8_t*>(*paper.buffer) +
                               wrap_grain(v - paper.origin_row, paper.height) * int32_t(paper.stride);
            int32_t x = wrap_grain(wr.left - paper.origin_column, paper.width);
            for (int32_t j = 0; j < count; x = 0) {
                const int32_t stretch = std::min(count - j, int32_t(paper.width) - x);
                for (int32_t k = 0; k < stretch; ++k)
                    g[j + k] = line[x + k];
                j += stretch;
            }
        } else {
            std::fill_n(g, count, 0);
        }
        int32_t row_low, row_high;
        if (water_color_lane_width() == 8)
            water_color_lanes::dry_row_eight(s, f, g, a, b, count, row_low, row_high);
        else if (water_color_lane_width() == 4)
            water_color_lanes::dry_row_pass<4>(s, f, g, a, b, count, row_low, row_high);
        else
            water_color_lanes::dry_row_pass<1>(s, f, g, a, b, count, row_low, row_high);
        if (row_high >= 0) {
            // Row positions count from wr.left: with left 10, a row still wet from 2 to 5 gives
            // columns 12 to 15, and the rectangle's right edge becomes 16.
            low_column = std::min(low_column, wr.left + row_low);
            high_column = std::max(high_column, wr.left + row_high);
            low_row = std::min(low_row, v);
            high_row = std::max(high_row, v);
        }
        // Written even when the row has just dried out, because its pigment has been deposited and
        // its water is gone.
        write_plane_row(deposited, v, wr.left, count, a);
        write_plane_row(suspended, v, wr.left, count, b);
        write_plane_row(water, v, wr.left, count, reinterpret_cast<const uint32_t*>(f));
    }
    if (low_row > high_row || low_column > high_column) {
        layer->dry = 1;
        return;
    }
    layer->dry = 0;
    layer->wet_rect =
        Rect{int16_t(low_row), int16_t(low_column), int16_t(high_row + 1), int16_t(high_column + 1)};
}

void flow_water_color_ring(water_color_layer* layer) {
    // flow_pass reads the table directly, without draw_random_float's check, so the table must
    // exist beforehand.
    if (random_table.values == nullptr) build_random_float_table(kRandomFloatCount);
    flow_pass<2>(layer);
}

void flow_water_color_near(water_color_layer* layer) {
    if (random_table.values == nullptr) build_random_float_table(kRandomFloatCount);
    flow_pass<1>(layer);
}

bool diffuse_water_color_step(water_color_layer* layer, Rect* out) {
    if (layer == nullptr || layer->dry) {
        if (out != nullptr) *out = Rect{0, 0, 0, 0};
        return false;
    }
    record_command(kDiffuseCommand);
    // Kept because the drying pass shrinks wet_rect, yet pixels that dry out now have changed and
    // need rendering too.
    const Rect old = layer->wet_rect;
    // Drying may set the dry flag; the flow pass then returns at once, but the step still counts
    // as done.
    dry_water_color_pass(layer);
    if (current_water_color_settings().diffuse_accurate)
        flow_water_color_near(layer);
    else
        flow_water_color_ring(layer);
    if (out != nullptr) *out = layer->dry ? old : rect_union_of_edges(old, layer->wet_rect);
    update_wet_layer_icon(layer);
    return true;
}

// A wet layer's icon follows the clock: tick 30 gives 30 % 14 = 2, so icon 146.
void update_wet_layer_icon(water_color_layer* layer) {
    // The row's icon moves while the layer is wet; the list is drawn only when the icon changes.
    const int16_t id = layer->dry ? kDryIcon : int16_t(kFirstWetIcon + int16_t(get_ticks() % kWetIcons));
    if (id == g_icon_shown) return;
    // The id is remembered only when the row took it, so a failed attempt is repeated at the next
    // update.
    if (set_layer_row_icon(layer, id)) g_icon_shown = id;
}
