// The selection display options' script commands: each line compiles, prints as its line, compiles again
// to the same tokens and plays; playing records what it changed again.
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
#include "Selections/frisket.h"
#include "Selections/selection_services.h"
#include "Selections/selection_commands.h"
#include "support/engine_test_setup.h"
#include "support/undo_lists.h"
#include "Selections/select_mask.h"
#include "Selections/selection_state.h"
#include "support/layer_script_support.h"
#include "support/saved_globals.h"

namespace {

// No canvas is made here: the commands under test work on globals, and the drawing mode test
// supplies a bare canvas of its own. The globals the tests write are saved when the fixture is
// constructed.
class SelectionDisplay : public ::testing::Test {
  protected:
    void SetUp() override { scripts_.start("selection_display"); }
    void TearDown() override { scripts_.stop(); }
    pictest::layer_scripts scripts_;
    saved_globals globals_{current_canvas, selection_drawing_mode, current_mask_color};
};

struct command_case {
    const char* text;
    // Differs from text where the compiler brings a number into range, since printing shows the
    // value the token holds.
    const char* printed;
    bool records_again; // playing records the token again
    // This and mask_color are the values of the two globals after playing. A command that leaves
    // one alone expects its starting value, 0 or 0x00FF0000.
    int16_t drawing_mode;
    uint32_t mask_color;
};

TEST_F(SelectionDisplay, CommandsCompilePrintCompileAgainAndPlay) {
    // A mask color packs red, green and blue from the high byte down, so 0, 128, 255 gives
    // 0x000080FF. Each part is limited to 0 to 255: red 300 becomes 255 and blue -4 becomes 0,
    // which with green 1 gives 0x00FF0100.
    const command_case cases[] = {
        {"frisket_draw_mode 2\n", "frisket_draw_mode 2\n", true, 2, 0x00FF0000},
        {"frisket_draw_mode 1\n", "frisket_draw_mode 1\n", true, 1, 0x00FF0000},
        {"frisket_draw_mode 9\n", "frisket_draw_mode 2\n", true, 2, 0x00FF0000}, // clamped by the compiler
        {"transparent_mask checked\n", "transparent_mask checked\n", false, 0, 0x00FF0000},
        {"transparent_mask unchecked\n", "transparent_mask unchecked\n", false, 0, 0x00FF0000},
        {"mask_color red 0 green 128 blue 255\n", "mask_color red 0 green 128 blue 255\n", true, 0, 0x000080FF},
        {"mask_color red 300 green 1 blue -4\n", "mask_color red 255 green 1 blue 0\n", true, 0, 0x00FF0100},
        {"clear_friskets\n", "clear_friskets\n", false, 0, 0x00FF0000}, // no document: nothing to clear
    };
    for (const command_case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both globals are reset for each row, so no row depends on the one before it.
        selection_drawing_mode = 0;
        current_mask_color = 0x00FF0000;
        const int16_t id = scripts_.compile(c.text);
        ASSERT_GE(id, 0);
        EXPECT_EQ(scripts_.printed(id), c.printed);
        const int16_t again = scripts_.compile(scripts_.printed(id));
        ASSERT_GE(again, 0);
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));
        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        EXPECT_TRUE(scripts_.play(id));
        EXPECT_EQ(dispose_session(recorder), noErr);
        // The comparison works both ways: a row marked false fails if playing it does record the
        // same token.
        EXPECT_EQ(scripts_.bytes_of(recorded) == scripts_.bytes_of(id), c.records_again);
        EXPECT_EQ(selection_drawing_mode, c.drawing_mode);
        EXPECT_EQ(current_mask_color, c.mask_color);
    }
}

TEST_F(SelectionDisplay, TheDrawingModeFollowsTheCanvasFields) {
    // All fields start at zero, and the mode is worked out from the fields alone, so a canvas
    // without pixels is enough.
    canvas c{};
    current_canvas = nullptr;
    EXPECT_EQ(get_selection_drawing_mode(), 0);
    current_canvas = &c;
    EXPECT_EQ(get_selection_drawing_mode(), 0);
    // Limiting alone gives mode 1, and limiting together with outside gives mode 2. The flags are
    // changed one at a time, so each check shows the effect of a single field.
    c.drawing_limited = 1;
    EXPECT_EQ(get_selection_drawing_mode(), 1);
    c.drawing_outside_selection = 1;
    EXPECT_EQ(get_selection_drawing_mode(), 2);
    c.drawing_limited = 0;
    EXPECT_EQ(get_selection_drawing_mode(), 0) << "outside without limiting is no mode";
}

} // namespace

