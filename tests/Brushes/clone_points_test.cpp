// Clone points: the clone type and its pair count, source and destination points placed in turn, moves in
// both forms, Tracing Paper's test, and the clone commands compiled, printed, recorded and played through
// the registry.
#include <gtest/gtest.h>

#include "scratch_script_library.h"

#include "AppShell/program_flags.h"
#include "Base/current_document.h"
#include "Brushes/brush_choice_commands.h"
#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_points.h"
#include "Brushes/clone_script_commands.h"
#include "Brushes/clone_source_use.h"
#include "Brushes/clone_state.h"
#include "Controls/element_ids.h"
#include "DocumentWindows/tracing_paper.h"
#include "Pictures/picture.h"
#include "Scripts/script_token.h"
#include "support/recording_widget.h"

namespace {

// Drives the clone commands both as script text and by direct calls, then reads the clone globals
// to see the effect. A text line is compiled to a stored token, which can be printed back or
// played, and playing returns the bytes recorded on the way. Because the commands act on globals,
// SetUp puts them in a known state: type 1 with one pair, no pending destinations, the next source
// point at pair 0 and no clone source. TearDown clears the source pointers before the base class
// cleans up, so none outlives a test.
class CloneScripts : public scratch_script_library {
  protected:
    void SetUp() override {
        scratch_script_library::SetUp();
        current_variant = BrushVariant();
        current_variant.clone_type = 1;
        clone_point_count = 1;
        destination_points_pending = 0;
        next_source_point = 0;
        clone_source = nullptr;
        clone_source_document = nullptr;
        tracing_paper_on = 0;
        program_flags = 0;
    }
    void TearDown() override {
        clone_source = nullptr;
        clone_source_document = nullptr;
        scratch_script_library::TearDown();
    }
};

TEST_F(CloneScripts, LinesCompilePrintBackAndDamagedLinesFail) {
    struct row {
        const char* text;
        const char* printed;
        // The expected token is big-endian: two bytes of opcode, two of slot, four of total length
        // including this 8-byte header, then the values. For clone_click, 1, 44 is 256 + 44 = 300
        // and 0xFF, 0xFE is -2 in 16 bits.
        Bytes bytes;
    } rows[] = {
        {"clone_type 7\n", "clone_type 7\n", {0, 6, 0, 78, 0, 0, 0, 10, 0, 7}},
        {"obey_source_selection 1\n", "obey_source_selection 1\n", {0, 6, 0, 79, 0, 0, 0, 10, 0, 1}},
        {"copy_source_selection 0\n", "copy_source_selection 0\n", {0, 6, 0, 80, 0, 0, 0, 10, 0, 0}},
        {"clone_click X 300 Y -2\n",
         "clone_click X 300 Y -2\n",
         {0, 254, 0, 0, 0, 0, 0, 12, 1, 44, 0xFF, 0xFE}},
        {"clone_src_add X 1 Y 2\n", "clone_src_add X 1 Y 2\n", {1, 21, 0, 0, 0, 0, 0, 12, 0, 1, 0, 2}},
        {"clone_dest_add X 3 Y 4\n", "clone_dest_add X 3 Y 4\n", {1, 22, 0, 0, 0, 0, 0, 12, 0, 3, 0, 4}},
    };
    for (const row& r : rows) {
        const int16_t id = compile(r.text);
        // An id of -1 means that the line did not compile, so the test stops before reading or
        // printing it.
        ASSERT_NE(id, -1) << r.text;
        EXPECT_EQ(read_all(id), r.bytes) << r.text;
        EXPECT_EQ(print(id), r.printed);
    }
    // The text scanner takes no command word that starts with a digit, so 4_pt_tiling is only printed;
    // its stored token plays like the others.
    const Bytes tiling{0, 6, 0, 81, 0, 0, 0, 10, 0, 1};
    EXPECT_EQ(print(store(tiling)), "4_pt_tiling 1\n");
    // This line stays out of the table because its text changes on the way back: the shifts are
    // printed with six decimals, so 2.5 returns as 2.500000.
    const int16_t move = compile("clone_move is_source 1 index 2 dx 2.5 dy -0.25\n");
    ASSERT_NE(move, -1);
    EXPECT_EQ(read_all(move).size(), 36u);
    EXPECT_EQ(print(move), "clone_move is_source 1 index 2 dx 2.500000 dy -0.250000\n");
    // The damaged lines are, in turn, a missing value, a missing Y, coordinates in the wrong
    // order, a surplus number, a missing dy and a word where a number belongs.
    for (const char* bad :
         {"clone_type\n", "clone_click X 1\n", "clone_src_add Y 1 X 2\n", "clone_dest_add X 1 Y 2 3\n",
          "clone_move is_source 1 index 0 dx 1\n", "obey_source_selection x\n"})
        EXPECT_EQ(compile(bad), -1) << bad;
}

TEST_F(CloneScripts, TokensOfTheWrongLengthAreRefused) {
    // A click token is 12 bytes long, the header and two 16-bit coordinates. The lengths tried are
    // the header alone, a single coordinate and one value too many.
    for (int32_t length : {8, 10, 14}) {
        script_token t{opcode_clone_click, 0, length};
        EXPECT_FALSE(clone_click_command(script_mode_execute, nullptr, &t, nullptr, 0)) << length;
    }
    // A whole move token has 36 bytes. Printing has to refuse the short one as well, since it
    // reads the same payload as playing does.
    script_token move{opcode_clone_move, 0, 20};
    EXPECT_FALSE(clone_move_command(script_mode_print, nullptr, &move, nullptr, 0));
    // A short value token is 10 bytes long, so 12 is refused even though the slot is the right
    // one.
    script_token slot{opcode_short_value, 78, 12};
    EXPECT_FALSE(clone_type_command(script_mode_execute, nullptr, &slot, nullptr, 0));
}

TEST_F(CloneScripts, AMappedTypeSetsItsPairsOnTheSourceCornersAndRecordsTheType) {
    // The height comes first: 50 by 100 puts the last column at 99 and the last row at 49, which
    // are the corner values expected below.
    canvas* doc = make_document(50, 100);
    clone_source = doc;
    clone_source_document = doc;
    // The offsets start non-zero so that the checks at the end can tell a reset from values that
    // were never touched.
    clone_offset_h = 3;
    clone_offset_pending_v = 4;
    // The listener has to exist before the command plays, because it reports what the control was
    // told while it was listening.
    element_listener tiling(kElement4PointTiling);
    const Bytes recorded = play_text("clone_type 7\n");
    EXPECT_EQ(recorded, (Bytes{0, 6, 0, 78, 0, 0, 0, 10, 0, 7}));
    EXPECT_EQ(current_variant.clone_type, 7);
    EXPECT_EQ(clone_point_count, 4);
    // The four pairs run around the picture from the top left to the top right, bottom right and
    // bottom left. Each destination starts on its own source corner.
    const int16_t xs[4] = {0, 99, 99, 0}, ys[4] = {0, 0, 49, 49};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(clone_source_x[i], xs[i]) << i;
        EXPECT_EQ(clone_source_y[i], ys[i]) << i;
        EXPECT_EQ(clone_destination_x[i], xs[i]) << i;
        // Points are held in two forms, integers and doubles, and both have to be set. The second
        // index picks the coordinate, with 1 for y.
        EXPECT_EQ(clone_destination_points[i][1], double(ys[i])) << i;
    }
    EXPECT_EQ(clone_offset_h, 0);
    EXPECT_EQ(clone_offset_pending_v, 0);
    // Neither method 5 nor clone sampling: the tiling control stays disabled.
    EXPECT_FALSE(tiling.heard().enabled);
    current_variant.clone_sample = 1;
    set_clone_type(8, 1, 0);
    EXPECT_TRUE(tiling.heard().enabled);
}

