// The picture as a document view shows it: the sample walk of one window row, the zoom levels, and whole
// bands rendered against a reference computed here from the view's window-to-picture matrix (a picture
// whose pixel at (x, y) encodes x and y, zoomed, turned and scrolled), the hidden canvas's checkerboard,
// onion skin with a frame count the tile library has no mixing procedure for, and eight layers at zoom 1
// against the row compositor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/layer_pictures.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "DocumentWindows/canvas_view_rendering.h"
#include "DocumentWindows/tracing_paper.h"
#include "DocumentWindows/view_band_compositing.h"
#include "DocumentWindows/view_scrolling.h"
#include "DocumentWindows/view_transform.h"
#include "FileFormats/frame_stack_file.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/plane_access.h"
#include "Pictures/vector_layers.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Strokes/impasto_depth.h"
#include "Strokes/surface_lighting.h"
#include "Color/channel_luts.h"
#include "Color/colour_startup.h"
#include "Color/layer_combine.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"
#include "Selections/shown_mask.h"
#include "Text/text_layer.h"
#include "support/painting_placement.h"
#include "support/undo_lists.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_math.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/Display/display.h"
#include "support/dither_ring_mark.h"
#include "support/polygon_shape.h"
#include "view_test_support.h"

namespace {

// Column in the low 12 bits, row in the next 12: every picture pixel is told apart.
uint32_t encoded(int x, int y) {
    return (static_cast<uint32_t>(y) << 12) | static_cast<uint32_t>(x);
}

void paint(IPictureDatabase* db, int width, int height, uint32_t (*fn)(int, int)) {
    std::vector<uint32_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[size_t(x)] = fn(x, y);
        db->pb_put(static_cast<short>(y), 0, static_cast<short>(width), row.data());
    }
}

struct view_case {
    const char* name;
    int zoom_num, zoom_den;
    double degrees;
    int32_t centre_x, centre_y; // picture pixels at the anchor (scrolling)
};

void make_view(view_transform* view, const view_case& k, const Rect& band) {
    const double r = k.degrees * 3.14159265358979323846 / 180.0;
    const int32_t cs = static_cast<int32_t>(std::lround(std::cos(r) * 65536.0));
    const int32_t sn = static_cast<int32_t>(std::lround(std::sin(r) * 65536.0));
    const int32_t rotation[4] = {cs, sn, -sn, cs};
    const FixedPoint anchor{((band.left + band.right) / 2) * 65536, ((band.top + band.bottom) / 2) * 65536};
    build_view_transform(view, FixedPoint{k.centre_x * 65536, k.centre_y * 65536}, anchor,
                         fixed_ratio(static_cast<int16_t>(k.zoom_num), static_cast<int16_t>(k.zoom_den)),
                         rotation);
}

class CanvasView : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
        ASSERT_TRUE(alloc_composite_buffers());
        c = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        paint(slot_database(c->image_plane), kWidth, kHeight, [](int x, int y) { return encoded(x, y); });
        // No window: the whole band counts as visible.
        set_rect_region(view_visible_region(), -32000, -32000, 32000, 32000);
        band.assign(size_t(kBand.bottom - kBand.top) * size_t(kBand.right - kBand.left), 0);
    }
    void TearDown() override {
        tracing_paper_on = 0;
        if (c) {
            c->frame_stack = nullptr;
            dispose_layer(c);
        }
    }
    bool render(const view_transform& view, picture* source = nullptr) {
        return render_view_band(c, band.data(), drawn, view, false, nullptr, source ? source : c);
    }
    uint32_t at(int row, int column) const {
        return band[size_t(row - drawn.top) * size_t(drawn.right - drawn.left) + size_t(column - drawn.left)];
    }
    // Every band pixel: the sample under its window-to-picture position, truncated, or the pasteboard.
    int count_mismatches(const view_transform& view, const char* name) const {
        int wrong = 0;
        for (int row = kBand.top; row < kBand.bottom; ++row)
            for (int column = kBand.left; column < kBand.right; ++column) {
                const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(row), int16_t(column)});
                const int x = p.h >> 16, y = p.v >> 16;
                const bool inside = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
                const uint32_t expect = inside ? encoded(x, y) : pasteboard_color;
                if (at(row, column) != expect && wrong++ < 3)
                    ADD_FAILURE() << name << ": window (" << column << ", " << row << ") shows " << std::hex
                                  << at(row, column) << ", expected " << expect;
            }
        return wrong;
    }

    // The row compositor's pixel at the sample of every pixel of the drawn band (or the pasteboard
    // outside the picture), row by row.
    std::vector<uint32_t> composite_reference(const view_transform& view) const {
        std::vector<uint32_t> expected;
        for (int r = drawn.top; r < drawn.bottom; ++r)
            for (int col = drawn.left; col < drawn.right; ++col) {
                const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
                const int x = p.h >> 16, y = p.v >> 16;
                uint32_t expect = pasteboard_color;
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight)
                    composite_canvas_row(c, int16_t(y), int16_t(x), 1, &expect, false);
                expected.push_back(expect);
            }
        return expected;
    }
    // The band pixels that differ from expected (composite_reference's) by more than tolerance in a byte.
    int count_differences(const std::vector<uint32_t>& expected, const std::string& name, int tolerance = 0) const {
        int wrong = 0;
        size_t i = 0;
        for (int r = drawn.top; r < drawn.bottom; ++r)
            for (int col = drawn.left; col < drawn.right; ++col, ++i) {
                const uint32_t expect = expected[i];
                bool same = true;
                for (int shift = 0; shift < 32; shift += 8)
                    same = same && std::abs(int((at(r, col) >> shift) & 0xFF) - int((expect >> shift) & 0xFF)) <=
                                       tolerance;
                if (!same && wrong++ < 3)
                    ADD_FAILURE() << name << ": window (" << col << ", " << r << ") shows " << std::hex << at(r, col)
                                  << ", expected " << expect;
            }
        return wrong;
    }
    // Every band pixel against the row compositor's pixel at its sample (or the pasteboard outside the
    // picture): the number that differ by more than tolerance in a byte.
    int count_composite_mismatches(const view_transform& view, const std::string& name, int tolerance = 0) const {
        return count_differences(composite_reference(view), name, tolerance);
    }

    // A 520 x 430 layer over the canvas placed off the tile grid at (37, 53), bounds its plane, the pixel
    // at layer-local (x, y) pixel(x, y); null without memory.
    picture* add_layer(uint32_t (*pixel)(int, int)) {
        picture* l = new_picture(430, 520, 0xff000000u);
        if (l == nullptr) return nullptr;
        l->origin_h = 37;
        l->origin_v = 53;
        l->bounds = Rect{53, 37, 483, 557};
        l->opacity = 0xFFFF;
        l->transparency_on = 1;
        paint(slot_database(l->image_plane), 520, 430, pixel);
        list_insert_after(layer_children(c)->prev, as_node(static_cast<layer_header*>(l)));
        return l;
    }
    // The layer whose pixels are all partly covered (dithered blends), its colour from the position.
    picture* add_partly_covered_layer() {
        return add_layer([](int x, int y) {
            return (uint32_t(40 + (x * 13 + y * 7) % 170) << 24) | (uint32_t(x * 5) & 0xFF) << 16 |
                   (uint32_t(y * 3) & 0xFF) << 8 | 0x40u;
        });
    }

    static constexpr int16_t kHeight = 500, kWidth = 700;
    static constexpr Rect kBand{10, 20, 250, 420};
    Rect drawn = kBand; // the band render draws and the checks read, kBand or a part of it
    canvas* c = nullptr;
    std::vector<uint32_t> band;
};

TEST(SampleWalk, ClipsARowToTheValidSource) {
    struct walk_case {
        const char* name;
        int32_t n, x, y, dx, dy, ymax, xmax;
        int32_t first, count, x_at, kind;
    };
    constexpr int32_t one = 65536;
    const walk_case cases[] = {
        {"all inside, unrotated", 10, 0, 5 * one, one, 0, 240 * one, 240 * one, 0, 10, 0, 1},
        {"starts left of the source", 10, -3 * one, 0, one, 0, 240 * one, 240 * one, 3, 7, 0, 1},
        {"runs past the right", 10, 235 * one, 0, one, 0, 240 * one, 240 * one, 0, 5, 235 * one, 1},
        {"zoomed in, half steps", 10, -one, 0, one / 2, 0, 240 * one, 4 * one, 2, 8, 0, 1},
        {"never enters moving away", 10, -one, 0, -one, 0, 240 * one, 240 * one, 0, 0, -one, 1},
        {"row above the source", 10, 0, -one, one, 0, 240 * one, 240 * one, 0, 0, 0, 0},
        {"walking left from the right", 10, 242 * one, 0, -one, 0, 240 * one, 240 * one, 3, 7, 239 * one, 1},
        {"quarter turn: column fixed", 10, 0, -2 * one, 0, one, 240 * one, 240 * one, 2, 8, 0, 2},
        {"diagonal", 10, -2 * one, 0, one, one, 5 * one, 240 * one, 2, 3, 0, 0},
    };
    for (const walk_case& k : cases) {
        const sample_walk w = clip_sample_walk(0, k.n, k.x, k.y, k.dx, k.dy, 0, 0, k.ymax, k.xmax);
        EXPECT_EQ(w.count, k.count) << k.name;
        if (k.count == 0) continue;
        EXPECT_EQ(w.first, k.first) << k.name;
        EXPECT_EQ(w.x, k.x_at) << k.name;
        EXPECT_EQ(w.kind, k.kind) << k.name;
    }
}

