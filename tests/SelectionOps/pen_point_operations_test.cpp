// The pen and corner point operations as their played "pen_point" and "corner_click" tokens run them: a
// pen click starts an open path of one point, further clicks add anchors (straight, or with handles pulled
// toward the release), a click on the last anchor makes it a corner, a click on the first closes the path,
// a click on the only point changes nothing; a corner click retracts an anchor's handles, a corner drag on
// a handle toggles smooth and corner. Each is one undo step that takes it back exactly, the texts compile,
// print and compile back, and what the steps record replays to the same points.
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/pen_point_operations.h"
#include "Shapes/shape_layer.h"
#include "support/engine_test_setup.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace pen_point_test {

FixedPoint at(int h, int v) {
    return FixedPoint{h << 16, v << 16};
}

class PenPoints : public script_canvas_test {
  protected:
    PenPoints() : script_canvas_test("pen_points", 200, 200) {}
    std::vector<shape_layer*> shapes() {
        std::vector<shape_layer*> out;
        for (list_node* n = current_canvas->children.next; n != &current_canvas->children; n = n->next)
            if (as_layer(n)->kind == picture_kind_shape) out.push_back(as_shape(as_layer(n)));
        return out;
    }
    // Every shape's count, open flag and records (flags without the transient changed mark).
    std::vector<int32_t> state() {
        std::vector<int32_t> out;
        for (shape_layer* s : shapes()) {
            out.push_back(s->point_count);
            out.push_back(int32_t(s->flags & shape_flag_open));
            for (int16_t i = 0; i <= s->point_count; ++i) {
                const path_point& p = shape_points(s)[i];
                for (int32_t v : {int32_t(p.flags & ~path_point_changed), p.anchor.h, p.anchor.v, p.control1.h,
                                  p.control1.v, p.control2.h, p.control2.v})
                    out.push_back(v);
            }
        }
        return out;
    }
    bool play_line(const std::string& line) {
        const int16_t id = scripts_.compile(line);
        return id >= 0 && scripts_.play(id);
    }
};

std::string pen(int x1, int y1, int x2, int y2) {
    char line[128];
    std::snprintf(line, sizeof line, "pen_point p1x %d p1y %d p2x %d p2y %d\n", x1, y1, x2, y2);
    return line;
}
std::string corner(int x1, int y1, int x2, int y2) {
    char line[128];
    std::snprintf(line, sizeof line, "corner_click start_x %d start_y %d end_x %d end_y %d\n", x1, y1, x2, y2);
    return line;
}

TEST_F(PenPoints, TextsCompilePrintAndCompileBack) {
    auto token = [](uint8_t opcode, std::vector<int32_t> v) {
        std::vector<uint8_t> b{0, opcode, 0, 0, 0, 0, 0, 24};
        for (int32_t x : v)
            for (int shift : {24, 16, 8, 0})
                b.push_back(uint8_t(uint32_t(x) >> shift));
        return b;
    };
    stored_scripts::expect_text_round_trip(pen(1, 2, 3, 4), token(189, {1 << 16, 2 << 16, 3 << 16, 4 << 16}),
                                           "pen_point p1x  1.00000 p1y  2.00000 p2x  3.00000 p2y  4.00000\n");
    stored_scripts::expect_text_round_trip(
        "corner_click start_x 1.5 start_y 2.5 end_x 0 end_y 100.25\n",
        token(194, {0x18000, 0x28000, 0, 100 << 16 | 0x4000}),
        "corner_click start_x  1.50000 start_y  2.50000 end_x  0.00000 end_y 100.25000\n");
    stored_scripts::expect_text_round_trip("pen_point p1x 1 p1y 2 p2x 3\n", {}, "");
    // A negative real is cut toward zero after the half is added, as the line has always been read.
    const int16_t id = scripts_.compile("pen_point p1x -1.25 p1y -0.3 p2x 0 p2y 0\n");
    ASSERT_GE(id, 0);
    EXPECT_EQ(scripts_.bytes_of(id), token(189, {-81919, -19660, 0, 0}));
    EXPECT_EQ(scripts_.printed(id), "pen_point p1x -1.24998 p1y -0.29999 p2x  0.00000 p2y  0.00000\n");
}

