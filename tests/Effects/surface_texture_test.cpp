// The surface texture engine against its steps made directly here: the heights of each source (paper
// grain, luminance, a mask channel, a channel that is not there), the edge rules with and without
// wrap-around, the mean gradient, the normals and the lighting model's shade of each pixel; the softened
// engine against a direct box blur of the heights; a flat source staying flat, top bytes kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "Base/current_document.h"
#include "Effects/surface_texture.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Strokes/surface_lighting.h"
#include "support/engine_test_setup.h"
#include "support/undo_lists.h"

namespace surface_texture_test {

// The two sizes differ, so an index or rectangle that swaps rows and columns lands on the wrong
// pixels instead of passing unnoticed.
constexpr int16_t kRows = 18, kColumns = 22;

// Each byte follows its own formula, so mixed-up channels or shifted pixels show up as
// differences. For (1, 0) the top byte is 3, r 23, g 1 and b 244, which gives 0x031701F4.
uint32_t fixture_pixel(int x, int y) {
    const uint32_t r = uint32_t((x * 23 + y * 7) % 256), g = uint32_t((x * x + 3 * y * y) % 256),
                   b = uint32_t(255 - (x * 11 + y * 5) % 256);
    return uint32_t((x * 3 + y * 5) % 256) << 24 | r << 16 | g << 8 | b;
}

// The colour is constant, so every luminance is (30 * 128 + 59 * 96 + 11 * 64) / 100 = 102, while
// the top byte still changes with x + y and shows whether it is kept.
uint32_t flat_pixel(int x, int y) {
    return uint32_t((x + y) % 256) << 24 | 0x00806040u;
}

// add_mask writes these values and heights_of expects them, so both must go on using this one
// function.
uint8_t mask_value(int x, int y) {
    return uint8_t((x * 13 + y * 29) % 256);
}

// Heights of kRows x (kColumns + 1): the column after the picture is the right neighbour of its last pixel.
constexpr int kStride = kColumns + 1;
using grid = std::vector<int32_t>;

// Holds the canvas under test and saves the global settings around each test. A test builds a
// document, reads its pixels, renders in place and reads them again.
class SurfaceTexture : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("surface_texture")); }
    void SetUp() override {
        // The settings are global. They are saved before being reset to defaults, and reference()
        // reads the same global, so expected and rendered shades start from equal settings.
        kept_ = surface_texture_kept;
        surface_texture_kept = surface_texture_params{};
        ASSERT_TRUE(ensure_default_paper_grain());
        SurfaceLighting* l = surface_texture_lighting();
        ASSERT_NE(l, nullptr);
        // The expected pixels are shaded through this same lighting object, so its table has to be
        // built before a test body runs.
        ASSERT_TRUE(lighting_build_table(l));
    }
    // GoogleTest calls this even when SetUp or the test stopped at a fatal failure, so c_ can
    // still be null here.
    void TearDown() override {
        dispose_test_canvas(c_);
        current_canvas = nullptr;
        surface_texture_kept = kept_;
    }
    // Overwrites c_ without releasing the earlier canvas, so a test that loops over cases must
    // dispose of the old one first. The wrap given here must match the one given to heights_of and
    // reference.
    void make_document(uint32_t (*pixel)(int, int), bool wrap) {
        c_ = new_canvas(kRows, kColumns, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c_, nullptr);
        current_canvas = c_;
        c_->wrap_on = wrap ? 1 : 0;
        std::vector<uint32_t> row(kColumns);
        for (int16_t y = 0; y < kRows; ++y) {
            for (int x = 0; x < kColumns; ++x)
                row[size_t(x)] = pixel(x, y);
            slot_database(c_->image_plane)->pb_put(y, 0, kColumns, row.data());
        }
    }
    // A canvas mask of mask_value; its source number.
    int16_t add_mask() {
        mask_channel* m = new_mask_channel(c_, c_, nullptr);
        EXPECT_NE(m, nullptr);
        // A function that returns a value cannot use the ASSERT macros, so the failure is recorded
        // as non-fatal and the function leaves by hand before the null mask is used.
        if (m == nullptr) return 0;
        std::vector<uint32_t> row(kColumns);
        for (int16_t y = 0; y < kRows; ++y) {
            // The mask value travels in the top byte of each 32-bit element; the lower 24 bits
            // stay zero.
            for (int x = 0; x < kColumns; ++x)
                row[size_t(x)] = uint32_t(mask_value(x, y)) << 24;
            slot_database(m->plane)->pb_put_mask(y, 0, kColumns, row.data(), 3, false);
        }
        // The search below needs the channel list to hold an entry for the mask just made, so the
        // list is synchronised first.
        sync_channel_list();
        // Entries count from 1, so a found mask always gives a source above kSurfaceFromChannel,
        // the test heights_of uses. The search ends at the first null entry, or after entry 39.
        for (int16_t n = 1; n < 40; ++n) {
            channel_entry* e = get_channel_entry(n, false);
            if (e == nullptr) break;
            if (e->mask == m) return int16_t(n + kSurfaceFromChannel);
        }
        ADD_FAILURE() << "no entry for the mask";
        return 0;
    }
    // Copies the whole picture row by row, with pixel (x, y) at y * kColumns + x, so before and
    // after states can be compared as plain vectors.
    std::vector<uint32_t> pixels() const {
        std::vector<uint32_t> out(size_t(kRows) * kColumns);
        for (int16_t y = 0; y < kRows; ++y)
            slot_database(c_->image_plane)->pb_get(y, 0, kColumns, out.data() + size_t(y) * kColumns);
        return out;
    }

    canvas* c_ = nullptr;
    surface_texture_params kept_;
};

