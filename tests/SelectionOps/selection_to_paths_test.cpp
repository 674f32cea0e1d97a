// Converting the selection to selection paths: a mask selection traced (holes nested), a rectangle
// selection as its rectangle, the document's other paths kept, the mask rebuilt from the paths, one undo
// step that puts every mask byte and path back, and a recorded "frisket_selection" that plays to the same
// paths.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "SelectionOps/frisket_script_commands.h"
#include "Selections/frisket.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/path_test_paths.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace {

// Each test gets a new 40 by 30 document made current, with the script support running. The tests
// write a selection straight into the mask or the document's fields, call
// convert_selection_to_paths, then read the mask and the path list back.
class SelectionToPaths : public ::testing::Test {
  protected:
    void SetUp() override {
        // The current document is kept before anything replaces it, so that TearDown can put it
        // back as its last step.
        kept_.keep(current_canvas);
        // A fatal failure inside a helper returns only from that helper; the wrapper makes it end
        // SetUp too.
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("selection_to_paths"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        doc_ = new_canvas(kHeight, kWidth, nullptr, 0x00ffffff, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        scripts_.start("selection_to_paths");
    }
    void TearDown() override {
        scripts_.stop();
        // The undo lists and the paths belong to the document, so both go before the picture
        // itself is disposed.
        discard_undo_lists(doc_);
        current_canvas = nullptr;
        free_frisket_list(&doc_->friskets);
        dispose_picture(doc_);
        reset_undo_pool_for_testing();
        kept_.put_back();
    }
    // Gives the top byte of the pixel: 0 where selected, 0xff where not. pb_get takes the row
    // before the column.
    uint32_t mask_at(int x, int y) {
        uint32_t p = 0;
        slot_database(doc_->image_plane)->pb_get(short(y), short(x), 1, &p);
        return p >> 24;
    }
    // Row by row, so the pixel at x, y is entry y * 40 + x: 5, 5 is entry 205. Two of these
    // compare the whole mask at once.
    std::vector<uint32_t> masks() {
        std::vector<uint32_t> out;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                out.push_back(mask_at(x, y));
        return out;
    }
    // Makes a mask selection without the program's own commands. The bounds are stored as given,
    // not worked out from the predicate, so the caller must pass a Rect (top, left, bottom, right)
    // that fits it.
    void select_mask(const std::function<bool(int, int)>& selected, const Rect& bounds) {
        IPictureDatabase* db = slot_database(doc_->image_plane);
        std::vector<uint32_t> row(kWidth);
        for (int y = 0; y < kHeight; ++y) {
            db->pb_get(short(y), 0, kWidth, row.data());
            // Only the top byte changes; the low 24 bits of each pixel are written back as they
            // were read.
            for (int x = 0; x < kWidth; ++x)
                row[size_t(x)] = (row[size_t(x)] & 0x00ffffffu) | (selected(x, y) ? 0u : 0xff000000u);
            db->pb_put(short(y), 0, kWidth, row.data());
        }
        doc_->selection_active = 1;
        doc_->selection_mask_present = 1;
        doc_->selection_is_rect = 0;
        doc_->selection_bounds = bounds;
    }
    // One level down only; calling it again on a child reaches the holes.
    static std::vector<const frisket*> children(const frisket* f) {
        std::vector<const frisket*> out;
        for_each_frisket_child(f, [&](frisket* child) { out.push_back(child); });
        return out;
    }
    static constexpr int16_t kHeight = 30, kWidth = 40;
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

// A 20 by 20 square with an 8 by 8 hole, its walls six pixels thick: along y = 12, x 4..9 and
// 18..23 are selected and 10..17 are not.
bool in_ring(int x, int y) {
    const bool outer = x >= 4 && x < 24 && y >= 3 && y < 23, inner = x >= 10 && x < 18 && y >= 9 && y < 17;
    return outer && !inner;
}

TEST_F(SelectionToPaths, TheSelectionBecomesPathsInOneUndoStepAndOneToken) {
    const struct {
        const char* name;
        bool rectangle;
        size_t holes;
        std::function<bool(int, int)> selected;
    } cases[] = {
        {"a ring of the mask", false, 1, in_ring},
        {"a rectangle selection", true, 0, [](int x, int y) { return x >= 6 && x < 20 && y >= 5 && y < 12; }},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        free_frisket_list(&doc_->friskets);
        discard_undo_lists(doc_);
        // Wipes the mask left by the case before. The rectangle case needs this: its selection
        // lives in the bounds alone, over a mask with nothing selected.
        select_mask([](int, int) { return false; }, Rect{0, 0, 0, 0});
        if (tc.rectangle) {
            doc_->selection_mask_present = 0;
            doc_->selection_is_rect = 1;
            // Top 5, left 6, bottom 12, right 20, with the far sides excluded: the same pixels as
            // the predicate's x 6..19, y 5..11.
            doc_->selection_bounds = Rect{5, 6, 12, 20};
        } else {
            select_mask(tc.selected, Rect{3, 4, 23, 24});
        }
        // A path of the document that is not selected stays beside the new ones.
        frisket* other = path_test::square_path(30, 20, 36, 26);
        other->flags &= uint16_t(~(frisket_selected | frisket_marked));
        // Inserting after prev appends to the circular list, so this path is the first one and the
        // converted group is expected last.
        list_insert_after(doc_->friskets.prev, reinterpret_cast<list_node*>(other));
        const std::vector<uint32_t> before = masks();

        int16_t recorded = -1;
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        // Only this call runs while the recorder is open, so the token holds the conversion and
        // none of the setup.
        convert_selection_to_paths();
        EXPECT_EQ(dispose_session(recorder), noErr);

        ASSERT_EQ(list_count(&doc_->friskets), 2u);
        EXPECT_EQ(reinterpret_cast<frisket*>(doc_->friskets.next), other);
        const frisket* group = reinterpret_cast<frisket*>(doc_->friskets.prev);
        ASSERT_TRUE(group->group);
        // The group holds one outer outline, and the holes are children of that outline, not of
        // the group: one for the ring, none for the rectangle.
        ASSERT_EQ(children(group).size(), 1u);
        EXPECT_EQ(children(children(group)[0]).size(), tc.holes);
        EXPECT_EQ(doc_->selection_from_friskets, 1);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Pixels beside the outline are not checked, as their coverage may be partial. A
                // pixel counts as edge when its left and right, or upper and lower, neighbours
                // differ: for the ring's left side at x = 4 that skips x = 3 and 4, while 2 and 5
                // must be exact.
                const bool edge = tc.selected(x - 1, y) != tc.selected(x + 1, y) ||
                                  tc.selected(x, y - 1) != tc.selected(x, y + 1);
                if (!edge) {
                    EXPECT_EQ(mask_at(x, y), tc.selected(x, y) ? 0u : 0xffu) << x << ", " << y;
                }
            }
        const std::string printed = scripts_.printed(recorded);
        // rfind from position 0 finds the text only at the very start, so this asks what the
        // printed token begins with.
        EXPECT_EQ(printed.rfind("frisket_selection create_undo", 0), 0u) << printed;

        // A single undo has to restore both mask and paths, which shows that the conversion made
        // one step. It also gives the playback below the original selection to start from.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(masks(), before) << "undo puts every mask byte back";
        ASSERT_EQ(list_count(&doc_->friskets), 1u) << "and the paths as they were";
        EXPECT_FALSE(reinterpret_cast<frisket*>(doc_->friskets.next)->group);

        // The recorded token plays to the same paths.
        ASSERT_TRUE(scripts_.play(recorded));
        const frisket* played = reinterpret_cast<frisket*>(doc_->friskets.prev);
        ASSERT_TRUE(played->group);
        ASSERT_EQ(children(played).size(), 1u);
        EXPECT_EQ(children(children(played)[0]).size(), tc.holes);
    }
}

TEST_F(SelectionToPaths, NothingSelectedChangesNothing) {
    // The selection is active here but yields no path, so the conversion must leave the mask alone
    // as well as the list.
    select_mask([](int x, int y) { return x == 5 && y == 5; }, Rect{5, 5, 6, 6}); // a lone pixel is dropped
    const std::vector<uint32_t> before = masks();
    convert_selection_to_paths();
    // A list never set up has a null next, so that counts as empty too.
    EXPECT_TRUE(doc_->friskets.next == nullptr || list_is_empty(&doc_->friskets));
    EXPECT_EQ(masks(), before);
    // The lone pixel is still in the mask; now the flags say that there is no selection at all.
    doc_->selection_active = 0;
    doc_->selection_mask_present = 0;
    convert_selection_to_paths();
    EXPECT_TRUE(doc_->friskets.next == nullptr || list_is_empty(&doc_->friskets));
}

} // namespace
