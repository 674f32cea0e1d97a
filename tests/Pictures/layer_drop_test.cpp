// Dropping layers into the canvas as the Drop command does: the selected layers' pixels composited into
// the canvas, the layers out of the tree, all in one undo step that puts the layers and the canvas's pixels
// back and is redone; a layer wholly off the canvas leaves the tree without changing the canvas.
#include "pictures_test_support.h"

#include <functional>
#include <memory>

#include "Base/current_document.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_drop_commands.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "support/polygon_shape.h"

using namespace pictest;

namespace {

bool in_tree(canvas* c, picture* l) {
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        if (as_picture(as_layer(n)) == l) return true;
    return false;
}

struct LayerDrop : ::testing::Test {
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        c = make_canvas(40, 40);
        current_canvas = c;
        // A: an opaque red square over canvas pixels 5..14; B: a blue square at 20..29, not selected.
        A = make_layer(10, 10, 5, 5);
        paint(slot_database(A->image_plane), 10, 10, [](int, int) { return 0x00C02010u; });
        B = make_layer(10, 10, 20, 20);
        paint(slot_database(B->image_plane), 10, 10, [](int, int) { return 0x001030C0u; });
        append(c, A);
        append(c, B);
        A->selected = 1;
        set_current_layer(c, A);
        before = pixel_at(slot_database(c->image_plane), 8, 8);
    }
    void TearDown() override {
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
    }
    uint32_t canvas_pixel(int x, int y) {
        return pixel_at(slot_database(c->image_plane), x, y) & 0x00FFFFFFu;
    }
    canvas* c = nullptr;
    picture* A = nullptr;
    picture* B = nullptr;
    uint32_t before = 0;
};

TEST_F(LayerDrop, TheSelectedLayerJoinsTheCanvasAsOneUndoStep) {
    const uint32_t under_b = canvas_pixel(24, 24);
    ASSERT_TRUE(drop_current_layer());
    EXPECT_FALSE(in_tree(c, A));
    EXPECT_TRUE(in_tree(c, B));
    EXPECT_EQ(canvas_pixel(8, 8), 0x00C02010u) << "A's pixels are the canvas's now";
    EXPECT_EQ(canvas_pixel(24, 24), under_b) << "B was not selected";
    EXPECT_EQ(c->current_layer, nullptr);
    undo_record* step = newest_undo_record();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->kind, undo_kind_layers_dropped);

    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(in_tree(c, A));
    EXPECT_EQ(as_picture(as_layer(c->children.next)), A) << "back at its place, under B";
    EXPECT_EQ(canvas_pixel(8, 8), before & 0x00FFFFFFu);
    ASSERT_TRUE(perform_redo());
    EXPECT_FALSE(in_tree(c, A));
    EXPECT_EQ(canvas_pixel(8, 8), 0x00C02010u);
}

TEST_F(LayerDrop, ALayerOffTheCanvasLeavesTheTreeAndTheCanvasAsItWas) {
    A->origin_h = 200;
    A->origin_v = 200;
    A->bounds = Rect{200, 200, 210, 210};
    ASSERT_TRUE(drop_current_layer());
    EXPECT_FALSE(in_tree(c, A));
    EXPECT_EQ(canvas_pixel(8, 8), before & 0x00FFFFFFu);
    // Nothing selected: nothing dropped, no new step.
    undo_record* last = newest_undo_record();
    set_current_layer(c, B);
    B->selected = 0;
    EXPECT_TRUE(drop_current_layer());
    EXPECT_EQ(newest_undo_record(), last);
    EXPECT_TRUE(in_tree(c, B));
}

// A layer hanging off the canvas, by a little or beyond the canvas's tiles on any side: drop all takes its
// part on the canvas and changes nothing else.
TEST_F(LayerDrop, DropAllOfALayerOffTheCanvasTakesOnlyItsPartOnTheCanvas) {
    struct place {
        const char* name;
        int16_t h, v;
    };
    const place places[] = {
        {"over the top left corner", -5, -5},
        {"over the bottom right corner", 35, 35},
        {"past the canvas's tile", 235, 3},
        {"far to the left", -300, 10},
        {"far below", 10, 500},
        {"far up and left", -2000, -2000},
    };
    set_current_layer(c, B);
    list_remove(as_node(static_cast<layer_header*>(B)));
    dispose_layer(B);
    B = nullptr;
    std::vector<uint32_t> before_all(40 * 40);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            before_all[size_t(y) * 40 + size_t(x)] = canvas_pixel(x, y);
    for (const place& p : places) {
        SCOPED_TRACE(p.name);
        A->origin_h = p.h;
        A->origin_v = p.v;
        A->bounds = Rect{p.v, p.h, int16_t(p.v + 10), int16_t(p.h + 10)};
        set_current_layer(c, A);
        drop_all_layers();
        EXPECT_FALSE(in_tree(c, A));
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const bool covered = x >= p.h && x < p.h + 10 && y >= p.v && y < p.v + 10;
                ASSERT_EQ(canvas_pixel(x, y), covered ? 0x00C02010u : before_all[size_t(y) * 40 + size_t(x)])
                    << x << "," << y;
            }
        ASSERT_TRUE(perform_undo(false));
        ASSERT_TRUE(in_tree(c, A));
    }
}

