// Strokes of the wet paint methods through the stroke driver: the paint lies in the target's wet-paint
// plane, not its image, shows over the picture while wet, spreads at the stroke's end as far as the
// variant's post diffusion asks, dries into the image, and one undo gives back the image and the wet
// plane as they were (redo, the stroke's planes).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Brushes/brush_variant.h"
#include "Color/current_colors.h"
#include "Pictures/picture.h"
#include "Pictures/plane_access.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "Strokes/stroke_driver.h"
#include "driver_test_support.h"
#include "support/numbered_messages.h"

namespace wet_paint_stroke_test {

using namespace stroketest;

constexpr int16_t kHeight = 80, kWidth = 160;

std::vector<uint32_t> wet_plane(const picture* p) {
    std::vector<uint32_t> out(size_t(p->height) * size_t(p->width), 0);
    IPictureDatabase* db = slot_database(p->aux_plane);
    if (db == nullptr) return out;
    for (int y = 0; y < p->height; ++y)
        db->pb_get(short(y), 0, p->width, out.data() + size_t(y) * size_t(p->width));
    return out;
}

uint32_t wet_at(const picture* p, int x, int y) {
    return wet_plane(p)[size_t(y) * size_t(p->width) + size_t(x)];
}

// Wet coverage 0..255 of a wet value (0 holds none).
int wet_cover(uint32_t v) {
    return v == 0 ? 0 : 255 - int(v >> 24);
}

// The rows from the stroke's line at which wet paint is still found, up and down the picture.
int wet_reach(const picture* p, int line_y, int x) {
    int reach = 0;
    for (int y = 0; y < p->height; ++y)
        if (wet_cover(wet_at(p, x, y)) > 0) reach = std::max(reach, std::abs(y - line_y));
    return reach;
}

class WetPaintStroke : public ::testing::Test {
  protected:
    void SetUp() override {
        set_round_brush(6.0f, 0.05f);
        set_primary_and_secondary_colors(0x000000C0, 0x00FFFFFF);
    }
    void TearDown() override { set_memory_fail_countdown(0); }

    static void use_method(int16_t pen_type, int16_t post_diffuse = 0) {
        current_variant.pen_type = pen_type;
        current_variant.post_diffuse = post_diffuse;
        rebuild_brush();
    }

    // Mouse samples every quarter pixel along row y from x0 to x1, document coordinates.
    static void stroke(double x0, double x1, double y) {
        const int steps = int(std::lround((x1 - x0) * 4));
        for (int i = 0; i <= steps; ++i) {
            BrushSavePnt p = point_at(x0 + (x1 - x0) * i / steps, y, -1);
            if (i == 0)
                stroke_start_point(&p);
            else
                stroke_add_point(&p);
        }
        stroke_finish();
    }
};

// Each wet method against the plain buildup it stands beside: the image stays as it was, the wet plane
// takes the paint, and the picture as shown carries it; the plain method paints the image and makes no
// wet paint. On a layer and on the document itself.
TEST_F(WetPaintStroke, EachMethodLaysWetPaintWhereThePlainBuildupPaintsTheImage) {
    const struct {
        const char* what;
        int16_t pen_type;
        bool wet;
    } rows[] = {
        {"plain buildup", pen_subtractive, false},
        {"grainy wet paint buildup", pen_grain_wet_paint_subtractive, true},
        {"wet paint diffuse", pen_wet_paint_diffuse_subtractive, true},
    };
    for (const auto& r : rows)
        for (bool on_layer : {true, false}) {
            SCOPED_TRACE(r.what);
            SCOPED_TRACE(on_layer ? "layer" : "document");
            document doc(make_document(kHeight, kWidth, 0x00FFFFFF));
            picture* layer = on_layer ? add_layer(doc.c, kHeight, kWidth, 0, 0) : nullptr;
            doc.c->current_layer = layer;
            picture* target = on_layer ? layer : doc.c;
            const std::vector<uint32_t> image_before = read_plane(target);
            use_method(r.pen_type);
            stroke(30, 130, 40);
            if (!r.wet) {
                EXPECT_NE(read_plane(target), image_before);
                EXPECT_EQ(target->wet_paint, nullptr);
                continue;
            }
            EXPECT_EQ(read_plane(target), image_before) << "the image is not painted while the paint is wet";
            ASSERT_NE(target->wet_paint, nullptr);
            EXPECT_FALSE(target->wet_paint->AllDry());
            EXPECT_GT(wet_cover(wet_at(target, 80, 40)), 200) << "dark paint under the stroke";
            EXPECT_EQ(wet_at(target, 80, 70), 0u) << "nothing far from it";
            const uint32_t shown = get_wet_pixel(target, 80, 40);
            EXPECT_LT(shown & 0xFF, 0xFFu) << "the shown pixel carries the blue paint";
            EXPECT_LT((shown >> 16) & 0xFF, 0x40u);
            const Rect wet = target->wet_paint->GetWetRect();
            EXPECT_LE(wet.left, 30 - 5);
            EXPECT_GE(wet.right, 130 + 5);
        }
}

// The stroke's end spreads its paint: the variant's post diffusion steps, a pixel each, and four more
// for the diffusing method; none for the grainy buildup at 0.
TEST_F(WetPaintStroke, TheStrokesEndSpreadsThePaintAsFarAsItsStepsReach) {
    const struct {
        int16_t pen_type;
        int16_t post_diffuse;
        int extra_reach; // beyond the dab's own, at most
    } rows[] = {
        {pen_grain_wet_paint_subtractive, 0, 0},
        {pen_grain_wet_paint_subtractive, 3, 3},
        {pen_wet_paint_diffuse_subtractive, 0, 4},
        {pen_wet_paint_diffuse_subtractive, 2, 6},
    };
    int unspread = -1;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pen_type);
        SCOPED_TRACE(r.post_diffuse);
        document doc(make_document(kHeight, kWidth));
        doc.c->current_layer = nullptr;
        use_method(r.pen_type, r.post_diffuse);
        stroke(30, 130, 40);
        const int reach = wet_reach(doc.c, 40, 80);
        if (unspread < 0) unspread = reach;
        EXPECT_GE(reach, 5) << "the dab's own reach";
        EXPECT_LE(reach, unspread + r.extra_reach);
        if (r.extra_reach > 0) {
            EXPECT_GT(reach, unspread) << "the paint spread past the dabs";
        }
    }
}