// The heights of every pixel as the Part's sources give them.
// The paper grain goes on past the picture; the other sources repeat the last column, or wrap to the first.
grid heights_of(const std::vector<uint32_t>& px, int16_t source, bool invert, bool wrap) {
    grid h(size_t(kRows) * kStride);
    for (int y = 0; y < kRows; ++y) {
        // The grain row is read one column wider than the picture, so the last pixel's right
        // neighbour is real grain, even when wrap is on.
        uint8_t grain[kStride];
        get_grain_row(int16_t(y), 0, kStride, grain);
        for (int x = 0; x < kStride; ++x) {
            // Only x = 22 lies outside the picture: it reads column 0 with wrap and column 21
            // without, where the last pixel's horizontal difference becomes 0.
            const int px_x = x < kColumns ? x : wrap ? 0 : kColumns - 1;
            const uint32_t p = px[size_t(y * kColumns + px_x)];
            int32_t v = 0;
            if (source == kSurfaceFromLuminance)
                v = (30 * int((p >> 16) & 0xff) + 59 * int((p >> 8) & 0xff) + 11 * int(p & 0xff)) / 100;
            else if (source > kSurfaceFromChannel)
                v = mask_value(px_x, y);
            // Grain runs the other way from the other sources: a grain of 200 gives 55, or -55
            // inverted, while a luminance of 200 gives 200, or 55 inverted. Either way inverting
            // flips the sign of every height difference, and the constant offset drops out.
            if (source == kSurfaceFromLuminance || source > kSurfaceFromChannel)
                v = invert ? 255 - v : v;
            else
                v = invert ? grain[x] - 255 : 255 - grain[x];
            h[size_t(y * kStride + x)] = v;
        }
    }
    return h;
}

// A height at (x, y) with the edge rules: the row above the picture and the column after it.
int32_t at(const grid& h, int x, int y, bool wrap) {
    // Callers go no further up than y = -1, which reads row 17 with wrap, or row 0 without, so the
    // top row then has no vertical difference. The extra column already covers x + 1, so x needs
    // no rule.
    if (y < 0) y = wrap ? kRows - 1 : 0;
    return h[size_t(y * kStride + x)];
}

