// Layer transforms: free transform puts the current layer into transform mode in its place, the
// transformed layer renders its untouched source through the transform (a scale by 2 and a quarter turn
// exactly, a turn by 30 degrees within a stated tolerance of a long-double bilinear reference), commit
// leaves an ordinary layer rendered bilinearly, and each command is one undo step that gives back every
// pixel and mask value; every command's text compiles, prints and compiles back to the same token.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "EditOps/layer_transform.h"
#include "EditOps/place_picture.h"
#include "EditOps/transform_commands.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "SelectionOps/layer_dragging.h"
#include "Selections/frisket.h"
#include "Selections/layer_mask_fit.h"
#include "Selections/mask_channel.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/patterned_mask.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace layer_transform_test {

constexpr int16_t kHeight = 40, kWidth = 48;
const Rect kSelected{2, 2, 10, 10};
const Rect kLayerRect{6, 9, 18, 25}; // 16 wide, 12 high
constexpr Fixed kOne = 0x10000;

uint32_t canvas_colour(int x, int y) {
    return uint32_t(x * 3) << 16 | uint32_t(y * 5) << 8 | 0x11u;
}

// Covered, with every channel different across the layer.
uint32_t layer_colour(int x, int y) {
    return uint32_t(x * 15 + 7) << 16 | uint32_t(y * 19 + 3) << 8 | uint32_t((x * 7 + y * 11) & 0xFF);
}

// The source pixel (in its own rectangle) or transparent outside it.
uint32_t source_at(int x, int y) {
    const int w = kLayerRect.right - kLayerRect.left, h = kLayerRect.bottom - kLayerRect.top;
    if (x < 0 || y < 0 || x >= w || y >= h) return 0xFF000000u;
    return layer_colour(x, y);
}

layer_transform with_inverse(layer_transform t) {
    EXPECT_TRUE(invert_layer_transform(&t));
    return t;
}

class LayerTransform : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("layer_transform"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("layer_transform");
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(
            painted_document::build_canvas(kHeight, kWidth, canvas_colour, kSelected, doc_, m));
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer_));
        discard_undo_lists(doc_);
    }
    void TearDown() override {
        if (doc_ != nullptr) dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
        scripts_.stop();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    picture* current() const { return doc_->current_layer; }
    // The current layer's pixel at canvas (x, y).
    uint32_t pixel_at(int x, int y) const {
        picture* l = current();
        uint32_t p = 0;
        slot_database(l->image_plane)->pb_get(int16_t(y - l->origin_v), int16_t(x - l->origin_h), 1, &p);
        return p;
    }
    // The transform that maps the source about its top-left corner by the matrix, moved to dest.
    layer_transform about_corner(Fixed xx, Fixed xy, Fixed yx, Fixed yy, Fixed dest_x, Fixed dest_y) const {
        const Fixed left = kLayerRect.left * kOne, top = kLayerRect.top * kOne;
        return with_inverse(layer_transform{left, top, xx, xy, yx, yy, 0, 0, 0, 0, dest_x, dest_y});
    }

    canvas* doc_ = nullptr;
    picture* layer_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(LayerTransform, EachCommandCompilesPrintsAndCompilesBack) {
    const char* const kTexts[] = {
        "free_transform\n",
        "commit_transform\n",
        "set_transform retain_mask 1 interpolation 0 source_x  0.00000 source_y  0.00000 forwards_xx  "
        "2.00000 "
        "forwards_xy  0.00000\nsettransform2 forwards_yx  0.00000 forwards_yy  1.50000 backwards_xx  0.50000 "
        "backwards_xy  0.00000\nsettransform3 backwards_yx  0.00000 backwards_yy  0.66667 dest_x 12.50000 "
        "dest_y  3.00000\n",
        "set_duplicate_transform h_offset 100.00 v_offset 50.00 h_scale    1.500 v_scale    0.500 slant "
        "10.00 "
        "angle 30.00\n",
    };
    for (const char* text : kTexts) {
        SCOPED_TRACE(text);
        const int16_t id = scripts_.compile(text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.printed(id), text);
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
    }
}

// A played free_transform: the transformed layer takes the source's place, name, opacity and method, its
// transform is the identity about the source's corner, and its nearest preview is the source exactly.
TEST_F(LayerTransform, FreeTransformTakesTheSourcePlaceAndShowsItExactly) {
    set_pstring(layer_->name, "Painted");
    layer_->opacity = 0x8000;
    layer_->composite_method = 3;
    const document_state::reading before = document_state::read(doc_);
    const int16_t id = scripts_.compile("free_transform\n");
    bool played = false;
    const int16_t recorded = scripts_.recorded([&] { played = scripts_.play(id); });
    ASSERT_TRUE(played);
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id));
    picture* t = current();
    ASSERT_NE(t, layer_);
    ASSERT_TRUE(is_transformed_layer(t));
    EXPECT_EQ(t->transform_source, layer_);
    EXPECT_EQ(doc_->children.next, as_node(static_cast<layer_header*>(t)));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(t->name + 1), t->name[0]), "Painted");
    EXPECT_EQ(t->opacity, 0x8000);
    EXPECT_EQ(t->composite_method, 3);
    const layer_transform got = layer_transform_of(t);
    const layer_transform want =
        about_corner(kOne, 0, 0, kOne, kLayerRect.left * kOne, kLayerRect.top * kOne);
    EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0);
    const document_state::reading after = document_state::read(doc_);
    EXPECT_EQ(after, before) << document_state::first_difference(before, after);
    // The outline is the rectangle around the source, relative to the layer's origin.
    ASSERT_FALSE(list_is_empty(&t->friskets));
    const auto* outline = reinterpret_cast<const frisket*>(t->friskets.next);
    EXPECT_EQ(outline->point_count, 4);
    EXPECT_EQ(outline->bounds[0], (kLayerRect.left - t->origin_h) * kOne);
    EXPECT_EQ(outline->bounds[3], (kLayerRect.bottom - t->origin_v) * kOne);
    EXPECT_EQ(undo_step_count(doc_), 1u);
}

