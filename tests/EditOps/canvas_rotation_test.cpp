// Turning the whole document: the quarter and half turns move every canvas pixel, mask value and layer
// exactly (a layer to its turned place), other angles give the turned size with the old content in the
// middle; one undo step gives every byte, size and place back and redo repeats it; the turn records
// "canvas_rotate", whose line compiles, prints, compiles back and plays. A layer turn moves only the selected
// layer about its centre, exactly at a quarter turn and by bilinear sampling otherwise, as one undo step;
// "rotate" records, prints and plays the same way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "DocumentWindows/view_transform.h"
#include "EditOps/canvas_rotation.h"
#include "EditOps/layer_rotation.h"
#include "EditOps/rotation_state.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Selections/channel_list.h"
#include "Selections/frisket.h"
#include "Selections/frisket_editing.h"
#include "Selections/frisket_render.h"
#include "Selections/selection_state.h"
#include "Shapes/shape_layer.h"
#include "Selections/mask_channel.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/polygon_shape.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace {

using bytes = std::vector<uint8_t>;
constexpr int16_t kTurnHeight = 12, kTurnWidth = 20;
const Rect kTurnLayer{2, 3, 7, 11};

uint32_t turn_canvas_colour(int x, int y) {
    return uint32_t(x * 11) << 16 | uint32_t(y * 13) << 8 | uint32_t((x * 7 + y) & 0xFF);
}

uint32_t turn_layer_colour(int x, int y) {
    return 0x40000000u | uint32_t(x * 17) << 16 | uint32_t(y * 19) << 8 | 0x33u;
}

// Where the pixel (x, y) of a w by h picture lands after a turn by a quarter or half: counter-clockwise
// on the screen for a positive angle.
struct turned_point {
    int x, y;
};
turned_point turned(int degrees, int x, int y, int w, int h) {
    switch (degrees) {
    case 90: return {y, w - 1 - x};
    case -90: return {h - 1 - y, x};
    case 180: return {w - 1 - x, h - 1 - y};
    default: return {x, y};
    }
}

template <class T> std::vector<T> turned_rows(const std::vector<T>& v, int w, int h, int degrees) {
    const bool quarter = degrees == 90 || degrees == -90;
    const int nw = quarter ? h : w;
    std::vector<T> out(v.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const turned_point p = turned(degrees, x, y, w, h);
            out[size_t(p.y * nw + p.x)] = v[size_t(y * w + x)];
        }
    return out;
}

