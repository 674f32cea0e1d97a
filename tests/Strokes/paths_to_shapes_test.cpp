// Selection paths turned into shape layers through the registered "convert_to_shape" command: marked
// paths with holes, a top-level hole that makes the selection be traced again, nothing to convert, undo,
// the text line, the bare outlines made on opening, and the tracing of selections into paths.
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Selections/selection_commands.h"
#include "Selections/clipboard_sync.h"
#include "Selections/frisket.h"
#include "Selections/path_outline.h"
#include "support/path_test_paths.h"
#include "Selections/path_walks.h"
#include "Shapes/coverage_trace.h"
#include "Shapes/path_visitor.h"
#include "Shapes/paths_to_shapes.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/program_scenario.h"

using namespace stroketest;
using path_test::pt;
using path_test::square_path;

namespace {

// The first two bytes are the opcode, 0xE5, and the last four the token's length. A length of 8 is
// the header alone, so the command carries no payload.
const Bytes kToken = {0x00, 0xE5, 0, 0, 0, 0, 0, 8};

// The list is circular with its head inside the canvas, so the walk ends on coming back to the
// head, not at a null pointer. The order is bottom layer first.
std::vector<layer_header*> layers_of(canvas* c) {
    std::vector<layer_header*> out;
    for (list_node* n = c->children.next; n != &c->children; n = n->next)
        out.push_back(as_layer(n));
    return out;
}

// A shape's holes are kept as its child layers, in the same kind of circular list.
std::vector<layer_header*> holes_of(shape_layer* s) {
    std::vector<layer_header*> out;
    for (list_node* n = s->children.next; n != &s->children; n = n->next)
        out.push_back(as_layer(n));
    return out;
}

size_t path_count(const list_node* head) {
    // A head that was never set up has a null next pointer and counts as empty here; list_count is
    // called for linked lists alone.
    return head->next == nullptr ? 0 : list_count(head);
}

std::string name_of(const layer_header* l) {
    return std::string(reinterpret_cast<const char*>(l->name + 1), l->name[0]);
}

void add_path(canvas* c, frisket* f, bool marked) {
    // The mark decides whether the command converts the path. Inserting after the head's prev puts
    // the path last, so paths keep the order in which a test adds them. From then on the path
    // belongs to the document's list.
    if (marked) f->flags |= frisket_marked;
    list_insert_after(c->friskets.prev, as_node(f));
}

// Marks the pixels of the rectangles selected in the document's mask (top byte 0 selected, 0xFF not).
void select_mask(canvas* c, const std::vector<Rect>& rects) {
    IPictureDatabase* db = slot_database(c->image_plane);
    std::vector<uint32_t> row(static_cast<size_t>(c->width));
    for (int y = 0; y < c->height; ++y) {
        // The row is read first because the mask shares each pixel with its colour: the low three
        // bytes must be written back as they were.
        db->pb_get(static_cast<short>(y), 0, c->width, row.data());
        for (int x = 0; x < c->width; ++x) {
            bool in = false;
            for (const Rect& r : rects)
                in = in || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            // A pixel 0xFF123456 becomes 0x00123456 when selected, and 0x00123456 becomes
            // 0xFF123456 when not. Right and bottom edges of the rectangles are outside them.
            row[static_cast<size_t>(x)] = (row[static_cast<size_t>(x)] & 0xFFFFFFu) | (in ? 0u : 0xFF000000u);
        }
        db->pb_put(static_cast<short>(y), 0, c->width, row.data());
    }
    // The bounds cover the whole canvas and not the rectangles, so the outlines have to be found
    // from the mask itself.
    c->selection_mask_present = 1;
    c->selection_bounds = Rect{0, 0, c->height, c->width};
}

// Even-odd over the polygon of a traced path and those of its holes.
bool polygon_contains(const frisket* f, double x, double y) {
    // The flag is shared by the outer ring and the holes: a point inside both is flipped twice and
    // ends outside. One level of holes is followed.
    bool in = false;
    auto ring = [&](const frisket* p) {
        const std::vector<frisket_point> pts = path_test::polygon_of(p);
        // Edges are taken between neighbouring points without wrapping round, so the list must
        // itself end with the point that closes the ring.
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const double x0 = pts[i].x / 65536.0, y0 = pts[i].y / 65536.0;
            const double x1 = pts[i + 1].x / 65536.0, y1 = pts[i + 1].y / 65536.0;
            // One end of the edge counts as above and the other as below, so a vertex shared by
            // two edges is not counted twice. A horizontal edge fails this first test, which also
            // keeps the division from having a zero divisor. For an upright edge at x = 10
            // crossing the height, a point at x = 4 flips the flag.
            if ((y0 <= y) != (y1 <= y) && x0 + (y - y0) * (x1 - x0) / (y1 - y0) > x) in = !in;
        }
    };
    ring(f);
    for (const list_node* n = f->holes.next; n != &f->holes; n = n->next)
        ring(reinterpret_cast<const frisket*>(n));
    return in;
}