// The engine's steps over the area: the mean gradient (each row's sum, then the rows' total, in single
// precision), the scale, the normals and the lighting model's shade, the top byte kept.
std::vector<uint32_t> reference(const std::vector<uint32_t>& px, const grid& h, const Rect& area,
                                int16_t amount, bool wrap, float* mean_out) {
    // The tests compare the mean for exact equality, so the order of the additions matters: one
    // running total, or double precision, could round differently.
    float sum = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        float row = 0;
        for (int x = area.left; x < area.right; ++x) {
            // Both differences are neighbour minus pixel, to the right for dx and upwards for dy.
            // Reversing one would mirror the lighting along that axis.
            const auto dx = float(at(h, x + 1, y, wrap) - at(h, x, y, wrap));
            const auto dy = float(at(h, x, y - 1, wrap) - at(h, x, y, wrap));
            row += std::sqrt(dx * dx + dy * dy);
        }
        sum += row;
    }
    float mean = sum / float((area.bottom - area.top) * (area.right - area.left));
    // A flat area has a mean of 0, which cannot be divided by. The tiny replacement gives a huge
    // but finite scale, and the zero differences multiplied by it stay 0.
    if (mean == 0) mean = 1e-10f;
    *mean_out = mean;
    // The average gradient is brought to 0.25 at amount 100. A mean of 5 gives a scale of 0.05,
    // and amount 200 doubles it to 0.1.
    const float scale = (0.25f / mean) * (float(amount) / 100.0f);
    const surface_params s = surface_settings_of(surface_texture_kept);
    // Starting from a copy means pixels outside the area are expected to stay exactly as they
    // were.
    std::vector<uint32_t> out = px;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const float dx = float(at(h, x + 1, y, wrap) - at(h, x, y, wrap)) * scale;
            const float dy = float(at(h, x, y - 1, wrap) - at(h, x, y, wrap)) * scale;
            // The normal is (dx, dy, 1) brought to unit length, in 1/4096 steps. With dx 0.75 and
            // dy 0 the length is 1.25 and nx is 2457.6, cut to 2457; a negative slope gives -2457,
            // since trunc goes towards zero.
            const float len = std::sqrt(dx * dx + dy * dy + 1.0f);
            const auto nx = int16_t(std::trunc(dx * 4096.0f / len)),
                       ny = int16_t(std::trunc(dy * 4096.0f / len));
            const uint32_t p = px[size_t(y * kColumns + x)];
            // Colour bytes are passed on times 16, so 255 becomes 4080, which fits an int16_t.
            const int16_t colour[3] = {int16_t(((p >> 16) & 0xff) * 16), int16_t(((p >> 8) & 0xff) * 16),
                                       int16_t((p & 0xff) * 16)};
            out[size_t(y * kColumns + x)] =
                (p & 0xff000000u) | lighting_shade_pixel(surface_texture_lighting(), nx, ny, &s, colour);
        }
    return out;
}

// One run of the engine. The area is top, left, bottom, right with the last two exclusive, so {3,
// 4, 15, 19} covers rows 3 to 14 and columns 4 to 18.
struct engine_case {
    const char* name;
    int16_t source; // kSurfaceFromChannel + 1: the test's mask; + 9: a channel that is not there
    bool invert, wrap;
    Rect area;
    int16_t amount;
};

// Both wrapping cases start at row 0 and end at the last column, so they use the wrapped row above
// as well as the wrapped column to the right. "luminance inside" touches no picture edge, so its
// neighbours come from pixels just outside the area.
const engine_case kEngineCases[] = {
    {"paper grain, whole picture", kSurfaceFromGrain, false, false, {0, 0, kRows, kColumns}, 100},
    {"inverted grain", kSurfaceFromGrain, true, false, {0, 0, kRows, kColumns}, 150},
    {"luminance inside", kSurfaceFromLuminance, false, false, {3, 4, 15, 19}, 100},
    {"luminance to the right edge", kSurfaceFromLuminance, false, false, {2, 10, 12, kColumns}, 200},
    {"inverted luminance, wrapping", kSurfaceFromLuminance, true, true, {0, 0, kRows, kColumns}, 80},
    {"a mask channel", kSurfaceFromChannel + 1, false, false, {1, 2, 17, kColumns}, 100},
    {"a mask channel, wrapping from column 5",
     kSurfaceFromChannel + 1,
     true,
     true,
     {0, 5, kRows, kColumns},
     100},
    {"a missing channel reads the grain",
     kSurfaceFromChannel + 9,
     false,
     false,
     {0, 0, kRows, kColumns},
     100},
};

