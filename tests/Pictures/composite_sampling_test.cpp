// Point composites: integer points, below a layer, neighbourhoods, averages, paper and group
// children, checked against the row compositor and small documents.
#include <memory>
#include <vector>

#include "pictures_test_support.h"
#include "support/painting_placement.h"
#include "support/polygon_shape.h"

#include "Pictures/composite_sampling.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/plane_access.h"
#include "Text/text_layer.h"

using namespace pictest;

namespace {

// The hash's top byte picks the coverage: below 80 becomes 255 (empty), 80 to 159 becomes 0
// (opaque), and higher values stay as they are, so 48 gives 255, 100 gives 0 and 200 stays partly
// covered. The colour bits are kept even on empty pixels, so a sampler that let them through would
// show it.
void fill_layer(picture* l, uint32_t seed) {
    paint(slot_database(l->image_plane), l->width, l->height, [=](int x, int y) {
        uint32_t h = hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
        uint32_t top = h >> 24;
        top = top < 80 ? 255 : (top < 160 ? 0 : top);
        return top << 24 | (h & 0x00FFFFFFu);
    });
}

// Layers overlap only in places, so points meet different stacks. On the canvas, low spans rows 10
// to 209 and columns 0 to 179, inner rows 150 to 249 and columns 100 to 249, and top rows 235 to
// 294 from column 230 to the right edge. Both low and top hang over a side of the canvas.
class PointComposite : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(300, 260);
        low = make_layer(200, 200, -20, 10);
        fill_layer(low, 1);
        append(c, low);
        closed = make_group(false);
        append(c, closed);
        inner = make_layer(100, 150, 100, 150);
        fill_layer(inner, 2);
        inner->opacity = 0x9000;
        append(closed, inner);
        hidden = make_layer(300, 260, 0, 0);
        fill_layer(hidden, 3);
        // This layer covers the whole canvas, so a sampler that failed to skip it would go wrong
        // over most of the picture.
        hidden->flags |= layer_flag_hidden;
        append(c, hidden);
        top = make_layer(60, 60, 230, 235);
        fill_layer(top, 4);
        top->composite_method = 4;
        append(c, top);
    }
    void TearDown() override { dispose_layer(c); }
    canvas* c;
    picture *low, *closed, *inner, *hidden, *top;
};

TEST_F(PointComposite, IntegerPointsAgreeWithTheRowCompositor) {
    std::vector<uint32_t> row(260);
    // Row 0 has no visible layer, 10 is the first row of low and 150 the first of inner. Rows 239
    // and 240 lie either side of a tile seam, where inner and top both take part, and 299 is the
    // last row, beneath them all.
    for (int16_t y : {int16_t{0}, int16_t{10}, int16_t{150}, int16_t{239}, int16_t{240}, int16_t{299}}) {
        composite_canvas_row(c, y, 0, 260, row.data(), false);
        for (int16_t x = 0; x < 260; ++x) {
            // The point form takes the column first, while the row form takes the row first.
            const uint32_t p = get_composite_pixel(c, x, y);
            // With layers in the document the top byte comes back clear, so the result can be
            // compared as plain colour.
            ASSERT_EQ(p >> 24, 0u);
            ASSERT_LE(colour_distance(p, row[static_cast<size_t>(x)]), 3) << x << "," << y;
        }
    }
}

TEST_F(PointComposite, BelowALayerAgreesWithTheRowBelowIt) {
    std::vector<uint32_t> row(260);
    // The stops include a layer inside a closed group and a hidden layer, so a stop need not be a
    // visible child of the canvas. Row 160 crosses low and inner but ends above top, so stopping
    // at hidden or at top takes in both, and stopping at low takes in neither.
    for (picture* stop : {low, inner, hidden, top}) {
        composite_row_below_layer(c, stop, 160, 0, 260, row.data());
        for (int16_t x = 0; x < 260; x += 3)
            ASSERT_LE(
                colour_distance(get_composite_pixel_below(c, stop, x, 160), row[static_cast<size_t>(x)]), 3)
                << x;
    }
    // The lowest layer as stop: the document's own pixel, top byte cleared.
    EXPECT_EQ(get_composite_pixel_below(c, low, 7, 9), get_picture_pixel_wrapped(c, 7, 9) & 0x00FFFFFFu);
}

