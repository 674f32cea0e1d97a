// Committing the layer kinds whose owners keep more than pixels: a watercolour, a liquid ink and a plug-in
// layer, selected together, become plain pixel layers showing what they showed, in their places, in one
// undo step that gives all three back; "commit_to_floater" played does the same.
#include <random>
#include <vector>

#include "Pictures/layer_tree.h"
#include "PlugIns/plugin_layer.h"
#include "Scripts/undo_apply.h"
#include "WetMedia/liquid_ink_layer.h"
#include "WetMedia/wet_layer_creation.h"
#include "support/document_state.h"
#include "support/fake_layer_plugin.h"
#include "support/token_bytes.h"
#include "water_color_test_support.h"

namespace layer_commit_kinds_test {

using wctest::WaterColorDocument;

// The document's list links layers through their layer_header base, so the cast to that base comes
// before as_node.
list_node* node(picture* p) {
    return as_node(static_cast<layer_header*>(p));
}

// Takes document coordinates, column first. The plane counts from the layer's own origin and takes
// the row first, so the origin is subtracted and the order turned round.
uint32_t at(picture* p, int x, int y) {
    uint32_t v = 0;
    slot_database(p->image_plane)->pb_get(int16_t(y - p->origin_v), int16_t(x - p->origin_h), 1, &v);
    return v;
}

// Stacks the three layers from the bottom as watercolour, liquid ink, plug-in, each with one known
// pixel that at() can find again after a commit.
class LayerCommitKinds : public WaterColorDocument {
  protected:
    LayerCommitKinds() : WaterColorDocument("commit_kinds", 60, 80) {}
    void SetUp() override {
        WaterColorDocument::SetUp();
        ASSERT_TRUE(add_water_color_layer());
        water_ = doc_->current_layer;
        // The pigment goes into the extra plane at document row 20, column 30. The image plane,
        // which at() reads, gets its colour from the render call on the next line.
        put(water_->extra_plane, 20 - water_->origin_v, 30 - water_->origin_h, make_pigment(600, 0, 600));
        render_water_color_rect(as_water_color_layer(water_), nullptr, false);
        ASSERT_TRUE(add_new_liquid_ink_layer());
        ink_ = doc_->current_layer;
        const uint32_t ink_pixel = 0x00123456u;
        // Written straight into the image plane and not rendered afterwards, so the commit has to
        // carry over the image as it stands.
        slot_database(ink_->image_plane)
            ->pb_put(int16_t(10 - ink_->origin_v), int16_t(5 - ink_->origin_h), 1, &ink_pixel);
        plugin_ = fakeplugin::make_layer(host_.plugin, 20, 20, 0, false);
        ASSERT_NE(plugin_, nullptr);
        plugin_->opacity = 0xFFFF;
        const uint32_t plugin_pixel = 0x00654321u;
        // Plane row 3, column 4, with no origin subtracted; at(plugin_, 4, 3) finds the same pixel
        // as long as the layer's origin is 0, 0.
        slot_database(plugin_->image_plane)->pb_put(3, 4, 1, &plugin_pixel);
        // The list is circular with the document's own node as its end, so inserting after prev
        // appends: the plug-in layer becomes the topmost.
        list_insert_after(doc_->children.prev, node(plugin_));
        select_all_three();
        // Drops the steps noted while the layers were made, so that the tests can count from zero.
        discard_undo_lists(doc_);
    }
    void select_all_three() {
        for (picture* l : {water_, ink_, as_picture(plugin_)})
            l->selected = 1;
    }

