// The aperture filter against a brute-force disc: for every target (the canvas's colours, a layer's colours
// and lightness averaged by coverage, the colours weighted by coverage, the lightness, a layer's
// transparency, a mask channel), every mode and the radii 0, 0.5, 1, 3 and 7.5, each output pixel is worked
// out here from the pixels whose offsets lie in the disc, with the picture's edges repeated; pixels outside
// the area stay. Then the disc's own sizes, the selection's say where new pixels go, and a shortage changes
// nothing and says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/general_prefs.h"
#include "Color/hsl_colors.h"
#include "Controls/alerts.h"
#include "Controls/effect_preview.h"
#include "Controls/pixmap32.h"
#include "Effects/aperture_filter.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "support/engine_test_setup.h"
#include "support/numbered_messages.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace aperture_filter_test {

// The sizes are odd and differ, so swapped rows and columns show up, and a width of 21 leaves one
// column over after five groups of four.
constexpr int16_t kHeight = 17, kWidth = 21;
constexpr float kRadii[] = {0.0f, 0.5f, 1.0f, 3.0f, 7.5f};
// These are the gains for differences above and below the disc's mean. In 256ths they become 192
// and 102 (0.4 * 256 = 102.4, cut down), and filtered() works with those whole numbers.
constexpr float kHighlight = 0.75f, kShadow = 0.4f;

using plane = std::vector<uint32_t>; // kHeight rows of kWidth values

// Detail, flat runs (where the cached means are reused), edges and every top byte.
uint32_t pattern_pixel(int x, int y) {
    // The outer columns have constant top bytes so that some discs hold no coverage at all. With
    // radius 3, the disc at column 20 reads only columns 17 to 20, all 0xFF, which is nothing when
    // coverage is 255 minus the top byte. At column 0 it reads columns 0 to 3, all 0, which is
    // nothing when the top byte is the coverage itself. Narrower bands would leave the no-coverage
    // branches of the references untested at this radius.
    const uint32_t top = x < 4 ? 0u : x > 16 ? 0xFFu : uint32_t((x * 37 + y * 11) & 0xFF);
    const uint32_t red = y < 5 ? 200u : uint32_t((x * x * 7 + y * 3) & 0xFF);
    const uint32_t green = uint32_t((x * 13) ^ (y * 29)) & 0xFF;
    // Full blue on every seventh diagonal puts sharp spikes beside ordinary values, which pushes
    // sharpened and highpass results towards the clamps.
    const uint32_t blue = (x + y) % 7 == 0 ? 255u : uint32_t(x * 9 + y * 5) & 0xFF;
    return top << 24 | red << 16 | green << 8 | blue;
}

plane pattern() {
    plane p(size_t(kHeight * kWidth));
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            p[size_t(y * kWidth + x)] = pattern_pixel(x, y);
    return p;
}

// Rows go straight into the picture's image plane, top byte included, so a test can put the source
// back before each run. The plane must hold kHeight * kWidth values.
void write_plane(picture* pic, const plane& p) {
    for (int16_t y = 0; y < kHeight; ++y)
        slot_database(pic->image_plane)->pb_put(y, 0, kWidth, p.data() + y * kWidth);
}

plane read_plane(picture* pic) {
    plane p(size_t(kHeight * kWidth));
    for (int16_t y = 0; y < kHeight; ++y)
        slot_database(pic->image_plane)->pb_get(y, 0, kWidth, p.data() + y * kWidth);
    return p;
}

// The disc, worked out from its definition rather than row by row: an offset (dx, dy) is inside when
// |dy| <= r and dx lies between floor(-h) and floor(h), h the half width sqrt(r^2 - dy^2).
bool in_disc(double r, int dx, int dy) {
    // This test comes first because a row beyond the radius would give a negative h2 below.
    if (std::abs(dy) > r) return false;
    const double h2 = r * r - double(dy) * dy;
    // The two sides differ because floor rounds both ends to the left. A negative dx is at or
    // right of floor(-h) exactly when dx + 1 > -h, hence the strict comparison on dx + 1. For r =
    // 0.5 and dy = 0, h2 is 0.25: dx = -1 gives 0 < 0.25 and is inside, while dx = 1 gives 1 <=
    // 0.25 and is not. For r = 1, dx = -2 gives 1 < 1 and stays out; a <= there would let it in.
    return dx >= 0 ? double(dx) * dx <= h2 : double(dx + 1) * (dx + 1) < h2;
}