// Each sample of a row is the source pixel at or left of its position, at every phase of the first
// position and whatever the run's length, for the steps taken by whole runs as for any other.
TEST(SampleWalk, SamplesARowAtEveryPhaseOfTheStep) {
    std::vector<uint32_t> source(64);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = 0x01000000u * uint32_t(i) + uint32_t(i) * 7u;
    const int32_t steps[] = {0x10000, 0x8000, 0x4000, 0x5556, 0x30000};
    const int32_t phases[] = {0, 1, 0x3FFF, 0x4000, 0x7FFF, 0x8000, 0xC001, 0xFFFF};
    const int32_t counts[] = {1, 2, 3, 4, 5, 8, 9, 17};
    for (int32_t a : steps)
        for (int32_t phase : phases)
            for (int32_t count : counts) {
                const int32_t x = 3 * 65536 + phase;
                std::vector<uint32_t> out(size_t(count) + 1, 0xDEADBEEFu);
                sample_source_row(source.data(), x, a, count, out.data());
                for (int32_t i = 0; i < count; ++i)
                    EXPECT_EQ(out[size_t(i)], source[size_t((x + int64_t{i} * a) >> 16)])
                        << std::hex << "step " << a << " phase " << phase << std::dec << " count " << count
                        << " at " << i;
                EXPECT_EQ(out[size_t(count)], 0xDEADBEEFu) << "written past the run";
            }
}

TEST_F(CanvasView, ZoomLevelsStepUpAndDown) {
    build_zoom_levels(c);
    ASSERT_EQ(c->zoom_levels[1] - c->zoom_levels[0], 24);
    for (const int32_t* p = c->zoom_levels[0] + 1; p < c->zoom_levels[1]; ++p)
        EXPECT_LT(p[-1], *p);
    struct step_case {
        int32_t zoom;
        bool out;
        int32_t expect;
    };
    const step_case cases[] = {
        {0x10000, false, 0x20000},
        {0x10000, true, fixed_ratio(2, 3)},
        {fixed_ratio(1, 100), true, fixed_ratio(1, 100)},
        {0x100000, false, 0x100000},
        {0x10000 + 4, true, fixed_ratio(2, 3)},
        {0x10000 + 4, false, 0x20000},
        {0x90000, false, 0xC0000},
        {0x30000, true, 0x20000},
    };
    for (const step_case& k : cases) {
        c->zoom = k.zoom;
        EXPECT_EQ(next_zoom_level(c, k.out), k.expect) << std::hex << k.zoom << (k.out ? " out" : " in");
    }
}

TEST_F(CanvasView, EveryWindowPixelIsTheSampleUnderItsPosition) {
    const view_case cases[] = {
        {"zoom 1", 1, 1, 0, 350, 250},
        {"zoom 1/3", 1, 3, 0, 350, 250},
        {"zoom 4", 4, 1, 0, 300, 200},
        {"zoom 1, turned 90", 1, 1, 90, 350, 250},
        {"zoom 1/3, turned 90", 1, 3, 90, 350, 250},
        {"zoom 4, turned 90", 4, 1, 90, 240, 240},
        {"zoom 1, turned 30", 1, 1, 30, 350, 250},
        {"zoom 1/3, turned 30", 1, 3, 30, 350, 250},
        {"zoom 4, turned 30", 4, 1, 30, 239, 241},
        {"zoom 1, scrolled to a corner", 1, 1, 0, 10, 20},
        {"zoom 4, scrolled across a tile seam", 4, 1, 0, 480, 240},
        {"zoom 1/3, turned 30, scrolled", 1, 3, 30, 650, 480},
    };
    for (const view_case& k : cases) {
        view_transform view{};
        make_view(&view, k, kBand);
        EXPECT_FALSE(render(view)) << k.name;
        EXPECT_EQ(count_mismatches(view, k.name), 0) << k.name;
    }
}

TEST_F(CanvasView, AHiddenCanvasShowsTheCheckerboardFixedToTheWindow) {
    c->flags |= layer_flag_hidden;
    view_transform view{};
    make_view(&view, view_case{"", 4, 1, 0, 0, 0}, kBand);
    // The picture's top-left sits at the band's centre; take window pixels below and right of it.
    EXPECT_FALSE(render(view));
    const int row = 136, column = 224; // (136 >> 3) + (224 >> 3) = 17 + 28, odd
    EXPECT_EQ(at(row, column), kCheckerLight);
    EXPECT_EQ(at(row, column + 8), kCheckerDark);
    EXPECT_EQ(at(row + 8, column + 8), kCheckerLight);
    EXPECT_EQ(at(row + 7, column + 7), kCheckerLight);
    EXPECT_EQ(at(kBand.top, kBand.left), pasteboard_color);
}

// The mask values of the mask display tests: every value 0..255 appears, 255 on a diagonal band.
int mask_value_at(int x, int y) {
    return (x + 2 * y) % 300 >= 255 ? 255 : (x + 2 * y) % 300;
}

TEST_F(CanvasView, TheMaskViewShowsTheMaskAloneInGreyOrTintsThePictureWithIt) {
    mask_channel* mask = new_mask_channel(c, c, nullptr);
    ASSERT_NE(mask, nullptr);
    IPictureDatabase* values = slot_database(mask->plane);
    ASSERT_NE(values, nullptr);
    std::vector<uint8_t> row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x)] = uint8_t(mask_value_at(x, y));
        values->pb_put_mask_packed(int16_t(y), 0, kWidth, row.data());
    }
    mask->active = 1;
    mask->value32 = 0x0000C040;
    mask->value16 = int16_t(0xC000);
    const view_case cases[] = {{"zoom 1", 1, 1, 0, 350, 250},
                               {"zoom 1/3, turned 30", 1, 3, 30, 350, 250},
                               {"zoom 4, across a tile seam", 4, 1, 0, 480, 240}};
    struct mode_case {
        const char* name;
        uint8_t view, alone, tinted, active;
    };
    const mode_case modes[] = {{"mask alone", 1, 1, 0, 1},
                               {"masks tinted", 1, 0, 1, 1},
                               {"mask view off", 0, 1, 0, 1},
                               {"alone and tinted: neither", 1, 1, 1, 1},
                               {"mask switched off", 1, 1, 0, 0}};
    for (const mode_case& m : modes) {
        c->channel_view = m.view;
        c->mask_alone = m.alone;
        c->masks_tinted = m.tinted;
        mask->active = m.active;
        ASSERT_EQ(find_shown_mask(c), m.active ? mask : nullptr) << m.name;
        const bool alone = m.view && m.alone && !m.tinted && m.active;
        const bool tinted = m.view && !m.alone && m.tinted;
        for (const view_case& k : cases) {
            view_transform view{};
            make_view(&view, k, kBand);
            EXPECT_FALSE(render(view));
            int wrong = 0;
            for (int r = kBand.top; r < kBand.bottom; ++r)
                for (int col = kBand.left; col < kBand.right; ++col) {
                    const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
                    const int x = p.h >> 16, y = p.v >> 16;
                    uint32_t expect = pasteboard_color;
                    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
                        const uint32_t v = uint32_t(mask_value_at(x, y));
                        expect = encoded(x, y);
                        if (alone) expect = v * 0x010101u;
                        if (tinted && v != 255)
                            expect = blend_rgb(expect, 0x0000C040, ((255u - v) * 0xC000u + 0x8000u) >> 8);
                    }
                    if (at(r, col) != expect && wrong++ < 3)
                        ADD_FAILURE() << m.name << ", " << k.name << ": window (" << col << ", " << r
                                      << ") shows " << std::hex << at(r, col) << ", expected " << expect;
                }
            EXPECT_EQ(wrong, 0) << m.name << ", " << k.name;
        }
    }
    c->channel_view = c->mask_alone = c->masks_tinted = 0;
}

TEST_F(CanvasView, OnionSkinWithAFrameCountOutsideTwoToFiveDrawsThePlainCanvas) {
    frame_stack stack{};
    c->frame_stack = &stack;
    tracing_paper_on = 1;
    for (int16_t count : {0, 1, 6, 7, -1}) {
        stack.layers = count;
        view_transform view{};
        const view_case k{"onion", 1, 1, 0, 350, 250};
        make_view(&view, k, kBand);
        EXPECT_FALSE(render(view)) << count;
        EXPECT_EQ(count_mismatches(view, "onion skin"), 0) << count;
    }
}

// Two frames: each picture pixel under the view is half the current frame's plus half the earlier one's.
TEST_F(CanvasView, OnionSkinOfTwoFramesMixesTheEarlierFrameIn) {
    ASSERT_TRUE(init_view_tile_pixmaps());
    picture* earlier = new_picture(kHeight, kWidth, 0x00FEFEFEu);
    ASSERT_NE(earlier, nullptr);
    frame_stack stack{};
    stack.layers = 2;
    stack.onion[0] = earlier;
    c->frame_stack = &stack;
    tracing_paper_on = 1;
    const view_case k{"two frames", 1, 1, 30, 350, 250};
    view_transform view{};
    make_view(&view, k, kBand);
    EXPECT_FALSE(render(view));
    int wrong = 0;
    for (int row = kBand.top; row < kBand.bottom; ++row)
        for (int column = kBand.left; column < kBand.right; ++column) {
            const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(row), int16_t(column)});
            const int x = p.h >> 16, y = p.v >> 16;
            const bool inside = x >= 0 && x < kWidth && y >= 0 && y < kHeight;
            const uint32_t expect =
                inside ? ((encoded(x, y) >> 1) & 0x7F7F7F7Fu) + 0x007F7F7Fu : pasteboard_color;
            if (at(row, column) != expect && wrong++ < 3)
                ADD_FAILURE() << "window (" << column << ", " << row << ") " << std::hex << at(row, column)
                              << " vs " << expect;
        }
    EXPECT_EQ(wrong, 0);
    tracing_paper_on = 0;
    c->frame_stack = nullptr;
    dispose_picture(earlier);
}

