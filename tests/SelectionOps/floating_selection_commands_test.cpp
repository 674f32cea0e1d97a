// "float_selection" and "drop_floating_selection": each form compiles, prints, compiles again to the same
// tokens and plays: a recorded rectangle floats into a new layer on a canvas without a selection, a drop lays
// the current layer's colour onto the canvas, each as one undo step; words out of place are refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "SelectionOps/layer_dragging.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace {

// The tests compile a command, print it, compile the print again and compare the tokens, then play
// it on a canvas of 20 rows by 30 columns and check its pixels, its layer list and its current
// layer. Undo, and in places redo, is then run on the same canvas to count the steps a command
// made. Some tests also attach a recorder while playing, to see which command the play writes
// down. Since undo brings back the same layer objects, TearDown discards the undo lists while the
// canvas still exists, and resets the undo pool after the canvas is disposed of.
class FloatingSelectionCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_.keep(current_canvas);
        // The wrapper matters: a fatal failure inside a helper returns from that helper alone, and
        // SetUp would otherwise go on without its tile library.
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("floating_commands"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        doc_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("floating_commands");
    }
    void TearDown() override {
        scripts_.stop();
        discard_undo_lists(doc_);
        // No global may point at the canvas while it is being disposed of; kept_ restores the
        // former value at the end.
        current_canvas = nullptr;
        dispose_picture(doc_);
        reset_undo_pool_for_testing();
        kept_.put_back();
    }
    // A red layer of 8 by 8 at (4, 4), current.
    void add_red_layer() {
        picture* layer = new_picture(8, 8, 0x00FF0000u);
        ASSERT_NE(layer, nullptr);
        // The origin is given as h and v and the bounds as top, left, bottom, right; both must
        // name the same place, (4, 4), with 4 + 8 = 12 as the far edges.
        layer->origin_h = 4;
        layer->origin_v = 4;
        layer->bounds = Rect{4, 4, 12, 12};
        // Appends at the end of the ring, so repeated calls stack layers bottom first. The layer
        // is made current but not selected; tests of commands that work on selected layers set
        // that flag themselves.
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(layer)));
        doc_->current_layer = layer;
    }
    uint32_t canvas_pixel(int x, int y) {
        uint32_t p = 0;
        // Returns all four bytes, with the mask in the top one, so callers can check colour and
        // mask apart or together.
        slot_database(doc_->image_plane)->pb_get(short(y), short(x), 1, &p);
        return p;
    }
    static constexpr int16_t kHeight = 20, kWidth = 30;
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(FloatingSelectionCommands, DropCompilesPrintsCompilesBackAndPlays) {
    ASSERT_NO_FATAL_FAILURE(add_red_layer());
    for (const char* line : {"drop_floating_selection masked", "drop_floating_selection"}) {
        SCOPED_TRACE(line);
        const int16_t id = scripts_.compile(std::string(line) + "\n");
        ASSERT_GE(id, 0);
        // Here the print must equal the line exactly, so a lost "masked" would show.
        EXPECT_EQ(scripts_.printed(id), std::string(line) + "\n");
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
    }
    // (6, 6) lies under the layer, which covers 4 to 11 both ways, and (2, 2) lies outside it. The
    // canvas is of one colour, so this one value serves as the earlier state of both.
    const uint32_t before = canvas_pixel(6, 6);
    const int16_t id = scripts_.compile("drop_floating_selection\n");
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(canvas_pixel(6, 6) & 0x00ffffffu, 0x00FF0000u) << "the layer's colour is on the canvas";
    // The drop changes the three colour bytes and keeps the canvas's own top byte, so the mask is
    // not overwritten by the layer's.
    EXPECT_EQ(canvas_pixel(6, 6) >> 24, before >> 24) << "with the canvas's mask byte";
    EXPECT_EQ(canvas_pixel(2, 2), before) << "outside the layer nothing changes";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(canvas_pixel(6, 6), before);
}