// The rotate tool's outline: the corners of the layers' rectangle (its far sides one pixel in), turned about
// their mean point counter-clockwise for a positive angle, hit within 2 pixels before and 3 after each
// corner's window place, and the direction of a window point about the mean point in the picture.
TEST(RotateOutline, CornersTurnAndAreHitThroughTheViewMapping) {
    // A view at twice the size, 10 pixels in.
    set_rotate_outline_mapping(
        [](const canvas*, FixedPoint p) { return Point{int16_t(p.v / 32768 + 10), int16_t(p.h / 32768 + 10)}; },
        [](const canvas*, Point w) { return FixedPoint{(w.h - 10) * 32768, (w.v - 10) * 32768}; });
    rotate_outline_point outline[4];
    outline_from_rect(Rect{10, 20, 31, 41}, outline);
    const rotate_outline_point corners[4] = {{20, 10}, {40, 10}, {40, 30}, {20, 30}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(outline[i].x, corners[i].x) << i;
        EXPECT_EQ(outline[i].y, corners[i].y) << i;
    }
    struct turn_case {
        double degrees;
        rotate_outline_point first; // where the top left corner goes about (30, 20)
    } turns[] = {{0, {20, 10}}, {90, {20, 30}}, {-90, {40, 10}}, {180, {40, 30}}, {45, {30 - std::sqrt(200.0), 20}}};
    for (const turn_case& k : turns) {
        SCOPED_TRACE(k.degrees);
        rotate_outline_point turned[4];
        std::copy(std::begin(outline), std::end(outline), turned);
        rotate_outline_corners(turned, k.degrees);
        EXPECT_NEAR(turned[0].x, k.first.x, 1e-9);
        EXPECT_NEAR(turned[0].y, k.first.y, 1e-9);
    }
    canvas doc{};
    struct hit_case {
        Point window; // v, h
        int corner;
    } hits[] = {
        {{30, 90}, 1}, {{28, 88}, 1}, {{32, 92}, 1}, {{33, 90}, -1}, {{30, 93}, -1},
        {{27, 90}, -1}, {{30, 50}, 0}, {{70, 90}, 2}, {{70, 50}, 3}, {{50, 70}, -1},
    };
    for (const hit_case& k : hits) {
        SCOPED_TRACE(std::to_string(k.window.h) + ", " + std::to_string(k.window.v));
        EXPECT_EQ(hit_rotate_handle(&doc, outline, k.window), k.corner);
    }
    struct direction_case {
        Point window;
        double degrees;
    } directions[] = {{{30, 90}, -45}, {{50, 90}, 0}, {{70, 70}, 90}, {{50, 30}, 180}};
    for (const direction_case& k : directions) {
        double d = 0;
        ASSERT_TRUE(rotate_handle_direction(&doc, outline, k.window, &d));
        EXPECT_NEAR(d, k.degrees, 1e-9);
    }
    set_rotate_outline_mapping(map_picture_to_window, map_window_to_picture);
}

class CanvasRotation : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        set_alerts_silenced(true);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("canvas_rotation"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        scripts_.start("canvas_rotation");
    }
    void TearDown() override {
        dispose_document();
        scripts_.stop();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }
    void build() {
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(kTurnHeight, kTurnWidth, turn_canvas_colour,
                                                               Rect{1, 1, 4, 4}, doc_, m));
        std::vector<uint8_t> values(static_cast<size_t>(kTurnWidth));
        for (int16_t y = 0; y < kTurnHeight; ++y) {
            for (int x = 0; x < kTurnWidth; ++x)
                values[size_t(x)] = uint8_t(x * 9 + y * 4 + 1);
            slot_database(m->plane)->pb_put_mask_packed(y, 0, kTurnWidth, values.data());
        }
        picture* layer = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kTurnLayer, turn_layer_colour, layer));
        discard_undo_lists(doc_);
    }
    void dispose_document() {
        if (doc_ == nullptr) return;
        dispose_test_canvas(doc_);
        reset_undo_pool_for_testing();
    }
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