// Nearest sampling takes the source pixel nearest to each pixel corner's backward image; the test works
// the scale by 2 and the quarter turn out in whole numbers.
TEST_F(LayerTransform, ScaleByTwoAndQuarterTurnRenderExactly) {
    const int w = kLayerRect.right - kLayerRect.left, h = kLayerRect.bottom - kLayerRect.top;
    struct row {
        const char* name;
        Fixed xx, xy, yx, yy;
        Rect bounds;               // canvas pixels the transformed source covers
        int (*sx)(int dx, int dy); // source column of the pixel dx, dy from the destination corner
        int (*sy)(int dx, int dy);
    };
    const Fixed dx0 = 30 * kOne, dy0 = 4 * kOne;
    const row rows[] = {
        {"scale by 2", 2 * kOne, 0, 0, 2 * kOne, Rect{4, 30, int16_t(4 + 2 * h), int16_t(30 + 2 * w)},
         [](int dx, int) { return (dx + 1) >> 1; }, [](int, int dy) { return (dy + 1) >> 1; }},
        {"quarter turn", 0, -kOne, kOne, 0, Rect{4, int16_t(30 - h), int16_t(4 + w), 30},
         [](int, int dy) { return dy; }, [](int dx, int) { return -dx; }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        discard_undo_lists(doc_);
        if (!is_transformed_layer(current())) {
            ASSERT_TRUE(begin_free_transform());
        }
        ASSERT_TRUE(apply_layer_transform(about_corner(r.xx, r.xy, r.yx, r.yy, dx0, dy0), false, 0));
        picture* t = current();
        EXPECT_EQ(t->bounds.top, r.bounds.top);
        EXPECT_EQ(t->bounds.left, r.bounds.left);
        EXPECT_EQ(t->bounds.bottom, r.bounds.bottom);
        EXPECT_EQ(t->bounds.right, r.bounds.right);
        int wrong = 0;
        for (int y = t->bounds.top; y < t->bounds.bottom; ++y)
            for (int x = t->bounds.left; x < t->bounds.right; ++x) {
                const int dx = x - 30, dy = y - 4;
                if (pixel_at(x, y) != source_at(r.sx(dx, dy), r.sy(dx, dy)) && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Commit renders bilinearly: every pixel of a turn by 30 degrees within 2 of a long-double bilinear
// sample of the source at the pixel corner's backward image (the fixed-point walk adds up its steps);
// the committed layer is ordinary and current.
TEST_F(LayerTransform, CommittedTurnMatchesABilinearReference) {
    ASSERT_TRUE(begin_free_transform());
    const long double a = 30.0L * 3.14159265358979323846L / 180.0L;
    const Fixed c = Fixed(std::lround(std::cos(a) * 65536.0L)),
                s = Fixed(std::lround(std::sin(a) * 65536.0L));
    const layer_transform turn = about_corner(c, -s, s, c, 20 * kOne, 5 * kOne);
    ASSERT_TRUE(apply_layer_transform(turn, false, 0));
    picture* transformed = current();
    ASSERT_TRUE(duplicate_layer_for_transform(transformed));
    picture* done = current();
    ASSERT_NE(done, transformed);
    EXPECT_EQ(done->transform_mode, 0);
    EXPECT_EQ(done->transform_source, nullptr);
    auto channel = [](uint32_t p, int shift) { return static_cast<long double>((p >> shift) & 0xFF); };
    int checked = 0, wrong = 0;
    const Rect& b = done->bounds;
    for (int y = b.top - 2; y < b.bottom + 2; ++y)
        for (int x = b.left - 2; x < b.right + 2; ++x) {
            const long double ux = x - turn.dest_x / 65536.0L, uy = y - turn.dest_y / 65536.0L;
            const long double bx = turn.backwards_xx / 65536.0L * ux + turn.backwards_xy / 65536.0L * uy;
            const long double by = turn.backwards_yx / 65536.0L * ux + turn.backwards_yy / 65536.0L * uy;
            // Source coordinates from the source's corner; the walk's half-pixel shift centres the sampler.
            const int w = kLayerRect.right - kLayerRect.left, h = kLayerRect.bottom - kLayerRect.top;
            if (bx < 0.05L || by < 0.05L || bx > w - 1.05L || by > h - 1.05L) continue;
            const int ix = int(std::floor(bx)), iy = int(std::floor(by));
            const long double fx = bx - ix, fy = by - iy;
            uint32_t got = 0;
            if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) got = pixel_at(x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                const long double top =
                    channel(source_at(ix, iy), shift) * (1 - fx) + channel(source_at(ix + 1, iy), shift) * fx;
                const long double low = channel(source_at(ix, iy + 1), shift) * (1 - fx) +
                                        channel(source_at(ix + 1, iy + 1), shift) * fx;
                const long double want = top * (1 - fy) + low * fy;
                if (std::fabs(want - channel(got, shift)) > 2.0L && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " channel " << shift << ": "
                                  << double(want) << " against " << ((got >> shift) & 0xFF);
            }
            ++checked;
        }
    EXPECT_GT(checked, 100);
    EXPECT_EQ(wrong, 0);
}

// Free transform, a new transform and commit are three steps; undoing them gives back every pixel, layer
// and mask value, and redoing them repeats the result.
TEST_F(LayerTransform, UndoGivesBackEveryValueAndRedoRepeats) {
    ASSERT_TRUE(new_layer_mask(layer_, kLayerRect, 200));
    discard_undo_lists(doc_);
    const document_state::reading before = document_state::read(doc_);
    ASSERT_TRUE(begin_free_transform());
    ASSERT_TRUE(apply_layer_transform(about_corner(2 * kOne, 0, 0, kOne, 3 * kOne, 7 * kOne), false, 0));
    const document_state::reading scaled = document_state::read(doc_);
    ASSERT_TRUE(duplicate_layer_for_transform(current()));
    const document_state::reading after = document_state::read(doc_);
    EXPECT_EQ(undo_step_count(doc_), 3u);
    ASSERT_TRUE(perform_undo(false));
    const document_state::reading uncommitted = document_state::read(doc_);
    EXPECT_EQ(uncommitted, scaled) << document_state::first_difference(scaled, uncommitted);
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(perform_undo(false));
    const document_state::reading undone = document_state::read(doc_);
    EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
    EXPECT_EQ(current(), layer_);
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(perform_redo());
    const document_state::reading redone = document_state::read(doc_);
    EXPECT_EQ(redone, after) << document_state::first_difference(after, redone);
}

// What free transform and commit refuse changes nothing, opens no step and records nothing.
TEST_F(LayerTransform, RefusalsChangeNothingAndRecordNothing) {
    struct row {
        const char* name;
        void (*arrange)(canvas* doc);
        const char* text;
    };
    // In this order: the last leaves the layer transformed.
    const row rows[] = {
        {"free transform without a layer", [](canvas* doc) { doc->current_layer = nullptr; },
         "free_transform\n"},
        {"commit without a layer", [](canvas* doc) { doc->current_layer = nullptr; }, "commit_transform\n"},
        {"commit of an ordinary layer", [](canvas*) {}, "commit_transform\n"},
        {"free transform of a transformed layer", [](canvas*) { ASSERT_TRUE(begin_free_transform()); },
         "free_transform\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        r.arrange(doc_);
        discard_undo_lists(doc_);
        const document_state::reading before = document_state::read(doc_);
        const int16_t id = scripts_.compile(r.text);
        const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
        EXPECT_TRUE(scripts_.bytes_of(recorded).empty());
        EXPECT_EQ(undo_step_count(doc_), 0u);
        const document_state::reading after = document_state::read(doc_);
        EXPECT_EQ(after, before) << document_state::first_difference(before, after);
        if (doc_->current_layer == nullptr) doc_->current_layer = layer_;
    }
}

// A played set_transform takes the current layer's origin as its source point and records itself so.
TEST_F(LayerTransform, PlayedSetTransformUsesTheLayerOrigin) {
    ASSERT_TRUE(begin_free_transform());
    const int16_t id = scripts_.compile(
        "set_transform retain_mask 0 interpolation 0 source_x 999.00000 source_y -999.00000 forwards_xx  "
        "1.00000 "
        "forwards_xy  0.00000\nsettransform2 forwards_yx  0.00000 forwards_yy  1.00000 backwards_xx  1.00000 "
        "backwards_xy  0.00000\nsettransform3 backwards_yx  0.00000 backwards_yy  1.00000 dest_x  5.00000 "
        "dest_y  6.00000\n");
    ASSERT_GE(id, 0);
    picture* t = current();
    const Fixed origin_x = t->origin_h * kOne, origin_y = t->origin_v * kOne;
    const int16_t recorded = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
    const layer_transform got = layer_transform_of(current());
    EXPECT_EQ(got.source_x, origin_x);
    EXPECT_EQ(got.source_y, origin_y);
    EXPECT_EQ(got.dest_x, 5 * kOne);
    const std::string printed = scripts_.printed(recorded);
    EXPECT_NE(printed.find("source_x  0.00000 source_y  0.00000"), std::string::npos) << printed;
}

// The text of a played set_transform with the twelve values (the source point first, unused).
std::string set_transform_text(const double v[12]) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "set_transform retain_mask 0 interpolation 0 source_x %.5f source_y %.5f forwards_xx %.5f "
                  "forwards_xy %.5f\nsettransform2 forwards_yx %.5f forwards_yy %.5f backwards_xx %.5f "
                  "backwards_xy %.5f\nsettransform3 backwards_yx %.5f backwards_yy %.5f dest_x %.5f dest_y "
                  "%.5f\n",
                  v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]);
    return text;
}

// A script's transform may hold any 16.16 values: a far destination, a scale to the end of the range, or
// steps that do not invert the matrix. Each plays without its sums wrapping (the sanitizer build stops on
// one), leaves a layer inside the 16-bit plane, and its undo gives back the layer as it was.
TEST_F(LayerTransform, ExtremeScriptTransformsPlayWithoutWrapping) {
    struct row {
        const char* name;
        double values[12];
    };
    const row rows[] = {
        {"far destination", {0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 32767, -32768}},
        {"far the other way", {0, 0, 1, 0, 0, 1, 1, 0, 0, 1, -32768, 32767}},
        {"largest scale", {0, 0, 32767, 0, 0, 32767, 0.00003, 0, 0, 0.00003, 0, 0}},
        {"largest steps back", {0, 0, 1, 0, 0, 1, 32767, -32768, -32768, 32767, 30000, 30000}},
        {"everything at the bottom",
         {0, 0, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768, -32768}},
    };
    ASSERT_TRUE(begin_free_transform());
    const document_state::reading before = document_state::read(doc_);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        const int16_t id = scripts_.compile(set_transform_text(r.values));
        ASSERT_GE(id, 0);
        const size_t steps = undo_step_count(doc_);
        scripts_.play(id);
        picture* t = current();
        ASSERT_TRUE(is_transformed_layer(t));
        EXPECT_LE(t->bounds.left, t->bounds.right);
        EXPECT_LE(t->bounds.top, t->bounds.bottom);
        if (undo_step_count(doc_) > steps) ASSERT_TRUE(perform_undo(false));
        const document_state::reading undone = document_state::read(doc_);
        EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
    }
}

// Points far apart map without wrapping: sums past the 16.16 range stay at its ends.
TEST(LayerTransformPoints, SumsPastTheRangeStayAtItsEnds) {
    constexpr Fixed kMost = INT32_MAX, kLeast = INT32_MIN;
    struct row {
        const char* name;
        layer_transform t;
        FixedPoint in, forward, backward;
    };
    const layer_transform far = translation_transform(kMost, kLeast);
    const row rows[] = {
        {"moved past both ends",
         far,
         {kOne, -kOne},
         {kMost, kLeast},
         {Fixed(int64_t(kOne) - kMost), Fixed(-int64_t(kOne) - kLeast)}},
        {"from the far end", translation_transform(0, 0), {kLeast, kMost}, {kLeast, kMost}, {kLeast, kMost}},
        {"scaled past the end",
         layer_transform{kLeast, 0, kMost, kMost, 0, kOne, kMost, kMost, 0, kOne, kMost, 0},
         {kMost, 0},
         {kMost, 0},
         {kLeast, 0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        FixedPoint p = r.in;
        transform_point_fixed(r.t, &p);
        EXPECT_EQ(p.h, r.forward.h);
        EXPECT_EQ(p.v, r.forward.v);
        p = r.in;
        inverse_transform_point_fixed(r.t, &p);
        EXPECT_EQ(p.h, r.backward.h);
        EXPECT_EQ(p.v, r.backward.v);
    }
    layer_transform singular = far;
    singular.forwards_xx = singular.forwards_yy = kMost;
    singular.forwards_xy = kLeast;
    singular.forwards_yx = kMost;
    EXPECT_TRUE(invert_layer_transform(&singular)) << "a determinant past the range is pinned";
}

// A pyramid's levels halve the picture (rounded up) down to 120 pixels or fewer each way, each pixel the
// mean of four per byte with its low bits rounded; a reduction samples the level the scale walk chooses.
TEST_F(LayerTransform, APyramidHalvesThePictureAndAReductionSamplesItsLevel) {
    auto colour = [](int x, int y) {
        return uint32_t((x * 7 + y) & 0xFF) << 16 | uint32_t((y * 5 + x * 3) & 0xFF) << 8 |
               uint32_t((x ^ y) & 0xFF) | uint32_t((x + y) & 3) << 24;
    };
    picture* source = new_picture(300, 500, 0xFF000000u);
    ASSERT_NE(source, nullptr);
    source->bounds = Rect{0, 0, 300, 500};
    std::vector<uint32_t> row(500);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 500; ++x)
            row[size_t(x)] = colour(x, y);
        slot_database(source->image_plane)->pb_put(int16_t(y), 0, 500, row.data());
    }
    layer_pyramid* pyramid = build_layer_pyramid(source);
    ASSERT_NE(pyramid, nullptr);
    ASSERT_EQ(pyramid->level_count, 4);
    const int16_t sizes[4][2] = {{300, 500}, {150, 250}, {75, 125}, {38, 63}};
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(pyramid->levels[i]->bounds.bottom, sizes[i][0]) << i;
        EXPECT_EQ(pyramid->levels[i]->bounds.right, sizes[i][1]) << i;
    }
    // Level 1 against the mean of each 2 x 2 block, byte by byte.
    auto mean = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t q[4] = {(a >> shift) & 0xFF, (b >> shift) & 0xFF, (c >> shift) & 0xFF,
                                   (d >> shift) & 0xFF};
            const uint32_t quarters = q[0] / 4 + q[1] / 4 + q[2] / 4 + q[3] / 4;
            const uint32_t low = (q[0] & 3) + (q[1] & 3) + (q[2] & 3) + (q[3] & 3);
            out |= (quarters + (((low + 2) >> 2) & 1)) << shift;
        }
        return out;
    };
    int wrong = 0;
    std::vector<uint32_t> level(250);
    for (int y = 0; y < 150; ++y) {
        slot_database(pyramid->levels[1]->image_plane)->pb_get(int16_t(y), 0, 250, level.data());
        for (int x = 0; x < 250; ++x)
            if (level[size_t(x)] != mean(colour(2 * x, 2 * y), colour(2 * x + 1, 2 * y),
                                         colour(2 * x, 2 * y + 1), colour(2 * x + 1, 2 * y + 1)))
                ++wrong;
    }
    EXPECT_EQ(wrong, 0);
    // Four inputs with low bits 3 in a channel: the quarters' sum plus one.
    EXPECT_EQ(mean(0x07070707u, 0x03030303u, 0x03030303u, 0x03030303u), 0x02020202u);

    struct choice {
        double scale;
        int16_t levels, level;
    };
    for (const choice& c : {choice{1.5, 4, 0}, choice{0.3, 4, 1}, choice{0.3, 2, 0}, choice{0.05, 4, 2}}) {
        SCOPED_TRACE(c.scale);
        layer_pyramid counted = *pyramid;
        counted.level_count = c.levels;
        const Fixed f = Fixed(c.scale * kOne);
        layer_transform w = with_inverse(layer_transform{0, 0, f, 0, 0, f, 0, 0, 0, 0, 0, 0});
        const layer_transform before = w;
        EXPECT_EQ(pyramid_level_for(counted, &w), c.level);
        EXPECT_EQ(w.forwards_xx, before.forwards_xx << c.level);
    }
    release_pyramid(pyramid);
    release_picture(source);
}

