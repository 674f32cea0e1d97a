// Copies of plug-in layers: a duplicate goes on being driven by the same plug-in (its blocks, original
// picture, lock and update count, rendered whole at the next redraw) and leaves nothing behind when memory
// is refused; the commit to a plain layer and the revert to the original picture each put a pixel layer in
// the layer's place in one undo step; "revert_to_original" compiles, prints, plays, and refuses damaged
// tokens.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Pictures/layer_copies.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_rect_ops.h"
#include "PlugIns/plugin_layer_copies.h"
#include "PlugIns/plugin_layer_updates.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "support/document_state.h"
#include "support/fake_layer_plugin.h"
#include "support/script_canvas.h"
#include "support/token_bytes.h"
#include "support/undo_lists.h"

namespace plugin_layer_copies_test {

constexpr int16_t kHeight = 30, kWidth = 40;
constexpr int16_t kLeft = 12, kTop = 7; // the layer's place on the canvas

list_node* node(picture* p) {
    return as_node(static_cast<layer_header*>(p));
}

bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

uint32_t layer_colour(int x, int y) {
    return 0x10000000u | uint32_t(x * 5) << 16 | uint32_t(y * 7) << 8 | 0x33u;
}
uint32_t original_colour(int x, int y) {
    return 0x00000000u | uint32_t(200 - x) << 16 | uint32_t(y * 3) << 8 | 0x99u;
}

void paint(picture* p, uint32_t (*colour)(int, int)) {
    std::vector<uint32_t> row(static_cast<size_t>(kWidth));
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            row[size_t(x)] = colour(x, y);
        slot_database(p->image_plane)->pb_put(int16_t(y), 0, kWidth, row.data());
    }
}

// The pixel of the layer at a canvas position.
uint32_t at(picture* p, int x, int y) {
    uint32_t v = 0;
    slot_database(p->image_plane)->pb_get(int16_t(y - p->origin_v), int16_t(x - p->origin_h), 1, &v);
    return v;
}

Handle block_of(const char* text) {
    Handle h = NewHandle(int32_t(std::strlen(text)));
    std::memcpy(*h, text, std::strlen(text));
    return h;
}

std::string text_of(Handle h) {
    return h == nullptr ? std::string() : std::string(*h, size_t(get_handle_size(h)));
}

class PluginLayerCopies : public script_canvas_test {
  protected:
    PluginLayerCopies() : script_canvas_test("plugincopies", 80, 100) {}
    void SetUp() override {
        script_canvas_test::SetUp();
        saved_count_ = update_rect_layer_count;
        layer_ = fakeplugin::make_layer(host_.plugin, kHeight, kWidth, 0, true);
        ASSERT_NE(layer_, nullptr);
        paint(layer_, layer_colour);
        paint(layer_->original_picture, original_colour);
        layer_->origin_h = kLeft;
        layer_->origin_v = kTop;
        layer_->bounds = Rect{kTop, kLeft, kTop + kHeight, kLeft + kWidth};
        layer_->opacity = 0xFFFF;
        layer_->plugin_data = block_of("parameters");
        layer_->plugin_extra_data = block_of("extra");
        list_insert_after(doc_->children.prev, node(layer_));
        set_current_layer(doc_, layer_);
        fakeplugin::plugin().log.clear();
    }
    void TearDown() override {
        discard_undo_lists(doc_);
        script_canvas_test::TearDown();
        update_rect_layer_count = saved_count_;
    }

    fakeplugin::registered host_;
    plugin_layer* layer_ = nullptr;
    int16_t saved_count_ = 0;
};

