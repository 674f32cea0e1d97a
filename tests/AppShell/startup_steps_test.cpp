// Start-up's pure steps: where the frame opens and which cursors a cursor family gives.
#include <gtest/gtest.h>

#include "AppShell/app_startup.h"
#include "AppShell/cursor_family.h"

namespace {

// Rect lists top, left, bottom, right, so {10, 20, 400, 600} runs from top 10 to bottom 400.
struct placement_case {
    Rect saved;
    int show_in;
    int show;
    bool move;
    // Expected bottom after placement. An inverted rectangle is mirrored about its top: top 400
    // and bottom 10 give 400 + (400 - 10) = 790.
    int16_t bottom;
};

TEST(StartupSteps, FramePlacement) {
    const placement_case cases[] = {
        {{0, 0, 0, 0}, 1, 3, false, 0},        // nothing kept: maximised
        {{0, 0, 0, 0}, 2, 2, false, 0},        // unless started minimised
        {{10, 20, 400, 600}, 1, 1, true, 400}, // kept: there, as started
        {{10, 20, 400, 600}, 2, 2, true, 400}, //
        {{400, 20, 10, 600}, 1, 3, true, 790}, // bottom above top: maximised, bottom mirrored
        {{400, 20, 10, 600}, 2, 3, true, 790}, //
        {{50, 20, 50, 600}, 1, 3, false, 50},  // an empty rectangle is none
    };
    for (const auto& c : cases) {
        const frame_placement p = place_frame_from(c.saved, c.show_in);
        EXPECT_EQ(p.show, c.show) << c.saved.top << "," << c.saved.bottom << " " << c.show_in;
        EXPECT_EQ(p.move, c.move) << c.saved.top << "," << c.saved.bottom;
        EXPECT_EQ(p.rect.bottom, c.bottom);
        // The top must come back as saved in every case, so mirroring may move only the bottom
        // edge.
        EXPECT_EQ(p.rect.top, c.saved.top);
    }
}

TEST(StartupSteps, CursorFamilies) {
    struct family_case {
        int32_t family;
        int16_t ids[kCursorFamilySize];
    };
    // Families 1, 4, 5 and 6 each use eight consecutive ids in one shared order, first id plus 0,
    // 4, 2, 7, 1, 6, 3, 5; family 4 starts at 228, so its fourth entry is 235. The unlisted
    // numbers 7 and -1 must give family 1's ids.
    const family_case cases[] = {
        {1, {128, 132, 130, 135, 129, 134, 131, 133}}, {2, {253, 254, 253, 254, 253, 254, 253, 254}},
        {3, {252, 252, 252, 252, 252, 252, 252, 252}}, {4, {228, 232, 230, 235, 229, 234, 231, 233}},
        {5, {236, 240, 238, 243, 237, 242, 239, 241}}, {6, {244, 248, 246, 251, 245, 250, 247, 249}},
        {7, {128, 132, 130, 135, 129, 134, 131, 133}}, {-1, {128, 132, 130, 135, 129, 134, 131, 133}},
    };
    for (const auto& c : cases) {
        select_cursor_family(c.family);
        for (int i = 0; i < kCursorFamilySize; ++i)
            EXPECT_EQ(family_cursor_ids[i], c.ids[i]) << "family " << c.family << " entry " << i;
    }
    // The selection outlives the test in family_cursor_ids, so family 0 is chosen last instead of
    // leaving -1 selected.
    select_cursor_family(0);
}

} // namespace
