// Shape layers in the layer tree and in composites: the outline's fill and stroke drawn where pixel
// centres fall, renditions taken in their place, the vector fast path, every compositor agreeing with
// the row form, bounds from the outline, thumbnails and disposal.
#include <functional>
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/pixmap32.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/thumbnails.h"
#include "Pictures/vector_layers.h"
#include "Selections/frisket.h"
#include "Shapes/shape_attributes.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_transform.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "support/polygon_shape.h"

using namespace pictest;

namespace {

constexpr int16_t kSide = 40;
constexpr uint32_t kFill = 0x00CC2211;
constexpr uint32_t kStroke = 0x00113355;

// A shape whose outline is the polygon of the given canvas points (pixels).
shape_layer* make_shape(std::initializer_list<std::pair<double, double>> points) {
    return make_polygon_shape(points, kFill, kStroke);
}

class ShapeLayers : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(kSide, kSide);
        current_canvas = c;
        // A square from (10, 8) to (30, 20): pixel centres 10.5..29.5 and 8.5..19.5 inside.
        shape = make_shape({{10, 8}, {30, 8}, {30, 20}, {10, 20}});
        append(c, as_picture(shape));
    }
    void TearDown() override {
        current_canvas = nullptr;
        dispose_layer(c);
    }
    std::vector<uint32_t> row(int16_t v, bool fast = false) {
        std::vector<uint32_t> out(kSide);
        reset_composite_cache();
        composite_canvas_row(c, v, 0, kSide, out.data(), fast);
        return out;
    }
    uint32_t canvas_pixel(int x, int y) { return pixel_at(slot_database(c->image_plane), x, y); }
    canvas* c = nullptr;
    shape_layer* shape = nullptr;
};

TEST_F(ShapeLayers, FillCoversThePixelCentresInsideTheOutline) {
    const auto r = row(10);
    EXPECT_EQ(r[9], canvas_pixel(9, 10));
    EXPECT_EQ(r[10] & 0x00FFFFFFu, kFill);
    EXPECT_EQ(r[29] & 0x00FFFFFFu, kFill);
    EXPECT_EQ(r[30], canvas_pixel(30, 10));
    EXPECT_EQ(r[10] >> 24, canvas_pixel(10, 10) >> 24); // the canvas keeps its selection byte
    EXPECT_EQ(row(7), row(7, true));
    EXPECT_EQ(row(20)[15], canvas_pixel(15, 20));
    EXPECT_EQ(row(19)[15] & 0x00FFFFFFu, kFill);
}

TEST_F(ShapeLayers, StrokeFollowsTheOutlineWithinHalfItsWidth) {
    shape->flags = shape_flag_stroked;
    shape->stroke_width = 4 << 16;
    compute_shape_bounds(shape);
    EXPECT_EQ(shape->bounds.left, 8);
    EXPECT_EQ(shape->bounds.top, 6);
    EXPECT_EQ(shape->bounds.right, 32);
    const auto r = row(14);
    EXPECT_EQ(r[7], canvas_pixel(7, 14));
    EXPECT_EQ(r[8] & 0x00FFFFFFu, kStroke);  // 1.5 from the edge
    EXPECT_EQ(r[11] & 0x00FFFFFFu, kStroke); // 1.5 inside
    EXPECT_EQ(r[12], canvas_pixel(12, 14));  // not filled
    EXPECT_EQ(r[31] & 0x00FFFFFFu, kStroke);
}

TEST_F(ShapeLayers, FastPathLeavesUnmarkedShapesToTheWindow) {
    EXPECT_EQ(row(10, true)[15], canvas_pixel(15, 10));
    shape->flags |= layer_flag_from_pixels;
    EXPECT_EQ(row(10, true)[15] & 0x00FFFFFFu, kFill);
    shape->flags |= layer_flag_hidden;
    EXPECT_EQ(row(10)[15], canvas_pixel(15, 10));
}

TEST_F(ShapeLayers, RenditionStandsInForTheOutline) {
    picture* rendition = make_layer(4, 6, 12, 9);
    paint(slot_database(rendition->image_plane), 6, 4, [](int, int) { return 0x00445566u; });
    shape->fill_rendering = rendition;
    const auto r = row(10);
    EXPECT_EQ(r[11], canvas_pixel(11, 10)); // outside the rendition: nothing drawn from the outline
    EXPECT_EQ(r[12] & 0x00FFFFFFu, 0x00445566u);
    EXPECT_EQ(r[17] & 0x00FFFFFFu, 0x00445566u);
    EXPECT_EQ(r[18], canvas_pixel(18, 10));
    // Rectangles draw shapes from their outline, whatever renditions they have.
    const Rect area{10, 0, 11, kSide};
    std::vector<uint32_t> rect(kSide);
    reset_composite_cache();
    composite_canvas_rect(c, rect.data(), 1, kSide, &area);
    EXPECT_EQ(rect[11] & 0x00FFFFFFu, kFill);
}