// A duplicate (made by any layer copy) is the plug-in's layer too: pixels in place, its own blocks and
// original picture, the plug-in's area where the layer's lies, everything waiting to be rendered; it takes
// one more lock when the layer holds one and counts among the layers that want update rectangles when the
// layer does; disposing it gives both back.
TEST_F(PluginLayerCopies, ADuplicateIsDrivenByTheSamePlugIn) {
    struct row {
        const char* name;
        uint32_t flags;
        int16_t locks, updates; // what the duplicate adds
    } rows[] = {
        {"nothing held", 0, 0, 0},
        {"update rectangles, which hold a lock too", plugin_flag_update_rects, 1, 1},
        {"a lock by bit 7", 0x80, 1, 0},
        {"both", plugin_flag_holds_lock | plugin_flag_update_rects, 1, 1},
    };
    layer_->plugin_area = Rect{2, 3, 20, 30};
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        layer_->plugin_flags = r.flags;
        const bool locked = (r.flags & plugin_flag_holds_lock) != 0;
        if (locked) ASSERT_EQ(hold_plugin_lock(host_.plugin), 0);
        const int16_t locks = host_.plugin->module.lock_count, updates = update_rect_layer_count;

        picture* made = duplicate_layer(layer_, nullptr);
        plugin_layer* copy = as_plugin_layer(made);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->plugin, host_.plugin);
        EXPECT_EQ(copy->plugin_flags, r.flags);
        EXPECT_EQ(copy->plugin_document, layer_->plugin_document);
        EXPECT_NE(copy->plugin_data, layer_->plugin_data);
        EXPECT_EQ(text_of(copy->plugin_data), "parameters");
        EXPECT_EQ(text_of(copy->plugin_extra_data), "extra");
        ASSERT_NE(copy->original_picture, nullptr);
        EXPECT_NE(copy->original_picture, layer_->original_picture);
        EXPECT_EQ(at(copy->original_picture, 5, 6), original_colour(5, 6));
        for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {17, 9}})
            EXPECT_EQ(at(copy, kLeft + x, kTop + y), layer_colour(x, y)) << x << "," << y;
        EXPECT_TRUE(same(rect_offset(copy->plugin_area, copy->origin_h, copy->origin_v),
                         rect_offset(layer_->plugin_area, kLeft, kTop)));
        EXPECT_TRUE(same(rect_offset(copy->pending_update, copy->origin_h, copy->origin_v), layer_->bounds));
        EXPECT_EQ(host_.plugin->module.lock_count, locks + r.locks);
        EXPECT_EQ(update_rect_layer_count, updates + r.updates);

        dispose_layer(copy);
        EXPECT_EQ(host_.plugin->module.lock_count, locks);
        EXPECT_EQ(update_rect_layer_count, updates);
        if (locked) drop_plugin_lock(host_.plugin);
    }
    layer_->plugin_flags = 0;
}

// The duplicate's first redraw asks the plug-in to render all of it.
TEST_F(PluginLayerCopies, ADuplicateIsRenderedWholeAtTheNextRedraw) {
    layer_->plugin_flags = plugin_flag_update_rects;
    ++update_rect_layer_count;
    plugin_layer* copy = as_plugin_layer(duplicate_plugin_layer(layer_));
    ASSERT_NE(copy, nullptr);
    list_insert_after(doc_->children.prev, node(copy));
    Rect area{0, 0, 0, 0};
    render_pending_plugin_layers(doc_, &area, false);
    const auto rendered = fakeplugin::of(kSelectorFloaterRender);
    ASSERT_EQ(rendered.size(), 1u);
    EXPECT_EQ(rendered[0].layer, copy);
    EXPECT_TRUE(same(rect_offset(rendered[0].rect, copy->origin_h, copy->origin_v), layer_->bounds));
    EXPECT_TRUE(same(area, layer_->bounds));
    list_remove(node(copy));
    dispose_layer(copy);
    layer_->plugin_flags = 0;
    --update_rect_layer_count;
}

// Each allocation of a duplicate refused in turn: no copy, the lock and the count as they were, nothing
// leaked (the sanitizer's leak check sees the rest).
TEST_F(PluginLayerCopies, ARefusedAllocationLeavesNoCopy) {
    layer_->plugin_flags = plugin_flag_holds_lock | plugin_flag_update_rects;
    ASSERT_EQ(hold_plugin_lock(host_.plugin), 0);
    const int16_t locks = host_.plugin->module.lock_count, updates = update_rect_layer_count;
    bool made = false;
    for (int32_t n = 1; n < 60 && !made; ++n) {
        SCOPED_TRACE(n);
        set_memory_fail_countdown(n);
        picture* copy = duplicate_plugin_layer(layer_);
        set_memory_fail_countdown(0);
        made = copy != nullptr;
        if (!made) {
            EXPECT_EQ(host_.plugin->module.lock_count, locks);
            EXPECT_EQ(update_rect_layer_count, updates);
        }
        dispose_layer(copy);
    }
    EXPECT_TRUE(made);
    EXPECT_EQ(host_.plugin->module.lock_count, locks);
    drop_plugin_lock(host_.plugin);
    layer_->plugin_flags = 0;
}

