// What the Edit menu reads of the step to undo: the second wording of some operation names, and when
// Fade may follow the step.
#include <gtest/gtest.h>

#include <cstring>

#include "AppShell/document_menus.h"
#include "Pictures/picture.h"
#include "Scripts/undo_record.h"

namespace {

// Clears the whole record, so each row sets just the fields it is about and the others read as 0
// or null.
undo_record zeroed() {
    undo_record r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    return r;
}

// Without a second wording the index is the command number itself, as 12 shows. Command 31 has a
// different one for each direction: 11 for undo, 7 for redo. A set name_variant_off wins over
// name_variant, so 95 stays 95.
TEST(EditMenuNames, SecondWordingsOnlyWhileTheVariantIsOn) {
    const struct {
        int16_t command;
        uint8_t variant, off;
        bool redo;
        int16_t index;
    } rows[] = {
        {95, 1, 0, false, 3}, {94, 1, 0, false, 4}, {99, 1, 0, false, 5}, {93, 1, 0, false, 6},
        {31, 1, 0, false, 11}, {31, 1, 0, true, 7}, {64, 1, 0, true, 8}, {95, 1, 1, false, 95},
        {95, 0, 0, false, 95}, {12, 1, 0, false, 12},
    };
    for (const auto& r : rows) {
        undo_record u = zeroed();
        u.command = r.command;
        u.name_variant = r.variant;
        u.name_variant_off = r.off;
        EXPECT_EQ(operation_name_index(&u, r.redo), r.index) << r.command << (r.redo ? " redo" : " undo");
    }
}

TEST(EditMenuFade, FollowsOnlyAWholePixelStep) {
    // Height and width differ, so a comparison that swapped rows and columns would fail the 30 by
    // 40 row.
    picture target{};
    target.height = 30;
    target.width = 40;
    struct row {
        const char* what;
        int16_t kind;
        uint8_t plane_subset, layer_snapshot, fade_any_size;
        int16_t rows, columns;
        bool layer_fades;
        bool fades;
    } rows[] = {
        {"a pixel step", undo_kind_pixels, 0, 0, 0, 0, 0, true, true},
        {"another kind", int16_t(undo_kind_pixels + 1), 0, 0, 0, 0, 0, true, false},
        {"some planes only", undo_kind_pixels, 1, 0, 0, 0, 0, true, false},
        {"on a watercolour layer", undo_kind_pixels, 0, 0, 0, 0, 0, false, false},
        {"a snapshot at the picture's size", undo_kind_pixels, 0, 1, 0, 30, 40, true, true},
        {"a snapshot of another size", undo_kind_pixels, 0, 1, 0, 30, 41, true, false},
        {"a snapshot that fades any size", undo_kind_pixels, 0, 1, 1, 3, 4, true, true},
    };
    // The size counts only for a layer snapshot: the first row fades with 0 by 0 recorded, while a
    // snapshot of 30 by 41 misses by one column and does not. With fade_any_size set, even 3 by 4
    // passes.
    for (const row& r : rows) {
        undo_record u = zeroed();
        u.kind = r.kind;
        u.plane_subset = r.plane_subset;
        u.layer_snapshot = r.layer_snapshot;
        u.fade_any_size = r.fade_any_size;
        u.rows = r.rows;
        u.columns = r.columns;
        u.target = &target;
        EXPECT_EQ(step_can_fade(&u, r.layer_fades), r.fades) << r.what;
    }
    // With no step to undo there is nothing to fade, even on a layer that allows it.
    EXPECT_FALSE(step_can_fade(nullptr, true));
}

} // namespace
