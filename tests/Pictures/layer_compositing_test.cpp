// Composites of documents with several layer kinds, groups, opacities, masks and methods, checked
// row by row, column by column, by rectangle and by point against a per-pixel reference.
#include <algorithm>
#include <string>
#include <vector>

#include "pictures_test_support.h"

#include "Color/layer_combine.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Pictures/subpixel_sampling.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/mask_channel.h"

using namespace pictest;

namespace {

constexpr int16_t kHeight = 260; // crosses a tile row seam
constexpr int16_t kWidth = 300;  // and a tile column seam

// Normal method reference: each colour channel moves towards the source's by coverage x opacity.
uint32_t normal_over(uint32_t d, uint32_t s, uint16_t opacity) {
    // The top byte of a pixel is its emptiness: 0 covers fully and 255 not at all. The weight is
    // therefore (255 - top) / 255 times opacity / 65535. A top byte of 128 at opacity 0x8000 gives
    // 0.498 x 0.5, about 0.249.
    const double w = (255 - (s >> 24)) / 255.0 * (opacity / 65535.0);
    // The destination's own top byte passes through unchanged; the source's top byte acts through
    // the weight alone.
    uint32_t out = d & 0xFF000000u;
    for (int shift = 0; shift <= 16; shift += 8) {
        double dc = (d >> shift) & 0xFF, sc = (s >> shift) & 0xFF;
        // With w between 0 and 1 the result lies between dc and sc, so it can't leave 0..255 and
        // spill into the next channel. Adding 0.5 makes the cast round: from 0 towards 200 at
        // 0.249 is 49.8, stored as 50.
        out |= static_cast<uint32_t>(dc + (sc - dc) * w + 0.5) << shift;
    }
    return out;
}

// Reads one mask byte for a canvas position. The bounds' top left corner is taken as byte (0, 0)
// of the mask's plane. A position outside the bounds keeps the starting 255, so a layer that
// reaches past its mask still shows there.
uint8_t mask_value(const mask_channel* m, int x, int y) {
    Rect mb;
    get_mask_bounds(m, &mb);
    uint8_t v = 255;
    if (y >= mb.top && y < mb.bottom && x >= mb.left && x < mb.right)
        slot_database(m->plane)->pb_get_mask_packed(static_cast<short>(y - mb.top),
                                                    static_cast<short>(x - mb.left), 1, &v, false);
    return v;
}

// The slow model the compositor is held to. One object can serve many pixels, because pixel()
// resets the walk's state each time. Setting stop limits the model to what lies below that layer.
struct reference {
    picture* stop = nullptr;
    bool stopped = false;
    // Cleared by the tests of columns, of points and of rows below a layer, whose expected values
    // take each layer's own pixels and ignore both its mask and its rendition.
    bool masks = true;

    // Every layer in stacking order, groups entered whatever their open and hidden bytes.
    void visit(layer_header* owner, const std::function<void(picture*)>& fn) {
        list_node* head = layer_children(owner);
        // The list is circular and its head is no layer, so an empty list ends at once with
        // head->next == head. Testing stopped here as well ends the loops of the enclosing groups
        // when stop was found deeper down.
        for (list_node* n = head->next; n != head && !stopped; n = n->next) {
            picture* l = as_picture(as_layer(n));
            // The test comes before fn and before a group is entered, so stop itself is left out,
            // and if it is a group its children are left out with it.
            if (l == stop) {
                stopped = true;
                return;
            }
            if (l->kind == picture_kind_group) {
                visit(l, fn);
            } else {
                fn(l);
                // A pixel-kind layer may hold children too. They are visited after the layer and
                // so lie over it, but below its next sibling.
                if (is_pixel_layer_kind(l->kind) && !list_is_empty(&l->children)) visit(l, fn);
            }
        }
    }