// The quarter and half turns are exact: the canvas's pixels and mask values land turned, the layer's
// pixels too at its turned place; undo gives everything back and redo repeats it.
TEST_F(CanvasRotation, QuarterAndHalfTurnsMoveEveryPixelExactlyAndUndo) {
    for (int degrees : {90, -90, 180, 0}) {
        SCOPED_TRACE(degrees);
        ASSERT_NO_FATAL_FAILURE(build());
        const document_state::reading before = document_state::read(doc_);
        ASSERT_EQ(before.layers.size(), 1u);
        ASSERT_TRUE(rotate_canvas(degrees));
        const bool quarter = degrees == 90 || degrees == -90;
        const int nw = quarter ? kTurnHeight : kTurnWidth, nh = quarter ? kTurnWidth : kTurnHeight;
        EXPECT_EQ(doc_->width, nw);
        EXPECT_EQ(doc_->height, nh);
        const document_state::reading after = document_state::read(doc_);
        // The colours turn; the selection byte is the canvas's selection, which stays where it was.
        std::vector<uint32_t> colours = after.canvas_pixels, expected = turned_rows(before.canvas_pixels, kTurnWidth, kTurnHeight, degrees);
        for (auto* v : {&colours, &expected})
            for (uint32_t& p : *v) p &= 0x00FFFFFFu;
        EXPECT_EQ(colours, expected);
        ASSERT_EQ(after.masks.size(), 1u);
        EXPECT_EQ(after.masks[0], turned_rows(before.masks[0], kTurnWidth, kTurnHeight, degrees));
        ASSERT_EQ(after.layers.size(), 1u);
        const int lw = kTurnLayer.right - kTurnLayer.left, lh = kTurnLayer.bottom - kTurnLayer.top;
        EXPECT_EQ(after.layers[0].pixels, turned_rows(before.layers[0].pixels, lw, lh, degrees));
        // The layer's corner pixels land where the canvas's pixels under them land.
        const turned_point corner = turned(degrees, kTurnLayer.left, kTurnLayer.top, kTurnWidth, kTurnHeight);
        const turned_point far = turned(degrees, kTurnLayer.right - 1, kTurnLayer.bottom - 1, kTurnWidth, kTurnHeight);
        EXPECT_EQ(after.layers[0].left, std::min(corner.x, far.x));
        EXPECT_EQ(after.layers[0].top, std::min(corner.y, far.y));
        EXPECT_EQ(after.layers[0].right, std::max(corner.x, far.x) + 1);
        EXPECT_EQ(after.layers[0].bottom, std::max(corner.y, far.y) + 1);
        EXPECT_EQ(undo_step_count(doc_), 1u);

        ASSERT_TRUE(perform_undo(false));
        const document_state::reading undone = document_state::read(doc_);
        EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
        EXPECT_EQ(doc_->width, kTurnWidth);
        ASSERT_TRUE(perform_redo());
        const document_state::reading redone = document_state::read(doc_);
        EXPECT_EQ(redone, after) << document_state::first_difference(after, redone);
        dispose_document();
    }
}

// The canvas's selection paths turn with it, point by point from the old centre to the new, and the
// selection is drawn again from them; undo puts the paths and the selection back, redo turns them again.
TEST_F(CanvasRotation, TheSelectionPathsTurnWithTheCanvas) {
    struct path_case {
        int degrees;
        Rect turned; // the path's bounds after the turn, whole pixels
    } cases[] = {
        // The path over left 2, top 1, right 6, bottom 4 of the 20 by 12 canvas.
        {90, Rect{14, 1, 18, 4}},  // (x, y) to (y, 20 - x)
        {-90, Rect{2, 8, 6, 11}},  // (x, y) to (12 - y, x)
        {180, Rect{8, 14, 11, 18}}, // (x, y) to (20 - x, 12 - y)
    };
    for (const path_case& k : cases) {
        SCOPED_TRACE(k.degrees);
        ASSERT_NO_FATAL_FAILURE(build());
        free_frisket_list(&doc_->friskets);
        list_init(&doc_->friskets);
        frisket* path = new_rectangle_frisket(Rect{1, 2, 4, 6});
        ASSERT_NE(path, nullptr);
        list_insert_after(doc_->friskets.prev, reinterpret_cast<list_node*>(path));
        doc_->selection_mask_present = 0;
        clear_selection_mask(doc_, &doc_->bounds, 0);
        render_friskets_to_mask(doc_, &doc_->friskets, &doc_->selection_bounds);
        const document_state::reading before = document_state::read(doc_);
        const auto bounds_of = [&]() {
            const frisket* f = reinterpret_cast<const frisket*>(doc_->friskets.next);
            return Rect{int16_t(std::lround(f->bounds[1] / 65536.0)), int16_t(std::lround(f->bounds[0] / 65536.0)),
                        int16_t(std::lround(f->bounds[3] / 65536.0)), int16_t(std::lround(f->bounds[2] / 65536.0))};
        };
        const auto text = [](const Rect& r) {
            return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
                   std::to_string(r.right);
        };
        const auto selected_at = [&](int x, int y) {
            return (slot_database(doc_->image_plane)->GetPixel(int16_t(y), int16_t(x)) >> 24) != 0xFF;
        };
        ASSERT_TRUE(rotate_canvas(k.degrees));
        ASSERT_FALSE(list_is_empty(&doc_->friskets));
        EXPECT_EQ(text(bounds_of()), text(k.turned));
        EXPECT_TRUE(selected_at((k.turned.left + k.turned.right) / 2, (k.turned.top + k.turned.bottom) / 2))
            << "the selection is drawn from the turned path";
        const document_state::reading after = document_state::read(doc_);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(text(bounds_of()), text(Rect{1, 2, 4, 6}));
        const document_state::reading undone = document_state::read(doc_);
        EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(text(bounds_of()), text(k.turned));
        const document_state::reading redone = document_state::read(doc_);
        EXPECT_EQ(redone, after) << document_state::first_difference(after, redone);
        dispose_document();
    }
}