// Eight layers, each partly empty, at zoom 1: each band row is the row compositor's row.
TEST_F(CanvasView, EightLayersAtZoomOneShowTheRowCompositorsPixels) {
    for (int i = 0; i < 8; ++i) {
        const int16_t h = int16_t(150 + 40 * i), w = int16_t(200 + 50 * i);
        picture* l = new_picture(h, w, 0xff000000u);
        ASSERT_NE(l, nullptr);
        l->origin_h = int16_t(13 * i);
        l->origin_v = int16_t(9 * i);
        l->bounds = Rect{l->origin_v, l->origin_h, int16_t(l->origin_v + h), int16_t(l->origin_h + w)};
        l->opacity = 0xFFFF;
        l->transparency_on = 1;
        static int seed;
        seed = i;
        paint(slot_database(l->image_plane), w, h, [](int x, int y) {
            // Whole coverage (opaque or empty) only: partial blends are dithered by call order.
            const uint32_t cover = (x * 7 + y * 3 + seed * 11) % 5 < 2 ? 255u : 0u;
            return (cover << 24) | (uint32_t(x * 5 + seed * 40) & 0xFF) << 16 |
                   (uint32_t(y * 3) & 0xFF) << 8 | uint32_t(seed * 30);
        });
        list_node* head = layer_children(c);
        list_insert_after(head->prev, as_node(static_cast<layer_header*>(l)));
    }
    view_transform view{};
    const view_case k{"layers", 1, 1, 0, 300, 220};
    make_view(&view, k, kBand);
    EXPECT_FALSE(render(view));
    std::vector<uint32_t> row(size_t(kBand.right - kBand.left));
    int wrong = 0;
    for (int r = kBand.top; r < kBand.bottom; ++r) {
        const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), kBand.left});
        const int y = p.v >> 16, x = p.h >> 16;
        ASSERT_GE(x, 0);
        composite_canvas_row(c, int16_t(y), int16_t(x), int16_t(row.size()), row.data(), false);
        for (size_t i = 0; i < row.size(); ++i)
            if (at(r, kBand.left + int(i)) != row[i] && wrong++ < 3)
                ADD_FAILURE() << "window (" << kBand.left + int(i) << ", " << r << ") " << std::hex
                              << at(r, kBand.left + int(i)) << " vs " << row[i];
    }
    EXPECT_EQ(wrong, 0);
}

// Zoomed out, each window pixel shows the picture pixel at or left of and above its picture position,
// canvas and layer alike, on the one grid the view's matrix gives across the seams of the canvas's tiles
// and of the layer's (placed off the tile grid), also when the view's centre is between pixels: at whole
// steps (8 through the copies of step 4) and at steps that are not whole (1/3, 1/6, a zoom typed in).
TEST_F(CanvasView, ZoomedOutViewsSampleOneGridAcrossTileSeams) {
    ASSERT_NE(add_layer([](int x, int y) {
                  // Whole coverage only (partial blends are dithered); colour from the layer-local position.
                  const uint32_t cover = (x / 3 + y / 2) % 3 == 0 ? 0u : 255u;
                  return (cover << 24) | 0x800000u | uint32_t(y) << 9 | uint32_t(x);
              }),
              nullptr);
    struct grid_case {
        const char* name;
        int zoom_num, zoom_den;
        int32_t centre_x, centre_y; // 16.16
    };
    const grid_case cases[] = {
        {"1/2", 1, 2, 350 << 16, 250 << 16},
        {"1/3", 1, 3, 350 << 16, 250 << 16},
        {"1/4", 1, 4, 350 << 16, 250 << 16},
        {"1/2 between pixels", 1, 2, (351 << 16) + 0x5EAD, (249 << 16) + 0xB00F},
        {"1/3 between pixels", 1, 3, (347 << 16) + 0x8000, (252 << 16) + 0x2A3C},
        {"1/4 between pixels", 1, 4, (349 << 16) + 0xC001, (251 << 16) + 0x7FFF},
        {"1/6 between pixels", 1, 6, (353 << 16) + 0x1234, (248 << 16) + 0xFEDC},
        {"1/8 between pixels", 1, 8, (346 << 16) + 0x4321, (253 << 16) + 0x0101},
        {"37/100 between pixels", 37, 100, (352 << 16) + 0x9ABC, (250 << 16) + 0x5555},
    };
    const int32_t straight[4] = {0x10000, 0, 0, 0x10000};
    const FixedPoint anchor{((kBand.left + kBand.right) / 2) << 16, ((kBand.top + kBand.bottom) / 2) << 16};
    for (const grid_case& k : cases) {
        view_transform view{};
        const Fixed zoom = fixed_ratio(static_cast<int16_t>(k.zoom_num), static_cast<int16_t>(k.zoom_den));
        build_view_transform(&view, FixedPoint{k.centre_x, k.centre_y}, anchor, zoom, straight);
        c->zoom = zoom;
        // The first frames sample the pictures themselves, the later ones the combined picture.
        for (int frame = 0; frame < 4; ++frame) {
            EXPECT_FALSE(render(view)) << k.name;
            EXPECT_EQ(count_composite_mismatches(view, k.name + std::string(", frame ") + std::to_string(frame)),
                      0);
        }
    }
    c->zoom = 0x10000;
}

// Frames are drawn from a picture combined from the canvas and its layers during earlier frames, zoomed
// out, at zoom 1 and zoomed in. Whatever changes them shows in the next frame, and in the frames after
// it: pixels written into a tile as a dab writes them, a fill, the undo of a fill, the layer moved,
// hidden, shown again, its opacity taken away, and the order of the layers changed; also in a band
// smaller than a tile drawn first (the refresh around a dab), and in the whole frames after that one.
TEST_F(CanvasView, FramesFromTheCombinedPictureShowEveryChangeInTheNextFrame) {
    current_canvas = c;
    auto add_layer = [&](int16_t top, int16_t left, int16_t h, int16_t w, uint32_t tint) {
        picture* l = new_picture(h, w, 0xff000000u);
        l->origin_v = top;
        l->origin_h = left;
        l->bounds = Rect{top, left, int16_t(top + h), int16_t(left + w)};
        l->opacity = 0xFFFF;
        l->transparency_on = 1;
        static uint32_t colour;
        colour = tint;
        paint(slot_database(l->image_plane), w, h, [](int x, int y) {
            // Whole coverage only (partial blends are dithered by call order).
            const uint32_t cover = (x / 5 + y / 3) % 3 == 0 ? 0xFF000000u : 0u;
            return cover | colour | uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF);
        });
        list_insert_after(layer_children(c)->prev, as_node(static_cast<layer_header*>(l)));
        return l;
    };
    // The upper layer's plane rows 10..90, columns 20..150: picture rows 210..290, columns 270..400.
    const Rect filled{10, 20, 90, 150};
    struct change_case {
        const char* name;
        void (*prepare)(canvas* c, picture* low, picture* high, const Rect& filled);
        void (*change)(canvas* c, picture* low, picture* high, const Rect& filled);
    };
    auto nothing = [](canvas*, picture*, picture*, const Rect&) {};
    const change_case cases[] = {
        {"pixels written into a tile loaded for writing", nothing,
         [](canvas*, picture* low, picture*, const Rect&) {
             ITile* t = slot_database(low->image_plane)->load_tile(1, 0, true, false);
             ASSERT_NE(t, nullptr);
             // The whole tile: picture rows 53..293, columns 277..517, which every zoom's band shows.
             for (int i = 0; i < 240 * 240; ++i)
                 t->GetData()[i] = 0x0000FF00u;
         }},
        {"a fill", nothing,
         [](canvas*, picture*, picture* high, const Rect& r) { fill_picture_rect(high, r, 0x0033CC99u, true, false); }},
        {"the undo of a fill",
         [](canvas* c, picture*, picture* high, const Rect& r) {
             begin_layer_undo_for_rect(c, high, &r, 1);
             fill_picture_rect(high, r, 0x00CC3399u, true, false);
             commit_undo_record();
         },
         [](canvas*, picture*, picture*, const Rect&) { perform_undo(false); }},
        {"the layer moved", nothing,
         [](canvas*, picture*, picture* high, const Rect&) {
             high->origin_h = int16_t(high->origin_h + 7);
             high->origin_v = int16_t(high->origin_v - 3);
             high->bounds = rect_offset(high->bounds, 7, -3);
         }},
        {"the layer hidden", nothing,
         [](canvas*, picture* low, picture*, const Rect&) { low->flags |= layer_flag_hidden; }},
        {"the layer shown again", [](canvas*, picture* low, picture*, const Rect&) { low->flags |= layer_flag_hidden; },
         [](canvas*, picture* low, picture*, const Rect&) { low->flags &= ~layer_flag_hidden; }},
        {"the layer's opacity taken away", nothing,
         [](canvas*, picture*, picture* high, const Rect&) { high->opacity = 0; }},
        {"the layers' order changed", nothing,
         [](canvas* c, picture* low, picture*, const Rect&) {
             list_node* n = as_node(static_cast<layer_header*>(low));
             list_remove(n);
             list_insert_after(layer_children(c)->prev, n);
         }},
    };
    const int32_t straight[4] = {0x10000, 0, 0, 0x10000};
    const FixedPoint anchor{((kBand.left + kBand.right) / 2) << 16, ((kBand.top + kBand.bottom) / 2) << 16};
    // Window rows 100..160 and columns 150..190, fewer pixels than a tile: over the fill and the written
    // tile at zoom 1 and 2.
    const Rect small{100, 150, 160, 190};
    struct zoom_case {
        const char* name;
        int16_t num, den;
        bool small_band_first;
    };
    // At zoom 1 and 2 a small band comes first: it leaves the tiles out of date to the whole frames.
    for (const zoom_case z :
         {zoom_case{"1/2", 1, 2, false}, zoom_case{"1/3", 1, 3, false}, zoom_case{"1/4", 1, 4, false},
          zoom_case{"3/8", 3, 8, false}, zoom_case{"1", 1, 1, true}, zoom_case{"2", 2, 1, true}}) {
        view_transform view{};
        build_view_transform(&view, FixedPoint{(350 << 16) + 0x3A11, (250 << 16) + 0xC3}, anchor,
                             fixed_ratio(z.num, z.den), straight);
        c->zoom = fixed_ratio(z.num, z.den);
        // Each zoom starts from the same two layers.
        picture* low = add_layer(53, 37, 430, 520, 0x800000u);
        picture* high = add_layer(200, 250, 260, 400, 0x400000u);
        ASSERT_NE(low, nullptr);
        ASSERT_NE(high, nullptr);
        for (const change_case& k : cases) {
            const std::string name = std::string("zoom ") + z.name + ", " + k.name;
            k.prepare(c, low, high, filled);
            // Frames enough for the view to draw from its combined picture.
            for (int frame = 0; frame < 4; ++frame)
                EXPECT_FALSE(render(view)) << name;
            k.change(c, low, high, filled);
            if (z.small_band_first) {
                drawn = small;
                EXPECT_FALSE(render(view)) << name;
                EXPECT_EQ(count_composite_mismatches(view, name + ", small band"), 0);
                drawn = kBand;
            }
            const std::vector<uint32_t> expected = composite_reference(view);
            for (int frame = 0; frame < 4; ++frame) {
                EXPECT_FALSE(render(view)) << name;
                EXPECT_EQ(count_differences(expected, name + ", frame " + std::to_string(frame)), 0);
            }
        }
        discard_undo_lists(c);
        for (picture* l : {low, high}) {
            list_remove(as_node(static_cast<layer_header*>(l)));
            dispose_picture(l);
        }
    }
    c->zoom = 0x10000;
    discard_undo_lists(c);
    current_canvas = nullptr;
}