class PathsToShapes : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        // The handler is fetched from the registry and not called by name, so these tests also
        // fail when the command is no longer registered.
        ASSERT_TRUE(register_script_commands());
        const script_opcode_entry* e = script_opcode_entry_of(kConvertToShapeCommand);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->handler, nullptr) << "convert_to_shape is registered with the program's commands";
        // The flags are compared as a whole: needing a document must be the one flag set.
        EXPECT_EQ(e->flags, opcode_needs_document);
        handler = e->handler;
    }
    void TearDown() override { set_alerts_silenced(false); }

    // Plays the command's token through its registered handler; what was recorded meanwhile.
    Bytes play() {
        const int16_t id = lib.store(kToken);
        // Recording covers just the playing of the token. An ASSERT that fails in here leaves the
        // lambda, not the calling test, which then goes on with its own checks.
        return lib.record([&] {
            script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
            ASSERT_NE(s, nullptr);
            script_token t{};
            ASSERT_EQ(session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token), session_read_ok);
            // Success is expected in every test that uses play, including the one where there is
            // nothing to convert.
            EXPECT_TRUE(handler(script_mode_execute, s, &t, nullptr, 0));
            release_session_data(s);
            EXPECT_EQ(dispose_session(s), noErr);
        });
    }

    script_command_handler handler = nullptr;
    script_file lib;
};

