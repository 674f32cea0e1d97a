// The plug-in layer record and its messages: what each selector carries to the plug-in and hands back,
// layers of other kinds, the host's current plug-in kept across layer messages, disposal with its lock,
// count and pictures, and the plug-in found by name.
#include <gtest/gtest.h>

#include <cstring>

#include "Base/ring_list.h"
#include "Pictures/picture_lifecycle.h"
#include "PlugIns/plugin_layer.h"
#include "PlugIns/plugin_layer_messages.h"
#include "Pictures/layer_tree.h"
#include "support/engine_test_setup.h"
#include "support/fake_layer_plugin.h"

namespace {

using fakeplugin::registered;
using fakeplugin::selectors;
using strings = std::vector<std::string>;

bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class PluginLayer : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("pluginlayer")); }
    void SetUp() override {
        layer = fakeplugin::make_layer(host.plugin, 30, 40, 0, true);
        ASSERT_NE(layer, nullptr);
        fakeplugin::plugin().log.clear();
    }
    void TearDown() override { dispose_plugin_layer(layer); }

    // The selectors the plug-in itself answered, without the host's load and unload announcements.
    static strings calls() {
        strings out;
        for (const std::string& s : selectors())
            if (s != kSelectorReload && s != kSelectorUnload) out.push_back(s);
        return out;
    }

    registered host;
    plugin_layer* layer = nullptr;
};

TEST_F(PluginLayer, RenderAndUpdateRectCarryTheirRectangles) {
    plugin_floater_render(layer, Rect{1, 2, 3, 4});
    fakeplugin::plugin().update = Rect{5, 6, 7, 8};
    const Rect update = plugin_floater_update_rect(layer, Rect{9, 10, 11, 12});
    EXPECT_TRUE(same(update, Rect{5, 6, 7, 8}));
    ASSERT_EQ(calls(), (strings{kSelectorFloaterRender, kSelectorFloaterUpdateRect}));
    const auto render = fakeplugin::of(kSelectorFloaterRender)[0];
    EXPECT_EQ(render.layer, layer);
    EXPECT_TRUE(same(render.rect, Rect{1, 2, 3, 4}));
    const auto changed = fakeplugin::of(kSelectorFloaterUpdateRect)[0];
    EXPECT_EQ(changed.layer, layer);
    EXPECT_TRUE(same(changed.rect, Rect{9, 10, 11, 12}));
}

TEST_F(PluginLayer, OtherKindsAreNotAsked) {
    picture* plain = new_picture(10, 10, 0);
    ASSERT_NE(plain, nullptr);
    plugin_floater_render(plain, Rect{0, 0, 5, 5});
    plugin_floater_render(nullptr, Rect{0, 0, 5, 5});
    fakeplugin::plugin().update = Rect{1, 1, 2, 2};
    const Rect update = plugin_floater_update_rect(plain, Rect{0, 0, 5, 5});
    EXPECT_TRUE(update.top >= update.bottom || update.left >= update.right);
    uint8_t locked = 1, own = 1;
    EXPECT_FALSE(plugin_floater_brush_down(nullptr, &locked, &own, plain));
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(own, 0);
    // Options hands a foreign layer's kind back, and 0 for no layer.
    plain->kind = picture_kind_liquid_ink;
    EXPECT_EQ(plugin_floater_options(plain), picture_kind_liquid_ink);
    EXPECT_EQ(plugin_floater_options(nullptr), 0);
    EXPECT_TRUE(fakeplugin::plugin().log.empty());
    plain->kind = picture_kind_pixel;
    release_picture(plain);
}

TEST_F(PluginLayer, BrushDownAcceptsOnZeroAndPassesTheTwoBytes) {
    struct row {
        int32_t result;
        uint8_t lock, own;
        bool accepted;
    } rows[] = {{0, 0, 0, true}, {0, 1, 1, true}, {0, 1, 0, true}, {5, 1, 1, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.result * 100 + r.lock * 10 + r.own);
        fakeplugin::plugin().result = r.result;
        fakeplugin::plugin().lock_on_brush_down = r.lock;
        fakeplugin::plugin().own_picture_on_brush_down = r.own;
        uint8_t locked = 7, own = 7;
        event_record* start = reinterpret_cast<event_record*>(&locked);
        EXPECT_EQ(plugin_floater_brush_down(start, &locked, &own, layer), r.accepted);
        EXPECT_EQ(locked, r.lock);
        EXPECT_EQ(own, r.own);
        EXPECT_EQ(fakeplugin::of(kSelectorFloaterBrushDown).back().start, start);
    }
}