// A frame of a stack that has not changed shows the same bytes as the frame before it, partly covered
// pixels too (their dither does not move from frame to frame), each within one of the row compositor's
// pixel, zoomed out, at zoom 1 and zoomed in.
TEST_F(CanvasView, FramesOfAnUnchangedStackShowTheSameBytes) {
    picture* l = add_partly_covered_layer();
    ASSERT_NE(l, nullptr);
    const int32_t straight[4] = {0x10000, 0, 0, 0x10000};
    const FixedPoint anchor{((kBand.left + kBand.right) / 2) << 16, ((kBand.top + kBand.bottom) / 2) << 16};
    struct zoom {
        int16_t num, den;
    };
    for (const zoom z : {zoom{1, 4}, zoom{1, 3}, zoom{1, 2}, zoom{1, 1}, zoom{2, 1}, zoom{4, 1}}) {
        const std::string name = "zoom " + std::to_string(z.num) + "/" + std::to_string(z.den);
        view_transform view{};
        build_view_transform(&view, FixedPoint{(350 << 16) + 0x3A11, (250 << 16) + 0xC3}, anchor,
                             fixed_ratio(z.num, z.den), straight);
        c->zoom = fixed_ratio(z.num, z.den);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_FALSE(render(view)) << name;
        const std::vector<uint32_t> before = band;
        EXPECT_FALSE(render(view)) << name;
        EXPECT_TRUE(band == before) << name;
        EXPECT_EQ(count_composite_mismatches(view, name, 1), 0);
    }
    c->zoom = 0x10000;
}

// The frames after a stack change drawn in several bands, as a window's are, combine the picture (zoomed
// out, its reduced copy) anew a part per frame and draw the rest from the layers: within a few frames every
// band comes from the completed picture, so that frames show the same bytes again (partly covered pixels keep
// their dither), each within one of the row compositor's pixel.
TEST_F(CanvasView, FramesInSeveralBandsAfterAStackChangeCompleteTheCombinedPicture) {
    picture* l = add_partly_covered_layer();
    ASSERT_NE(l, nullptr);
    // A window larger than the band the other tests draw, drawn in bands of 96 rows (each holding more
    // pixels than a tile, so that each may combine tiles), top to bottom.
    drawn = Rect{0, 0, 480, 640};
    const int width = drawn.right - drawn.left, rows = 96;
    band.assign(size_t(width) * size_t(drawn.bottom - drawn.top), 0);
    auto frame = [&](const view_transform& view) {
        for (int top = drawn.top; top < drawn.bottom; top += rows) {
            const Rect part{int16_t(top), drawn.left, int16_t(std::min<int>(top + rows, drawn.bottom)),
                            drawn.right};
            EXPECT_FALSE(render_view_band(c, band.data() + size_t(top - drawn.top) * size_t(width), part,
                                          view, false, nullptr, c));
        }
    };
    const int32_t straight[4] = {0x10000, 0, 0, 0x10000};
    const FixedPoint anchor{((drawn.left + drawn.right) / 2) << 16, ((drawn.top + drawn.bottom) / 2) << 16};
    struct zoom {
        int16_t num, den;
    };
    for (const zoom z : {zoom{1, 2}, zoom{1, 3}, zoom{1, 4}, zoom{1, 1}, zoom{2, 1}}) {
        const std::string name = "zoom " + std::to_string(z.num) + "/" + std::to_string(z.den);
        view_transform view{};
        build_view_transform(&view, FixedPoint{(350 << 16) + 0x3A11, (250 << 16) + 0xC3}, anchor,
                             fixed_ratio(z.num, z.den), straight);
        c->zoom = fixed_ratio(z.num, z.den);
        for (uint16_t opacity : {uint16_t(0xFFFF), uint16_t(0x8000)}) {
            l->opacity = opacity;
            std::vector<uint32_t> before;
            int same_in_a_row = 0;
            for (int k = 0; k < 12 && same_in_a_row < 2; ++k) {
                frame(view);
                same_in_a_row = band == before ? same_in_a_row + 1 : 0;
                before = band;
            }
            EXPECT_EQ(same_in_a_row, 2) << name << ", opacity " << opacity << ": the frames never settle";
            EXPECT_EQ(count_composite_mismatches(view, name, 1), 0);
        }
    }
    c->zoom = 0x10000;
    drawn = kBand;
}

// A drag of one layer's opacity, some values shown for more than a frame: every frame shows the stack as
// the row compositor combines it anew (within one: the dragged layer's blends are dithered), the top
// layer's drag and a middle layer's, zoomed out and at zoom 1; the frames after the first keep what lies
// under the dragged layer, so whatever changes there mid-drag (a tile of a lower layer or of the canvas
// written, a lower layer's opacity, the view scrolled) shows in the next frame.
TEST_F(CanvasView, EveryFrameOfAnOpacityDragShowsTheStackAsCombinedAnew) {
    // Whole coverage only, so that the dragged layer's blends are the only ones dithered.
    picture* low = add_layer([](int x, int y) {
        const uint32_t cover = (x / 4 + y / 3) % 3 == 0 ? 0xFF000000u : 0u;
        return cover | 0x200000u | uint32_t(y & 0xFF) << 8 | uint32_t(x & 0xFF);
    });
    picture* middle = add_layer([](int x, int y) {
        const uint32_t cover = (x / 3 + y / 5) % 2 == 0 ? 0xFF000000u : 0u;
        return cover | (uint32_t(x * 3) & 0xFF) << 16 | 0x7000u | (uint32_t(y * 5) & 0xFF);
    });
    picture* top = add_layer([](int x, int y) {
        const uint32_t cover = (x / 2 + y / 7) % 3 == 1 ? 0xFF000000u : 0u;
        return cover | (uint32_t(y * 7) & 0xFF) << 16 | (uint32_t(x * 11) & 0xFF) << 8 | 0x90u;
    });
    ASSERT_NE(low, nullptr);
    ASSERT_NE(middle, nullptr);
    ASSERT_NE(top, nullptr);
    enum class mid_drag {
        nothing,
        lower_tile_written,
        canvas_tile_written,
        lower_opacity_changed,
        view_scrolled
    };
    struct drag_case {
        const char* name;
        picture* dragged;
        mid_drag event;
    };
    const drag_case cases[] = {
        {"the top layer", top, mid_drag::nothing},
        {"the middle layer", middle, mid_drag::nothing},
        {"the top layer, a tile of the lowest layer written mid-drag", top, mid_drag::lower_tile_written},
        {"the top layer, a tile of the canvas written mid-drag", top, mid_drag::canvas_tile_written},
        {"the top layer, the middle layer's opacity changed mid-drag", top, mid_drag::lower_opacity_changed},
        {"the top layer, the view scrolled mid-drag", top, mid_drag::view_scrolled},
    };
    // A slider may show a value for a few frames before it moves on: the view starts combining its picture
    // anew in the third, and the next value comes.
    const uint16_t steps[] = {0xF000, 0xD000, 0xD000, 0xB000, 0x9000, 0x9000, 0x9000, 0x7000, 0x5000};
    const int32_t straight[4] = {0x10000, 0, 0, 0x10000};
    const FixedPoint anchor{((kBand.left + kBand.right) / 2) << 16, ((kBand.top + kBand.bottom) / 2) << 16};
    struct zoom {
        int16_t num, den;
    };
    for (const zoom z : {zoom{1, 2}, zoom{1, 1}}) {
        c->zoom = fixed_ratio(z.num, z.den);
        for (const drag_case& k : cases) {
            view_transform view{};
            build_view_transform(&view, FixedPoint{(350 << 16) + 0x3A11, (250 << 16) + 0xC3}, anchor, c->zoom,
                                 straight);
            const std::string name =
                "zoom " + std::to_string(z.num) + "/" + std::to_string(z.den) + ", " + k.name;
            for (picture* l : {low, middle, top})
                l->opacity = 0xFFFF;
            // The view settled on the stack before the drag.
            for (int frame = 0; frame < 4; ++frame)
                EXPECT_FALSE(render(view)) << name;
            for (size_t i = 0; i < std::size(steps); ++i) {
                k.dragged->opacity = steps[i];
                if (i == 3 && k.event == mid_drag::lower_tile_written) {
                    ITile* t = slot_database(low->image_plane)->load_tile(1, 1, true, false);
                    ASSERT_NE(t, nullptr);
                    std::fill_n(t->GetData(), kRipTileSide * kRipTileSide, 0x0000FF00u); // opaque green
                } else if (i == 3 && k.event == mid_drag::canvas_tile_written) {
                    ITile* t = slot_database(c->image_plane)->load_tile(1, 1, true, false);
                    ASSERT_NE(t, nullptr);
                    std::fill_n(t->GetData(), kRipTileSide * kRipTileSide, 0x00123456u);
                } else if (i == 3 && k.event == mid_drag::lower_opacity_changed) {
                    middle->opacity = 0;
                } else if (i == 3 && k.event == mid_drag::view_scrolled) {
                    // By a few window pixels: the band shows the same tiles.
                    build_view_transform(&view, FixedPoint{(356 << 16) + 0x3A11, (253 << 16) + 0xC3}, anchor,
                                         c->zoom, straight);
                }
                EXPECT_FALSE(render(view)) << name;
                EXPECT_EQ(count_composite_mismatches(view, name + ", step " + std::to_string(i), 1), 0);
            }
        }
    }
    c->zoom = 0x10000;
}