struct disc_offsets {
    std::vector<std::pair<int, int>> at;
    explicit disc_offsets(double r) {
        // The bounds leave room round radius 100, the largest used here. A radius of 102 or more
        // would lose rows without any sign of it, so widen them before testing one.
        for (int dy = -101; dy <= 101; ++dy)
            for (int dx = -102; dx <= 102; ++dx)
                if (in_disc(r, dx, dy)) at.emplace_back(dx, dy);
    }
};

// Each coordinate is clamped on its own, so a position past a corner reads the corner pixel: (-3,
// 20) becomes column 0, row 16. An edge pixel is counted once for each offset that lands on it and
// so weighs more in the mean.
uint32_t at_clamped(const plane& p, int x, int y) {
    return p[size_t(std::clamp(y, 0, kHeight - 1) * kWidth + std::clamp(x, 0, kWidth - 1))];
}

// Halves round up: a sum of 5 over 2 gives (5 + 1) / 2 = 3. The count must not be zero, so callers
// that divide by a sum of weights check it first.
uint32_t rounded_mean(uint64_t sum, uint64_t count) {
    return uint32_t((sum + count / 2) / count);
}

uint32_t byte_of(uint32_t p, int shift) {
    return (p >> shift) & 0xFF;
}

// The value must fit in a byte, since higher bits would spill into the neighbouring one.
uint32_t with_byte(uint32_t p, int shift, uint32_t v) {
    return (p & ~(0xFFu << shift)) | v << shift;
}

// The byte's new value from its own value v and the disc's mean.
uint32_t filtered(int16_t mode, uint32_t v, uint32_t mean) {
    // The difference is taken in signed numbers because the byte is often below the mean, and
    // unsigned subtraction would wrap round.
    const int d = int(v) - int(mean);
    if (mode == aperture_soften) return mean;
    // A pixel equal to its mean lands on 128. A byte of 200 over a mean of 50 would give 278 and
    // is held at 255.
    if (mode == aperture_highpass) return uint32_t(std::clamp(d + 128, 0, 255));
    const int g = int((d > 0 ? kHighlight : kShadow) * 256);
    // The scaled difference is floored, not cut towards zero, which matters for pixels darker than
    // the mean. With v = 100 and mean = 103, d is -3 and g is 102, so -306 / 256 = -1.2 becomes -2
    // and the result is 98; cutting would give 99.
    return uint32_t(std::clamp(int(v) + int(std::floor(double(d) * g / 256.0)), 0, 255));
}

// One byte of each pixel filtered, the others kept.
plane byte_reference(const plane& src, int16_t mode, double r, int shift) {
    const disc_offsets disc(r);
    // Sums are read from src and results go to out, so a pixel already filtered never enters a
    // later pixel's mean.
    plane out = src;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint64_t sum = 0;
            for (auto [dx, dy] : disc.at)
                sum += byte_of(at_clamped(src, x + dx, y + dy), shift);
            const uint32_t a = src[size_t(y * kWidth + x)];
            out[size_t(y * kWidth + x)] =
                with_byte(a, shift, filtered(mode, byte_of(a, shift), rounded_mean(sum, disc.at.size())));
        }
    return out;
}

plane colour_mean_reference(const plane& src, double r) {
    const disc_offsets disc(r);
    plane out = src;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint64_t s[3] = {};
            for (auto [dx, dy] : disc.at)
                for (int k = 0; k < 3; ++k)
                    s[k] += byte_of(at_clamped(src, x + dx, y + dy), 16 - 8 * k);
            const size_t n = disc.at.size();
            // The top byte comes from the pixel itself and takes no part in the means: on the
            // canvas it is the selection, not coverage, so each colour is a plain average over the
            // disc.
            out[size_t(y * kWidth + x)] = (src[size_t(y * kWidth + x)] & 0xFF000000u) |
                                          rounded_mean(s[0], n) << 16 | rounded_mean(s[1], n) << 8 |
                                          rounded_mean(s[2], n);
        }
    return out;
}

