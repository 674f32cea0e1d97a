// The point and path edits of shapes: deleting selected anchors by bridging or severing, deleting the
// selected end of an open path, averaging, joining path ends, making and releasing compound paths, and
// duplicating the selected shapes with the duplicate transform. Each edit is one undo step that takes the
// document back exactly, and its recorded token replays to the same points; each command's text
// compiles, prints and compiles back to the same token.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "EditOps/transform_commands.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "SelectionOps/shape_duplicates.h"
#include "SelectionOps/shape_point_editing.h"
#include "Shapes/shape_command_tests.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_orientation.h"
#include "Shapes/shape_point_marks.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace shape_point_editing_test {

using Bytes = std::vector<uint8_t>;
using Anchors = std::vector<int>; // anchors by their h in whole pixels

// Builds the expected bytes of a command token: a big-endian opcode, two zero bytes, a four-byte
// length that counts the 8-byte header, then each value as two big-endian bytes. token(206, {1,
// 0}) has length 8 + 2 * 2 = 12 and gives 00 CE 00 00 00 00 00 0C 00 01 00 00.
Bytes token(uint16_t opcode, std::vector<int16_t> values) {
    const uint32_t length = 8 + 2 * uint32_t(values.size());
    Bytes b{uint8_t(opcode >> 8), uint8_t(opcode), 0, 0, uint8_t(length >> 24), uint8_t(length >> 16),
            uint8_t(length >> 8), uint8_t(length)};
    for (int16_t v : values) {
        b.push_back(uint8_t(uint16_t(v) >> 8));
        b.push_back(uint8_t(v));
    }
    return b;
}

