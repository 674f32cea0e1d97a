// The Layers palette's settings and commands: the method setters' ranges, the method, depth, opacity, name
// and position, open and close, move and list attribute commands compiled from text, printed back, played
// and recorded again, with their undo steps; an opacity drag or wheel turn as one step; moves that would
// loop or nest too deep refused; damaged move and list attribute tokens refused.
#include <string>
#include <vector>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_method_setting.h"
#include "Pictures/layer_mask_view.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_opacity_apply.h"
#include "Pictures/layer_palette_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tree.h"
#include "Scripts/playback_state.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Shapes/layer_paths.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "support/undo_lists.h"

using namespace pictest;

namespace {

// Checks layer settings and script commands by what they leave on real layers, on the undo list
// and in token bytes. Apart from this plain test of two setters, the tests use a fixture that
// builds a small canvas with B selected and current, then compile command text to a script id,
// print it, play it and compare what a recorder captured. The script, undo and current layer state
// is global, so the fixture sets it up and clears it around each test. Opacity gestures go through
// helpers that set the field first and then call the apply functions.
TEST(LayerPaletteSettings, MethodSettersKeepTheirRangesAndRefuseTheRest) {
    struct row {
        int16_t value;
        bool method_ok, depth_ok;
    } rows[] = {{-1, false, false}, {-32768, false, false}, {0, true, true},   {3, true, true},
                {4, true, false},   {25, true, false},      {26, false, false}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.value);
        // Both settings start from values that are not in the table, so a refused value shows up
        // as 7 or 2 still being there.
        ASSERT_TRUE(set_method_setting(7));
        ASSERT_TRUE(set_depth_setting(2));
        EXPECT_EQ(set_method_setting(r.value), r.method_ok);
        EXPECT_EQ(layer_method_setting, r.method_ok ? r.value : 7);
        EXPECT_EQ(set_depth_setting(r.value), r.depth_ok);
        EXPECT_EQ(layer_depth_setting, r.depth_ok ? r.value : 2);
    }
}

// Canvas list, bottom to top: A, B, and an open group G holding X and Y.
class PaletteCommands : public ::testing::Test, public layer_scripts {
  protected:
    // B is both selected and current because some commands act on the selected layers and others
    // on the current one. The undo pool is reset first, so step counts start from nothing.
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        current_canvas = c;
        A = make_layer(10, 10, 0, 0);
        B = make_layer(10, 10, 20, 20);
        X = make_layer(10, 10, 40, 0);
        Y = make_layer(10, 10, 40, 20);
        G = make_group(true);
        append(c, A);
        append(c, B);
        append(c, G);
        append(G, X);
        append(G, Y);
        B->selected = 1;
        set_current_layer(c, B);
        start("palette_commands");
    }
    // The two globals are cleared before the canvas is disposed, so that they never point at freed
    // layers.
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // Walks the ring of nodes from the one after the head until the head comes round again, bottom
    // layer first. The fixture starts as "ABG" for the canvas and "XY" for G. Layers other than
    // the five named ones are passed over without a letter.
    std::string order(picture* owner) {
        const std::pair<picture*, char> names[] = {{A, 'A'}, {B, 'B'}, {G, 'G'}, {X, 'X'}, {Y, 'Y'}};
        list_node* head = layer_children(owner);
        std::string out;
        for (list_node* n = head->next; n != head; n = n->next)
            for (auto [l, ch] : names)
                if (as_picture(as_layer(n)) == l) out += ch;
        return out;
    }
    // Compiles, checks the printed text, plays while recording and gives the recorded bytes.
    Bytes round_trip(const std::string& text, const std::string& printed_text) {
        const int16_t id = compile(text);
        // A fatal ASSERT needs a function returning void, so this one uses EXPECT and leaves by
        // hand: a negative id means the text did not compile and there is nothing to play.
        EXPECT_GE(id, 0);
        if (id < 0) return {};
        EXPECT_EQ(printed(id), printed_text);
        int16_t recorded = -1;
        // The recorder keeps the address of the local id, and the recording is read only after its
        // session has been disposed.
        script_session* recorder = start_recorder(&recorded);
        EXPECT_TRUE(play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        const Bytes compiled = bytes_of(id);
        const Bytes again = bytes_of(recorded);
        // Playing must record the very token that was compiled, also when the command finds
        // nothing to change.
        EXPECT_EQ(again, compiled);
        return compiled;
    }
    canvas* c = nullptr;
    picture *A, *B, *G, *X, *Y;
};