// Colours weighted by coverage (255 - top byte, or the top byte itself when direct); the coverage is the
// mean. A layer's plain colours (covered_only) take the colours alone, and with nothing covered in the disc
// the pixel stays.
plane weighted_reference(const plane& src, double r, bool direct, bool keep_top, bool covered_only = false) {
    const disc_offsets disc(r);
    plane out = src;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint64_t w = 0, s[3] = {};
            for (auto [dx, dy] : disc.at) {
                const uint32_t p = at_clamped(src, x + dx, y + dy);
                // Both ways of storing coverage reduce to one weight where 0 means uncovered, so
                // the sums below need no further cases.
                const uint32_t k = direct ? p >> 24 : 255 - (p >> 24);
                w += k;
                for (int c = 0; c < 3; ++c)
                    s[c] += k * byte_of(p, 16 - 8 * c);
            }
            const uint32_t a = src[size_t(y * kWidth + x)];
            // This is the value for a disc with nothing covered: black with no coverage, written
            // as top byte 0 or 0xFF according to how coverage is stored.
            uint32_t v = direct ? 0u : 0xFF000000u;
            if (w != 0) {
                // There are two divisors: coverage is averaged over the number of offsets, colours
                // over the sum of weights. Take a two-pixel disc with inverted top bytes 0x00 and
                // 0xFF: the weights are 255 and 0, coverage is (255 + 1) / 2 = 128, the new top
                // byte is 127, and the colour is that of the covered pixel alone, not darkened by
                // the other.
                const uint32_t coverage = rounded_mean(w, disc.at.size());
                v = (direct ? coverage : 255 - coverage) << 24 | rounded_mean(s[0], w) << 16 |
                    rounded_mean(s[1], w) << 8 | rounded_mean(s[2], w);
            } else if (covered_only) {
                v = a;
            }
            // Keeping the top byte does not by itself keep the colours: with keep_top alone, a
            // disc without coverage still turns the pixel's colours black, while covered_only has
            // already put the pixel's own colours in v.
            out[size_t(y * kWidth + x)] =
                keep_top || covered_only ? (a & 0xFF000000u) | (v & 0x00FFFFFFu) : v;
        }
    return out;
}

// A layer's lightness filtered with the disc's mean lightness weighted by coverage, in hue, saturation and
// lightness; with nothing covered in the disc the pixel stays as the conversion gives it back.
plane covered_lightness_reference(const plane& src, int16_t mode, double r, bool direct) {
    const disc_offsets disc(r);
    plane hsl(src.size());
    // The converted colour fills the upper three bytes, with lightness in bits 8 to 15, and the
    // pixel's top byte travels in the low byte. One word then carries both the lightness and the
    // coverage that weights it.
    for (size_t i = 0; i < src.size(); ++i)
        hsl[i] = rgb_to_hsl(src[i] & 0x00FFFFFFu) | src[i] >> 24;
    plane out(src.size());
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            uint64_t w = 0, s = 0;
            for (auto [dx, dy] : disc.at) {
                const uint32_t p = at_clamped(hsl, x + dx, y + dy);
                const uint32_t k = direct ? p & 0xFF : 255 - (p & 0xFF);
                w += k;
                s += k * byte_of(p, 8);
            }
            uint32_t v = hsl[size_t(y * kWidth + x)];
            // Only the lightness byte is replaced. An uncovered disc skips this step but not the
            // conversion back below, so the expected pixel includes whatever rounding the round
            // trip brings.
            if (w != 0) v = with_byte(v, 8, filtered(mode, byte_of(v, 8), rounded_mean(s, w)));
            out[size_t(y * kWidth + x)] = (v & 0xFF) << 24 | hsl_to_rgb(v & 0xFFFFFF00u);
        }
    return out;
}

