// Reduced drawing of documents: the factor table, the drawing against a per-pixel reference of the
// canvas and its layers, placement and clipping, and the hidden canvas's checkerboard.
#include <vector>

#include "doc_fixture.h"

#include "Controls/pixmap32.h"
#include "FileFormats/reduced_rendering.h"
#include "Strokes/impasto_depth.h"

using namespace doctest;

namespace {

// The top byte is set here, while the lit and checkerboard values compared below have it clear, so
// a pixel the drawing skipped cannot pass for a drawn one.
constexpr uint32_t kUntouched = 0xAB000000u;

// The map is a view on the pixels vector, so whatever the renderer writes through the map is read
// back by at(). A copy of this struct would leave its map pointing at the source's buffer.
struct destination {
    std::vector<uint32_t> pixels;
    pixmap32 map;
    destination(int16_t rows, int16_t columns) : pixels(size_t(rows) * columns, kUntouched) {
        map = pixmap32_view(rows, columns, pixels.data());
    }
    uint32_t at(int y, int x) const { return pixels[size_t(y) * pixmap32_columns(&map) + x]; }
};

TEST(ReducedRendering, FactorsDivide240AndCoverTheScale) {
    // Scales are 16.16 fixed point. 7864 is 0.12, a reduction of 8.33, which goes up to 10.
    // 0x10000 / 3 truncates to 21845, just under a third, and so gives 4 and not 3. Not every
    // divisor of 240 is used: 1/16 gives 20 and 1/47 gives 60. Scales above one stay at 1, and
    // very small ones, zero included, stop at 240.
    struct row {
        int32_t scale;
        int16_t factor;
    } cases[] = {
        {0x10000, 1},         {0x30000, 1},          {0x8000, 2},        {7864, 10}, // 0.12
        {0x10000 / 7, 8},     {0x10000 / 16, 20},    {0x10000 / 13, 15}, {0x10000 / 47, 60},
        {0x10000 / 240, 240}, {0x10000 / 1000, 240}, {0, 240},           {0x10000 / 3, 4},
    };
    for (const row& r : cases)
        EXPECT_EQ(reduction_factor(r.scale), r.factor) << "scale " << r.scale;
}

class ReducedDocument : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(500, 700);
        ASSERT_NE(c, nullptr);
        opaque = make_opaque_layer(200, 300, 50, 100, 2);
        // This layer lies wholly inside the opaque one, so drawing it by mistake would put its own
        // pattern where reference() expects the opaque layer's.
        hidden = make_opaque_layer(100, 100, 60, 110, 3);
        hidden->flags |= layer_flag_hidden;
        group = new_layer_group();
        child = make_opaque_layer(50, 80, 400, 300, 4);
        append_layer(c, opaque);
        append_layer(c, hidden);
        append_layer(c, group);
        append_layer(group, child);
        // The bounds are computed after the child is in the group, because they depend on it.
        compute_group_bounds(group);
    }
    void TearDown() override { dispose_layer(c); }

    // What the document shows at a canvas pixel: the top-most visible layer there, else the canvas.
    uint32_t reference(int x, int y) const {
        // Bounds are half-open: right and bottom are the first column and row outside. The hidden
        // layer is left out of the lookup, and patterns are read relative to a layer's origin, not
        // to the canvas.
        auto inside = [&](const picture* l) {
            return x >= l->bounds.left && x < l->bounds.right && y >= l->bounds.top && y < l->bounds.bottom;
        };
        if (inside(child)) return pattern(x - child->origin_h, y - child->origin_v, 4);
        if (inside(opaque)) return pattern(x - opaque->origin_h, y - opaque->origin_v, 2);
        return pattern(x, y, 1);
    }

    canvas* c = nullptr;
    picture *opaque = nullptr, *hidden = nullptr, *group = nullptr, *child = nullptr;
};

TEST_F(ReducedDocument, CentredDrawingTakesTheTopLeftPixelOfEveryBlock) {
    // 0.12 gives factor 10: 50 x 70 pixels centred in 120 x 120.
    destination d(120, 120);
    EXPECT_EQ(render_canvas_reduced(c, Rect{0, 0, 120, 120}, &d.map, 7864), 0);
    const int top = (120 - 50) / 2, left = (120 - 70) / 2;
    int mismatches = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) {
            bool inside = y >= top && y < top + 50 && x >= left && x < left + 70;
            // Drawn pixel (36, 25) in x, y lies one column right of the corner (35, 25), so it
            // must show canvas pixel (10, 0).
            uint32_t want = inside ? reference((x - left) * 10, (y - top) * 10) : kUntouched;
            // The increment runs for each mismatch but only the first four are described, so a
            // wrong drawing gives a short log and a full count.
            if (d.at(y, x) != want && ++mismatches < 5)
                ADD_FAILURE() << "at " << x << "," << y << ": " << std::hex << d.at(y, x) << " want " << want;
        }
    EXPECT_EQ(mismatches, 0);
}

TEST_F(ReducedDocument, DestinationAwayFromTheOriginIsDrawnAtItsCornerAndClipped) {
    // Factor 8 (scale 1/7) draws 63 x 88; the destination rectangle cuts it to 30 x 40 at (5, 7).
    destination d(60, 60);
    // Rect is in top, left, bottom, right order. The drawing is larger than the rectangle, so it
    // starts at the corner instead of being centred.
    render_canvas_reduced(c, Rect{7, 5, 37, 45}, &d.map, 0x10000 / 7);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) {
            bool inside = y >= 7 && y < 37 && x >= 5 && x < 45;
            uint32_t want = inside ? reference((x - 5) * 8, (y - 7) * 8) : kUntouched;
            ASSERT_EQ(d.at(y, x), want) << "at " << x << "," << y;
        }
}