TEST_F(LayerDrop, DropAllTakesEveryLayerAndAHiddenOneLeavesTheCanvasAsItWas) {
    const uint32_t under_b = canvas_pixel(24, 24);
    B->flags |= layer_flag_hidden;
    drop_all_layers();
    EXPECT_FALSE(in_tree(c, A));
    EXPECT_FALSE(in_tree(c, B));
    EXPECT_EQ(canvas_pixel(8, 8), 0x00C02010u);
    EXPECT_EQ(canvas_pixel(24, 24), under_b) << "the hidden layer was not composited";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(in_tree(c, A));
    EXPECT_TRUE(in_tree(c, B));
    EXPECT_EQ(canvas_pixel(8, 8), before & 0x00FFFFFFu);
}

} // namespace

namespace {

TEST_F(LayerDrop, AFloatingSelectionOfALayerGoesBackIntoItAndNothingElseDrops) {
    picture* floating = make_layer(4, 4, 6, 6);
    paint(slot_database(floating->image_plane), 4, 4, [](int, int) { return 0x00FFFFFFu; });
    floating->bounds = Rect{6, 6, 10, 10};
    append(A, floating);
    floating->selected = 1;
    set_current_layer(c, floating);
    const uint32_t canvas_before = canvas_pixel(7, 7);
    ASSERT_TRUE(drop_current_layer());
    EXPECT_TRUE(in_tree(c, A)) << "the layer that held it stays";
    EXPECT_TRUE(list_is_empty(&A->children)) << "the floating selection is merged";
    EXPECT_EQ(c->current_layer, A);
    EXPECT_NE(pixel_at(slot_database(A->image_plane), 2, 2) & 0x00FFFFFFu, 0x00C02010u)
        << "A took its pixels";
    EXPECT_EQ(canvas_pixel(7, 7), canvas_before) << "nothing reached the canvas";
}

// With Drop With Mask the dropped pixels' coverage becomes the canvas selection in place of the old one,
// and Undo gives back every pixel and mask byte.
TEST_F(LayerDrop, WithDropWithMaskTheDroppedCoverageIsSelected) {
    paint(slot_database(A->image_plane), 10, 10,
          [](int x, int) { return (x < 5 ? 0x00u : 0x80u) << 24 | 0x00C02010u; });
    // The old selection: canvas pixel (35, 35).
    IPictureDatabase* plane = slot_database(c->image_plane);
    uint32_t p = pixel_at(plane, 35, 35) & 0x00FFFFFFu;
    plane->pb_put(35, 35, 1, &p);
    c->selection_bounds = Rect{35, 35, 36, 36};
    c->selection_mask_present = 1;
    c->selection_active = 1;
    std::vector<uint32_t> whole;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            whole.push_back(pixel_at(plane, x, y));
    const uint8_t kept = drop_with_mask;
    drop_with_mask = 1;
    ASSERT_TRUE(drop_current_layer());
    drop_with_mask = kept;
    struct row {
        const char* what;
        int x, y;
        uint32_t mask;
    };
    const row rows[] = {
        {"an opaque dropped pixel is selected", 6, 8, 0x00},
        {"a half-covered one half selected", 12, 8, 0x80},
        {"beside the layer nothing is selected", 2, 2, 0xFF},
        {"the old selection is gone", 35, 35, 0xFF},
    };
    for (const row& r : rows)
        EXPECT_EQ(pixel_at(plane, r.x, r.y) >> 24, r.mask) << r.what;
    EXPECT_TRUE(c->selection_mask_present);

    ASSERT_TRUE(perform_undo(false));
    std::vector<uint32_t> back;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            back.push_back(pixel_at(plane, x, y));
    EXPECT_EQ(back, whole) << "every pixel and mask byte back";
    EXPECT_TRUE(in_tree(c, A));
}

} // namespace