TEST_F(SurfaceTexture, TheEngineMatchesItsStepsPerPixel) {
    for (const engine_case& k : kEngineCases) {
        SCOPED_TRACE(k.name);
        dispose_test_canvas(c_);
        ASSERT_NO_FATAL_FAILURE(make_document(fixture_pixel, k.wrap));
        int16_t source = k.source;
        // The table cannot know the number of a mask that does not exist yet, so it is looked up
        // once the document is there.
        if (source == kSurfaceFromChannel + 1) source = add_mask();
        const std::vector<uint32_t> before = pixels();
        // heights_of would take any number above kSurfaceFromChannel for the mask, so the absent
        // channel has to be turned into the grain source by hand.
        const int16_t reference_source = k.source == kSurfaceFromChannel + 9 ? kSurfaceFromGrain : source;
        float wanted_mean = 0;
        const std::vector<uint32_t> wanted =
            reference(before, heights_of(before, reference_source, k.invert, k.wrap), k.area, k.amount,
                      k.wrap, &wanted_mean);
        const float mean =
            surface_texture_render(c_, k.area, k.amount, source, false, false, nullptr, k.invert);
        EXPECT_EQ(mean, wanted_mean);
        const std::vector<uint32_t> got = pixels();
        // Every mismatch is counted but only the first three are printed. Index 25 is reported as
        // pixel 3,1.
        int wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != wanted[i] && ++wrong < 4)
                ADD_FAILURE() << "pixel " << i % kColumns << "," << i / kColumns << ": " << std::hex << got[i]
                              << " wanted " << wanted[i];
        EXPECT_EQ(wrong, 0);
        // Without this, an engine that did nothing would pass if the expected picture were
        // unchanged too.
        EXPECT_NE(got, before);
        // A given mean gradient is used as it is: the same result, no measuring.
        ASSERT_NO_FATAL_FAILURE(dispose_test_canvas(c_));
        // The first render changed the picture in place, so the same document is built again; its
        // mask is new as well, and its source number is looked up afresh.
        ASSERT_NO_FATAL_FAILURE(make_document(fixture_pixel, k.wrap));
        if (k.source == kSurfaceFromChannel + 1) source = add_mask();
        EXPECT_EQ(surface_texture_render(c_, k.area, k.amount, source, false, false, &wanted_mean, k.invert),
                  wanted_mean);
        EXPECT_EQ(pixels(), wanted);
    }
}

TEST_F(SurfaceTexture, AFlatSourceOrAmountZeroGivesTheFlatLightingWithTopBytesKept) {
    struct flat_case {
        const char* name;
        uint32_t (*pixel)(int, int);
        int16_t source, amount;
        float mean; // what the run measures
    };
    // The two cases reach a zero slope differently: equal heights give zero differences, while
    // amount 0 makes the scale 0 whatever the differences are. The -1 marks a mean that is not
    // compared with a fixed number.
    const flat_case cases[] = {
        {"flat luminance", flat_pixel, kSurfaceFromLuminance, 100, 1e-10f},
        {"amount 0 over a varied picture", fixture_pixel, kSurfaceFromLuminance, 0, -1},
    };
    const surface_params s = surface_settings_of(surface_texture_kept);
    for (const flat_case& k : cases) {
        SCOPED_TRACE(k.name);
        dispose_test_canvas(c_);
        ASSERT_NO_FATAL_FAILURE(make_document(k.pixel, false));
        const std::vector<uint32_t> before = pixels();
        const float mean = surface_texture_render(c_, Rect{0, 0, kRows, kColumns}, k.amount, k.source, false,
                                                  false, nullptr, false);
        if (k.mean > 0) {
            EXPECT_EQ(mean, k.mean);
        }
        EXPECT_GT(mean, 0);
        const std::vector<uint32_t> after = pixels();
        for (size_t i = 0; i < after.size(); ++i) {
            const uint32_t p = before[i];
            const int16_t colour[3] = {int16_t(((p >> 16) & 0xff) * 16), int16_t(((p >> 8) & 0xff) * 16),
                                       int16_t((p & 0xff) * 16)};
            // A zero normal in x and y means a surface facing straight up, so the shade depends
            // only on the pixel's colour and the settings.
            ASSERT_EQ(after[i],
                      (p & 0xff000000u) | lighting_shade_pixel(surface_texture_lighting(), 0, 0, &s, colour))
                << i;
        }
    }
}

