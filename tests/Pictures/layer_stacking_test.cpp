// Stacking moves of a layer inside its list: the order each move gives (overlap decides where a one-step
// move lands), the undo step each leaves, undone and redone; and the four script commands compiled from
// text, printed back, played and recorded again, with damaged tokens refused.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_stacking.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_compile.h"
#include "Scripts/text_script_print.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "WetMedia/script_library_refnum.h"

using namespace pictest;

namespace {

// Canvas children, bottom to top: A B C D E, and an open group G holding X Y on top of them.
// A (0..10, 0..10) and C (5..15, 5..15) overlap, as do E (8..18, 0..10) with both; B and D overlap nothing.
class Stacking : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        current_canvas = c;
        struct spec {
            picture** slot;
            const char* name;
            int16_t h, v;
        } specs[] = {{&A, "A", 0, 0}, {&B, "B", 20, 0}, {&C, "C", 5, 5}, {&D, "D", 40, 40},
                     {&E, "E", 8, 0}, {&X, "X", 50, 0}, {&Y, "Y", 55, 5}};
        for (const spec& s : specs) {
            *s.slot = make_layer(10, 10, s.h, s.v);
            names[*s.slot] = s.name;
        }
        G = make_group(true);
        names[G] = "G";
        for (picture* l : {A, B, C, D, E, G})
            append(c, l);
        append(G, X);
        append(G, Y);
    }
    void TearDown() override {
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    std::string order(picture* owner = nullptr) {
        list_node* head = layer_children(owner ? owner : c);
        std::string out;
        for (list_node* n = head->next; n != head; n = n->next)
            out += names[as_picture(as_layer(n))];
        return out;
    }
    picture* layer_named(char name) {
        for (auto& [l, n] : names)
            if (n[0] == name) return l;
        return nullptr;
    }
    canvas* c = nullptr;
    picture *A, *B, *C, *D, *E, *G, *X, *Y;
    std::map<picture*, std::string> names;
};

enum class move { front, back, forward, backward };

TEST_F(Stacking, EachMoveGivesItsOrderAndOneUndoStepThatTakesItBack) {
    struct row {
        move m;
        char layer;
        const char* canvas_order;
        const char* group_order;
        int16_t command;
        uint8_t upward;
    } rows[] = {
        {move::front, 'A', "BCDEGA", "XY", 94, 1},    {move::back, 'E', "EABCDG", "XY", 94, 0},
        {move::back, 'A', "ABCDEG", "XY", 94, 0},     // already bottom-most
        {move::forward, 'A', "BCADEG", "XY", 95, 1},  // skips B, lands above C
        {move::forward, 'D', "ABCEGD", "XY", 95, 1},  // nothing above overlaps: to the top
        {move::forward, 'G', "ABCDEG", "XY", 95, 1},  // top-most stays, the step is still opened
        {move::backward, 'E', "ABECDG", "XY", 95, 0}, // skips D, lands below C
        {move::backward, 'B', "BACDEG", "XY", 95, 0}, // nothing below overlaps: to the bottom
        {move::backward, 'A', "ABCDEG", "XY", 95, 0}, // bottom-most stays
        {move::back, 'Y', "ABCDEG", "YX", 94, 0},     // inside a group: its own list only
        {move::forward, 'X', "ABCDEG", "YX", 95, 1},  // X and Y do not overlap: to the group's top
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::string(1, r.layer) + " to " + r.canvas_order + "/" + r.group_order);
        picture* l = layer_named(r.layer);
        ASSERT_NE(l, nullptr);
        switch (r.m) {
        case move::front:
            bring_layer_to_front(l);
            break;
        case move::back:
            send_layer_to_back(l);
            break;
        case move::forward:
            move_layer_forward_one(l);
            break;
        case move::backward:
            move_layer_backward_one(l);
            break;
        }
        EXPECT_EQ(order(), r.canvas_order);
        EXPECT_EQ(order(G), r.group_order);
        undo_record* step = newest_undo_record();
        ASSERT_NE(step, nullptr);
        EXPECT_EQ(step->kind, undo_kind_layer_reordered);
        EXPECT_EQ(step->command, r.command);
        EXPECT_EQ(step->layer, l);
        EXPECT_EQ(step->option_a, r.upward);
        EXPECT_EQ(step->option_b, 1);

        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(order(), "ABCDEG");
        EXPECT_EQ(order(G), "XY");
        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(order(), r.canvas_order);
        EXPECT_EQ(order(G), r.group_order);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(order(), "ABCDEG");
    }
}

TEST_F(Stacking, MenuFormsWorkOnTheCurrentLayerAndDoNothingWithoutOne) {
    move_current_layer_forward_one();
    EXPECT_EQ(order(), "ABCDEG");
    EXPECT_EQ(newest_undo_record(), nullptr);
    set_current_layer(c, B);
    bring_current_layer_to_front();
    EXPECT_EQ(order(), "ACDEGB");
    send_current_layer_to_back();
    EXPECT_EQ(order(), "BACDEG");
}

// The commands in scripts, with a script library of their own in a private folder.
class StackingScripts : public Stacking, public layer_scripts {
  protected:
    void SetUp() override {
        Stacking::SetUp();
        start("stacking");
    }
    void TearDown() override {
        stop();
        Stacking::TearDown();
    }
};

TEST_F(StackingScripts, CommandsCompilePrintPlayAndRecordAgain) {
    struct row {
        const char* text;
        uint8_t opcode, extra;
        const char* after; // order after playing it with C current
    } rows[] = {
        {"floating_bring_to_front\n", 94, 1, "ABDEGC"},
        {"floating_send_to_back\n", 94, 0, "CABDEG"},
        {"floating_forward_one\n", 95, 1, "ABDECG"},
        {"floating_backward_one\n", 95, 0, "CABDEG"},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        const Bytes token{0, r.opcode, 0, r.extra, 0, 0, 0, 8};
        EXPECT_EQ(bytes_of(id), token);
        EXPECT_EQ(printed(id), r.text);

        set_current_layer(c, C);
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        EXPECT_TRUE(play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(order(), r.after);
        EXPECT_EQ(bytes_of(recorded), token);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(order(), "ABCDEG");
    }
}

TEST_F(StackingScripts, RegisteredAsNeedingADocumentAndALayer) {
    for (int16_t op : {kLayerFrontBackCommand, kLayerOneStepCommand}) {
        const script_opcode_entry* e = script_opcode_entry_of(op);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->flags, opcode_needs_document | opcode_needs_layer);
    }
}

TEST_F(StackingScripts, DamagedTokensAreRefusedAndChangeNothing) {
    set_current_layer(c, C);
    for (int32_t length : {0, 7, 9, 10, -8, 0x10008}) {
        SCOPED_TRACE(length);
        for (script_command_handler h : {layer_front_back_command, layer_one_step_command}) {
            script_token t{0, 1, length};
            EXPECT_FALSE(h(script_mode_execute, nullptr, &t, nullptr, 0));
            EXPECT_FALSE(h(script_mode_print, nullptr, &t, nullptr, 0));
        }
    }
    EXPECT_EQ(order(), "ABCDEG");
    EXPECT_EQ(newest_undo_record(), nullptr);
}

} // namespace
