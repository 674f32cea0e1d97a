// The Layers palette's feather, shape line width and check box commands compiled from text, printed back,
// played and recorded again: the line width given to the selected shapes (0 clears their stroke) as one
// undo step, a feather refused on a layer without friskets, and the check boxes' settings and tokens.
#include <string>

#include "support/layer_script_support.h"
#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Controls/alerts.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_palette_options.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_startup.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"

using namespace pictest;

namespace {

// Plays palette option commands on a canvas that holds a plain layer P and a stroked shape S, and
// checks the layers, the global options and the recorded tokens. Each test compiles its text to a
// script id, compares the printed form, and plays it through a helper that records at the same
// time and hands back the bytes. S starts selected and current with a line width of 1.0; the
// feather test makes P current instead. Undo, current layer and alert state is global, so it is
// set before each test and reset after it.
struct PaletteOptions : ::testing::Test, layer_scripts {
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        set_alerts_silenced(true);
        c = make_canvas(64, 64);
        current_canvas = c;
        P = make_layer(10, 10, 0, 0);
        S = new_plain_shape();
        ASSERT_NE(S, nullptr);
        S->flags |= shape_flag_stroked;
        S->stroke_width = 1 << 16;
        append(c, P);
        append(c, as_picture(S));
        S->selected = 1;
        set_current_layer(c, as_picture(S));
        start("palette_options");
    }
    void TearDown() override {
        stop();
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
    }
    // Hands the bytes back without comparing them, because a check box command records more than
    // its compiled token. The script has to play to its end even when the command itself is
    // refused.
    Bytes recorded_by_playing(int16_t id) {
        int16_t recorded = -1;
        script_session* recorder = start_recorder(&recorded);
        EXPECT_TRUE(play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        return bytes_of(recorded);
    }
    canvas* c = nullptr;
    picture* P = nullptr;
    shape_layer* S = nullptr;
};

TEST_F(PaletteOptions, LineWidthStrokesTheSelectedShapesAndIsUndone) {
    struct row {
        const char* text;
        const char* printed;
        int32_t width;
        bool stroked;
    } rows[] = {
        {"shape_linewidth 3.5\n", "shape_linewidth    3.50000\n", 0x38000, true},
        {"shape_linewidth 0\n", "shape_linewidth    0.00000\n", 0, false},
        {"shape_linewidth 250\n", "shape_linewidth  100.00000\n", 100 << 16, true}, // held to 0..100
    };
    // Widths are fixed-point with 1.0 as 0x10000, so 3.5 is 0x38000. The 250 already prints as 100
    // before it is played, and the recording must match the compiled bytes.
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(printed(id), r.printed);
        EXPECT_EQ(recorded_by_playing(id), bytes_of(id));
        EXPECT_EQ(S->stroke_width, r.width);
        // A width of 0 clears the stroked flag as well as the width, so the undo below has to
        // bring back both.
        EXPECT_EQ((S->flags & shape_flag_stroked) != 0, r.stroked);
        EXPECT_EQ(shape_line_width_value, r.width);
        // One undo per row returns S to width 1.0 with its stroke, which is also the state the
        // next row starts from.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(S->stroke_width, 1 << 16);
        EXPECT_NE(S->flags & shape_flag_stroked, 0u);
    }
}

TEST_F(PaletteOptions, AFeatherOnALayerWithoutFrisketsIsRefused) {
    // S was current from the setup; the command acts on the current layer, so P has to take its
    // place.
    set_current_layer(c, P);
    P->feather = 0;
    const int16_t id = compile("floating_feather 2.5\n");
    ASSERT_GE(id, 0);
    // The value is four bytes of fixed-point: 0x00028000 is 2.5. Compiling and printing work
    // without regard to the layer; the refusal comes when it is played.
    EXPECT_EQ(bytes_of(id), (Bytes{0, 97, 0, 0, 0, 0, 0, 12, 0, 2, 0x80, 0}));
    EXPECT_EQ(printed(id), "floating_feather    2.50000\n");
    // Taken just before playing, so that the comparison counts the beeps of this command alone.
    // They are counted even with alerts silenced.
    const uint32_t beeps = beep_count();
    recorded_by_playing(id);
    EXPECT_GT(beep_count(), beeps); // message 348
    EXPECT_EQ(P->feather, 0);
}

TEST_F(PaletteOptions, CheckBoxesSetTheirOptionsAndRecordThem) {
    // The rows depend on their order: the third turns picking up the underlying colour on, which
    // gives preserving transparency something to turn off.
    struct row {
        const char* text;
        uint8_t* option;
        int16_t value;
        size_t tokens; // value tokens recorded by playing it
    } rows[] = {
        {"auto_select_layer checked\n", &auto_select_layer_option, 1, 2},
        {"auto_select_layer unchecked\n", &auto_select_layer_option, 0, 2},
        {"pick_up_underlying_color checked\n", &pick_up_underlying_color_option, 1, 2},
        {"preserve_transparency checked\n", &preserve_transparency_option, 1, 3},
        {"preserve_transparency unchecked\n", &preserve_transparency_option, 0, 3},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.text);
        const int16_t id = compile(r.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(printed(id), r.text);
        const Bytes recorded = recorded_by_playing(id);
        EXPECT_EQ(*r.option, r.value);
        // A token is 10 bytes here, an eight-byte header and a two-byte value, so two tokens make
        // 20 bytes and three make 30.
        EXPECT_EQ(recorded.size(), r.tokens * 10);
    }
    // Preserving transparency turns picking up the underlying colour off.
    EXPECT_EQ(pick_up_underlying_color_option, 0);
}

} // namespace