TEST_F(PathsToShapes, LineCompilesPrintsAndCompilesAgain) {
    bool ok = false;
    const Bytes compiled = lib.compile("convert_to_shape\n", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(compiled, kToken);
    const std::string text = lib.print(lib.store(compiled));
    EXPECT_EQ(text, "convert_to_shape\n");
    // The printed text must give the same bytes again, so a script survives printing and
    // compiling.
    EXPECT_EQ(lib.compile(text, &ok), kToken);
    EXPECT_TRUE(ok);
    lib.compile("convert_to_shape now\n", &ok);
    EXPECT_FALSE(ok) << "the command takes no argument";
}

// Follows one conversion from the paths to the layers, their numbering, the holes, the recorded
// token and the undo.
TEST_F(PathsToShapes, TwoMarkedPathsAndAHoleBecomeTwoShapesThatUndoRemoves) {
    document doc(make_document(64, 64));
    canvas* c = doc.c;
    frisket* outer = square_path(4, 4, 30, 30);
    path_test::add_child(outer, square_path(10, 10, 20, 20)); // its hole
    add_path(c, outer, true);
    add_path(c, square_path(40, 40, 60, 60), true);
    add_path(c, square_path(40, 2, 50, 12), false); // not marked: stays a path
    // The count is read beforehand because shape names and numbers continue from it; the checks
    // use differences, not fixed numbers.
    const int16_t shapes_before = c->shape_count;

    const Bytes recorded = play();

    const std::vector<layer_header*> made = layers_of(c);
    ASSERT_EQ(made.size(), 2u);
    for (layer_header* l : made)
        EXPECT_EQ(l->kind, picture_kind_shape);
    EXPECT_EQ(c->shape_count, shapes_before + 2) << "a hole takes no shape number";
    // Paths are visited last first: the later path's shape is made first and lies at the bottom.
    shape_layer* lower = as_shape(made[0]);
    // The outer path was added first and is visited last, so its shape is on top, takes the higher
    // number and becomes the current layer.
    shape_layer* upper = as_shape(made[1]);
    EXPECT_EQ(name_of(lower), "Shape " + std::to_string(shapes_before + 1));
    EXPECT_EQ(name_of(upper), "Shape " + std::to_string(shapes_before + 2));
    EXPECT_EQ(c->current_layer, as_picture(upper)) << "the last shape made is current";
    EXPECT_TRUE(holes_of(lower).empty());
    const std::vector<layer_header*> holes = holes_of(upper);
    ASSERT_EQ(holes.size(), 1u) << "the hole is a child of the shape that contains it";
    EXPECT_EQ(holes[0]->kind, picture_kind_shape);
    EXPECT_EQ(upper->bounds.left, 4);
    EXPECT_EQ(upper->bounds.bottom, 30);
    EXPECT_EQ(lower->bounds.top, 40);
    // Inside the outer square but in its hole is outside the shape; the ring between is inside.
    EXPECT_TRUE(point_in_shape(pt(6, 6), upper));
    // (15, 15) lies in the hole from 10 to 20, and (35, 35) in the gap between the two squares,
    // which end at 30 and start at 40.
    EXPECT_FALSE(point_in_shape(pt(15, 15), upper));
    EXPECT_FALSE(point_in_shape(pt(35, 35), upper));
    // Drawn, the hole shows the pixels below it.
    EXPECT_TRUE(shape_covers(upper, 6, 6, false));
    EXPECT_FALSE(shape_covers(upper, 15, 15, false)) << "the hole is not filled";
    // The hole winds the other way round from its shape.
    auto signed_area = [](shape_layer* s) {
        // This is the shoelace sum, twice the area with a sign for the direction: the outer
        // square, 26 on a side, gives 2 x 676 = 1352. It uses the anchors alone, which is enough
        // for straight edges.
        const path_point* p = shape_points(s);
        double a = 0;
        const int n = s->point_count;
        for (int i = 0; i < n; ++i)
            a += double(p[i].anchor.h) * p[(i + 1) % n].anchor.v -
                 double(p[(i + 1) % n].anchor.h) * p[i].anchor.v;
        return a;
    };
    EXPECT_GT(signed_area(upper), 0);
    EXPECT_LT(signed_area(as_shape(holes[0])), 0);
    // The three are the paths added to the document. The hole hangs under its outer path and is
    // not counted here.
    EXPECT_EQ(path_count(&c->friskets), 3u) << "the paths stay";
    EXPECT_EQ(split_tokens(recorded).size(), 1u);
    EXPECT_EQ(recorded, kToken);

    // A single undo step has to remove both shapes, together with the hole inside the upper one,
    // and leave no current layer.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(layers_of(c).empty()) << "undo removes both shapes";
    EXPECT_EQ(c->current_layer, nullptr);
}

TEST_F(PathsToShapes, AHoleOutsideItsShapeIsDropped) {
    document doc(make_document(64, 64));
    canvas* c = doc.c;
    frisket* outer = square_path(2, 2, 12, 12);
    // The outer path ends at 12 and this one starts at 30, so no shape contains it. It must not
    // turn into a shape of its own either, which the unchanged count below shows.
    path_test::add_child(outer, square_path(30, 30, 40, 40)); // lies in no shape made
    add_path(c, outer, true);
    const int16_t shapes_before = c->shape_count;
    play();
    const std::vector<layer_header*> made = layers_of(c);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(holes_of(as_shape(made[0])).empty());
    EXPECT_EQ(c->shape_count, shapes_before + 1);
    EXPECT_EQ(path_count(&outer->holes), 1u) << "the hole path stays as it was";
    // The conversion may change the path's flags while it works, but the path stays in the
    // document, so a leftover inverted flag would make a later conversion take it for a hole.
    EXPECT_EQ(outer->flags & frisket_inverted, 0) << "its flags are put back";
}

TEST_F(PathsToShapes, NothingMarkedAndNothingSelectedMakesNothing) {
    document doc(make_document(32, 32));
    canvas* c = doc.c;
    // An unmarked path alone is not enough: with no selection to trace, the command leaves the
    // path in place and adds no layer.
    add_path(c, square_path(2, 2, 10, 10), false);
    const Bytes recorded = play();
    EXPECT_TRUE(layers_of(c).empty());
    EXPECT_EQ(path_count(&c->friskets), 1u);
    EXPECT_TRUE(recorded.empty()) << "no token is recorded";
    // Leaving early must still undo any suspension of recording, or the commands played afterwards
    // would go unrecorded.
    EXPECT_FALSE(recording_suspended()) << "recording is as before";
}

TEST_F(PathsToShapes, AMarkedTopLevelHoleDropsThePathsAndTracesTheSelection) {
    document doc(make_document(40, 40));
    canvas* c = doc.c;
    frisket* hole = square_path(2, 2, 8, 8);
    // The inverted flag makes a path a hole, and at the top level there is no outer path for it to
    // belong to.
    hole->flags |= frisket_inverted;
    add_path(c, hole, true);
    add_path(c, square_path(20, 20, 30, 30), true);
    c->selection_active = 1;
    // The selection is a plain rectangle given by its bounds, without a mask, so the tracing has
    // to handle this form as well.
    c->selection_is_rect = 1;
    c->selection_bounds = Rect{5, 6, 15, 26}; // top, left, bottom, right

    const Bytes recorded = play();

    const std::vector<layer_header*> made = layers_of(c);
    // There is one shape, and its bounds are those of the selection. Neither marked square was
    // converted, although the second was an ordinary path.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0]->bounds.top, 5);
    EXPECT_EQ(made[0]->bounds.left, 6);
    EXPECT_EQ(made[0]->bounds.bottom, 15);
    EXPECT_EQ(made[0]->bounds.right, 26);
    ASSERT_EQ(path_count(&c->friskets), 1u) << "the traced paths stay as the document's paths";
    // The one path left is the traced group, which replaced the two paths. The cast relies on the
    // list node being at the start of a frisket.
    EXPECT_TRUE(reinterpret_cast<frisket*>(c->friskets.next)->group);
    EXPECT_EQ(recorded, kToken);
}

TEST_F(PathsToShapes, WithoutMarkedPathsTheSelectionIsTracedAndItsPathsGoAgain) {
    document doc(make_document(40, 40));
    canvas* c = doc.c;
    // A frame of selected pixels around an unselected hole, and a separate square.
    select_mask(c, {Rect{2, 2, 4, 22}, Rect{18, 2, 20, 22}, Rect{4, 2, 18, 4}, Rect{4, 20, 18, 22},
                    Rect{30, 30, 36, 36}});
    play();
    const std::vector<layer_header*> made = layers_of(c);
    // The five rectangles make two areas: four of them join into the frame, with a hole from 4 to
    // 18 down and 4 to 20 across, and the fifth is the square.
    ASSERT_EQ(made.size(), 2u);
    size_t with_hole = 0;
    // The frame is recognised by having one hole, so the check does not depend on the order in
    // which the areas are traced.
    for (layer_header* l : made) {
        shape_layer* s = as_shape(l);
        if (holes_of(s).size() == 1) {
            ++with_hole;
            EXPECT_TRUE(point_in_shape(pt(3, 3), s));
            EXPECT_FALSE(point_in_shape(pt(10, 10), s));
        }
    }
    EXPECT_EQ(with_hole, 1u);
    // Here the traced group is temporary, unlike the case where marked paths were dropped and the
    // group took their place.
    EXPECT_EQ(path_count(&c->friskets), 0u) << "the traced group is freed after the conversion";
}

TEST_F(PathsToShapes, TheSelectionThatBecameAShapeIsClearedSoAPressMovesTheShape) {
    document doc(make_document(40, 40));
    canvas* c = doc.c;
    const Rect selected{5, 6, 15, 26};
    // The selection is made through the selection command, not by setting fields, and before play,
    // so its own recording can't appear in the result.
    ASSERT_TRUE(make_rectangle_selection(&selected, 0, false));
    const Bytes recorded = play();
    ASSERT_EQ(layers_of(c).size(), 1u);
    EXPECT_FALSE(canvas_has_selection(c)) << "a press inside it would float the canvas into a new layer";
    EXPECT_EQ(recorded, kToken) << "the command alone is recorded";
    // One undo has to reverse both changes, the new shape and the cleared selection. Were they
    // separate steps, the selection or the shape would still be wrong after it.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_TRUE(layers_of(c).empty());
    EXPECT_TRUE(canvas_has_selection(c)) << "undo gives the selection back with the shape gone";
    EXPECT_EQ(c->selection_bounds.left, 6);
    EXPECT_EQ(c->selection_bounds.right, 26);
}

TEST_F(PathsToShapes, OpeningMakesBareOutlinesAndLeavesSeparateGroups) {
    document doc(make_document(40, 40));
    canvas* c = doc.c;
    list_node paths;
    // The head must be linked to itself before the first insertion, which goes through its prev
    // pointer.
    list_init(&paths);
    list_insert_after(paths.prev, as_node(square_path(1, 1, 9, 9)));
    frisket* separate = new_frisket();
    separate->group = 1;
    // This flag is what sets the group apart from the next one, which is a group too but has its
    // members converted.
    separate->separate_members = 1;
    path_test::add_child(separate, square_path(12, 12, 18, 18));
    list_insert_after(paths.prev, as_node(separate));
    frisket* whole = new_frisket();
    whole->group = 1;
    path_test::add_child(whole, square_path(20, 20, 28, 28));
    path_test::add_child(whole, square_path(30, 30, 38, 38));
    list_insert_after(paths.prev, as_node(whole));

    // The list here is the test's own, not the document's, and nothing in it is marked: conversion
    // on opening doesn't ask for the mark.
    convert_paths_to_shapes(&paths, c);

    const std::vector<layer_header*> made = layers_of(c);
    // One shape comes from the plain path and two from the members of the whole group; the
    // separate group adds none.
    ASSERT_EQ(made.size(), 3u);
    for (layer_header* l : made)
        EXPECT_EQ(l->flags & (shape_flag_filled | shape_flag_stroked), 0u) << "bare outlines";
    ASSERT_EQ(path_count(&paths), 2u) << "both groups stay; the plain path is gone";
    EXPECT_EQ(path_count(&whole->holes), 0u);
    EXPECT_EQ(path_count(&separate->holes), 1u) << "a member of a separate group is not converted";
    // The two groups left in the list still belong to the test and are freed with the path inside
    // one of them.
    free_frisket_list(&paths);
}

TEST(TraceSelection, OutlinesOfSelectedAreas) {
    ensure_engine();
    struct trace_case {
        const char* what;
        std::vector<Rect> selected;
        size_t members;
        // There is one entry for each expected member, so its size must match the member count;
        // the loop below indexes it by member.
        std::vector<size_t> holes; // per member, in order
    } cases[] = {
        {"one square", {Rect{2, 3, 6, 9}}, 1, {0}},
        {"an L", {Rect{0, 0, 10, 3}, Rect{7, 3, 10, 10}}, 1, {0}},
        {"a frame", {Rect{1, 1, 2, 9}, Rect{8, 1, 9, 9}, Rect{2, 1, 8, 2}, Rect{2, 8, 8, 9}}, 1, {1}},
        {"two squares", {Rect{0, 0, 2, 2}, Rect{5, 5, 8, 8}}, 2, {0, 0}},
        // The contour at the level between selected and not joins pixels that meet at a corner.
        {"pixels touching at a corner", {Rect{0, 0, 1, 1}, Rect{1, 1, 2, 2}}, 1, {0}},
        {"nothing", {}, 0, {}},
    };
    for (const trace_case& tc : cases) {
        document doc(make_document(12, 12));
        select_mask(doc.c, tc.selected);
        const Rect all{0, 0, 12, 12};
        frisket* group = trace_coverage_to_friskets(doc.c, all);
        // An empty selection gives a null pointer and not an empty group, so callers have to check
        // before using the result.
        if (tc.members == 0) {
            EXPECT_EQ(group, nullptr) << tc.what;
            continue;
        }
        ASSERT_NE(group, nullptr) << tc.what;
        EXPECT_TRUE(group->group) << tc.what;
        ASSERT_EQ(path_count(&group->holes), tc.members) << tc.what;
        size_t i = 0;
        for (list_node* n = group->holes.next; n != &group->holes; n = n->next, ++i) {
            auto* m = reinterpret_cast<frisket*>(n);
            EXPECT_EQ(path_count(&m->holes), tc.holes[i]) << tc.what << " member " << i;
            // The test for containment joins the points by straight lines, so it is valid only
            // while the outlines have no curve segments.
            EXPECT_EQ(path_segment_count(m), 0) << "traced outlines are polygons";
        }
        // Every selected pixel centre lies inside the traced outlines (outside their holes), no other.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x) {
                bool want = false;
                for (const Rect& r : tc.selected)
                    want = want || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
                bool got = false;
                // Pixel centres are tested, half a pixel in from the pixel's corner, so that
                // points don't fall on the pixel grid lines where inside and outside are
                // ambiguous.
                for (list_node* n = group->holes.next; n != &group->holes; n = n->next)
                    got = got || polygon_contains(reinterpret_cast<frisket*>(n), x + 0.5, y + 0.5);
                EXPECT_EQ(got, want) << tc.what << " at " << x << ", " << y;
            }
        // The caller owns the group, and freeing it takes its members along.
        free_frisket(group);
    }
}

} // namespace

