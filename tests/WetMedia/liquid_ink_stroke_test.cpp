// Liquid ink strokes through the stroke driver and the engine: each liquid ink dab type inks a liquid ink
// layer that the stroke renders in the current colour, resist keeps a later stroke out, erase takes ink
// away, and one undo takes the stroke back, planes and image.
#include <algorithm>
#include <bit>
#include <vector>

#include "Brushes/engine_handoff.h"
#include "Platform/Daubery/daubery.h"
#include "Scripts/undo_apply.h"
#include "Strokes/kept_stroke.h"
#include "Base/current_document.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/wet_layer_creation.h"
#include "support/engine_test_setup.h"
#include "water_color_test_support.h"

namespace liquid_ink_stroke_test {

using wctest::WaterColorDocument;

// The top byte is zero, so this value compares directly with a pixel masked by 0xFFFFFF.
constexpr uint32_t kInk = 0x00204080u;

// Each test starts with a fresh document whose current layer is an empty liquid ink layer. The
// helpers read that layer's planes directly, taking document positions and subtracting the layer's
// origin.
class LiquidInkStrokes : public WaterColorDocument {
  protected:
    LiquidInkStrokes() : WaterColorDocument("ink_strokes", 120, 200) {}
    void SetUp() override {
        WaterColorDocument::SetUp();
        // A fatal assertion inside a helper returns only from that helper; the wrapper makes it
        // end SetUp as well.
        ASSERT_NO_FATAL_FAILURE(start_painting());
        ASSERT_TRUE(add_liquid_ink_layer(true, false));
        layer_ = as_liquid_ink_layer(doc_->current_layer);
        ASSERT_NE(layer_, nullptr);
    }
    void use_brush(int32_t dab_type, int16_t kind, float radius = 8.0f) {
        make_round_brush(radius, 0.1f);
        // A reference, so the settings below go into the shared variant itself. They follow
        // make_round_brush and come before the hand-over to the engine and the brush build.
        BrushVariant& v = current_variant;
        v.dab_type = dab_type;
        v.pen_type = pen_opacity;
        v.liquid_ink_type = kind;
        v.volume = 1.0f;
        v.smoothness = 0.5f;
        v.feature_size = 1.5f;
        v.profile = profile_flat;
        hand_variant_to_engine();
        build_brush(current_brush_dab(), true);
    }
    // The layer's image at a document position: (1 - coverage) x 255 in the top byte, the ink colour.
    uint32_t shown(int x, int y) {
        return get(layer_->image_plane, y - layer_->origin_v, x - layer_->origin_h);
    }
    float volume(int x, int y) {
        // The plane holds each float's bit pattern in a 32-bit pixel; a numeric conversion would
        // give a meaningless volume.
        return std::bit_cast<float>(
            get(ink_volume_plane(layer_), y - layer_->origin_v, x - layer_->origin_h));
    }
    // The rendered image, the ink colours and the ink volumes, each whole.
    std::vector<std::vector<uint32_t>> planes() {
        std::vector<std::vector<uint32_t>> out;
        std::vector<uint32_t> row(size_t(layer_->width));
        // The order image, colour, volume must match the names array in the undo test, which
        // labels failures by index.
        for (picture_database* plane :
             {&layer_->image_plane, &ink_color_plane(layer_), &ink_volume_plane(layer_)}) {
            out.emplace_back();
            for (int v = 0; v < layer_->height; ++v) {
                slot_database(*plane)->pb_get(short(v), 0, short(layer_->width), row.data());
                out.back().insert(out.back().end(), row.begin(), row.end());
            }
        }
        return out;
    }
    liquid_ink_layer* layer_ = nullptr;
};

TEST_F(LiquidInkStrokes, EveryLiquidInkTypeRendersInkInTheCurrentColour) {
    int row = 0;
    for (int32_t type = dab_liquid_ink_camel_hair; type <= dab_liquid_ink_airbrush; ++type, ++row) {
        SCOPED_TRACE(type);
        use_brush(type, ink_plus_color);
        // Strokes lie 22 rows apart with radius 8: the first covers about 6 to 22, the next starts
        // near 28, so y + 11 falls in the gap.
        const int y = 14 + row * 22;
        wctest::drive_stroke(30, float(y), 170, float(y), kInk);
        int inked = 0, full = 0;
        for (int x = 40; x < 160; ++x) {
            const uint32_t p = shown(x, y);
            // Clear pixels are skipped because only inked ones must carry the colour. Partly
            // covered edges must match kInk exactly too, since coverage is kept apart in the top
            // byte.
            if (p >> 24 == 0xFF) continue;
            ++inked;
            full += p >> 24 == 0;
            EXPECT_EQ(p & 0xFFFFFF, kInk) << "x " << x;
        }
        EXPECT_GT(inked, 60) << "the stroke shows along its length";
        EXPECT_GT(full, 20) << "fully inked inside";
        EXPECT_EQ(shown(100, y + 11) >> 24, 0xFFu) << "nothing beside the stroke";
    }
    EXPECT_EQ(shown(10, 5) >> 24, 0xFFu) << "the rest of the layer stays clear";
}

TEST_F(LiquidInkStrokes, ResistKeepsALaterStrokeOutAndEraseTakesInkAway) {
    // The resist runs down column 100, about 90 to 110, and the ink then crosses it on row 60.
    // Column 50 lies well outside the resist.
    use_brush(dab_liquid_ink_flat, ink_resist, 10.0f);
    wctest::drive_stroke(100, 10, 100, 110, kInk);
    use_brush(dab_liquid_ink_flat, ink_plus_color);
    wctest::drive_stroke(20, 60, 180, 60, kInk);
    EXPECT_EQ(shown(100, 60) >> 24, 0xFFu) << "the resist keeps the ink out";
    EXPECT_LT(shown(50, 60) >> 24, 0x80u) << "the ink lies beside it";
    // Radius 12 against the ink's 8, so the eraser spans the stroke's full width around column 50.
    use_brush(dab_liquid_ink_flat, ink_erase, 12.0f);
    wctest::drive_stroke(40, 60, 60, 60, kInk);
    EXPECT_EQ(shown(50, 60) >> 24, 0xFFu) << "erased";
    EXPECT_LE(volume(50, 60), -0.5f);
}

TEST_F(LiquidInkStrokes, OneUndoTakesTheStrokeBack) {
    // Taken after SetUp added the layer, so the undo must take back the stroke alone.
    const auto before = planes();
    use_brush(dab_liquid_ink_camel_hair, ink_plus_color);
    wctest::drive_stroke(30, 60, 170, 60, kInk);
    const auto inked = planes();
    const char* names[] = {"image", "ink colour", "ink volume"};
    // Every plane must have changed, or the comparison after the undo would pass without proving
    // anything.
    for (int i = 0; i < 3; ++i)
        ASSERT_NE(inked[size_t(i)], before[size_t(i)]) << names[i];
    ASSERT_TRUE(perform_undo(false));
    const auto undone = planes();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(undone[size_t(i)] == before[size_t(i)]) << names[i] << " as before the stroke";
    ASSERT_TRUE(perform_redo());
    const auto redone = planes();
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(redone[size_t(i)] == inked[size_t(i)]) << names[i] << " as after the stroke";
}

} // namespace liquid_ink_stroke_test