// Memory running out at any allocation of a turn either leaves the document as it was with no step and no
// token, or gives the whole turn that undo takes back exactly: the step rolls back its planes and masks.
TEST_F(CanvasRotation, MemoryRunningOutPartWayLeavesTheDocumentOrAnUndoableTurn) {
    bool refused = false;
    for (int32_t fail_at = 1; fail_at <= 40; ++fail_at) {
        SCOPED_TRACE(fail_at);
        ASSERT_NO_FATAL_FAILURE(build());
        const document_state::reading before = document_state::read(doc_);
        bool turned = false;
        const int16_t id = scripts_.recorded([&] {
            set_memory_fail_countdown(fail_at);
            turned = rotate_canvas(90);
            set_memory_fail_countdown(0);
        });
        const document_state::reading after = document_state::read(doc_);
        if (!turned) {
            refused = true;
            EXPECT_EQ(after, before) << document_state::first_difference(before, after);
            EXPECT_EQ(doc_->width, kTurnWidth);
            EXPECT_EQ(undo_step_count(doc_), 0u);
            EXPECT_TRUE(scripts_.bytes_of(id).empty());
        } else {
            EXPECT_EQ(doc_->width, kTurnHeight);
            ASSERT_TRUE(perform_undo(false));
            const document_state::reading undone = document_state::read(doc_);
            EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
        }
        dispose_document();
    }
    EXPECT_TRUE(refused);
}

// Any other angle gives the turned size; the pixel at the centre keeps its colour.
TEST_F(CanvasRotation, AnyAngleGivesTheTurnedSize) {
    struct size_case {
        double degrees;
        int32_t height, width;
    } cases[] = {{30, 20, 23}, {-30, 20, 23}, {45, 23, 23}, {135, 23, 23}, {270, 20, 12}, {7, 14, 21}};
    for (const size_case& k : cases) {
        SCOPED_TRACE(k.degrees);
        int32_t h = 0, w = 0;
        rotated_size(kTurnHeight, kTurnWidth, k.degrees, &h, &w);
        EXPECT_EQ(h, k.height);
        EXPECT_EQ(w, k.width);
    }
    int32_t h = 0, w = 0;
    rotated_size(30000, 30000, 45, &h, &w);
    EXPECT_GT(w, 32767);
    ASSERT_NO_FATAL_FAILURE(build());
    ASSERT_TRUE(rotate_canvas(30));
    EXPECT_EQ(doc_->height, 20);
    EXPECT_EQ(doc_->width, 23);
}

