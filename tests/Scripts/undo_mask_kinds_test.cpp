// Undo kinds and notes that reach into masks, shapes and the layer property fields: mask attributes,
// the layer mask made from transparency, feather and opacity shown in their fields, and shape offsets
// inside a command step. Each is applied as undo and again as redo.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/frisket.h"
#include "Selections/layer_mask_transparency.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

class UndoMaskKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
    }
    void TearDown() override { set_alerts_silenced(false); }
    static undo_record* newest(canvas* c) { return reinterpret_cast<undo_record*>(c->undo_list.next); }
};

std::vector<uint8_t> mask_values(mask_channel* m, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height));
    IPictureDatabase* db = slot_database(m->plane);
    for (int y = 0; y < height; ++y)
        db->pb_get_mask_packed(static_cast<short>(y), 0, static_cast<short>(width),
                               &out[static_cast<size_t>(y) * width], false);
    return out;
}

void set_name(unsigned char* name, const char* text) {
    name[0] = static_cast<unsigned char>(std::strlen(text));
    std::memcpy(name + 1, text, name[0]);
}

uint32_t pixel(picture* p, int x, int y) {
    uint32_t v = 0;
    slot_database(p->image_plane)->pb_get(static_cast<short>(y), static_cast<short>(x), 1, &v);
    return v;
}

void put_pixel(picture* p, int x, int y, uint32_t v) {
    slot_database(p->image_plane)->pb_put(static_cast<short>(y), static_cast<short>(x), 1, &v);
}

// A canvas mask whose dialog changed its polarity (inverting its values), overlay and name: undo gives
// back all four and the values as they were; redo the new ones.
TEST_F(UndoMaskKinds, MaskAttributesBothWays) {
    document d(make_document(60, 60));
    mask_channel* m = new_mask_channel(d.c, d.c, nullptr);
    ASSERT_NE(m, nullptr);
    std::vector<uint8_t> ramp(60);
    for (int x = 0; x < 60; ++x)
        ramp[x] = static_cast<uint8_t>(x * 4);
    for (int y = 0; y < 60; ++y)
        slot_database(m->plane)->pb_put_mask_packed(static_cast<short>(y), 0, 60, ramp.data());
    set_name(m->name, "old");
    const auto before = mask_values(m, 60, 60);

    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mask_attributes, 290, false));
    undo_record* r = newest(d.c);
    r->attribute_mask = m;
    r->mask_inverted = m->view_masked;
    r->mask_opacity = static_cast<uint16_t>(m->value16);
    r->mask_colour = static_cast<uint32_t>(m->value32);
    std::memcpy(r->mask_name, m->name, sizeof r->mask_name);
    m->view_masked = 1;
    slot_database(m->plane)->invert_mask_database(60, 60);
    m->value16 = 0x2000;
    m->value32 = 0x000000FF;
    set_name(m->name, "renamed");
    const auto after = mask_values(m, 60, 60);
    ASSERT_NE(after, before);

    for (int round = 0; round < 2; ++round) {
        perform_undo(false);
        EXPECT_EQ(m->view_masked, 0);
        EXPECT_EQ(static_cast<uint16_t>(m->value16), 0x8000);
        EXPECT_EQ(static_cast<uint32_t>(m->value32), 0xFFFF0000u);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(m->name) + 1, m->name[0]), "old");
        EXPECT_EQ(mask_values(m, 60, 60), before);
        EXPECT_EQ(r->kind, undo_kind_mask_attributes);
        perform_redo();
        EXPECT_EQ(m->view_masked, 1);
        EXPECT_EQ(m->value16, 0x2000);
        EXPECT_EQ(m->value32, 0x000000FF);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(m->name) + 1, m->name[0]), "renamed");
        EXPECT_EQ(mask_values(m, 60, 60), after);
    }
    free_mask_channels(d.c);
}

// A layer mask's dialog keeps only its opacity, colour and enabled byte: those come back, and its
// values and name are left as they are.
TEST_F(UndoMaskKinds, LayerMaskAttributesKeepTheValues) {
    document d(make_document(60, 60));
    picture* layer = add_layer(d.c, 60, 60);
    ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 60, 60}, 200));
    mask_channel* m = layer->layer_mask;
    const auto values = mask_values(m, 60, 60);
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mask_attributes, 290, false));
    undo_record* r = newest(d.c);
    r->attribute_layer_mask = m;
    r->layer_mask_opacity = static_cast<uint16_t>(m->value16);
    r->layer_mask_colour = static_cast<uint32_t>(m->value32);
    r->layer_mask_view = m->active;
    m->value16 = 0x1234;
    m->value32 = 0x00ABCDEF;
    m->active = 0;

    perform_undo(false);
    EXPECT_EQ(static_cast<uint16_t>(m->value16), 0x8000);
    EXPECT_EQ(static_cast<uint32_t>(m->value32), 0xFFFF0000u);
    EXPECT_EQ(m->active, 1);
    EXPECT_EQ(mask_values(m, 60, 60), values);
    perform_redo();
    EXPECT_EQ(m->value16, 0x1234);
    EXPECT_EQ(m->value32, 0x00ABCDEF);
    EXPECT_EQ(m->active, 0);
    EXPECT_EQ(mask_values(m, 60, 60), values);
}