// The commit puts the layer's own pixels in its place, the revert its original picture placed as the
// layer; the new layer is current and plain, one undo step holds the change and undo gives the plug-in
// layer back.
TEST_F(PluginLayerCopies, CommitAndRevertPutAPixelLayerInThePlace) {
    struct row {
        const char* name;
        bool revert;
        uint32_t (*colour)(int, int);
        const char* recorded;
    } rows[] = {
        {"commit", false, layer_colour, ""},
        {"revert to the original", true, original_colour, "revert_to_original\n"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        discard_undo_lists(doc_);
        const document_state::reading before = document_state::read(doc_);
        const int16_t recorded = scripts_.recorded([&] {
            if (r.revert) {
                revert_plugin_layer_to_original();
            } else {
                begin_command_undo(284);
                EXPECT_TRUE(replace_plugin_layer_by_copy(layer_, true));
            }
        });
        EXPECT_EQ(scripts_.printed(recorded), r.recorded);
        picture* now = doc_->current_layer;
        ASSERT_NE(now, layer_);
        EXPECT_EQ(now->kind, picture_kind_pixel);
        EXPECT_EQ(list_count(&doc_->children), 1u) << "the plug-in layer left its list";
        EXPECT_EQ(node(now)->prev, &doc_->children);
        EXPECT_TRUE(same(now->bounds, layer_->bounds));
        for (const auto& [x, y] : {std::pair{0, 0}, {kWidth - 1, kHeight - 1}, {21, 4}})
            EXPECT_EQ(at(now, kLeft + x, kTop + y), r.colour(x, y)) << x << "," << y;
        EXPECT_EQ(undo_step_count(doc_), 1u);
        ASSERT_TRUE(perform_undo(true));
        EXPECT_EQ(doc_->current_layer, layer_);
        const document_state::reading after = document_state::read(doc_);
        EXPECT_EQ(after, before) << document_state::first_difference(before, after);
    }
}

// Without an original picture there is nothing to revert to: no step, no token, the layer stays; a layer of
// another kind is neither reverted nor replaced.
TEST_F(PluginLayerCopies, NothingToRevertChangesNothing) {
    picture* original = layer_->original_picture;
    layer_->original_picture = nullptr;
    const int16_t recorded = scripts_.recorded([] { revert_plugin_layer_to_original(); });
    EXPECT_EQ(scripts_.printed(recorded), "");
    EXPECT_EQ(doc_->current_layer, layer_);
    EXPECT_EQ(undo_step_count(doc_), 0u);
    EXPECT_FALSE(replace_plugin_layer_by_copy(layer_, false));
    layer_->original_picture = original;
    picture* plain = new_picture(5, 5, 0);
    EXPECT_FALSE(replace_plugin_layer_by_copy(plain, true));
    EXPECT_FALSE(replace_plugin_layer_by_copy(nullptr, true));
    release_picture(plain);
}

// The command's line compiles to the bare token and prints back; played it reverts; a token with a
// payload it never has, or cut short, is refused and changes nothing.
TEST_F(PluginLayerCopies, RevertToOriginalAsAScriptCommand) {
    const int16_t id = scripts_.compile("revert_to_original\n");
    ASSERT_GE(id, 0);
    using namespace token_bytes;
    EXPECT_EQ(scripts_.bytes_of(id), head(kRevertToOriginalCommand, kScriptTokenHeaderSize));
    EXPECT_EQ(scripts_.printed(id), "revert_to_original\n");
    EXPECT_LT(scripts_.compile("revert_to_original 3\n"), 0) << "no arguments";
    const document_state::reading before = document_state::read(doc_);
    EXPECT_FALSE(play_raw(head(kRevertToOriginalCommand, kScriptTokenHeaderSize + 4) + be32(7)));
    EXPECT_FALSE(play_raw(head(kRevertToOriginalCommand, kScriptTokenHeaderSize + 4)));
    EXPECT_EQ(doc_->current_layer, layer_);
    EXPECT_EQ(document_state::read(doc_), before);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_NE(doc_->current_layer, layer_);
    EXPECT_EQ(at(doc_->current_layer, kLeft + 3, kTop + 2), original_colour(3, 2));
}

} // namespace plugin_layer_copies_test
