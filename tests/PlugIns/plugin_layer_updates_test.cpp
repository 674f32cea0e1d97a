// Update rectangles of plug-in layers: which layers a changed area is offered to, how announcements
// widen the area and gather as pending updates, and how pending updates are rendered before the canvas
// is drawn, also while layers are dragged.
#include <gtest/gtest.h>

#include "DocumentWindows/layer_drag_offset.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "PlugIns/plugin_layer_updates.h"
#include "WetMedia/layer_invalidation.h"
#include "support/engine_test_setup.h"
#include "support/fake_layer_plugin.h"

namespace {

using fakeplugin::registered;

// Rect lists its edges as top, left, bottom, right, so the literals below read vertical first:
// Rect{25, 15, 35, 25} has its top at 25 and its left at 15.
bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

list_node* node(picture* p) {
    return as_node(static_cast<layer_header*>(p));
}

// A 200 by 200 document with a pixel layer and two plug-in layers above it that want update rectangles:
// a at origin (10, 20) and b at origin (100, 120), each 40 by 40.
class PluginLayerUpdates : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("pluginupdates")); }
    void SetUp() override {
        doc = new_canvas(200, 200, nullptr, 0xffffff, false);
        ASSERT_NE(doc, nullptr);
        plain = new_picture(40, 40, 0);
        plain->bounds = Rect{0, 0, 40, 40};
        // Inserting after children.prev appends at the end of the circular list, so the order is
        // plain, a, b. The walks follow this order, and the tests depend on it.
        list_insert_after(doc->children.prev, node(plain));
        a = add(10, 20);
        b = add(100, 120);
        // This count is shared with the code under test, and at zero neither the collecting nor
        // the rendering walk does anything. The fixture sets it to its own two layers and puts the
        // old value back in TearDown.
        saved_count = update_rect_layer_count;
        update_rect_layer_count = 2;
        fakeplugin::plugin().log.clear();
    }
    void TearDown() override {
        // The drag test leaves its offset set, so it is cleared here, which also holds when an
        // assertion ends that test early.
        layer_drag_offset[0] = layer_drag_offset[1] = 0;
        for (plugin_layer* p : {a, b}) {
            // A layer still linked is taken out of its list before it is disposed, so that
            // dispose_layer(doc) below does not meet a freed layer. A null next marks one that is
            // in no list.
            if (as_node(static_cast<layer_header*>(p))->next != nullptr) list_remove(node(p));
            p->plugin_flags = 0;
            dispose_plugin_layer(p);
        }
        update_rect_layer_count = saved_count;
        dispose_layer(doc);
        take_pending_canvas_redraw(doc);
    }
    plugin_layer* add(int16_t h, int16_t v) {
        plugin_layer* p = fakeplugin::make_layer(host.plugin, 40, 40, plugin_flag_update_rects, false);
        p->origin_h = h;
        p->origin_v = v;
        // Bounds are in canvas coordinates and start at the origin, vertical first: add(10, 20)
        // gives (20, 10, 60, 50) and add(100, 120) gives (120, 100, 160, 140). The sums are int,
        // so the casts are needed inside the braces.
        p->bounds = Rect{v, h, static_cast<int16_t>(v + 40), static_cast<int16_t>(h + 40)};
        list_insert_after(doc->children.prev, node(p));
        return p;
    }
    std::vector<fakeplugin::received> asked() { return fakeplugin::of(kSelectorFloaterUpdateRect); }
    std::vector<fakeplugin::received> rendered() { return fakeplugin::of(kSelectorFloaterRender); }

    registered host;
    canvas* doc = nullptr;
    picture* plain = nullptr;
    plugin_layer* a = nullptr;
    plugin_layer* b = nullptr;
    int16_t saved_count = 0;
};

TEST_F(PluginLayerUpdates, NoLayerAskingMeansNoWalk) {
    update_rect_layer_count = 0;
    fakeplugin::plugin().update = Rect{0, 0, 5, 5};
    Rect area{0, 0, 200, 200};
    collect_plugin_update_rects(doc, nullptr, area, true);
    EXPECT_TRUE(asked().empty());
    EXPECT_TRUE(same(area, Rect{0, 0, 200, 200}));
    // Both halves offer real work, an area over the whole canvas and a pending update that is not
    // empty, so it is the zero count that stops them.
    a->pending_update = Rect{0, 0, 5, 5};
    Rect drawn{0, 0, 1, 1};
    render_pending_plugin_layers(doc, &drawn, false);
    EXPECT_TRUE(rendered().empty());
}