// A picture placed with the pyramid at a quarter of its size is a transformed layer over the pyramid that
// shows the level the walk chose; commit leaves an ordinary layer and the pyramid goes with the layers.
TEST_F(LayerTransform, APicturePlacedWithThePyramidShowsItsLevel) {
    picture* d = new_picture(40, 48, 0xFF000000u);
    ASSERT_NE(d, nullptr);
    std::vector<uint32_t> row(48);
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 48; ++x)
            row[size_t(x)] = layer_colour(x, y);
        slot_database(d->image_plane)->pb_put(int16_t(y), 0, 48, row.data());
    }
    // A 40 x 48 picture has a single level: the pyramid of a wider one is tested above.
    const layer_transform t = with_inverse(layer_transform{0, 0, kOne / 4, 0, 0, kOne / 4, 0, 0, 0, 0, 0, 0});
    unsigned char path[16] = {};
    path[0] = 5;
    std::memcpy(path + 1, "P.jpg", 5);
    ASSERT_TRUE(place_document(t, d, false, true, path));
    picture* placed = current();
    EXPECT_EQ(placed->transform_mode, 2);
    ASSERT_NE(placed->transform_pyramid, nullptr);
    EXPECT_EQ(transform_source_picture(placed), placed->transform_pyramid->levels[0]);
    // Nearest sampling of level 0 through the quarter scale: canvas pixel (k, j) is source (4k, 4j).
    EXPECT_EQ(pixel_at(3, 2), layer_colour(12, 8) & 0x00FFFFFFu);
    ASSERT_TRUE(duplicate_layer_for_transform(placed));
    EXPECT_EQ(current()->transform_mode, 0);
    EXPECT_EQ(current()->transform_pyramid, nullptr);
}