namespace {

// Seeded mutations of the convert_to_shape token: a token longer than its header is refused when played
// and printed, with the document's paths and layers as they were.
TEST_F(PathsToShapes, MutatedTokensFailCleanly) {
    // The seed is fixed, so every run makes the same tokens and a failing round can be repeated.
    uint32_t seed = 0xC0DEu;
    auto next = [&seed] {
        // Unsigned arithmetic wraps by definition. The low byte is dropped because the low bits of
        // such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (int round = 0; round < 24; ++round) {
        Bytes token = kToken;
        const size_t extra = next() % 6;
        for (size_t k = 0; k < extra; ++k)
            token.push_back(uint8_t(next()));
        // Every third round puts a random value in the lowest length byte; the others give the
        // true length, so 3 extra bytes give 11. The upper length bytes stay zero, which keeps the
        // claimed length at 255 or less.
        token[7] = uint8_t(round % 3 == 0 ? next() : 8 + extra);
        bool complete = true;
        lib.print(lib.store(token), &complete);
        // A new document in each round keeps the shapes of one token from being counted for the
        // next.
        document doc(make_document(32, 32));
        add_path(doc.c, square_path(2, 2, 12, 12), true);
        const int16_t id = lib.store(token);
        script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
        ASSERT_NE(s, nullptr);
        script_token t{};
        const bool header =
            session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok;
        // The handler is tried only after a readable header, since otherwise the token's fields
        // would not be filled.
        const bool played = header && handler(script_mode_execute, s, &t, nullptr, 0);
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        // Either outcome is allowed, but each must be whole: a played token has length 8 and makes
        // one shape, a refused one makes none.
        if (played) {
            EXPECT_EQ(t.length, 8) << round;
            EXPECT_EQ(layers_of(doc.c).size(), 1u) << round;
        } else {
            // A refused token with another length than 8 must not have been printed as complete,
            // so printing and playing agree on what is damaged.
            EXPECT_FALSE(complete && t.length != 8) << round;
            EXPECT_TRUE(layers_of(doc.c).empty()) << round;
        }
        EXPECT_EQ(path_count(&doc.c->friskets), 1u) << round;
    }
}

} // namespace