    uint32_t pixel(canvas* c, int x, int y) {
        uint32_t v = pixel_at(slot_database(c->image_plane), x, y);
        // The walk for the previous pixel may have ended at stop with the flag still set; without
        // this reset every later pixel would show the bare canvas.
        stopped = false;
        visit(c, [&](picture* l) {
            // Hiding is judged layer by layer. visit() passes no groups to this function, so a
            // hidden group has no effect on what is inside it.
            if (l->flags & layer_flag_hidden) return;
            // When a clean rendition replaces the layer, everything below is read from the
            // rendition: bounds, origin, pixels, opacity and method. Its own mask field is then
            // the one tested, so the layer's mask is not applied a second time to pixels that
            // already include it.
            picture* src = l;
            if (masks && l->layer_mask && l->layer_mask->active && l->masked_copy && !l->masked_copy_dirty)
                src = l->masked_copy;
            // Bounds are in canvas coordinates with bottom and right excluded. They are tested
            // apart from the plane's size below because the two can differ: bounds may show part
            // of a plane or reach beyond it.
            if (y < src->bounds.top || y >= src->bounds.bottom || x < src->bounds.left ||
                x >= src->bounds.right)
                return;
            const int lx = x - src->origin_h, ly = y - src->origin_v;
            if (lx < 0 || ly < 0 || lx >= src->width || ly >= src->height) return;
            uint32_t s = pixel_at(slot_database(src->image_plane), lx, ly);
            // The mask scales coverage with a truncating shift. For an opaque pixel m = 255 gives
            // 255 - (255 x 255 >> 8) = 1, one step short of opaque, and m = 0 gives 255, empty.
            // The compositor's top bytes are expected to follow the same rounding.
            if (masks && src->layer_mask && src->layer_mask->active && (s >> 24) != 255) {
                uint32_t m = mask_value(src->layer_mask, x, y);
                s = ((255u - ((m * (255u - (s >> 24))) >> 8)) << 24) | (s & 0x00FFFFFFu);
            }
            if (src->composite_method == 0) {
                v = normal_over(v, s, src->opacity);
            } else {
                // Methods other than 0 go through the library's own combine proc, so for them the
                // reference checks order, clipping and coverage, not the method's arithmetic. The
                // setup must come before each call, since neighbouring layers can differ in method
                // and opacity.
                setup_layer_float_combine(src, false);
                RIP_instance().GetFloatCombineProc()(&v, &s, 1);
            }
        });
        return v;
    }
};

// A document description: each case builds its own tree.
struct document_case {
    // Becomes the last part of the test's name, so it has to be unique and keep to letters, digits
    // and underscores.
    std::string name;
    // Appends its layers to the canvas, bottom one first. From then on they are released with the
    // canvas in TearDown.
    void (*build)(canvas* c);
    int tolerance; // dithered blends may round either way, once per layer
};

void paint_layer(picture* l, uint32_t seed, bool holes) {
    paint(slot_database(l->image_plane), l->width, l->height, [=](int x, int y) {
        // The colour and top byte come from a hash of position and seed, so a failure repeats
        // exactly and layers with different seeds can't be mistaken for each other. With holes,
        // hash bytes 0..79 become empty, 80..159 opaque, and 160..255 stay as they are, which is a
        // coverage of 95 down to 0.
        uint32_t h = hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
        uint32_t top = (h >> 24);
        if (holes)
            top = (top < 80) ? 255 : (top < 160 ? 0 : top); // empty, opaque and partial pixels
        else
            top = 0;
        return (top << 24) | (h & 0x00FFFFFFu);
    });
}

void build_single(canvas* c) {
    // The arguments are height, width, left and top: this layer covers columns 30..169 and rows
    // 40..159.
    picture* l = make_layer(120, 140, 30, 40);
    paint_layer(l, 7, true);
    append(c, l);
}

void build_opacity_and_offsets(canvas* c) {
    // Starts left of and above the canvas and ends right of it; bounds cover only part of the plane.
    picture* a = make_layer(200, 380, -50, -20);
    paint_layer(a, 11, true);
    // The plane covers columns -50..329 and rows -20..179, all painted. Narrowing the bounds
    // afterwards leaves painted pixels in rows 150..179 that must not show, while canvas pixel (0,
    // 0) has to come from plane pixel (50, 20).
    a->bounds = Rect{0, -10, 150, 310};
    a->opacity = 0x8000;
    append(c, a);
    picture* b = make_layer(100, 100, 235, 235); // straddles both tile seams
    paint_layer(b, 12, false);
    b->opacity = 0xC000;
    append(c, b);
}

// Builds a tree two groups deep, with an open, hidden group around a closed one. The children of
// both are expected in the result, in stacking order, between the bottom and top layers.
void build_groups(canvas* c) {
    picture* bottom = make_layer(kHeight, kWidth, 0, 0);
    paint_layer(bottom, 21, true);
    append(c, bottom);
    picture* hidden_group = make_group(true);
    hidden_group->flags |= layer_flag_hidden; // hiding applies per layer: its children still show
    append(c, hidden_group);
    picture* inner = make_layer(90, 90, 20, 20);
    paint_layer(inner, 22, false);
    append(hidden_group, inner);
    picture* closed = make_group(false);
    append(hidden_group, closed);
    picture* deep = make_layer(60, 200, 80, 100, picture_kind_water_color);
    paint_layer(deep, 23, true);
    append(closed, deep);
    // Opaque and as large as the canvas, so if its hidden flag were ignored it would cover
    // everything stacked below it and the case would fail almost everywhere.
    picture* hidden_layer = make_layer(kHeight, kWidth, 0, 0);
    paint_layer(hidden_layer, 24, false);
    hidden_layer->flags |= layer_flag_hidden;
    append(closed, hidden_layer);
    // Covers columns 250..299 and rows 210..259, ending exactly in the canvas's bottom right
    // corner.
    picture* top = make_layer(50, 50, 250, 210, picture_kind_liquid_ink);
    paint_layer(top, 25, true);
    append(c, top);
}

void build_methods(canvas* c) {
    const int16_t methods[] = {4, 12, 17, 19};
    int16_t i = 0;
    for (int16_t m : methods) {
        picture* l =
            make_layer(100, 160, static_cast<int16_t>(20 + 60 * i), static_cast<int16_t>(30 + 50 * i));
        paint_layer(l, static_cast<uint32_t>(30 + i), true);
        l->composite_method = m;
        append(c, l);
        ++i;
    }
}

// Builds a mask by hand, with hashed bytes in a database of its own. The width must be at least 2,
// because the first two bytes of each row are set separately.
mask_channel* make_mask(int16_t height, int16_t width, int16_t origin_h, int16_t origin_v, uint32_t seed) {
    auto* m = reinterpret_cast<mask_channel*>(alloc_ptr_clear(sizeof(mask_channel)));
    // Mask bytes are stored four to a 32-bit pixel, so the database is (width + 3) / 4 pixels
    // wide: 75 for 300 bytes, and 3 for 10 bytes with two spare.
    IPictureDatabase* db = RIP_instance().CreatePictureDatabase(static_cast<short>((width + 3) / 4), height,
                                                                0xFFFFFFFFu, tdt_pixels, 0, 0);
    auto* block = reinterpret_cast<database_block*>(alloc_ptr_clear(sizeof(database_block)));
    block->db = db;
    // The mask's slot begins as the one holder of the new database, with a single reference and
    // its owns mark set.
    block->refs = 1;
    m->plane.block = block;
    m->plane.owns = 1;
    m->active = 1;
    m->bounds = Rect{0, 0, height, width};
    m->origin_h = origin_h;
    m->origin_v = origin_v;
    std::vector<uint8_t> row(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            row[static_cast<size_t>(x)] =
                static_cast<uint8_t>(hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed));
        // Both extremes, emptied and fully kept, are forced into each row so that they are tested
        // whatever the hash gives.
        row[0] = 0;
        row[1] = 255;
        db->pb_put_mask_packed(static_cast<short>(y), 0, static_cast<short>(width), row.data());
    }
    return m;
}

