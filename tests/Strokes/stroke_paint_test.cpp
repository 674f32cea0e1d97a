// Strokes painted through the stroke driver from pen samples onto a layered document: coverage against a
// round dab swept along the path, opacity, pressure driving size, the well running dry, clone strokes
// under every clone type, undo restoring every pixel, and a recorded stroke played back to the same
// pixels.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Color/current_colors.h"
#include "Effects/stroke_services.h"
#include "Pictures/layer_tree.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Daubery/clone_mapping.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_apply.h"
#include "Strokes/stroke_driver.h"
#include "driver_test_support.h"

namespace {

using namespace stroketest;

constexpr double kPi = 3.14159265358979323846;

// Coverage of a layer pixel, 0 to 1 (the top byte is 255 minus the coverage).
double coverage(uint32_t pixel) {
    // The top byte runs backwards: 0x00 gives 1, 0xFF gives 0, and 0x80 gives 127 / 255, about
    // 0.5.
    return (255.0 - double(pixel >> 24)) / 255.0;
}

// Sums the cover of every pixel, so a shape's edge pixels count by the fraction they are covered.
// The result is the painted area in square pixels and can be held against plain geometry.
double total_coverage(const picture* layer) {
    double sum = 0;
    for (uint32_t p : read_plane(layer))
        sum += coverage(p);
    return sum;
}

// Strokes take their brush, colours and clone source from globals, so each test starts from the
// same set. A test picks its target through the document's current layer; with none, the stroke
// lands on the document itself.
class StrokePaintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The area and edge checks below count on this radius of 5 unless a test sets its own.
        set_round_brush(5.0f, 0.05f);
        // With this primary colour a fully covered pixel reads exactly 0x00000000, which lets
        // tests compare whole pixels and not just the top byte.
        set_primary_and_secondary_colors(0x00000000, 0x00FFFFFF);
        clone_source = nullptr;
        clone_source_document = nullptr;
    }
    // Runs even when a fatal assertion leaves a test early, so no later test finds a clone source
    // that is gone.
    void TearDown() override {
        clone_source = nullptr;
        clone_source_document = nullptr;
    }

    // Mouse samples every quarter pixel from (x0, y0) to (x1, y1), document coordinates.
    static void stroke(double x0, double y0, double x1, double y1, int32_t pressure = 0x10000) {
        const double length = std::hypot(x1 - x0, y1 - y0);
        // A length of 100 gives 400 steps and so 401 samples. The minimum of one step keeps the
        // division by steps valid when both ends are the same point.
        const int steps = std::max(1, int(std::lround(length * 4)));
        for (int i = 0; i <= steps; ++i) {
            BrushSavePnt p = point_at(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, -1, pressure);
            // The first sample must open the stroke and the rest extend it. Both ends are
            // included, so the last sample falls on (x1, y1).
            if (i == 0)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
        }
        stroke_finish();
    }
};

TEST_F(StrokePaintTest, CoverageMatchesARoundDabSweptAlongThePath) {
    document doc(make_document(100, 220));
    picture* layer = add_layer(doc.c, 100, 220, 0, 0);
    doc.c->current_layer = layer;
    stroke(40, 50, 140, 50);
    // A swept disc covers a rectangle plus two half discs: 2 x 5 x 100 + 25 pi, about 1078.5
    // square pixels. The 2 per cent tolerance allows about 21.6 of them for edge smoothing.
    const double r = 5.0, expected = 2 * r * 100 + kPi * r * r;
    EXPECT_NEAR(total_coverage(layer), expected, expected * 0.02);
    EXPECT_EQ(pixel(layer, 90, 50), 0x00000000u) << "full cover in the brush colour";
    // Row 57 is 7 below the path, clear of the radius of 5 and its soft edge. Column 30 in the
    // next check is 10 before the start.
    EXPECT_EQ(pixel(layer, 90, 57) >> 24, 0xFFu) << "nothing outside the radius";
    EXPECT_EQ(pixel(layer, 30, 50) >> 24, 0xFFu) << "nothing before the start";
}