// The softened heights made directly: times 64 over the read region, a row and a column box pass (two
// pairs of radius 0.71 g from radius 3 on) with the plane's edge samples repeated, then the plain steps
// over those heights.
grid softened_heights(const grid& raw, const Rect& area, int g) {
    // h is the box half-width and n the number of samples. Radius 1 gives h 1 and n 3 in one pair;
    // radius 3 gives h 2 and n 5, radius 5 gives h 3 and n 7, both in two pairs; radius 0 gives n
    // 1, which changes nothing.
    const int h = g < 3 ? g : 71 * g / 100, pairs = g < 3 ? 1 : 2, n = 2 * h + 1;
    // The margin covers all the samples the passes need: 2 for radius 1, 7 for radius 3, 11 for
    // radius 5. It is at least 1, because the gradients read a neighbour even at radius 0.
    const int e = std::max(g <= 2 ? 2 * g : g + 2 * (71 * g / 100), 1);
    grid plane(raw.size(), 0);
    // Heights lie between -255 and 255, so 64 times them is at most 16320 in size and fits the
    // int16_t cast. The extra fraction bits keep detail that averaging whole heights would lose.
    for (int y = std::max(0, area.top - e); y < std::min<int>(kRows, area.bottom + e); ++y)
        for (int x = std::max(0, area.left - e); x < std::min<int>(kColumns, area.right + e); ++x)
            plane[size_t(y * kStride + x)] = int16_t(raw[size_t(y * kStride + x)] * 64);
    // Clamping stops at column 21, so the extra column of the grid never enters an average.
    auto sample = [](const grid& g2, int x, int y) {
        return g2[size_t(std::clamp(y, 0, kRows - 1) * kStride + std::clamp(x, 0, kColumns - 1))];
    };
    auto grow = [](Rect r, int by) {
        return Rect{int16_t(r.top - by), int16_t(r.left - by), int16_t(r.bottom + by), int16_t(r.right + by)};
    };
    // Each rectangle may reach past the picture; the loops below clip it. The outermost one
    // matches the margin e.
    const Rect r0 = grow(area, g), r1 = grow(r0, h), r2 = grow(r1, h);
    for (int pass = 0; pass < pairs; ++pass) {
        const Rect rows = pass == 0 ? r0 : r1, columns = pass == 0 ? r1 : r2;
        // Rows outside the filtered range keep their earlier values in this copy. At radius 1 the
        // column pass for the row just above the area therefore averages in one row that was not
        // filtered across, and the expected result depends on that.
        grid across = plane;
        for (int y = std::max<int>(rows.top, 0); y < std::min<int>(rows.bottom, kRows); ++y)
            for (int x = std::max<int>(rows.left, 0); x < std::min<int>(rows.right, kColumns); ++x) {
                int64_t sum = 0;
                for (int k = -h; k <= h; ++k)
                    sum += sample(plane, x + k, y);
                // The division drops the fraction in every pass, so merging passes or dividing
                // once at the end would give other heights.
                across[size_t(y * kStride + x)] = int32_t(sum / n);
            }
        plane = across;
        // Reads from across and writes to plane, so no average takes in a value this pass has
        // already filtered.
        for (int x = std::max<int>(columns.left, 0); x < std::min<int>(columns.right, kColumns); ++x)
            for (int y = std::max<int>(rows.top, 0); y < std::min<int>(rows.bottom, kRows); ++y) {
                int64_t sum = 0;
                for (int k = -h; k <= h; ++k)
                    sum += sample(across, x, y + k);
                plane[size_t(y * kStride + x)] = int32_t(sum / n);
            }
    }
    // The column after the plane repeats its last.
    for (int y = 0; y < kRows; ++y)
        plane[size_t(y * kStride + kColumns)] = plane[size_t(y * kStride + kColumns - 1)];
    return plane;
}

TEST_F(SurfaceTexture, TheSoftenedEngineMatchesADirectBoxBlur) {
    struct soft_case {
        const char* name;
        Rect area;
        int32_t soften; // 16.16
    };
    // The shift by 16 drops the fraction: 0x18000 is 1.5 and runs as radius 1, 0x8000 runs as
    // radius 0. In that last case the heights are merely 64-fold, so the mean is 64 times larger
    // and the slopes come out unscaled.
    const soft_case cases[] = {
        {"radius 1 inside", {4, 5, 14, 18}, 0x10000},
        {"radius 1 at the top left corner", {0, 0, 9, 11}, 0x18000},
        {"radius 3 (two pairs) to the bottom right", {7, 9, kRows, kColumns}, 0x30000},
        {"radius 5 over the whole picture", {0, 0, kRows, kColumns}, 0x50000},
        {"radius under 1: the heights only pass through", {3, 3, 12, 12}, 0x8000},
    };
    for (const soft_case& k : cases) {
        SCOPED_TRACE(k.name);
        dispose_test_canvas(c_);
        ASSERT_NO_FATAL_FAILURE(make_document(fixture_pixel, false));
        const std::vector<uint32_t> before = pixels();
        const grid soft =
            softened_heights(heights_of(before, kSurfaceFromLuminance, false, false), k.area, k.soften >> 16);
        float wanted_mean = 0;
        const std::vector<uint32_t> wanted = reference(before, soft, k.area, 100, false, &wanted_mean);
        EXPECT_EQ(soft_surface_texture_render(c_, k.area, 100, kSurfaceFromLuminance, false, false, nullptr,
                                              k.soften, false),
                  wanted_mean);
        EXPECT_EQ(pixels(), wanted);
    }
}