TEST_F(FloatingSelectionCommands, FloatCompilesPrintsCompilesBackAndPlays) {
    // The optional words have a fixed order, "rectangular" before "option", and a negative
    // coordinate must survive the round trip with its sign. These forms are compiled and printed
    // here, not played.
    for (const char* line : {"float_selection top 2 left 3 bottom 8 right 10",
                             "float_selection top 2 left 3 bottom 8 right 10 rectangular",
                             "float_selection top -5 left 3 bottom 8 right 10 option",
                             "float_selection top 2 left 3 bottom 8 right 10 rectangular option"}) {
        SCOPED_TRACE(line);
        const int16_t id = scripts_.compile(std::string(line) + "\n");
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.printed(id), std::string(line) + "\n");
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
    }
    // Without a selection or friskets the recorded rectangle floats.
    ASSERT_TRUE(list_is_empty(&doc_->children));
    // The rectangle comes from the command itself, 6 rows by 7 columns, and the new layer must
    // have exactly these bounds.
    const int16_t id = scripts_.compile("float_selection top 2 left 3 bottom 8 right 10 rectangular\n");
    ASSERT_TRUE(scripts_.play(id));
    ASSERT_FALSE(list_is_empty(&doc_->children)) << "a floating layer was made";
    ASSERT_NE(doc_->current_layer, nullptr);
    EXPECT_EQ(doc_->current_layer->bounds.top, 2);
    EXPECT_EQ(doc_->current_layer->bounds.left, 3);
    EXPECT_EQ(doc_->current_layer->bounds.bottom, 8);
    EXPECT_EQ(doc_->current_layer->bounds.right, 10);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(list_is_empty(&doc_->children)) << "undo takes the layer away";
}

TEST_F(FloatingSelectionCommands, MovesCompilePrintCompileBackAndPlay) {
    ASSERT_NO_FATAL_FAILURE(add_red_layer());
    doc_->current_layer->selected = 1;
    doc_->op_rect = Rect{0, 0, kHeight, kWidth};
    struct row {
        const char* line;
        // The rows build on each other. From (4, 4) the first gives top 4 - 2 = 2 and left 4 + 3 =
        // 7; the second adds its top 10 and left 12 to that, giving 12 and 19.
        int16_t top, left; // the layer's bounds afterwards
    } const rows[] = {
        {"float_move_delta x 3 y -2", 2, 7},
        {"float_move top 10 left 12 bottom 20 right 30", 12, 19},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        const int16_t id = scripts_.compile(std::string(r.line) + "\n");
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.printed(id), std::string(r.line) + "\n");
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
        int16_t recorded = -1;
        // The recorder has to be running before the play and is disposed of before its script is
        // read. The id starts at -1, which no compiled script has.
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        EXPECT_EQ(doc_->current_layer->bounds.top, r.top);
        EXPECT_EQ(doc_->current_layer->bounds.left, r.left);
        // Both forms are recorded as a distance, also the one played from a rectangle.
        EXPECT_NE(scripts_.printed(recorded).find("float_move_delta"), std::string::npos) << "the move is recorded";
    }
    // The loop undoes nothing, so two steps are pending; taking back both must lead through (2, 7)
    // to the starting place.
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(doc_->current_layer->bounds.top, 4) << "each move is one undo step";
    EXPECT_EQ(doc_->current_layer->bounds.left, 4);
}

TEST_F(FloatingSelectionCommands, DuplicateCompilesPrintsCompilesBackAndPlays) {
    ASSERT_NO_FATAL_FAILURE(add_red_layer());
    picture* source = doc_->current_layer;
    source->selected = 1;
    const int16_t id = scripts_.compile("floating_duplicate_selection\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.printed(id), "floating_duplicate_selection\n");
    EXPECT_EQ(scripts_.bytes_of(scripts_.compile(scripts_.printed(id))), scripts_.bytes_of(id));
    int16_t recorded = -1;
    script_session* recorder = scripts_.start_recorder(&recorded);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id)) << "playing records the token again";
    ASSERT_NE(doc_->current_layer, source) << "the copy is current";
    // The copy lies exactly over its source, so the current layer and the selected flag are what
    // tell them apart.
    EXPECT_EQ(doc_->current_layer->bounds.left, source->bounds.left);
    EXPECT_EQ(source->selected, 0);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(doc_->children.next->next, &doc_->children) << "undo takes the copy away";
}