// A layer shows only inside its bounds, as the row compositor composites it, also where its plane holds
// pixels beyond them: no fringe of one window pixel left of or above the bounds, where they lie inside a
// tile, at any zoom, turned or not.
TEST_F(CanvasView, ALayerShowsOnlyInsideItsBounds) {
    picture* l = new_picture(430, 520, 0xff000000u);
    ASSERT_NE(l, nullptr);
    l->origin_h = 37;
    l->origin_v = 53;
    l->bounds = Rect{70, 66, 452, 544};
    l->opacity = 0xFFFF;
    l->transparency_on = 1;
    // Opaque everywhere on the plane, the colour from the layer-local position.
    paint(slot_database(l->image_plane), 520, 430,
          [](int x, int y) { return 0x00800000u | uint32_t(y) << 9 | uint32_t(x); });
    list_insert_after(layer_children(c)->prev, as_node(static_cast<layer_header*>(l)));
    const view_case cases[] = {
        {"zoom 1", 1, 1, 0, 200, 150},
        {"zoom 4 at the bounds' top-left", 4, 1, 0, 66, 70},
        {"zoom 2 at the bounds' top-left", 2, 1, 0, 70, 75},
        {"zoom 1/3", 1, 3, 0, 350, 250},
        {"zoom 2, turned 30, at the bounds' top-left", 2, 1, 30, 70, 75},
        {"zoom 1, turned 90", 1, 1, 90, 200, 150},
    };
    for (const view_case& k : cases) {
        view_transform view{};
        make_view(&view, k, kBand);
        c->zoom = fixed_ratio(static_cast<int16_t>(k.zoom_num), static_cast<int16_t>(k.zoom_den));
        EXPECT_FALSE(render(view)) << k.name;
        EXPECT_EQ(count_composite_mismatches(view, k.name), 0) << k.name;
    }
    c->zoom = 0x10000;
}

// Each byte within 1: a mask value of 255 leaves a coverage of 254/255, whose blend is dithered by the
// order of the calls, which a band and a row make differently.
bool within_one(uint32_t a, uint32_t b) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int d = int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF);
        if (d < -1 || d > 1) return false;
    }
    return true;
}

// A layer whose mask is on but has no clean masked copy is drawn through its mask, as the row
// compositor draws it.
TEST_F(CanvasView, ALayerWithAnActiveMaskIsDrawnThroughItsMask) {
    picture* l = new_picture(400, 600, 0xff000000u);
    ASSERT_NE(l, nullptr);
    l->origin_h = 30;
    l->origin_v = 20;
    l->bounds = Rect{20, 30, 420, 630};
    l->opacity = 0xFFFF;
    l->transparency_on = 1;
    paint(slot_database(l->image_plane), 600, 400,
          [](int x, int y) { return 0x00102030u | uint32_t((x ^ y) & 0xFF) << 16; });
    list_node* head = layer_children(c);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(l)));
    ASSERT_TRUE(new_layer_mask(l, Rect{50, 60, 380, 560}, 0));
    l->layer_mask->active = 1;
    IPictureDatabase* mask = slot_database(l->layer_mask->plane);
    ASSERT_NE(mask, nullptr);
    std::vector<uint8_t> values(500);
    for (int y = 0; y < 330; ++y) {
        for (int x = 0; x < 500; ++x)
            values[size_t(x)] = ((x / 37 + y / 23) & 1) ? 255 : 0;
        mask->pb_put_mask_packed(int16_t(y), 0, 500, values.data());
    }
    const view_case cases[] = {{"zoom 1", 1, 1, 0, 300, 220}, {"zoom 4", 4, 1, 0, 100, 80}};
    for (const view_case& k : cases) {
        view_transform view{};
        make_view(&view, k, kBand);
        EXPECT_FALSE(render(view));
        int wrong = 0;
        for (int r = kBand.top; r < kBand.bottom; ++r)
            for (int col = kBand.left; col < kBand.right; ++col) {
                const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
                uint32_t expect = 0;
                composite_canvas_row(c, int16_t(p.v >> 16), int16_t(p.h >> 16), 1, &expect, false);
                if (!within_one(at(r, col), expect) && wrong++ < 3)
                    ADD_FAILURE() << k.name << ": window (" << col << ", " << r << ") " << std::hex
                                  << at(r, col) << " vs " << expect;
            }
        EXPECT_EQ(wrong, 0) << k.name;
    }
}

// At zoom 4 a tile's row is 960 window pixels, twice the row buffer: a band that wide still draws a layer
// whole, as the row compositor composites it.
TEST_F(CanvasView, ALayerRowWiderThanTheRowBufferIsDrawnWhole) {
    picture* l = new_picture(400, 600, 0xff000000u);
    ASSERT_NE(l, nullptr);
    l->bounds = Rect{0, 0, 400, 600};
    l->opacity = 0xFFFF;
    l->transparency_on = 1;
    paint(slot_database(l->image_plane), 600, 400, [](int x, int y) {
        return ((x + y) % 3 == 0 ? 0xFF000000u : 0u) | uint32_t(x * 0x0101) | uint32_t(y) << 16;
    });
    list_node* head = layer_children(c);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(l)));
    const Rect wide{0, 0, 40, 1100};
    std::vector<uint32_t> pixels(size_t(40) * 1100);
    view_transform view{};
    make_view(&view, view_case{"wide", 4, 1, 0, 240, 100}, wide);
    EXPECT_FALSE(render_view_band(c, pixels.data(), wide, view, false, nullptr, c));
    int wrong = 0;
    std::vector<uint32_t> row(1100);
    for (int r = 0; r < 40; ++r)
        for (int col = 0; col < 1100; ++col) {
            const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
            uint32_t expect = 0;
            composite_canvas_row(c, int16_t(p.v >> 16), int16_t(p.h >> 16), 1, &expect, false);
            if (pixels[size_t(r) * 1100 + size_t(col)] != expect && wrong++ < 3)
                ADD_FAILURE() << "window (" << col << ", " << r << ") " << std::hex
                              << pixels[size_t(r) * 1100 + size_t(col)] << " vs " << expect;
        }
    EXPECT_EQ(wrong, 0);
}

// A text layer draws into the band through the view: at zoom 1 each pixel of its bounds is what the
// row compositor makes of it (the stand-in placement paints each pixel with its picture position).
TEST_F(CanvasView, ATextLayerIsDrawnIntoTheBandWhereItsBoundsAre) {
    text_layer* text = create_text_layer(0, 0, c);
    ASSERT_NE(text, nullptr);
    pictest::paint_text_with_positions(text->block);
    text->bounds = Rect{200, 250, 260, 400};
    list_node* head = layer_children(c);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(text)));
    view_transform view{};
    make_view(&view, view_case{"text", 1, 1, 0, 330, 240}, kBand);
    EXPECT_FALSE(render(view));
    int wrong = 0, drawn = 0;
    for (int r = kBand.top; r < kBand.bottom; ++r)
        for (int col = kBand.left; col < kBand.right; ++col) {
            const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
            uint32_t expect = 0;
            composite_canvas_row(c, int16_t(p.v >> 16), int16_t(p.h >> 16), 1, &expect, false);
            if (expect == pictest::text_marker(p.h >> 16, p.v >> 16)) ++drawn;
            if (at(r, col) != expect && wrong++ < 3)
                ADD_FAILURE() << "window (" << col << ", " << r << ") " << std::hex << at(r, col) << " vs "
                              << expect;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(drawn, 60 * 150);
}

// A shape or text layer has no pixels to take a mask through: with its mask active the view shows it
// through a masked copy made when there is none, where the mask is 0 the canvas shows, where it is 255
// the layer as it shows unmasked; the row compositor then takes the same copy.
// A shape that has no renditions yet (just made, or edited) is still drawn: the view makes them.
TEST_F(CanvasView, AShapeWithoutRenditionsIsDrawnFromRenditionsMadeForIt) {
    shape_layer* s = make_polygon_shape({{150, 120}, {330, 120}, {330, 260}, {150, 260}}, 0x00CC2211, 0);
    ASSERT_NE(s, nullptr);
    s->flags = shape_flag_filled;
    list_node* head = layer_children(c);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(s)));
    view_transform view{};
    make_view(&view, view_case{"zoom 1", 1, 1, 0, 300, 220}, kBand);
    EXPECT_FALSE(render(view));
    EXPECT_NE(s->fill_rendering, nullptr);
    int inside = 0, wrong = 0;
    for (int r = kBand.top; r < kBand.bottom; ++r)
        for (int col = kBand.left; col < kBand.right; ++col) {
            const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
            const int x = p.h >> 16, y = p.v >> 16;
            if (x < 151 || x >= 329 || y < 121 || y >= 259) continue;
            ++inside;
            if ((at(r, col) & 0x00FFFFFFu) != 0x00CC2211u && wrong++ < 3)
                ADD_FAILURE() << "window (" << col << ", " << r << ") " << std::hex << at(r, col);
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(wrong, 0);
    list_remove(as_node(static_cast<layer_header*>(s)));
    dispose_layer(as_picture(s));
}