// The lightness filtered in hue, saturation and lightness, the top byte kept.
plane lightness_reference(const plane& src, int16_t mode, double r) {
    plane hsl(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        hsl[i] = rgb_to_hsl(src[i] & 0x00FFFFFFu) | src[i] >> 24;
    // Bits 8 to 15 hold the lightness here. This mean ignores coverage, unlike
    // covered_lightness_reference, because it serves the canvas; the low byte passes through
    // untouched and becomes the top byte again.
    const plane filtered_hsl = byte_reference(hsl, mode, r, 8);
    plane out(src.size());
    for (size_t i = 0; i < src.size(); ++i)
        out[i] = (filtered_hsl[i] & 0xFF) << 24 | hsl_to_rgb(filtered_hsl[i] & 0xFFFFFF00u);
    return out;
}

// Only the area changes.
plane inside_area(const plane& before, const plane& after, const Rect& area) {
    // Starting from the old picture makes a write outside the area fail the comparison. The area's
    // bottom and right are exclusive: Rect{9, 0, 17, 8} covers rows 9 to 16 and columns 0 to 7.
    plane out = before;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            out[size_t(y * kWidth + x)] = after[size_t(y * kWidth + x)];
    return out;
}

// It names the column, then the row, of the first mismatch, which is far easier to read than two
// dumped planes. Equal planes give an empty string; want must be at least as long as got.
std::string first_difference(const plane& got, const plane& want) {
    for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i]) {
            char text[96];
            std::snprintf(text, sizeof text, "at %d, %d: 0x%08x, not 0x%08x", int(i % kWidth),
                          int(i / kWidth), got[i], want[i]);
            return text;
        }
    return "";
}

// Each test gets its own canvas with the composite channel current and the pattern in source_.
// Pixels are not written to the canvas here, so a test writes the source itself before filtering.
// The layer is made only when a test first asks for it.
class ApertureFilter : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("aperture_filter")); }
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        // The runs start with this preference off whatever the user's setting is, because it
        // decides whether a softened layer keeps its top bytes. The old value is held in
        // saved_preserve_ and put back in TearDown.
        general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
        c_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        c_->current_channel = &composite_;
        source_ = pattern();
    }
    void TearDown() override {
        general_prefs.set_u8(prefs_offset::preserve_transparency, saved_preserve_);
        if (layer_ != nullptr) release_picture(layer_);
        // The current channel entry is a member of the fixture or a local of the test, not
        // something the canvas owns. A local may be gone by now, so the pointer is cleared before
        // the canvas is disposed of.
        c_->current_channel = nullptr;
        dispose_test_canvas(c_);
        set_alerts_silenced(false);
    }
    // A layer picture made with margins that keeps its coverage.
    picture* coverage_layer(bool direct) {
        // One layer is reused for the whole test, with its flags and pixels set afresh by each
        // call. A test that wants another setting, such as pick_up_color 0, must therefore change
        // it after this call.
        if (layer_ == nullptr) layer_ = new_picture(kHeight, kWidth, 0xFF000000u);
        layer_->tile_aligned = 1;
        layer_->pick_up_color = 1;
        // This field of the layer picks how its coverage is stored: set, the top byte is the
        // coverage; clear, it is 255 minus the top byte. It is separate from the general
        // preference of the same name, which the weighted runs switch on their own.
        layer_->preserve_transparency = direct ? 1 : 0;
        write_plane(layer_, source_);
        return layer_;
    }

    canvas* c_ = nullptr;
    picture* layer_ = nullptr;
    channel_entry composite_{nullptr, nullptr, channel_composite, nullptr};
    plane source_;
    saved_globals kept_;
    // The initializer runs when the fixture is constructed, before SetUp clears the preference, so
    // it holds the value from before the test.
    uint8_t saved_preserve_ = general_prefs.u8(prefs_offset::preserve_transparency);
};