TEST_F(ShapeLayers, EveryCompositorAgreesWithTheRowForm) {
    shape->flags |= shape_flag_stroked;
    shape->stroke_width = 3 << 16;
    shape->fill_opacity = 0x8000;
    compute_shape_bounds(shape);
    picture* over = make_layer(12, 12, 20, 15);
    paint(slot_database(over->image_plane), 12, 12,
          [](int x, int) { return x < 6 ? 0xFF000000u : 0x000A0B0Cu; });
    append(c, as_picture(over));
    std::vector<std::vector<uint32_t>> rows;
    for (int16_t y = 0; y < kSide; ++y)
        rows.push_back(row(y));
    const Rect all{0, 0, kSide, kSide};
    std::vector<uint32_t> rect(kSide * kSide), preview(kSide * kSide), column(kSide);
    reset_composite_cache();
    composite_canvas_rect(c, rect.data(), kSide, kSide, &all);
    reset_composite_cache();
    composite_preview_rect(c, preview.data(), kSide, kSide, &all, nullptr, false, nullptr);
    // Half-opacity blends are dithered: allow one step per layer.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            ASSERT_LE(colour_distance(rect[y * kSide + x], rows[y][x]), 1) << x << "," << y;
            ASSERT_LE(colour_distance(preview[y * kSide + x], rows[y][x]), 1) << x << "," << y;
        }
    for (int16_t x : {9, 10, 11, 20, 29, 31}) {
        reset_composite_cache();
        composite_canvas_column(c, 0, x, kSide, column.data(), false);
        for (int y = 0; y < kSide; ++y)
            ASSERT_LE(colour_distance(column[y], rows[y][x]), 1) << x << "," << y;
        composite_column_below_layer(c, over, 0, x, kSide, column.data());
        for (int y = 0; y < 15; ++y)
            ASSERT_LE(colour_distance(column[y], rows[y][x]), 1) << x << "," << y;
    }
    std::vector<uint32_t> below(kSide);
    composite_row_below_layer(c, over, 10, 0, kSide, below.data());
    for (int x = 0; x < kSide; ++x)
        EXPECT_LE(colour_distance(below[x], rows[10][x]), 1) << x;
}

TEST(ShapeNeedsPixels, ByOpacitiesAndMethod) {
    struct row {
        uint32_t flags;
        uint16_t fill, stroke;
        bool needs;
    } rows[] = {
        {shape_flag_filled, 0xFFFF, 0x1000, false},
        {shape_flag_filled, 0xFFFE, 0xFFFF, true},
        {shape_flag_stroked, 0x1000, 0xFFFF, false},
        {shape_flag_stroked, 0xFFFF, 0x1000, true},
        {shape_flag_filled | (8u << kShapeFillMethodShift), 0xFFFF, 0xFFFF, false},
        {shape_flag_filled | (12u << kShapeFillMethodShift), 0xFFFF, 0xFFFF, true},
        {shape_flag_filled | layer_flag_hidden, 0xFFFF, 0xFFFF, true},
    };
    ensure_library();
    for (const auto& r : rows) {
        shape_layer* s = new_plain_shape();
        s->flags = r.flags;
        s->fill_opacity = r.fill;
        s->stroke_opacity = r.stroke;
        EXPECT_EQ(layer_needs_pixel_compositing(as_picture(s)), r.needs)
            << std::hex << r.flags << " " << r.fill;
        dispose_layer(as_picture(s));
    }
}

TEST_F(ShapeLayers, BoundsThumbnailAndDisposal) {
    Rect b{};
    shape->bounds = Rect{};
    get_layer_bounds(as_picture(shape), &b);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.bottom, 20);
    // A 40 x 40 canvas at size 40: the thumbnail is the canvas pixel for pixel.
    pixmap32* map = get_layer_thumbnail(as_picture(shape), 40);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(pixmap32_pixels(map)[12 * 40 + 15] & 0x00FFFFFFu, kFill);
    const uint32_t outside = pixmap32_pixels(map)[2 * 40 + 2] & 0x00FFFFFFu;
    EXPECT_TRUE(outside == 0xFFFFFFu || outside == 0xCCCCCCu); // the checkerboard
    // The document thumbnail takes the shape like the composite does.
    pixmap32* doc = get_document_thumbnail(c, 40);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(pixmap32_pixels(doc)[12 * 40 + 15] & 0x00FFFFFFu, kFill);
    EXPECT_EQ(pixmap32_pixels(doc)[2 * 40 + 2] & 0x00FFFFFFu, canvas_pixel(2, 2) & 0x00FFFFFFu);
    // Owned renditions go with the shape.
    shape->stroke_rendering = make_layer(4, 4, 0, 0);
}

