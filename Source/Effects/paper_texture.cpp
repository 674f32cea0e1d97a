/*
 * Builds a square paper grain that repeats without a seam, from a halftone-like screen given by
 * spacing, angle and spot shape. The angle is rounded to a whole-pixel cell vector, each pixel of
 * the tile is matched to a position within a cell, and the spot function ranks those positions;
 * the ranks become grey levels. If a build fails, it is tried again at simpler angles, which give
 * smaller tiles. The result is one handle holding a short header and the grain bytes, and the
 * reader at the end checks such a block before giving out a pointer into it.
 */
#include "Effects/paper_texture.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

#include "Controls/alerts.h"
#include "DrawKit/record_sort.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"

paper_screen_params paper_screen_kept;

namespace {

constexpr float kPi = 3.14159265358979323846f;
// The block's header: format 2, the side twice, 0, one grain, 72 dpi, 0, then where the grain starts.
constexpr int16_t kPaperFormat = 2, kPaperGrains = 1;
constexpr int32_t kPaperResolution = 0x00480000;
// Beyond the tile's own blocks the build keeps this much for the rest of the program.
constexpr uint64_t kPaperMemoryMargin = 128000;
// The header keeps the side in 16 bits.
constexpr int32_t kMostTileSide = 32767;

// As with the other spot functions, x and y run from -1 to 1 across a cell. Only the order of the
// results matters, not their size, because the build turns them into ranks.
float spot_sines(float x, float y) {
    return (std::sin(kPi * x) + std::sin(kPi * y)) / 2;
}
float spot_euclidean(float x, float y) {
    const float d = std::sqrt(x * x + y * y) - 1;
    // Within 0.9 of the centre the value grows from -1 to -0.1. Farther out it depends on the
    // distance to the nearest corner, from about 0.095 up to 1.1 at the corner itself, so the
    // outer part always ranks above the inner disc.
    if (d <= -0.1f) return d;
    const float ax = 1 - std::fabs(x), ay = 1 - std::fabs(y);
    return 1.1f - std::sqrt(ax * ax + ay * ay);
}
float spot_lines(float, float y) {
    return 1 - std::fabs(y);
}
float spot_diamond(float x, float y) {
    return 1 - (std::fabs(x) + std::fabs(y)) / 2;
}
float spot_cross(float x, float y) {
    return 1 - std::fmin(std::fabs(x), std::fabs(y));
}
float spot_round(float x, float y) {
    return 1 - std::sqrt(x * x + y * y);
}
float spot_elliptic_sines(float x, float y) {
    return (0.9f * std::sin(kPi * x) + 1.1f * std::sin(kPi * y)) / 2;
}
float spot_diagonal(float x, float y) {
    return x + y;
}

// The order is the numbering of patterns from 1 to 8, so moving an entry changes what a stored
// pattern number draws.
constexpr paper_spot_function kSpots[] = {spot_sines, spot_euclidean, spot_lines,          spot_diamond,
                                          spot_cross, spot_round,     spot_elliptic_sines, spot_diagonal};

// The header is kept in memory in the machine's order; the resource file's byte order table turns it
// big-endian as the block is written.
template <typename T> void put_native(uint8_t* at, T v) {
    // Copying bytes allows 32-bit fields at offsets such as 10, 14 and 18, which are not multiples
    // of four.
    std::memcpy(at, &v, sizeof v);
}
template <typename T> T get_native(const uint8_t* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

struct screen_cell {
    int32_t position;
    float value;
    float direction;
};
static_assert(sizeof(screen_cell) == 12);

int32_t floor_div(int32_t a, int32_t b) {
    // C++ division cuts towards zero, but cell numbers must round down on both sides of it: -7 / 4
    // gives -1, and this returns -2.
    int32_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

int32_t positive_mod(int32_t a, int32_t b) {
    const int32_t r = a % b;
    return r < 0 ? r + b : r;
}

int16_t round_away(float v) {
    return static_cast<int16_t>(std::lround(v));
}

// The next simpler angle after a build ran short of memory; false when there is none.
bool simpler_angle(float* angle) {
    const float a = *angle;
    // Exact comparison works because the steps below assign these same constants. An angle of 1.0
    // goes to a quarter of pi, then to 0, and then there is nothing simpler, so at most three
    // builds are tried.
    if (a == 0.0f || a == kPi / 2) return false;
    if (a == kPi / 4)
        *angle = 0.0f;
    else if (a == 3 * kPi / 4)
        *angle = kPi / 2;
    else if (a < kPi / 8)
        *angle = 0.0f;
    else if (a < 3 * kPi / 8)
        *angle = kPi / 4;
    else if (a < 5 * kPi / 8)
        *angle = kPi / 2;
    else
        *angle = 3 * kPi / 4;
    return true;
}

// One build at the record's angle; null when memory is short.
Handle build_once(const paper_screen_params& params, paper_spot_function spot) {
    int16_t X = round_away(std::cos(params.angle) * params.spacing);
    const int16_t Y = round_away(std::sin(params.angle) * params.spacing);
    // A zero vector would make e zero, and n is divided by it next.
    if (X == 0 && Y == 0) X = 1;
    const int32_t e = greatest_common_divisor(X, Y);
    const int32_t n = int32_t(X) * X + int32_t(Y) * Y;
    // N is the shortest step along a row or column that lands on the same place in another cell,
    // hence the side of a seamless tile. X = 4, Y = 3 gives n = 25, e = 1 and a side of 25; X = 5,
    // Y = 0 has the same n but e = 5, so the side is only 5.
    const int32_t N = n / e;
    if (N > kMostTileSide) return nullptr;
    const int32_t p = X / e, q = Y / e, t = p * p + q * q;
    const uint64_t pixels = uint64_t(N) * uint64_t(N);
    // For each cell position 17 bytes: 4 in local, 12 in cells, 1 in levels. For each pixel 5
    // bytes: 4 in pixel_position, 1 in the finished block.
    if (!RIP_instance().GetTileManager().memory_prep(17 * uint64_t(n) + 5 * pixels + kPaperMemoryMargin))
        return nullptr;
    std::unique_ptr<int32_t[]> pixel_position(new (std::nothrow) int32_t[pixels]);
    std::unique_ptr<int16_t[]> local(new (std::nothrow) int16_t[size_t(n) * 2]);
    std::unique_ptr<screen_cell[]> cells(new (std::nothrow) screen_cell[size_t(n)]);
    std::unique_ptr<uint8_t[]> levels(new (std::nothrow) uint8_t[size_t(n) + 1]);
    if (!pixel_position || !local || !cells || !levels) return nullptr;
    Handle block = NewHandle(static_cast<int32_t>(pixels + kPaperHeaderBytes));
    if (block == nullptr) return nullptr;

    // l and m place the tile's first pixel inside a cell; local columns not yet met are unset.
    const int32_t l = (p + q) / 2, m = p - l - 1;
    constexpr int16_t kUnset = -32768;
    for (int32_t k = 0; k < n; ++k)
        local[size_t(k) * 2] = kUnset;
    for (int32_t i = 0; i < N; ++i)
        for (int32_t j = 0; j < N; ++j) {
            const int32_t U = e * l + X * i + Y * j, V = e * m - Y * i + X * j;
            // F and G number the cell the pixel falls in; what remains of U and V is its place
            // inside that cell.
            const auto F = static_cast<int16_t>(floor_div(U, n)), G = static_cast<int16_t>(floor_div(V, n));
            int32_t k = U - n * F;
            // When e is above 1, U takes only multiples of e, so the V side fills in the 0 to e -
            // 1 between them. With X = 5, Y = 0, the pixel i = 2, j = 3 gets k = 10 + 3 = 13.
            if (e != 1) k += positive_mod(floor_div(m - q * i + p * j, t), e);
            pixel_position[size_t(i) * size_t(N) + size_t(j)] = k;
            // Pixels sharing k have the same offset from their cell's origin, so the first one met
            // is enough. A full tile meets every k from 0 to n - 1, which the loop over cells
            // depends on.
            if (local[size_t(k) * 2] == kUnset) {
                local[size_t(k) * 2] = static_cast<int16_t>(j - Y * F - X * G);
                local[size_t(k) * 2 + 1] = static_cast<int16_t>(i - X * F + Y * G);
            }
        }
    const float phi = std::atan2(float(Y), float(X)), r = std::sqrt(float(n));
    const float c = std::cos(phi) / r, s = std::sin(phi) / r;
    for (int32_t k = 0; k < n; ++k) {
        const float w = float(local[size_t(k) * 2]) + 0.5f, u = float(local[size_t(k) * 2 + 1]) + 0.5f;
        // Turns the pixel's centre back by the screen angle and scales the cell to -1..1. For X =
        // 5, Y = 0, column 2 and row 2 give 2 * (2.5 / 5) - 1 = 0 both ways, the middle of the
        // cell.
        const float x = 2 * (c * w - s * u) - 1, y = 2 * (s * w + c * u) - 1;
        cells[size_t(k)] = {k, spot(x, y), x == 0.0f && y == 0.0f ? 0.0f : std::atan2(y, x)};
    }
    sort_records_long(cells.get(), n, int16_t(sizeof(screen_cell)), compare_screen_cells);
    // The position's order number spread evenly over the grey levels.
    std::unique_ptr<int32_t[]> order(new (std::nothrow) int32_t[size_t(n)]);
    if (!order) {
        // The arrays free themselves on return, but the handle has to be released by hand.
        free_handle(block);
        return nullptr;
    }
    // Inverts the sort, from rank to position into position to rank, so each pixel can look up its
    // level directly.
    for (int32_t k = 0; k < n; ++k)
        order[size_t(cells[size_t(k)].position)] = k;
    // With n = 25 the levels run from 256 / 26 = 9 to 6400 / 26 = 246. Dividing by n + 1 keeps the
    // last one below 256, so it fits a byte.
    for (int32_t k = 0; k < n; ++k)
        levels[size_t(k)] = static_cast<uint8_t>((256 * int64_t(k + 1)) / (n + 1));

    auto* out = reinterpret_cast<uint8_t*>(*block);
    put_native<int16_t>(out + 0, kPaperFormat);
    put_native<int16_t>(out + 2, static_cast<int16_t>(N));
    put_native<int16_t>(out + 4, static_cast<int16_t>(N));
    put_native<int16_t>(out + 6, 0);
    put_native<int16_t>(out + 8, kPaperGrains);
    put_native<int32_t>(out + 10, kPaperResolution);
    put_native<int32_t>(out + 14, 0);
    put_native<int32_t>(out + 18, kPaperHeaderBytes);
    uint8_t* grain = out + kPaperHeaderBytes;
    for (uint64_t i = 0; i < pixels; ++i)
        grain[i] = levels[size_t(order[size_t(pixel_position[i])])];
    return block;
}

} // namespace

int16_t greatest_common_divisor(int16_t a, int16_t b) {
    // Signs are dropped because X or Y is negative for some angles. A zero partner returns the
    // other number, so an upright screen gets its whole spacing as the divisor.
    int32_t x = std::abs(int32_t(a)), y = std::abs(int32_t(b));
    while (y != 0) {
        const int32_t r = x % y;
        x = y;
        y = r;
    }
    return static_cast<int16_t>(x);
}

uint8_t compare_screen_cells(const void* a, const void* b) {
    const auto* x = static_cast<const screen_cell*>(a);
    const auto* y = static_cast<const screen_cell*>(b);
    // Values within 0.001 count as equal and are ordered by direction round the centre, so
    // rounding noise does not decide between positions that mirror each other.
    if (x->value - y->value > 0.001f) return 1;
    if (std::fabs(x->value - y->value) <= 0.001f && x->direction > y->direction) return 1;
    return 0;
}

paper_spot_function paper_spot_of(int16_t pattern) {
    return pattern >= 1 && pattern <= 8 ? kSpots[pattern - 1] : nullptr;
}

Handle build_screen_paper(paper_screen_params* params, paper_spot_function spot) {
    // Written as a negated comparison so that a spacing that is not a number is refused too.
    if (params == nullptr || spot == nullptr || !(params->spacing >= 1.0f)) return nullptr;
    for (;;) {
        if (Handle block = build_once(*params, spot)) return block;
        // The angle is changed in the caller's record, which afterwards holds the one the block
        // was really built with.
        if (!simpler_angle(&params->angle)) return nullptr;
    }
}

Handle make_paper_texture(float spacing, float angle, int16_t pattern) {
    const paper_spot_function spot = paper_spot_of(pattern);
    if (spot == nullptr) return nullptr;
    paper_screen_params params{pattern, angle, spacing};
    Handle block = build_screen_paper(&params, spot);
    if (block == nullptr) report_error(message_out_of_memory);
    return block;
}

bool paper_tile_of(Handle paper, int16_t* side, const uint8_t** grain) {
    if (paper == nullptr || *paper == nullptr) return false;
    const int32_t size = get_handle_size(paper);
    if (size < kPaperHeaderBytes) return false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(*paper);
    const auto w = get_native<int16_t>(bytes + 2), h = get_native<int16_t>(bytes + 4);
    const auto at = get_native<int32_t>(bytes + 18);
    // The sum is taken in 64 bits, since an offset read from the block plus the square of the side
    // could overflow 32. Both outputs are written only after every check has passed; the grain
    // pointer leads into the handle's own memory and is good only while that block stays in place.
    if (w < 1 || w != h || at < kPaperHeaderBytes || int64_t(at) + int64_t(w) * w > size) return false;
    *side = w;
    *grain = bytes + at;
    return true;
}