TEST_F(PointComposite, NeighbourhoodAtCentresGivesTheCompositePixel) {
    // Coordinates are 16.16 fixed point, so column 19 is sampled at 19.5, its centre. The bound
    // keeps out row 299, which is 13 steps of 23 and would otherwise be reached; in the last row
    // the neighbourhood is held inside the canvas.
    for (int y = 0; y < 299; y += 23)
        for (int x = 0; x < 259; x += 19)
            ASSERT_LE(
                colour_distance(sample_picture_color(c, (x << 16) + 0x8000, (y << 16) + 0x8000),
                                get_composite_pixel(c, static_cast<int16_t>(x), static_cast<int16_t>(y))),
                3)
                << x << "," << y;
}

TEST_F(PointComposite, AveragesAndPaper) {
    EXPECT_LE(
        colour_distance(get_composite_pixel_averaged(c, 50, 50, 0x10000), get_composite_pixel(c, 50, 50)), 1);
    // For 0x50000 the expected average is of five points: the point itself and those three pixels
    // away along each axis. At 0x10000 above, the point alone is expected.
    const uint32_t pts[5] = {get_composite_pixel(c, 50, 50), get_composite_pixel(c, 47, 50),
                             get_composite_pixel(c, 53, 50), get_composite_pixel(c, 50, 47),
                             get_composite_pixel(c, 50, 53)};
    uint32_t want = 0;
    // Each colour byte is averaged by itself, so no carry passes between channels, and the top
    // byte of the result stays 0.
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t sum = 0;
        for (uint32_t p : pts)
            sum += (p >> shift) & 0xFF;
        // Adding 3 before the division rounds up from a remainder of 2: a sum of 11 gives 2 and a
        // sum of 12 gives 3.
        want |= ((sum + 3) / 5) << shift;
    }
    // Each composite pixel may round its dithered blends either way between calls.
    EXPECT_LE(colour_distance(get_composite_pixel_averaged(c, 50, 50, 0x50000), want), 1);

    c->paper_color = 0x00FFFFFF;
    // The point is in the layer's own coordinates, since canvas row 5 would lie above low, which
    // starts at row 10.
    put_plane_pixel(low, plane_image, 5, 5, 0x00102030u);
    EXPECT_EQ(get_layer_pixel_over_paper(c, low, 5, 5), 0x00102030u);
    // The same colour with an empty top byte must give the paper alone.
    put_plane_pixel(low, plane_image, 5, 5, 0xFF102030u);
    EXPECT_EQ(get_layer_pixel_over_paper(c, low, 5, 5), 0x00FFFFFFu);
}

// A patterned pixel layer under a half-opaque filled square shape, and a text layer (a stand-in placement
// that paints each pixel with its position) over the right part: what the dropper and the smearing brushes
// sample is what the window shows, shapes and text included, the text left out below a layer and between
// pixels.
class VectorPointComposite : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        ASSERT_TRUE(alloc_composite_buffers());
        holder = std::make_unique<canvas_holder>(make_canvas(kSize, kSize));
        canvas* c = holder->c;
        pixels = make_layer(kSize, kSize, 0, 0);
        fill_layer(pixels, 5);
        append(c, pixels);
        shape = make_polygon_shape({{8, 8}, {40, 8}, {40, 40}, {8, 40}}, 0x00CC2211, 0x00113355);
        ASSERT_NE(shape, nullptr);
        // At half opacity a point in the square depends on the patterned layer below as well as on
        // the fill, so leaving out either one changes the colour.
        shape->fill_opacity = 0x8000;
        append(c, as_picture(shape));
        text = create_text_layer(0, 0, c);
        ASSERT_NE(text, nullptr);
        paint_text_with_positions(text->block);
        text->bounds = kTextBounds;
        append(c, as_picture(text));
    }
    static bool in_text(int x, int y) {
        return y >= kTextBounds.top && y < kTextBounds.bottom && x >= kTextBounds.left &&
               x < kTextBounds.right;
    }
    static constexpr int16_t kSize = 48;
    // In the order top, left, bottom, right: rows 20 to 27 and columns 30 to 45. The text thus
    // crosses the square's right edge at column 40 and lies partly over the shape, partly over the
    // pixel layer alone.
    static constexpr Rect kTextBounds{20, 30, 28, 46};
    std::unique_ptr<canvas_holder> holder;
    picture* pixels = nullptr;
    shape_layer* shape = nullptr;
    text_layer* text = nullptr;
};