TEST_F(CanvasView, AShapeOrTextLayerWithAnActiveMaskShowsThroughItsMask) {
    const struct vector_case {
        const char* name;
        std::function<picture*()> make;
    } cases[] = {
        {"shape",
         [] {
             shape_layer* s =
                 make_polygon_shape({{150, 120}, {330, 120}, {330, 260}, {150, 260}}, 0x00CC2211, 0);
             if (s == nullptr) return static_cast<picture*>(nullptr);
             s->flags |= shape_flag_filled;
             return static_cast<picture*>(static_cast<layer_header*>(s));
         }},
        {"text",
         [this] {
             text_layer* t = create_text_layer(0, 0, c);
             if (t == nullptr) return static_cast<picture*>(nullptr);
             pictest::paint_text_with_positions(t->block);
             t->bounds = Rect{200, 250, 260, 400};
             return static_cast<picture*>(static_cast<layer_header*>(t));
         }},
    };
    const auto mask_at = [](int x, int y) { return ((x / 9 + y / 7) & 1) ? 255 : 0; };
    for (const vector_case& k : cases) {
        SCOPED_TRACE(k.name);
        picture* l = k.make();
        ASSERT_NE(l, nullptr);
        list_node* head = layer_children(c);
        list_insert_after(head->prev, as_node(static_cast<layer_header*>(l)));
        // The view draws a shape from its renditions.
        render_vector_layer_renditions(c, false, false);
        ASSERT_TRUE(new_layer_mask(l, Rect{0, 0, kHeight, kWidth}, 0));
        IPictureDatabase* mask = slot_database(l->layer_mask->plane);
        ASSERT_NE(mask, nullptr);
        std::vector<uint8_t> values(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                values[size_t(x)] = uint8_t(mask_at(x, y));
            mask->pb_put_mask_packed(int16_t(y), 0, kWidth, values.data());
        }
        view_transform view{};
        make_view(&view, view_case{"zoom 1", 1, 1, 0, 300, 220}, kBand);
        // The layer unmasked, as the view shows it with its mask off.
        l->layer_mask->active = 0;
        EXPECT_FALSE(render(view));
        const std::vector<uint32_t> plain = band;
        l->layer_mask->active = 1;
        EXPECT_FALSE(render(view));
        EXPECT_NE(l->masked_copy, nullptr);
        EXPECT_EQ(l->masked_copy_dirty, 0);
        int wrong = 0, hidden = 0, compositor_wrong = 0;
        for (int r = kBand.top; r < kBand.bottom; ++r)
            for (int col = kBand.left; col < kBand.right; ++col) {
                const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
                const int x = p.h >> 16, y = p.v >> 16;
                const uint32_t unmasked = plain[size_t(r - kBand.top) * size_t(kBand.right - kBand.left) +
                                                size_t(col - kBand.left)];
                const bool masked_out = mask_at(x, y) == 0;
                if (masked_out && unmasked != encoded(x, y)) ++hidden;
                const uint32_t expect = masked_out ? encoded(x, y) : unmasked;
                if (!within_one(at(r, col), expect) && wrong++ < 3)
                    ADD_FAILURE() << "window (" << col << ", " << r << ") " << std::hex << at(r, col)
                                  << " vs " << expect;
                uint32_t composite = 0;
                composite_canvas_row(c, int16_t(y), int16_t(x), 1, &composite, false);
                if (!within_one(composite, at(r, col)) && compositor_wrong++ < 3)
                    ADD_FAILURE() << "row compositor at (" << x << ", " << y << ") " << std::hex << composite
                                  << " vs " << at(r, col);
            }
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(compositor_wrong, 0);
        EXPECT_GT(hidden, 1000) << "the mask takes away much of the layer";
        list_remove(as_node(static_cast<layer_header*>(l)));
        dispose_layer(l);
    }
}

TEST(ViewBands, TracingPaperMixesByTheOpacity) {
    struct mix_case {
        const char* name;
        float opacity;
        uint32_t band, source, expect;
    };
    const mix_case cases[] = {
        {"half: each byte the sum of the halves", 0.5f, 0x00FF0301, 0x00010303, 0x007F0201},
        {"half: odd bytes lose their lowest bit", 0.5f, 0xFFFFFFFF, 0xFFFFFFFF, 0xFEFEFEFE},
        {"a quarter of the source", 0.25f, 0x00000000, 0x00FF6410, 0x00401904},
        {"a quarter over white", 0.25f, 0x00FFFFFF, 0x00000000, 0x00BFBFBF},
        {"a quarter, rounded", 0.25f, 0x00020202, 0x00010203, 0x00020202},
        {"all source", 1.0f, 0x00123456, 0x00654321, 0x00654321},
    };
    for (const mix_case& k : cases) {
        // Nine pixels: the four-at-a-time part and the rest agree.
        std::vector<uint32_t> band(9, k.band), source(9, k.source);
        mix_tracing_pixels(band.data(), source.data(), 9, k.opacity);
        for (uint32_t p : band)
            EXPECT_EQ(p, k.expect) << k.name;
    }
}

TEST_F(CanvasView, WaitingInputInterruptsTheBandAndCollectsWhatWasNotDrawn) {
    RgnHandle pending = new_region();
    ASSERT_NE(pending, nullptr);
    view_transform view{};
    make_view(&view, view_case{"", 1, 1, 0, 350, 250}, kBand);
    ASSERT_EQ(post_event(key_down_event, 'a'), noErr);
    EXPECT_TRUE(render_view_band(c, band.data(), kBand, view, false, pending, c));
    flush_events(every_event, 0);
    // The pasteboard fill ran, no tile was drawn, and the whole band is left to be drawn again.
    EXPECT_EQ(at(kBand.top + 100, kBand.left + 100), pasteboard_color);
    Rect bounds{};
    get_region_bounds(pending, &bounds);
    EXPECT_LE(bounds.top, kBand.top);
    EXPECT_GE(bounds.bottom, kBand.bottom);
    // An earlier band's interruption carries over: nothing is drawn, not even the fill.
    std::fill(band.begin(), band.end(), 0x12345678u);
    EXPECT_TRUE(render_view_band(c, band.data(), kBand, view, true, nullptr, c));
    EXPECT_EQ(at(kBand.top + 100, kBand.left + 100), 0x12345678u);
    dispose_region(pending);
}

TEST(ViewBands, RowsPerBandFillTheBuffer) {
    EXPECT_EQ(view_band_rows(400, 300, view_band_capacity, true), 300);
    EXPECT_EQ(view_band_rows(400, 400, view_band_capacity, true), 200);
    EXPECT_EQ(view_band_rows(1920, 1080, view_band_capacity, true), (view_band_capacity / 1920) >> 1);
    EXPECT_EQ(view_band_rows(400, 300, view_band_capacity, false), 300);
    EXPECT_EQ(view_band_rows(1920, 1080, view_band_capacity, false), view_band_capacity / 1920);
    EXPECT_EQ(view_band_rows(512, 512, view_band_capacity, false), 512);
    EXPECT_EQ(view_band_rows(512, 513, view_band_capacity, false), 512);
    EXPECT_EQ(view_band_rows(0, 10, view_band_capacity, false), 0);
}

} // namespace

