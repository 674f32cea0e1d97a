/*
 * Flips, mirrors, rotates and resamples the values of a mask. Apart from scale_mask_rects, which
 * touches only the rectangles, the operations unpack the plane with read_values, build a second
 * array and hand it to install_values, which swaps in a new plane. That swap resets the bounds to
 * start at 0, 0, so a caller that needs the old canvas place must take it beforehand and set the
 * origin afterwards. When the swap fails, the mask keeps its old plane, bounds and origin.
 */
#include "Selections/mask_geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Selections/mask_channel.h"

namespace {

// A mask's values in memory, row by row.
struct mask_values {
    // Values are held one to a byte without padding, so a row starts at y times width. Negative
    // sizes are stored as given but allocate nothing.
    int width = 0, height = 0;
    std::vector<uint8_t> v;
    mask_values(int w, int h, uint8_t fill) : width(w), height(h), v(size_t(std::max(w, 0)) * size_t(std::max(h, 0)), fill) {}
    uint8_t* row(int y) { return v.data() + size_t(y) * size_t(width); }
    const uint8_t* row(int y) const { return v.data() + size_t(y) * size_t(width); }
};

// Reads from row 0 and column 0 of the plane; the bounds give only the size. Without a database
// the result has the full size and is all 0.
mask_values read_values(const mask_channel* mask) {
    mask_values out(mask->bounds.right - mask->bounds.left, mask->bounds.bottom - mask->bounds.top, 0);
    IPictureDatabase* db = slot_database(mask->plane);
    if (db == nullptr) return out;
    for (int y = 0; y < out.height; ++y)
        db->pb_get_mask_packed(static_cast<short>(y), 0, static_cast<short>(out.width), out.row(y), false);
    return out;
}

// The values become the mask's plane, in place of the old one; the old plane stays when no new one can be
// had.
bool install_values(mask_channel* mask, const mask_values& values, uint8_t fill) {
    // Installs nothing for an empty array, so callers get false and leave the origin alone.
    if (values.width < 1 || values.height < 1) return false;
    picture_database slot{};
    // The new plane is made before the old one is given up. Its fill shows only in the padding
    // that rounds a row up to whole pixels: 10 values occupy 12 places, and the last two keep
    // fill.
    if (!make_plane_slot(slot, mask->plane.owner, static_cast<int16_t>(values.height),
                         static_cast<int16_t>((values.width + 3) / 4), fill * 0x01010101u, tdt_pixels, 0.0, 0.0))
        return false;
    IPictureDatabase* db = slot_database(slot);
    for (int y = 0; y < values.height; ++y)
        db->pb_put_mask_packed(static_cast<short>(y), 0, static_cast<short>(values.width), values.row(y));
    if (database_is_valid(mask->plane))
        dispose_database_ref(mask->plane);
    else
        release_database_ref(mask->plane);
    mask->plane = slot;
    mask->bounds = Rect{0, 0, static_cast<int16_t>(values.height), static_cast<int16_t>(values.width)};
    return true;
}

// The content reversed along one axis at the canvas's size.
bool flip_mask(mask_channel* mask, bool horizontal) {
    canvas* c = current_canvas;
    if (mask == nullptr || c == nullptr) return false;
    const mask_values old = read_values(mask);
    mask_values out(c->width, c->height, 255);
    for (int y = 0; y < out.height; ++y) {
        const int from_y = horizontal ? y : out.height - 1 - y;
        if (from_y < 0 || from_y >= old.height) continue;
        for (int x = 0; x < out.width && x < old.width; ++x)
            out.row(y)[horizontal ? out.width - 1 - x : x] = old.row(from_y)[x];
    }
    return install_values(mask, out, 255);
}

// Halves go up on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
int16_t rounded(float v) {
    return static_cast<int16_t>(std::floor(v + 0.5f));
}

} // namespace

bool flip_mask_horizontal(mask_channel* mask) {
    return flip_mask(mask, true);
}

bool flip_mask_vertical(mask_channel* mask) {
    return flip_mask(mask, false);
}