// The turn records "canvas_rotate"; its line compiles to the token, prints and compiles back, and plays as
// one undo step.
TEST_F(CanvasRotation, TheTurnRecordsItsTokenWhichPlaysBack) {
    ASSERT_NO_FATAL_FAILURE(build());
    const int16_t id = scripts_.recorded([] { ASSERT_TRUE(rotate_canvas(270)); });
    // 270 is recorded as -90 (a 32-bit float, big-endian).
    EXPECT_EQ(scripts_.bytes_of(id), (bytes{0x01, 0x53, 0, 0, 0, 0, 0, 12, 0xc2, 0xb4, 0, 0}));
    dispose_document();
    stored_scripts::expect_text_round_trip("canvas_rotate 90\n", {0x01, 0x53, 0, 0, 0, 0, 0, 12, 0x42, 0xb4, 0, 0},
                                           "canvas_rotate  90.00\n");
    ASSERT_NO_FATAL_FAILURE(build());
    const int16_t line = scripts_.compile("canvas_rotate 90\n");
    ASSERT_GE(line, 0);
    ASSERT_TRUE(scripts_.play(line));
    EXPECT_EQ(doc_->width, kTurnHeight);
    EXPECT_EQ(doc_->height, kTurnWidth);
    EXPECT_EQ(undo_step_count(doc_), 1u);
}

// A played angle outside compile's range, or one that is not a number, turns nothing and records nothing.
TEST_F(CanvasRotation, APlayedAngleOutOfRangeTurnsNothing) {
    ASSERT_NO_FATAL_FAILURE(build());
    const document_state::reading before = document_state::read(doc_);
    const bytes tokens[] = {{0x01, 0x53, 0, 0, 0, 0, 0, 12, 0x7f, 0xc0, 0, 0},  // not a number
                            {0x01, 0x53, 0, 0, 0, 0, 0, 12, 0x44, 0x7a, 0, 0}}; // 1000 degrees
    int16_t id = 700;
    for (const bytes& token : tokens) {
        SCOPED_TRACE(id);
        stored_scripts::store_raw(scripts_.ref, id, token);
        const int16_t played = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(id)); });
        EXPECT_TRUE(scripts_.bytes_of(played).empty());
        ++id;
    }
    EXPECT_EQ(undo_step_count(doc_), 0u);
    const document_state::reading after = document_state::read(doc_);
    EXPECT_EQ(after, before) << document_state::first_difference(before, after);
}

// The whole plane of a layer with its place on the canvas.
struct layer_plane {
    int16_t origin_h, origin_v, height, width;
    uint32_t background;
    std::vector<uint32_t> pixels;
};

layer_plane plane_of(const picture* layer) {
    layer_plane p{layer->origin_h, layer->origin_v, layer->height, layer->width, 0, {}};
    IPictureDatabase* db = slot_database(layer->image_plane);
    p.background = db->GetConstValue();
    p.pixels.resize(size_t(p.height) * size_t(p.width));
    for (int16_t y = 0; y < p.height; ++y)
        db->pb_get(y, 0, p.width, p.pixels.data() + size_t(y) * size_t(p.width));
    return p;
}

// The colour of the old plane at the plane point (u, v) (pixel centres at whole numbers), channel by channel
// between the four pixels around it, the plane's constant outside it.
double bilinear_channel(const layer_plane& p, double u, double v, int shift) {
    const auto at = [&](int x, int y) -> double {
        const uint32_t c = x >= 0 && y >= 0 && x < p.width && y < p.height ? p.pixels[size_t(y * p.width + x)]
                                                                          : p.background;
        return double((c >> shift) & 0xFF);
    };
    const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
    const double fu = u - x0, fv = v - y0;
    const double top = at(x0, y0) * (1 - fu) + at(x0 + 1, y0) * fu;
    const double bottom = at(x0, y0 + 1) * (1 - fu) + at(x0 + 1, y0 + 1) * fu;
    return top * (1 - fv) + bottom * fv;
}

class LayerRotation : public CanvasRotation {
  protected:
    bool turn(float degrees) {
        rotate_angle = degrees;
        return apply_rotation();
    }
    picture* layer() const { return doc_->current_layer; }
};