namespace {

uint32_t through_luts(uint32_t p) {
    return (p & 0xFF000000u) | uint32_t{channel_luts.red[(p >> 16) & 0xFF]} << 16 |
           uint32_t{channel_luts.green[(p >> 8) & 0xFF]} << 8 | channel_luts.blue[p & 0xFF];
}

// Tables that change every byte, so that a pixel that should (or should not) pass through them shows it.
void fill_preview_tables() {
    for (int i = 0; i < 256; ++i) {
        channel_luts.red[i] = uint8_t(255 - i);
        channel_luts.green[i] = uint8_t(i / 2);
        channel_luts.blue[i] = uint8_t(i ^ 0x55);
        channel_luts.top[i] = uint8_t((i * 7 + 3) & 0xFF);
    }
    channel_luts.identity = false;
}

// A colour preview maps what the view shows through the channel tables (the canvas while it is the
// target, the current layer while it is, the mask shown in place of the canvas), and a layer whose visible
// layer mask is the current channel shows a mask in grey in its place: its own layer mask as grey with the
// value as top byte, or through the mask table while the canvas itself is the target.
TEST_F(CanvasView, ColourPreviewsAndTheLayerMaskAsChannelFollowTheirTables) {
    constexpr int16_t kTop = 20, kLeft = 30;
    picture* l = new_picture(400, 600, 0xff000000u);
    ASSERT_NE(l, nullptr);
    l->origin_h = kLeft;
    l->origin_v = kTop;
    l->bounds = Rect{kTop, kLeft, 420, 630};
    l->opacity = 0xFFFF;
    l->transparency_on = 1;
    auto layer_pixel = [](int x, int y) {
        return 0x40000000u | uint32_t((x * 5 + y) & 0xFF) << 16 | 0x3080u;
    };
    paint(slot_database(l->image_plane), 600, 400, layer_pixel);
    list_node* head = layer_children(c);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(l)));
    // The layer mask over the whole layer.
    const Rect mask_rect{kTop, kLeft, 420, 630};
    ASSERT_TRUE(new_layer_mask(l, mask_rect, 0));
    l->layer_mask->active = 1;
    IPictureDatabase* mask_values = slot_database(l->layer_mask->plane);
    ASSERT_NE(mask_values, nullptr);
    std::vector<uint8_t> values(600);
    for (int y = 0; y < mask_rect.bottom - mask_rect.top; ++y) {
        for (int x = 0; x < mask_rect.right - mask_rect.left; ++x)
            values[size_t(x)] = uint8_t(mask_value_at(x + mask_rect.left, y + mask_rect.top));
        mask_values->pb_put_mask_packed(int16_t(y), 0, int16_t(mask_rect.right - mask_rect.left),
                                        values.data());
    }
    auto layer_mask_at = [&](int x, int y) -> uint32_t {
        const bool inside =
            y >= mask_rect.top && y < mask_rect.bottom && x >= mask_rect.left && x < mask_rect.right;
        return inside ? uint32_t(mask_value_at(x, y)) : 255u;
    };
    // A mask channel of the layer's own, shown while the layer's mask-shown byte is clear.
    mask_channel* own = new_mask_channel(c, l, nullptr);
    ASSERT_NE(own, nullptr);
    own->active = 1;
    IPictureDatabase* own_values = slot_database(own->plane);
    ASSERT_NE(own_values, nullptr);
    Rect own_bounds;
    get_mask_bounds(own, &own_bounds);
    // Values over the plane's whole extent, past the mask's bounds too, as the view reads them there.
    const int own_rows = own_values->GetYTiles() * 240;
    const int own_columns = own_values->GetXTiles() * 960;
    ASSERT_GT(own_rows, 0);
    ASSERT_GT(own_columns, 0);
    values.resize(size_t(std::max(own_columns, 600)));
    for (int y = 0; y < own_rows; ++y) {
        for (int x = 0; x < own_columns; ++x)
            values[size_t(x)] = uint8_t((x * 3 + y) & 0xFF);
        own_values->pb_put_mask_packed(int16_t(y), 0, int16_t(own_columns), values.data());
    }
    auto own_at = [&](int x, int y) -> uint32_t {
        const int px = x - own_bounds.left, py = y - own_bounds.top;
        return (px >= 0 && px < own_columns && py >= 0 && py < own_rows) ? uint32_t((px * 3 + py) & 0xFF)
                                                                         : 255u;
    };
    channel_entry entry{};
    entry.kind = channel_layer_mask;
    entry.mask = l->layer_mask;
    entry.layer = l;

    enum class shows { layer, layer_luts, layer_mask_grey, own_mask_table };
    struct mode_case {
        const char* name;
        bool preview, current, mask_is_channel;
        bool canvas_luts; // the canvas drawn through the tables
        shows layer;
        uint8_t view_while_drawn; // the layer's mask-shown byte while it is combined
    };
    const mode_case modes[] = {
        {"plain", false, false, false, false, shows::layer, 0},
        {"mask as channel, current layer", false, true, true, false, shows::layer_mask_grey, 1},
        {"mask as channel, current layer, preview", true, true, true, false, shows::layer_mask_grey, 1},
        {"mask as channel, canvas the target, preview", true, false, true, true, shows::own_mask_table, 0},
        {"current layer, preview", true, true, false, false, shows::layer_luts, 0},
        {"canvas the target, preview", true, false, false, true, shows::layer, 0},
    };
    const view_case views[] = {{"zoom 1", 1, 1, 0, 300, 220}, {"zoom 1/3, turned 30", 1, 3, 30, 350, 250}};
    for (const mode_case& m : modes) {
        reset_channel_luts();
        if (m.preview) fill_preview_tables();
        c->current_layer = m.current ? l : nullptr;
        c->current_channel = m.mask_is_channel ? &entry : nullptr;
        l->channel_view = 0;
        for (const view_case& k : views) {
            view_transform view{};
            make_view(&view, k, kBand);
            EXPECT_FALSE(render(view));
            EXPECT_EQ(l->channel_view, 0) << m.name << ": the mask-shown byte gets its value back";
            l->channel_view = m.view_while_drawn;
            setup_layer_float_combine(l, false);
            l->channel_view = 0;
            combine_proc combine = RIP_instance().GetFloatCombineProc();
            ASSERT_NE(combine, nullptr);
            int wrong = 0;
            for (int r = kBand.top; r < kBand.bottom; ++r)
                for (int col = kBand.left; col < kBand.right; ++col) {
                    const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
                    const int x = p.h >> 16, y = p.v >> 16;
                    uint32_t expect = pasteboard_color;
                    if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
                        expect = m.canvas_luts ? through_luts(encoded(x, y)) : encoded(x, y);
                        if (y >= kTop && y < kTop + 400 && x >= kLeft && x < kLeft + 600) {
                            uint32_t px = layer_pixel(x - kLeft, y - kTop);
                            switch (m.layer) {
                            case shows::layer: {
                                const uint32_t t = px >> 24, v = layer_mask_at(x, y);
                                px = ((255u - (((255u - t) * v) >> 8)) << 24) | (px & 0xFFFFFFu);
                                break;
                            }
                            case shows::layer_luts:
                                px = through_luts(px);
                                break;
                            case shows::layer_mask_grey:
                                px = layer_mask_at(x, y) * 0x01010101u;
                                break;
                            case shows::own_mask_table:
                                px = uint32_t{channel_luts.top[own_at(x, y)]} * 0x010101u;
                                break;
                            }
                            combine(&expect, &px, 1);
                        }
                    }
                    if (!within_one(at(r, col), expect) && wrong++ < 3)
                        ADD_FAILURE() << m.name << ", " << k.name << ": window (" << col << ", " << r
                                      << "), picture (" << x << ", " << y << ") shows " << std::hex
                                      << at(r, col) << ", expected " << expect;
                }
            EXPECT_EQ(wrong, 0) << m.name << ", " << k.name;
        }
    }
    reset_channel_luts();
    c->current_layer = nullptr;
    c->current_channel = nullptr;
}

// The mask shown alone in place of the canvas goes through the mask table while a colour preview is
// shown on the canvas itself, and stays plain grey while a layer is the target.
TEST_F(CanvasView, TheMaskShownAloneFollowsTheMaskTableWhileTheCanvasIsPreviewed) {
    mask_channel* mask = new_mask_channel(c, c, nullptr);
    ASSERT_NE(mask, nullptr);
    IPictureDatabase* values = slot_database(mask->plane);
    ASSERT_NE(values, nullptr);
    std::vector<uint8_t> row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x)] = uint8_t(mask_value_at(x, y));
        values->pb_put_mask_packed(int16_t(y), 0, kWidth, row.data());
    }
    mask->active = 1;
    picture* l = new_picture(10, 10, 0xff000000u); // a target layer, drawn nowhere near the band
    ASSERT_NE(l, nullptr);
    l->bounds = Rect{0, 0, 0, 0};
    c->channel_view = c->mask_alone = 1;
    struct table_case {
        const char* name;
        picture* target;
        bool through_table;
    };
    const table_case cases[] = {{"canvas the target", nullptr, true}, {"a layer the target", l, false}};
    for (const table_case& k : cases) {
        fill_preview_tables();
        c->current_layer = k.target;
        view_transform view{};
        make_view(&view, view_case{"zoom 1", 1, 1, 0, 350, 250}, kBand);
        EXPECT_FALSE(render(view));
        int wrong = 0;
        for (int r = drawn.top; r < drawn.bottom; ++r)
            for (int col = drawn.left; col < drawn.right; ++col) {
                const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
                const int x = p.h >> 16, y = p.v >> 16;
                uint32_t expect = pasteboard_color;
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
                    const uint32_t v = uint32_t(mask_value_at(x, y));
                    expect = (k.through_table ? channel_luts.top[v] : v) * 0x010101u;
                }
                if (!within_one(at(r, col), expect) && wrong++ < 3)
                    ADD_FAILURE() << k.name << ": window (" << col << ", " << r << ") shows " << std::hex
                                  << at(r, col) << ", expected " << expect;
            }
        EXPECT_EQ(wrong, 0) << k.name;
    }
    reset_channel_luts();
    c->current_layer = nullptr;
    c->channel_view = c->mask_alone = 0;
    dispose_layer(l);
}