TEST_F(CloneScripts, OptionValuesSetTheirFlagAndAreRecordedAgain) {
    struct row {
        uint8_t slot, flag;
    } rows[] = {{79, clone_obey_source_selection}, {80, clone_copy_source_selection}, {81, clone_4pt_tiling}};
    for (const row& r : rows) {
        // Starting from no flags makes the later comparison check the whole field, so a command
        // that sets another option's bit fails too.
        current_variant.clone_flags = 0;
        // The stored value is 5 rather than 1: any non-zero value seen here turns the option on,
        // and the recording below holds the plain 1.
        const Bytes on{0, 6, 0, r.slot, 0, 0, 0, 10, 0, 5};
        bool played = false;
        const Bytes recorded = play_recording(store(on), &played);
        EXPECT_TRUE(played);
        EXPECT_EQ(current_variant.clone_flags, r.flag) << int(r.slot);
        EXPECT_EQ(recorded, (Bytes{0, 6, 0, r.slot, 0, 0, 0, 10, 0, 1})) << int(r.slot);
        play_recording(store(Bytes{0, 6, 0, r.slot, 0, 0, 0, 10, 0, 0}), &played);
        EXPECT_EQ(current_variant.clone_flags, 0) << int(r.slot);
    }
}

TEST_F(CloneScripts, ATypeAboveEightIsTypeZero) {
    // Eight is the highest type, so 9 falls back to 0 rather than being clamped to 8. The pair
    // count goes from the fixture's 1 to 0 with it.
    set_clone_type(9, 0, 0);
    EXPECT_EQ(current_variant.clone_type, 0);
    EXPECT_EQ(clone_point_count, 0);
}