// Baking reads the mask at the canvas place of each layer pixel, also for a layer away from the corner.
// Pixels are 32-bit with the top byte 255 minus coverage.
TEST_F(UndoMaskKinds, BakingFollowsTheCanvasPlace) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 20, 20);
    layer->origin_h = 30, layer->origin_v = 40;
    layer->bounds = Rect{40, 30, 60, 50};
    fill_rect(slot_database(layer->image_plane), Rect{0, 0, 20, 20}, 0x00102030u);
    put_pixel(layer, 1, 0, 0xFF102030u);
    ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 100, 100}, 0));
    std::vector<uint8_t> by_column(100);
    for (int x = 0; x < 100; ++x)
        by_column[x] = static_cast<uint8_t>(x * 2);
    for (int y = 0; y < 100; ++y)
        slot_database(layer->layer_mask->plane)
            ->pb_put_mask_packed(static_cast<short>(y), 0, 100, by_column.data());

    ASSERT_TRUE(apply_layer_mask(layer));
    struct row {
        int x, y;
        uint32_t expected;
    } rows[] = {
        {0, 0, (255u - ((60u * 255u) >> 8)) << 24 | 0x102030u},   // canvas column 30: mask 60
        {19, 19, (255u - ((98u * 255u) >> 8)) << 24 | 0x102030u}, // canvas column 49: mask 98
        {1, 0, 0xFF102030u},                                      // transparent stays transparent
    };
    for (const auto& c : rows)
        EXPECT_EQ(pixel(layer, c.x, c.y), c.expected) << c.x << "," << c.y;
    delete_layer_mask(layer);
    EXPECT_FALSE(apply_layer_mask(layer));
    EXPECT_FALSE(apply_layer_mask(nullptr));
}

// new_layer_mask_from_trans: the mask takes the coverage and the pixels become opaque. Undo gives back
// every pixel byte and the mask the layer had before; redo gives back the mask made and the opaque pixels.
TEST_F(UndoMaskKinds, MaskFromTransparencyBothWays) {
    for (bool had_mask : {false, true}) {
        SCOPED_TRACE(had_mask ? "over a mask" : "no mask before");
        document d(make_document(100, 100));
        picture* layer = add_layer(d.c, 10, 10);
        put_pixel(layer, 0, 0, 0x00AABBCCu);
        put_pixel(layer, 1, 0, 0x80AABBCCu);
        put_pixel(layer, 2, 0, 0xFFAABBCCu);
        d.c->current_layer = layer;
        // An older step, undone and redone with it.
        ASSERT_TRUE(begin_undo_record(d.c, undo_kind_layer_composite, 2, false));
        mask_channel* before = nullptr;
        if (had_mask) {
            ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 100, 100}, 77));
            before = layer->layer_mask;
        }
        ASSERT_TRUE(new_layer_mask_from_trans_command(nullptr));
        undo_record* r = newest(d.c);
        EXPECT_EQ(r->kind, undo_kind_mask_from_transparency);
        EXPECT_EQ(r->command, 332);
        ASSERT_NE(layer->layer_mask, nullptr);
        EXPECT_EQ(mask_values(layer->layer_mask, 3, 1), (std::vector<uint8_t>{255, 127, 0}));
        EXPECT_EQ(pixel(layer, 0, 0), 0x00AABBCCu);
        EXPECT_EQ(pixel(layer, 1, 0), 0x00AABBCCu);
        EXPECT_EQ(pixel(layer, 2, 0), 0xFFAABBCCu);

        perform_undo(false);
        EXPECT_EQ(r->kind, undo_kind_mask_from_transparency_undone);
        EXPECT_EQ(layer->layer_mask, before);
        if (before != nullptr) {
            EXPECT_EQ(mask_values(layer->layer_mask, 3, 1), (std::vector<uint8_t>{77, 77, 77}));
        }
        EXPECT_EQ(pixel(layer, 0, 0), 0x00AABBCCu);
        EXPECT_EQ(pixel(layer, 1, 0), 0x80AABBCCu);
        EXPECT_EQ(pixel(layer, 2, 0), 0xFFAABBCCu);
        perform_undo(false); // the older step goes to the redo list too
        perform_redo();
        perform_redo();
        EXPECT_EQ(r->kind, undo_kind_mask_from_transparency);
        ASSERT_NE(layer->layer_mask, nullptr);
        EXPECT_EQ(mask_values(layer->layer_mask, 3, 1), (std::vector<uint8_t>{255, 127, 0}));
        EXPECT_EQ(pixel(layer, 1, 0), 0x00AABBCCu);
        EXPECT_EQ(newest(d.c), r);
        EXPECT_TRUE(list_is_empty(&d.c->redo_list));
    }
}

