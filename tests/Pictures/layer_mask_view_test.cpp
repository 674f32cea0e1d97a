// The mask view mode of a layer: the choice table, what the current layer reports, setting it; and the
// mask view and group commands in scripts: compiled, printed back, played and recorded again, with
// damaged tokens refused.
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_grouping.h"
#include "Pictures/layer_mask_view.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

using namespace pictest;

namespace {

// The outputs start at 7, a value no choice produces, so an untouched byte can be told from a
// written 0 or 1. Choices 3 and -1 must leave both at 7.
TEST(MaskViewChoice, DecodesTheThreeChoicesAndLeavesOthersAlone) {
    struct row {
        int16_t choice;
        uint8_t on, inverted;
    } rows[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 0}, {3, 7, 7}, {-1, 7, 7}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.choice);
        uint8_t on = 7, inverted = 7;
        decode_mask_view_choice(r.choice, &on, &inverted);
        EXPECT_EQ(on, r.on);
        EXPECT_EQ(inverted, r.inverted);
    }
}

// Two separate pixel layers, A below B, with the script support mixed in so that tests can
// compile, play and record commands.
class MaskView : public ::testing::Test, public layer_scripts {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        current_canvas = c;
        A = make_layer(10, 10, 0, 0);
        B = make_layer(10, 10, 20, 20);
        append(c, A);
        append(c, B);
        start("mask_view");
    }
    // Scripting stops while the document still exists. Both globals are cleared before the canvas
    // is disposed, since they may point at it or at one of its layers.
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    canvas* c = nullptr;
    picture *A = nullptr, *B = nullptr;
};

// Values run from 1 to 3 and choices from 0 to 2, so a value is its choice plus one: value 3 sets
// on 1 and inverted 0, which reads back as choice 2.
TEST_F(MaskView, SettingAValueSetsTheLayersBytesAndTheCurrentChoiceFollows) {
    set_current_layer(c, A);
    struct row {
        int16_t value;
        uint8_t on, inverted;
        int16_t choice;
    } rows[] = {{1, 0, 0, 0}, {2, 1, 1, 1}, {3, 1, 0, 2}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        set_layer_mask_view(A, r.value);
        EXPECT_EQ(A->transparency_on, r.on);
        EXPECT_EQ(A->transparency_inverted, r.inverted);
        EXPECT_EQ(get_mask_view_choice(), r.choice);
        // The shared state holds the value as it was set, not the choice derived from it.
        EXPECT_EQ(layer_mask_view_state.value, r.value);
    }
    // Values outside 1..3 are ignored, so the layer keeps the 1 and 0 that value 3 left in the
    // last row.
    for (int16_t bad : {0, 4, -1}) {
        set_layer_mask_view(A, bad);
        EXPECT_EQ(A->transparency_on, 1);
        EXPECT_EQ(A->transparency_inverted, 0);
    }
    // The layer's bytes still say choice 2 here, so the 0 comes from the kind alone.
    A->kind = picture_kind_group;
    EXPECT_EQ(get_mask_view_choice(), 0) << "groups show no mask view";
    A->kind = picture_kind_pixel;
    set_current_layer(c, nullptr);
    EXPECT_EQ(get_mask_view_choice(), 0);
}

// A token is big-endian: a 16-bit command, a 16-bit selector, a 32-bit length that counts the
// whole token, then the value if there is one. Masking tokens are thus 10 bytes long and group
// tokens 8. The selector tells item from background and group from ungroup.
TEST_F(MaskView, CommandsCompilePrintPlayAndRecordAgain) {
    struct row {
        const char* text;
        Bytes token;
        uint8_t on, inverted; // B's bytes after playing with B current (from on 1, inverted 0)
    } rows[] = {
        {"floating_item_masking 1\n", {0, 99, 0, 1, 0, 0, 0, 10, 0, 1}, 0, 0},
        {"floating_item_masking 2\n", {0, 99, 0, 1, 0, 0, 0, 10, 0, 2}, 1, 1},
        {"floating_background_masking 1\n", {0, 99, 0, 0, 0, 0, 0, 10, 0, 1}, 1, 0},
        {"floating_group_items\n", {0, 93, 0, 1, 0, 0, 0, 8}, 1, 0},
        {"floating_ungroup_items\n", {0, 93, 0, 0, 0, 0, 0, 8}, 1, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(bytes_of(id), r.token);
        EXPECT_EQ(printed(id), r.text);
        // Set again for each row because playing changes them: the second row leaves inverted at
        // 1, which would fail the third, where the background command must not touch B.
        B->transparency_on = 1;
        B->transparency_inverted = 0;
        set_current_layer(c, B);
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        EXPECT_TRUE(play(id));
        // The session is closed before the recorded script is read. Playing must record the same
        // bytes that compiling gave.
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(bytes_of(recorded), r.token);
        EXPECT_EQ(B->transparency_on, r.on);
        EXPECT_EQ(B->transparency_inverted, r.inverted);
    }
}

// Grouping takes the selected layers and makes the new group the current layer, which is how the
// test gets hold of it.
TEST_F(MaskView, PlayedGroupingGroupsTheSelectedLayersAndUngroupingPutsThemBack) {
    A->selected = B->selected = 1;
    set_current_layer(c, B);
    const int16_t group = compile("floating_group_items\n");
    ASSERT_TRUE(play(group));
    picture* made = c->current_layer;
    ASSERT_NE(made, nullptr);
    ASSERT_EQ(made->kind, picture_kind_group);
    EXPECT_EQ(c->children.next, as_node(static_cast<layer_header*>(made)));
    // Marks the group as selected for the ungroup command. Afterwards A and B must be direct
    // children of the canvas again, in their old bottom-to-top order.
    made->selected = 1;
    const int16_t ungroup = compile("floating_ungroup_items\n");
    ASSERT_TRUE(play(ungroup));
    EXPECT_EQ(c->children.next, as_node(static_cast<layer_header*>(A)));
    EXPECT_EQ(c->children.next->next, as_node(static_cast<layer_header*>(B)));
}

TEST_F(MaskView, DamagedTokensAreRefusedAndCompiledValuesBroughtIntoRange) {
    set_current_layer(c, B);
    // Compiling brings a value into 1..3.
    EXPECT_EQ(bytes_of(compile("floating_item_masking 9\n")), (Bytes{0, 99, 0, 1, 0, 0, 0, 10, 0, 3}));
    // A missing value is a compile error, reported as a negative id, whereas one that is too large
    // is brought down to 3.
    EXPECT_LT(compile("floating_item_masking\n"), 0);
    // None of these is the 10 bytes a masking token needs: 8 leaves no room for the value, 9 cuts
    // it short, 12 is too long and -10 has the right size but the wrong sign.
    for (int32_t length : {8, 9, 12, -10}) {
        SCOPED_TRACE(length);
        script_token t{static_cast<uint16_t>(kMaskViewCommand), 1, length};
        EXPECT_FALSE(mask_view_command(script_mode_execute, nullptr, &t, nullptr, 0));
        // Adding 2 gives 10, 11, 14 and -8, so no length matches the 8 bytes of a valid group
        // token. Using the lengths unchanged would let the 8 through.
        script_token g{static_cast<uint16_t>(kLayerGroupCommand), 1, length + 2};
        EXPECT_FALSE(group_items_command(script_mode_execute, nullptr, &g, nullptr, 0));
    }
    // B is the current layer, so a refused token that still took effect could show up here.
    EXPECT_EQ(B->transparency_on, 1);
}

} // namespace