// The Layers palette's thumbnail of a shape, and the document's, show the shape as each edit leaves it,
// renditions made before the edit or not: a move (the layer adjuster's), a turn of its points (the shape
// transforms'), an attribute, and an anchor moved by a point tool.
TEST_F(ShapeLayers, ThumbnailsFollowEachEditOfTheShape) {
    auto pixels = [](pixmap32* map) {
        EXPECT_NE(map, nullptr);
        return map ? std::vector<uint32_t>(pixmap32_pixels(map), pixmap32_pixels(map) + kSide * kSide)
                   : std::vector<uint32_t>{};
    };
    auto layer_thumb = [&] { return pixels(get_layer_thumbnail(as_picture(shape), kSide)); };
    auto doc_thumb = [&] { return pixels(get_document_thumbnail(c, kSide)); };
    const struct {
        const char* name;
        std::function<void()> edit;
    } edits[] = {
        {"moved", [&] { offset_shape(shape, FixedPoint{6 << 16, 4 << 16}); }},
        {"points turned",
         [&] { transform_shape_points(as_picture(shape), [](FixedPoint* p) { std::swap(p->h, p->v); }); }},
        {"fill colour", [&] {
             shape_attr_values.fill_color = shape->fill_color ^ 0x00FFFFFFu;
             (void)apply_shape_attr(shape, shape_attr_fill_color);
         }},
        {"anchor moved", [&] {
             shape_points(shape)[2].anchor.h += 5 << 16;
             shape_points(shape)[shape->point_count] = shape_points(shape)[0];
             update_shape_bounds(shape);
         }},
    };
    const shape_attr_record kept = shape_attr_values;
    for (const bool rendered : {false, true}) {
        for (const auto& e : edits) {
            SCOPED_TRACE(std::string(e.name) + (rendered ? ", drawn from renditions" : ""));
            if (rendered) {
                ASSERT_TRUE(remake_shape_renditions(as_picture(shape)));
            }
            const auto layer_before = layer_thumb();
            const auto doc_before = doc_thumb();
            e.edit();
            const auto layer_after = layer_thumb(), doc_after = doc_thumb();
            free_all_thumbnails();
            EXPECT_EQ(layer_after, layer_thumb()) << "as a thumbnail made afresh";
            EXPECT_EQ(doc_after, doc_thumb());
            EXPECT_NE(layer_after, layer_before);
            EXPECT_NE(doc_after, doc_before);
        }
    }
    shape_attr_values = kept;
}

