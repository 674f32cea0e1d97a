/*
 * Lays the current gradient over an area. A prepare call turns the gradient's type, angle and
 * spirality, together with the area's extent, into one shared set of steps, and gradient_row then
 * turns pixel positions into ramp indexes. A prepare call runs begin, extend over the points that
 * bound the area, then finish, and replaces whatever the call before it prepared. Rows of one area
 * therefore have to be drawn before the next is prepared, and rendering a square counts as such a
 * call. The strip reads the ramp directly and leaves the prepared fill alone.
 */
#include "ColorManagement/gradient_fill.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "Base/fixed_math.h"
#include "ColorManagement/gradient_record.h"
#include "DrawKit/fast_distance.h"

namespace {

constexpr int32_t kOne = 0x10000;       // 1.0 in 16.16
constexpr int64_t kFracOne = 1LL << 30; // 1.0 in 2.30
constexpr int32_t kTwoPi = 411776;      // 2 pi in 16.16
constexpr int kTableSteps = 4096;

// begin() tests a type against linear and spiral as the two ends of the range, so these have to
// stay the lowest and highest values.
enum gradient_type : int16_t { linear = 0, angular = 1, radial = 2, spiral = 3 };

struct prepared_fill {
    int16_t type = linear;
    Rect rect{};
    int32_t centre_h = 0, centre_v = 0;
    int64_t cos = kFracOne, sin = 0;            // linear, 2.30 (the sine negated: screen y downward)
    int64_t x_step = 0, y_step = 0, offset = 0; // linear, 2.30
    // False until the first extend(): that point then replaces the starting low, high and
    // max_distance instead of being compared with them.
    bool extent_set = false;
    int64_t low = 0, high = 0; // linear extent, 16.16
    int32_t max_distance = 1;  // radial and spiral, 16.16
    int32_t angle_offset = 0;  // angular and spiral, a 16-bit turn
    int32_t spirality = kOne;
};
prepared_fill g_fill;
gradient_output_preview_proc g_output_preview = nullptr;

void through_output_preview(uint32_t* pixels, int32_t count) {
    if (g_output_preview) (void)g_output_preview(pixels, count);
}

// atan(k / 4096) / 2 pi as a 16-bit turn, k = 0..4096, made on first use.
const std::array<uint16_t, kTableSteps + 1>& angle_table() {
    // The extra entry serves a quotient of exactly 1 and holds 8192, an eighth of a turn.
    static const std::array<uint16_t, kTableSteps + 1> table = [] {
        std::array<uint16_t, kTableSteps + 1> t{};
        for (int k = 0; k <= kTableSteps; ++k)
            t[size_t(k)] = uint16_t(std::lround(std::atan(double(k) / kTableSteps) / (2 * M_PI) * 65536.0));
        return t;
    }();
    return table;
}

// The ramp of the current gradient; without one, the gradient of the current colours becomes current.
void build_current_ramp() {
    if (current_gradient.record.empty()) load_default_gradient();
    build_gradient_ramp();
}

// Starts the prepared values of the current type over a rectangle; without a current gradient, the fill
// takes the gradient of the current colours.
void begin(const Rect& rect) {
    // Has to come before the type, spirality and angle are read below, so that they are those of
    // the gradient just loaded.
    if (current_gradient.record.empty()) build_current_ramp();
    prepared_fill f;
    const int16_t type = current_gradient.type;
    f.type = type < linear || type > spiral ? int16_t(linear) : type;
    f.rect = rect;
    f.centre_h = (rect.left + rect.right) / 2;
    f.centre_v = (rect.top + rect.bottom) / 2;
    f.spirality = current_gradient.spirality;
    const double radians = double(current_gradient.angle) / kOne;
    f.cos = std::llround(std::cos(radians) * double(kFracOne));
    f.sin = -std::llround(std::sin(radians) * double(kFracOne));
    // A quarter turn, 102944 in 16.16 radians, gives 102944 * 65536 / 411776 = 0x4000. The mask
    // brings negative angles and angles past one turn into 0..0xffff.
    f.angle_offset = int32_t((int64_t(current_gradient.angle) * 65536 / kTwoPi) & 0xffff);
    g_fill = f;
}

// One point of the fill's extent.
void extend(int32_t x, int32_t y) {
    prepared_fill& f = g_fill;
    if (f.type == linear) {
        // A 16.16 distance times a 2.30 factor, shifted right by 30, is 16.16 again: h is the
        // point's position along the gradient's direction, measured from the rectangle's top left.
        const int64_t h = ((int64_t(x - f.rect.left) << 16) * f.cos >> 30) +
                          ((int64_t(y - f.rect.top) << 16) * f.sin >> 30);
        f.low = f.extent_set ? std::min(f.low, h) : h;
        f.high = f.extent_set ? std::max(f.high, h) : h;
    } else {
        const int32_t d = fast_distance((x - f.centre_h) * kOne, (y - f.centre_v) * kOne);
        f.max_distance = f.extent_set ? std::max(f.max_distance, d) : d;
    }
    f.extent_set = true;
}

// The steps of a linear fill from its extent. They are kept in 64 bits: an extent that starts far from the
// rectangle's left (a mask's run) puts the offset well beyond a 32-bit 2.30 value.
void finish() {
    prepared_fill& f = g_fill;
    // gradient_row divides by this, so an extent lying on the centre alone must not leave it 0.
    if (f.max_distance < 1) f.max_distance = 1;
    if (f.type != linear) return;
    const int64_t range = f.high - f.low; // 16.16
    f.x_step = f.y_step = f.offset = 0;
    // An extent without length, such as a single pixel, keeps the zero steps, and the whole fill
    // takes the ramp's first colour.
    if (range <= 0) return;
    // For a 64-pixel extent at angle 0, range is 64 << 16 and x_step comes to 1 << 24, which is
    // 1/64 in 2.30. Pixel 32 then has p = 1 << 29 and reads ramp entry 2048.
    const int64_t per_pixel = (int64_t(kOne) << 30) / range; // 2.30
    f.x_step = f.cos * per_pixel >> 30;
    f.y_step = f.sin * per_pixel >> 30;
    f.offset = -(f.low << 30) / range;
}

// Right and bottom are one past the last pixel, so at angle 0 the last column stops one step short
// of the ramp's end.
void corners(const Rect& r) {
    extend(r.left, r.top);
    extend(r.right, r.top);
    extend(r.left, r.bottom);
    extend(r.right, r.bottom);
}

// Clamped before the cast to 16 bits, since a far offset would otherwise wrap to an unrelated
// distance.
uint32_t distance_of(int32_t dx, int32_t dy) {
    return fast_distance_fixed(int16_t(std::clamp(dx, -32767, 32767)),
                               int16_t(std::clamp(dy, -32767, 32767)));
}

} // namespace