TEST_F(ReducedDocument, LastRowsAndColumnsOfAnUnevenSizeAreDrawn) {
    // 500 x 700 at factor 3: 167 x 234 reduced pixels, the last from canvas rows 498 and columns 699.
    destination d(167, 234);
    // Adding 1 lifts 21845 to 21846, the smallest scale that still gives factor 3. The rectangle
    // starts at row 1 and ends one row below the map, so the last reduced row is clipped: map row
    // 166 holds reduced row 165, which is canvas row 495.
    render_canvas_reduced(c, Rect{1, 0, 168, 234}, &d.map, 0x10000 / 3 + 1);
    EXPECT_EQ(d.at(166, 233), reference(699, 495)); // row 1 of the map holds canvas row 0
    EXPECT_EQ(d.at(1, 0), reference(0, 0));
    EXPECT_EQ(d.at(0, 0), kUntouched);
}

TEST(ReducedRendering, HiddenCanvasShowsTheCheckerboard) {
    canvas_holder holder(make_canvas(48, 64));
    canvas* c = holder.c;
    c->flags |= layer_flag_hidden;
    for (int16_t factor : {1, 2, 3}) {
        destination d(48, 64);
        // The division rounds up for the same reason: for factor 3 it gives 21846, where 21845
        // would select factor 4.
        render_canvas_reduced(c, Rect{0, 0, 48, 64}, &d.map, (0x10000 + factor - 1) / factor);
        // Rounding down checks whole blocks only. At factor 3 that is 21 of the 64 columns' 22
        // reduced ones, and the left margin is 21 for either count.
        const int rows = 48 / factor, columns = 64 / factor;
        const int top = (48 - rows) / 2, left = (64 - columns) / 2;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x) {
                int cy = y * factor, cx = x * factor;
                // The squares are 8 canvas pixels wide, not 8 drawn ones. At factor 3, drawn
                // column 3 is canvas column 9 and already falls in the second, white square.
                uint32_t want = ((cy / 8) + (cx / 8)) % 2 == 0 ? 0xCCCCCCu : 0xFFFFFFu;
                ASSERT_EQ(d.at(top + y, left + x), want) << "factor " << factor << " at " << cx << "," << cy;
            }
    }
}

TEST(ReducedRendering, LightingAtFullSizeMatchesTheShadedComposite) {
    canvas_holder holder(make_canvas(60, 80));
    canvas* c = holder.c;
    append_layer(c, make_opaque_layer(20, 30, 10, 15, 2));
    ASSERT_TRUE(ensure_depth_database(c));
    // The size is given as width, height here, the reverse of make_canvas. The depth is a mound of
    // 0xB000 at (40, 30) that falls with the squared distance; the clamp keeps the far corners at
    // 0 instead of wrapping to huge unsigned values.
    paint(slot_database(c->extra_plane), 80, 60, [](int x, int y) {
        const int dx = x - 40, dy = y - 30;
        return uint32_t(std::max(0, 0x8000 + 0x3000 - 40 * (dx * dx + dy * dy)));
    });
    c->lighting = new_surface_lighting();
    ASSERT_NE(c->lighting, nullptr);

    destination plain(60, 80), lit(60, 80);
    render_canvas_reduced(c, Rect{0, 0, 60, 80}, &plain.map, 0x10000);
    // The lighting is already attached for the plain drawing, so this flag is the one difference
    // between the two pictures.
    c->impasto_shown = 1;
    render_canvas_reduced(c, Rect{0, 0, 60, 80}, &lit.map, 0x10000);
    EXPECT_NE(plain.pixels, lit.pixels) << "the lighting changes the picture";

    reset_composite_cache();
    std::vector<uint32_t> row(80);
    for (int y = 0; y < 60; ++y) {
        composite_canvas_row(c, int16_t(y), 0, 80, row.data(), false);
        // The composited row may carry a top byte that the drawing leaves clear, so it is masked
        // off before comparing.
        for (int x = 0; x < 80; ++x)
            ASSERT_EQ(lit.at(y, x), row[size_t(x)] & 0x00FFFFFFu) << x << "," << y;
    }

    // Reduced, every drawn pixel is lit from the depth at its block's top-left corner.
    destination half(30, 40);
    // Factor 2 fills the 30 x 40 map exactly, so there is no margin and drawn (x, y) pairs with
    // plain (2x, 2y). A count above zero is enough, since flat depth need not change a pixel.
    render_canvas_reduced(c, Rect{0, 0, 30, 40}, &half.map, 0x8000);
    int changed = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            changed += half.at(y, x) != plain.at(2 * y, 2 * x);
    EXPECT_GT(changed, 0);
}

TEST(ReducedRendering, NothingToDrawIntoLeavesTheMapAlone) {
    canvas_holder holder(make_canvas(10, 10));
    // A map with a size but no pixels must be accepted, as must a null canvas; both calls report
    // 0.
    pixmap32 empty = pixmap32_view(10, 10, nullptr);
    EXPECT_EQ(render_canvas_reduced(holder.c, Rect{0, 0, 10, 10}, &empty, 0x10000), 0);
    EXPECT_EQ(render_canvas_reduced(nullptr, Rect{0, 0, 10, 10}, &empty, 0x10000), 0);
}

} // namespace