// Reverses the content within its own size and reflects its place. twice_axis is the sum of a
// point and its mirror image, which allows an axis on a half pixel: with 100, a mask from 10 to 30
// moves to 70 to 90.
bool mirror_layer_mask(mask_channel* mask, int16_t twice_axis, bool horizontal) {
    if (mask == nullptr) return false;
    Rect place;
    // Taken before install_values resets the bounds; the new origin is worked out from this place.
    get_mask_bounds(mask, &place);
    const mask_values old = read_values(mask);
    if (old.width < 1 || old.height < 1) return true; // nothing to mirror
    mask_values out(old.width, old.height, 255);
    for (int y = 0; y < old.height; ++y) {
        const uint8_t* from = old.row(horizontal ? y : old.height - 1 - y);
        uint8_t* to = out.row(y);
        for (int x = 0; x < old.width; ++x)
            to[x] = horizontal ? from[old.width - 1 - x] : from[x];
    }
    if (!install_values(mask, out, mask->fill)) return false;
    // The content's canvas place is mirrored too: its far edge becomes its near one.
    if (horizontal)
        mask->origin_h = static_cast<int16_t>(twice_axis - place.right);
    else
        mask->origin_v = static_cast<int16_t>(twice_axis - place.bottom);
    return true;
}

// Mirrors the content about canvas column a and widens the mask so that a lies in its middle. A
// mask from 10 to 40 mirrored about 30 has f 20 and becomes 40 wide: the reversed content starts
// at offset 10 and the origin stays 10, so it covers 20 to 50. About column 20 the offset is 0 and
// the origin becomes 0, so it covers 0 to 30.
void mirror_mask_about_column(mask_channel* mask, int16_t a) {
    if (mask == nullptr) return;
    Rect place;
    get_mask_bounds(mask, &place);
    const mask_values old = read_values(mask);
    const int w = old.width, f = a - place.left;
    // Twice the longer side is at least the old width, so the reversed content fits in the row.
    const int l = 2 * std::max(f, w - f);
    if (l < 1) return;
    mask_values out(l, old.height, 255);
    const bool grows_left = w - f < f;
    for (int y = 0; y < old.height; ++y) {
        uint8_t* to = out.row(y) + (grows_left ? l - w : 0);
        for (int x = 0; x < w; ++x)
            to[x] = old.row(y)[w - 1 - x];
    }
    const int16_t left = place.left;
    if (!install_values(mask, out, 255)) return;
    // The content's canvas left stays, or moves left by the part added before it.
    mask->origin_h = static_cast<int16_t>(grows_left ? left : left + w - l);
}

// The same as mirror_mask_about_column, for rows: with top 10, height 30 and a 30, e is 20 and n
// is 40, and old row 0 goes to row 39 while old row 29 goes to row 10.
void mirror_mask_about_row(mask_channel* mask, int16_t a) {
    if (mask == nullptr) return;
    Rect place;
    get_mask_bounds(mask, &place);
    const mask_values old = read_values(mask);
    const int h = old.height, e = a - place.top;
    const int n = 2 * std::max(e, h - e);
    if (n < 1) return;
    mask_values out(old.width, n, 255);
    const bool grows_up = h - e < e;
    for (int i = 0; i < h; ++i) {
        const int to = grows_up ? 2 * e - 1 - i : h - 1 - i;
        if (to >= 0 && to < n) std::copy(old.row(i), old.row(i) + old.width, out.row(to));
    }
    const int16_t top = place.top;
    if (!install_values(mask, out, 255)) return;
    mask->origin_v = static_cast<int16_t>(grows_up ? top : top + h - 2 * (h - e));
}