// Divides the smaller component by the larger, which keeps the quotient within the table's 0..1,
// and reaches the other octants by reflection. (u, w) = (1, 1) reads 0x2000 from the table; (1,
// -1) gives 0x8000 - 0x2000 = 0x6000 and (-1, 1) gives 0xE000. The zero vector gives 0.
uint16_t vector_angle(int32_t u, int32_t w) {
    const auto& T = angle_table();
    auto at = [&](int64_t num, int64_t den) {
        return int32_t(T[size_t(std::min<int64_t>(num * kTableSteps / den, kTableSteps))]);
    };
    if (u == 0) return w >= 0 ? 0 : 0x8000;
    if (u > 0) {
        if (w > 0) return uint16_t(w >= u ? at(u, w) : 0x4000 - at(w, u));
        if (w < 0) return uint16_t(-w >= u ? 0x8000 - at(u, -w) : 0x4000 + at(-w, u));
        return 0x4000;
    }
    const int32_t up = -u;
    if (w > 0) return uint16_t(w >= up ? (0x10000 - at(up, w)) & 0xffff : 0xC000 + at(w, up));
    if (w < 0) return uint16_t(-w >= up ? 0x8000 + at(up, -w) : 0xC000 - at(-w, up));
    return 0xC000;
}

void prepare_gradient_fill(const Rect& rect) {
    build_gradient_ramp();
    begin(rect);
    corners(rect);
    finish();
}

void prepare_gradient_fill_for_mask(const Rect& rect, const uint8_t* mask, int32_t stride,
                                    int32_t first_column) {
    build_gradient_ramp();
    begin(rect);
    if (mask && stride > 0) {
        // Columns outside the mask's own width count as clear. Mask column 10 is byte 1, bit 0x20.
        auto bit = [&](const uint8_t* row, int32_t x) {
            x -= first_column;
            return x >= 0 && x / 8 < stride && (row[x >> 3] & (0x80 >> (x & 7))) != 0;
        };
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            const uint8_t* row = mask + int64_t(y - rect.top) * stride;
            for (int32_t x = rect.left; x < rect.right;) {
                if (!bit(row, x)) {
                    ++x;
                    continue;
                }
                const int32_t start = x;
                while (x < rect.right && bit(row, x))
                    ++x;
                // The two ends of a run are enough: along a row the linear position has its
                // extremes there, and so has the greatest distance from the centre.
                extend(start, y);
                extend(x, y);
            }
        }
    }
    // No mask, or no set bit inside the rectangle, falls back to the whole rectangle.
    if (!g_fill.extent_set) corners(rect);
    finish();
}