// Drying lays the wet paint into the image as it shows, and leaves the wet plane empty.
TEST_F(WetPaintStroke, DryingLaysThePaintInAndEmptiesTheWetPlane) {
    for (int16_t pen : {pen_grain_wet_paint_subtractive, pen_wet_paint_diffuse_subtractive}) {
        SCOPED_TRACE(pen);
        document doc(make_document(kHeight, kWidth));
        picture* layer = add_layer(doc.c, kHeight, kWidth, 0, 0);
        doc.c->current_layer = layer;
        use_method(pen, 2);
        stroke(30, 130, 40);
        ASSERT_NE(layer->wet_paint, nullptr);
        const uint32_t shown = get_wet_pixel(layer, 80, 40);
        layer->wet_paint->DryAll(layer, 0x10000);
        EXPECT_TRUE(layer->wet_paint->AllDry());
        const std::vector<uint32_t> wet = wet_plane(layer);
        EXPECT_TRUE(std::all_of(wet.begin(), wet.end(), [](uint32_t v) { return v == 0; }));
        EXPECT_EQ(pixel(layer, 80, 40), shown) << "the image takes the paint as it showed";
    }
}

// The wet eraser takes away wet paint it crosses, leaving the rest, and never the image.
TEST_F(WetPaintStroke, TheWetEraserLiftsWetPaintOnly) {
    document doc(make_document(kHeight, kWidth));
    picture* layer = add_layer(doc.c, kHeight, kWidth, 0, 0);
    doc.c->current_layer = layer;
    use_method(pen_grain_wet_paint_subtractive);
    stroke(30, 130, 40);
    const std::vector<uint32_t> image = read_plane(layer);
    const int before = wet_cover(wet_at(layer, 50, 40));
    ASSERT_GT(before, 0);
    current_variant.opacity = 0.5f;
    use_method(pen_wet_paint_remove_density);
    stroke(40, 60, 40);
    EXPECT_LT(wet_cover(wet_at(layer, 50, 40)), before) << "crossed: less wet paint";
    EXPECT_EQ(wet_cover(wet_at(layer, 110, 40)), before) << "not crossed: as it was";
    EXPECT_EQ(read_plane(layer), image);
}