// A control that changes the variant while a stroke is being painted changes nothing of that stroke: the
// engine paints with the variant handed to it as the stroke started; the next stroke takes the change.
TEST_F(StrokePaintTest, AChangeDuringAStrokeWaitsForTheNextStroke) {
    document doc(make_document(100, 220));
    picture* layer = add_layer(doc.c, 100, 220, 0, 0);
    doc.c->current_layer = layer;
    const int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        BrushSavePnt p = point_at(40 + 100.0 * i / steps, 30, -1);
        if (i == 0) {
            stroke_start_point(&p);
        } else {
            // Half way, as a size control would: one field, then another.
            if (i == steps / 2) {
                // Reached at sample 200, where x is 90, and deliberately without rebuild_brush.
                // The checks at x 120 therefore look at paint laid after the change.
                current_variant.radius = 12.0f;
                current_variant.opacity = 0.5f;
            }
            stroke_add_point(&p);
        }
    }
    stroke_finish();
    EXPECT_EQ(pixel(layer, 120, 30), 0x00000000u) << "full cover after the change";
    // Row 37 is 7 from the path: outside the old radius of 5 but well inside the new 12, so a
    // radius taken up early would show here.
    EXPECT_EQ(pixel(layer, 120, 37) >> 24, 0xFFu) << "no wider after the change";
    const double r = 5.0, expected = 2 * r * 100 + kPi * r * r;
    EXPECT_NEAR(total_coverage(layer), expected, expected * 0.02);

    // Only the opacity goes back; the radius of 12 stays in the variant and reaches the next
    // stroke.
    current_variant.opacity = 1.0f;
    rebuild_brush();
    stroke(40, 70, 140, 70);
    // Row 81 is 11 from the path at 70, which only the radius of 12 can reach. The first stroke,
    // at row 30, is too far off to colour it.
    EXPECT_LT(pixel(layer, 90, 81) >> 24, 0xFFu) << "the next stroke is wider";
}

TEST_F(StrokePaintTest, OpacityScalesOneDab) {
    document doc(make_document(60, 60));
    for (float opacity : {1.0f, 0.5f}) {
        clear_stroke_target();
        current_variant.opacity = opacity;
        // The brush state holds opacity as 16.16 fixed point, so 0.5 becomes 32768. It is set
        // along with the variant's float so that both agree.
        set_brush_state_opacity(Fixed(opacity * 65536.0f));
        rebuild_brush();
        // A new layer for each opacity keeps the first dab out of the second sum.
        picture* fresh = add_layer(doc.c, 60, 60, 0, 0);
        doc.c->current_layer = fresh;
        BrushSavePnt p = point_at(30, 30, -1);
        // Starting and finishing with no point between leaves a single dab, so no overlap builds
        // up the cover.
        stroke_start_point(&p);
        stroke_finish();
        EXPECT_NEAR(coverage(pixel(fresh, 30, 30)), opacity, 0.01) << opacity;
        // A disc of radius 5 holds about 78.5 square pixels, so half opacity should sum to about
        // 39.3.
        const double expected = kPi * 25.0 * opacity;
        EXPECT_NEAR(total_coverage(fresh), expected, expected * 0.03) << opacity;
    }
}

TEST_F(StrokePaintTest, PressureDrivesSize) {
    document doc(make_document(120, 200));
    picture* layer = add_layer(doc.c, 120, 200, 0, 0);
    doc.c->current_layer = layer;
    current_variant.radius = 8.0f;
    current_variant.radius_animator = expr_pressure;
    // With no lower limit on the size, pressure 0x8000, one half, brings the radius of 8 down to
    // 4.
    current_variant.min_radius_fraction = 0.0f;
    rebuild_brush();
    stroke(40, 30, 160, 30, 0x10000);
    stroke(40, 90, 160, 90, 0x8000);
    // Adds up the cover down one column, which gives the height of the band there, partly covered
    // edge pixels included. Splitting the rows at 60 keeps the two strokes apart, as neither
    // reaches more than 8 from its line.
    auto painted_height = [&](int x, int y0, int y1) {
        double h = 0;
        for (int y = y0; y < y1; ++y)
            h += coverage(pixel(layer, x, y));
        return h;
    };
    EXPECT_NEAR(painted_height(100, 0, 60), 16.0, 0.5);
    EXPECT_NEAR(painted_height(100, 60, 120), 8.0, 0.5);
}

TEST_F(StrokePaintTest, TheWellRunsDry) {
    document doc(make_document(60, 200));
    picture* layer = add_layer(doc.c, 60, 200, 0, 0);
    doc.c->current_layer = layer;
    current_variant.tapering_resat = 1;
    // Paint runs out 50 pixels from the start at x 20, so at about x 70. The probes at 45 and 60
    // lie on the fading part; those at 100 and 170 lie beyond it even with the dab's radius added.
    current_variant.resat_taper_dist = 50.0f;
    rebuild_brush();
    stroke(20, 30, 180, 30);
    EXPECT_GT(coverage(pixel(layer, 22, 30)), 0.9);
    EXPECT_GT(coverage(pixel(layer, 45, 30)), coverage(pixel(layer, 60, 30)));
    EXPECT_EQ(pixel(layer, 100, 30) >> 24, 0xFFu) << "the paint is gone after 50 pixels";
    EXPECT_EQ(pixel(layer, 170, 30) >> 24, 0xFFu);
}