TEST_F(VectorPointComposite, PointsSeeShapesAndTextAsTheWindowShowsThem) {
    canvas* c = holder->c;
    std::vector<uint32_t> row(kSize);
    // These rows lie above the square, on its first row, on the first row of the text, inside the
    // text, and either side of the square's lower edge at 40.
    for (int16_t y : {int16_t{4}, int16_t{8}, int16_t{20}, int16_t{24}, int16_t{39}, int16_t{40}}) {
        composite_canvas_row(c, y, 0, kSize, row.data(), false);
        for (int16_t x = 0; x < kSize; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const uint32_t p = get_composite_pixel(c, x, y);
            ASSERT_LE(colour_distance(p, row[size_t(x)]), 3) << std::hex << p << " " << row[size_t(x)];
            if (in_text(x, y)) {
                // The text is on top and paints its position, so the match is exact. The checks
                // further down are skipped here because those samplers leave text out.
                EXPECT_EQ(p, text_marker(x, y));
                continue;
            }
            // Without the text, below a layer and between pixels give the same colour.
            EXPECT_LE(colour_distance(get_composite_pixel_below(c, nullptr, x, y), p), 3);
            EXPECT_LE(colour_distance(sample_picture_color(c, (x << 16) + 0x8000, (y << 16) + 0x8000), p), 3);
        }
    }
    // Inside the square the shape shows: half its colour over the layer's.
    const uint32_t under = get_composite_pixel_below(c, as_picture(shape), 20, 12);
    // A distance above 20 is well clear of the 3 allowed for rounding, so the difference must come
    // from the shape.
    EXPECT_GT(colour_distance(get_composite_pixel(c, 20, 12), under), 20);
}

TEST_F(VectorPointComposite, TextIsLeftOutBelowALayerAndBetweenPixels) {
    canvas* c = holder->c;
    const int16_t x = 35, y = 24;
    ASSERT_TRUE(in_text(x, y));
    const uint32_t without_text = get_composite_pixel_below(c, as_picture(text), x, y);
    EXPECT_EQ(get_composite_pixel(c, x, y), text_marker(x, y));
    // The text is the topmost layer, so stopping at it and not stopping at all take in the same
    // layers once text is left out.
    EXPECT_EQ(get_composite_pixel_below(c, nullptr, x, y), without_text);
    EXPECT_LE(colour_distance(sample_picture_color(c, (x << 16) + 0x8000, (y << 16) + 0x8000), without_text),
              3);
}

TEST(PointCompositeEdges, DocumentsWithoutLayersAndSkippedLayers) {
    canvas* c = make_canvas(20, 20);
    put_plane_pixel(c, plane_image, 4, 4, 0x80AABBCCu);
    EXPECT_EQ(get_composite_pixel(c, 4, 4), 0x80AABBCCu); // the selection byte stays
    EXPECT_EQ(get_composite_pixel_below(c, nullptr, 4, 4), 0x00AABBCCu);
    // A hidden layer and a layer ending just before the point add nothing.
    picture* h = make_layer(20, 20, 0, 0);
    // Opaque red, so it would show at both points checked below if the hidden flag were ignored.
    paint(slot_database(h->image_plane), 20, 20, [](int, int) { return 0x00FF0000u; });
    h->flags |= layer_flag_hidden;
    append(c, h);
    picture* left = make_layer(20, 4, 0, 0); // right edge at column 4
    paint(slot_database(left->image_plane), 4, 20, [](int, int) { return 0x0000FF00u; });
    append(c, left);
    // Neither layer adds colour here, yet the 0x80 seen earlier is gone: the selection byte
    // survives only while the document has no layers.
    EXPECT_EQ(get_composite_pixel(c, 4, 4), 0x00AABBCCu);
    // Column 3 is the last that the narrow layer covers.
    EXPECT_EQ(get_composite_pixel(c, 3, 4), 0x0000FF00u);
    dispose_layer(c);
}

TEST(PointCompositeEdges, ChildrenOfAGroupOverWhite) {
    canvas* c = make_canvas(20, 20);
    picture* g = make_group(false);
    append(c, g);
    // A group without children gives white with the top byte at 255, and an opaque child below
    // brings that byte to 0.
    EXPECT_EQ(get_children_composite_pixel(g, 3, 3), 0xFFFFFFFFu);
    picture* red = make_layer(20, 20, 0, 0);
    paint(slot_database(red->image_plane), 20, 20, [](int, int) { return 0x00FF0000u; });
    append(g, red);
    EXPECT_EQ(get_children_composite_pixel(g, 3, 3), 0x00FF0000u);
    // A closed group's children still add to the document's composite.
    EXPECT_EQ(get_composite_pixel(c, 3, 3), 0x00FF0000u);
    dispose_layer(c);
}

} // namespace