// Live wet paint shows in the view as the composite reads show it: the canvas's wet paint over its tiles
// where its wet plane holds paint, a layer's over its own pixels before the layer is combined; tiles whose
// wet plane is still its constant are drawn as they are.
TEST_F(CanvasView, WetPaintShowsOverTheCanvasAndALayer) {
    ASSERT_TRUE(make_plane_slot(c->aux_plane, c, kHeight, kWidth, 0, tdt_pixels, 0.0, 0.0));
    // Paint only in the first two tile rows of the canvas; the rest of the wet plane stays constant.
    std::vector<uint32_t> wet_row(kWidth);
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < kWidth; ++x)
            wet_row[size_t(x)] = (x + 2 * y) % 5 == 0 ? 0x40000000u | uint32_t(x * 7 + y) % 0xFFFFFFu : 0u;
        slot_database(c->aux_plane)->pb_put(int16_t(y), 0, kWidth, wet_row.data());
    }
    c->wet_paint = new ZizuduvOre(c, 153);
    c->wet_paint->SetWetRect(Rect{0, 0, 480, kWidth});
    picture* l = new_picture(200, 300, 0xff000000u);
    ASSERT_NE(l, nullptr);
    l->origin_h = 250;
    l->origin_v = 150;
    l->bounds = Rect{150, 250, 350, 550};
    l->opacity = 0xFFFF;
    l->transparency_on = 1;
    paint(slot_database(l->image_plane), 300, 200,
          [](int x, int y) { return (x % 3 == 0 ? 0xFF000000u : 0x30000000u) | uint32_t(x * 0x0100 + y); });
    ASSERT_TRUE(make_plane_slot(l->aux_plane, l, 200, 300, 0, tdt_pixels, 0.0, 0.0));
    paint(slot_database(l->aux_plane), 300, 200,
          [](int x, int y) { return (x + y) % 4 == 0 ? 0x00336699u : 0u; });
    l->wet_paint = new ZizuduvOre(l, 153);
    l->wet_paint->SetWetRect(Rect{0, 0, 200, 300});
    list_node* head = layer_children(c);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(l)));
    setup_layer_float_combine(l, false);
    combine_proc combine = RIP_instance().GetFloatCombineProc();
    ASSERT_NE(combine, nullptr);
    const view_case views[] = {{"zoom 1", 1, 1, 0, 330, 240},
                               {"zoom 4", 4, 1, 0, 270, 230},
                               {"zoom 1/3, turned 30", 1, 3, 30, 350, 250}};
    for (const view_case& k : views) {
        view_transform view{};
        make_view(&view, k, kBand);
        EXPECT_FALSE(render(view));
        int wrong = 0, wet_shown = 0;
        for (int r = kBand.top; r < kBand.bottom; ++r)
            for (int col = kBand.left; col < kBand.right; ++col) {
                const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
                const int x = p.h >> 16, y = p.v >> 16;
                uint32_t expect = pasteboard_color;
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
                    expect = get_wet_pixel(c, int16_t(x), int16_t(y));
                    if (expect != encoded(x, y)) ++wet_shown;
                    if (y >= 150 && y < 350 && x >= 250 && x < 550) {
                        uint32_t px = get_wet_pixel(l, int16_t(x - 250), int16_t(y - 150));
                        combine(&expect, &px, 1);
                    }
                }
                if (!within_one(at(r, col), expect) && wrong++ < 3)
                    ADD_FAILURE() << k.name << ": window (" << col << ", " << r << "), picture (" << x << ", "
                                  << y << ") shows " << std::hex << at(r, col) << ", expected " << expect;
            }
        EXPECT_EQ(wrong, 0) << k.name;
        EXPECT_GT(wet_shown, 0) << k.name << ": the band shows some of the canvas's wet paint";
    }
}

// The impasto lighting pass: each band pixel is lit at the normal of the depth gradient under it (the
// composite depth to its left and above), with its colour as the surface colour. The depth is composited
// in sub-bands of as many rows as the depth buffer holds, each starting on the last row of the one before:
// with room for only a few rows at a time, no lit row is skipped or lit from the wrong row above.
TEST_F(CanvasView, TheImpastoPassLightsEachPixelFromItsDepthGradient) {
    ASSERT_TRUE(make_plane_slot(c->extra_plane, c, kHeight, kWidth, 0x8000, tdt_pixels, 0.0, 0.0));
    auto depth_sample = [](int x, int y) { return uint32_t(0x8000 + ((x * 37 + y * 101) % 23) * 40); };
    std::vector<uint32_t> depth_row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            depth_row[size_t(x)] = depth_sample(x, y);
        slot_database(c->extra_plane)->pb_put(int16_t(y), 0, kWidth, depth_row.data());
    }
    c->lighting = new_surface_lighting();
    ASSERT_NE(c->lighting, nullptr);
    c->lighting->amount = 100;
    c->lighting->depth_scale = 0.05f;
    c->lighting->picture_amount = 0x4000;
    c->lighting->shine = 0x6000;
    ASSERT_TRUE(lighting_ready(c->lighting));
    c->impasto_shown = 1;
    EXPECT_TRUE(view_impasto_on(c, false));
    EXPECT_FALSE(view_impasto_on(c, true)) << "never together with tracing paper";
    // The composite depth at a picture point: the ground plus the canvas's sample less 0x8000, the ground
    // alone outside the canvas (the row above the top and the column left of the left edge).
    auto composite_depth = [&](int x, int y) -> int32_t {
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return 0x080000;
        return int32_t(0x080000 + depth_sample(x, y) - 0x8000);
    };
    const float s = 100.0f * 0.05f / 100.0f;
    struct pass_case {
        const char* name;
        view_case view;
        int32_t depth_rows; // rows of the depth buffer's width it holds
    };
    const pass_case cases[] = {{"zoom 1, the whole band at once", {"z1", 1, 1, 0, 350, 250}, 400},
                               {"zoom 1, three rows at a time", {"z1", 1, 1, 0, 330, 200}, 3},
                               {"zoom 2 across the canvas's top-left", {"z2", 2, 1, 0, 60, 40}, 7},
                               {"zoom 1/2, turned 30", {"turned", 1, 2, 30, 350, 250}, 5}};
    std::vector<uint32_t> depth;
    for (const pass_case& k : cases) {
        view_transform view{};
        make_view(&view, k.view, kBand);
        c->view = view;
        ASSERT_FALSE(render(view));
        const std::vector<uint32_t> unlit = band;
        const Rect area = map_window_rect_to_picture(view, kBand);
        const int32_t depth_width =
            std::min<int32_t>(area.right, kWidth) - std::max<int32_t>(area.left, 0) + 1;
        depth.assign(size_t(depth_width) * size_t(k.depth_rows), 0);
        EXPECT_FALSE(
            light_view_band(c, depth.data(), int32_t(depth.size()), kBand, band.data(), false, nullptr));
        int wrong = 0;
        for (int r = kBand.top; r < kBand.bottom; ++r)
            for (int col = kBand.left; col < kBand.right; ++col) {
                const FixedPoint p = map_view_window_to_picture(view, Point{int16_t(r), int16_t(col)});
                const int x = p.h >> 16, y = p.v >> 16;
                const uint32_t before = unlit[size_t(r - kBand.top) * size_t(kBand.right - kBand.left) +
                                              size_t(col - kBand.left)];
                uint32_t expect = before;
                if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) {
                    const int32_t d = composite_depth(x, y);
                    const float fx = float(composite_depth(x - 1, y) - d) * s;
                    const float fy = float(d - composite_depth(x, y - 1)) * s;
                    const float q = 127.0f / std::sqrt(fx * fx + 1.0f + fy * fy);
                    // The shading takes the normal's parts and the colour's channels times 16.
                    const uint32_t normal =
                        (uint32_t(int32_t(fx * q)) & 0xFFu) << 24 | (uint32_t(int32_t(fy * q)) & 0xFFu) << 16;
                    ASSERT_EQ(shade_impasto_row(c->lighting, &before, &normal, &expect, 1), 1);
                }
                if (at(r, col) != expect && wrong++ < 3)
                    ADD_FAILURE() << k.name << ": window (" << col << ", " << r << "), picture (" << x << ", "
                                  << y << ") shows " << std::hex << at(r, col) << ", expected " << expect;
            }
        EXPECT_EQ(wrong, 0) << k.name;
    }
    c->impasto_shown = 0;
}

// A layer's tile column that was never painted holds only its database's constant. When that constant is
// empty the view need not walk it: the band and the dither ring must come out as when the same empty
// pixels are stored in real tiles. A constant that covers is drawn like stored pixels.
TEST_F(CanvasView, UnpaintedEmptyTilesLeaveTheBandAndTheRingAsStoredEmptyTilesDo) {
    view_transform view{};
    make_view(&view, view_case{"cells", 1, 1, 0, 300, 220}, kBand);
    constexpr int16_t kLayerHeight = 300, kLayerWidth = 600;
    // Partly covered pixels from the second tile column on, so that the ring moves there.
    auto covered = [](int x, int y) {
        return (uint32_t(40 + (x * 13 + y * 7) % 170) << 24) | (uint32_t(x * 5) & 0xFF) << 16 |
               (uint32_t(y * 3) & 0xFF) << 8 | 0x40u;
    };
    struct drawn {
        std::vector<uint32_t> band;
        size_t served;
    };
    // The layer with its first tile column left to the constant, or stored as that constant's pixels.
    auto draw_layer = [&](uint32_t constant, bool store_first_column) {
        picture* l = new_picture(kLayerHeight, kLayerWidth, constant);
        EXPECT_NE(l, nullptr);
        if (l == nullptr) return drawn{};
        l->bounds = Rect{0, 0, kLayerHeight, kLayerWidth};
        l->opacity = 0xFFFF;
        l->transparency_on = 1;
        IPictureDatabase* db = slot_database(l->image_plane);
        std::vector<uint32_t> row(kLayerWidth);
        for (int y = 0; y < kLayerHeight; ++y) {
            for (int x = 0; x < kLayerWidth; ++x)
                row[size_t(x)] = x < kRipTileSide ? constant : covered(x, y);
            const int from = store_first_column ? 0 : kRipTileSide;
            db->pb_put(int16_t(y), int16_t(from), int16_t(kLayerWidth - from), row.data() + from);
        }
        EXPECT_EQ(db->GetTileControl(0)->IsConstant(), !store_first_column);
        list_node* head = layer_children(c);
        list_insert_after(head->prev, as_node(static_cast<layer_header*>(l)));
        // Both ways start from the same ring position.
        const DitherRingMark mark;
        EXPECT_FALSE(render(view));
        drawn out{band, mark.served()};
        mark.rewind();
        list_remove(as_node(static_cast<layer_header*>(l)));
        dispose_picture(l);
        return out;
    };
    for (uint32_t constant : {0xFF000000u, 0xFF123456u, 0x80FF0000u}) {
        const drawn skipped = draw_layer(constant, false);
        const drawn walked = draw_layer(constant, true);
        EXPECT_EQ(skipped.served, walked.served) << std::hex << constant;
        EXPECT_GT(walked.served, 0u) << std::hex << constant;
        EXPECT_TRUE(skipped.band == walked.band) << std::hex << constant;
    }
}

} // namespace
