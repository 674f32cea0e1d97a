// Shared selection operations: switching selection-limited drawing off only when nothing is selected and
// nothing holds it, the path feather reaching its control and the selected paths (refused with a
// selection mask), the crossing order of the path fill, and the path library before one is opened.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Commands/selection_drawing.h"
#include "Controls/alerts.h"
#include "Controls/element_names.h"
#include "DrawKit/record_sort.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Selections/frisket.h"
#include "Selections/path_feather.h"
#include "Selections/select_mask.h"
#include "Selections/selection_state.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

// Exercises the shared selection operations on a canvas made in memory, whose child, path and mask
// lists start as empty rings, that is, heads linked to themselves. Tests add paths through the
// fixture, point current_canvas at that canvas or at null, set the drawing mode or feather, and
// read the outcome from the canvas, the paths and a listening control. The globals involved are
// saved when the fixture is built and put back after each test.
void empty_ring(list_node* head) {
    head->next = head;
    head->prev = head;
}

class SelectionDrawing : public ::testing::Test {
  protected:
    void SetUp() override {
        saved_silenced_ = alerts_silenced();
        set_alerts_silenced(true);
        doc_ = std::make_unique<canvas>();
        // The rings must exist before add_path, which reads friskets.prev to find the end of the
        // list.
        empty_ring(&doc_->children);
        empty_ring(&doc_->friskets);
        empty_ring(&doc_->masks);
        doc_->is_canvas = 1;
    }
    void TearDown() override {
        // Paths are unlinked while the canvas that holds their list is still alive. Putting the
        // globals back then takes current_canvas off doc_ before the fixture frees it.
        clear_paths();
        kept_.put_back();
        set_alerts_silenced(saved_silenced_);
    }
    void clear_paths() {
        for (frisket* path : paths_) {
            // Unlinking comes before freeing, or the neighbours in the ring would keep pointers to
            // freed memory. The cast relies on the list links standing at the front of a frisket.
            list_remove(reinterpret_cast<list_node*>(path));
            free_frisket(path);
        }
        // Emptied so that a later call, such as the one in TearDown after the last row, does not
        // free the same paths twice.
        paths_.clear();
    }
    frisket* add_path(uint16_t flags, bool group) {
        frisket* path = new_frisket();
        path->flags = flags;
        path->group = group ? 1 : 0;
        // Inserting after the head's prev appends at the end; in an empty ring prev is the head
        // itself, so the first path needs no special case.
        list_insert_after(doc_->friskets.prev, reinterpret_cast<list_node*>(path));
        paths_.push_back(path);
        return path;
    }

    std::unique_ptr<canvas> doc_;
    std::vector<frisket*> paths_;
    saved_globals kept_{current_canvas, selection_drawing_mode, g_app.layer_selection_hold,
                        current_path_feather};
    bool saved_silenced_ = false;
};

TEST_F(SelectionDrawing, LimitedDrawingEndsOnlyWhenNothingIsSelectedOrHeld) {
    struct row {
        const char* what;
        bool document, asked, hold, path, mask;
        int16_t mode_after;
        uint8_t marquee_after;
    };
    // Only the first row meets every condition for ending the limit; each of the others breaks
    // exactly one, so a failure points at the condition that was ignored.
    const row rows[] = {
        {"nothing selected", true, true, false, false, false, 0, 0},
        {"not asked", true, false, false, false, false, 2, 1},
        {"held for a layer selection", true, true, true, false, false, 2, 1},
        {"a path is left", true, true, false, true, false, 2, 1},
        {"a selection mask", true, true, false, false, true, 2, 1},
        {"no document", false, true, false, false, false, 2, 1},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        clear_paths();
        if (r.path) add_path(0, false);
        doc_->selection_mask_present = r.mask;
        doc_->marquee_visible = 1;
        current_canvas = r.document ? doc_.get() : nullptr;
        g_app.layer_selection_hold = r.hold;
        // Every row starts from mode 2 with the marquee shown, so 2 and 1 afterwards mean nothing
        // was touched. The canvas is chosen first because this call writes to the current one.
        set_selection_drawing_mode(2);
        reset_selection_drawing_mode_if_none(r.asked);
        EXPECT_EQ(selection_drawing_mode, r.mode_after);
        EXPECT_EQ(doc_->marquee_visible, r.marquee_after);
    }
}

