// Watercolour diffusion and drying: the wind weights, the transfer to a neighbour, the drying pass's
// pick-up, evaporation and deposition, the layer's step against a plain transcription of it over whole
// planes, drying to the end, and when the idle pass may step.
#include <cmath>
#include <cstring>
#include <numbers>

#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/water_color_drying.h"
#include "support/plain_water_color_diffusion.h"
#include "water_color_test_support.h"

namespace {

using wctest::WaterColorDocument;

// The wind's angle falls between two directions, and each takes the larger share the nearer the
// angle lies to it. On the ring, direction 1 points along (2, 1), at 0.464 rad, so 0.2 rad gives
// it 0.2 / 0.464 = 0.431 and leaves 0.569 to direction 0. Among the direct neighbours the next
// direction is number 2, at 0.785 rad, which gets 0.2 / 0.785 = 0.255.
TEST(WaterColorWind, WeightsShareTheWindBetweenTheTwoDirectionsAroundIt) {
    struct row {
        const char* what;
        float direction;
        uint8_t accurate;
        int first, second;
        float first_weight, second_weight;
    } rows[] = {
        {"0.2 rad on the ring", 0.2f, 0, 0, 1, 0.569f, 0.431f},
        {"0.2 rad among the direct neighbours", 0.2f, 1, 0, 2, 0.745f, 0.255f},
        {"a full turn is no turn", float(2 * std::numbers::pi), 0, 0, 1, 1.0f, 0.0f},
        {"straight up the rows", float(std::numbers::pi / 2), 0, 4, 5, 1.0f, 0.0f},
        {"a negative angle is taken round", -0.2f, 0, 15, 0, 0.431f, 0.569f},
    };
    // No fixture puts the global brush back here, so it is kept and restored by hand; the loop
    // uses EXPECTs, which do not return early.
    const BrushVariant kept = current_variant;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        wctest::use_settings({.diffuse_direction = r.direction, .diffuse_accurate = r.accurate});
        build_wind_weights();
        EXPECT_NEAR(wind_weights.weights[r.first], r.first_weight, 0.001f);
        EXPECT_NEAR(wind_weights.weights[r.second], r.second_weight, 0.001f);
        // The sum over the whole table shows that no third direction holds a share, and that
        // nothing is left from the row before.
        float total = 0;
        for (float w : wind_weights.weights)
            total += w;
        EXPECT_NEAR(total, 1.0f, 1e-5f);
    }
    current_variant = kept;
}

// Direction 1 is (2, 1) scaled to length 1: 2 / sqrt(5) = 0.894 and 1 / sqrt(5) = 0.447. When -1
// is tried, dx and dy still hold that result, so the function has to write both even for a number
// out of range.
TEST(WaterColorWind, DirectionVectorsAreUnitAndNothingOutsideTheSixteen) {
    float dx, dy;
    wind_direction_vector(1, &dx, &dy);
    EXPECT_NEAR(dx, 0.894f, 0.001f);
    EXPECT_NEAR(dy, 0.447f, 0.001f);
    for (int16_t d : {int16_t(-1), int16_t(16)}) {
        wind_direction_vector(d, &dx, &dy);
        EXPECT_EQ(dx, 0.0f);
        EXPECT_EQ(dy, 0.0f);
    }
}