// A smooth source, so that bilinear sampling stays within a step of the exact position.
uint32_t source_colour(double x, double y) {
    auto c = [](double v) { return uint32_t(std::lround(std::clamp(v, 0.0, 255.0))); };
    // Red and green hold the source column and row, so a wrong pixel tells where it was sampled.
    // For example (100, 40) gives red 100, green 40 and blue 128 + 60 / 4 = 143.
    return c(x) << 16 | c(y) << 8 | c(128 + (x - y) / 4);
}

TEST_F(StrokePaintTest, CloneStrokesCopyTheSourceUnderEveryCloneType) {
    document doc(make_document(200, 200));
    canvas* source = make_document(256, 256);
    ASSERT_NE(source, nullptr);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            uint32_t v = source_colour(x, y);
            slot_database(source->image_plane)->pb_put(short(y), short(x), 1, &v);
        }
    clone_source = source;
    clone_source_document = source;
    // Destination points around the stroke and their source points under a mild turn and scale.
    const double dest[4][2] = {{60, 60}, {140, 60}, {140, 140}, {60, 140}};
    // Two rows of an affine map, x' = 0.9x - 0.1y + 30 and y' = 0.1x + 0.9y + 20; the corner (60,
    // 60) goes to (78, 80).
    const double m[6] = {0.9, -0.1, 30, 0.1, 0.9, 20};
    for (int i = 0; i < 4; ++i) {
        clone_destination_points[i][0] = dest[i][0];
        clone_destination_points[i][1] = dest[i][1];
        clone_source_points[i][0] = m[0] * dest[i][0] + m[1] * dest[i][1] + m[2];
        clone_source_points[i][1] = m[3] * dest[i][0] + m[4] * dest[i][1] + m[5];
        // The points are kept both as doubles and as whole pixels, and both sets are filled so
        // that they describe the same pairs. Only source points need rounding, as the destinations
        // are whole already.
        clone_destination_x[i] = int16_t(dest[i][0]);
        clone_destination_y[i] = int16_t(dest[i][1]);
        clone_source_x[i] = int16_t(std::lround(clone_source_points[i][0]));
        clone_source_y[i] = int16_t(std::lround(clone_source_points[i][1]));
    }
    destination_points_pending = 0;
    for (int type = clone_no_offset_0; type <= clone_perspective_4; ++type) {
        set_round_brush(6.0f, 0.05f);
        current_variant.pen_type = pen_clone_flat_overwrite;
        current_variant.clone_type = uint8_t(type);
        rebuild_brush();
        // All four pairs stay in the tables; only the count changes, to the number this clone type
        // uses.
        clone_point_count = int16_t(clone_pairs_for_type(type));
        stroke(70, 100, 130, 100);
        // Read after the stroke, so the wanted colours follow the mapping in force for this type.
        const CloneMapping& map = current_clone_mapping();
        EXPECT_EQ(map.type, type);
        for (int x : {80, 100, 120}) {
            double sx, sy;
            // The mapping works on pixel centres, hence the added half. It is taken off again
            // below because source_colour gives the value stored at a whole pixel index.
            apply_clone_mapping(map, x + 0.5, 100.5, &sx, &sy);
            const uint32_t want = source_colour(sx - 0.5, sy - 0.5);
            const uint32_t got = pixel(doc.c, x, 100) & 0xFFFFFF;
            for (int shift : {16, 8, 0})
                EXPECT_NEAR(double((got >> shift) & 0xFF), double((want >> shift) & 0xFF), 3.0)
                    << "type " << type << " at " << x << " channel " << shift;
        }
    }
    // The pointers are cleared before the picture they refer to is disposed of.
    clone_source = nullptr;
    clone_source_document = nullptr;
    dispose_layer(source);
}