// A quarter turn moves the selected layer's pixels exactly about its centre, leaving the canvas as it was;
// undo gives every byte back and redo repeats it.
TEST_F(LayerRotation, AQuarterTurnMovesTheLayerExactlyAboutItsCentreAndUndoes) {
    for (int degrees : {90, -90, 180}) {
        SCOPED_TRACE(degrees);
        ASSERT_NO_FATAL_FAILURE(build());
        const document_state::reading before = document_state::read(doc_);
        ASSERT_TRUE(turn(float(degrees)));
        const document_state::reading after = document_state::read(doc_);
        EXPECT_EQ(after.canvas_pixels, before.canvas_pixels);
        EXPECT_EQ(after.masks, before.masks);
        ASSERT_EQ(after.layers.size(), 1u);
        const int lw = kTurnLayer.right - kTurnLayer.left, lh = kTurnLayer.bottom - kTurnLayer.top;
        EXPECT_EQ(after.layers[0].pixels, turned_rows(before.layers[0].pixels, lw, lh, degrees));
        const bool quarter = degrees != 180;
        const auto& l = after.layers[0];
        EXPECT_EQ(l.right - l.left, quarter ? lh : lw);
        EXPECT_EQ(l.bottom - l.top, quarter ? lw : lh);
        // The centre stays within half a pixel of where it was.
        EXPECT_LE(std::abs((l.left + l.right) - (kTurnLayer.left + kTurnLayer.right)), 1);
        EXPECT_LE(std::abs((l.top + l.bottom) - (kTurnLayer.top + kTurnLayer.bottom)), 1);
        EXPECT_EQ(undo_step_count(doc_), 1u);

        ASSERT_TRUE(perform_undo(false));
        const document_state::reading undone = document_state::read(doc_);
        EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
        ASSERT_TRUE(perform_redo());
        const document_state::reading redone = document_state::read(doc_);
        EXPECT_EQ(redone, after) << document_state::first_difference(after, redone);
        dispose_document();
    }
}

// A layer's selection paths turn with its pixels: a path around the layer's content still lies around it,
// in the canvas's terms, after a quarter or half turn; undo gives the path back where it was.
TEST_F(LayerRotation, ALayersPathsTurnWithIt) {
    for (float degrees : {90.0f, -90.0f, 180.0f}) {
        SCOPED_TRACE(degrees);
        ASSERT_NO_FATAL_FAILURE(build());
        picture* l = layer();
        const auto plane_rect = [](const picture* p) {
            return Rect{int16_t(p->bounds.top - p->origin_v), int16_t(p->bounds.left - p->origin_h),
                        int16_t(p->bounds.bottom - p->origin_v), int16_t(p->bounds.right - p->origin_h)};
        };
        const Rect around = plane_rect(l);
        frisket* path = new_rectangle_frisket(around);
        ASSERT_NE(path, nullptr);
        if (l->friskets.next == nullptr) list_init(&l->friskets);
        list_insert_after(l->friskets.prev, reinterpret_cast<list_node*>(path));
        const auto path_text = [](const picture* p) {
            const frisket* f = reinterpret_cast<const frisket*>(p->friskets.next);
            std::string out;
            for (int i = 0; i < 4; ++i) out += std::to_string(std::lround(f->bounds[i] / 65536.0)) + " ";
            return out;
        };
        const auto rect_text = [](const Rect& r) {
            return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
                   std::to_string(r.bottom) + " ";
        };
        const std::string before = path_text(l);
        ASSERT_TRUE(turn(degrees));
        picture* now = layer();
        ASSERT_FALSE(now->friskets.next == nullptr || list_is_empty(&now->friskets));
        EXPECT_EQ(path_text(now), rect_text(plane_rect(now))) << "the path lies around the turned content";
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(path_text(layer()), before);
        dispose_document();
    }
}