void build_masks(canvas* c) {
    // A mask without a rendition: the layer itself through its mask.
    picture* a = make_layer(150, 200, 10, 10);
    paint_layer(a, 41, true);
    a->layer_mask = make_mask(kHeight, kWidth, 0, 0, 42);
    append(c, a);
    // A mask with a clean rendition: the rendition stands in for the layer.
    picture* b = make_layer(100, 100, 150, 120);
    paint_layer(b, 43, false);
    b->layer_mask = make_mask(kHeight, kWidth, 0, 0, 44);
    // The rendition covers columns 170..229 and rows 130..189, well inside the opaque layer it
    // replaces, and has holes. Drawing the layer by mistake would show both around it and through
    // it.
    picture* copy = make_layer(60, 60, 170, 130);
    paint_layer(copy, 45, true);
    // The rendition hangs on this pointer alone and is in no child list, which is why free_masks
    // has to look for it at the end of the test.
    b->masked_copy = copy;
    append(c, b);
    // A switched-off mask is not applied.
    picture* d = make_layer(80, 80, 200, 20);
    paint_layer(d, 46, true);
    d->layer_mask = make_mask(kHeight, kWidth, 0, 0, 47);
    d->layer_mask->active = 0;
    append(c, d);
}

void build_constant_tiles(canvas* c) {
    // Tiles never written hold the database's fill as a constant cell; only a band of the first tile
    // column is painted, so rows mix constant and stored shares.
    picture* l = make_layer(kHeight, kWidth, 0, 0);
    // The fill's top byte 0x40 is a coverage of 191/255. With the opacity 0xB000 set below, the
    // constant area blends at about 0.51, so an unstored tile that was skipped or taken as opaque
    // would stand out.
    ASSERT_NE(init_picture(l, kHeight, kWidth, 0x40336699u), nullptr);
    // Paints columns 0..99 of rows 0..119. The hash is used whole, so top bytes vary here too, and
    // rows from 120 down consist of the fill alone.
    paint(slot_database(l->image_plane), 100, 120,
          [](int x, int y) { return hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 51); });
    l->opacity = 0xB000;
    append(c, l);
}