    fakeplugin::registered host_;
    picture* water_ = nullptr;
    picture* ink_ = nullptr;
    plugin_layer* plugin_ = nullptr;
};

TEST_F(LayerCommitKinds, EachKindBecomesAPixelLayerInOneUndoStep) {
    // The second round works on the same three pointers, which holds because the first round ends
    // with an undo that links the original layers again.
    for (const bool played : {false, true}) {
        SCOPED_TRACE(played ? "played" : "called");
        discard_undo_lists(doc_);
        select_all_three();
        // Read before the commit, since the layers found in the list afterwards are new pictures.
        const uint32_t water_shown = at(water_, 30, 20), ink_shown = at(ink_, 5, 10);
        const uint32_t plugin_shown = at(plugin_, 4, 3);
        const document_state::reading before = document_state::read(doc_);
        if (played)
            ASSERT_TRUE(scripts_.play(scripts_.compile("commit_to_floater\n")));
        else
            ASSERT_TRUE(commit_layers(nullptr));
        std::vector<picture*> now;
        // The walk ends on coming back to the document's own node, which is no layer and must not
        // be passed to as_layer.
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            now.push_back(as_picture(as_layer(n)));
        ASSERT_EQ(now.size(), 3u);
        for (picture* l : now) {
            EXPECT_EQ(l->kind, picture_kind_pixel);
            EXPECT_EQ(l->selected, 1) << "a committed layer stays selected";
        }
        EXPECT_EQ(at(now[0], 30, 20), water_shown);
        EXPECT_EQ(at(now[1], 5, 10), ink_shown);
        EXPECT_EQ(at(now[2], 4, 3), plugin_shown);
        EXPECT_EQ(undo_step_count(doc_), 1u);
        ASSERT_TRUE(perform_undo(true));
        const document_state::reading after = document_state::read(doc_);
        // Compares the whole reading of the document, so a difference outside the three sampled
        // pixels shows too.
        EXPECT_EQ(after, before) << document_state::first_difference(before, after);
        // Pointers are compared: undo must link the very layers that were there, not copies of
        // them.
        EXPECT_EQ(as_picture(as_layer(doc_->children.next)), water_);
        EXPECT_NE(as_water_color_layer(water_), nullptr);
        EXPECT_NE(as_liquid_ink_layer(ink_), nullptr);
        EXPECT_EQ(as_picture(as_layer(doc_->children.prev)), as_picture(plugin_));
    }
}

// The walk commits only what is selected: with nothing selected it commits nothing (and still records
// the command); inside an unselected open group only the selected member becomes pixels.
TEST_F(LayerCommitKinds, TheWalkCommitsOnlyWhatIsSelected) {
    for (picture* l : {water_, ink_, as_picture(plugin_)})
        l->selected = 0;
    // With a null argument the selection decides. The expectation sits inside the recorded call,
    // so one run checks both the false result and the recorded command.
    const int16_t none = scripts_.recorded([] { EXPECT_FALSE(commit_layers(nullptr)); });
    EXPECT_EQ(scripts_.printed(none), "commit_to_floater\n");
    EXPECT_EQ(undo_step_count(doc_), 0u);
    EXPECT_EQ(plugin_->kind, picture_kind_plugin);

    picture* group = new_layer_group();
    ASSERT_NE(group, nullptr);
    group->group_open = 1;
    for (picture* member : {ink_, as_picture(plugin_)}) {
        // A node has one pair of links, so it must leave the document's list before it joins the
        // group's; otherwise its old neighbours would still point at it.
        list_remove(node(member));
        list_insert_after(layer_children(group)->prev, node(member));
    }
    list_insert_after(doc_->children.prev, node(group));
    // Called after both members are linked, so that the bounds can take them in.
    compute_group_bounds(group);
    plugin_->selected = 1;
    EXPECT_TRUE(commit_layers(nullptr));
    std::vector<int16_t> kinds;
    for (list_node* n = layer_children(group)->next; n != layer_children(group); n = n->next)
        kinds.push_back(as_layer(n)->kind);
    // The members were appended as ink, then plug-in, so the pixel kind in second place shows that
    // the plug-in layer was replaced where it stood.
    EXPECT_EQ(kinds, (std::vector<int16_t>{picture_kind_liquid_ink, picture_kind_pixel}));
    EXPECT_EQ(as_picture(as_layer(doc_->children.next))->kind, picture_kind_water_color);
    EXPECT_EQ(undo_step_count(doc_), 1u);
}

// Damaged "commit_to_floater" tokens (a payload it never has, a length cut short) are refused, and seeded
// payloads commit nothing, whether the player refuses the token or the stream before it.
TEST_F(LayerCommitKinds, DamagedCommitTokensAreRefused) {
    using namespace token_bytes;
    const document_state::reading before = document_state::read(doc_);
    // Both heads announce four bytes beyond the header. Here they follow, so the length is honest
    // and the payload itself is wrong; in the next call they are absent.
    EXPECT_FALSE(play_raw(head(284, kScriptTokenHeaderSize + 4) + be32(0)));
    EXPECT_FALSE(play_raw(head(284, kScriptTokenHeaderSize + 4))) << "cut short";
    // A fixed seed gives the same payloads on each run, so a round named in a failure can be
    // repeated.
    std::mt19937 random(284);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        // Gives 1 to 16 and never 0: a bare header would be a valid command, and the three
        // selected layers would be committed.
        const int32_t extra = 1 + int32_t(random() % 16);
        bytes token = head(284, kScriptTokenHeaderSize + extra);
        for (int32_t i = 0; i < extra; ++i)
            token.push_back(uint8_t(random()));
        (void)play_raw(token);
        EXPECT_EQ(document_state::read(doc_), before);
        EXPECT_EQ(undo_step_count(doc_), 0u);
    }
}

} // namespace layer_commit_kinds_test