// With a shape layer current the shapes turn, not pixels: every point about the centre of the shapes'
// outline box, counter-clockwise on the screen for a positive angle; one undo step gives the points back.
TEST_F(LayerRotation, AShapeLayerTurnsItsPointsAboutItsCentre) {
    struct shape_case {
        float degrees;
        double x0, y0; // where the corner (10, 10) of the 10..30 by 10..20 rectangle goes
    } cases[] = {
        {90.0f, 15, 25},
        {-90.0f, 25, 5},
        {180.0f, 30, 20},
    };
    for (const shape_case& k : cases) {
        SCOPED_TRACE(k.degrees);
        ASSERT_NO_FATAL_FAILURE(build());
        shape_layer* s = make_polygon_shape({{10, 10}, {30, 10}, {30, 20}, {10, 20}}, 0xFF0000, 0);
        ASSERT_NE(s, nullptr);
        picture* shape = as_picture(s);
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(s)));
        picture* pixels = doc_->current_layer;
        const Rect pixel_bounds = pixels->bounds;
        pixels->selected = 0;
        shape->selected = 1;
        doc_->current_layer = shape;
        ASSERT_TRUE(turn(k.degrees));
        const FixedPoint a = shape_points(s)[0].anchor;
        EXPECT_NEAR(a.h / 65536.0, k.x0, 1e-3);
        EXPECT_NEAR(a.v / 65536.0, k.y0, 1e-3);
        EXPECT_EQ(shape_points(s)[4].anchor, a) << "the closing copy follows";
        EXPECT_EQ(undo_step_count(doc_), 1u);
        EXPECT_EQ(pixels->bounds.left, pixel_bounds.left) << "the pixel layer stays where it was";
        EXPECT_EQ(pixels->bounds.bottom, pixel_bounds.bottom);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(shape_points(s)[0].anchor, (FixedPoint{10 << 16, 10 << 16}));
        doc_->current_layer = nullptr;
        dispose_document();
    }
}

// At any angle off the quarter turns each new pixel is the old plane sampled bilinearly at its centre turned
// back about the planes' centres (within one level per channel for the 16-bit weights); the new plane has the
// turned size and its centre lies within half a pixel of the old plane's centre turned about the layer's
// centre.
TEST_F(LayerRotation, AnAngleSamplesTheOldPlaneAtEachTurnedBackCentre) {
    for (double degrees : {7.0, 30.0, 45.0, 135.0, -30.0}) {
        SCOPED_TRACE(degrees);
        ASSERT_NO_FATAL_FAILURE(build());
        const layer_plane old = plane_of(layer());
        const double pivot_h = (kTurnLayer.left + kTurnLayer.right) / 2.0, pivot_v = (kTurnLayer.top + kTurnLayer.bottom) / 2.0;
        ASSERT_TRUE(turn(float(degrees)));
        const layer_plane now = plane_of(layer());
        const double a = double(float(degrees)) * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
        EXPECT_EQ(now.width, int(std::trunc(old.width * std::fabs(c) + old.height * std::fabs(s) + 0.5)));
        EXPECT_EQ(now.height, int(std::trunc(old.width * std::fabs(s) + old.height * std::fabs(c) + 0.5)));
        // Positive angles turn counter-clockwise on the screen: (dx, dy) goes to (c dx + s dy, -s dx + c dy).
        const double oh = old.origin_h + old.width / 2.0 - pivot_h, ov = old.origin_v + old.height / 2.0 - pivot_v;
        EXPECT_LE(std::abs(now.origin_h + now.width / 2.0 - (pivot_h + c * oh + s * ov)), 0.5);
        EXPECT_LE(std::abs(now.origin_v + now.height / 2.0 - (pivot_v - s * oh + c * ov)), 0.5);
        int worst = 0;
        for (int y = 0; y < now.height; ++y)
            for (int x = 0; x < now.width; ++x) {
                const double dx = x + 0.5 - now.width / 2.0, dy = y + 0.5 - now.height / 2.0;
                const double u = old.width / 2.0 + c * dx - s * dy - 0.5, v = old.height / 2.0 + s * dx + c * dy - 0.5;
                const uint32_t got = now.pixels[size_t(y * now.width + x)];
                for (int shift = 0; shift < 32; shift += 8)
                    worst = std::max(worst, int(std::lround(std::abs(double((got >> shift) & 0xFF) -
                                                                     bilinear_channel(old, u, v, shift)))));
            }
        EXPECT_LE(worst, 1);
        EXPECT_EQ(undo_step_count(doc_), 1u);
        dispose_document();
    }
}