// The water moved is the difference in level times the amount, which is held to 0..1. From 0.8 to
// 0.4 at 0.5 that is 0.2, so both end at 0.6. Pigment is lost at the ceiling: when 1000 meets 1000
// the neighbour stops at 1023 while the centre still gives up its whole 1000.
TEST(WaterColorFlow, ANeighbourTakesItsShareOfWaterAndPigment) {
    struct row {
        const char* what;
        float w, wn, amount;
        uint32_t centre, neighbour;
        float centre_after, neighbour_after;
        uint32_t centre_pigment_after, neighbour_pigment_after;
    } rows[] = {
        {"half the difference", 1.0f, 0.0f, 0.5f, make_pigment(400, 200, 0), 0, 0.5f, 0.5f,
         make_pigment(200, 100, 0), make_pigment(200, 100, 0)},
        {"never to a wetter neighbour", 0.2f, 0.5f, 1.0f, make_pigment(400, 0, 0), 0, 0.2f, 0.5f,
         make_pigment(400, 0, 0), 0},
        {"the neighbour's pigment stops at 1023", 1.0f, 0.0f, 1.0f, make_pigment(1000, 0, 0),
         make_pigment(1000, 0, 0), 0.0f, 1.0f, make_pigment(0, 0, 0), make_pigment(1023, 0, 0)},
        {"an amount above 1 is held to 1", 1.0f, 0.0f, 3.0f, make_pigment(100, 0, 0), 0, 0.0f, 1.0f, 0,
         make_pigment(100, 0, 0)},
        {"a negative amount moves nothing", 1.0f, 0.0f, -1.0f, make_pigment(100, 0, 0), 0, 1.0f, 0.0f,
         make_pigment(100, 0, 0), 0},
        {"water alone moves without pigment", 0.8f, 0.4f, 0.5f, 0, 0, 0.6f, 0.6f, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        uint32_t c = r.centre, n = r.neighbour;
        float cw = r.w, nw = r.wn;
        // The pixels go in twice: by value as the snapshot that the share is worked out from, and
        // by pointer as the live pixels that are changed. Here both start equal.
        flow_water_to_neighbour(r.centre, r.w, &c, &cw, r.wn, &n, &nw, r.amount);
        EXPECT_FLOAT_EQ(cw, r.centre_after);
        EXPECT_FLOAT_EQ(nw, r.neighbour_after);
        EXPECT_EQ(c, r.centre_pigment_after);
        EXPECT_EQ(n, r.neighbour_pigment_after);
    }
}

TEST(WaterColorFlow, AShareNeverTakesTheCentreBelowNothing) {
    // The live centre has less than the snapshot's share (it gave some away before): it stops at 0.
    uint32_t c = make_pigment(10, 0, 5);
    float cw = 1.0f, nw = 0.0f;
    uint32_t n = 0;
    // The share comes from the snapshot's 800, though the live centre has 10 left. The neighbour
    // gains the full 800, and the centre's red must stop at 0, not wrap round in its packed word.
    // Blue stays 5, since the snapshot has none to give.
    flow_water_to_neighbour(make_pigment(800, 0, 0), 1.0f, &c, &cw, 0.0f, &n, &nw, 1.0f);
    EXPECT_EQ(c, make_pigment(0, 0, 5));
    EXPECT_EQ(n, make_pigment(800, 0, 0));
}

// Holds one layer that the fixture makes and disposes of itself, so steps run on it directly. The
// document has 60 rows and 80 columns; with margins of 50 and whole tiles of 240 the layer is 240
// by 240. Positions in these tests are the layer's own.
class WaterColorDiffusion : public WaterColorDocument {
  protected:
    WaterColorDiffusion() : WaterColorDocument("wc_diffusion", 60, 80) {}
    void SetUp() override {
        WaterColorDocument::SetUp();
        layer_ = new_water_color_layer(doc_, nullptr);
        ASSERT_NE(layer_, nullptr);
    }
    void TearDown() override {
        dispose_layer(layer_);
        WaterColorDocument::TearDown();
    }
    // One wet pixel with pigment, the layer wet over it alone.
    void one_wet_pixel(int32_t v, int32_t h, float water, uint32_t deposited, uint32_t suspended) {
        // Other pixels are not cleared, so a caller wipes what an earlier step left in its way.
        // The rectangle is half open: (10, 10) gives {10, 10, 11, 11}. The dry flag must be
        // cleared too, because a dry layer refuses to step.
        put_water(layer_, v, h, water);
        put(layer_->extra_plane, v, h, deposited);
        put(layer_->aux_plane, v, h, suspended);
        layer_->dry = 0;
        layer_->wet_rect = Rect{int16_t(v), int16_t(h), int16_t(v + 1), int16_t(h + 1)};
    }
    water_color_layer* layer_ = nullptr;
};

// Each row singles out one rule by its settings: a threshold of 0 keeps the pixel from drying at
// once, and a dry_rate of 0 stops evaporation. In the second row 0.3 is under the threshold of
// 0.5, so the water goes to 0 and 5 + 100, 6 + 200 and 7 + 300 all come down. In the third, half
// of the water goes and half of the 100 settles with it.
TEST_F(WaterColorDiffusion, TheDryingPassPicksUpEvaporatesAndDeposits) {
    struct row {
        const char* what;
        water_color_settings s;
        float water;
        uint32_t deposited, suspended;
        float water_after;
        uint32_t deposited_after, suspended_after;
    } rows[] = {
        {"pick-up truncates: 101 at 0.5 lifts 50",
         {.pickup = 0.5f, .dry_rate = 0.0f, .evaporation_threshold = 0.0f},
         1.0f,
         make_pigment(101, 0, 0),
         0,
         1.0f,
         make_pigment(51, 0, 0),
         make_pigment(50, 0, 0)},
        {"less water than the threshold dries at once, all pigment down whatever the grain",
         {.dry_rate = 0.1f, .evaporation_threshold = 0.5f, .grain_soak_in = 1.0f},
         0.3f,
         make_pigment(5, 6, 7),
         make_pigment(100, 200, 300),
         0.0f,
         make_pigment(105, 206, 307),
         0},
        {"above the threshold a share evaporates and as much pigment settles",
         {.dry_rate = 0.5f, .evaporation_threshold = 0.0f},
         1.0f,
         0,
         make_pigment(100, 0, 0),
         0.5f,
         make_pigment(50, 0, 0),
         make_pigment(50, 0, 0)},
        {"deposits stop at 1023",
         {.evaporation_threshold = 2.0f},
         1.0f,
         make_pigment(1000, 0, 0),
         make_pigment(1000, 0, 0),
         0.0f,
         make_pigment(1023, 0, 0),
         0},
        {"with no evaporation nothing settles",
         {.dry_rate = 0.0f, .evaporation_threshold = 0.0f},
         1.0f,
         0,
         make_pigment(100, 0, 0),
         1.0f,
         0,
         make_pigment(100, 0, 0)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        use_settings(r.s);
        one_wet_pixel(10, 10, r.water, r.deposited, r.suspended);
        dry_water_color_pass(layer_);
        EXPECT_FLOAT_EQ(water_at(layer_, 10, 10), r.water_after);
        EXPECT_EQ(get(layer_->extra_plane, 10, 10), r.deposited_after);
        EXPECT_EQ(get(layer_->aux_plane, 10, 10), r.suspended_after);
        EXPECT_EQ(layer_->dry, r.water_after > 0 ? 0 : 1);
        if (r.water_after > 0) {
            EXPECT_EQ(layer_->wet_rect, (Rect{10, 10, 11, 11}));
        }
        put(layer_->extra_plane, 10, 10, 0);
        put(layer_->aux_plane, 10, 10, 0);
        put_water(layer_, 10, 10, 0);
    }
}

// With full soak-in the share that settles is scaled by grain / 255. At column 1 the grain is 13,
// so 200 * 0.5 * 13 / 255 = 5.1 settles, cut to 5, where 100 would settle without the grain.
// Column 8 is checked for being larger, not for its exact value.
TEST_F(WaterColorDiffusion, LowGrainDepositsLessAsTheGrainSoaksIn) {
    // Grain 0 at (0, 1)? The test grain at row 0: (col * 13) % 200 + ridge; column 1 gives 13, column 8 gives
    // 159.
    use_settings({.dry_rate = 0.5f, .evaporation_threshold = 0.0f, .grain_soak_in = 1.0f});
    one_wet_pixel(0, 1, 1.0f, 0, make_pigment(200, 0, 0));
    dry_water_color_pass(layer_);
    const uint32_t low = pigment_red(get(layer_->extra_plane, 0, 1));
    one_wet_pixel(0, 8, 1.0f, 0, make_pigment(200, 0, 0));
    dry_water_color_pass(layer_);
    const uint32_t high = pigment_red(get(layer_->extra_plane, 0, 8));
    EXPECT_EQ(low, uint32_t(200 * (0.5f * (13.0f / 255.0f))));
    EXPECT_GT(high, low);
}

// With no wind and no grain at work, a candidate's score comes down to its random draw. Draw k
// belongs to direction order[k], not to direction k, so a change to the evaluation order changes
// where the water goes.
TEST_F(WaterColorDiffusion, WithoutWindOrGrainAPixelFlowsWhereTheLargestDrawIs) {
    for (uint8_t accurate : {uint8_t(0), uint8_t(1)}) {
        SCOPED_TRACE(accurate ? "near" : "ring");
        use_settings({.dry_rate = 0.0f,
                      .evaporation_threshold = 0.0f,
                      .diffusion_amount = 0.5f,
                      .diffuse_accurate = accurate});
        seed_random_table(777);
        const int count = accurate ? 8 : 16;
        const int16_t* order = accurate ? kNearEvaluationOrder : kRingEvaluationOrder;
        int best = 0;
        for (int k = 1; k < count; ++k)
            if (random_table.values[k] > random_table.values[best]) best = k;
        one_wet_pixel(20, 20, 1.0f, 0, make_pigment(512, 0, 0));
        Rect out;
        ASSERT_TRUE(diffuse_water_color_step(layer_, &out));
        int16_t dx, dy;
        // The ring's offsets reach two pixels out, and halving them gives the direct neighbour in
        // the same direction. dy counts toward smaller rows, hence 20 - dy below.
        ring_direction_offset(order[best], &dx, &dy);
        if (accurate) {
            dx = int16_t(dx / 2);
            dy = int16_t(dy / 2);
        }
        EXPECT_FLOAT_EQ(water_at(layer_, 20 - dy, 20 + dx), 0.5f);
        EXPECT_EQ(get(layer_->aux_plane, 20 - dy, 20 + dx), make_pigment(256, 0, 0));
        // Seeding sets the cursor to 0, so it now counts the draws. One more or one fewer per
        // pixel would shift all the draws that follow.
        EXPECT_EQ(random_table.cursor, count) << "one draw per candidate";
        const int reach = accurate ? 1 : 2;
        // The area handed back is the wet rectangle grown by the reach on each side, whichever way
        // the water went: rows and columns 18 to 22 on the ring, 19 to 21 near.
        EXPECT_EQ(out,
                  (Rect{int16_t(20 - reach), int16_t(20 - reach), int16_t(21 + reach), int16_t(21 + reach)}));
        put_water(layer_, 20, 20, 0);
        put_water(layer_, 20 - dy, 20 + dx, 0);
        put(layer_->aux_plane, 20, 20, 0);
        put(layer_->aux_plane, 20 - dy, 20 + dx, 0);
    }
}

// Scatters water and pigment over the layer's top-left, the edges included, and makes it wet there.
void scatter_paint(water_color_layer* layer, uint32_t seed, Rect area) {
    // The same seed gives the same paint on every run. The shift drops the low bits, which repeat
    // after few steps in a generator that works modulo a power of two.
    uint32_t x = seed;
    auto next = [&x] {
        x = x * 1103515245u + 12345u;
        return (x >> 8) & 0xFFFF;
    };
    for (int32_t v = area.top; v < area.bottom; ++v)
        for (int32_t h = area.left; h < area.right; ++h) {
            if (next() % 5 == 0) continue; // some dry pixels among the wet
            const float w = float(next() % 1000) / 500.0f;
            uint32_t bits;
            std::memcpy(&bits, &w, 4);
            slot_database(layer->wet_plane)->pb_put(short(v), short(h), 1, &bits);
            const uint32_t d = make_pigment(next() % 1024, next() % 1024, next() % 300);
            const uint32_t s = next() % 3 == 0 ? 0 : make_pigment(next() % 1024, next() % 600, next() % 1024);
            slot_database(layer->extra_plane)->pb_put(short(v), short(h), 1, &d);
            slot_database(layer->aux_plane)->pb_put(short(v), short(h), 1, &s);
        }
    layer->dry = 0;
    layer->wet_rect = area;
}

// Water below zero (a damaged plane) beside wet pixels: more flows out than the centre holds.
void sink_water(water_color_layer* layer, Rect area) {
    const float sink = -1.5f;
    uint32_t bits;
    std::memcpy(&bits, &sink, 4);
    // The sinks run in diagonals: with the area starting at column 0 they lie at 0, 7, 14 on row 0
    // and at 1, 8, 15 on row 1. A pixel of 1.0 beside one of -1.5 has a difference of 2.5, and an
    // amount of 0.8 asks it for 2.0, twice what it holds.
    for (int32_t v = area.top; v < area.bottom; ++v)
        for (int32_t h = area.left + v % 7; h < area.right; h += 7)
            slot_database(layer->wet_plane)->pb_put(short(v), short(h), 1, &bits);
}

TEST_F(WaterColorDiffusion, TheStepLeavesThePlanesOfAPlainTranscription) {
    struct row {
        const char* what;
        water_color_settings s;
        bool sinks = false;
    } rows[] = {
        {"ring", {.dry_rate = 0.1f, .evaporation_threshold = 0.02f, .diffusion_amount = 0.5f}},
        {"near",
         {.dry_rate = 0.1f, .evaporation_threshold = 0.02f, .diffusion_amount = 0.5f, .diffuse_accurate = 1}},
        {"wind on the ring",
         {.dry_rate = 0.05f,
          .diffusion_amount = 0.7f,
          .diffuse_direction = 0.7f,
          .diffuse_direction_amount = 0.3f}},
        {"wind among the neighbours",
         {.dry_rate = 0.05f,
          .diffusion_amount = 0.7f,
          .diffuse_direction = 4.0f,
          .diffuse_direction_amount = 0.5f,
          .diffuse_accurate = 1}},
        {"capillary pull",
         {.dry_rate = 0.2f, .diffusion_amount = 0.4f, .capillary_factor = 0.01f, .grain_soak_in = 0.5f}},
        {"pick-up",
         {.pickup = 0.3f,
          .dry_rate = 0.3f,
          .evaporation_threshold = 0.1f,
          .diffusion_amount = 0.9f,
          .grain_soak_in = 1.0f}},
        {"everything",
         {.pickup = 0.1f,
          .dry_rate = 0.15f,
          .evaporation_threshold = 0.05f,
          .diffusion_amount = 2.0f,
          .capillary_factor = 0.02f,
          .grain_soak_in = 0.7f,
          .diffuse_direction = 2.5f,
          .diffuse_direction_amount = 1.0f}},
        {"sinks on the ring", {.dry_rate = 0.1f, .diffusion_amount = 0.8f}, true},
        {"sinks among the neighbours",
         {.dry_rate = 0.1f, .diffusion_amount = 1.0f, .diffuse_accurate = 1},
         true},
    };
    // Each width the passes can take: one pixel at a time, four and eight side by side.
    struct lane_limit {
        // The limit outlives the test, and a failing ASSERT returns from inside the loops; the
        // destructor puts 8 back on that path too.
        ~lane_limit() { limit_water_color_lanes(8); }
    } restore;
    for (int lanes : {8, 4, 1})
        for (const row& r : rows) {
            limit_water_color_lanes(lanes);
            SCOPED_TRACE(testing::Message() << r.what << ", " << water_color_lane_width() << " lanes");
            use_settings(r.s);
            seed_random_table(4242);
            // This has to follow the seeding, which sets the cursor to 0.
            random_table.cursor = 9990; // the draws wrap round the table's end
            scatter_paint(layer_, 99, Rect{0, 0, 70, 90});
            if (r.sinks) sink_water(layer_, Rect{0, 0, 70, 90});
            // Taken once, after the paint and the sinks. From here the plain planes feed on their
            // own results, so a difference in one step is not hidden by the next.
            plainwc::planes expected = plainwc::read_layer(layer_);
            for (int step = 0; step < 4; ++step) {
                SCOPED_TRACE(step);
                Rect out;
                diffuse_water_color_step(layer_, &out);
                plainwc::step(expected, current_water_color_settings());
                const plainwc::planes got = plainwc::read_layer(layer_);
                ASSERT_EQ(got.dry, expected.dry);
                EXPECT_EQ(got.wet_rect, expected.wet_rect);
                EXPECT_EQ(got.cursor, expected.cursor);
                // The water is compared bit for bit, so a rounding difference in the last bit
                // fails, and so does -0.0 against 0.0. Reordering the float operations at one lane
                // width can therefore show up here, even where the result looks equal.
                ASSERT_EQ(std::memcmp(got.water.data(), expected.water.data(), got.water.size() * 4), 0);
                ASSERT_EQ(got.deposited, expected.deposited);
                ASSERT_EQ(got.suspended, expected.suspended);
            }
            // Clear for the next row.
            for (picture_database* plane : {&layer_->wet_plane, &layer_->extra_plane, &layer_->aux_plane})
                for (int32_t v = 0; v < layer_->height; ++v) {
                    // The whole plane is wiped because water spreads past the painted area and
                    // scatter_paint leaves skipped pixels as they were. All-zero bits are also
                    // 0.0f, so one row serves the float plane and the pigment planes.
                    std::vector<uint32_t> zero(size_t(layer_->width), 0);
                    slot_database(*plane)->pb_put(short(v), 0, short(layer_->width), zero.data());
                }
        }
}

TEST_F(WaterColorDiffusion, StepsEndDryAndADryLayerStepsNoMore) {
    use_settings({.dry_rate = 0.3f, .evaporation_threshold = 0.05f, .diffusion_amount = 0.5f});
    scatter_paint(layer_, 5, Rect{10, 10, 30, 40});
    const Rect first = layer_->wet_rect;
    int steps = 0;
    Rect out{};
    Rect last_wet{};
    while (!layer_->dry && steps < 200) {
        // Noted before the step, because the step that dries the layer must hand back the wet area
        // as it was on entry.
        last_wet = layer_->wet_rect;
        ASSERT_TRUE(diffuse_water_color_step(layer_, &out));
        ++steps;
    }
    ASSERT_EQ(layer_->dry, 1) << "dried in " << steps << " steps";
    EXPECT_GT(steps, 1);
    EXPECT_EQ(out, last_wet) << "the last step hands back the area that was wet, to render it";
    for (int32_t v = 0; v < layer_->height; ++v)
        for (int32_t h = 0; h < layer_->width; ++h)
            ASSERT_EQ(water_at(layer_, v, h), 0.0f) << v << "," << h;
    // On a dry layer the step returns false and also empties out, which still held the last area,
    // so no stale rectangle is rendered.
    EXPECT_FALSE(diffuse_water_color_step(layer_, &out));
    EXPECT_EQ(out, (Rect{0, 0, 0, 0}));
    (void)first;
}

// With evaporation off, flowing over the edge is the one way for the water to go. The weight of 10
// makes the wind outweigh the random draws, and an amount of 1.0 sends all the water and all 300
// of the pigment off in one step.
TEST_F(WaterColorDiffusion, WaterFlowingOffTheLayerIsLost) {
    use_settings({.dry_rate = 0.0f,
                  .evaporation_threshold = 0.0f,
                  .diffusion_amount = 1.0f,
                  .diffuse_direction = float(std::numbers::pi),
                  .diffuse_direction_amount = 10.0f});
    // The wind blows toward smaller columns: a pixel on column 0 sends its water off the layer.
    seed_random_table(1);
    one_wet_pixel(30, 0, 1.0f, 0, make_pigment(300, 0, 0));
    Rect out;
    ASSERT_TRUE(diffuse_water_color_step(layer_, &out));
    float total = 0;
    for (int32_t v = 25; v < 36; ++v)
        for (int32_t h = 0; h < 5; ++h)
            total += water_at(layer_, v, h);
    EXPECT_FLOAT_EQ(total, 0.0f);
    EXPECT_EQ(get(layer_->aux_plane, 30, 0), 0u);
}

class WaterColorIdle : public WaterColorDocument {
  protected:
    WaterColorIdle() : WaterColorDocument("wc_idle", 40, 40) {}
};

// Each row commits a new undo step, so the newest one is its own. Commands 1 and 151 on the layer
// let it step; command 41, or command 1 on the canvas, holds it back. A delayed layer must also
// wait more than 30 ticks after last_stroke_ticks: from 1000, 1030 is too early and 1031 is due.
TEST_F(WaterColorIdle, StepsOnlyWhileTheNewestUndoStepIsTheLayersStrokeOrWatercolourCommand) {
    ASSERT_TRUE(add_water_color_layer());
    auto* layer = as_water_color_layer(doc_->current_layer);
    ASSERT_NE(layer, nullptr);
    use_settings({.dry_rate = 0.1f, .diffusion_amount = 0.5f});
    struct row {
        const char* what;
        int16_t command;
        bool on_layer;
        uint8_t delayed;
        uint32_t ticks_after;
        bool due;
    } rows[] = {
        {"a stroke", 1, true, 0, 0, true},
        {"command 151", 151, true, 0, 0, true},
        {"another command", 41, true, 0, 0, false},
        {"the canvas's step", 1, false, 0, 0, false},
        {"delayed, 30 ticks on", 1, true, 1, 30, false},
        {"delayed, 31 ticks on", 1, true, 1, 31, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.on_layer)
            ASSERT_TRUE(begin_layer_undo_snapshot(doc_, layer, false, r.command, nullptr));
        else
            ASSERT_TRUE(begin_undo_snapshot(doc_, false, r.command, nullptr));
        commit_undo_record();
        put_water(layer, 100, 100, 1.0f);
        layer->dry = 0;
        layer->wet_rect = Rect{100, 100, 101, 101};
        layer->delayed_diffusion = r.delayed;
        layer->last_stroke_ticks = 1000;
        EXPECT_EQ(water_color_drying_due(doc_, layer, 1000 + r.ticks_after), r.due);
    }
    // The newest step is still a stroke on the layer and 4000 ticks have gone by, so the dry flag
    // alone says no.
    layer->dry = 1;
    EXPECT_FALSE(water_color_drying_due(doc_, layer, 5000)) << "a dry layer rests";
}

} // namespace

namespace {

// At four at once, a run of 3 has no full group and a run of 9 has two groups and one pixel over.
// The runs start at column 11, which is no multiple of four.
TEST_F(WaterColorDiffusion, FourAtATimeAndOneAtATimeAgreeAtEveryWidth) {
    // Wet runs of 1 to 9 pixels: the drying and the scoring take four pixels at once and the rest alone.
    use_settings({.pickup = 0.2f,
                  .dry_rate = 0.2f,
                  .evaporation_threshold = 0.05f,
                  .diffusion_amount = 0.6f,
                  .capillary_factor = 0.01f,
                  .grain_soak_in = 0.8f,
                  .diffuse_direction = 1.0f,
                  .diffuse_direction_amount = 0.4f});
    for (int16_t width = 1; width <= 9; ++width) {
        SCOPED_TRACE(width);
        seed_random_table(width);
        scatter_paint(layer_, uint32_t(width), Rect{10, 11, 14, int16_t(11 + width)});
        plainwc::planes expected = plainwc::read_layer(layer_);
        Rect out;
        diffuse_water_color_step(layer_, &out);
        plainwc::step(expected, current_water_color_settings());
        const plainwc::planes got = plainwc::read_layer(layer_);
        ASSERT_EQ(std::memcmp(got.water.data(), expected.water.data(), got.water.size() * 4), 0);
        ASSERT_EQ(got.deposited, expected.deposited);
        ASSERT_EQ(got.suspended, expected.suspended);
        EXPECT_EQ(got.wet_rect, expected.wet_rect);
        for (picture_database* plane : {&layer_->wet_plane, &layer_->extra_plane, &layer_->aux_plane})
            for (int32_t v = 0; v < 30; ++v) {
                // Thirty rows are enough: the paint ends at row 13 and one step on the ring
                // carries it two further, to row 15.
                std::vector<uint32_t> zero(size_t(layer_->width), 0);
                slot_database(*plane)->pb_put(short(v), 0, short(layer_->width), zero.data());
            }
    }
}

// Three of the settings are held to at most 1, while the threshold has a floor but no ceiling, so
// 9.0 stays. Values below the range must come out as the defaults that {} gives.
TEST(WaterColorSettings, DryingSettingsOutsideTheirRangesAreHeld) {
    struct row {
        const char* what;
        water_color_settings given, held;
    } rows[] = {
        {"in range",
         {.pickup = 0.5f, .dry_rate = 0.1f, .evaporation_threshold = 0.3f, .grain_soak_in = 0.2f},
         {.pickup = 0.5f, .dry_rate = 0.1f, .evaporation_threshold = 0.3f, .grain_soak_in = 0.2f}},
        {"above",
         {.pickup = 4.0f, .dry_rate = 2.0f, .evaporation_threshold = 9.0f, .grain_soak_in = 3.0f},
         {.pickup = 1.0f, .dry_rate = 1.0f, .evaporation_threshold = 9.0f, .grain_soak_in = 1.0f}},
        {"below",
         {.pickup = -1.0f, .dry_rate = -0.5f, .evaporation_threshold = -2.0f, .grain_soak_in = -1.0f},
         {}},
        {"no numbers",
         {.pickup = NAN, .dry_rate = NAN, .evaporation_threshold = NAN, .grain_soak_in = NAN},
         {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const water_color_settings h = held_drying_settings(r.given);
        // NaN is unequal to itself, so one that came through would fail here; a clamp made of
        // plain comparisons can let it pass.
        EXPECT_EQ(h.pickup, r.held.pickup);
        EXPECT_EQ(h.dry_rate, r.held.dry_rate);
        EXPECT_EQ(h.evaporation_threshold, r.held.evaporation_threshold);
        EXPECT_EQ(h.grain_soak_in, r.held.grain_soak_in);
    }
}

} // namespace