void prepare_gradient_fill_for_layer(const Rect& rect, const gradient_row_reader& read) {
    build_gradient_ramp();
    begin(rect);
    const int32_t width = rect.right - rect.left;
    if (read && width > 0) {
        std::vector<uint32_t> row(static_cast<size_t>(width));
        for (int32_t y = rect.top; y < rect.bottom; ++y) {
            read(y, rect.left, width, row.data());
            for (int32_t i = 0; i < width;) {
                if ((row[size_t(i)] >> 24) == 0xff) {
                    ++i;
                    continue;
                }
                const int32_t start = i;
                while (i < width && (row[size_t(i)] >> 24) != 0xff)
                    ++i;
                // Indexes of the row buffer start at rect.left, which is added back to get canvas
                // columns.
                extend(rect.left + start, y);
                extend(rect.left + i - 1, y);
            }
        }
    }
    if (!g_fill.extent_set) corners(rect);
    finish();
}

void gradient_row(uint32_t* out, int32_t x, int32_t y, int32_t count) {
    if (count <= 0) return;
    if (!current_gradient.ramp_built) build_gradient_ramp();
    const std::vector<uint32_t>& ramp = current_gradient.ramp;
    if (!current_gradient.ramp_built || ramp.size() != size_t(kGradientFillRampSize)) {
        std::fill(out, out + count, 0u);
        return;
    }
    const prepared_fill& f = g_fill;
    if (f.type == linear) {
        int64_t p = f.offset + f.x_step * (x - f.rect.left) + f.y_step * (y - f.rect.top);
        // The steps are truncated, so the extent's own start may come out a hair below 0, which the
        // index would wrap to the end colour.
        for (int32_t i = 0; i < count; ++i, p += f.x_step)
            out[i] = ramp[p < 0 ? 0 : size_t((p >> 18) & 0x1fff)];
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t dx = x + i - f.centre_h, dy = y - f.centre_v;
        const int32_t d = f.type == radial ? 0 : vector_angle(dy, dx);
        if (f.type == angular) {
            // The sum wraps at one turn, and 16 units share an entry: 0x4000 reads entry 1024,
            // 0xffff entry 4095.
            out[i] = ramp[size_t(((d + f.angle_offset) & 0xffff) / 16)];
            continue;
        }
        const int64_t distance = (int64_t(distance_of(dx, dy)) << 16) / f.max_distance;
        if (f.type == radial) {
            // Points beyond max_distance stay on entry 4096, the one for 1.0.
            out[i] = ramp[size_t((std::clamp<int64_t>(distance, 0, kOne) >> 4) & 0x1fff)];
            continue;
        }
        // Adds `spirality` turns over max_distance. The cast to 16 bits drops whole turns, which
        // the mask below would drop anyway: 1.0 at distance 1.0 makes 0x10000, which becomes 0.
        const int32_t w = int16_t(int64_t(f.spirality) * distance >> 16);
        out[i] = ramp[size_t(((d + f.angle_offset + w) & 0xffff) / 16)];
    }
}

void draw_gradient_strip(uint32_t* pixels, int32_t width, int32_t height) {
    if (!pixels || width <= 0 || height <= 0) return;
    build_current_ramp();
    if (!current_gradient.ramp_built) return;
    for (int32_t j = 0; j < width; ++j) {
        const uint32_t c = current_gradient.ramp[size_t(int64_t(j) * kGradientRampOne / width)];
        for (int32_t y = 0; y < height; ++y)
            pixels[size_t(y) * size_t(width) + size_t(j)] = c;
    }
    through_output_preview(pixels, width * height);
}

void set_gradient_output_preview(gradient_output_preview_proc proc) {
    g_output_preview = proc;
}

void draw_gradient_square(uint32_t* pixels, int32_t width, int32_t height) {
    if (!pixels || width != 64 || (height != 64 && height != 32)) return;
    render_gradient_square(pixels, width, height);
    // Without a ramp the pixels were not written, so there is nothing to convert.
    if (current_gradient.ramp_built) through_output_preview(pixels, width * height);
}

void render_gradient_square(uint32_t* pixels, int32_t width, int32_t height) {
    if (!pixels || width != 64 || (height != 64 && height != 32)) return;
    const Rect block{0, 0, int16_t(height), int16_t(width)};
    // Measures the block's own corners, which the distance types replace below. The corners of a
    // 64 x 32 block lie about 35.8 pixels out; against the full square's 45.25 they reach about
    // 0.79, so both heights share one scale.
    prepare_gradient_fill(block);
    if (!current_gradient.ramp_built) return;
    // The distance types measure from the block's centre in units of half a 64 x 64 square's diagonal,
    // so that its corner reaches 1.0.
    if (g_fill.type == radial || g_fill.type == spiral)
        g_fill.max_distance = int32_t(std::lround(32 * M_SQRT2 * kOne));
    for (int32_t y = 0; y < height; ++y)
        gradient_row(pixels + size_t(y) * size_t(width), 0, y, width);
}