// Scripts of version 4 count the methods one higher than version 5 does, so 5 is played as 4
// there, and 0 becomes -1. The shift and the range check belong to playback: the compiled bytes
// hold the value as written in all four rows.
TEST_F(PaletteCommands, CompositingMethodFollowsTheScriptVersion) {
    struct row {
        int16_t value, version, expected;
    } rows[] = {{5, 4, 4},
                {5, 5, 5},
                {0, 4, 3}, /* 0 in an old script is -1: refused, the setting stays */
                {26, 5, 3} /* out of range: refused */};
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.value) + " v" + std::to_string(r.version));
        // The setting and the layer both start at 3, so a refused value must leave 3 on the layer.
        ASSERT_TRUE(set_method_setting(3));
        B->composite_method = 3;
        const std::string text = "compositing_method " + std::to_string(r.value) + "\n";
        const int16_t id = compile(text);
        ASSERT_GE(id, 0);
        // The header takes eight bytes: opcode 6, a second field of 74 and a four-byte length.
        // That length of 10 counts the header itself and the two-byte value after it.
        EXPECT_EQ(bytes_of(id), (Bytes{0, 6, 0, 74, 0, 0, 0, 10, 0, static_cast<uint8_t>(r.value)}));
        EXPECT_EQ(printed(id), text);
        playback_node node{};
        node.script_version = r.version;
        // A refused value does not stop the script: play still gives true, and the layer shows the
        // refusal.
        EXPECT_TRUE(play(id, &node));
        EXPECT_EQ(B->composite_method, r.expected);
        EXPECT_GE(B->composite_method, 0);
    }
}

TEST_F(PaletteCommands, MethodAndDepthChangesAreOneUndoStepEach) {
    B->composite_method = 0;
    B->depth_composite_method = 0;
    round_trip("compositing_method 12\n", "compositing_method 12\n");
    EXPECT_EQ(B->composite_method, 12);
    round_trip("depth_compositing_method 2\n", "depth_compositing_method 2\n");
    EXPECT_EQ(B->depth_composite_method, 2);
    // 4 compiles but leaves the depth method as it is.
    const int16_t id = compile("depth_compositing_method 4\n");
    ASSERT_GE(id, 0);
    // Playing the refused 4 still adds an undo step, which is why three steps have to come off
    // below to get back past the depth change and the method change.
    EXPECT_TRUE(play(id));
    EXPECT_EQ(B->depth_composite_method, 2);
    ASSERT_TRUE(perform_undo(false)); // the re-applied 2
    // Steps come off newest first: this one takes the depth method from 2 to 0, and the next takes
    // the compositing method from 12 to 0.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(B->depth_composite_method, 0);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(B->composite_method, 0);
}