namespace {

// With Drop With Mask a layer that keeps no pixels of its own (a group, a shape, a text) joins the canvas
// with its rendered coverage selected: every pixel the drop changed is selected, nothing away from the
// layer is, and Undo gives back every pixel and mask byte and the layer. Their records are no pictures:
// nothing reads a picture's planes from them.
TEST_F(LayerDrop, GroupsShapesAndTextsDroppedWithMaskSelectTheirCoverage) {
    struct row {
        const char* what;
        std::function<layer_header*()> make;
        bool draws; // glyphs keep no outlines yet: a text's rendering is clear
    };
    const row rows[] = {
        {"a group of a pixel layer",
         [&] {
             picture* group = make_group();
             picture* inner = make_layer(8, 8, 24, 6);
             paint(slot_database(inner->image_plane), 8, 8, [](int, int) { return 0x0020C040u; });
             append(group, inner);
             return static_cast<layer_header*>(group);
         },
         true},
        {"a filled shape",
         [&] {
             shape_layer* s = make_polygon_shape({{24, 6}, {34, 6}, {34, 16}, {24, 16}}, 0x00D0A000u, 0);
             s->flags |= shape_flag_filled;
             return static_cast<layer_header*>(s);
         },
         true},
        {"a text",
         [&] {
             text_layer* t = create_text_layer(24 << 16, 20 << 16, c);
             set_text(t->block, "H");
             set_text_color(t->block, 0x00102030);
             // The glyph is given its bounds, as the text tests give them, so that the placement draws it.
             text_glyph* g = t->block->placement->Glyph(0);
             g->bounds = float_rect{1.0f, 1.0f, 7.0f, 9.0f};
             g->bounds_valid = 1;
             t->block->placement->UpdateGlyphBounds();
             update_text_layer_bounds(t->block);
             return static_cast<layer_header*>(t);
         },
         false},
    };
    IPictureDatabase* plane = slot_database(c->image_plane);
    auto whole = [&] {
        std::vector<uint32_t> out;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x)
                out.push_back(pixel_at(plane, x, y));
        return out;
    };
    const uint8_t kept = drop_with_mask;
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        A->selected = 0;
        layer_header* layer = r.make();
        ASSERT_NE(layer, nullptr);
        append(c, as_picture(layer));
        layer->selected = 1;
        set_current_layer(c, as_picture(layer));
        Rect bounds;
        get_layer_bounds(as_picture(layer), &bounds);
        const std::vector<uint32_t> before = whole();
        // Without the option the drop keeps every mask byte.
        drop_with_mask = 0;
        ASSERT_TRUE(drop_current_layer());
        const std::vector<uint32_t> unmasked = whole();
        for (size_t i = 0; i < before.size(); ++i)
            ASSERT_EQ(unmasked[i] >> 24, before[i] >> 24)
                << "a mask byte changed at " << i % 40 << ", " << i / 40;
        EXPECT_EQ(unmasked != before, r.draws);
        ASSERT_TRUE(perform_undo(false));
        ASSERT_EQ(whole(), before);
        layer->selected = 1;
        set_current_layer(c, as_picture(layer));
        drop_with_mask = 1;
        ASSERT_TRUE(drop_current_layer());
        drop_with_mask = kept;
        EXPECT_FALSE(in_tree(c, as_picture(layer)));
        const std::vector<uint32_t> after = whole();
        int changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) {
                const uint32_t was = before[size_t(y * 40 + x)], now = after[size_t(y * 40 + x)];
                const bool inside =
                    x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
                if ((now & 0x00FFFFFFu) != (was & 0x00FFFFFFu)) {
                    ++changed;
                    EXPECT_LT(now >> 24, 0xFFu) << "a dropped pixel is selected at " << x << ", " << y;
                }
                if (!inside) {
                    EXPECT_EQ(now >> 24, 0xFFu)
                        << "away from the layer nothing is selected at " << x << ", " << y;
                }
            }
        if (r.draws) {
            EXPECT_GT(changed, 0) << "the layer reached the canvas";
            EXPECT_TRUE(c->selection_mask_present);
        }
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(whole(), before) << "every pixel and mask byte back";
        EXPECT_TRUE(in_tree(c, as_picture(layer)));
        // Back in the tree, it stays out of the next row's drop.
        layer->selected = 0;
    }
}

} // namespace
