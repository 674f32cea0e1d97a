// The selection's commands: invert, remove and reselect, deselect and sel_none, as script lines that compile,
// print, compile again to the same tokens and play; Select All; undo giving back every mask byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/canvas_selection.h"
#include "Selections/clipboard_sync.h"
#include "Selections/frisket_editing.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_services.h"
#include "Selections/selection_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"
#include "support/undo_lists.h"

namespace {

// These are the values of the top byte of a pixel in the image plane. 0x00 is fully selected and
// 0xff is not selected at all, so a larger byte means less selection.
constexpr uint8_t kIn = 0x00, kOut = 0xff;

// Each test gets its own 40 by 60 canvas as the current canvas, a running script helper and an
// undo history that TearDown throws away. The commands act on current_canvas, while the checks
// read the same canvas through doc_.
class SelectionCommands : public ::testing::Test {
  protected:
    void SetUp() override {
        // The global has to be kept before SetUp overwrites it below, or put_back would restore
        // the test's own canvas.
        kept_.keep(current_canvas);
        // A fatal failure inside a helper only returns from that helper. The wrapper makes it end
        // SetUp too, so no canvas is made without its tile storage.
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("selection_commands"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        doc_ = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("selection_commands");
    }
    void TearDown() override {
        scripts_.stop();
        // The undo lists go while their canvas still exists, and current_canvas is cleared before
        // the canvas is disposed of so that it never points at a disposed one. The kept globals
        // come back last, after everything that might still change them.
        discard_undo_lists(doc_);
        current_canvas = nullptr;
        dispose_picture(doc_);
        reset_undo_pool_for_testing();
        kept_.put_back();
    }
    // Reads the whole canvas row by row and keeps only the top byte of each pixel, giving 40 * 60
    // = 2400 bytes in row order. It uses the constants and not the canvas's height and width
    // fields, so a test may change those fields and still read every pixel.
    std::vector<uint8_t> mask() {
        std::vector<uint32_t> row(kWidth);
        std::vector<uint8_t> out;
        for (int y = 0; y < kHeight; ++y) {
            slot_database(doc_->image_plane)->pb_get(static_cast<short>(y), 0, kWidth, row.data());
            for (uint32_t p : row)
                out.push_back(static_cast<uint8_t>(p >> 24));
        }
        return out;
    }
    // What a selection is besides its mask bytes: its kind, the drawing limits, the marquee, whether it
    // has friskets, its bounds and the operation area.
    std::vector<int> selection_state() {
        // The values are put in one list so that a single comparison covers them all. The last
        // four are the operation area, which some tests have to set themselves before comparing.
        const canvas* c = doc_;
        return {c->selection_from_friskets, c->selection_mask_present, c->selection_is_rect, c->selection_active,
                c->drawing_limited, c->drawing_outside_selection, c->marquee_visible,
                !list_is_empty(&c->friskets), c->selection_bounds.top, c->selection_bounds.left,
                c->selection_bounds.bottom, c->selection_bounds.right, c->op_rect.top, c->op_rect.left,
                c->op_rect.bottom, c->op_rect.right};
    }
    // Takes x first, although rows come first in the list: (20, 15) is byte 15 * 60 + 20 = 920. An
    // x of 60 or more would read from a later row.
    uint8_t mask_at(int x, int y) { return mask()[static_cast<size_t>(y * kWidth + x)]; }
    bool run(const std::string& text) {
        // A negative id means the text was refused, and then nothing is played.
        const int16_t id = scripts_.compile(text);
        return id >= 0 && scripts_.play(id);
    }
    static constexpr int16_t kHeight = 40, kWidth = 60;
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    // The drawing mode is saved when the fixture is constructed; SetUp adds current_canvas to the
    // same set.
    saved_globals kept_{selection_drawing_mode};
};

TEST_F(SelectionCommands, EveryCommandCompilesPrintsCompilesBackAndPlays) {
    // Rect lists top, left, bottom, right, with bottom and right exclusive: rows 10 to 29 and
    // columns 10 to 39. So (20, 15) lies inside the block and (5, 5) outside it.
    const Rect block{10, 10, 30, 40};
    // The rows form a sequence, each playing on the selection the one before it left, so their
    // order matters. The style 0 rectangle starts afresh with (20, 15) selected, style 1 adds the
    // corner holding (5, 5), and style 2 cuts out columns 18 to 24 of rows 12 to 19, which
    // unselects (20, 15) and leaves (5, 5) selected.
    struct row {
        const char* line;
        uint8_t inside, outside; // mask bytes at (20, 15) and (5, 5) after playing
        bool selected;           // canvas_has_selection after playing
        bool played_here;        // what playing does is read here (the others clear through their owners)
    } const rows[] = {
        {"invert_selection", kOut, kIn, true, true},   {"invert_selection", kIn, kOut, true, true},
        {"remove_selection", kOut, kOut, false, true}, {"reselect", kIn, kOut, true, true},
        {"sel_none", kIn, kOut, true, false},          {"deselect", kIn, kOut, true, false},
        {"rectangle_selection top 10 left 10 bottom 30 right 40 style 0", kIn, kOut, true, true},
        {"rectangle_selection top 0 left 0 bottom 10 right 10 style 1", kIn, kIn, true, true},
        {"rectangle_selection top 12 left 18 bottom 20 right 25 style 2", kOut, kIn, true, true},
        {"show_marquee", kOut, kIn, true, false},
        {"hide_marquee", kOut, kIn, true, false},
        {"transform_selection", kOut, kIn, true, false},
    };
    // The first invert_selection needs a selection to turn round, and the expected bytes of the
    // table count from this one.
    ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
    for (const row& r : rows) {
        SCOPED_TRACE(r.line);
        const int16_t id = scripts_.compile(std::string(r.line) + "\n");
        ASSERT_GE(id, 0);
        const std::string printed = scripts_.printed(id);
        EXPECT_EQ(printed, std::string(r.line) + "\n");
        // Compiling the printed text and comparing the bytes shows that printing loses nothing the
        // token holds.
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
        int16_t recorded = -1;
        // The recorder runs only around the play, so the recorded script holds what playing
        // produced and nothing from the setup. Its session is disposed of before the recorded
        // bytes are read.
        script_session* recorder = scripts_.start_recorder(&recorded);
        EXPECT_TRUE(scripts_.play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        // For these rows compiling, printing and playing without an error have been checked by
        // now; their mask and selection values in the table are not compared.
        if (!r.played_here) continue;
        EXPECT_EQ(scripts_.bytes_of(recorded), scripts_.bytes_of(id)) << "playing records the token again";
        EXPECT_EQ(mask_at(20, 15), r.inside);
        EXPECT_EQ(mask_at(5, 5), r.outside);
        EXPECT_EQ(canvas_has_selection(doc_), r.selected);
    }
}

TEST_F(SelectionCommands, MoreTextAfterTheNameIsRefused) {
    // Text left over after a complete command is refused, and so is a rectangle with no right
    // side. Only the style may be left out of a rectangle.
    for (const char* line : {"invert_selection now\n", "remove_selection 1\n", "reselect all\n", "sel_none x\n",
                             "rectangle_selection top 1 left 2 bottom 3\n", "hide_marquee now\n",
                             "rectangle_selection top 1 left 2 bottom 3 right 4 style 1 more\n"}) {
        SCOPED_TRACE(line);
        EXPECT_LT(scripts_.compile(line), 0);
    }
}

TEST_F(SelectionCommands, UndoGivesBackEveryMaskByte) {
    const Rect block{10, 10, 30, 40};
    ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
    // Style 2 cuts an 8 by 8 hole out of the block, so undo has to bring back a shape that is more
    // than one plain rectangle.
    const Rect notch{12, 12, 20, 20};
    ASSERT_TRUE(make_rectangle_selection(&notch, 2, true));
    for (const char* line : {"invert_selection\n", "remove_selection\n",
                             "rectangle_selection top 5 left 5 bottom 15 right 50 style 1\n",
                             "rectangle_selection top 20 left 20 bottom 35 right 30 style 2\n",
                             "rectangle_selection top 0 left 30 bottom 20 right 59 style 0\n"}) {
        SCOPED_TRACE(line);
        const auto before = mask();
        ASSERT_TRUE(run(line));
        // The command must really change the mask, otherwise the comparison after undo would pass
        // without undo doing anything. As each undo returns to the starting mask, every line is
        // played on the same notched block.
        ASSERT_NE(mask(), before);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(mask(), before);
    }
}

// The rectangle is made of a frisket the selection keeps; a rectangle partly outside selects only its inside
// part; a style above 2 is taken as 2.
TEST_F(SelectionCommands, RectangleSelectionsAreFrisketsClippedToTheCanvas) {
    // The rectangle overhangs the 40 by 60 canvas at the top and on the right, so top -10 becomes
    // 0 and right 90 becomes 60, while left 50 and bottom 20 stay.
    ASSERT_TRUE(run("rectangle_selection top -10 left 50 bottom 20 right 90 style 0\n"));
    EXPECT_EQ(doc_->selection_is_rect, 1);
    EXPECT_EQ(doc_->op_rect.top, 0);
    EXPECT_EQ(doc_->op_rect.left, 50);
    EXPECT_EQ(doc_->op_rect.bottom, 20);
    EXPECT_EQ(doc_->op_rect.right, 60);
    EXPECT_EQ(mask_at(55, 0), kIn);
    // Column 49 is the last one left of the rectangle, and row 20, read next, is the first one
    // below it because bottom is exclusive.
    EXPECT_EQ(mask_at(49, 0), kOut);
    EXPECT_EQ(mask_at(55, 20), kOut);
    // This has to come before the count below: in an empty circular list the head links to itself,
    // so next->next would be the head there too.
    ASSERT_FALSE(list_is_empty(&doc_->friskets));
    EXPECT_EQ(doc_->friskets.next->next, &doc_->friskets) << "one frisket";
    // This script is never played. Its printed text shows that style 7 is already 2 in the
    // compiled token.
    const int16_t id = scripts_.compile("rectangle_selection top 1 left 2 bottom 3 right 4 style 7\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.printed(id), "rectangle_selection top 1 left 2 bottom 3 right 4 style 2\n");
    // A rectangle without a style compiles as style 0, and printing writes the style out.
    const int16_t plain = scripts_.compile("rectangle_selection top 1 left 2 bottom 3 right 4\n");
    ASSERT_GE(plain, 0);
    EXPECT_EQ(scripts_.printed(plain), "rectangle_selection top 1 left 2 bottom 3 right 4 style 0\n");
}

TEST_F(SelectionCommands, SelectAllSelectsTheWholeCanvasAndUndoes) {
    const Rect block{10, 10, 30, 40};
    ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
    // Taken with the block selected, so undo must return to a partial selection and not to an
    // empty one.
    const auto before = mask();
    do_select_all(false);
    EXPECT_EQ(mask(), std::vector<uint8_t>(size_t(kWidth) * kHeight, kIn));
    EXPECT_EQ(doc_->selection_is_rect, 1);
    EXPECT_EQ(doc_->marquee_visible, 1);
    EXPECT_EQ(selection_drawing_mode, 2);
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(mask(), before);
}

TEST_F(SelectionCommands, ReselectAfterTheCanvasShrankPutsBackWhatFits) {
    const Rect block{10, 10, 30, 40};
    ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
    // Storing also takes the selection off the canvas, as the next check shows, so what is found
    // after reselecting came from the saved copy.
    store_saved_selection(doc_);
    EXPECT_FALSE(canvas_has_selection(doc_));
    // Only the size fields change; the image plane keeps all its pixels. That lets the test read
    // (35, 15), which is inside the saved block but beyond the new width of 30.
    doc_->height = 20;
    doc_->width = 30;
    reselect_saved_selection(doc_);
    EXPECT_EQ(mask_at(15, 15), kIn);
    EXPECT_EQ(mask_at(35, 15), kOut) << "outside the smaller canvas nothing is written";
    EXPECT_TRUE(canvas_has_selection(doc_));
    // The true size is put back before TearDown disposes of the canvas.
    doc_->height = kHeight;
    doc_->width = kWidth;
}

// Deselect puts the selection aside and Reselect gives it back as it was: the same mask bytes, friskets and
// kind (a selection made of friskets stays one, a rectangle keeps its operation area).
TEST_F(SelectionCommands, ReselectGivesBackTheSelectionOfEachKind) {
    const Rect block{10, 10, 30, 40};
    struct row {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the makers reach the
        // canvas through current_canvas and not through doc_.
        void (*make)(const Rect&);
        uint8_t from_friskets, mask_present, is_rect;
        bool friskets;
    } const rows[] = {
        {"a rectangle", [](const Rect& r) { ASSERT_TRUE(make_rectangle_selection(&r, 0, true)); }, 1, 0, 1, true},
        {"an oval",
         [](const Rect& r) {
             frisket* oval = new_oval_frisket(r);
             ASSERT_NE(oval, nullptr);
             convert_frisket_to_selection(oval, 0);
             turn_selection_drawing_on();
         },
         1, 0, 0, true},
        {"a mask alone",
         [](const Rect& r) {
             ASSERT_TRUE(make_rectangle_selection(&r, 0, true));
             // With the friskets freed, only the mask bytes still hold the shape. The outline is
             // rebuilt after that, so that it follows the mask.
             free_canvas_friskets(current_canvas);
             current_canvas->selection_is_rect = 0;
             rebuild_selection_outline(nullptr);
         },
         0, 1, 0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Storing and then freeing leaves neither a live nor a saved selection from the previous
        // row.
        store_saved_selection(doc_);
        free_saved_selection(doc_);
        ASSERT_NO_FATAL_FAILURE(r.make(block));
        ASSERT_TRUE(canvas_has_selection(doc_));
        const auto before = mask();
        store_saved_selection(doc_);
        EXPECT_FALSE(canvas_has_selection(doc_));
        EXPECT_EQ(mask(), std::vector<uint8_t>(size_t(kWidth) * kHeight, kOut));
        // The operation area is spoiled on purpose, so a rectangle passes only if reselecting sets
        // it again.
        doc_->op_rect = Rect{0, 0, 1, 1};
        reselect_saved_selection(doc_);
        EXPECT_TRUE(canvas_has_selection(doc_));
        EXPECT_EQ(mask(), before);
        EXPECT_EQ(doc_->selection_from_friskets, r.from_friskets);
        EXPECT_EQ(doc_->selection_mask_present, r.mask_present);
        EXPECT_EQ(doc_->selection_is_rect, r.is_rect);
        EXPECT_EQ(!list_is_empty(&doc_->friskets), r.friskets);
        if (r.is_rect) {
            EXPECT_EQ(doc_->op_rect.top, block.top);
            EXPECT_EQ(doc_->op_rect.right, block.right);
        }
    }
}

// Undoing Remove Selection gives back the selection as it was drawn: the mask bytes, the friskets, its
// kind, its bounds, the marquee and, for a rectangle, the operation area, whatever moved it meanwhile.
TEST_F(SelectionCommands, UndoingRemoveSelectionGivesBackTheSelectionAsDrawn) {
    const Rect block{10, 10, 30, 40};
    struct row {
        const char* what;
        void (*make)(const Rect&);
    } const rows[] = {
        {"a rectangle", [](const Rect& r) { ASSERT_TRUE(make_rectangle_selection(&r, 0, true)); }},
        {"an oval",
         [](const Rect& r) {
             frisket* oval = new_oval_frisket(r);
             ASSERT_NE(oval, nullptr);
             convert_frisket_to_selection(oval, 0);
             turn_selection_drawing_on();
         }},
        {"a rectangle mask alone",
         [](const Rect& r) {
             ASSERT_TRUE(make_rectangle_selection(&r, 0, true));
             // Unlike the mask in the reselect test, selection_is_rect is not cleared here before
             // the rebuild.
             free_canvas_friskets(current_canvas);
             rebuild_selection_outline(nullptr);
         }},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        store_saved_selection(doc_);
        free_saved_selection(doc_);
        // Steps from the previous row are dropped, so undo and redo work on this row's commands
        // alone.
        discard_undo_lists(doc_);
        ASSERT_NO_FATAL_FAILURE(r.make(block));
        const auto before = mask();
        const std::vector<int> drawn = selection_state();
        ASSERT_TRUE(run("remove_selection\n"));
        ASSERT_FALSE(canvas_has_selection(doc_));
        // The area as the removal left it is kept, and then the whole canvas is set in its place
        // to stand for a later change.
        const Rect op = doc_->op_rect;
        doc_->op_rect = Rect{0, 0, kHeight, kWidth};
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(mask(), before);
        EXPECT_TRUE(canvas_has_selection(doc_));
        // Undo is held to restoring the operation area only for a rectangle. For other kinds the
        // kept area is put back by hand, so that the remaining fields can be compared in one go.
        if (!doc_->selection_is_rect) doc_->op_rect = op;
        EXPECT_EQ(selection_state(), drawn);
        ASSERT_TRUE(perform_redo());
        EXPECT_FALSE(canvas_has_selection(doc_)) << "redo removes it again";
        EXPECT_EQ(mask(), std::vector<uint8_t>(size_t(kWidth) * kHeight, kOut));
        // The area is moved again, so the second undo must restore it by itself too.
        doc_->op_rect = Rect{0, 0, kHeight, kWidth};
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(mask(), before);
        if (!doc_->selection_is_rect) doc_->op_rect = op;
        EXPECT_EQ(selection_state(), drawn) << "and undo gives it back again";
    }
}

} // namespace