// The test library finds this function by the argument's type and prints the case's name; without
// it a failure would show the structure's raw bytes.
void PrintTo(const document_case& c, std::ostream* os) {
    *os << c.name;
}

// The last number is the greatest colour difference allowed. In "groups" at most three visible
// layers meet at one pixel, as at columns 80..109 of rows 100..109 where bottom, inner and deep
// overlap, hence 3.
const document_case kCases[] = {
    {"single", build_single, 1}, {"opacity_and_offsets", build_opacity_and_offsets, 2},
    {"groups", build_groups, 3}, {"methods", build_methods, 4},
    {"masks", build_masks, 3},   {"constant_tiles", build_constant_tiles, 2},
};

// Releases the masked renditions throughout the tree, going into groups. The mask channels
// themselves are not touched here.
void free_masks(layer_header* owner) {
    list_node* head = layer_children(owner);
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* l = as_picture(as_layer(n));
        if (l->kind == picture_kind_group) {
            free_masks(l);
            continue;
        }
        if (l->masked_copy) {
            dispose_layer(l->masked_copy);
            // Cleared at once so that disposing of the canvas afterwards can't meet a pointer to a
            // released layer.
            l->masked_copy = nullptr;
        }
    }
}

class CompositeCase : public ::testing::TestWithParam<document_case> {
  protected:
    void SetUp() override {
        c = make_canvas(kHeight, kWidth);
        ASSERT_NE(c, nullptr);
        GetParam().build(c);
        // Comes after the tree is complete, so that nothing cached for an earlier case's document
        // is used for this one.
        reset_composite_cache();
    }
    void TearDown() override {
        // The renditions are reached through the tree, so they have to go before the canvas and
        // its layers do.
        free_masks(c);
        dispose_layer(c);
    }
    canvas* c = nullptr;
};

TEST_P(CompositeCase, RowsMatchReference) {
    reference ref;
    std::vector<uint32_t> out(kWidth);
    int worst = 0;
    for (int16_t y = 0; y < kHeight; ++y) {
        composite_canvas_row(c, y, 0, kWidth, out.data(), false);
        for (int x = 0; x < kWidth; ++x) {
            uint32_t want = ref.pixel(c, x, y);
            // The top byte must agree exactly; the tolerance is for colour alone. The worst colour
            // difference is gathered over the whole canvas and judged once, so a failure reports
            // its size and not just the first pixel that is off.
            ASSERT_EQ(out[static_cast<size_t>(x)] >> 24, want >> 24) << x << "," << y;
            worst = std::max(worst, colour_distance(out[static_cast<size_t>(x)], want));
        }
    }
    EXPECT_LE(worst, GetParam().tolerance);
}

