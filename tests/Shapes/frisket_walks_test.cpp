// Walks over a document's selection path tree: the order, index and depth of both families, open and
// closed groups, the group that holds a path, deselecting and clearing marks by walking, and the search
// for the nearest outline point over polygons, holes, open groups and curve paths.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"
#include "Shapes/frisket_walks.h"
#include "support/engine_test_setup.h"
#include "support/path_test_paths.h"
#include "support/saved_globals.h"

namespace {

using path_test::pt;

// The corners run left-top, right-top, right-bottom, left-bottom, so segment 0 is the top edge, 1
// the right, 2 the bottom and 3 the left. The segment numbers expected from the outline search
// rest on this order.
frisket* square_frisket(double l, double t, double r, double b) {
    return path_test::polygon_path({{path_test::px(l), path_test::px(t)},
                                    {path_test::px(r), path_test::px(t)},
                                    {path_test::px(r), path_test::px(b)},
                                    {path_test::px(l), path_test::px(b)}});
}

// Members keep the order given and belong to the group afterwards, so freeing the group frees them
// too.
frisket* group_of(std::vector<frisket*> members, bool open) {
    frisket* g = new_frisket();
    g->group = 1;
    g->open = open ? 1 : 0;
    for (frisket* m : members)
        path_test::add_child(g, m);
    return g;
}

// A document whose paths are, first to last: a, an open group g of b and c, a closed group h of d.
class FrisketWalks : public ::testing::Test {
  protected:
    // The current canvas is saved before anything replaces it, so that TearDown can put it back.
    // The tile library is started once for the whole process, not once per test.
    void SetUp() override {
        kept_.keep(current_canvas);
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("frisket-walks"));
            started = true;
        }
        doc_ = new_canvas(40, 40, nullptr, 0x00ffffff, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        // Appending below goes through the head's prev link, so the head has to be linked to
        // itself before the first insertion.
        if (doc_->friskets.next == nullptr) list_init(&doc_->friskets);
        a_ = square_frisket(1, 1, 3, 3), b_ = square_frisket(5, 5, 7, 7), c_ = square_frisket(9, 9, 11, 11), d_ = square_frisket(13, 13, 15, 15);
        g_ = group_of({b_, c_}, true);
        h_ = group_of({d_}, false);
        for (frisket* f : {a_, g_, h_}) {
            list_insert_after(doc_->friskets.prev, as_node(f));
        }
        // Both flags are set on every path, nested ones included, so a test can tell which call
        // clears which flag.
        for (frisket* f : {a_, b_, c_, d_, g_, h_})
            f->flags |= frisket_marked | frisket_selected;
        // A walk stopped by an earlier test would otherwise keep the next test's walks from
        // visiting anything.
        reset_frisket_walk();
    }
    // The paths are freed while the document holding their list head still exists, and the saved
    // canvas returns only after both are gone.
    void TearDown() override {
        current_canvas = nullptr;
        free_frisket_list(&doc_->friskets);
        dispose_picture(doc_);
        kept_.put_back();
    }
    std::string name_of(const frisket* f) const {
        if (f == a_) return "a";
        if (f == b_) return "b";
        if (f == c_) return "c";
        if (f == d_) return "d";
        if (f == g_) return "g";
        if (f == h_) return "h";
        return "?";
    }
    canvas* doc_ = nullptr;
    frisket *a_, *b_, *c_, *d_, *g_, *h_;
    saved_globals kept_;
};

struct visit {
    frisket* path;
    int16_t index, depth;
};
std::vector<visit> g_visits;
frisket* g_stop_at = nullptr;
// The callback has no context argument, so its results go through globals that each test has to
// set first. The visit is recorded before the stop is decided, so the path that stops the walk is
// also in the list.
int16_t note_visit(frisket* path, int16_t index, int16_t depth) {
    g_visits.push_back({path, index, depth});
    return path == g_stop_at ? 0 : 1;
}