// One undo gives back the image and the wet plane byte for byte, on a layer and on the document; redo
// gives back the stroke's.
TEST_F(WetPaintStroke, UndoAndRedoRestoreTheImageAndTheWetPlane) {
    for (bool on_layer : {true, false}) {
        SCOPED_TRACE(on_layer ? "layer" : "document");
        document doc(make_document(kHeight, kWidth, 0x00336699));
        picture* layer = on_layer ? add_layer(doc.c, kHeight, kWidth, 0, 0) : nullptr;
        doc.c->current_layer = layer;
        picture* target = on_layer ? layer : doc.c;
        // A first stroke leaves wet paint for the second to lay over and spread into.
        use_method(pen_grain_wet_paint_subtractive, 1);
        stroke(20, 80, 30);
        const std::vector<uint32_t> image_before = read_plane(target), wet_before = wet_plane(target);
        use_method(pen_wet_paint_diffuse_subtractive, 2);
        stroke(60, 140, 36);
        const std::vector<uint32_t> image_after = read_plane(target), wet_after = wet_plane(target);
        ASSERT_NE(wet_after, wet_before);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(read_plane(target), image_before);
        EXPECT_EQ(wet_plane(target), wet_before);
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(read_plane(target), image_after);
        EXPECT_EQ(wet_plane(target), wet_after);
    }
}

// Paint that the stroke's end spreads into a tile no dab reached is given back by undo too.
TEST_F(WetPaintStroke, UndoGivesBackPaintSpreadIntoATileNoDabReached) {
    document doc(make_document(kHeight, 300));
    doc.c->current_layer = nullptr;
    const std::vector<uint32_t> wet_before = wet_plane(doc.c);
    use_method(pen_wet_paint_diffuse_subtractive, 8);
    stroke(150, 230, 40);
    int beyond = 0;
    for (int x = 240; x < 300; ++x)
        beyond += wet_cover(wet_at(doc.c, x, 40)) > 0;
    ASSERT_GT(beyond, 0) << "the paint spread past the first tile's edge";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(wet_plane(doc.c), wet_before);
}

// Wet paint dried and then given back by undo shows again: its area is wet once more.
TEST_F(WetPaintStroke, UndoingADryMakesThePaintWetAgain) {
    document doc(make_document(kHeight, kWidth));
    doc.c->current_layer = nullptr;
    use_method(pen_grain_wet_paint_subtractive);
    stroke(30, 130, 40);
    const std::vector<uint32_t> wet = wet_plane(doc.c);
    const uint32_t shown = get_wet_pixel(doc.c, 80, 40);
    ASSERT_TRUE(begin_undo_snapshot(doc.c, false, 65, nullptr));
    const Rect all{0, 0, kHeight, kWidth};
    save_undo_rect(doc.c, &all, false);
    doc.c->wet_paint->DryAll(doc.c, 0x10000);
    commit_undo_record();
    ASSERT_TRUE(doc.c->wet_paint->AllDry());
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(wet_plane(doc.c), wet);
    EXPECT_FALSE(doc.c->wet_paint->AllDry());
    EXPECT_EQ(get_wet_pixel(doc.c, 80, 40), shown);
}

// Without memory for the wet plane the stroke does not start, says so, and the picture stays as it was.
TEST_F(WetPaintStroke, AStrokeWithoutMemoryForItsWetPaintPaintsNothing) {
    document doc(make_document(kHeight, kWidth));
    picture* layer = add_layer(doc.c, kHeight, kWidth, 0, 0);
    doc.c->current_layer = layer;
    const std::vector<uint32_t> image = read_plane(layer);
    use_method(pen_grain_wet_paint_subtractive);
    const bool silenced = alerts_silenced();
    const int shown =
        numbered_messages::shown_by(std::string(GESSARY_BUILD_DIR) + "/wet-paint-messages.rsrc", [] {
            set_memory_fail_countdown(1);
            stroke(30, 130, 40);
            set_memory_fail_countdown(0);
        });
    set_alerts_silenced(silenced); // as the other tests find them
    EXPECT_EQ(shown, 11) << "the out-of-memory message";
    EXPECT_EQ(layer->wet_paint, nullptr);
    EXPECT_EQ(slot_database(layer->aux_plane), nullptr);
    EXPECT_EQ(read_plane(layer), image);
    EXPECT_EQ(newest_undo_record(), nullptr) << "no undo step";
}

} // namespace wet_paint_stroke_test
