// The handle frame: which handle a point hits at a scale, the later of two handles at one place, and
// moves handed to the subclass only when a handle really moves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "Shapes/edit_handle_frame.h"

namespace {

struct RecordingFrame : DTEditHandle {
    bool handle_moved(int32_t id, Point p, bool mirror, bool toggle) override {
        moves.push_back({id, p.v, p.h, mirror, toggle});
        return true;
    }
    struct Move {
        int32_t id;
        int16_t v, h;
        bool mirror, toggle;
    };
    std::vector<Move> moves;
};

TEST(EditHandleFrame, HitsWithinTheReachSquare) {
    const struct {
        float scale;
        Point at;
        int32_t id;
    } cases[] = {
        {1.0f, {110, 210}, 7},                           // exactly the reach on both axes
        {1.0f, {111, 200}, -1},                          // one unit more
        {1.0f, {89, 190}, -1},   {0.05f, {101, 201}, 7}, // a reach of 0.5 truncates to 0 and becomes 1
        {0.05f, {102, 200}, -1}, {2.5f, {125, 175}, 7},       {0.0f, {101, 199}, 7},
        {NAN, {101, 199}, 7},    {1e30f, {-32000, 32000}, 7}, // a huge scale reaches everything
    };
    for (const auto& c : cases) {
        RecordingFrame f;
        ASSERT_TRUE(f.add_handle(7, {100, 200}, 0));
        f.handle_scale = c.scale;
        EXPECT_EQ(f.hit_test(c.at), c.id) << c.scale << " " << c.at.v << "," << c.at.h;
    }
}

TEST(EditHandleFrame, LaterHandlesWinTheHitAndFirstOnesTheId) {
    RecordingFrame f;
    EXPECT_EQ(f.hit_radius, 10);
    ASSERT_TRUE(f.add_handle(1, {0, 0}, 0));
    ASSERT_TRUE(f.add_handle(2, {0, 0}, 0));
    ASSERT_TRUE(f.add_handle(1, {50, 50}, 0));
    EXPECT_EQ(f.hit_test({0, 0}), 2);
    EXPECT_EQ(f.find_handle(1), 0);
    EXPECT_EQ(f.find_handle(9), -1);
    f.set_handle(1, {5, 6}, 33);
    EXPECT_EQ(f.handles[0].point.h, 6);
    EXPECT_EQ(f.handles[0].value, 33);
    EXPECT_EQ(f.handles[2].point.h, 50);
    f.set_handle(9, {1, 1}, 1); // no such handle: nothing
    f.remove_handle(1);
    ASSERT_EQ(f.handles.count, 2u);
    EXPECT_EQ(f.handles[0].id, 2);
    EXPECT_EQ(f.handles[1].point.v, 50);
    f.remove_handle(9);
    EXPECT_EQ(f.handles.count, 2u);
    f.clear_handles();
    EXPECT_EQ(f.hit_test({0, 0}), -1);
}

TEST(EditHandleFrame, MovesReachTheSubclassOnlyWhenTheHandleMoves) {
    RecordingFrame f;
    ASSERT_TRUE(f.add_handle(4, {10, 20}, 0));
    EXPECT_FALSE(f.move_handle(4, {10, 20}, true, false));
    EXPECT_TRUE(f.moves.empty());
    EXPECT_TRUE(f.move_handle(4, {11, 20}, true, false));
    ASSERT_EQ(f.moves.size(), 1u);
    EXPECT_EQ(f.moves[0].id, 4);
    EXPECT_EQ(f.moves[0].v, 11);
    EXPECT_TRUE(f.moves[0].mirror);
    EXPECT_FALSE(f.moves[0].toggle);
    // An id that names no handle moves nothing.
    EXPECT_FALSE(f.move_handle(5, {0, 0}, false, true));
    EXPECT_EQ(f.moves.size(), 1u);
}

} // namespace