TEST_F(PenPoints, ClicksBuildReshapeAndCloseAPathEachOneUndoStep) {
    struct step {
        const char* name;
        std::string line;
        bool new_step; // one undo step more
    } const steps[] = {
        {"a click starts a path", pen(50, 50, 50, 50), true},
        {"a click adds a straight segment", pen(100, 50, 100, 50), true},
        {"a drag pulls handles toward the release", pen(100, 100, 120, 100), true},
        {"a click on the last anchor makes it a corner", pen(100, 100, 100, 100), true},
        {"a click on the first anchor closes the path", pen(51, 51, 51, 51), true},
        {"a corner click on an anchor retracts its handles", corner(100, 50, 101, 51), true},
        {"a corner click on nothing changes nothing", corner(10, 190, 30, 190), false},
    };
    // Compiled before the recorder starts, which takes the next script id.
    std::vector<int16_t> ids;
    for (const step& s : steps)
        ids.push_back(scripts_.compile(s.line));
    const int16_t recorded = scripts_.recorded([&] {
        for (size_t k = 0; k < std::size(steps); ++k) {
            const step& s = steps[k];
            SCOPED_TRACE(s.name);
            const std::vector<int32_t> before = state();
            const undo_record* newest_before = newest_undo_record();
            ASSERT_GE(ids[k], 0);
            ASSERT_TRUE(scripts_.play(ids[k]));
            const std::vector<int32_t> after = state();
            // A new step is a newest record other than the one before (the oldest gives way when full).
            ASSERT_EQ(newest_undo_record() != newest_before, s.new_step);
            if (!s.new_step) {
                EXPECT_EQ(after, before);
                continue;
            }
            ASSERT_TRUE(perform_undo(false));
            EXPECT_EQ(state(), before) << "one undo takes it back";
            ASSERT_TRUE(perform_redo());
            EXPECT_EQ(state(), after) << "redo makes it again";
        }
    });
    ASSERT_EQ(shapes().size(), 1u);
    shape_layer* s = shapes()[0];
    const path_point* p = shape_points(s);
    EXPECT_FALSE(shape_is_open(s)) << "closed on its first anchor";
    ASSERT_EQ(s->point_count, 3);
    EXPECT_EQ(p[1].anchor, at(100, 50));
    EXPECT_EQ(p[1].control1, at(100, 50)) << "the corner click retracted both handles";
    EXPECT_EQ(p[0].control2, at(100, 50));
    EXPECT_EQ(p[2].anchor, at(100, 100));
    EXPECT_NE(p[2].flags & path_point_corner, 0u) << "the click on the last anchor made it a corner";
    EXPECT_EQ(p[2].control1, at(100, 100)) << "and retracted its outgoing handle";
    EXPECT_EQ(p[1].control2, at(80, 100)) << "the drag's mirror arrives at the third anchor";
    const std::vector<int32_t> built = state();

    // The recording, played on a new document, builds the same path.
    canvas* other = new_canvas(200, 200, nullptr, 0x00ffffff, false);
    ASSERT_NE(other, nullptr);
    current_canvas = other;
    ASSERT_TRUE(scripts_.play(recorded));
    EXPECT_EQ(state(), built) << "what was recorded replays to the same points";
    current_canvas = doc_;
    dispose_picture(other);
}

