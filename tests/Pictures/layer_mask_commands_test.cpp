// Layer mask commands: a new layer mask, deleting it, baking it into the coverage and making it from the
// coverage, each compiled, printed, compiled again to the same bytes, played, and undone back to every
// pixel and mask value; commands with nothing to work on change nothing and open no step.
#include <string>
#include <vector>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/channel_list.h"
#include "Selections/layer_mask_transparency.h"
#include "Selections/mask_channel.h"

using namespace pictest;

namespace {

constexpr int16_t kHeight = 12, kWidth = 16;

// Coverage running over the whole range, with fully transparent and fully opaque pixels among it.
uint32_t ramp(int x, int y) {
    const uint32_t top = static_cast<uint32_t>((x * 17 + y * 29) & 0xFF);
    return (top << 24) | static_cast<uint32_t>(x * 0x010203 + y * 0x030100);
}

// What a test compares: the layer's pixels, whether it has a mask, the mask's place and values.
struct layer_state {
    std::vector<uint32_t> pixels;
    bool has_mask = false;
    Rect bounds{};
    std::vector<uint8_t> values;
    uint8_t enabled = 0;
    bool operator==(const layer_state& o) const {
        return pixels == o.pixels && has_mask == o.has_mask && values == o.values && enabled == o.enabled &&
               bounds.top == o.bounds.top && bounds.left == o.bounds.left && bounds.bottom == o.bounds.bottom &&
               bounds.right == o.bounds.right;
    }
};

layer_state state_of(picture* layer) {
    layer_state s;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            s.pixels.push_back(pixel_at(slot_database(layer->image_plane), x, y));
    const mask_channel* m = layer->layer_mask;
    s.has_mask = m != nullptr;
    if (m == nullptr) return s;
    get_mask_bounds(m, &s.bounds);
    s.enabled = m->active;
    const int w = s.bounds.right - s.bounds.left;
    std::vector<uint8_t> row(static_cast<size_t>(w));
    for (int y = 0; y < s.bounds.bottom - s.bounds.top; ++y) {
        slot_database(m->plane)->pb_get_mask_packed(static_cast<short>(y), 0, static_cast<short>(w), row.data(),
                                                    false);
        s.values.insert(s.values.end(), row.begin(), row.end());
    }
    return s;
}

class LayerMaskCommands : public ::testing::Test, public layer_scripts {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(kHeight, kWidth);
        current_canvas = c;
        layer = make_layer(kHeight, kWidth, 0, 0);
        paint(slot_database(layer->image_plane), kWidth, kHeight, ramp);
        append(c, layer);
        c->current_layer = layer;
        start("layer_mask_commands");
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    size_t steps() const { return c->undo_list.next == nullptr ? 0 : list_count(&c->undo_list); }
    canvas* c = nullptr;
    picture* layer = nullptr;
};

TEST_F(LayerMaskCommands, EveryCommandCompilesPrintsRecompilesPlaysAndUndoes) {
    struct row {
        const char* text;
        bool with_mask; // played on a layer that has a mask of value 200
        bool mask_after;
        bool pixels_change;
        bool exact_undo; // undo of the mask from the coverage bakes it back, a full value leaving 254
    } rows[] = {
        {"new_layer_mask\n", false, true, false, true},
        {"delete_layer_mask\n", true, false, false, true},
        {"apply_layer_mask\n", true, false, true, true},
        {"new_layer_mask_from_trans\n", false, true, true, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        delete_layer_mask(layer);
        if (r.with_mask) {
            ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, kHeight, kWidth}, 200));
        }
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        const std::string text = printed(id);
        EXPECT_EQ(text, r.text);
        EXPECT_EQ(bytes_of(compile(text)), bytes_of(id));
        const layer_state before = state_of(layer);
        const size_t steps_before = steps();
        ASSERT_TRUE(play(id));
        const layer_state after = state_of(layer);
        EXPECT_EQ(after.has_mask, r.mask_after);
        EXPECT_EQ(after.pixels != before.pixels, r.pixels_change);
        EXPECT_EQ(steps(), steps_before + 1);
        ASSERT_TRUE(perform_undo(false));
        if (r.exact_undo) {
            EXPECT_EQ(state_of(layer), before) << "undo gives back every pixel and mask value";
        } else {
            EXPECT_FALSE(state_of(layer).has_mask);
        }
        perform_redo();
        EXPECT_EQ(state_of(layer).has_mask, r.mask_after);
        if (r.exact_undo) {
            EXPECT_EQ(state_of(layer).pixels, after.pixels);
            EXPECT_EQ(state_of(layer).values, after.values);
        }
        ASSERT_TRUE(perform_undo(false));
    }
}

// The values each command leaves: a new mask covers the layer and the canvas with 255; baking a full mask
// turns coverage 255 into 254 and leaves transparent pixels alone; the mask from the coverage holds
// 255 minus each pixel's top byte and the pixels become opaque.
TEST_F(LayerMaskCommands, ValuesAndCoverage) {
    ASSERT_TRUE(new_layer_mask_command());
    layer_state s = state_of(layer);
    EXPECT_EQ(s.bounds.bottom - s.bounds.top, kHeight);
    EXPECT_EQ(s.bounds.right - s.bounds.left, kWidth);
    EXPECT_EQ(s.values, std::vector<uint8_t>(size_t(kHeight * kWidth), 255));
    EXPECT_EQ(s.enabled, 1);

    IPictureDatabase* image = slot_database(layer->image_plane);
    image->pb_put(0, 0, 1, std::vector<uint32_t>{0x00112233u}.data());
    image->pb_put(0, 1, 1, std::vector<uint32_t>{0xFF112233u}.data());
    ASSERT_TRUE(apply_layer_mask_command());
    EXPECT_EQ(layer->layer_mask, nullptr);
    EXPECT_EQ(pixel_at(image, 0, 0), 0x01112233u);
    EXPECT_EQ(pixel_at(image, 1, 0), 0xFF112233u);

    image->pb_put(0, 0, 1, std::vector<uint32_t>{0x80112233u}.data());
    ASSERT_TRUE(new_layer_mask_from_trans_command(nullptr));
    s = state_of(layer);
    EXPECT_EQ(s.values[0], 127);
    EXPECT_EQ(s.values[1], 0);
    EXPECT_EQ(pixel_at(image, 0, 0), 0x00112233u);
    EXPECT_EQ(pixel_at(image, 1, 0), 0xFF112233u);

    toggle_layer_mask_enabled();
    EXPECT_EQ(layer->layer_mask->active, 0);
    toggle_layer_mask_enabled();
    EXPECT_EQ(layer->layer_mask->active, 1);
}

// A second new mask, and the other commands without a mask or a layer, change nothing and open no step.
TEST_F(LayerMaskCommands, NothingToWorkOnChangesNothing) {
    ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, kHeight, kWidth}, 9));
    const mask_channel* kept = layer->layer_mask;
    const layer_state with_mask = state_of(layer);
    EXPECT_FALSE(new_layer_mask_command());
    EXPECT_EQ(layer->layer_mask, kept);
    EXPECT_EQ(state_of(layer), with_mask);
    delete_layer_mask(layer);
    const layer_state bare = state_of(layer);
    EXPECT_FALSE(delete_layer_mask_command());
    EXPECT_FALSE(apply_layer_mask_command());
    c->current_layer = nullptr;
    EXPECT_FALSE(new_layer_mask_command());
    EXPECT_FALSE(new_layer_mask_from_trans_command(nullptr));
    EXPECT_EQ(state_of(layer), bare);
    EXPECT_EQ(steps(), 0u);
}

} // namespace