// The command carries a fixed-point number with 1.0 as 0x10000, while a layer keeps 16 bits. Half
// is 0x8000 in both, but 1.0 does not fit and is stored as 0xFFFF.
TEST_F(PaletteCommands, OpacityIsStoredOnTheSelectedLayersAndUndone) {
    struct row {
        const char* text;
        const char* printed;
        uint16_t stored;
    } rows[] = {{"floating_opacity 1.0\n", "floating_opacity    1.00000\n", 0xFFFF},
                {"floating_opacity 0.5\n", "floating_opacity    0.50000\n", 0x8000},
                {"floating_opacity 0\n", "floating_opacity    0.00000\n", 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        // A starting value unlike the three stored ones lets the undo below be told from a change
        // that never happened.
        B->opacity = 0x1234;
        round_trip(r.text, r.printed);
        EXPECT_EQ(B->opacity, r.stored);
        EXPECT_EQ(A->opacity, 0xFFFF); // not selected
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(B->opacity, 0x1234);
    }
}

// The ways a person changes the opacity field: the slider dragged through values and let go at the last,
// a notch of the wheel, a value typed (or played) on its own.
void drag_opacity(int32_t from, int32_t to, int values) {
    // Starts one step past `from` and ends exactly on `to`, because the product is formed before
    // the division. From 0x1234 to 0x5000 in 30 values the difference is 15820; dividing first
    // would give 527 a step and stop 10 short.
    for (int i = 1; i <= values; ++i) {
        set_opacity_field(from + (to - from) * i / values);
        track_opacity_of_selected_layers();
    }
    // Letting go is what ends the drag: a later drag then gets a step of its own.
    apply_opacity_to_selected_layers();
}
// Notches that follow one another join into one undo step, as long as no other opacity change or
// change of selection comes between them.
void wheel_opacity(int32_t value) {
    set_opacity_field(value);
    apply_wheel_opacity_to_selected_layers();
}
// Uses the same call that ends a drag, but with no tracking before it, so two typed values in a
// row make two steps.
void typed_opacity(int32_t value) {
    set_opacity_field(value);
    apply_opacity_to_selected_layers();
}

// Covers the three places an opacity can land: on a plain layer, in a shape's fill opacity, and on
// the layers inside a closed group. Each starts from its own value, so undo has to put back
// separate values and not one common value.
TEST_F(PaletteCommands, AnOpacityDragIsOneStepThatKeepsTheOlderHistory) {
    // B, a shape and the closed group G (X and Y inside) are selected; A is not.
    shape_layer* S = new_plain_shape();
    append(c, as_picture(S));
    as_picture(S)->selected = 1;
    // With G closed, its opacity change reaches X and Y, though only G is marked as selected here.
    G->group_open = 0;
    G->selected = 1;
    B->opacity = 0x1234;
    S->fill_opacity = 0x2345;
    X->opacity = 0x3456;
    B->composite_method = 0;
    ASSERT_TRUE(set_method_setting(7));
    // Makes an older step for the drag to leave alone; its undo is checked at the end.
    apply_composite_method();
    ASSERT_EQ(undo_step_count(c), 1u);

    // Far more values than the steps the program keeps.
    drag_opacity(0, 0x6000, 4 * kUndoPoolSize);
    for (picture* l : {B, X, Y})
        EXPECT_EQ(l->opacity, 0x6000);
    EXPECT_EQ(S->fill_opacity, 0x6000);
    EXPECT_EQ(A->opacity, 0xFFFF);
    EXPECT_EQ(undo_step_count(c), 2u) << "the drag is one step";

    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(B->opacity, 0x1234) << "undo gives back the opacity from before the drag";
    EXPECT_EQ(S->fill_opacity, 0x2345);
    EXPECT_EQ(X->opacity, 0x3456);
    EXPECT_EQ(Y->opacity, 0xFFFF);
    EXPECT_EQ(B->composite_method, 7);
    ASSERT_TRUE(perform_redo());
    for (picture* l : {B, X, Y})
        EXPECT_EQ(l->opacity, 0x6000) << "redo gives the value the drag was let go at";
    EXPECT_EQ(S->fill_opacity, 0x6000);
    // The redo put the drag back on the list, so the first undo here takes the drag again and the
    // second reaches the method change.
    ASSERT_TRUE(perform_undo(false));
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(B->composite_method, 0) << "the step before the drag is still there";
    EXPECT_EQ(B->opacity, 0x1234);
}

// Each row ends with one undo, which shows where the last step began. After two wheel notches and
// a drag to half, for example, undoing the drag gives 0x1234 + 0x200 = 0x1434, while six notches
// alone go back to 0x1234 at once.
TEST_F(PaletteCommands, EachOpacityChangeAPersonMakesIsOneStep) {
    enum gesture { drag_to_quarter, drag_to_half, wheel_notch, typed_value, select_a };
    struct row {
        const char* what;
        std::vector<gesture> gestures;
        size_t steps;
        uint16_t after_one_undo; // B's opacity
    } rows[] = {
        {"two drags", {drag_to_quarter, drag_to_half}, 2, 0x4000},
        {"a wheel turn",
         {wheel_notch, wheel_notch, wheel_notch, wheel_notch, wheel_notch, wheel_notch},
         1,
         0x1234},
        {"a drag after a wheel turn", {wheel_notch, wheel_notch, drag_to_half}, 2, 0x1234 + 2 * 0x100},
        {"a wheel turn after a drag", {drag_to_half, wheel_notch, wheel_notch}, 2, 0x8000},
        {"two typed values", {typed_value, typed_value}, 2, 0x1234 + 0x100},
        {"a value typed after a drag", {drag_to_quarter, typed_value}, 2, 0x4000},
        {"a wheel turn over other layers", {wheel_notch, select_a, wheel_notch}, 2, 0x1234 + 0x100},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Emptying the lists keeps a row's first gesture from joining the last step of the row
        // before, and makes the count below the row's own.
        discard_undo_lists(c);
        A->selected = 0;
        B->selected = 1;
        B->opacity = 0x1234;
        // Follows the value the opacity field would show, so each notch or typed value adds 0x100
        // to wherever the last gesture ended.
        int32_t field = 0x1234;
        for (gesture g : r.gestures) {
            switch (g) {
            case drag_to_quarter:
            case drag_to_half: {
                const int32_t to = g == drag_to_quarter ? 0x4000 : 0x8000;
                drag_opacity(field, to, 12);
                field = to;
                break;
            }
            case wheel_notch:
                wheel_opacity(field += 0x100);
                break;
            case typed_value:
                typed_opacity(field += 0x100);
                break;
            case select_a:
                // Changes the selection and adds no step itself, yet the next notch must start a
                // new step because it now covers A as well as B.
                A->selected = 1;
                break;
            }
        }
        EXPECT_EQ(undo_step_count(c), r.steps);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(B->opacity, r.after_one_undo);
        // The count falls with each undo, so this loop ends. A failed undo leaves the test at the
        // ASSERT instead of looping on.
        while (undo_step_count(c) > 0)
            ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(B->opacity, 0x1234);
        EXPECT_EQ(A->opacity, 0xFFFF);
    }
}

// Thirty tracked values leave a single token in the recording. Its value 0x5000 is 20480 of 65536,
// which prints as 0.31250.
TEST_F(PaletteCommands, ADragRecordsTheValueItWasLetGoAtAndPlaysBackToIt) {
    B->opacity = 0x1234;
    const int16_t id = recorded([] { drag_opacity(0x1234, 0x5000, 30); });
    // One "floating_opacity" token {98, 0, 12} with the last value.
    EXPECT_EQ(bytes_of(id), (Bytes{0, 98, 0, 0, 0, 0, 0, 12, 0, 0, 0x50, 0}));
    EXPECT_EQ(printed(id), "floating_opacity    0.31250\n");
    // Drops the step made while recording, so the count after playback covers the played command
    // alone.
    discard_undo_lists(c);
    B->opacity = 0x1234;
    // Puts another value in the field, so the 0x5000 found after playback has to come from the
    // token and not from what the drag left there.
    set_opacity_field(0x10000);
    ASSERT_TRUE(play(id));
    EXPECT_EQ(B->opacity, 0x5000);
    EXPECT_EQ(undo_step_count(c), 1u);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(B->opacity, 0x1234);
}

TEST_F(PaletteCommands, NameAndOptionsRenamesAndMovesByOffsets) {
    const Bytes token = round_trip("floating_name_and_options \"Sky\" top 10 left -3 algorithm 2\n",
                                   "floating_name_and_options \"Sky\" top 10 left -3 algorithm 2\n");
    // {91, 0, 14 + 4}: three values, then the name, its odd length padded by one byte.
    EXPECT_EQ(token, (Bytes{0, 91, 0, 0, 0, 0, 0, 18, 0, 10, 0xFF, 0xFD, 0, 2, 3, 'S', 'k', 'y'}));
    // The name is stored with its length in byte 0 and its letters from byte 1 on, without relying
    // on a closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(B->name + 1), B->name[0]), "Sky");
    // Top and left are offsets, not positions: B starts at 20, 20, so 10 gives top 30 and -3 gives
    // left 17.
    EXPECT_EQ(B->bounds.top, 30);
    EXPECT_EQ(B->bounds.left, 17);
    EXPECT_EQ(B->composite_method, 2);
    const int16_t id = compile("floating_name_and_options \"Even\" top 0 left 0 algorithm 2\n");
    // Eight header bytes, three two-byte values, then a length byte and four letters. Those five
    // bytes are padded to six, for 20 in all. "Sky" with its length byte is already four and needs
    // none.
    EXPECT_EQ(bytes_of(id).size(), 8u + 6u + 6u); // an even name takes a zero byte more
}

TEST_F(PaletteCommands, OpenAndCloseGroup) {
    // These commands carry no layer name or path and act on the current layer, so G has to be
    // current. It starts open, hence closing comes first.
    set_current_layer(c, G);
    round_trip("floating_close_group\n", "floating_close_group\n");
    EXPECT_EQ(G->group_open, 0);
    round_trip("floating_open_group\n", "floating_open_group\n");
    EXPECT_EQ(G->group_open, 1);
}

TEST_F(PaletteCommands, LayerPathsNameTheLayersAgain) {
    for (picture* l : {A, B, G, X, Y}) {
        const std::string path = make_layer_path_text(l);
        EXPECT_FALSE(path.empty());
        EXPECT_EQ(find_layer_by_path_text(path), l) << path;
    }
    // Positions count from 0 at the bottom of a list, and `*` steps into a group: G is 2 on the
    // canvas and X is 0 inside it. "@" stands for the canvas itself.
    EXPECT_EQ(make_layer_path_text(X), "(2*(0))");
    EXPECT_EQ(find_layer_by_path_text("@"), static_cast<picture*>(c));
    // Covers an empty path, missing and surplus brackets, positions past the end of a list, a
    // letter for a number, and a step into B, which is not a group.
    for (const char* bad : {"", "(", "(9)", "(2*(5))", "(0", "(0))", "(x)", "(1*(0))"})
        EXPECT_EQ(find_layer_by_path_text(bad), nullptr) << bad;
}

TEST_F(PaletteCommands, FloaterMoveMovesByPathsAndIsUndone) {
    // Y to the bottom of the document's list.
    const std::string text = "floater_move item_size 7\n  string_data  (2*(1))\n  floater_move2 to_size 1\n"
                             "  string_data  @\n";
    // The sizes are the string lengths: "(2*(1))" has 7 characters and "@" has 1. Naming the
    // canvas as the target puts Y at the bottom of its list, not on top.
    round_trip(text, text);
    EXPECT_EQ(order(c), "YABG");
    EXPECT_EQ(order(G), "X");
    // One undo must mend both lists, since the move took Y out of G and put it into the canvas.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(order(c), "ABG");
    EXPECT_EQ(order(G), "XY");
    // Paths that name nothing move nothing but the token is kept.
    round_trip(
        "floater_move item_size 3\n  string_data  (9)\n  floater_move2 to_size 3\n  string_data  (0)\n",
        "floater_move item_size 3\n  string_data  (9)\n  floater_move2 to_size 3\n  string_data  (0)\n");
    EXPECT_EQ(order(c), "ABG");
}

TEST_F(PaletteCommands, MovesIntoTheLayersOwnSubtreeOrTooDeepAreRefused) {
    // Going after X would put G inside itself. The next call asks for the same thing through the
    // head of G's own list, which stands for the place below its first layer.
    EXPECT_FALSE(move_layer_after(G, as_node(static_cast<layer_header*>(X))));
    EXPECT_FALSE(move_layer_after(G, layer_children(G)));
    EXPECT_EQ(order(c), "ABG");
    // A chain of 15 nested groups under G: the deepest one's list lies 16 levels down, past the walk.
    std::vector<picture*> chain;
    picture* holder = G;
    for (int i = 0; i < 15; ++i) {
        picture* g = make_group(true);
        append(holder, g);
        chain.push_back(g);
        holder = g;
    }
    // G is at level 1 and chain[0] at level 2, so chain[14] is at level 16 and its list is
    // refused.
    EXPECT_FALSE(move_layer_after(A, layer_children(chain[14])));
    EXPECT_EQ(order(c), "ABG");
    // A group with a child may not go where that child would be past it either.
    EXPECT_FALSE(move_layer_after(G, layer_children(A)));
    // One group higher is still within the limit, so A goes in beside chain[14] and leaves the
    // canvas list.
    EXPECT_TRUE(move_layer_after(A, layer_children(chain[13])));
    EXPECT_EQ(order(c), "BG");
}

TEST_F(PaletteCommands, ListAttributesHideAGroupsLayersAndCloseIt) {
    const std::string text = "floater_list_attributes open 0 visible 0 item_size 3\n  string_data  (2)\n";
    // Streams hold tokens of even length: the odd path takes a zero byte after it.
    EXPECT_EQ(round_trip(text, text), (Bytes{1, 0, 0, 0, 0, 0, 0, 18, 0, 0, 0, 0, 0, 3, '(', '2', ')', 0}));
    // The group's open state changes on G alone, while the hidden flag goes to G and to the layers
    // inside it.
    EXPECT_EQ(G->group_open, 0);
    for (picture* l : {G, X, Y})
        EXPECT_NE(l->flags & layer_flag_hidden, 0u);
    EXPECT_EQ(A->flags & layer_flag_hidden, 0u);
    const std::string back = "floater_list_attributes open 1 visible 1 item_size 3\n  string_data  (2)\n";
    round_trip(back, back);
    for (picture* l : {G, X, Y})
        EXPECT_EQ(l->flags & layer_flag_hidden, 0u);
}

TEST_F(PaletteCommands, ControlCharactersInStringDataDoNotCompile) {
    // The literal is split after \x01 because a hex escape takes in all the hex digits that
    // follow; joined up, it would read as the single character \x12.
    EXPECT_LT(compile("floater_list_attributes open 0 visible 0 item_size 3\n  string_data  (\x01"
                      "2)\n"),
              0);
}

// The fixed part is 16 bytes for a move (header and two lengths) and 14 for a list token (header,
// two flags and one length), each with 8 bytes of text. The lengths must account for all 8: -1 and
// 9 add up to 8 but are still refused, and twice 0x7FFFFFFF wraps to -2 in 32 bits.
TEST_F(PaletteCommands, DamagedMoveAndListTokensStopPlayback) {
    struct row {
        const char* what;
        uint16_t opcode;
        int32_t length;
        std::vector<int32_t> longs;
        uint8_t flag_bytes;
    } rows[] = {
        {"move: a negative first length", 150, 16 + 8, {-1, 9}, 0},
        {"move: lengths past the token", 150, 16 + 8, {5, 5}, 0},
        {"move: lengths short of the token", 150, 16 + 8, {3, 1}, 0},
        {"move: lengths that wrap", 150, 16 + 8, {0x7FFFFFFF, 0x7FFFFFFF}, 0},
        {"list: a negative length", 256, 14 + 8, {-3}, 2},
        {"list: a length past the token", 256, 14 + 8, {40}, 2},
        {"list: a length short of the token", 256, 14 + 8, {6}, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        ASSERT_NE(s, nullptr);
        // The id is taken while the session still exists, since the session is disposed before the
        // script is played.
        const int16_t id = s->next_id;
        const script_token header{r.opcode, 0, r.length};
        session_put_bytes(s, &header, kScriptTokenHeaderSize, script_data_token);
        const uint8_t flags[2] = {1, 1};
        // Only the list tokens have flag bytes, and they stand between the header and the length.
        if (r.flag_bytes) session_put_bytes(s, flags, 2, script_data_raw);
        for (int32_t v : r.longs)
            session_put_bytes(s, &v, 4, script_data_long);
        // Seven characters and the closing zero fill the 8 bytes exactly. "(0)" and "(1)" are real
        // paths, to A and B.
        const char body[8] = "(0)(1)x";
        session_put_bytes(s, body, 8, script_data_raw);
        ASSERT_EQ(dispose_session(s), noErr);
        EXPECT_FALSE(play(id));
        EXPECT_EQ(order(c), "ABG");
    }
}

// The rows run from B to the group, so the group must reset the 5, 2 and 0x8000 that B left in the
// settings. With no layer the same resting values are expected, with full opacity as 0x10000.
TEST_F(PaletteCommands, LayerControlsFollowTheCurrentLayer) {
    B->composite_method = 5;
    B->depth_composite_method = 2;
    B->opacity = 0x8000;
    B->transparency_inverted = 1;
    shape_layer* S = new_plain_shape();
    // Clears the top 12 bits before setting the fill method and keeps the lower 20, which hold the
    // shape's other flags.
    S->flags = (S->flags & 0x000FFFFFu) | (12u << kShapeFillMethodShift);
    S->fill_opacity = 0x4000;
    S->stroke_width = 3 << 16;
    append(c, as_picture(S));
    struct row {
        const char* what;
        picture* current;
        int16_t method, depth;
        int32_t opacity, line_width;
        uint8_t mask_on;
    } rows[] = {
        {"a pixel layer", B, 5, 2, 0x8000, -1, 1},
        {"a group", G, 0, 0, 0x10000, 0, 0},
        {"a shape", as_picture(S), 12, 0, 0x4000, 3 << 16, 0},
        {"no layer", nullptr, 0, 0, 0x10000, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // -1 marks the field as untouched: a pixel layer leaves it so, whereas a group or no layer
        // sets it to 0.
        set_line_width_field(-1);
        set_current_layer(c, r.current);
        update_layer_controls(false);
        EXPECT_EQ(layer_method_setting, r.method);
        EXPECT_EQ(layer_depth_setting, r.depth);
        EXPECT_EQ(layer_opacity_value, r.opacity);
        EXPECT_EQ(shape_line_width_value, r.line_width);
        EXPECT_EQ(layer_mask_view_state.on, r.mask_on);
    }
}

} // namespace