TEST_F(PluginLayer, OptionsAndResizeAndUndoRedo) {
    fakeplugin::plugin().result = 42;
    EXPECT_EQ(plugin_floater_options(layer), 42);
    // Resize reports success whatever the plug-in answers.
    EXPECT_EQ(plugin_floater_resize(layer, 1, -2, 3, -4), 0);
    Handle data = NewHandle(4);
    plugin_floater_undo_redo(layer, false, &data, Rect{1, 2, 3, 4}, true);
    plugin_floater_undo_redo(layer, true, &data, Rect{5, 6, 7, 8}, false);
    EXPECT_EQ(calls(), (strings{kSelectorFloaterOptions, kSelectorFloaterResize, kSelectorFloaterUndo,
                                kSelectorFloaterRedo}));
    const auto resize = fakeplugin::of(kSelectorFloaterResize)[0];
    EXPECT_EQ(resize.resize[0], 1);
    EXPECT_EQ(resize.resize[1], -2);
    EXPECT_EQ(resize.resize[2], 3);
    EXPECT_EQ(resize.resize[3], -4);
    const auto undo = fakeplugin::of(kSelectorFloaterUndo)[0];
    EXPECT_EQ(undo.layer, layer);
    EXPECT_EQ(undo.data, &data);
    EXPECT_EQ(undo.data_value, data);
    EXPECT_TRUE(same(undo.rect, Rect{1, 2, 3, 4}));
    EXPECT_EQ(undo.state_exchanged, 1);
    const auto redo = fakeplugin::of(kSelectorFloaterRedo)[0];
    EXPECT_TRUE(same(redo.rect, Rect{5, 6, 7, 8}));
    EXPECT_EQ(redo.state_exchanged, 0);
    free_handle(data);
}

TEST_F(PluginLayer, LayerMessagesKeepTheCurrentPlugin) {
    suite_plugin* other = new_suite_plugin("elsewhere", "Other", "Other");
    current_suite_plugin = other;
    plugin_floater_render(layer, Rect{0, 0, 1, 1});
    plugin_floater_update_rect(layer, Rect{0, 0, 1, 1});
    lock_plugin(layer);
    unlock_plugin(layer);
    EXPECT_EQ(current_suite_plugin, other);
    // During each layer message the layer's plug-in was the current one.
    for (const auto& r : fakeplugin::plugin().log)
        if (r.selector != kSelectorReload && r.selector != kSelectorUnload) {
            EXPECT_EQ(r.current, host.plugin) << r.selector;
        }
    dispose_suite_plugin(other);
}

TEST_F(PluginLayer, StrokeLockHoldsTheModuleBetweenMessages) {
    EXPECT_EQ(lock_plugin(layer), 0);
    plugin_floater_render(layer, Rect{0, 0, 1, 1});
    EXPECT_EQ(loaded_plugin_module_count(), 1);
    EXPECT_EQ(unlock_plugin(layer), 0);
    EXPECT_EQ(loaded_plugin_module_count(), 0);
    EXPECT_EQ(selectors(), (strings{kSelectorReload, kSelectorLock, kSelectorFloaterRender, kSelectorUnlock,
                                    kSelectorUnload}));
}

TEST_F(PluginLayer, PaintTargetAndRendering) {
    EXPECT_EQ(plugin_layer_paint_target(layer, false), layer);
    EXPECT_EQ(plugin_layer_paint_target(layer, true), layer->original_picture);
    EXPECT_EQ(plugin_layer_rendering(layer), layer->original_picture);
    // The rendering's planes follow geometry changes only when the flag says the layer renders from it.
    EXPECT_EQ(plugin_layer_flagged_rendering(layer), nullptr);
    layer->plugin_flags = plugin_flag_rendering;
    EXPECT_EQ(plugin_layer_flagged_rendering(layer), layer->original_picture);
    EXPECT_EQ(plugin_layer_state(layer), &layer->plugin_data);

    picture* original = layer->original_picture;
    layer->original_picture = nullptr;
    EXPECT_EQ(plugin_layer_paint_target(layer, true), layer);
    layer->original_picture = original;

    picture* plain = new_picture(4, 4, 0);
    EXPECT_EQ(plugin_layer_paint_target(plain, true), plain);
    EXPECT_EQ(plugin_layer_rendering(plain), nullptr);
    EXPECT_EQ(plugin_layer_state(plain), nullptr);
    EXPECT_EQ(as_plugin_layer(plain), nullptr);
    release_picture(plain);
}

