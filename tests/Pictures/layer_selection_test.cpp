// Picking layers as the layer adjuster and the layers list do: picking one without Shift leaves it the only
// one selected; Shift-picking a selected layer deselects it and leaves another selected layer (or the
// canvas) current; the layer under a point is the top-most visible, unlocked one of some opacity.
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Base/long_rect.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_tree.h"
#include "SelectionOps/layer_dragging.h"
#include "Selections/layer_context_choices.h"

using namespace pictest;

namespace {

struct LayerSelection : ::testing::Test {
    void SetUp() override {
        ensure_library();
        c = make_canvas(40, 40);
        current_canvas = c;
        for (int i = 0; i < 3; ++i) {
            l[i] = make_layer(10, 10, int16_t(5 + i * 5), 5);
            l[i]->bounds = Rect{5, int16_t(5 + i * 5), 15, int16_t(15 + i * 5)};
            paint(slot_database(l[i]->image_plane), 10, 10, [](int, int) { return 0x00FF0000u; });
            append(c, l[i]);
        }
        kept_auto = auto_select_layer_option;
        auto_select_layer_option = 1;
    }
    void TearDown() override {
        auto_select_layer_option = kept_auto;
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
    }
    canvas* c = nullptr;
    picture* l[3] = {};
    uint8_t kept_auto = 0;
};

TEST_F(LayerSelection, PickingAndShiftPicking) {
    select_layer(c, l[0], false, false, false);
    select_layer(c, l[1], false, true, false);
    EXPECT_TRUE(l[0]->selected && l[1]->selected) << "Shift adds";
    select_layer(c, l[2], false, false, false);
    EXPECT_FALSE(l[0]->selected || l[1]->selected) << "a plain pick leaves only the picked one";
    EXPECT_TRUE(l[2]->selected);
    EXPECT_EQ(c->current_layer, l[2]);
    select_layer(c, l[1], false, true, false);
    select_layer(c, l[2], false, true, false);
    EXPECT_FALSE(l[2]->selected);
    EXPECT_EQ(c->current_layer, l[1]) << "another selected layer becomes current";
    select_layer(c, l[1], false, true, false);
    EXPECT_EQ(c->current_layer, nullptr) << "with none left, the canvas";
}

TEST_F(LayerSelection, TheLayerUnderThePoint) {
    // Window and picture points agree at zoom 1 without scrolling.
    const struct {
        const char* what;
        int16_t h, v;
        int expected; // index of l, -1 for none
    } cases[] = {
        {"where two overlap, the top-most", 16, 8, 2},
        {"where only the first lies", 6, 8, 0},
        {"outside every layer", 35, 30, -1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        event_record e{};
        e.where = map_picture_to_window(c, FixedPoint{Fixed(k.h) << 16, Fixed(k.v) << 16});
        EXPECT_EQ(find_layer_at_point(&e, c, nullptr), k.expected < 0 ? nullptr : l[k.expected]);
    }
    event_record e{};
    e.where = map_picture_to_window(c, FixedPoint{Fixed(16) << 16, Fixed(8) << 16});
    l[2]->opacity = 0;
    EXPECT_EQ(find_layer_at_point(&e, c, nullptr), l[1]) << "a layer of no opacity is passed over";
    e.where = map_picture_to_window(c, FixedPoint{Fixed(12) << 16, Fixed(8) << 16});
    l[1]->flags |= layer_flag_hidden;
    EXPECT_EQ(find_layer_at_point(&e, c, nullptr), l[0]) << "a hidden one too";
    l[0]->flags |= layer_flag_locked;
    EXPECT_EQ(find_layer_at_point(&e, c, nullptr), nullptr) << "a locked layer is never picked";
}

// A layer picked only where it has paint (its second option byte set) is still hit on its clear pixels
// while its transparency is shown: what the person sees there is the layer's grey.
TEST_F(LayerSelection, ALayerShowingItsTransparencyIsHitOnItsClearPixels) {
    paint(slot_database(l[2]->image_plane), 10, 10,
          [](int x, int) { return x < 5 ? 0xFF000000u : 0x00FF0000u; });
    l[2]->pick_up_color = 1;
    const struct {
        const char* what;
        int16_t h;
        uint8_t shown;
        int expected;
    } cases[] = {
        {"on its paint", 22, 0, 2},
        {"on its clear part, the layer below", 17, 0, 1},
        {"on its clear part with its transparency shown", 17, 1, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        l[2]->channel_view = k.shown;
        event_record e{};
        e.where = map_picture_to_window(c, FixedPoint{Fixed(k.h) << 16, Fixed(8) << 16});
        EXPECT_EQ(find_layer_at_point(&e, c, nullptr), l[k.expected]);
    }
}

TEST_F(LayerSelection, ABandSelectsTheLayersItOverlaps) {
    auto band = [](int left, int top, int right, int bottom) {
        return LongRect{left << 16, top << 16, right << 16, bottom << 16};
    };
    const struct {
        const char* what;
        LongRect band;
        bool toggle;
        bool selected_before[3];
        uint32_t flags_of_second;
        bool selected_after[3];
    } cases[] = {
        {"a band that only touches the first layer's left edge", band(0, 0, 5, 30), false, {}, 0, {true, false, false}},
        {"a band over the third's right part", band(21, 0, 30, 30), false, {}, 0, {false, false, true}},
        {"a band below every layer", band(0, 16, 30, 30), false, {}, 0, {false, false, false}},
        {"a band adds to the selected layers", band(21, 0, 30, 30), false, {true, false, false}, 0, {true, false, true}},
        {"with toggle a selected layer goes", band(0, 0, 5, 30), true, {true, false, true}, 0, {false, false, true}},
        {"a hidden layer is passed over", band(11, 0, 12, 30), false, {}, layer_flag_hidden, {true, false, false}},
        {"a locked layer is passed over", band(11, 0, 12, 30), false, {}, layer_flag_locked, {true, false, false}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        for (int i = 0; i < 3; ++i)
            l[i]->selected = k.selected_before[i] ? 1 : 0;
        l[1]->flags = k.flags_of_second;
        set_current_layer(c, nullptr);
        select_layers_in_band(c, k.band, k.toggle);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(l[i]->selected != 0, k.selected_after[i]) << "layer " << i;
        const bool any = k.selected_after[0] || k.selected_after[1] || k.selected_after[2];
        if (any)
            EXPECT_TRUE(c->current_layer && c->current_layer->selected) << "a selected layer becomes current";
        else
            EXPECT_EQ(c->current_layer, nullptr) << "with none selected, the canvas";
    }
    l[1]->flags = 0;
}

} // namespace