// Siblings are visited last to first and a group comes before its members. The first family gives
// h, g, c, b, a with depths 0, 0, 1, 1, 0; the second adds d at depth 1 directly after h.
TEST_F(FrisketWalks, BothFamiliesVisitFromTheLastPathWithIndexAndDepth) {
    const struct {
        const char* name;
        bool full;
        std::string order, depths;
    } cases[] = {
        {"the first family enters open groups only", false, "hgcba", "00110"},
        {"the second family enters every group", true, "hdgcba", "010110"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        g_visits.clear();
        g_stop_at = nullptr;
        reset_frisket_walk();
        if (tc.full)
            walk_all_friskets(doc_, note_visit, 0);
        else
            walk_friskets(doc_, note_visit, 0);
        std::string order, depths;
        for (size_t i = 0; i < g_visits.size(); ++i) {
            order += name_of(g_visits[i].path);
            depths += char('0' + g_visits[i].depth);
            EXPECT_EQ(g_visits[i].index, int16_t(i));
            // The walk also leaves the depth in the path itself, so grouplevel is current only
            // after a walk has reached that path.
            EXPECT_EQ(g_visits[i].path->grouplevel, g_visits[i].depth);
        }
        EXPECT_EQ(order, tc.order);
        EXPECT_EQ(depths, tc.depths);
    }
    EXPECT_EQ(count_visible_friskets(), 5) << "a closed group counts as one";
    EXPECT_EQ(get_frisket_walk_count(), 5);
}

TEST_F(FrisketWalks, AStoppedWalkNamesTheTopLevelGroupItStoppedIn) {
    g_visits.clear();
    g_stop_at = c_;
    walk_friskets(doc_, note_visit, 0);
    EXPECT_EQ(g_visits.size(), 3u) << "h, g, then c stops the walk";
    // Nothing is reset in between, so this call adds no visit and the size stays 3.
    walk_friskets(doc_, note_visit, 0);
    EXPECT_EQ(g_visits.size(), 3u) << "a stopped walk stays stopped until reset";
    const struct {
        const char* name;
        frisket* path;
        frisket* group;
    } cases[] = {
        {"inside an open group", b_, g_},   {"the open group itself", g_, nullptr},
        {"at the top level", a_, nullptr},  {"inside a closed group", d_, nullptr},
        {"not in the document", nullptr, nullptr},
    };
    // d gives null although h holds it, because the search does not look into closed groups. These
    // searches follow a stopped walk without a reset, so they must not depend on the state it
    // left.
    for (const auto& tc : cases)
        EXPECT_EQ(find_frisket_group(tc.path), tc.group) << tc.name;
}

// The names cross over: deselect_all_friskets clears frisket_marked, and clear_frisket_marks
// clears frisket_selected. Both have to reach d inside the closed group, which the walk over open
// groups alone would miss.
TEST_F(FrisketWalks, DeselectingAndClearingMarksReachClosedGroups) {
    deselect_all_friskets();
    for (frisket* f : {a_, b_, c_, d_, g_, h_}) {
        EXPECT_EQ(f->flags & frisket_marked, 0) << name_of(f);
        EXPECT_NE(f->flags & frisket_selected, 0) << name_of(f) << " keeps its other flag";
    }
    clear_frisket_marks(doc_);
    for (frisket* f : {a_, b_, c_, d_, g_, h_})
        EXPECT_EQ(f->flags & frisket_selected, 0) << name_of(f);
}

// A corner is reported as the start of a segment: from (12, -1) the nearest point is (10, 0), at
// the root of 2 * 2 + 1 * 1, given as segment 1 with parameter 0 and not as the end of segment 0.
// For the hole, top stays the outer path while found is the hole. From (5, 5) the hole's edges are
// 2 away, beyond the radius of 1.
TEST(NearestOutlinePoint, EdgesVerticesHolesGroupsAndCurves) {
    frisket* outer = square_frisket(0, 0, 10, 10);
    frisket* hole = square_frisket(3, 3, 7, 7);
    path_test::add_child(outer, hole);
    frisket* left = square_frisket(20, 0, 24, 4);
    frisket* right = square_frisket(30, 0, 34, 4);
    frisket* open_group = group_of({left, right}, true);
    frisket* curve = path_test::square_path(0, 0, 10, 10);
    curve->flags |= frisket_control_points;
    const struct {
        const char* name;
        frisket* path;
        double x, y, radius;
        double distance; // -1: nothing found
        frisket *top, *found;
        int16_t segment;
        double parameter;
    } cases[] = {
        {"the foot inside an edge", outer, 5, -2, 5, 2, outer, outer, 0, 0.5},
        {"beyond an edge's end: its vertex", outer, 12, -1, 5, std::sqrt(5.0), outer, outer, 1, 0},
        {"before an edge's start", outer, -1, -1, 5, std::sqrt(2.0), outer, outer, 0, 0},
        {"a quarter along the left edge", outer, -1, 7.5, 5, 1, outer, outer, 3, 0.25},
        {"a hole's edge is nearer", outer, 5, 3.5, 5, 0.5, outer, hole, 0, 0.5},
        {"nothing within the radius", outer, 5, 5, 1, -1, nullptr, nullptr, -1, -1},
        {"an open group's members are their own tops", open_group, 32, 5, 5, 1, right, right, 2, 0.5},
        {"a curve path's flattened pieces", curve, 5, -2, 5, 2, curve, curve, 0, 0.5},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // The distance goes in as the search radius and comes out as the distance found, so it has
        // to be set again for each case.
        Fixed distance = path_test::px(tc.radius);
        frisket* top = nullptr;
        frisket* found = nullptr;
        int16_t segment = -1;
        // This is -1 in 16.16 fixed point, a value no place along a segment has, so an output left
        // unwritten shows up.
        Fixed parameter = -65536;
        find_nearest_outline_point(pt(tc.x, tc.y), &distance, tc.path, tc.path, &top, &found, &segment,
                                   &parameter);
        if (tc.distance < 0) {
            EXPECT_EQ(distance, path_test::px(tc.radius)) << "the distance is left alone";
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(segment, -1);
            continue;
        }
        // Results are compared to within one unit of the fixed point format, since the square
        // roots have no exact value in it.
        EXPECT_NEAR(distance / 65536.0, tc.distance, 1.0 / 65536);
        EXPECT_EQ(top, tc.top);
        EXPECT_EQ(found, tc.found);
        EXPECT_EQ(segment, tc.segment);
        EXPECT_NEAR(parameter / 65536.0, tc.parameter, 1.0 / 65536);
    }
    EXPECT_EQ(outer->flags & frisket_points_pinned, 0) << "the points are pinned only during the search";
    // The hole and the two group members are not listed, because they are freed with the paths
    // that hold them.
    for (frisket* f : {outer, open_group, curve})
        free_frisket(f);
}

} // namespace