TEST_F(ApertureFilter, TheDiscHasTheSizesOfItsRadius) {
    struct size_row {
        float radius;
        int16_t rows;
        // A total of 0 means that no fixed number is given, as for 7.5, and only the brute-force
        // count is compared. The 33 for radius 3 is 7 in the middle row, 6 in each of the four
        // rows next to it (-3 to 2) and 1 in the top and bottom rows.
        int32_t total;
        int16_t x_min, x_max;
    } rows[] = {
        {0.0f, 1, 1, 0, 0},   {0.5f, 1, 2, -1, 0},  {1.0f, 3, 5, -1, 1},
        {3.0f, 7, 33, -3, 3}, {7.5f, 15, 0, -8, 7}, {100.0f, 201, 31607, -100, 100},
    };
    for (const size_row& row : rows) {
        SCOPED_TRACE(row.radius);
        // The caller supplies the row records, one for each row of the disc; radius 100 fills 201
        // of them.
        aperture_row records[kMostApertureRows];
        const aperture_shape shape = aperture_shape_of(row.radius, records);
        EXPECT_EQ(shape.rows, row.rows);
        EXPECT_EQ(shape.top, -shape.bottom);
        EXPECT_EQ(shape.x_min, row.x_min);
        EXPECT_EQ(shape.x_max, row.x_max);
        const size_t brute = disc_offsets(row.radius).at.size();
        EXPECT_EQ(size_t(shape.total), brute);
        if (row.total != 0) {
            EXPECT_EQ(shape.total, row.total);
        }
        int32_t counted = 0;
        for (int16_t i = 0; i < shape.rows; ++i)
            counted += records[i].count;
        EXPECT_EQ(counted, shape.total);
    }
    // Radius 0.5 is the pixel and its left neighbour.
    aperture_row half[1];
    (void)aperture_shape_of(0.5f, half);
    // One record is enough for this radius, since its disc has a single row.
    EXPECT_EQ(half[0].x_offset, -1);
    EXPECT_EQ(half[0].count, 2);
}