// A canvas mask holds the selected amount and a layer mask the masked amount, by whichever road the
// layer mask is made; the mask-attributes step exchanges exactly this polarity.
TEST_F(UndoMaskKinds, NewMasksTakeTheirPolarity) {
    document d(make_document(50, 50));
    picture* layer = add_layer(d.c, 20, 20);
    struct row {
        const char* road;
        mask_channel* (*make)(canvas*, picture*);
        uint8_t view_masked;
    } rows[] = {
        {"canvas mask", [](canvas* c, picture*) { return new_mask_channel(c, c, nullptr); }, 0},
        {"layer mask",
         [](canvas*, picture* l) {
             return new_layer_mask(l, Rect{0, 0, 20, 20}, 255) ? l->layer_mask : nullptr;
         },
         1},
        {"layer mask from transparency",
         [](canvas*, picture* l) {
             delete_layer_mask(l);
             return new_layer_mask_from_trans_command(l) ? l->layer_mask : nullptr;
         },
         1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.road);
        mask_channel* m = r.make(d.c, layer);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->view_masked, r.view_masked);
    }
    free_mask_channels(d.c);
}

TEST_F(UndoMaskKinds, MaskFromTransparencyRefusesOtherLayers) {
    document d(make_document(50, 50));
    EXPECT_FALSE(new_layer_mask_from_trans_command(nullptr)); // no current layer
    picture* group = new_layer_group();
    list_insert_after(d.c->children.prev, as_node(static_cast<layer_header*>(group)));
    EXPECT_FALSE(new_layer_mask_from_trans_command(group));
    EXPECT_TRUE(d.c->undo_list.next == nullptr || list_is_empty(&d.c->undo_list));
}

// The feather step gives the layer and its outline the old value back and shows it in the field; the
// opacity step shows the restored opacity, full as 1.0.
TEST_F(UndoMaskKinds, FeatherAndOpacityShownInTheirFields) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 40, 40);
    if (layer->friskets.next == nullptr) list_init(&layer->friskets);
    frisket* outline = square_frisket(5, 5, 30, 30);
    list_insert_after(&layer->friskets, as_node(outline));
    layer->feather = 2 << 16;
    outline->feather_radius = 2 << 16;

    feather_layer(layer, 7 << 16, true);
    undo_record* r = newest(d.c);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, undo_kind_layer_feather);
    EXPECT_EQ(outline->feather_radius, 7 << 16);
    perform_undo(false);
    EXPECT_EQ(layer->feather, 2 << 16);
    EXPECT_EQ(outline->feather_radius, 2 << 16);
    EXPECT_EQ(layer_feather_value, 2 << 16);
    perform_redo();
    EXPECT_EQ(layer->feather, 7 << 16);
    EXPECT_EQ(outline->feather_radius, 7 << 16);
    EXPECT_EQ(layer_feather_value, 7 << 16);

    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_layer_opacity, 98, false));
    newest(d.c)->other_layer = layer;
    newest(d.c)->value_a = static_cast<int16_t>(0xFFFF);
    layer->opacity = 0x4000;
    perform_undo(false);
    EXPECT_EQ(layer->opacity, 0xFFFF);
    EXPECT_EQ(layer_opacity_value, 0x10000);
    perform_redo();
    EXPECT_EQ(layer_opacity_value, 0x4000);
}

// A layer without an outline, or with its selection in a mask of its own, is not feathered.
TEST_F(UndoMaskKinds, FeatherRefusedWithoutOutline) {
    document d(make_document(50, 50));
    picture* layer = add_layer(d.c, 10, 10);
    layer->feather = 3;
    feather_layer(layer, 9 << 16, true);
    EXPECT_EQ(layer->feather, 3);
    EXPECT_TRUE(d.c->undo_list.next == nullptr || list_is_empty(&d.c->undo_list));
}

// A command that moved a shape notes the offset; undo moves the outline back and redo moves it again,
// bounds recomputed each time.
TEST_F(UndoMaskKinds, ShapeOffsetBothWays) {
    document d(make_document(100, 100));
    shape_layer* shape = new_plain_shape();
    set_polygon_path(shape, {{10 << 16, 10 << 16}, {20 << 16, 10 << 16}, {20 << 16, 20 << 16}, {10 << 16, 20 << 16}});
    compute_shape_bounds(shape);
    list_insert_after(d.c->children.prev, as_node(static_cast<layer_header*>(shape)));
    ASSERT_EQ(begin_command_undo(193), d.c);
    offset_shape(shape, FixedPoint{25 << 16, -4 << 16});
    undo_note_shape_offset(shape, 25 << 16, -4 << 16);
    const Rect moved = shape->bounds;
    EXPECT_EQ(moved.left, 35);
    EXPECT_EQ(moved.top, 6);

    perform_undo(false);
    EXPECT_EQ(shape->bounds.left, 10);
    EXPECT_EQ(shape->bounds.top, 10);
    EXPECT_EQ(shape->outline_bounds.left, 10 << 16);
    EXPECT_EQ(shape_points(shape)[0].anchor.h, 10 << 16);
    EXPECT_TRUE(shape_covers(shape, 15, 15, false));
    perform_redo();
    EXPECT_EQ(shape->bounds.left, moved.left);
    EXPECT_EQ(shape->bounds.bottom, moved.bottom);
    EXPECT_FALSE(shape_covers(shape, 15, 15, false));
}

} // namespace