// The canvas's top byte is its selection (255 unselected): a masked run keeps the unselected pixels and
// gives the selected ones the unmasked run's result.
uint32_t blocks_selected(int x, int y) {
    // Blocks are 5 wide and 4 high, like a chessboard: (0, 0) is selected with top byte 0, (5, 0)
    // is unselected with 0xff, and (5, 4) is selected again.
    return (fixture_pixel(x, y) & 0x00ffffffu) | ((x / 5 + y / 4) % 2 == 0 ? 0u : 0xff000000u);
}

TEST_F(SurfaceTexture, AMaskedRunChangesOnlyTheSelectedPixels) {
    for (const bool soft : {false, true}) {
        SCOPED_TRACE(soft ? "softened" : "plain");
        dispose_test_canvas(c_);
        ASSERT_NO_FATAL_FAILURE(make_document(blocks_selected, false));
        const std::vector<uint32_t> before = pixels();
        // The edges cut through blocks, so the area holds both kinds of pixel, and so does the
        // part outside it.
        const Rect area{2, 3, 16, 20};
        const float mean = 7.5f; // the same normalisation for both runs
        auto run = [&](bool masked) {
            return soft ? soft_surface_texture_render(c_, area, 100, kSurfaceFromLuminance, masked, false,
                                                      &mean, 0x20000, false)
                        : surface_texture_render(c_, area, 100, kSurfaceFromLuminance, masked, false, &mean,
                                                 false);
        };
        EXPECT_EQ(run(false), mean);
        const std::vector<uint32_t> unmasked = pixels();
        dispose_test_canvas(c_);
        // The unmasked run has altered the picture, so the masked run needs a fresh copy of the
        // same pixels to be comparable.
        ASSERT_NO_FATAL_FAILURE(make_document(blocks_selected, false));
        EXPECT_EQ(run(true), mean);
        const std::vector<uint32_t> after = pixels();
        int changed = 0;
        for (size_t i = 0; i < after.size(); ++i) {
            if (before[i] >> 24 == 0xff) {
                ASSERT_EQ(after[i], before[i]) << i;
            } else {
                ASSERT_EQ(after[i], unmasked[i]) << i;
                changed += after[i] != before[i];
            }
        }
        // Guards against a masked run that leaves everything alone while the unmasked one does
        // too.
        EXPECT_GT(changed, 0);
    }
}

TEST_F(SurfaceTexture, BoxFilterRunsLeaveTheEdgesUnfiltered) {
    const int32_t source[] = {3, 6, 9, 12, 100, 0, 7};
    // The -1 filling shows which outputs are left unwritten: one at each end for width 3, two for
    // width 5.
    int32_t out[] = {-1, -1, -1, -1, -1, -1, -1};
    box_filter_run(source, out, 7, 3);
    // Averages drop the fraction: 9 + 12 + 100 = 121 gives 40, and 12 + 100 + 0 = 112 gives 37.
    const int32_t wanted[] = {-1, 6, 9, 40, 37, 35, -1};
    EXPECT_TRUE(std::equal(std::begin(out), std::end(out), std::begin(wanted)));
    int32_t five[] = {-1, -1, -1, -1, -1, -1, -1};
    box_filter_run(source, five, 7, 5);
    // The first full window of five is 3 + 6 + 9 + 12 + 100 = 130, giving 26; the next sums are
    // 127 and 128, and both give 25.
    const int32_t wanted_five[] = {-1, -1, 26, 25, 25, -1, -1};
    EXPECT_TRUE(std::equal(std::begin(five), std::end(five), std::begin(wanted_five)));
}

} // namespace surface_texture_test