// Each target and mode at each radius, over the whole picture and over an area at its corner.
TEST_F(ApertureFilter, EveryTargetMatchesTheBruteForceDisc) {
    const Rect whole{0, 0, kHeight, kWidth};
    // The corner area touches the picture's left and bottom edges, where pixels are repeated,
    // while its top and right sides lie inside the picture. There the filter must average real
    // pixels from beyond the area: at radius 7.5, row 9 reads up to row 2.
    const Rect corner{9, 0, kHeight, 8};
    for (const Rect& area : {whole, corner}) {
        for (float r : kRadii) {
            for (int16_t mode : {aperture_soften, aperture_highpass, aperture_sharpen}) {
                SCOPED_TRACE("radius " + std::to_string(r) + " mode " + std::to_string(mode) +
                             (area.left == whole.left && area.top == whole.top ? " whole" : " corner"));
                {
                    SCOPED_TRACE("colours");
                    c_->current_channel = &composite_;
                    // The filter works in place, so the source is written again before each run;
                    // otherwise one mode would start from another's result.
                    write_plane(c_, source_);
                    ASSERT_TRUE(apply_focus_filter(mode, c_, area, r, kHighlight, kShadow, 0, 0));
                    // On the canvas, softening averages the three colours separately, while
                    // highpass and sharpen work on lightness alone, so they need different
                    // references.
                    const plane want = mode == aperture_soften ? colour_mean_reference(source_, r)
                                                               : lightness_reference(source_, mode, r);
                    const plane got = read_plane(c_);
                    EXPECT_EQ(got, inside_area(source_, want, area))
                        << first_difference(got, inside_area(source_, want, area));
                }
                {
                    SCOPED_TRACE("transparency");
                    channel_entry transparency{nullptr, nullptr, channel_transparency, nullptr};
                    c_->current_channel = &transparency;
                    picture* layer = coverage_layer(false);
                    layer->pick_up_color = 0;
                    ASSERT_TRUE(apply_focus_filter(mode, layer, area, r, kHighlight, kShadow, 0, 0));
                    const plane want = inside_area(source_, byte_reference(source_, mode, r, 24), area);
                    const plane got = read_plane(layer);
                    EXPECT_EQ(got, want) << first_difference(got, want);
                    // The transparency entry lives only in this block, so the channel goes back to
                    // the composite before the entry is destroyed.
                    c_->current_channel = &composite_;
                }
                {
                    SCOPED_TRACE("mask");
                    mask_channel* mask = new_mask_channel(c_, c_, nullptr);
                    ASSERT_NE(mask, nullptr);
                    IPictureDatabase* db = slot_database(mask->plane);
                    // The mask takes the pattern's bits 8 to 15, as the expected values below
                    // show.
                    for (int16_t y = 0; y < kHeight; ++y)
                        db->pb_put_mask(y, 0, kWidth, source_.data() + y * kWidth, 1, false);
                    channel_entry entry{nullptr, nullptr, channel_canvas_mask, mask};
                    c_->current_channel = &entry;
                    ASSERT_TRUE(apply_focus_filter(mode, c_, area, r, kHighlight, kShadow, 0, 0));
                    // A mask value sits alone in the low byte of its word. Both planes start at
                    // zero so that whole words can be compared.
                    plane got(source_.size(), 0), values(source_.size());
                    for (int16_t y = 0; y < kHeight; ++y)
                        db->pb_get_mask(y, 0, kWidth, got.data() + y * kWidth, 0, false);
                    for (size_t i = 0; i < source_.size(); ++i)
                        values[i] = byte_of(source_[i], 8);
                    const plane want = inside_area(values, byte_reference(values, mode, r, 0), area);
                    EXPECT_EQ(got, want) << first_difference(got, want);
                    // The current channel must stop pointing at the entry before the mask it names
                    // is freed.
                    c_->current_channel = &composite_;
                    free_mask_channel(c_, mask);
                }
            }
            for (bool direct : {false, true})
                for (int16_t mode : {aperture_soften, aperture_highpass, aperture_sharpen}) {
                    SCOPED_TRACE(std::string("layer colours, mode ") + std::to_string(mode) +
                                 (direct ? ", direct coverage" : ", inverted coverage"));
                    picture* layer = coverage_layer(direct);
                    // With pick_up_color cleared, the layer's colours are filtered but its top
                    // bytes stay. The weighted soften further down leaves it set, so there the
                    // coverage is averaged too.
                    layer->pick_up_color = 0;
                    ASSERT_TRUE(apply_focus_filter(mode, layer, area, r, kHighlight, kShadow, 0, 0));
                    const plane want = mode == aperture_soften
                                           ? weighted_reference(source_, r, direct, true, true)
                                           : covered_lightness_reference(source_, mode, r, direct);
                    const plane got = read_plane(layer);
                    EXPECT_EQ(got, inside_area(source_, want, area))
                        << first_difference(got, inside_area(source_, want, area));
                }
            for (bool direct : {false, true})
                for (bool keep_top : {false, true}) {
                    SCOPED_TRACE(std::string("weighted soften, radius ") + std::to_string(r) +
                                 (direct ? ", direct coverage" : ", inverted coverage") +
                                 (keep_top ? ", transparency preserved" : ""));
                    general_prefs.set_u8(prefs_offset::preserve_transparency, keep_top ? 1 : 0);
                    picture* layer = coverage_layer(direct);
                    ASSERT_TRUE(apply_focus_filter(aperture_soften, layer, area, r, 1, 1, 0, 0));
                    const plane want =
                        inside_area(source_, weighted_reference(source_, r, direct, keep_top), area);
                    const plane got = read_plane(layer);
                    EXPECT_EQ(got, want) << first_difference(got, want);
                    // The preference is put back at once because the next radius begins with runs
                    // that expect it off.
                    general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
                }
        }
    }
}