TEST_F(SelectionDrawing, TheModeLimitsTheCurrentCanvasAndReachesItsControl) {
    const int16_t element = find_element_id("Mask Mode");
    ASSERT_GE(element, 0);
    element_listener control(element, palette_kind_slider);
    current_canvas = doc_.get();
    struct row {
        // The answered mode follows from two canvas flags: not limited gives 0, limited gives 1
        // with the option clear and 2 with it set. The third row thus answers 0 although its
        // option is still 1.
        int16_t mode;
        uint8_t limited, option, active, marquee;
        int16_t answered;
    };
    // Each row follows the one before it on the same canvas.
    const row rows[] = {
        {1, 1, 0, 1, 1, 1},
        {2, 1, 1, 1, 1, 2},
        {0, 0, 1, 1, 1, 0}, // the option is kept for the next limit
        {3, 0, 1, 1, 1, 0}, // not a mode: nothing changes
        {2, 1, 1, 1, 1, 2},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.mode);
        set_selection_drawing_mode(r.mode);
        EXPECT_EQ(doc_->drawing_limited, r.limited);
        EXPECT_EQ(doc_->drawing_outside_selection, r.option);
        EXPECT_EQ(doc_->selection_active, r.active);
        EXPECT_EQ(doc_->marquee_visible, r.marquee);
        EXPECT_EQ(get_selection_drawing_mode(), r.answered);
        EXPECT_EQ(control.heard().value32, r.answered);
    }
    // Without a document the canvas keeps its limits and the control hears mode 0.
    current_canvas = nullptr;
    // Mode 1 would have cleared the option that the last row left at 1, so finding it still 1
    // shows that the canvas was not written.
    set_selection_drawing_mode(1);
    EXPECT_EQ(doc_->drawing_outside_selection, 1);
    EXPECT_EQ(control.heard().value32, 0);
}

TEST_F(SelectionDrawing, PathFeatherReachesItsControlAndTheSelectedPaths) {
    recording_widget control(palette_kind_slider);
    const int16_t element = find_element_id("Path Feather");
    ASSERT_GE(element, 0);
    add_element_instance(element, &control);
    // Flag value 2 marks a path as selected. The group carries it too, and its radius of 7 shows
    // that groups are passed over even when selected.
    frisket* selected = add_path(2, false);
    frisket* unselected = add_path(0, false);
    frisket* group = add_path(2, true);
    group->feather_radius = 7;
    current_canvas = doc_.get();
    current_path_feather = 0x50000;

    apply_path_feather();
    EXPECT_EQ(control.record.value32, 0x50000);
    EXPECT_EQ(selected->feather_radius, 0x50000);
    EXPECT_EQ(unselected->feather_radius, 0);
    EXPECT_EQ(group->feather_radius, 7);

    // With a selection mask the paths keep their feather and the control goes back to 0.
    doc_->selection_mask_present = 1;
    // A value different from the 0x50000 already applied, so a path that wrongly took the new
    // feather would show it.
    current_path_feather = 0x30000;
    // The beep count keeps running, so the refusal is measured as a difference of one.
    const uint32_t beeps = beep_count();
    apply_path_feather();
    EXPECT_EQ(beep_count(), beeps + 1);
    EXPECT_EQ(current_path_feather, 0);
    EXPECT_EQ(control.record.value32, 0);
    EXPECT_EQ(selected->feather_radius, 0x50000);

    // Without a document only the control hears the value.
    current_canvas = nullptr;
    // The mask flag is still set on doc_, yet the value is neither refused nor reset, since there
    // is no current canvas to ask.
    current_path_feather = 0x20000;
    apply_path_feather();
    EXPECT_EQ(control.record.value32, 0x20000);
    EXPECT_EQ(selected->feather_radius, 0x50000);
    // The registered control is a local, so it has to leave the element's list before the test
    // returns.
    remove_element_instance(element, &control);
}

TEST_F(SelectionDrawing, RecordedModeSetsTheMode) {
    // Mode 0 comes last so that it is seen as a change from 2 and not as a value that was there
    // already.
    for (int16_t mode : {1, 2, 0}) {
        set_selection_drawing_mode_recorded(mode);
        EXPECT_EQ(selection_drawing_mode, mode);
    }
}

TEST_F(SelectionDrawing, CrossingsSortAscending) {
    const int32_t a = 5, b = 5, c = -3;
    // Equal values must not count as greater, so the order is strict and the two 12s below both
    // survive side by side. The -7 checks that values compare as signed numbers.
    EXPECT_FALSE(compare_int32_greater(&a, &b));
    EXPECT_TRUE(compare_int32_greater(&a, &c));
    EXPECT_FALSE(compare_int32_greater(&c, &a));
    int32_t crossings[] = {40, -7, 12, 12, 0, 3};
    sort_records(crossings, 6, sizeof(int32_t), compare_int32_greater);
    const int32_t sorted[] = {-7, 0, 3, 12, 12, 40};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(crossings[i], sorted[i]) << i;
}

TEST_F(SelectionDrawing, PathLibraryBeforeOneIsOpened) {
    // Holds only while nothing in this process has opened a path library. The name is a Pascal
    // string, so a zero first byte means it is empty, and the reference number is -1, not 0, when
    // there is no file.
    EXPECT_EQ(get_path_library_name()[0], 0);
    EXPECT_EQ(get_path_library_volume(), 0);
    EXPECT_EQ(get_path_library_dir_id(), 0);
    EXPECT_EQ(get_path_library_refnum(), -1);
    EXPECT_EQ(selection_list_view(), nullptr);
}

} // namespace