// A layer mask's value at a canvas point; -1 outside the mask's place.
int mask_value_at(const mask_channel* m, int x, int y) {
    Rect place;
    get_mask_bounds(m, &place);
    if (x < place.left || x >= place.right || y < place.top || y >= place.bottom) return -1;
    uint8_t v = 0;
    slot_database(m->plane)->pb_get_mask_packed(int16_t(y - place.top), int16_t(x - place.left), 1, &v,
                                                false);
    return v;
}

uint8_t mask_pattern(int x, int y) {
    return uint8_t(x * 5 + y * 9);
}

constexpr uint8_t kMaskFill = 180;

// Every value of the mask's place: the pattern moved by (dx, dy) where the old mask lay, the fill elsewhere.
int misplaced_mask_values(const mask_channel* m, const Rect& old_rect, int dx, int dy) {
    Rect place;
    get_mask_bounds(m, &place);
    int wrong = 0;
    for (int y = place.top; y < place.bottom; ++y)
        for (int x = place.left; x < place.right; ++x) {
            const int ox = x - dx, oy = y - dy;
            const bool old =
                ox >= old_rect.left && ox < old_rect.right && oy >= old_rect.top && oy < old_rect.bottom;
            const int want = old ? mask_pattern(ox, oy) : kMaskFill;
            if (mask_value_at(m, x, y) != want && wrong++ < 3)
                ADD_FAILURE() << "mask value at " << x << ", " << y << ": " << mask_value_at(m, x, y);
        }
    return wrong;
}