TEST_F(PenPoints, APenClickOnTheOnlyPointAndCornerDragsOnAHandle) {
    ASSERT_TRUE(play_line(pen(50, 50, 50, 50)));
    const std::vector<int32_t> one = state();
    const undo_record* newest_before = newest_undo_record();
    const int16_t id = scripts_.compile(pen(52, 49, 52, 49));
    const int16_t recorded = scripts_.recorded([&] { ASSERT_TRUE(scripts_.play(id)); });
    EXPECT_EQ(state(), one) << "a click on the only point changes nothing";
    EXPECT_EQ(newest_undo_record(), newest_before) << "and opens no step";
    EXPECT_EQ(scripts_.bytes_of(recorded).size(), 24u) << "and is still recorded";

    // A smooth point with handles shown: a drag from (100, 50) to (130, 50) then an anchor at (160, 80).
    ASSERT_TRUE(play_line(pen(100, 50, 130, 50)));
    ASSERT_TRUE(play_line(pen(160, 80, 160, 80)));
    shape_layer* s = shapes()[0];
    path_point* p = shape_points(s);
    ASSERT_EQ(s->point_count, 3);
    ASSERT_EQ(p[1].control1, at(130, 50));
    ASSERT_EQ(p[0].control2, at(70, 50));
    p[1].flags |= path_point_handles_shown;
    // The first drag on control 1 makes the point a corner: the opposite handle stays.
    ASSERT_TRUE(play_line(corner(130, 50, 130, 20)));
    p = shape_points(s);
    EXPECT_NE(p[1].flags & path_point_corner, 0u);
    EXPECT_EQ(p[1].control1, at(130, 20));
    EXPECT_EQ(p[0].control2, at(70, 50)) << "the opposite handle stays";
    // The second makes it smooth again and mirrors the opposite handle.
    ASSERT_TRUE(play_line(corner(130, 20, 130, 80)));
    p = shape_points(s);
    EXPECT_EQ(p[1].flags & path_point_corner, 0u);
    EXPECT_EQ(p[1].control1, at(130, 80));
    EXPECT_EQ(p[0].control2, at(70, 20)) << "mirrored through the anchor";
}

// Points near the ends of the picture coordinates, played as tokens that hold them exactly: the mirrors,
// offsets and lengths of the operations are had without overflow, a handle that falls past what 16.16
// holds stays at that end, and the anchors are the points clicked.
TEST_F(PenPoints, PointsNearTheEndsOfTheCoordinatesAreTakenWithoutOverflow) {
    constexpr int32_t kLow = INT32_MIN, kHigh = INT32_MAX;
    const FixedPoint hi = at(30000, 30000), lo = at(-30000, -30000);
    const FixedPoint low{kLow, kLow};
    // The last anchor's handle keeps its offset from the handle arriving at it: lo + (lo - low).
    const FixedPoint kept{int32_t(2 * int64_t{lo.h} - kLow), int32_t(2 * int64_t{lo.v} - kLow)};
    struct step {
        const char* name;
        uint8_t opcode; // 189 pen_point, 194 corner_click
        FixedPoint press, release;
        int16_t index; // the point checked afterwards
        FixedPoint control1, control2;
    } const steps[] = {
        {"a drag starts a path", 189, hi, lo, 0, lo, lo},
        {"a drag adds an anchor: its mirror passes the low end", 189, lo, hi, 0, lo, low},
        {"a corner drag on the first anchor", 194, hi, lo, 0, lo, low},
        {"a corner drag on the last anchor keeps its offset", 194, lo, hi, 1, kept, hi},
        {"a drag closing on the first anchor: the mirror passes the high end", 189, hi, FixedPoint{lo.h, hi.v}, 1,
         kept, FixedPoint{kHigh, hi.v}},
    };
    int16_t id = 700;
    for (const step& st : steps) {
        SCOPED_TRACE(st.name);
        std::vector<uint8_t> b{0, st.opcode, 0, 0, 0, 0, 0, 24};
        for (int32_t x : {st.press.h, st.press.v, st.release.h, st.release.v})
            for (int shift : {24, 16, 8, 0})
                b.push_back(uint8_t(uint32_t(x) >> shift));
        stored_scripts::store_raw(scripts_.ref, ++id, b);
        ASSERT_TRUE(scripts_.play(id));
        ASSERT_EQ(shapes().size(), 1u);
        const path_point* p = shape_points(shapes()[0]);
        EXPECT_EQ(p[0].anchor, hi);
        EXPECT_EQ(p[st.index].control1, st.control1);
        EXPECT_EQ(p[st.index].control2, st.control2);
    }
    EXPECT_EQ(shape_points(shapes()[0])[1].anchor, lo);
    EXPECT_FALSE(shape_is_open(shapes()[0]));
}

} // namespace pen_point_test