namespace {

// Clearing a mask selection: every mask byte unselected, "clear_friskets" recorded, and undo gives back
// every mask byte.
TEST(ClearFriskets, AMaskSelectionIsDroppedRecordedAndUndone) {
    // Declared first, so it is destroyed last, after the script helper that is declared further
    // down.
    saved_globals kept{current_canvas, selection_drawing_mode};
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("clear_friskets"));
    ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    constexpr int16_t kHeight = 30, kWidth = 40;
    canvas* doc = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    current_canvas = doc;
    pictest::layer_scripts scripts;
    scripts.start("clear_friskets");
    // Collects the top byte of every pixel in row order, 30 * 40 = 1200 bytes, where 0xff is
    // unselected.
    const auto mask = [&] {
        std::vector<uint32_t> row(kWidth);
        std::vector<uint8_t> out;
        for (int y = 0; y < kHeight; ++y) {
            slot_database(doc->image_plane)->pb_get(static_cast<short>(y), 0, kWidth, row.data());
            for (uint32_t p : row)
                out.push_back(static_cast<uint8_t>(p >> 24));
        }
        return out;
    };
    // A selection the mask alone holds, as a mask operation leaves one (a rectangle selection is made of a
    // frisket).
    const Rect block{5, 5, 20, 30};
    ASSERT_TRUE(make_rectangle_selection(&block, 0, true));
    // Freeing the friskets leaves the mask bytes as they are, and the rebuild then makes the
    // selection one held by the mask. The assertion on selection_mask_present confirms that before
    // the clearing is tried.
    free_canvas_friskets(doc);
    rebuild_selection_outline(nullptr);
    ASSERT_TRUE(doc->selection_mask_present);
    const auto before = mask();
    int16_t recorded = -1;
    // clear_friskets is called directly and not played from a script, so the recorded line shows
    // that the function records itself.
    script_session* recorder = scripts.start_recorder(&recorded);
    clear_friskets();
    EXPECT_EQ(dispose_session(recorder), noErr);
    EXPECT_EQ(mask(), std::vector<uint8_t>(size_t(kHeight) * kWidth, 0xff));
    EXPECT_FALSE(doc->selection_mask_present);
    EXPECT_FALSE(canvas_has_selection(doc));
    EXPECT_EQ(scripts.printed(recorded), "clear_friskets\n");
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(mask(), before);
    scripts.stop();
    // The undo lists are discarded before their canvas is disposed of, and current_canvas is
    // cleared in between so that it does not point at a disposed canvas.
    discard_undo_lists(doc);
    current_canvas = nullptr;
    dispose_picture(doc);
    reset_undo_pool_for_testing();
}

// Clearing a selection of friskets deletes the marked ones only, as one undo step that gives back every
// frisket and mask byte.
TEST(ClearFriskets, MarkedFrisketsAreDeletedAndUndone) {
    saved_globals kept{current_canvas, selection_drawing_mode};
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("clear_marked"));
    ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    constexpr int16_t kHeight = 30, kWidth = 40;
    canvas* doc = new_canvas(kHeight, kWidth, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(doc, nullptr);
    current_canvas = doc;
    const auto mask = [&] {
        std::vector<uint32_t> row(kWidth);
        std::vector<uint8_t> out;
        for (int y = 0; y < kHeight; ++y) {
            slot_database(doc->image_plane)->pb_get(static_cast<short>(y), 0, kWidth, row.data());
            for (uint32_t p : row)
                out.push_back(static_cast<uint8_t>(p >> 24));
        }
        return out;
    };
    // The list is circular: the walk starts after the head and stops on reaching it again, so an
    // empty list counts 0.
    const auto count = [&] {
        int n = 0;
        for (list_node* node = doc->friskets.next; node != &doc->friskets; node = node->next)
            ++n;
        return n;
    };
    // The two blocks share no pixel, so deleting one frisket can't change the mask bytes checked
    // for the other. Style 0 starts the selection and style 1 adds the second block to it.
    const Rect kept_block{2, 2, 10, 10}, marked_block{15, 20, 25, 35};
    ASSERT_TRUE(make_rectangle_selection(&kept_block, 0, true));
    ASSERT_TRUE(make_rectangle_selection(&marked_block, 1, true));
    ASSERT_EQ(count(), 2);
    auto* newer = reinterpret_cast<frisket*>(doc->friskets.next);
    auto* older = reinterpret_cast<frisket*>(doc->friskets.next->next);
    // The frisket is recognised by its left edge and not by its place in the list. bounds[0] is in
    // 16.16 fixed point, so left 20 is compared as 20 << 16 = 1310720.
    const frisket* marked = newer->bounds[0] == (Fixed(marked_block.left) << 16) ? newer : older;
    const frisket* unmarked = marked == newer ? older : newer;
    // Both flags are set explicitly, so the test doesn't depend on how a new frisket is marked.
    const_cast<frisket*>(marked)->flags |= frisket_marked;
    const_cast<frisket*>(unmarked)->flags &= ~frisket_marked;
    const auto before = mask();
    // Byte 20 * 40 + 25 = 825 is the pixel at x 25, y 20, inside the marked block. It must start
    // out selected, or finding 0xff there later would prove nothing.
    ASSERT_LT(before[size_t(20) * kWidth + 25], 0x80);

    clear_friskets();
    // This must hold before the next line, which takes the first node for a frisket; in an empty
    // list that node would be the head.
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(reinterpret_cast<frisket*>(doc->friskets.next), unmarked);
    const auto after = mask();
    EXPECT_EQ(after[size_t(20) * kWidth + 25], 0xff) << "the marked rectangle is no longer selected";
    EXPECT_LT(after[size_t(5) * kWidth + 5], 0x80) << "the other stays selected";
    // A single undo has to bring back both the deleted frisket and its mask bytes, which shows
    // that the clearing was recorded as one step.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(mask(), before);
    discard_undo_lists(doc);
    current_canvas = nullptr;
    dispose_picture(doc);
    reset_undo_pool_for_testing();
}

} // namespace