TEST_P(CompositeCase, PartialSpansMatchWholeRow) {
    reference ref;
    std::vector<uint32_t> out(kWidth);
    // Pairs of first column and count. {1, 238} stops at column 238 just before the seam, {239, 2}
    // takes one pixel on each side of it, and {238, 62} and {299, 1} end at the canvas's last
    // column.
    const int spans[][2] = {{0, 1}, {1, 238}, {239, 2}, {238, 62}, {299, 1}, {100, 150}};
    for (int16_t y : {int16_t{0}, int16_t{45}, int16_t{239}, int16_t{240}, int16_t{259}}) {
        for (const auto& s : spans) {
            composite_canvas_row(c, y, static_cast<int16_t>(s[0]), static_cast<int16_t>(s[1]), out.data(),
                                 false);
            // The first result belongs to column s[0], not to column 0, so a compositor that
            // forgot the span's start would fail here even if whole rows were right.
            for (int i = 0; i < s[1]; ++i)
                ASSERT_LE(colour_distance(out[static_cast<size_t>(i)], ref.pixel(c, s[0] + i, y)),
                          GetParam().tolerance)
                    << s[0] + i << "," << y;
        }
    }
}

TEST_P(CompositeCase, ColumnsMatchReferenceWithoutMasks) {
    reference ref;
    ref.masks = false;
    std::vector<uint32_t> out(kHeight);
    // Columns 239 and 240 lie on the two sides of the tile seam, and 0 and 299 are the canvas's
    // edges.
    for (int16_t x : {int16_t{0}, int16_t{35}, int16_t{239}, int16_t{240}, int16_t{299}}) {
        composite_canvas_column(c, 0, x, kHeight, out.data(), false);
        for (int y = 0; y < kHeight; ++y)
            ASSERT_LE(colour_distance(out[static_cast<size_t>(y)], ref.pixel(c, x, y)), GetParam().tolerance)
                << x << "," << y;
    }
}

TEST_P(CompositeCase, RectangleMatchesReference) {
    reference ref;
    // In the order top, left, bottom, right: 55 rows of 117 pixels that cross both seams at 240.
    // Rows are packed without gaps, so result (x, y) is at y x 117 + x.
    const Rect r{200, 180, 255, 297};
    const int16_t rows = r.bottom - r.top, count = r.right - r.left;
    std::vector<uint32_t> out(static_cast<size_t>(rows * count));
    composite_canvas_rect(c, out.data(), rows, count, &r);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < count; ++x)
            ASSERT_LE(
                colour_distance(out[static_cast<size_t>(y * count + x)], ref.pixel(c, r.left + x, r.top + y)),
                GetParam().tolerance)
                << x << "," << y;
}

TEST_P(CompositeCase, PointsAtPixelCentresMatchReferenceWithoutMasks) {
    reference ref;
    ref.masks = false;
    // Strides of 17 and 13 sample the canvas thinly, and leaving out the outermost pixels keeps
    // each point's neighbours inside the canvas.
    for (int y = 1; y < kHeight - 1; y += 17) {
        for (int x = 1; x < kWidth - 1; x += 13) {
            uint32_t top[2], bottom[2];
            int32_t fx, fy;
            // Positions are 16.16 fixed point, and adding 0x8000 moves to the pixel's centre: x =
            // 1 becomes 0x18000. The call returns a 2 x 2 neighbourhood and two fractions, which
            // blend_pixels_bilinear turns into one pixel; that extra rounding is why one more step
            // is allowed.
            sample_composite_point(c, (x << 16) + 0x8000, (y << 16) + 0x8000, nullptr, top, bottom, &fx, &fy);
            // Next to a layer's last column the neighbourhood is clamped to the plane: the blend at
            // the centre is still that pixel.
            ASSERT_LE(colour_distance(blend_pixels_bilinear(top, bottom, fx, fy), ref.pixel(c, x, y)),
                      GetParam().tolerance + 1)
                << x << "," << y;
        }
    }
}

TEST_P(CompositeCase, RowBelowEachTopLevelLayer) {
    list_node* head = &c->children;
    std::vector<uint32_t> out(kWidth);
    // The loop has no end condition because the list's head needs a turn too. There stop is null
    // and the row holds all layers; the first turn, with the bottom layer as stop, expects the
    // canvas alone.
    for (list_node* n = head->next;; n = n->next) {
        picture* stop = n == head ? nullptr : as_picture(as_layer(n));
        reference ref;
        ref.masks = false;
        ref.stop = stop;
        for (int16_t y : {int16_t{5}, int16_t{120}, int16_t{241}}) {
            composite_row_below_layer(c, stop, y, 0, kWidth, out.data());
            for (int x = 0; x < kWidth; ++x)
                ASSERT_LE(colour_distance(out[static_cast<size_t>(x)], ref.pixel(c, x, y)),
                          GetParam().tolerance)
                    << x << "," << y;
        }
        if (n == head) break;
    }
}