// Fixture that lays out paths with known anchors, reads them back as plain numbers, and puts an
// edit through recording, undo and replay. Anchors are named by their h in pixels, so an expected
// list such as {10, 30, 40} shows at once which ones survived and in what order.
class ShapePointEditing : public script_canvas_test {
  protected:
    ShapePointEditing() : script_canvas_test("shape_point_editing", 200, 120) {}
    void SetUp() override {
        // The tool kind is kept before it is overwritten; the other way round, the value kept
        // would be the test's own.
        kept_.keep(current_tool_kind);
        current_tool_kind = tool_kind_shape_selection;
        script_canvas_test::SetUp();
    }
    // A shape made by make_shape whose path is then n straight anchors at h = first, first + 10, ...
    // (v alternating 10 and 30), open or closed; the anchors given are selected.
    shape_layer* path(int n, bool open, const Anchors& selected, int first = 10) {
        // The command makes a real layer in the document and leaves it current, which is how the
        // pointer is found below. Only its points are then replaced, so the size given here does
        // not matter to the tests.
        const int16_t id = scripts_.compile("make_shape type 101 top 5 left 5 bottom 40 right 40 flags 0\n");
        EXPECT_GE(id, 0);
        EXPECT_TRUE(scripts_.play(id));
        shape_layer* s = as_shape(static_cast<layer_header*>(doc_->current_layer));
        // Zero means success. The array must hold n + 1 records, because the closing record is
        // written at p[n].
        EXPECT_EQ(alloc_shape_points(s, int16_t(n)), 0);
        path_point* p = shape_points(s);
        for (int i = 0; i < n; ++i) {
            // Coordinates are 16.16 fixed point, so whole pixels are shifted up by 16: 10 pixels
            // is 0xA0000.
            p[i].anchor = FixedPoint{(first + 10 * i) << 16, (i % 2 ? 30 : 10) << 16};
            p[i].flags = path_point_cubic | path_point_corner;
        }
        // This is a second pass because control2 is taken from the next anchor, which must already
        // be in place. With control1 on its own anchor and control2 on the next one, each segment
        // is straight.
        for (int i = 0; i < n; ++i) {
            const int next = (i + 1) % n;
            p[i].control1 = p[i].anchor;
            p[i].control2 = p[next].anchor;
        }
        if (open) {
            s->flags |= shape_flag_open;
            // The last anchor of an open path starts no segment, so its kind bits are cleared.
            // Several tests check that edits keep this rule.
            p[n - 1].flags &= ~path_point_kind_mask;
        } else {
            s->flags &= ~shape_flag_open;
        }
        // Turns an anchor's h back into its index: with first = 60, anchor 80 is (80 - 60) / 10 =
        // 2. The values must therefore come from this path's own series.
        for (int i : selected)
            p[(i - first) / 10].flags |= path_point_selected;
        // The record after the last anchor repeats the first one. It is copied only now, so that
        // it also takes the flags and the selection mark of anchor 0.
        p[n] = p[0];
        // The bounds still describe the rectangle made by the command until they are computed
        // again from the new points.
        compute_shape_bounds(s);
        return s;
    }
    // A compound path counts as one entry: the tests expect one shape after making it and two
    // after releasing it. Sub-paths are reached through their parent's children list instead.
    std::vector<shape_layer*> shapes() {
        std::vector<shape_layer*> out;
        for_each_shape_in_tree(
            doc_,
            [](shape_layer* s, void* arg) { static_cast<std::vector<shape_layer*>*>(arg)->push_back(s); },
            &out);
        return out;
    }
    // The shift drops any fraction of a pixel, and the closing record is left out.
    static Anchors anchors(const shape_layer* s) {
        Anchors out;
        for (int i = 0; i < s->point_count; ++i)
            out.push_back(shape_points(s)[i].anchor.h >> 16);
        return out;
    }
    // Every shape's open flag, anchors and both handles, in list order.
    std::vector<std::vector<int32_t>> state() {
        std::vector<std::vector<int32_t>> out;
        for (shape_layer* s : shapes()) {
            std::vector<int32_t> one{int32_t(s->flags & shape_flag_open), s->point_count};
            // The loop runs to point_count inclusive, so the closing record is compared too and an
            // undo that left it stale would be noticed. Of the flags only the kind bits go in;
            // selection marks are not part of this state.
            for (int i = 0; i <= s->point_count; ++i) {
                const path_point& p = shape_points(s)[i];
                for (int32_t v : {p.anchor.h, p.anchor.v, p.control1.h, p.control1.v, p.control2.h,
                                  p.control2.v, int32_t(p.flags & path_point_kind_mask)})
                    one.push_back(v);
            }
            out.push_back(one);
        }
        return out;
    }
    void select_all_of(shape_layer* s) {
        for (int i = 0; i < s->point_count; ++i)
            shape_points(s)[i].flags |= path_point_selected;
    }
    // Runs the edit while recording; checks that one undo takes the document back and that playing the
    // recording from there gives the same result again.
    template <typename Edit> void expect_undo_and_replay(Edit edit) {
        const auto before = state();
        std::vector<std::vector<uint32_t>> marks;
        std::vector<uint8_t> picked;
        // state() leaves out the point marks and the layers' selected bytes, yet the edits choose
        // their targets by them, so both are set aside before the edit runs.
        for (shape_layer* s : shapes()) {
            picked.push_back(s->selected);
            marks.emplace_back();
            for (int i = 0; i < s->point_count; ++i)
                marks.back().push_back(shape_points(s)[i].flags & path_point_marks);
        }
        // The edit itself runs once, inside this call. Later the recorded script is played and the
        // callable is not called again, so expectations inside it are checked one time.
        const int16_t id = scripts_.recorded(edit);
        const auto after = state();
        EXPECT_NE(after, before) << "the edit changed nothing";
        // A failed ASSERT here returns from this helper only; the calling test carries on with its
        // own checks.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(state(), before) << "one undo step takes it back";
        // The marks and the selected layers are what the recording starts from.
        const auto now = shapes();
        // Guards the indexing below, which pairs each shape with the marks set aside for it.
        ASSERT_EQ(now.size(), marks.size());
        for (size_t k = 0; k < now.size(); ++k) {
            now[k]->selected = picked[k];
            for (int i = 0; i < now[k]->point_count; ++i)
                shape_points(now[k])[i].flags =
                    (shape_points(now[k])[i].flags & ~path_point_marks) | marks[k][size_t(i)];
        }
        // The document is left in its edited state, so callers can go on to check the result, and
        // what they see comes from the replay.
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_EQ(state(), after) << "the recording replays to the same points";
    }
};