// The canvas's colour mean moves on four columns at a time: areas of every width round a multiple of four
// give the brute-force disc's means to their last column.
TEST_F(ApertureFilter, EveryAreaWidthMatchesTheBruteForceDisc) {
    for (float r : {1.0f, 3.0f})
        for (int16_t width : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13}) {
            SCOPED_TRACE("radius " + std::to_string(r) + " width " + std::to_string(width));
            // The left edge at column 3 is off any multiple of four, and even width 13 with radius
            // 3 reads only columns 0 to 18. No column is clamped, so a mismatch points at the
            // stepping across the columns and not at the edge handling.
            const Rect area{2, 3, 12, int16_t(3 + width)};
            write_plane(c_, source_);
            ASSERT_TRUE(apply_focus_filter(aperture_soften, c_, area, r, 1, 1, 0, 0));
            const plane want = inside_area(source_, colour_mean_reference(source_, r), area);
            const plane got = read_plane(c_);
            EXPECT_EQ(got, want) << first_difference(got, want);
        }
}

// The edge cases the filter promises outright.
TEST_F(ApertureFilter, RadiusZeroKeepsSoftenedPixelsAndHighpassIsMiddleGrey) {
    const Rect whole{0, 0, kHeight, kWidth};
    channel_entry transparency{nullptr, nullptr, channel_transparency, nullptr};
    c_->current_channel = &transparency;
    write_plane(c_, source_);
    ASSERT_TRUE(apply_focus_filter(aperture_soften, c_, whole, 0, 1, 1, 0, 0));
    EXPECT_EQ(read_plane(c_), source_);
    // This run and the next go on from the canvas as the previous one left it, which works because
    // each of the first two must give back the source exactly.
    ASSERT_TRUE(apply_focus_filter(aperture_sharpen, c_, whole, 3, 0, 0, 0, 0));
    EXPECT_EQ(read_plane(c_), source_) << "no gain, no change";
    ASSERT_TRUE(apply_focus_filter(aperture_highpass, c_, whole, 0, 1, 1, 0, 0));
    for (uint32_t p : read_plane(c_))
        EXPECT_EQ(p >> 24, 128u);
    // A neighbourhood with no coverage at all softens to transparent black.
    picture* layer = coverage_layer(false);
    // The top byte 0xFF means uncovered here. The colour 0x123456 is there to be lost: if it comes
    // through, an uncovered pixel has been counted in the mean.
    const plane clear(source_.size(), 0xFF123456u);
    write_plane(layer, clear);
    c_->current_channel = &composite_;
    ASSERT_TRUE(apply_focus_filter(aperture_soften, layer, whole, 2, 1, 1, 0, 0));
    for (uint32_t p : read_plane(layer))
        EXPECT_EQ(p, 0xFF000000u);
}

// Through the selection (the canvas's top byte): fully selected pixels take the new value, unselected ones
// keep theirs.
TEST_F(ApertureFilter, ARestrictedRunChangesOnlyWhatIsSelected) {
    const Rect whole{0, 0, kHeight, kWidth};
    plane selected = source_;
    // Columns 0 to 9 get top byte 0, fully selected, and the rest 0xFF, unselected.
    for (size_t i = 0; i < selected.size(); ++i)
        selected[i] = (selected[i] & 0x00FFFFFFu) | ((i % kWidth) < 10 ? 0u : 0xFF000000u);
    for (int16_t mode : {aperture_soften, aperture_sharpen}) {
        SCOPED_TRACE(mode);
        write_plane(c_, selected);
        ASSERT_TRUE(apply_focus_filter(mode, c_, whole, 3, kHighlight, kShadow, 1, 0));
        // The reference averages over unselected pixels too: at column 9 the disc of radius 3
        // reads columns 6 to 12. The selection limits where results are written, not what is read.
        const plane free_run = mode == aperture_soften ? colour_mean_reference(selected, 3)
                                                       : lightness_reference(selected, mode, 3);
        const plane got = read_plane(c_);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_EQ(got[i], (i % kWidth) < 10 ? free_run[i] : selected[i])
                << "at " << i % kWidth << ", " << i / kWidth;
    }
}

