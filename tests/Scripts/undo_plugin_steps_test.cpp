// Plug-in layer notes inside undo steps: the plug-in hears of undo and redo with the note's blocks and
// area, the state block changes places with the layer's, undo and redo redraw through the layer's own
// rendering when asked, a released step keeps a rendering that another note keeps, and geometry steps
// exchange the rendering's plane.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_undo_tiles.h"
#include "PlugIns/plugin_undo_refs.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_plugin_steps.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_sub_steps.h"
#include "support/fake_layer_plugin.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

constexpr int16_t kCommand = 284;

list_node* node(picture* p) {
    return as_node(static_cast<layer_header*>(p));
}

bool same_plugin_rect(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class UndoPluginSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        doc = std::make_unique<document>(make_document(60, 60));
        ASSERT_NE(doc->c, nullptr);
        layer = fakeplugin::make_layer(host.plugin, 20, 20, 0, true);
        ASSERT_NE(layer, nullptr);
        list_insert_after(doc->c->children.prev, node(layer));
    }
    void TearDown() override {
        // The document's own disposal does not know plug-in layers: take them out first.
        if (layer != nullptr) {
            empty_lists();
            list_remove(node(layer));
            dispose_plugin_layer(layer);
        }
        doc.reset();
    }
    void empty_lists() {
        for (list_node* head : {&doc->c->undo_list, &doc->c->redo_list}) {
            while (head->next != nullptr && !list_is_empty(head)) {
                auto* r = reinterpret_cast<undo_record*>(head->next);
                unlink_undo_record(r);
                free_undo_record(r);
            }
        }
    }
    // A command-steps step holding one plug-in layer note.
    void note(Handle data, Handle state, uint8_t rerender, Rect rect = Rect{1, 2, 3, 4}) {
        ASSERT_EQ(begin_command_undo(kCommand), doc->c);
        plugin_layer_request request{layer, data, state, rect, rerender};
        ASSERT_EQ(undo_save_plugin_layer(&request), 1);
        fakeplugin::plugin().log.clear();
    }
    static std::vector<fakeplugin::received> floater_calls() {
        std::vector<fakeplugin::received> out;
        for (const auto& r : fakeplugin::plugin().log)
            if (r.selector.rfind("Plugin Floater", 0) == 0) out.push_back(r);
        return out;
    }

    fakeplugin::registered host;
    std::unique_ptr<document> doc;
    plugin_layer* layer = nullptr;
};

TEST_F(UndoPluginSteps, PluginHearsOfUndoAndRedoUnlessBothBlocksAreNull) {
    struct row {
        bool data, state;
    } rows[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "data " << r.data << " state " << r.state);
        Handle data = r.data ? NewHandle(4) : nullptr;
        Handle state = r.state ? NewHandle(4) : nullptr;
        layer->plugin_data = r.state ? NewHandle(4) : nullptr;
        Handle layer_state = layer->plugin_data;
        note(data, state, 0, Rect{3, 4, 13, 14});

        perform_undo(false);
        std::vector<fakeplugin::received> calls = floater_calls();
        if (!r.data && !r.state) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].selector, kSelectorFloaterUndo);
            EXPECT_EQ(calls[0].layer, layer);
            EXPECT_EQ(calls[0].data_value, data);
            EXPECT_TRUE(same_plugin_rect(calls[0].rect, Rect{3, 4, 13, 14}));
            // The note now holds the layer's former state block.
            EXPECT_EQ(calls[0].state_exchanged, r.state ? 1 : 0);
        }
        fakeplugin::plugin().log.clear();
        perform_redo();
        calls = floater_calls();
        if (!r.data && !r.state) {
            EXPECT_TRUE(calls.empty());
        } else {
            ASSERT_EQ(calls.size(), 1u);
            EXPECT_EQ(calls[0].selector, kSelectorFloaterRedo);
            EXPECT_EQ(calls[0].data_value, data);
        }
        EXPECT_EQ(layer->plugin_data, layer_state);
        // The steps free the blocks they hold; the layer frees its own.
        empty_lists();
        free_handle(layer->plugin_data);
        layer->plugin_data = nullptr;
    }
}

TEST_F(UndoPluginSteps, StateBlockChangesPlacesWithTheLayers) {
    Handle before = NewHandle(8);
    Handle after = NewHandle(8);
    layer->plugin_data = after;
    note(nullptr, before, 0);
    perform_undo(false);
    EXPECT_EQ(layer->plugin_data, before);
    perform_redo();
    EXPECT_EQ(layer->plugin_data, after);
    perform_undo(false);
    EXPECT_EQ(layer->plugin_data, before);
    // A note without a state block leaves the layer's alone.
    ASSERT_EQ(begin_command_undo(kCommand), doc->c);
    plugin_layer_request request{layer, NewHandle(2), nullptr, Rect{}, 0};
    ASSERT_EQ(undo_save_plugin_layer(&request), 1);
    perform_undo(false);
    EXPECT_EQ(layer->plugin_data, before);
}