TEST_F(FloatingSelectionCommands, DeleteRemovesTheSelectedLayersInOneStepAndUndoPutsThemBack) {
    // Three layers, bottom first: the lower two selected, the middle one current.
    std::vector<picture*> layers;
    for (int i = 0; i < 3; ++i) {
        ASSERT_NO_FATAL_FAILURE(add_red_layer());
        layers.push_back(doc_->current_layer);
    }
    // Two layers are selected but one is current: the command goes by the selection, and both must
    // go in one step.
    layers[0]->selected = layers[1]->selected = 1;
    doc_->current_layer = layers[1];
    const int16_t id = scripts_.compile("delete_floating_selection\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.printed(id), "delete_floating_selection\n");
    EXPECT_EQ(scripts_.bytes_of(scripts_.compile(scripts_.printed(id))), scripts_.bytes_of(id));
    EXPECT_LT(scripts_.compile("delete_floating_selection now\n"), 0);
    int16_t recorded = -1;
    script_session* recorder = scripts_.start_recorder(&recorded);
    ASSERT_TRUE(scripts_.play(id));
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id)) << "playing records the token once";
    ASSERT_EQ(doc_->children.next, as_node(static_cast<layer_header*>(layers[2])));
    // The list is a ring through the canvas's own node, so arriving there right after layers[2]
    // means nothing follows it.
    EXPECT_EQ(doc_->children.next->next, &doc_->children) << "only the unselected layer stays";
    // The place would pass to the layer before the current one, but layers[0] is deleted as well.
    // The surviving layers[2] comes after it and is not chosen; null stands for the canvas.
    EXPECT_EQ(doc_->current_layer, nullptr) << "the current layer's neighbours went too: the canvas is current";
    ASSERT_TRUE(perform_undo(false));
    std::vector<picture*> back;
    for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
        back.push_back(as_picture(as_layer(n)));
    // Compares pointers in list order: undo must return the same layer objects, not copies, at
    // their old positions.
    EXPECT_EQ(back, layers) << "one undo step puts both back in their places";
    ASSERT_TRUE(perform_redo());
    EXPECT_EQ(doc_->children.next->next, &doc_->children) << "redo deletes them again";
}

TEST_F(FloatingSelectionCommands, DeletingTheCurrentLayerHandsTheCurrentPlaceToItsNeighbour) {
    struct neighbour_case {
        const char* name;
        int deleted;  // index of the current layer deleted (bottom first, 0..2)
        int current;  // index current afterwards, -1 the canvas
    } const cases[] = {
        {"the layer before it", 2, 1},
        {"the middle one: the layer before it", 1, 0},
        {"the first of the canvas's list: none", 0, -1},
    };
    for (const neighbour_case& k : cases) {
        SCOPED_TRACE(k.name);
        // Undo records can hold the layers of the case before, so they are discarded before those
        // layers are disposed of.
        discard_undo_lists(doc_);
        while (!list_is_empty(&doc_->children)) {
            picture* l = as_picture(as_layer(doc_->children.next));
            // Taken out of the ring first, so that the loop's next look at the list does not meet
            // a freed node.
            list_remove(doc_->children.next);
            dispose_layer(l);
        }
        std::vector<picture*> layers;
        for (int i = 0; i < 3; ++i) {
            ASSERT_NO_FATAL_FAILURE(add_red_layer());
            layers.push_back(doc_->current_layer);
        }
        layers[size_t(k.deleted)]->selected = 1;
        doc_->current_layer = layers[size_t(k.deleted)];
        delete_floating_selection(doc_);
        // Deleting 2 makes 1 current, and deleting 1 makes 0 current though 2 is still there.
        // Deleting 0 leaves the canvas current, even with two layers remaining.
        EXPECT_EQ(doc_->current_layer, k.current < 0 ? nullptr : layers[size_t(k.current)]);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(doc_->current_layer, layers[size_t(k.deleted)]) << "undo makes it current again";
    }
}

TEST_F(FloatingSelectionCommands, WordsOutOfPlaceAreRefused) {
    // The lines cover surplus words, "option" ahead of "rectangular", a missing "right" or "y",
    // and a word where a number belongs. None may compile to a shorter command with the rest
    // ignored.
    for (const char* line : {"drop_floating_selection now\n", "drop_floating_selection masked twice\n",
                             "float_selection top 2 left 3 bottom 8 right 10 option rectangular\n",
                             "float_selection top 2 left 3 bottom 8\n", "float_selection top 2 left x bottom 8 right 9\n",
                             "float_move_delta x 3\n", "float_move top 1 left 2 bottom 3 right 4 more\n",
                             "floating_duplicate_selection twice\n"}) {
        SCOPED_TRACE(line);
        EXPECT_LT(scripts_.compile(line), 0);
    }
}

} // namespace