TEST_F(ShapePointEditing, TheCommandsTextsCompilePrintAndCompileBack) {
    struct Case {
        const char* line;
        Bytes token;
        const char* printed;
    };
    // The numbers are stored as switches: sever 7 becomes 1 and x -4 becomes 0. The printed text
    // comes from the token, so it shows the stored value and not the one typed.
    const Case cases[] = {
        {"delete_control_points sever 1\n", token(197, {1}), "delete_control_points sever 1\n"},
        {"delete_control_points sever 7\n", token(197, {1}), "delete_control_points sever 1\n"},
        {"average_points x 1 y 0\n", token(206, {1, 0}), "average_points x 1 y 0\n"},
        {"average_points x -4 y 1\n", token(206, {0, 1}), "average_points x 0 y 1\n"},
        {"join\n", token(201, {}), "join\n"},
        {"make_compound_path\n", token(173, {}), "make_compound_path\n"},
        {"release_compound_paths\n", token(174, {}), "release_compound_paths\n"},
        {"delete_back\n", token(192, {}), "delete_back\n"},
        {"duplicate_shapes\n", token(202, {}), "duplicate_shapes\n"},
    };
    for (const Case& c : cases)
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
    // A word too many or a missing value makes compile return a negative number instead of a
    // script id.
    for (const char* bad : {"join now\n", "average_points x 1\n", "delete_control_points sever\n",
                            "delete_control_points sever 1 more\n", "make_compound_path 2\n",
                            "delete_back 1\n", "duplicate_shapes now\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_LT(scripts_.compile(bad), 0);
    }
    // Each plays on a document with nothing selected, changing nothing.
    path(4, false, {})->selected = 0;
    const auto before = state();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const int16_t id = scripts_.compile(c.line);
        ASSERT_GE(id, 0);
        EXPECT_TRUE(scripts_.play(id));
        EXPECT_EQ(state(), before);
    }
}