TEST_F(UndoPluginSteps, WithoutAnOpenStepTheCallerKeepsTheBlocks) {
    Handle data = NewHandle(4);
    plugin_layer_request request{layer, data, nullptr, Rect{}, 0};
    EXPECT_EQ(undo_save_plugin_layer(&request), 0);
    EXPECT_EQ(undo_save_plugin_layer(nullptr), 0);
    free_handle(data);
}

TEST_F(UndoPluginSteps, RerenderRedrawsThroughTheCurrentPluginLayer) {
    doc->c->current_layer = layer;
    layer->origin_h = 5;
    layer->origin_v = 7;
    for (uint8_t rerender : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(rerender));
        note(NewHandle(4), nullptr, rerender);
        perform_undo(false);
        std::vector<fakeplugin::received> renders = fakeplugin::of(kSelectorFloaterRender);
        if (!rerender) {
            EXPECT_TRUE(renders.empty());
        } else {
            // The whole document, in the layer's coordinates.
            ASSERT_EQ(renders.size(), 1u);
            EXPECT_EQ(renders[0].layer, layer);
            EXPECT_TRUE(same_plugin_rect(renders[0].rect, Rect{-7, -5, 53, 55}));
        }
        fakeplugin::plugin().log.clear();
        perform_redo();
        EXPECT_EQ(fakeplugin::of(kSelectorFloaterRender).size(), rerender ? 1u : 0u);
        empty_lists();
    }
}

// A pixel step on the picture that the current plug-in layer renders from is shown by rendering the layer.
TEST_F(UndoPluginSteps, StepOnTheRenderingPictureRendersTheLayer) {
    picture* rendering = layer->original_picture;
    for (bool layer_current : {true, false}) {
        SCOPED_TRACE(layer_current);
        doc->c->current_layer = layer_current ? layer : nullptr;
        const Rect area{0, 0, 10, 10};
        ASSERT_TRUE(begin_layer_undo_snapshot(doc->c, rendering, false, kCommand, nullptr));
        save_undo_rect_of(doc->c, rendering, &area, false);
        fill_rect(slot_database(rendering->image_plane), area, 0xff123456u);
        fakeplugin::plugin().log.clear();
        perform_undo(false);
        EXPECT_EQ(fakeplugin::of(kSelectorFloaterRender).size(), layer_current ? 1u : 0u);
        empty_lists();
    }
    doc->c->current_layer = nullptr;
}

// A command that puts the plug-in layer's own rendering in its place: the rendering is noted as added and
// kept, the layer as removed with the rendering kept. Releasing the step disposes only what is out of
// the document, and never the rendering that the layer shares.
TEST_F(UndoPluginSteps, ReleaseKeepsTheRenderingThatTheNoteKeeps) {
    for (bool undone : {true, false}) {
        SCOPED_TRACE(undone ? "released after undo" : "released as made");
        picture* rendering = layer->original_picture;
        ASSERT_EQ(begin_command_undo(kCommand), doc->c);
        list_insert_after(node(layer), node(rendering));
        undo_note_layer_added(rendering, rendering);
        undo_note_layer_removed(layer, rendering);
        if (undone) perform_undo(false);
        empty_lists();
        if (undone) {
            // The layer is back with its rendering; the rendering is out of the tree, still the layer's.
            EXPECT_EQ(doc->c->children.next, node(layer));
            EXPECT_EQ(layer->original_picture, rendering);
            EXPECT_NE(slot_database(rendering->image_plane), nullptr);
        } else {
            // The layer went with the step; its rendering stays in the document, whole.
            ASSERT_EQ(doc->c->children.next, node(rendering));
            EXPECT_EQ(doc->c->children.next->next, &doc->c->children);
            EXPECT_NE(slot_database(rendering->image_plane), nullptr);
            layer = nullptr;
        }
    }
}

// A removed plug-in layer whose rendering nobody keeps takes the rendering with it.
TEST_F(UndoPluginSteps, ReleaseOfARemovedLayerFreesItsOwnRendering) {
    ASSERT_EQ(begin_command_undo(kCommand), doc->c);
    undo_note_layer_removed(layer, nullptr);
    empty_lists();
    EXPECT_TRUE(list_is_empty(&doc->c->children));
    layer = nullptr;
}