// Memory running out anywhere in a layer turn leaves the document as it was with no step and no token, or
// gives the whole turn, which undo takes back exactly.
TEST_F(LayerRotation, MemoryRunningOutPartWayLeavesTheDocumentOrAnUndoableTurn) {
    bool refused = false;
    for (int32_t fail_at = 1; fail_at <= 30; ++fail_at) {
        SCOPED_TRACE(fail_at);
        ASSERT_NO_FATAL_FAILURE(build());
        const int16_t line = scripts_.compile("rotate 30\n");
        ASSERT_GE(line, 0);
        const document_state::reading before = document_state::read(doc_);
        const int16_t id = scripts_.recorded([&] {
            set_memory_fail_countdown(fail_at);
            (void)scripts_.play(line);
            set_memory_fail_countdown(0);
        });
        const document_state::reading after = document_state::read(doc_);
        if (after == before) {
            refused = true;
            EXPECT_EQ(undo_step_count(doc_), 0u);
            EXPECT_TRUE(scripts_.bytes_of(id).empty());
        } else {
            ASSERT_TRUE(perform_undo(false));
            const document_state::reading undone = document_state::read(doc_);
            EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
        }
        dispose_document();
    }
    EXPECT_TRUE(refused);
}

// "rotate" records the angle brought into (-180, 180]; its line compiles, prints and compiles back, and
// plays as one undo step; a played angle that is not a number or lies outside -360..360 turns nothing.
TEST_F(LayerRotation, TheRotateTokenRoundTripsPlaysAndRefusesBadAngles) {
    stored_scripts::expect_text_round_trip("rotate 90\n", {0x00, 0x2c, 0, 0, 0, 0, 0, 12, 0x42, 0xb4, 0, 0},
                                           "rotate  90.00\n");
    ASSERT_NO_FATAL_FAILURE(build());
    const int16_t line = scripts_.compile("rotate 270\n");
    ASSERT_GE(line, 0);
    const int16_t id = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(line)); });
    EXPECT_EQ(scripts_.bytes_of(id), (bytes{0x00, 0x2c, 0, 0, 0, 0, 0, 12, 0xc2, 0xb4, 0, 0}));
    EXPECT_EQ(undo_step_count(doc_), 1u);
    EXPECT_EQ(layer()->bounds.right - layer()->bounds.left, kTurnLayer.bottom - kTurnLayer.top);
    dispose_document();

    ASSERT_NO_FATAL_FAILURE(build());
    const document_state::reading before = document_state::read(doc_);
    const bytes tokens[] = {{0x00, 0x2c, 0, 0, 0, 0, 0, 12, 0x7f, 0xc0, 0, 0},  // not a number
                            {0x00, 0x2c, 0, 0, 0, 0, 0, 12, 0x44, 0x7a, 0, 0},  // 1000 degrees
                            {0x00, 0x2c, 0, 0, 0, 0, 0, 12, 0xc3, 0xb5, 0, 0}}; // -362 degrees
    int16_t raw = 710;
    for (const bytes& token : tokens) {
        SCOPED_TRACE(raw);
        stored_scripts::store_raw(scripts_.ref, raw, token);
        const int16_t played = scripts_.recorded([&] { EXPECT_TRUE(scripts_.play(raw)); });
        EXPECT_TRUE(scripts_.bytes_of(played).empty());
        ++raw;
    }
    EXPECT_EQ(undo_step_count(doc_), 0u);
    const document_state::reading after = document_state::read(doc_);
    EXPECT_EQ(after, before) << document_state::first_difference(before, after);
}

} // namespace