TEST_F(ShapePointEditing, DeletingSelectedAnchorsBridgesOrSeversThePath) {
    struct Case {
        const char* name;
        int n;
        bool open;
        Anchors selected;
        int16_t sever;
        std::vector<Anchors> left; // the shapes afterwards, in list order
        bool all_open;
    };
    // Bridging keeps one path and links the neighbours of what went. Severing leaves a gap, and
    // each remaining run becomes an open path. On a closed path a run may pass the old start:
    // losing 30 and 40 of six leaves 50, 60, 10, 20. In the severed rows the run holding the old
    // first anchor comes last in an open path and first in the closed one with two gaps.
    const Case cases[] = {
        {"bridge one of a closed four", 4, false, {20}, 0, {{10, 30, 40}}, false},
        {"bridge the first two of an open five", 5, true, {10, 20}, 0, {{30, 40, 50}}, true},
        {"bridge the last of an open four", 4, true, {40}, 0, {{10, 20, 30}}, true},
        {"sever two of a closed six", 6, false, {30, 40}, 1, {{50, 60, 10, 20}}, true},
        {"sever the middle of an open five", 5, true, {30}, 1, {{40, 50}, {10, 20}}, true},
        {"sever two runs of a closed six", 6, false, {20, 50}, 1, {{60, 10}, {30, 40}}, true},
        {"delete every anchor", 4, false, {10, 20, 30, 40}, 1, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shape_layer* s = path(c.n, c.open, c.selected);
        // These records are copied by value, since the edit changes the point array and the old
        // handles are needed afterwards.
        const path_point first = shape_points(s)[0];
        const path_point second = shape_points(s)[1];
        expect_undo_and_replay([&] { EXPECT_EQ(delete_selected_control_points(c.sever), true); });
        const auto left = shapes();
        ASSERT_EQ(left.size(), c.left.size());
        for (size_t k = 0; k < left.size(); ++k) {
            EXPECT_EQ(anchors(left[k]), c.left[k]);
            if (c.all_open) {
                EXPECT_TRUE(shape_is_open(left[k]));
            }
            const path_point* p = shape_points(left[k]);
            // Whatever the edit removed or reordered, the record after the last anchor must still
            // repeat the first anchor.
            EXPECT_EQ(p[left[k]->point_count].anchor, p[0].anchor) << "the closing record follows";
            if (shape_is_open(left[k])) {
                EXPECT_EQ(p[left[k]->point_count - 1].flags & path_point_kind_mask, 0u);
            }
        }
        if (c.sever == 0 && !c.open) {
            // The segment from anchor 0 now ends at old anchor 2 with the handle that pointed into it.
            const path_point* p = shape_points(left[0]);
            // With anchor 20 gone, control1 stays at (10, 10) and control2 moves from (20, 30) to
            // (30, 10), so the straight segment now runs to anchor 30.
            EXPECT_EQ(p[0].control1, first.control1);
            EXPECT_EQ(p[0].control2, second.control2);
        }
        // Deleting every anchor removes the shapes themselves, so the next row starts with an
        // empty document.
        for (shape_layer* x : shapes())
            select_all_of(x);
        (void)delete_selected_control_points(1);
        ASSERT_TRUE(shapes().empty());
    }
}

TEST_F(ShapePointEditing, AnEmptiedChildPathGoesAndItsParentStays) {
    shape_layer* parent = path(4, false, {});
    // All four anchors of the child are selected and none of the parent's, so the later delete
    // empties the child alone.
    shape_layer* child = path(4, false, {60, 70, 80, 90}, 60);
    // The selected anchors alone are not enough to make a compound path: with both layers
    // unselected the call must refuse.
    parent->selected = 0;
    child->selected = 0;
    EXPECT_FALSE(make_compound_path()) << "nothing selected as layers";
    parent->selected = 1;
    child->selected = 1;
    ASSERT_EQ(shape_command_tests().make_compound, 1);
    expect_undo_and_replay([] { EXPECT_TRUE(make_compound_path()); });
    ASSERT_EQ(shapes().size(), 1u);
    EXPECT_EQ(shape_command_tests().release_compound, 1);
    EXPECT_TRUE(delete_selected_control_points(0));
    ASSERT_EQ(shapes().size(), 1u);
    // The children list is circular, so a head whose next points at itself is an empty list.
    EXPECT_EQ(parent->children.next, &parent->children) << "the child went, the parent stayed";
    EXPECT_EQ(anchors(parent), (Anchors{10, 20, 30, 40}));
    ASSERT_TRUE(perform_undo(false));
    ASSERT_NE(parent->children.next, &parent->children);
    // Releasing works from the selected layers, so the parent is selected explicitly after the
    // undo.
    parent->selected = 1;
    expect_undo_and_replay([] { EXPECT_TRUE(release_compound_paths()); });
    EXPECT_EQ(shapes().size(), 2u);
}

// Two rectangles made alike turn the same way; made into one compound path, the inner one turns against
// the outer, so that it is a hole by the non-zero rule too. Undo gives both their own turn back.
TEST_F(ShapePointEditing, MakingACompoundPathTurnsItsSubPathsAgainstTheirParent) {
    // Makes a rectangle through the command and returns its layer, which the command leaves
    // current. The same type and flags give both rectangles the same direction.
    auto rectangle = [&](int top, int left, int bottom, int right) {
        char line[128];
        std::snprintf(line, sizeof line, "make_shape type 101 top %d left %d bottom %d right %d flags 0\n",
                      top, left, bottom, right);
        const int16_t id = scripts_.compile(line);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(scripts_.play(id));
        return as_shape(static_cast<layer_header*>(doc_->current_layer));
    };
    shape_layer* outer = rectangle(10, 10, 110, 110);
    shape_layer* inner = rectangle(40, 40, 80, 80);
    // Only the equality of the two turns matters here; the exact values 1 and 0 are fixed once the
    // compound path exists.
    const int16_t turn = shape_path_orientation(outer);
    ASSERT_EQ(shape_path_orientation(inner), turn) << "made alike";
    outer->selected = 1;
    inner->selected = 1;
    expect_undo_and_replay([] { EXPECT_TRUE(make_compound_path()); });
    ASSERT_EQ(shapes().size(), 1u);
    // The parent is read from the document, so the test does not depend on which of the two
    // rectangles takes that role.
    shape_layer* root = shapes()[0];
    ASSERT_NE(root->children.next, &root->children);
    shape_layer* sub = as_shape(as_layer(root->children.next));
    EXPECT_EQ(shape_path_orientation(root), 1);
    EXPECT_EQ(shape_path_orientation(sub), 0) << "the sub-path turns against its parent";
}

TEST_F(ShapePointEditing, AveragingMovesTheSelectedAnchorsOnlyAlongTheChosenAxis) {
    shape_layer* s = path(4, true, {10, 20, 30});
    // Anchors at h 0, 1 and 1 pixels average to two thirds of a pixel.
    path_point* p = shape_points(s);
    p[0].anchor.h = 0;
    p[1].anchor.h = 0x10000;
    p[2].anchor.h = 0x10000;
    // Anchor 0 was changed by hand, so the closing record has to be copied again.
    p[4] = p[0];
    // Taken before the edit, as p may not point at the current records afterwards. The handle
    // still lies at h 20 pixels, away from its anchor at 1, so a handle moved with its anchor
    // would show.
    const FixedPoint handle = p[1].control1;
    const Fixed v = p[1].anchor.v;
    EXPECT_EQ(shape_command_tests().average_points, 1);
    expect_undo_and_replay([] { average_selected_points(true, false); });
    // The sum is 0 + 65536 + 65536 = 131072, and a third of it is 43690.67. The expected 43691
    // shows that the average is rounded and not cut off.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(shape_points(s)[i].anchor.h, 43691);
    EXPECT_EQ(shape_points(s)[1].anchor.v, v);
    EXPECT_EQ(shape_points(s)[1].control1, handle) << "the handles stay";
    // Anchor 40 was not selected, so it neither moves nor counts in the average.
    EXPECT_EQ(shape_points(s)[3].anchor.h, 40 << 16);
}

TEST_F(ShapePointEditing, JoiningEndsClosesOnePathOrMakesTwoPathsOne) {
    {
        SCOPED_TRACE("the two ends of one path");
        shape_layer* s = path(4, true, {10, 40});
        EXPECT_EQ(shape_command_tests().join_endpoints, 1);
        expect_undo_and_replay([] { EXPECT_TRUE(join_selected_endpoints()); });
        EXPECT_FALSE(shape_is_open(s));
        EXPECT_EQ(shape_points(s)[3].control2, shape_points(s)[0].anchor);
        // Clears the document, so that the next block's two paths are the only ones to join.
        select_all_of(s);
        (void)delete_selected_control_points(1);
    }
    {
        SCOPED_TRACE("the starts of two paths");
        shape_layer* a = path(3, true, {10});
        path(3, true, {60}, 60);
        EXPECT_EQ(shape_command_tests().join_endpoints, 1);
        expect_undo_and_replay([] { EXPECT_TRUE(join_selected_endpoints()); });
        ASSERT_EQ(shapes().size(), 1u);
        // The selected ends must meet in the middle. The first path starts at its selected end, so
        // it is turned round to 30, 20, 10, and the second follows as 60, 70, 80.
        EXPECT_EQ(anchors(a), (Anchors{30, 20, 10, 60, 70, 80}));
        // The ends at 30 and 80 were not joined, so the result is still an open path.
        EXPECT_TRUE(shape_is_open(a));
        EXPECT_EQ(shape_points(a)[2].control2, shape_points(a)[3].anchor) << "a straight bridge";
    }
    {
        SCOPED_TRACE("not two ends");
        // Anchor 110 is the middle of 100, 110, 120 and so no end. The joined path from the block
        // above is still in the document, and the comparison covers it as well.
        path(3, true, {110}, 100);
        EXPECT_EQ(shape_command_tests().join_endpoints, 0);
        const auto before = state();
        EXPECT_FALSE(join_selected_endpoints());
        EXPECT_EQ(state(), before);
    }
}

TEST_F(ShapePointEditing, DeletingTheSelectedEndOfAnOpenPathTakesThatAnchorOnly) {
    struct Case {
        const char* name;
        int n;
        bool open;
        Anchors selected;
        bool done;
        Anchors left; // the shape's anchors afterwards, none when it went
        int new_end;  // the anchor selected afterwards
    };
    // The edit wants exactly one selected anchor, at either end of an open path; the last three
    // rows each break one part of that. The neighbour of the deleted end becomes selected, so
    // repeated deletes can eat back along the path. A new_end of 0 belongs to rows where the
    // selection is not checked.
    const Case cases[] = {
        {"the first of an open four", 4, true, {10}, true, {20, 30, 40}, 20},
        {"the last of an open four", 4, true, {40}, true, {10, 20, 30}, 30},
        {"the only anchor", 1, true, {10}, true, {}, 0},
        {"a middle anchor", 4, true, {20}, false, {10, 20, 30, 40}, 0},
        {"two ends", 4, true, {10, 40}, false, {10, 20, 30, 40}, 0},
        {"an anchor of a closed path", 4, false, {10}, false, {10, 20, 30, 40}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        path(c.n, c.open, c.selected);
        if (c.done) {
            expect_undo_and_replay([] { EXPECT_TRUE(delete_curve_end_point()); });
        } else {
            const auto before = state();
            // A refusal must return false and leave the points as they were.
            EXPECT_FALSE(delete_curve_end_point());
            EXPECT_EQ(state(), before);
        }
        const auto left = shapes();
        if (c.left.empty()) {
            EXPECT_TRUE(left.empty()) << "the shape went with its only anchor";
            // Nothing is left to inspect or clear away, and left[0] would not exist.
            continue;
        }
        ASSERT_EQ(left.size(), 1u);
        EXPECT_EQ(anchors(left[0]), c.left);
        const path_point* p = shape_points(left[0]);
        const int n = left[0]->point_count;
        EXPECT_EQ(p[n].anchor, p[0].anchor) << "the closing record follows";
        if (c.done) {
            // When 40 is deleted, anchor 30 becomes the last one and must lose its kind bits,
            // since it no longer starts a segment.
            EXPECT_EQ(p[n - 1].flags & path_point_kind_mask, 0u) << "the path still ends at its last anchor";
            // Exactly one anchor may be selected afterwards, so each is compared with new_end and
            // not just the expected one.
            for (int i = 0; i < n; ++i)
                EXPECT_EQ((p[i].flags & path_point_selected) != 0, p[i].anchor.h >> 16 == c.new_end) << i;
        }
        select_all_of(left[0]);
        (void)delete_selected_control_points(1);
    }
}

TEST_F(ShapePointEditing, DuplicatingPutsAMovedCopyAfterEachSelectedShape) {
    saved_globals kept(duplicate_transform);
    // Moves by 30 pixels right and 5 down, in 16.16 like the points.
    duplicate_transform = translation_transform(30 << 16, 5 << 16);
    {
        SCOPED_TRACE("no current layer");
        path(3, true, {});
        // The shape is still in the document, but without a current layer the command must do
        // nothing and must leave the recording empty.
        doc_->current_layer = nullptr;
        const auto before = state();
        const int16_t id = scripts_.recorded([] { duplicate_shapes(); });
        EXPECT_EQ(state(), before);
        EXPECT_EQ(stored_scripts::printed(id), "") << "nothing recorded";
        select_all_of(shapes()[0]);
        (void)delete_selected_control_points(1);
    }
    shape_layer* s = path(3, true, {});
    // The helper leaves its new shape selected and current; both are checked because the copy is
    // expected to take over both roles.
    ASSERT_EQ(s->selected, 1);
    ASSERT_EQ(static_cast<layer_header*>(doc_->current_layer), static_cast<layer_header*>(s));
    expect_undo_and_replay([] { duplicate_shapes(); });
    const auto now = shapes();
    ASSERT_EQ(now.size(), 2u);
    EXPECT_EQ(now[0], s) << "the copy follows its layer";
    shape_layer* copy = now[1];
    EXPECT_EQ(copy->selected, 1);
    EXPECT_EQ(s->selected, 0) << "selected instead of it";
    EXPECT_EQ(static_cast<layer_header*>(doc_->current_layer), static_cast<layer_header*>(copy));
    ASSERT_EQ(copy->point_count, s->point_count);
    // Runs through the closing record too, which has to move along with the points.
    for (int i = 0; i <= s->point_count; ++i) {
        const path_point &a = shape_points(s)[i], &b = shape_points(copy)[i];
        EXPECT_EQ(b.anchor, (FixedPoint{a.anchor.h + (30 << 16), a.anchor.v + (5 << 16)})) << i;
        EXPECT_EQ(b.control2, (FixedPoint{a.control2.h + (30 << 16), a.control2.v + (5 << 16)})) << i;
    }
    // Bounds are in whole pixels while points are 16.16, so the offset here is 30 and not 30 <<
    // 16.
    EXPECT_EQ(copy->bounds.left, s->bounds.left + 30) << "its bounds follow its points";
}

// A shape far along the canvas's 16-bit range duplicates as one near its start: the centre it turns
// about (half the sum of its edges) is taken without overflow, and the copy lies the offset away.
TEST_F(ShapePointEditing, AShapeFarAlongTheRangeDuplicatesWhereItShould) {
    saved_globals kept(duplicate_transform);
    duplicate_transform = translation_transform(30 << 16, 5 << 16);
    // At 20000 the edges are about 20000 and 20020; their sum, 40020, is beyond the 16-bit limit
    // of 32767, though half of it, 20010, fits. At -20000 the sum passes the lower limit. At 32700
    // the last anchor is at 32720 and its copy at 32750, still within range.
    for (int first : {20000, -20000, 32700}) {
        SCOPED_TRACE(first);
        shape_layer* s = path(3, true, {}, first);
        ASSERT_EQ(static_cast<layer_header*>(doc_->current_layer), static_cast<layer_header*>(s));
        // Makes sure that the bounds themselves did not wrap round before the copy is judged.
        ASSERT_GT(s->bounds.right, s->bounds.left);
        duplicate_shapes();
        // The copy becomes the current layer. It is found that way because shapes from earlier
        // rows stay in the document, so its place in the list differs from row to row.
        shape_layer* copy = as_shape(static_cast<layer_header*>(doc_->current_layer));
        ASSERT_NE(copy, s);
        for (int i = 0; i <= s->point_count; ++i) {
            const path_point &a = shape_points(s)[i], &b = shape_points(copy)[i];
            EXPECT_EQ(b.anchor.h, a.anchor.h + (30 << 16)) << i;
            EXPECT_EQ(b.anchor.v, a.anchor.v + (5 << 16)) << i;
        }
    }
}

} // namespace shape_point_editing_test