// Which vector layers the window may draw straight: a table of small trees, each classified top to
// bottom. Layer names: S shapes, P pixel layers, G an open group; ' marks a layer that meets S0.
TEST_F(ShapeLayers, ClassificationMarksShapesUnderPixels) {
    auto pixel_over = [](int16_t left) {
        picture* p = make_layer(4, 4, left, 9);
        return p;
    };
    struct row {
        const char* name;
        std::function<void(canvas*, shape_layer*)> build; // shape (S0) is already the bottom layer
        bool s0_pixels;
        int16_t straight;
    } rows[] = {
        {"nothing above", [](canvas*, shape_layer*) {}, false, 1},
        {"pixel layer above meets it", [&](canvas* cv, shape_layer*) { append(cv, pixel_over(12)); }, true,
         0},
        {"pixel layer above elsewhere", [&](canvas* cv, shape_layer*) { append(cv, pixel_over(33)); }, false,
         1},
        {"marked shape above meets it",
         [&](canvas* cv, shape_layer*) {
             // S1 reaches past S0's right edge; the pixel layer above meets S1 there but not S0.
             append(cv, as_picture(make_shape({{28, 9}, {36, 9}, {36, 13}, {28, 13}})));
             append(cv, pixel_over(33));
         },
         true, 0},
        {"hidden shape is neither", [](canvas*, shape_layer* s0) { s0->flags |= layer_flag_hidden; }, false,
         0},
        {"half-opaque shape", [](canvas*, shape_layer* s0) { s0->fill_opacity = 0x8000; }, true, 0},
        {"pixel layer below it inside its group",
         [&](canvas* cv, shape_layer* s0) {
             list_remove(as_node(static_cast<layer_header*>(s0)));
             picture* g = make_group(true);
             append(cv, g);
             append(g, pixel_over(12));
             append(g, as_picture(s0));
         },
         true, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        canvas_holder h(make_canvas(kSide, kSide));
        shape_layer* s0 = make_shape({{10, 8}, {30, 8}, {30, 20}, {10, 20}});
        append(h.c, as_picture(s0));
        r.build(h.c, s0);
        EXPECT_EQ(classify_vector_layers(h.c, false), r.straight);
        EXPECT_EQ((s0->flags & layer_flag_from_pixels) != 0, r.s0_pixels);
    }
}

TEST_F(ShapeLayers, RenditionsMatchTheOutlineAndFeedPointSamples) {
    shape->flags |= shape_flag_stroked;
    shape->stroke_width = 2 << 16;
    // Mitred corners keep every pixel of the stroke whole, as the fill's are, so that a rendition and the
    // outline drawn through the row compositor agree to the level.
    shape->cap_join = 0x00;
    compute_shape_bounds(shape);
    std::vector<std::vector<uint32_t>> drawn;
    for (int16_t y = 0; y < kSide; ++y)
        drawn.push_back(row(y));
    shape_layer* single = make_shape({{1, 1}});
    append(c, as_picture(single));
    EXPECT_EQ(render_vector_layer_renditions(c, true, false), 0);  // nothing marked
    EXPECT_EQ(render_vector_layer_renditions(c, false, false), 1); // the one-point shape is skipped
    ASSERT_NE(shape->fill_rendering, nullptr);
    ASSERT_NE(shape->stroke_rendering, nullptr);
    EXPECT_TRUE(shape->flags & layer_flag_from_pixels);
    for (int16_t y = 0; y < kSide; ++y)
        ASSERT_EQ(row(y), drawn[static_cast<size_t>(y)]) << y;
    // Dropping renditions while classifying; the point sampler makes them again.
    classify_vector_layers(c, true);
    EXPECT_EQ(shape->fill_rendering, nullptr);
    uint32_t upper[2], lower[2];
    int32_t fx, fy;
    sample_composite_point(c, (20 << 16) + 0x8000, (7 << 16) + 0x8000, nullptr, upper, lower, &fx, &fy);
    ASSERT_NE(shape->stroke_rendering, nullptr);
    EXPECT_EQ(fx, 0);
    EXPECT_EQ(upper[0], drawn[7][20]);
    EXPECT_EQ(lower[0], drawn[8][20]);
}

// A text layer alone on a canvas: its opacities decide whether it needs pixel compositing, and its
// blurs and inner shadow whether the classification draws it from pixels.
TEST(TextLayers, PixelsByOpacityBlursAndShadows) {
    struct row {
        const char* name;
        float opacity, blur;
        int32_t shadow_method;
        float shadow_opacity, shadow_blur;
        bool needs, marked;
    } rows[] = {
        {"plain", 1.0f, 0.0f, 0, 1.0f, 0.0f, false, false},
        {"half opaque", 0.5f, 0.0f, 0, 1.0f, 0.0f, true, true},
        {"shadow half opaque", 1.0f, 0.0f, 1, 0.5f, 0.0f, true, true},
        {"no shadow, its opacity ignored", 1.0f, 0.0f, 0, 0.5f, 0.0f, false, false},
        {"blurred text", 1.0f, 0.25f, 0, 1.0f, 0.0f, false, true},
        {"inner shadow", 1.0f, 0.0f, 2, 1.0f, 0.0f, false, true},
        {"blurred shadow", 1.0f, 0.0f, 1, 1.0f, 0.5f, false, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        canvas_holder h(make_canvas(8, 8));
        text_layer* t = create_text_layer(0, 0, h.c);
        ASSERT_NE(t, nullptr);
        t->block->opacity = r.opacity;
        t->block->blur = r.blur;
        t->block->shadow_method = r.shadow_method;
        t->block->shadow_opacity = r.shadow_opacity;
        t->block->shadow_blur = r.shadow_blur;
        t->bounds = Rect{0, 0, 4, 4};
        append(h.c, as_picture(t));
        EXPECT_EQ(layer_needs_pixel_compositing(as_picture(t)), r.needs);
        EXPECT_EQ(classify_vector_layers(h.c, false), r.marked ? 0 : 1);
        EXPECT_EQ((t->flags & layer_flag_from_pixels) != 0, r.marked);
    }
}

} // namespace