INSTANTIATE_TEST_SUITE_P(Documents, CompositeCase, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<document_case>& info) { return info.param.name; });

class CompositeEdges : public ::testing::Test {
  protected:
    void SetUp() override { c = make_canvas(kHeight, kWidth); }
    void TearDown() override { dispose_layer(c); }
    canvas* c = nullptr;
};

// With no layer there is nothing to blend or round, so the row must equal the stored one exactly,
// top bytes included.
TEST_F(CompositeEdges, CanvasWithoutLayersGivesItsOwnRow) {
    std::vector<uint32_t> out(kWidth), own(kWidth);
    composite_canvas_row(c, 17, 0, kWidth, out.data(), false);
    slot_database(c->image_plane)->pb_get(17, 0, kWidth, own.data());
    EXPECT_EQ(out, own);
}

TEST_F(CompositeEdges, ClippedSpanGetsOutsideColourOnBothSides) {
    std::vector<uint32_t> out(kWidth + 20);
    // The span covers columns -10..309: results 0..9 lie left of the canvas, 10..309 are its 300
    // columns and 310..319 lie right of it.
    composite_canvas_row_clipped(c, 3, -10, kWidth + 20, out.data());
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(out[static_cast<size_t>(i)], g_outside_color);
        EXPECT_EQ(out[static_cast<size_t>(kWidth + 10 + i)], g_outside_color);
    }
    EXPECT_EQ(out[10], pixel_at(slot_database(c->image_plane), 0, 3));
    EXPECT_EQ(out[static_cast<size_t>(kWidth + 9)], pixel_at(slot_database(c->image_plane), kWidth - 1, 3));
    // Rows outside the canvas are all outside colour.
    composite_canvas_row_clipped(c, -1, 0, 5, out.data());
    composite_canvas_row_clipped(c, kHeight, 0, 5, out.data() + 5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(out[static_cast<size_t>(i)], g_outside_color);
}

TEST_F(CompositeEdges, MaskValueZeroEmptiesAndEmptyPixelsStayEmpty) {
    // Each masked pixel's top byte: 255 - m (255 - t) / 256; an empty pixel keeps 255 whatever m is.
    picture* l = make_layer(1, 4, 0, 0);
    const uint32_t px[4] = {0x00112233u, 0x80112233u, 0xFF112233u, 0x00445566u};
    slot_database(l->image_plane)->pb_put(0, 0, 4, px);
    l->layer_mask = make_mask(1, 4, 0, 0, 0);
    const uint8_t m[4] = {0, 255, 255, 128};
    // Replaces the hashed bytes make_mask wrote with four chosen ones, one for each pixel above.
    slot_database(l->layer_mask->plane)->pb_put_mask_packed(0, 0, 4, m);
    append(c, l);
    // Over a black canvas the colour that arrives shows the coverage each pixel kept.
    const uint32_t black[4] = {0, 0, 0, 0};
    slot_database(c->image_plane)->pb_put(0, 0, 4, black);
    uint32_t out[4];
    composite_canvas_row(c, 0, 0, 4, out, false);
    EXPECT_EQ(out[0], 0u); // m = 0: the pixel is emptied
    EXPECT_LE(colour_distance(out[1], normal_over(0, (129u << 24) | 0x112233u, 0xFFFF)),
              1);          // 255 - 255 x 127 / 256
    EXPECT_EQ(out[2], 0u); // empty stays empty
    // An opaque pixel under m = 128: 255 - (128 x 255 >> 8) = 255 - 127 = 0x80.
    EXPECT_LE(colour_distance(out[3], normal_over(0, (0x80u << 24) | 0x445566u, 0xFFFF)), 1);
    // Blue 0x33 at a coverage of 126/255 should arrive as about 25.
    EXPECT_GT(out[1] & 0xFF, 0u);
}

TEST_F(CompositeEdges, MaskWithoutRenditionMarksItDirty) {
    picture* l = make_layer(10, 10, 0, 0);
    l->layer_mask = make_mask(10, 10, 0, 0, 3);
    append(c, l);
    uint32_t out[10];
    composite_canvas_row(c, 0, 0, 10, out, false);
    // Compositing writes to the layer: meeting an active mask with no rendition, it marks the
    // rendition as due even when a single row was asked for.
    EXPECT_EQ(l->masked_copy_dirty, 1);
}