// The driver opens the step at the engine's first change (checked in stroke_driver_test); the old pixels
// survive only when the engine saves each tile before it first writes it (save_tile_for_undo), which
// lay_dab does not do yet. Enabled once it does.
TEST_F(StrokePaintTest, UndoRestoresEveryPixel) {
    document doc(make_document(120, 160, 0x00336699));
    picture* layer = add_layer(doc.c, 80, 100, 30, 20);
    const std::vector<uint32_t> document_before = read_plane(doc.c);
    const std::vector<uint32_t> layer_before = read_plane(layer);
    // The first pass paints the layer, the second the document itself. After each undo both planes
    // are compared, so a stray write to the other one is caught too.
    for (picture* current : {layer, static_cast<picture*>(nullptr)}) {
        doc.c->current_layer = current;
        stroke(10, 10, 150, 110);
        // Without a visible change the comparison after the undo would pass for a stroke that
        // painted nothing.
        ASSERT_NE(read_plane(current ? current : doc.c), current ? layer_before : document_before);
        int steps = 0;
        // The list is circular with its head inside the document, so the walk ends on meeting the
        // head again.
        for (list_node* n = doc.c->undo_list.next; n != &doc.c->undo_list; n = n->next)
            ++steps;
        EXPECT_EQ(steps, 1) << "one step per stroke; the undone one was dropped with the redo list";
        perform_undo(false);
        EXPECT_EQ(read_plane(doc.c), document_before) << (current ? "layer" : "document");
        EXPECT_EQ(read_plane(layer), layer_before) << (current ? "layer" : "document");
    }
}

TEST_F(StrokePaintTest, EveryToolPaintsAndOneUndoRestoresEveryPixel) {
    for (int32_t type : {4, 5, 6, 7, 8, 9, 10, 11, 12, 23}) {
        SCOPED_TRACE(type);
        current_variant.dab_type = type;
        current_variant.radius = 9.0f;
        current_variant.feature_size = 3.0f;
        current_variant.flow = 300.0f;
        current_variant.oil_load = 0.5f;
        // Paint under the knife for it to move.
        document doc(make_document(120, 160, 0x00336699));
        picture* layer = add_layer(doc.c, 80, 100, 30, 20);
        const std::vector<uint32_t> document_before = read_plane(doc.c);
        const std::vector<uint32_t> layer_before = read_plane(layer);
        for (picture* current : {layer, static_cast<picture*>(nullptr)}) {
            doc.c->current_layer = current;
            stroke(10, 10, 150, 110);
            // The knife moves paint already there, which over an even colour may leave the pixels
            // as they were. It is held only to the undo checks.
            if (type != dab_palette_knife) {
                EXPECT_NE(read_plane(current ? current : doc.c), current ? layer_before : document_before);
            }
            perform_undo(false);
            EXPECT_EQ(read_plane(doc.c), document_before) << (current ? "layer" : "document");
            EXPECT_EQ(read_plane(layer), layer_before) << (current ? "layer" : "document");
        }
    }
}

TEST_F(StrokePaintTest, ARecordedStrokePlaysBackToTheSamePixels) {
    current_variant.radius_animator = expr_pressure;
    rebuild_brush();
    // 45 samples end in a packed run, 41 in a single-point token; pressure changes along the way.
    for (int samples : {45, 41}) {
        script_file lib;
        document live(make_document(120, 160));
        picture* live_layer = add_layer(live.c, 80, 100, 30, 20);
        live.c->current_layer = live_layer;
        const int16_t id = lib.begin_recording();
        for (int i = 0; i < samples; ++i) {
            // Pressure cycles through a quarter, a half, three quarters and full. The first point
            // (40, 30) becomes (10, 10) in the layer, whose origin is at (30, 20).
            BrushSavePnt p = point_at(40 + 2 * i, 30 + i, i, 0x4000 + (i % 4) * 0x4000);
            if (i == 0)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
        }
        stroke_finish();
        lib.end_recording();
        const std::vector<uint32_t> painted = read_plane(live_layer);
        const std::string text = lib.print(id);
        // The 36 characters are 13 for the first line with its newline and 23 for the first point.
        EXPECT_EQ(text.substr(0, 36), "stroke_start\npnt x   10.00 y   10.00")
            << "points in the layer's coordinates";
        char last[64];
        // For 45 samples the last point is (98, 54), for 41 it is (90, 50); finding it shows that
        // the end of the stroke was written.
        std::snprintf(last, sizeof last, "pnt x %7.2f y %7.2f", 10.0 + 2 * (samples - 1),
                      10.0 + (samples - 1));
        EXPECT_NE(text.find(last), std::string::npos) << last;

        document replay(make_document(120, 160));
        // The layer has the same size and offset as the live one, so both the layers and the
        // documents can be compared pixel for pixel.
        picture* replay_layer = add_layer(replay.c, 80, 100, 30, 20);
        replay.c->current_layer = replay_layer;
        EXPECT_TRUE(play_script_now(id, chain_kind_script)) << samples;
        EXPECT_EQ(read_plane(replay_layer), painted) << samples;
        EXPECT_EQ(read_plane(replay.c), read_plane(live.c)) << samples;
    }
}

} // namespace