// Each block the run asks for refused in turn: message 11, and the picture as it was.
TEST_F(ApertureFilter, AShortageChangesNothingAndSaysSo) {
    const Rect whole{0, 0, kHeight, kWidth};
    const std::string strings = std::string(GESSARY_BUILD_DIR) + "/aperture_messages.rsr";
    int refused = 0;
    // Refusing the nth request for growing n walks through the run's allocations one by one. The
    // first n at which the run succeeds is past its last request, and the loop stops there after
    // checking the full result.
    for (int32_t n = 1; n < 40; ++n) {
        SCOPED_TRACE(n);
        write_plane(c_, source_);
        bool ran = true;
        const int shown = numbered_messages::shown_by(strings, [&] {
            set_memory_fail_countdown(n);
            ran = apply_focus_filter(aperture_soften, c_, whole, 3, 1, 1, 0, 0);
            // The countdown is cleared straight after the call so that a leftover count cannot
            // refuse memory to later code.
            set_memory_fail_countdown(0);
        });
        if (ran) {
            EXPECT_EQ(shown, 0);
            EXPECT_EQ(read_plane(c_), colour_mean_reference(source_, 3));
            break;
        }
        ++refused;
        EXPECT_EQ(shown, message_out_of_memory);
        EXPECT_EQ(read_plane(c_), source_);
    }
    EXPECT_GE(refused, 3) << "the table, the two rows and the ring rows";
}

// A mask channel whose mask is gone is no target.
TEST_F(ApertureFilter, AMaskChannelWithoutItsMaskIsRefused) {
    channel_entry entry{nullptr, nullptr, channel_canvas_mask, nullptr};
    c_->current_channel = &entry;
    write_plane(c_, source_);
    EXPECT_FALSE(apply_focus_filter(aperture_soften, c_, Rect{0, 0, kHeight, kWidth}, 3, 1, 1, 0, 0));
    EXPECT_EQ(read_plane(c_), source_);
}

// Into the open preview: the rows the run makes, a mask's values as grey, and the picture untouched.
TEST_F(ApertureFilter, APreviewRunShowsTheResultAndLeavesThePicture) {
    const Rect whole{0, 0, kHeight, kWidth};
    write_plane(c_, source_);
    mask_channel* mask = new_mask_channel(c_, c_, nullptr);
    ASSERT_NE(mask, nullptr);
    IPictureDatabase* db = slot_database(mask->plane);
    for (int16_t y = 0; y < kHeight; ++y)
        db->pb_put_mask(y, 0, kWidth, source_.data() + y * kWidth, 1, false);
    plane values(source_.size());
    for (size_t i = 0; i < source_.size(); ++i)
        values[i] = byte_of(source_[i], 8);
    channel_entry entry{nullptr, nullptr, channel_canvas_mask, mask};
    for (bool on_mask : {false, true}) {
        SCOPED_TRACE(on_mask ? "mask" : "colours");
        c_->current_channel = on_mask ? &entry : &composite_;
        // The channel is made current before the preview opens, and each target gets a preview of
        // its own.
        ASSERT_TRUE(open_effect_preview(nullptr, c_, &whole, &whole, 0, 0));
        ASSERT_TRUE(apply_focus_filter(aperture_soften, c_, get_preview_rects(), 3, 1, 1, 0, 1));
        const uint32_t* shown = pixmap32_pixels(effect_preview().work);
        ASSERT_NE(shown, nullptr);
        plane want =
            on_mask ? byte_reference(values, aperture_soften, 3, 0) : colour_mean_reference(source_, 3);
        if (on_mask)
            for (uint32_t& v : want)
                v *= 0x010101u;
        // The pixels are copied out while the preview is still open, because the buffer belongs to
        // it. Reading them in one stretch relies on its rows being kWidth values apart.
        const plane got(shown, shown + want.size());
        EXPECT_EQ(got, want) << first_difference(got, want);
        close_effect_preview();
        // The picture and the mask are read after closing, so a result written back on close would
        // be caught as well.
        EXPECT_EQ(read_plane(c_), source_);
        plane mask_now(source_.size(), 0);
        for (int16_t y = 0; y < kHeight; ++y)
            db->pb_get_mask(y, 0, kWidth, mask_now.data() + y * kWidth, 0, false);
        EXPECT_EQ(mask_now, values);
    }
    c_->current_channel = &composite_;
    free_mask_channel(c_, mask);
}

} // namespace aperture_filter_test
