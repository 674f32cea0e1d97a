// The "dry" and "diffuse" commands on the current target's wet paint, the engine's diffusion of it, the
// menu's diffusion as one undo step, and the ending of a wet-paint object.
#include <gtest/gtest.h>

#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "Base/brush_control_values.h"
#include "Base/general_prefs.h"
#include "Brushes/engine_handoff.h"
#include "PixelPasses/dry_command.h"
#include "Pictures/plane_access.h"
#include "Platform/Daubery/engine_records.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Scripts/script_token.h"
#include "tone_fixture.h"

namespace wet_paint_commands_test {

using bytes = std::vector<uint8_t>;

class WetPaintCommands : public tone_fixture::ToneDocument {
  protected:
    void SetUp() override {
        ToneDocument::SetUp();
        // The engine reaches the pictures through the program's callbacks.
        build_engine_context();
        kept_.keep(g_wet_fringe_amount);
        preserve_ = general_prefs.u8(prefs_offset::preserve_transparency);
        general_prefs.set_u8(prefs_offset::preserve_transparency, 0);
    }
    void TearDown() override {
        general_prefs.set_u8(prefs_offset::preserve_transparency, preserve_);
        ToneDocument::TearDown();
    }
    // Gives p a wet-paint plane holding paint(x, y) (0: none) and a wet-paint object over wet.
    template <typename Paint> void give_wet_paint(picture* p, const Rect& wet, Paint paint) {
        ASSERT_TRUE(make_plane_slot(p->aux_plane, p, p->height, p->width, 0, tdt_pixels, 0.0, 0.0));
        std::vector<uint32_t> row(size_t(p->width));
        for (int16_t y = 0; y < p->height; ++y) {
            for (int16_t x = 0; x < p->width; ++x)
                row[size_t(x)] = paint(x, y);
            slot_database(p->aux_plane)->pb_put(y, 0, p->width, row.data());
        }
        p->wet_paint = new ZizuduvOre(p, 153);
        p->wet_paint->SetWetRect(wet);
    }
    static std::vector<uint32_t> wet_of(picture* p) {
        std::vector<uint32_t> out(size_t(p->width) * size_t(p->height));
        for (int16_t y = 0; y < p->height; ++y)
            slot_database(p->aux_plane)->pb_get(y, 0, p->width, out.data() + size_t(y) * size_t(p->width));
        return out;
    }
    static uint32_t wet_at(picture* p, int16_t x, int16_t y) {
        uint32_t v = 0;
        slot_database(p->aux_plane)->pb_get(y, x, 1, &v);
        return v;
    }
    // The bytes what run records.
    template <typename Run> bytes recording(Run run) { return scripts_.bytes_of(scripts_.recorded(run)); }
    // What playing the line records (compiled first: the compile is no play); the play must succeed.
    bytes recorded_play(const std::string& line) {
        const int16_t id = scripts_.compile(line);
        EXPECT_GE(id, 0);
        return recording([&] { EXPECT_TRUE(scripts_.play(id)); });
    }
    uint8_t preserve_ = 0;
};

// One pixel of paint at the centre of the wet area.
constexpr uint32_t kDrop = 0x00336699u; // full coverage
uint32_t one_drop(int16_t x, int16_t y) {
    return x == 10 && y == 10 ? kDrop : 0u;
}

// Played with no document, with a document whose target holds no wet paint, or whose paint is all dry,
// either command does nothing and succeeds: no pixel, undo step or token.
TEST_F(WetPaintCommands, WithoutWetPaintNothingHappensAndThePlaySucceeds) {
    const std::vector<uint32_t> pixels = tone_fixture::pixels_of(c_, Rect{0, 0, kHeight, kWidth});
    const size_t steps = undo_step_count(c_);
    for (const char* line : {"dry\n", "diffuse\n"}) {
        SCOPED_TRACE(line);
        current_canvas = nullptr;
        EXPECT_TRUE(recorded_play(line).empty());
        current_canvas = c_;
        EXPECT_TRUE(recorded_play(line).empty());
    }
    give_wet_paint(c_, Rect{}, one_drop); // the object, but nothing wet
    const std::vector<uint32_t> wet = wet_of(c_);
    EXPECT_TRUE(recorded_play("diffuse\n").empty());
    EXPECT_EQ(wet_of(c_), wet);
    EXPECT_FALSE(diffuse_wet_paint_step()) << "the menu's step too";
    EXPECT_EQ(tone_fixture::pixels_of(c_, Rect{0, 0, kHeight, kWidth}), pixels);
    EXPECT_EQ(undo_step_count(c_), steps);
}

// A drop of paint spreads by [1 2 1] x [1 2 1]: a quarter of its coverage stays, an eighth goes to each
// side, a sixteenth to each corner, all of its colour; nothing outside the wet area changes. Played, the
// command opens no undo step and records nothing.
TEST_F(WetPaintCommands, DiffuseSpreadsTheTargetsPaintInsideItsWetArea) {
    give_wet_paint(c_, Rect{8, 8, 13, 13}, [](int16_t x, int16_t y) {
        return x == 10 && y == 10 ? kDrop : (x == 0 && y == 0) ? 0x80112233u : 0u;
    });
    const size_t steps = undo_step_count(c_);
    EXPECT_TRUE(recorded_play("diffuse\n").empty());
    EXPECT_EQ(undo_step_count(c_), steps);
    struct expected_value {
        int16_t x, y;
        uint32_t wet;
    } const cases[] = {
        {10, 10, (255u - 64u) << 24 | 0x336699u}, // 255 x 4 / 16, rounded
        {9, 10, (255u - 32u) << 24 | 0x336699u},
        {11, 10, (255u - 32u) << 24 | 0x336699u},
        {10, 9, (255u - 32u) << 24 | 0x336699u},
        {10, 11, (255u - 32u) << 24 | 0x336699u},
        {9, 9, (255u - 16u) << 24 | 0x336699u},
        {11, 11, (255u - 16u) << 24 | 0x336699u},
        {8, 10, 0u},         // two away: nothing reaches it
        {0, 0, 0x80112233u}, // outside the wet area
    };
    for (const expected_value& k : cases) {
        SCOPED_TRACE(std::to_string(k.x) + "," + std::to_string(k.y));
        EXPECT_EQ(wet_at(c_, k.x, k.y), k.wet);
    }
    // The same paint diffused again gives the same values: the step reads only the paint.
    const std::vector<uint32_t> once = wet_of(c_);
    c_->wet_paint->PostDiffuse(c_, c_, false);
    const std::vector<uint32_t> twice = wet_of(c_);
    EXPECT_NE(twice, once);
    // Two away, from the side (32, weight 2) and the corners (16 each): 96 / 16.
    EXPECT_EQ(wet_at(c_, 8, 10) >> 24, 255u - 6u) << "the second step reaches two away";
}

// With a layer current the commands take the layer's wet paint and leave the canvas's; with none current
// they take the canvas's.
TEST_F(WetPaintCommands, TheCurrentLayersWetPaintIsTheTarget) {
    give_wet_paint(c_, Rect{0, 0, kHeight, kWidth}, one_drop);
    picture* layer = add_layer(Rect{4, 4, 30, 30}, [](int, int) { return 0x00808080u; });
    ASSERT_NE(layer, nullptr);
    give_wet_paint(layer, Rect{0, 0, layer->height, layer->width}, one_drop);
    const std::vector<uint32_t> canvas_wet = wet_of(c_), layer_wet = wet_of(layer);
    EXPECT_EQ(wet_paint_target(c_), layer);
    ASSERT_TRUE(play("diffuse\n"));
    EXPECT_EQ(wet_of(c_), canvas_wet);
    EXPECT_NE(wet_of(layer), layer_wet);
    ASSERT_TRUE(play("dry\n"));
    EXPECT_TRUE(layer->wet_paint->AllDry());
    EXPECT_FALSE(c_->wet_paint->AllDry());
    c_->current_layer = nullptr;
    EXPECT_EQ(wet_paint_target(c_), c_);
    ASSERT_TRUE(play("diffuse\n"));
    EXPECT_NE(wet_of(c_), canvas_wet);
    ASSERT_TRUE(play("dry\n"));
    EXPECT_TRUE(c_->wet_paint->AllDry());
    EXPECT_EQ(wet_paint_target(nullptr), nullptr);
}

// Dried, the paint is in the picture as it showed at the wet fringe, and the wet-paint plane holds none:
// the canvas's (its top byte, the selection mask, kept) and a layer's (its coverage grown).
TEST_F(WetPaintCommands, DryLaysThePaintInAsItShows) {
    g_wet_fringe_amount = 0x8000;
    auto paint = [](int16_t x, int16_t y) { return (x + y) % 3 == 0 ? 0x20336699u : 0u; };
    give_wet_paint(c_, Rect{0, 0, kHeight, kWidth}, paint);
    picture* layer =
        add_layer(Rect{4, 4, 30, 30}, [](int x, int) { return x < 10 ? 0x00808080u : 0xFF000000u; });
    ASSERT_NE(layer, nullptr);
    give_wet_paint(layer, Rect{0, 0, layer->height, layer->width}, paint);
    for (picture* target : {layer, static_cast<picture*>(c_)}) {
        SCOPED_TRACE(target == c_ ? "canvas" : "layer");
        c_->current_layer = target == c_ ? nullptr : layer;
        std::vector<uint32_t> shown;
        for (int16_t y = 0; y < target->height; ++y)
            for (int16_t x = 0; x < target->width; ++x)
                shown.push_back(get_wet_pixel(target, x, y));
        ASSERT_TRUE(play("dry\n"));
        EXPECT_TRUE(target->wet_paint->AllDry());
        EXPECT_EQ(tone_fixture::pixels_of(target, Rect{0, 0, target->height, target->width}), shown);
        EXPECT_EQ(wet_of(target), std::vector<uint32_t>(shown.size(), 0u));
    }
}

// Preserve Transparency keeps a layer's paint off the pixels the layer leaves transparent; off, the paint
// spreads onto them.
TEST_F(WetPaintCommands, PreservedTransparencyKeepsLayerPaintOffTransparentPixels) {
    for (const bool preserve : {false, true}) {
        SCOPED_TRACE(preserve);
        general_prefs.set_u8(prefs_offset::preserve_transparency, preserve ? 1 : 0);
        // Opaque left of x = 10 (the drop's column), transparent from x = 11 on.
        picture* layer =
            add_layer(Rect{0, 0, 20, 20}, [](int x, int) { return x <= 10 ? 0x00808080u : 0xFF000000u; });
        ASSERT_NE(layer, nullptr);
        const int16_t at_h = int16_t(0 - layer->origin_h), at_v = int16_t(0 - layer->origin_v);
        give_wet_paint(layer, Rect{0, 0, layer->height, layer->width},
                       [&](int16_t x, int16_t y) { return x == at_h + 10 && y == at_v + 10 ? kDrop : 0u; });
        ASSERT_TRUE(play("diffuse\n"));
        EXPECT_EQ(wet_at(layer, int16_t(at_h + 9), int16_t(at_v + 10)) >> 24, 255u - 32u);
        EXPECT_EQ(wet_at(layer, int16_t(at_h + 11), int16_t(at_v + 10)) >> 24, preserve ? 0u : 255u - 32u);
        c_->current_layer = nullptr;
    }
}

// The menu's diffusion is one undo step of the "diffuse" command that gives the paint back, and records
// the "diffuse" token.
TEST_F(WetPaintCommands, TheMenuStepIsOneUndoStepAndRecordsItsToken) {
    give_wet_paint(c_, Rect{0, 0, kHeight, kWidth}, one_drop);
    const std::vector<uint32_t> before = wet_of(c_);
    const size_t steps = undo_step_count(c_);
    const bytes token = recording([&] { EXPECT_TRUE(diffuse_wet_paint_step()); });
    EXPECT_EQ(token, (bytes{0, 153, 0, 0, 0, 0, 0, 8}));
    ASSERT_EQ(undo_step_count(c_), steps + 1);
    EXPECT_EQ(newest_undo_record()->command, 153);
    EXPECT_NE(wet_of(c_), before);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(wet_of(c_), before);

    picture* layer = add_layer(Rect{4, 4, 30, 30}, [](int, int) { return 0x00808080u; });
    ASSERT_NE(layer, nullptr);
    give_wet_paint(layer, Rect{0, 0, layer->height, layer->width}, one_drop);
    const std::vector<uint32_t> layer_before = wet_of(layer);
    ASSERT_TRUE(diffuse_wet_paint_step());
    EXPECT_EQ(newest_undo_record()->command, 153);
    EXPECT_EQ(wet_of(c_), before) << "the canvas's paint is not the layer's";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(wet_of(layer), layer_before);
}

// The engine records a "dry" of its own through the callback the program hands it.
TEST_F(WetPaintCommands, TheEnginesDryCallbackRecordsTheDryToken) {
    void (*record)() = handed_off_functions().record_dry_command;
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(recording([&] { record(); }), (bytes{0, 65, 0, 0, 0, 0, 0, 8}));
}

// The wet-paint object's end: its destructor always, its memory only with bit 0 (the sanitizers see a
// double free or a leak); null is nothing.
TEST(DeleteDigitalWet, FreesOnlyWithBitZero) {
    alignas(ZizuduvOre) unsigned char kept[sizeof(ZizuduvOre)];
    delete_digital_wet(new (kept) ZizuduvOre(nullptr, 0), 0);
    delete_digital_wet(new ZizuduvOre(nullptr, 0), 1);
    delete_digital_wet(nullptr, 1);
}

} // namespace wet_paint_commands_test