TEST_F(CloneScripts, ACloneClickResetsAMappedTypeAndPlacesTheFirstSourcePoint) {
    canvas* doc = make_document(40, 40);
    // Type 4 is a mapped type, so the change to type 1 checked below comes from the click itself.
    set_clone_type(4, 0, 1);
    const Bytes recorded = play_text("clone_click X 12 Y 30\n");
    EXPECT_EQ(current_variant.clone_type, 1);
    EXPECT_EQ(clone_source_x[0], 12);
    EXPECT_EQ(clone_source_y[0], 30);
    // No source was chosen beforehand, so the click makes the current document the clone source.
    EXPECT_EQ(clone_source, static_cast<picture*>(doc));
    EXPECT_TRUE(program_flags & clone_source_set_flag);
    // Both click forms record clone_src_add; the types on the way are recorded first.
    ASSERT_GE(recorded.size(), 12u);
    // The last token has the opcode bytes 1, 21, which belong to clone_src_add, and not the 0, 254
    // of the click that was played. Its values are X 12 and Y 30.
    EXPECT_EQ(Bytes(recorded.end() - 12, recorded.end()), (Bytes{1, 21, 0, 0, 0, 0, 0, 12, 0, 12, 0, 30}));
}

TEST_F(CloneScripts, SourcePointsFillThePairsInTurn) {
    make_document(40, 40);
    set_clone_type(2, 0, 1);
    next_source_point = 0;
    // Type 2 has two pairs, so the points go to pairs 0, 1 and 0 again. The third point replaces
    // the first, pair 1 keeps 3, 4 and the next point would go to pair 1.
    play_text("clone_src_add X 1 Y 2\nclone_src_add X 3 Y 4\nclone_src_add X 5 Y 6\n");
    EXPECT_EQ(clone_source_x[0], 5);
    EXPECT_EQ(clone_source_y[0], 6);
    EXPECT_EQ(clone_source_x[1], 3);
    EXPECT_EQ(clone_source_points[1][1], 4.0);
    EXPECT_EQ(next_source_point, 1);
}