// Geometry steps exchange the image plane of a layer's rendering only when the layer renders from it and
// the entry saved one.
TEST_F(UndoPluginSteps, GeometryStepsExchangeTheRenderingPlane) {
    struct row {
        uint32_t flags;
        bool saved;
        bool exchanged;
    } rows[] = {{plugin_flag_rendering, true, true}, {0, true, false}, {plugin_flag_rendering, false, false}};
    picture* rendering = layer->original_picture;
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "flags " << r.flags << " saved " << r.saved);
        layer->plugin_flags = r.flags;
        ASSERT_TRUE(begin_undo_record(doc->c, undo_kind_canvas_rotated, 339, false));
        undo_record* rec = newest_undo_record();
        auto* g = reinterpret_cast<bounds_change_record*>(alloc_ptr_clear(sizeof(bounds_change_record)));
        ASSERT_NE(g, nullptr);
        for (list_node* head : {&g->saved_annotations, &g->saved_friskets, &g->saved_mosaic_tiles, &g->saved_mosaic_list})
            list_init(head);
        list_insert_after(rec->geometry.prev, as_node(g));
        g->target = layer;
        g->height = layer->height;
        g->width = layer->width;
        g->saved_bounds = layer->bounds;
        ASSERT_TRUE(make_plane_slot_like(g->image_plane, layer->image_plane, layer, layer->width, layer->height));
        if (r.saved) {
            ASSERT_TRUE(make_plane_slot_like(g->child_image_plane, rendering->image_plane, rendering,
                rendering->width, rendering->height));
        }
        IPictureDatabase* live = slot_database(rendering->image_plane);
        IPictureDatabase* held = slot_database(g->child_image_plane);

        perform_undo(false);
        EXPECT_EQ(slot_database(rendering->image_plane), r.exchanged ? held : live);
        perform_redo();
        EXPECT_EQ(slot_database(rendering->image_plane), live);
        empty_lists();
    }
}

// A plug-in saves the tiles of the area it is about to change into the open step; only those come back.
TEST_F(UndoPluginSteps, PluginSavesTilesBeforeChangingThem) {
    picture* pixels = add_layer(doc->c, 300, 300);
    IPictureDatabase* db = slot_database(pixels->image_plane);
    const std::vector<uint32_t> before = read_plane(db, 300, 300);
    ASSERT_TRUE(begin_layer_undo_snapshot(doc->c, pixels, false, kCommand, nullptr));
    undo_record* r = newest_undo_record();
    // Reaching past the picture's top-left corner, within its first tile.
    const Rect saved{-20, -20, 50, 50};
    EXPECT_EQ(save_plugin_layer_undo_tiles(r, kPluginPlaneImage, &saved), 0);
    // No fourth plane was saved: nothing to do.
    EXPECT_EQ(save_plugin_layer_undo_tiles(r, kPluginPlaneFourth, &saved), 0);
    fill_rect(db, Rect{0, 0, 50, 50}, 0xff0000ffu);
    fill_rect(db, Rect{250, 250, 260, 260}, 0xff00ff00u);
    perform_undo(false);
    const std::vector<uint32_t> after = read_plane(db, 300, 300);
    EXPECT_EQ(after[10 * 300 + 10], before[10 * 300 + 10]);
    EXPECT_EQ(after[49 * 300 + 49], before[49 * 300 + 49]);
    EXPECT_EQ(after[255 * 300 + 255], 0xff00ff00u);
}

TEST_F(UndoPluginSteps, UndoTilesNeedADocumentWithAStep) {
    const Rect area{0, 0, 10, 10};
    EXPECT_EQ(save_plugin_layer_undo_tiles(nullptr, kPluginPlaneImage, &area), kPluginCannotNow);
    current_canvas = nullptr;
    EXPECT_EQ(save_plugin_layer_undo_tiles(nullptr, kPluginPlaneImage, &area), kPluginNoDocument);
    current_canvas = doc->c;
}

// The steps the host remembers while a plug-in runs are forgotten when they are freed, whether discarded
// to make room or dropped with a new step; others stay remembered.
TEST_F(UndoPluginSteps, FreedStepsAreNoLongerRememberedForThePlugin) {
    set_undo_depth(1);
    ASSERT_TRUE(begin_undo_record(doc->c, undo_kind_grout_colour, 1, false));
    plugin_undo_step = newest_undo_record();
    perform_undo(false);
    plugin_redo_step = plugin_undo_step;
    plugin_undo_step = nullptr;
    // Opening a step drops the redo list, and with depth 1 takes that very record.
    ASSERT_TRUE(begin_undo_record(doc->c, undo_kind_grout_colour, 2, false));
    EXPECT_EQ(plugin_redo_step, nullptr);
    undo_record* kept = newest_undo_record();
    plugin_undo_step = kept;
    forget_plugin_undo_ref(nullptr);
    EXPECT_EQ(plugin_undo_step, kept);
    empty_lists();
    EXPECT_EQ(plugin_undo_step, nullptr);
}

} // namespace