// Moves n values along by x, which need not be whole, into a row of m values; what falls outside
// the row is dropped. A shift of 2.25 splits into s 2 and c 0.25, so source values 100 and 200 put
// 100 at index 2, 175 at index 3 and 200 at index 4. The end values are written whole and not
// blended with fill.
void shear_mask_row(const uint8_t* source, int n, uint8_t* destination, int m, double x, uint8_t fill) {
    // The floor keeps c from 0 up to but not including 1 for negative shifts too: -0.25 gives s -1
    // and c 0.75.
    const int s = static_cast<int>(std::floor(x));
    const double c = x - s;
    std::fill(destination, destination + m, fill);
    if (n <= 0) return;
    if (c == 0) {
        for (int k = 0; k < n; ++k)
            if (s + k >= 0 && s + k < m) destination[s + k] = source[k];
        return;
    }
    if (s >= 0 && s < m) destination[s] = source[0];
    // Remembers the last source value reached, so that the closing write lands just behind it, or
    // is dropped when the row was already full.
    int last = 0;
    for (int k = 1; k < n && s + k < m; ++k) {
        last = k;
        if (s + k < 0) continue;
        destination[s + k] = static_cast<uint8_t>(source[k] + c * (source[k - 1] - source[k]));
    }
    if (s + last + 1 >= 0 && s + last + 1 < m) destination[s + last + 1] = source[last];
}

// Rotates by three shears, rows then columns then rows, each of which only slides whole lines
// through shear_mask_row. The new plane is larger than the old, and its canvas place is returned
// through rect; the mask's origin is not set here.
void rotate_mask(mask_channel* mask, double angle, Rect* rect, uint8_t fill) {
    if (mask == nullptr || rect == nullptr) return;
    const double pi = std::numbers::pi;
    double t = std::remainder(angle, 2 * pi);
    if (t <= -pi) t += 2 * pi;
    bool half_turn = false;
    // Beyond a quarter turn the shears would grow very long, so the angle is brought back by a
    // half turn and the content is read reversed in both directions instead. 150 degrees becomes
    // -30 degrees plus a half turn.
    if (std::fabs(t) > pi / 2) {
        t += t > 0 ? -pi : pi;
        half_turn = true;
    }
    const double a = std::fabs(t);
    const int w = rect->right - rect->left, h = rect->bottom - rect->top;
    if (w < 1 || h < 1) return;
    // The sizes each pass needs: 100 by 50 values turned by 30 degrees give w1 114, h2 94 and w3
    // 112.
    const int w1 = static_cast<int>(w + 1 + h * std::tan(a / 2));
    const int h2 = static_cast<int>(w * std::sin(a) + 1 + h * std::cos(a));
    const int w3 = static_cast<int>(w * std::cos(a) + h * std::sin(a) + 1);
    mask_values old = read_values(mask);
    // Pass 1: rows of w values into w1.
    mask_values one(w1, h, fill);
    // Shared by the three passes as line buffer, hence the largest of the sizes.
    std::vector<uint8_t> source(size_t(std::max({w, h, w1, h2, w3})));
    // For a negative angle the shift shrinks from row to row, so it starts at its largest value
    // and comes down to about 0; this keeps the rows from sliding out on the left.
    double x = t >= 0 ? 0 : (h - 1) * std::tan(a / 2);
    for (int i = 0; i < h; ++i) {
        const int from = half_turn ? h - 1 - i : i;
        for (int k = 0; k < w; ++k) {
            const int col = half_turn ? w - 1 - k : k;
            source[size_t(k)] = from < old.height && col < old.width ? old.row(from)[col] : fill;
        }
        shear_mask_row(source.data(), w, one.row(i), w1, x, fill);
        x += std::tan(t / 2);
    }
    // Pass 2: columns of h values into h2.
    mask_values two(w1, h2, fill);
    std::vector<uint8_t> column(static_cast<size_t>(h2));
    // Each column moves up by the sine of the angle against the one before it. At 30 degrees and
    // width 100 the shift starts at 49.5 and falls by 0.5 per column.
    x = t >= 0 ? (w - 1) * std::sin(t) : (h - 1) * std::tan(a / 2) * std::sin(t);
    for (int j = 0; j < w1; ++j) {
        for (int i = 0; i < h; ++i)
            source[size_t(i)] = one.row(i)[j];
        shear_mask_row(source.data(), h, column.data(), h2, x, fill);
        for (int i = 0; i < h2; ++i)
            two.row(i)[j] = column[size_t(i)];
        x -= std::sin(t);
    }
    // Pass 3: rows of w1 values into w3.
    mask_values three(w3, h2, fill);
    // The negative first term takes back the empty margin the earlier passes left, so that the
    // turned content starts near column 0.
    x = -(w - 1) * std::sin(t) * std::tan(t / 2) + (t < 0 ? (h2 - 1) * std::tan(a / 2) : 0);
    for (int i = 0; i < h2; ++i) {
        shear_mask_row(two.row(i), w1, three.row(i), w3, x, fill);
        x += std::tan(t / 2);
    }
    if (!install_values(mask, three, fill)) return;
    // The new rectangle is centred on the old one: from 0, 0, 50, 100 the 94 by 112 result goes to
    // -22, -6, 72, 106. rect stays unchanged when the plane could not be replaced.
    const int cv = (rect->top + rect->bottom) / 2, ch = (rect->left + rect->right) / 2;
    *rect = Rect{static_cast<int16_t>(cv - h2 / 2), static_cast<int16_t>(ch - w3 / 2),
                 static_cast<int16_t>(cv + h2 / 2), static_cast<int16_t>(ch + w3 / 2)};
}

