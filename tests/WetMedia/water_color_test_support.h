/*
 * Brings the process-wide state the watercolour code reads, namely current_variant,
 * current_paper_grain, the random table and the tool kind, to known values for a test. SetUp saves
 * the variant and the paper before replacing the paper, and TearDown puts both back. A test that
 * paints calls start_painting after SetUp, sets up its brush, then calls drive_stroke, which feeds
 * the stroke driver from first point to finish. Results are read straight from the layer's planes
 * with get and water_at.
 */
#pragma once
// A blank document with the dye tables, a paper grain of the test's own and a seeded random table, for the
// watercolour layer tests; planes written and read by position.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "DrawKit/kit_random.h"
#include "Libraries/paper_grain.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "WetMedia/water_color_diffusion.h"
#include "WetMedia/water_color_layer.h"
#include "support/dye_tables.h"
#include "support/script_canvas.h"
#include "support/undo_lists.h"

// EXPECT_EQ on two Rects compares with this and prints a mismatch with the operator below.
inline bool operator==(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
inline std::ostream& operator<<(std::ostream& o, const Rect& r) {
    return o << "(" << r.top << ", " << r.left << ", " << r.bottom << ", " << r.right << ")";
}

namespace wctest {

// The grain: a diagonal ramp with ridges every 8 columns, so that grain differences steer the flow.
inline uint8_t test_grain(int32_t row, int32_t col) {
    // The ramp peaks at 199 and a ridge adds 55, so the sum is at most 254 and fits the byte. In
    // row 0, column 7 gives 91, column 8 gives 104 + 55 = 159 and column 9 gives 117.
    return uint8_t((row * 7 + col * 13) % 200 + ((col % 8) == 0 ? 55 : 0));
}

// A stroke through the stroke driver along the points given in document coordinates, in the colour, one
// pen sample a pixel apart at full pressure.
inline void drive_stroke(float x0, float y0, float x1, float y1, uint32_t colour) {
    set_primary_and_secondary_colors(colour, 0x00FFFFFF);
    const float length = std::hypot(x1 - x0, y1 - y0);
    // At least 2, so a stroke of no length still gets three samples and t never divides by zero.
    // The length is cut to a whole number: 40 across and 60 down is 72.1 long, giving 73 samples
    // slightly over a pixel apart.
    const int n = std::max(2, int(length));
    for (int i = 0; i <= n; ++i) {
        const float t = float(i) / float(n);
        // Positions are 16.16 fixed point, x before y: 30.5 becomes 1998848. Coordinates must stay
        // below 32768, or the product no longer fits int32_t.
        BrushSavePnt p{int32_t((x0 + t * (x1 - x0)) * 65536.0f),
                       int32_t((y0 + t * (y1 - y0)) * 65536.0f),
                       i,
                       0x10000,
                       0,
                       0,
                       0x10000,
                       0};
        if (i == 0)
            stroke_start_point(&p);
        else
            stroke_add_point(&p);
    }
    stroke_finish();
}

// The variant's watercolour settings, which the shell's reader hands to the passes.
inline void use_settings(const water_color_settings& s) {
    // Writes the global variant in place and leaves its other fields, such as the dab type, as
    // they were.
    BrushVariant& v = current_variant;
    v.wetness = s.wetness;
    v.pickup = s.pickup;
    v.dry_rate = s.dry_rate;
    v.evaporation_threshold = s.evaporation_threshold;
    v.diffusion_amount = s.diffusion_amount;
    v.capillary_factor = s.capillary_factor;
    v.grain_soak_in = s.grain_soak_in;
    v.diffuse_direction = s.diffuse_direction;
    v.diffuse_direction_amount = s.diffuse_direction_amount;
    v.diffuse_accurate = s.diffuse_accurate;
    v.delayed_diffuse = s.delayed_diffuse;
}

class WaterColorDocument : public script_canvas_test {
  protected:
    explicit WaterColorDocument(const char* tag, int16_t height = 60, int16_t width = 80)
        : script_canvas_test(tag, height, width) {}
    void SetUp() override {
        script_canvas_test::SetUp();
        ASSERT_TRUE(load_shipped_dye_tables());
        set_alerts_silenced(true);
        saved_paper_ = current_paper_grain;
        saved_variant_ = current_variant;
        grain_ = NewHandleClear(kGrainSide * kGrainSide);
        ASSERT_NE(grain_, nullptr);
        for (int32_t y = 0; y < kGrainSide; ++y)
            for (int32_t x = 0; x < kGrainSide; ++x)
                reinterpret_cast<uint8_t*>(*grain_)[y * kGrainSide + x] = test_grain(y, x);
        paper_grain paper{};
        // The paper refers to the fixture's own handle, so a derived fixture that rewrites the
        // bytes of grain_ changes the current paper without setting it again.
        paper.buffer = grain_;
        paper.width = paper.height = paper.stride = kGrainSide;
        current_paper_grain = paper;
        seed_random_table(12345);
    }
    // The saved paper goes back before grain_ is freed, so current_paper_grain is not left holding
    // a freed handle. The undo lists go while doc_ still stands, ahead of the base class's
    // teardown.
    void TearDown() override {
        current_tool_kind = tool_kind_none;
        discard_undo_lists(doc_);
        current_paper_grain = saved_paper_;
        current_variant = saved_variant_;
        free_handle(grain_);
        set_alerts_silenced(false);
        script_canvas_test::TearDown();
    }
    // The brush engine started and the brush in hand, for strokes through the stroke driver.
    static void start_painting() {
        // A failed ASSERT only returns from this function, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        build_engine_context();
        ASSERT_TRUE(start_brush_engine());
        ASSERT_TRUE(alloc_kept_points());
        current_tool_kind = tool_kind_brush;
    }
    static void seed_random_table(int32_t seed) {
        free_random_float_table();
        kit_random_state.seed = seed;
        // The scale is 2 to the power -31: 1073741824 times it is 0.5.
        kit_random_state.scale = 1.0f / 2147483648.0f;
        kit_random_state.seeded = 1;
        build_random_float_table(kRandomFloatCount);
    }
    // The qualifier matters: inside the class the bare name finds this member, which would call
    // itself without end.
    static void use_settings(const water_color_settings& s) { wctest::use_settings(s); }
    // Row first, then column, counted from the plane's own corner; for a document position,
    // subtract the layer's origin_v and origin_h first.
    static void put(picture_database& plane, int32_t v, int32_t h, uint32_t value) {
        slot_database(plane)->pb_put(short(v), short(h), 1, &value);
    }
    static uint32_t get(picture_database& plane, int32_t v, int32_t h) {
        uint32_t value = 0;
        slot_database(plane)->pb_get(short(v), short(h), 1, &value);
        return value;
    }
    static void put_water(water_color_layer* l, int32_t v, int32_t h, float w) {
        uint32_t bits;
        // The water plane holds the float's bit pattern, so 1.0f is stored as 0x3F800000; a plain
        // conversion would store 1. No water is the zero word.
        std::memcpy(&bits, &w, 4);
        put(l->wet_plane, v, h, bits);
    }
    static float water_at(water_color_layer* l, int32_t v, int32_t h) {
        const uint32_t bits = get(l->wet_plane, v, h);
        float w;
        std::memcpy(&w, &bits, 4);
        return w;
    }
    static constexpr int32_t kGrainSide = 64;
    Handle grain_ = nullptr;
    paper_grain saved_paper_{};
    BrushVariant saved_variant_;
};

} // namespace wctest