TEST_F(CloneScripts, DestinationPointsFillThePendingPairsThenStartAgain) {
    make_document(40, 40);
    set_clone_type(2, 0, 1);
    // With two pairs and two pending, the first point lands in pair 0 and the second in pair 1,
    // and each one lowers the pending count.
    destination_points_pending = 2;
    play_text("clone_dest_add X 10 Y 11\nclone_dest_add X 20 Y 21\n");
    EXPECT_EQ(clone_destination_x[0], 10);
    EXPECT_EQ(clone_destination_y[1], 21);
    EXPECT_EQ(destination_points_pending, 0);
    // With nothing pending, a further point starts a new round: it overwrites pair 0 and leaves 2
    // - 1 = 1 pending.
    play_text("clone_dest_add X 30 Y 31\n");
    EXPECT_EQ(clone_destination_x[0], 30);
    EXPECT_EQ(destination_points_pending, 1);
}

TEST_F(CloneScripts, AMoveShiftsEachFormFromItsOwnValue) {
    make_document(40, 40);
    clone_source_x[0] = clone_source_y[0] = 10;
    clone_source_points[0][0] = clone_source_points[0][1] = 10.0;
    const Bytes recorded = play_text("clone_move is_source 1 index 0 dx 2.7 dy -2.7\n");
    // The integer form loses the fraction after the addition: 10 + 2.7 gives 12 and 10 - 2.7 = 7.3
    // gives 7. Cutting the shift towards zero first would give 8 for y. The double form keeps 12.7
    // and 7.3, so the two drift apart by less than one pixel here.
    EXPECT_EQ(clone_source_x[0], 12);
    EXPECT_EQ(clone_source_y[0], 7);
    EXPECT_DOUBLE_EQ(clone_source_points[0][0], 12.7);
    EXPECT_DOUBLE_EQ(clone_source_points[0][1], 7.3);
    EXPECT_EQ(recorded.size(), 36u);
    // A damaged index names no pair: the play fails and nothing moves.
    EXPECT_FALSE(play_clone_move(1, 4, 1.0, 1.0));
    EXPECT_FALSE(play_clone_move(0, -1, 1.0, 1.0));
}

TEST_F(CloneScripts, TracingPaperNeedsASourceOfTheDocumentsSize) {
    canvas* doc = make_document(30, 40);
    picture* same = new_picture(30, 40, 0);
    picture* other = new_picture(31, 40, 0);
    // Each refused row departs from the usable first row in what its label names. The brush lab
    // row lifts the size rule, and the movie row is usable with no source at all and with a mapped
    // type.
    struct row {
        const char* what;
        picture* source;
        uint8_t type;
        int16_t offset;
        bool brush_lab;
        bool movie;
        bool usable;
    } rows[] = {
        {"same size", same, 1, 0, false, false, true},
        {"no source", nullptr, 1, 0, false, false, false},
        {"itself", doc, 1, 0, false, false, false},
        {"another size", other, 1, 0, false, false, false},
        {"another size in the brush lab", other, 1, 0, true, false, true},
        {"a mapped type", same, 2, 0, false, false, false},
        {"an offset", same, 0, 5, false, false, false},
        {"a movie", nullptr, 4, 0, false, true, true},
    };
    // Only the address is needed: a non-null frame_stack is what marks the document as a movie in
    // this test.
    int stack = 0;
    for (const row& r : rows) {
        clone_source = r.source;
        current_variant.clone_type = r.type;
        clone_offset_h = r.offset;
        doc->is_brush_lab = r.brush_lab ? 1 : 0;
        doc->frame_stack = r.movie ? &stack : nullptr;
        EXPECT_EQ(clone_source_usable(nullptr), r.usable) << r.what;
    }
    // The document outlives this function while stack does not, so the pointer has to be cleared
    // before returning. The clone source is dropped before its picture is disposed of for the same
    // reason.
    doc->frame_stack = nullptr;
    doc->is_brush_lab = 0;
    clone_offset_h = 0;
    clone_source = nullptr;
    dispose_picture(same);
    dispose_picture(other);
}

} // namespace