TEST_F(PluginLayerUpdates, AreaIsOfferedInLayerCoordinatesAndGrowsByAnnouncements) {
    // a's announcement in its own coordinates reaches down into b's area, so b is asked too, about the
    // widened area.
    fakeplugin::plugin().update_of[a] = Rect{30, 30, 140, 140};
    fakeplugin::plugin().update_of[b] = Rect{0, 0, 0, 0};
    // This area touches a, whose bounds are (20, 10, 60, 50), but not b, which starts at row 120.
    // It is a's announcement, reaching row 160 on the canvas, that brings b in.
    Rect area{25, 15, 35, 25};
    collect_plugin_update_rects(doc, nullptr, area, true);
    const auto calls = asked();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].layer, a);
    EXPECT_TRUE(same(calls[0].rect, Rect{5, 5, 15, 15}));
    EXPECT_EQ(calls[1].layer, b);
    // The union of (25, 15, 35, 25) and a's (30, 30, 140, 140) moved by (10, 20): (25, 15, 160, 150).
    EXPECT_TRUE(same(calls[1].rect, Rect{25 - 120, 15 - 100, 160 - 120, 150 - 100}));
    EXPECT_TRUE(same(area, Rect{25, 15, 160, 150}));
    EXPECT_TRUE(same(a->pending_update, Rect{30, 30, 140, 140}));
    // An empty announcement leaves b's pending update as it was.
    EXPECT_TRUE(same(b->pending_update, Rect{0, 0, 0, 0}));
}

TEST_F(PluginLayerUpdates, LayersBeforeTheGivenOneAreSkipped) {
    fakeplugin::plugin().update = Rect{1, 1, 2, 2};
    // A null layer starts the walk at the first one, whatever include says. Otherwise the walk
    // starts at the given layer, and include decides whether that layer itself is asked.
    struct row {
        picture* layer;
        bool include;
        std::vector<picture*> asked;
    } rows[] = {{nullptr, false, {a, b}}, {plain, false, {a, b}}, {a, false, {b}},
                {a, true, {a, b}},        {b, false, {}},         {b, true, {b}}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.layer << " " << r.include);
        fakeplugin::plugin().log.clear();
        Rect area{0, 0, 200, 200};
        collect_plugin_update_rects(doc, r.layer, area, r.include);
        std::vector<picture*> got;
        for (const auto& call : asked())
            got.push_back(call.layer);
        EXPECT_EQ(got, r.asked);
    }
}

TEST_F(PluginLayerUpdates, HiddenLayersAndAreasElsewhereAreNotAsked) {
    a->flags |= layer_flag_hidden;
    Rect area{0, 0, 200, 200};
    collect_plugin_update_rects(doc, nullptr, area, true);
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].layer, b);
    a->flags &= ~layer_flag_hidden;
    fakeplugin::plugin().log.clear();
    // b's output covers only its top-left corner, which the area misses.
    b->plugin_area = Rect{0, 0, 5, 5};
    Rect corner{0, 0, 30, 30};
    collect_plugin_update_rects(doc, nullptr, corner, true);
    ASSERT_EQ(asked().size(), 1u);
    EXPECT_EQ(asked()[0].layer, a);
}

TEST_F(PluginLayerUpdates, InvalidationMarksTheWidenedArea) {
    fakeplugin::plugin().update_of[a] = Rect{0, 0, 40, 40};
    // a's announcement lies at (20, 10, 60, 50) on the canvas and contains the changed area, so
    // the union is the announcement alone before the margin is added.
    Rect changed{25, 15, 30, 20};
    invalidate_canvas_rect_for_layer(doc, nullptr, &changed, true, true);
    // a's whole area at (10, 20), with the margin of 4.
    EXPECT_TRUE(same(take_pending_canvas_redraw(doc), Rect{16, 6, 64, 54}));
    // Taking the redraw above also emptied it, so what is read next comes from this call alone.
    // With the fourth argument false nothing is marked, and the bottom of 0 stands for an empty
    // rectangle.
    invalidate_canvas_rect_for_layer(doc, nullptr, &changed, false, true);
    EXPECT_EQ(take_pending_canvas_redraw(doc).bottom, 0);
}