TEST(LayerNeedsPixelCompositing, ByOptions) {
    // Zeroed, so the method is 0 and there is no mask. With full opacity this is the plain case,
    // and each row below changes one thing about it.
    picture plain{};
    plain.kind = picture_kind_pixel;
    plain.opacity = 0xFFFF;
    EXPECT_FALSE(layer_needs_pixel_compositing(&plain));
    struct row {
        const char* what;
        void (*change)(picture&);
        bool needs;
    } rows[] = {
        {"hidden", [](picture& p) { p.flags |= layer_flag_hidden; }, true},
        {"opacity", [](picture& p) { p.opacity = 0x7FFF; }, true},
        {"method", [](picture& p) { p.composite_method = 4; }, true},
        {"channel view", [](picture& p) { p.channel_view = 1; }, true},
        {"transparency on", [](picture& p) { p.transparency_on = 1; }, true},
        {"selection limit", [](picture& p) { p.drawing_limited = 1; }, true},
        {"group", [](picture& p) { p.kind = picture_kind_group; }, false},
    };
    for (const auto& r : rows) {
        // Each change starts from a fresh copy; otherwise a later row could pass because of an
        // earlier row's setting.
        picture p = plain;
        r.change(p);
        EXPECT_EQ(layer_needs_pixel_compositing(&p), r.needs) << r.what;
    }
}

} // namespace

namespace {

class PreviewRect : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(30, 30);
        // The layer covers canvas pixels 5..14 both ways. Its columns 5..9 are opaque black and
        // 10..14 empty, which the positions checked in the tests rely on.
        layer = make_layer(10, 10, 5, 5);
        paint(slot_database(layer->image_plane), 10, 10,
              [](int x, int) { return x < 5 ? 0x00000000u : 0xFF000000u; }); // left half opaque
        append(c, layer);
    }
    void TearDown() override { dispose_layer(c); }
    uint32_t canvas_pixel(int x, int y) { return pixel_at(slot_database(c->image_plane), x, y); }
    canvas* c;
    picture* layer;
};

TEST_F(PreviewRect, PreviewStandsInForTheCanvas) {
    const Rect r{-2, -2, 8, 8}; // reaches outside the canvas
    std::vector<uint32_t> out(100), preview(100, 0x00123456u);
    // Naming the canvas as the previewed layer puts the preview in place of the canvas's own
    // pixels, with the layers still composited over it. The preview is laid out like the
    // rectangle, 10 x 10.
    composite_preview_rect(c, out.data(), 10, 10, &r, preview.data(), false, c);
    EXPECT_EQ(out[0], g_outside_color);
    EXPECT_EQ(out[2 * 10 + 2], 0x00123456u); // canvas (0, 0): the preview
    EXPECT_EQ(out[9 * 10 + 7], 0x00000000u); // canvas (5, 7): the layer's opaque black over it
}

TEST_F(PreviewRect, PreviewColoursTakeTheLayersCoverage) {
    const Rect r{0, 0, 30, 30};
    std::vector<uint32_t> out(900), preview(900, 0x00FF0000u);
    // With false the preview is laid out like the rectangle and gives colours alone, while the
    // layer's own top bytes decide where they show.
    composite_preview_rect(c, out.data(), 30, 30, &r, preview.data(), false, layer);
    EXPECT_EQ(out[6 * 30 + 6], 0x00FF0000u);            // covered: the preview's colour
    EXPECT_EQ(out[6 * 30 + 12], canvas_pixel(12, 6));   // empty: the canvas shows
    EXPECT_EQ(out[20 * 30 + 20], canvas_pixel(20, 20)); // outside the layer
    std::vector<uint32_t> whole(100, 0x0000FF00u);      // the layer's whole plane, opaque
    // With true the buffer is the layer's own 10 x 10 plane, coverage included. Canvas pixel (12,
    // 6), empty in the stored layer, therefore now shows the preview, and (4, 4) is still outside.
    composite_preview_rect(c, out.data(), 30, 30, &r, whole.data(), true, layer);
    EXPECT_EQ(out[6 * 30 + 12], 0x0000FF00u);
    EXPECT_EQ(out[4 * 30 + 4], canvas_pixel(4, 4));
}

} // namespace