// Disposal gives back what the layer holds: its lock on the plug-in (the module goes when it was the last),
// its place in the update-rectangle count, its original picture and both blocks. The sanitizer run
// catches anything left behind.
TEST_F(PluginLayer, DisposalGivesBackLockCountAndPictures) {
    struct row {
        uint32_t flags;
        bool counted;
        bool locked;
    } rows[] = {{0, false, false},
                {plugin_flag_update_rects, true, true},
                {0x80, false, true},
                {plugin_flag_rendering, false, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.flags);
        plugin_layer* p = fakeplugin::make_layer(host.plugin, 8, 8, r.flags, true);
        ASSERT_NE(p, nullptr);
        p->plugin_data = NewHandle(16);
        p->plugin_extra_data = NewHandle(8);
        const int16_t count_before = update_rect_layer_count;
        if (r.counted) ++update_rect_layer_count;
        if (r.locked) {
            ASSERT_EQ(hold_plugin_lock(host.plugin), 0);
        }
        dispose_plugin_layer(p);
        EXPECT_EQ(update_rect_layer_count, count_before);
        EXPECT_EQ(host.plugin->module.lock_count, 0);
        EXPECT_EQ(loaded_plugin_module_count(), 0);
    }
    // A layer without a plug-in has nothing to give back but its pictures.
    plugin_layer* orphan = fakeplugin::make_layer(nullptr, 8, 8, plugin_flag_holds_lock, true);
    dispose_plugin_layer(orphan);
    dispose_plugin_layer(nullptr);
}

TEST_F(PluginLayer, FindLayerPluginByName) {
    const unsigned char wanted[] = "\x0c"
                                   "Fake Floater";
    const unsigned char prefix[] = "\x04"
                                   "Fake";
    const unsigned char other[] = "\x0c"
                                  "Fake Floatex";
    EXPECT_EQ(find_layer_plugin(wanted), host.plugin);
    EXPECT_EQ(find_layer_plugin(prefix), nullptr);
    EXPECT_EQ(find_layer_plugin(other), nullptr);
    EXPECT_EQ(find_layer_plugin(nullptr), nullptr);
}

// The plug-in layer menu finds the current plug-in by its menu text; a name nobody has set finds only a
// plug-in without menu text.
TEST(LayerPluginMenu, IndexAndFlagOfTheCurrentName) {
    registered host;
    suite_plugin* second = new_suite_plugin("m2", "Second", "Second Item");
    add_layer_plugin(second);
    EXPECT_EQ(layer_plugin_index_of_current(), -1);
    EXPECT_EQ(layer_plugin_current_flag(), 0u);
    const unsigned char name[] = "\x0b"
                                 "Second Item";
    std::memcpy(current_layer_plugin_name, name, sizeof name);
    EXPECT_EQ(layer_plugin_index_of_current(), 1);
    second->flags = 0x3;
    // Only plug-ins with a kind answer the flag.
    EXPECT_EQ(layer_plugin_current_flag(), 0u);
    second->kind = 2;
    EXPECT_EQ(layer_plugin_current_flag(), 1u);
    current_layer_plugin_name[0] = 0;
    dispose_suite_plugin(second);
}

} // namespace

namespace {

// A plug-in layer inside a document goes with the document: its lock, count, blocks and rendering too.
TEST_F(PluginLayer, DisposingTheDocumentDisposesItsPluginLayers) {
    canvas* doc = new_canvas(40, 30, nullptr, 0xFFFFFFFF, false);
    ASSERT_NE(doc, nullptr);
    plugin_layer* p = fakeplugin::make_layer(host.plugin, 8, 8, plugin_flag_update_rects, true);
    ASSERT_NE(p, nullptr);
    p->plugin_data = NewHandle(16);
    const int16_t count_before = update_rect_layer_count;
    ++update_rect_layer_count;
    ASSERT_EQ(hold_plugin_lock(host.plugin), 0);
    list_insert_after(&doc->children, reinterpret_cast<list_node*>(static_cast<layer_header*>(p)));
    dispose_layer(doc);
    EXPECT_EQ(update_rect_layer_count, count_before);
    EXPECT_EQ(host.plugin->module.lock_count, 0);
}

} // namespace
