// Double clicks in the thumbnail lists: distance, item and the first click of a list.
#include <gtest/gtest.h>

#include "Pictures/thumb_list_clicks.h"

namespace {

TEST(ThumbListClicks, SameItemWithinTwoPixelsIsADoubleClick) {
    struct row {
        const char* name;
        Point second;
        int16_t item;
        bool twice;
    } rows[] = {
        {"same point", {10, 20}, 4, true},
        {"two pixels down and right", {12, 22}, 4, true},
        {"two pixels up and left", {8, 18}, 4, true},
        {"three pixels across", {10, 23}, 4, false},
        {"three pixels down", {13, 20}, 4, false},
        {"another item", {10, 20}, 5, false},
    };
    for (const auto& r : rows) {
        thumb_list_click last;
        EXPECT_FALSE(is_double_click(last, Point{10, 20}, 4)) << r.name; // the first click of a list
        EXPECT_EQ(is_double_click(last, r.second, r.item), r.twice) << r.name;
        EXPECT_EQ(last.item, r.item);
        EXPECT_EQ(last.h, r.second.h);
    }
}

} // namespace