TEST_F(PluginLayerUpdates, PendingUpdatesAreRenderedOnceAndJoinTheArea) {
    a->pending_update = Rect{0, 0, 10, 10};
    Rect drawn{0, 0, 0, 0};
    render_pending_plugin_layers(doc, &drawn, false);
    ASSERT_EQ(rendered().size(), 1u);
    EXPECT_EQ(rendered()[0].layer, a);
    EXPECT_TRUE(same(rendered()[0].rect, Rect{0, 0, 10, 10}));
    // The pending (0, 0, 10, 10) is moved by the origin, 20 down and 10 across. The empty drawn
    // area adds nothing to the union, otherwise the result would start at (0, 0).
    EXPECT_TRUE(same(drawn, Rect{20, 10, 30, 20}));
    EXPECT_TRUE(same(a->pending_update, Rect{0, 0, 0, 0}));
    render_pending_plugin_layers(doc, &drawn, false);
    EXPECT_EQ(rendered().size(), 1u);
}

TEST_F(PluginLayerUpdates, DraggedLayersRenderWholeAtTheDraggedPlace) {
    picture* group = new_layer_group();
    list_remove(node(b));
    list_insert_after(layer_children(group), node(b));
    list_insert_after(doc->children.prev, node(group));
    layer_drag_offset[0] = 7;
    layer_drag_offset[1] = -3;
    struct row {
        bool a_selected, group_selected, argument;
        std::vector<picture*> rendered;
    } rows[] = {{false, false, false, {}},
                {true, false, false, {a}},
                {false, true, false, {b}},
                {false, false, true, {a, b}}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.a_selected << r.group_selected << r.argument);
        fakeplugin::plugin().log.clear();
        a->selected = r.a_selected;
        group->selected = r.group_selected;
        Rect drawn{0, 0, 0, 0};
        // Neither layer has a pending update here, so what is rendered comes from the selection, a
        // selected group bringing the layer inside it, or from the last argument, which brings
        // both.
        render_pending_plugin_layers(doc, &drawn, r.argument);
        std::vector<picture*> got;
        for (const auto& call : rendered()) {
            got.push_back(call.layer);
            // The whole bounds, in the coordinates of the dragged layer.
            auto* p = static_cast<plugin_layer*>(call.layer);
            // The drag moves the origin by 7 across and -3 down, so rectangles shift the other way
            // in layer coordinates: a's whole bounds become (0, 0, 40, 40) and then (3, -7, 43,
            // 33).
            EXPECT_TRUE(same(call.rect, Rect{static_cast<int16_t>(p->bounds.top - p->origin_v + 3),
                                             static_cast<int16_t>(p->bounds.left - p->origin_h - 7),
                                             static_cast<int16_t>(p->bounds.bottom - p->origin_v + 3),
                                             static_cast<int16_t>(p->bounds.right - p->origin_h - 7)}));
        }
        EXPECT_EQ(got, r.rendered);
        // Origins are back where they were.
        EXPECT_EQ(a->origin_h, 10);
        EXPECT_EQ(a->origin_v, 20);
        EXPECT_EQ(b->origin_h, 100);
        EXPECT_EQ(b->origin_v, 120);
        if (!r.rendered.empty()) {
            // The area joined to drawn is the layer's stored bounds, not shifted by the drag
            // offset. For both layers the union of (20, 10, 60, 50) and (120, 100, 160, 140) is
            // (20, 10, 160, 140).
            EXPECT_TRUE(same(drawn, r.rendered.size() == 2 ? Rect{20, 10, 160, 140}
                                    : r.rendered[0] == a   ? a->bounds
                                                           : b->bounds));
        }
    }
    // b returns to the document's own list first, so that disposing the group does not take it
    // along; TearDown unlinks and disposes b itself.
    list_remove(node(b));
    list_insert_after(doc->children.prev, node(b));
    list_remove(node(group));
    dispose_layer(group);
}

} // namespace