namespace {

// The question asked when a document with paths is opened, answered as a user does in the started
// program: each button gives its answer, Return the default one.
TEST(PathsQuestionScenario, DISABLED_AnsweredByTheUser) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    constexpr int16_t kDialog = 158;
    struct answer_case {
        const char* what;
        dialog_answers::answer answer;
        int16_t expected;
    } cases[] = {
        {"Convert",
         [](WindowPtr d) {
             // The dialog is drawn before its picture is written, so the image shows its contents.
             draw_dialog(d);
             EXPECT_FALSE(dialog_input::write_window_png(d, "paths_to_shapes_question.png").empty());
             dialog_input::click_item(d, 1);
         },
         1},
        {"Keep Paths", [](WindowPtr d) { dialog_input::click_item(d, 2); }, 0},
        {"Cancel", [](WindowPtr d) { dialog_input::click_item(d, 3); }, 2},
        {"Return", [](WindowPtr) { dialog_input::press_return(); }, 1},
    };
    for (const answer_case& c : cases) {
        // The answer is registered before the question is asked, since the dialog is answered
        // while the call below is still running.
        dialog_answers::when_shown(kDialog, c.answer);
        // The result is not the item number: item 1 gives 1, item 2 gives 0 and item 3 gives 2.
        // Return must give the same as item 1.
        EXPECT_EQ(ask_convert_paths_to_shapes(), c.expected) << c.what;
        // An answer still waiting would mean that the dialog never appeared.
        EXPECT_EQ(dialog_answers::unanswered(), 0u) << c.what;
    }
}

// The scenario carries the DISABLED_ prefix, so GoogleTest skips it in an ordinary run; this test
// starts it by its name without the prefix.
TEST(PathsQuestionRun, InFreshProcess) {
    program_scenario::run("PathsQuestionScenario", "AnsweredByTheUser");
}

} // namespace