// Goes through the new mask's values and asks the inverse mapping where each one came from, so the
// result has no holes. The value is blended from the four old values around that point, with fill
// standing in for those outside the old mask.
bool turn_mask_values(mask_channel* mask, int16_t width, int16_t height, int16_t origin_h, int16_t origin_v,
                      const inverse_turn& turn, uint8_t fill) {
    if (mask == nullptr || width < 1 || height < 1) return false;
    const mask_values old = read_values(mask);
    mask_values out(width, height, fill);
    const auto value = [&](int64_t u, int64_t v) -> uint32_t {
        return u >= 0 && v >= 0 && u < old.width && v < old.height ? old.row(int(v))[u] : fill;
    };
    for (int y = 0; y < height; ++y) {
        uint8_t* to = out.row(y);
        for (int x = 0; x < width; ++x) {
            // The mapping works on pixel centres, and the 0.5 taken off below returns to indices:
            // an identity turn sends x 3 to exactly 3 with weight 0.
            const double cx = x + 0.5, cy = y + 0.5;
            // Rounded to the 16-bit weights first, so that a point on a pixel centre reads that pixel exactly.
            const int64_t u = std::llround((turn.xx * cx + turn.xy * cy + turn.x0 - 0.5) * 65536.0);
            const int64_t v = std::llround((turn.yx * cx + turn.yy * cy + turn.y0 - 0.5) * 65536.0);
            // The shift rounds down for negative positions too, so the low 16 bits are a weight
            // towards the next value. Weight 16384 between 100 and 200 gives 125.
            const int64_t u0 = u >> 16, v0 = v >> 16;
            const uint64_t wu = uint64_t(u & 0xFFFF), wv = uint64_t(v & 0xFFFF);
            const uint64_t top = value(u0, v0) * (65536 - wu) + value(u0 + 1, v0) * wu;
            const uint64_t bottom = value(u0, v0 + 1) * (65536 - wu) + value(u0 + 1, v0 + 1) * wu;
            // The two rounds of weights multiply the value by 2 to the 32nd; the added half rounds
            // to nearest before the shift takes that factor out. The largest result is 255, so the
            // byte does not overflow.
            to[x] = uint8_t((top * (65536 - wv) + bottom * wv + (uint64_t{1} << 31)) >> 32);
        }
    }
    if (!install_values(mask, out, fill)) return false;
    mask->origin_h = origin_h;
    mask->origin_v = origin_v;
    return true;
}

// Scales only the rectangle and the origin; the plane keeps its values and its size. Edges are
// rounded one by one, so a right edge of 25 at a factor of 0.5 becomes 13.
void scale_mask_rects(mask_channel* mask, float x, float y) {
    if (mask == nullptr) return;
    Rect& b = mask->bounds;
    b = Rect{rounded(b.top * y), rounded(b.left * x), rounded(b.bottom * y), rounded(b.right * x)};
    mask->origin_h = rounded(mask->origin_h * x);
    mask->origin_v = rounded(mask->origin_v * y);
}