bool rect_holds(const Rect& outer, const Rect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Scaled by 1.5 and turned by 30 degrees, the committed layer reaches past its mask: the mask keeps every
// value where it lay on the canvas and now covers the whole committed layer, the new part at its fill;
// undo gives the transformed layer back with its mask as it was.
TEST_F(LayerTransform, CommitKeepsTheMaskOverTheSamePicturePixels) {
    const Rect mask_rect{4, 7, 20, 27};
    ASSERT_NO_FATAL_FAILURE(give_patterned_mask(layer_, mask_rect, kMaskFill, mask_pattern));
    discard_undo_lists(doc_);
    ASSERT_TRUE(begin_free_transform());
    const long double a = 30.0L * 3.14159265358979323846L / 180.0L;
    const Fixed c = Fixed(std::lround(1.5L * std::cos(a) * 65536.0L)),
                s = Fixed(std::lround(1.5L * std::sin(a) * 65536.0L));
    ASSERT_TRUE(apply_layer_transform(about_corner(c, -s, s, c, 14 * kOne, 3 * kOne), false, 0));
    picture* transformed = current();
    ASSERT_TRUE(duplicate_layer_for_transform(transformed));
    picture* done = current();
    ASSERT_NE(done->layer_mask, nullptr);
    Rect place;
    get_mask_bounds(done->layer_mask, &place);
    EXPECT_FALSE(rect_holds(mask_rect, done->bounds)) << "the committed layer reaches past the old mask";
    EXPECT_TRUE(rect_holds(place, done->bounds));
    EXPECT_EQ(misplaced_mask_values(done->layer_mask, mask_rect, 0, 0), 0);
    const Rect& fitted = done->layer_mask->layer_bounds;
    EXPECT_EQ(std::memcmp(&fitted, &done->bounds, sizeof fitted), 0);
    ASSERT_TRUE(perform_undo(false));
    ASSERT_EQ(current(), transformed);
    get_mask_bounds(transformed->layer_mask, &place);
    EXPECT_EQ(std::memcmp(&place, &mask_rect, sizeof place), 0);
    EXPECT_EQ(misplaced_mask_values(transformed->layer_mask, mask_rect, 0, 0), 0);
}

// A transform that only moves the layer takes its mask along on commit, the mask's plane still reaching
// over the document.
TEST_F(LayerTransform, CommitOfAMoveTakesTheMaskAlong) {
    ASSERT_NO_FATAL_FAILURE(give_patterned_mask(layer_, kLayerRect, kMaskFill, mask_pattern));
    ASSERT_TRUE(begin_free_transform());
    ASSERT_TRUE(apply_layer_transform(
        about_corner(kOne, 0, 0, kOne, (kLayerRect.left + 3) * kOne, (kLayerRect.top + 2) * kOne), false, 0));
    ASSERT_TRUE(duplicate_layer_for_transform(current()));
    picture* done = current();
    const Rect moved{int16_t(kLayerRect.top + 2), int16_t(kLayerRect.left + 3),
                     int16_t(kLayerRect.bottom + 2), int16_t(kLayerRect.right + 3)};
    EXPECT_EQ(std::memcmp(&done->bounds, &moved, sizeof moved), 0);
    Rect place;
    get_mask_bounds(done->layer_mask, &place);
    EXPECT_TRUE(rect_holds(place, Rect{0, 0, kHeight, kWidth}));
    EXPECT_EQ(misplaced_mask_values(done->layer_mask, kLayerRect, 3, 2), 0);
}

// Duplicate Layer on a transformed layer gives a transformed layer over the same source with the same
// transform and preview; transformed further, it leaves the original as it was; undo takes the copy's
// transform back, its commit leaves the original transformed, and undoing everything gives the document
// back.
TEST_F(LayerTransform, ADuplicateOfATransformedLayerIsTransformedOnItsOwn) {
    ASSERT_TRUE(begin_free_transform());
    ASSERT_TRUE(apply_layer_transform(about_corner(2 * kOne, 0, 0, kOne, 3 * kOne, 7 * kOne), false, 0));
    picture* original = current();
    picture* source = original->transform_source;
    const int16_t uses = source->use_count;
    const document_state::reading before = document_state::read(doc_);
    const std::vector<uint32_t> shown = document_state::layer_pixels_of(original);
    const layer_transform scaled = layer_transform_of(original);
    duplicate_layers_command(doc_);
    picture* copy = current();
    ASSERT_NE(copy, original);
    EXPECT_TRUE(is_transformed_layer(copy));
    EXPECT_EQ(copy->transform_source, source);
    EXPECT_EQ(source->use_count, uses + 1);
    EXPECT_EQ(std::memcmp(copy->transform, original->transform, sizeof copy->transform), 0);
    EXPECT_EQ(document_state::layer_pixels_of(copy), shown);

    const layer_transform quarter = about_corner(0, -kOne, kOne, 0, 30 * kOne, 4 * kOne);
    ASSERT_TRUE(apply_layer_transform(quarter, false, 0));
    EXPECT_EQ(std::memcmp(&original->transform, &scaled, sizeof scaled), 0);
    EXPECT_EQ(document_state::layer_pixels_of(original), shown);
    EXPECT_NE(document_state::layer_pixels_of(copy), shown);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(std::memcmp(copy->transform, original->transform, sizeof copy->transform), 0);
    EXPECT_EQ(document_state::layer_pixels_of(copy), shown);

    ASSERT_TRUE(duplicate_layer_for_transform(copy));
    EXPECT_EQ(current()->transform_mode, 0);
    EXPECT_TRUE(is_transformed_layer(original));
    EXPECT_EQ(original->transform_source, source);
    ASSERT_TRUE(perform_undo(false)); // the commit
    ASSERT_TRUE(perform_undo(false)); // the duplicate
    const document_state::reading undone = document_state::read(doc_);
    EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
    EXPECT_EQ(current(), original);
}

// A duplicate of a layer placed with the pyramid shares the pyramid, one more reference on it; the copy's
// commit drops that reference and leaves the original over the pyramid.
TEST_F(LayerTransform, ADuplicateOfAPyramidLayerSharesThePyramid) {
    picture* d = new_picture(40, 48, 0xFF000000u);
    ASSERT_NE(d, nullptr);
    const layer_transform t = with_inverse(layer_transform{0, 0, kOne / 2, 0, 0, kOne / 2, 0, 0, 0, 0, 0, 0});
    unsigned char path[16] = {5, 'P', '.', 'j', 'p', 'g'};
    ASSERT_TRUE(place_document(t, d, false, true, path));
    picture* placed = current();
    layer_pyramid* pyramid = placed->transform_pyramid;
    ASSERT_NE(pyramid, nullptr);
    duplicate_layers_command(doc_);
    picture* copy = current();
    ASSERT_NE(copy, placed);
    EXPECT_EQ(copy->transform_mode, 2);
    EXPECT_EQ(copy->transform_pyramid, pyramid);
    EXPECT_EQ(pyramid->reference_count, 2);
    ASSERT_TRUE(duplicate_layer_for_transform(copy));
    discard_undo_lists(doc_);
    EXPECT_EQ(pyramid->reference_count, 1);
    EXPECT_EQ(placed->transform_mode, 2);
}

// Moving a transformed layer moves where its transform puts the source: rendering it again shows it where
// it was moved to, not where it was.
TEST_F(LayerTransform, AMovedTransformedLayerRendersWhereItWasMoved) {
    ASSERT_TRUE(begin_free_transform());
    ASSERT_TRUE(apply_layer_transform(about_corner(2 * kOne, 0, 0, kOne, 3 * kOne, 7 * kOne), false, 0));
    picture* l = current();
    offset_layer_tree(l, 4, -3);
    const Rect moved = l->bounds;
    const std::vector<uint32_t> shown = document_state::layer_pixels_of(l);
    rerender_transformed_layer(l);
    EXPECT_EQ(std::memcmp(&l->bounds, &moved, sizeof moved), 0);
    EXPECT_EQ(document_state::layer_pixels_of(l), shown);
}

} // namespace layer_transform_test
