// The point edits placed by a picture point: adding an anchor on the segment there, removing the anchor
// there and cutting the path there (open paths in two, closed ones opened, a child path taken out of its
// compound), and the handle move of the control point tool. Each edit is one undo step that puts the
// paths back exactly, its recorded token replays to the same paths, and each command's text compiles,
// prints and compiles back to the same token.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/fixed_math.h"
#include "Base/ring_list.h"
#include "DocumentWindows/shape_point_tools.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_apply.h"
#include "Shapes/shape_point_marks.h"
#include "Shapes/point_selection_text.h"
#include "Shapes/shape_layer.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/polygon_shape.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"

namespace shape_point_tools_test {

// Coordinates are 16.16 fixed point, so one pixel is 0x10000 and 20.5 pixels is 0x148000.
constexpr Fixed kPixel = 0x10000;

FixedPoint px(int h, int v) {
    return FixedPoint{h * kPixel, v * kPixel};
}

using Bytes = std::vector<uint8_t>;
using Anchors = std::vector<std::pair<int, int>>; // anchors in whole pixels

// Builds the expected token of a command that carries just a point: an 8-byte header with the
// opcode in its second byte and the length in its last four, then h and v. The length counts the
// header too, hence 8 + 4 + 4 = 16.
Bytes point_token(uint8_t opcode, int32_t h, int32_t v) {
    Bytes b{0, opcode, 0, 0, 0, 0, 0, 16};
    // Both values go high byte first. The cast to unsigned comes before the shift so that negative
    // values give their two's complement bytes: -0x10000, which is -1 pixel, becomes FF FF 00 00.
    for (int32_t x : {h, v})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(uint8_t(uint32_t(x) >> shift));
    return b;
}

// Each test works on a scratch document held in doc_ and made current. Edits run through the
// script recorder, so one call can be checked for its result, its undo step and its replay.
class ShapePointTools : public ::testing::Test {
  protected:
    void SetUp() override {
        // The globals are kept before anything below overwrites them; TearDown puts them back
        // last.
        kept_.keep(current_canvas, current_tool_kind);
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("shape_point_tools"));
        fresh();
        scripts_.start("shape_point_tools");
    }
    void TearDown() override {
        scripts_.stop();
        // The global is cleared before the document is disposed, so it does not point at a freed
        // picture in between.
        current_canvas = nullptr;
        dispose_picture(doc_);
        kept_.put_back();
    }
    // A new empty document, the one before gone with its shapes and undo steps.
    void fresh() {
        // doc_ is null on the call from SetUp. Tests that loop over cases call this again for each
        // one, and shape pointers taken from the earlier document are dead from here on.
        if (doc_ != nullptr) dispose_picture(doc_);
        doc_ = new_canvas(200, 120, nullptr, 0x00ffffff, false);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
    }
    // A path of straight segments through the corners (pixels), closed or open, added to the document or,
    // with a parent, as its child path.
    shape_layer* shape(const std::vector<FixedPoint>& corners, bool open = false, shape_layer* parent = nullptr) {
        shape_layer* s = new_plain_shape();
        EXPECT_TRUE(set_polygon_path(s, corners));
        // An open path has no segment from its last anchor back to the first. A record's kind bits
        // describe the segment leaving its anchor, so they are cleared on the last anchor as well
        // as the open flag being set on the shape.
        if (open) {
            s->flags |= shape_flag_open;
            shape_points(s)[corners.size() - 1].flags &= ~path_point_kind_mask;
        }
        compute_shape_bounds(s);
        list_node* into = parent != nullptr ? &parent->children : &doc_->children;
        // A shape without children may have a null list head. The ring has to be set up first,
        // because the insertion below reads the head's prev.
        if (parent != nullptr && parent->children.next == nullptr) list_init(&parent->children);
        // Inserting after the head's prev appends at the end of the ring, so shapes stay in the
        // order in which a test makes them. The expected lists of the scissors test rely on that
        // order.
        list_insert_after(into->prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(s)));
        // The parent's bounds are computed again once the child is linked in, since the first
        // computation ran while it had no such child.
        if (parent != nullptr) compute_shape_bounds(parent);
        return s;
    }
    // Points 0 to 3 run clockwise from the top left, so the top side leaves point 0 and the
    // closing side leaves point 3.
    shape_layer* square() { return shape({px(10, 10), px(110, 10), px(110, 90), px(10, 90)}); }
    std::vector<shape_layer*> top_shapes() {
        std::vector<shape_layer*> out;
        // The list is a ring whose head is not a shape; the walk ends when it comes back to the
        // head.
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next)
            out.push_back(as_shape(reinterpret_cast<layer_header*>(n)));
        return out;
    }
    // Gives whole pixels, dropping any fraction, and leaves out the closing record. Tests that
    // care about that record check it separately.
    static Anchors anchors(const shape_layer* s) {
        Anchors out;
        for (int i = 0; i < s->point_count; ++i)
            out.emplace_back(shape_points(s)[i].anchor.h >> 16, shape_points(s)[i].anchor.v >> 16);
        return out;
    }
    // Every path of the document (child paths after their shape): its open and filled flags, its count and
    // each record's anchor, handles and segment kind.
    std::vector<std::vector<int32_t>> state() {
        std::vector<std::vector<int32_t>> out;
        auto add = [&](const shape_layer* s, int32_t level) {
            // The level separates a child path (1) from a shape of the document (0), so taking a
            // hole out of its compound shows as a change even where its points stay the same.
            std::vector<int32_t> one{level, int32_t(s->flags & (shape_flag_open | shape_flag_filled)), s->point_count};
            // The loop runs to point_count inclusive to take in the closing record, which repeats
            // the first anchor. An undo that restored the anchors but left that record stale would
            // then be noticed.
            for (int i = 0; i <= s->point_count; ++i) {
                const path_point& p = shape_points(s)[i];
                // The flags are masked to segment kind and corner mark. Selection and handle marks
                // are left out, so a mere change of selection does not count as a change of the
                // paths.
                for (int32_t v : {p.anchor.h, p.anchor.v, p.control1.h, p.control1.v, p.control2.h, p.control2.v,
                                  int32_t(p.flags & (path_point_kind_mask | path_point_corner))})
                    one.push_back(v);
            }
            out.push_back(one);
        };
        for (shape_layer* s : top_shapes()) {
            add(s, 0);
            for_each_child_shape(s, [&](shape_layer* child) { add(child, 1); });
        }
        return out;
    }
    int undo_steps() { return int(list_count(&doc_->undo_list)); }
    // Runs the edit while recording: it changed the paths in one undo step that puts them back, and its
    // recording played from there changes them the same way again.
    template <typename Edit> void expect_undo_and_replay(Edit edit) {
        const auto before = state();
        const int steps = undo_steps();
        // The edit runs here, while recording; the id returned names the script that is played
        // further down.
        const int16_t id = scripts_.recorded(edit);
        const auto after = state();
        EXPECT_NE(after, before) << "the edit changed nothing";
        EXPECT_EQ(undo_steps(), steps + 1);
        // The undo has to come before the replay: the recorded token finds its target by position
        // or locator, so it must start from the paths the edit started from. Callers then see the
        // document as the replay left it, not as the first run did.
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(state(), before) << "one undo step takes it back";
        ASSERT_TRUE(scripts_.play(id));
        EXPECT_EQ(state(), after) << "the recording replays to the same paths";
    }
    // The counterpart for edits that must miss: the paths and the number of undo steps both stay
    // as they were, so an empty undo step would fail too.
    template <typename Edit> void expect_nothing(Edit edit) {
        const auto before = state();
        const int steps = undo_steps();
        const int16_t id = scripts_.recorded(edit);
        EXPECT_EQ(state(), before);
        EXPECT_EQ(undo_steps(), steps) << "no undo step";
        (void)id;
    }

    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    saved_globals kept_;
};

TEST_F(ShapePointTools, TheCommandsTextsCompilePrintAndCompileBack) {
    struct Case {
        std::string line;
        Bytes token;
        std::string printed;
    };
    // A locator of 100 characters prints as a line of 64 and one of 36.
    const std::string locator = std::string(93, '/') + "0;1.2~~";
    // The wing token has 22 bytes before its text: the 8-byte header, two 4-byte deltas (1.5 is 00
    // 01 80 00, -2 is FF FE 00 00), a byte each for corner and preserve, and the 4-byte text size.
    // With 100 characters of locator the length is 122.
    Bytes wing{0, 191, 0, 0, 0, 0, 0, 122, 0, 1, 0x80, 0, 0xFF, 0xFE, 0, 0, 1, 0, 0, 0, 0, 100};
    wing.insert(wing.end(), locator.begin(), locator.end());
    // The printed form is fixed at five decimals and padded to eight places, so 4 comes back as "
    // 4.00000" while 10.00000 and -1.00000 already fill the width.
    const Case cases[] = {
        {"control_point_add x 10 y 20.5\n", point_token(198, 10 << 16, 0x148000),
         "control_point_add x 10.00000 y 20.50000\n"},
        {"control_point_sub x -1 y 0\n", point_token(199, -0x10000, 0), "control_point_sub x -1.00000 y  0.00000\n"},
        {"scissors_click x 3.25 y 4\n", point_token(200, 0x34000, 4 << 16), "scissors_click x  3.25000 y  4.00000\n"},
        {"control_point_wing_change delta_x 1.5 delta_y -2 corner 1 preserve 0 size 100\n  string_data  " +
             locator.substr(0, 64) + "\n  string_data  " + locator.substr(64) + "\n",
         wing,
         "control_point_wing_change delta_x  1.50000 delta_y -2.00000 corner 1 preserve 0 size 100\n"
         "  string_data  " +
             locator.substr(0, 64) + "\n  string_data  " + locator.substr(64) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
    }
    // Refused in turn: a missing coordinate, a word left over, a value that is not a number, a
    // size of 3 for two characters of text, and a control character in the text. A negative id
    // from compile means refusal.
    for (const char* bad : {"control_point_add x 1\n", "scissors_click x 1 y 2 z\n", "control_point_sub x nan y 0\n",
                            "control_point_wing_change delta_x 1 delta_y 1 corner 0 preserve 0 size 3\n"
                            "  string_data  ab\n",
                            "control_point_wing_change delta_x 1 delta_y 1 corner 0 preserve 0 size 2\n"
                            "  string_data  a\x01\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_LT(scripts_.compile(bad), 0);
    }
}

TEST_F(ShapePointTools, AddingAndRemovingAnAnchorWhereTheUserPoints) {
    struct Case {
        const char* name;
        bool add;
        FixedPoint at;
        Anchors left; // empty: nothing changes
    };
    // A new anchor goes in after the one its segment leaves. On the top side that is after point
    // 0; on the closing side it is after point 3, which puts it at the end of the list, just
    // before the closing record.
    const Case cases[] = {
        {"add in the middle of the top side", true, px(60, 10), {{10, 10}, {60, 10}, {110, 10}, {110, 90}, {10, 90}}},
        {"add on the closing side", true, px(10, 50), {{10, 10}, {110, 10}, {110, 90}, {10, 90}, {10, 50}}},
        {"add on an anchor", true, px(110, 10), {}},
        {"add off the path", true, px(60, 50), {}},
        {"remove a corner", false, px(110, 10), {{10, 10}, {110, 90}, {10, 90}}},
        {"remove off every anchor", false, px(60, 10), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        shape_layer* s = square();
        auto edit = [&] { (void)(c.add ? add_control_point_at(c.at) : remove_control_point_at(c.at)); };
        if (c.left.empty()) {
            expect_nothing(edit);
            continue;
        }
        expect_undo_and_replay(edit);
        // The shape pointer is still used after an undo and a replay, so these edits have to
        // change the points within the same shape object.
        EXPECT_EQ(anchors(s), c.left);
        const path_point* p = shape_points(s);
        EXPECT_EQ(p[s->point_count].anchor, p[0].anchor) << "the closing record follows";
        if (c.add) {
            // The marks are looked up directly because state() ignores them.
            int selected = -1;
            for (int i = 0; i < s->point_count; ++i)
                if (p[i].flags & path_point_selected) selected = i;
            ASSERT_GE(selected, 0);
            EXPECT_EQ(p[selected].anchor, c.at) << "the new anchor is the one selected";
            EXPECT_NE(p[selected].flags & path_point_handles_shown, 0u);
        }
    }
}

TEST_F(ShapePointTools, ScissorsCutOpenPathsInTwoAndOpenClosedOnes) {
    const std::vector<FixedPoint> corners{px(10, 10), px(110, 10), px(110, 90), px(10, 90)};
    struct Case {
        const char* name;
        bool open;
        bool with_child;
        FixedPoint at;
        std::vector<Anchors> left; // the document's shapes afterwards; empty: nothing changes
        size_t cut = 0;            // which of them is the path cut
    };
    // Cutting a closed path makes the cut point both first and last anchor: four anchors become
    // five when cut at an anchor and six when cut inside a side. An open path of four splits at
    // its second anchor into two and three, the cut anchor appearing in both. At either end of an
    // open path there is nothing to part.
    const Case cases[] = {
        {"a closed path at an anchor", false, false, px(110, 90),
         {{{110, 90}, {10, 90}, {10, 10}, {110, 10}, {110, 90}}}},
        {"a closed path inside a side", false, false, px(60, 10),
         {{{60, 10}, {110, 10}, {110, 90}, {10, 90}, {10, 10}, {60, 10}}}},
        {"an open path at a middle anchor", true, false, px(110, 10),
         {{{10, 10}, {110, 10}}, {{110, 10}, {110, 90}, {10, 90}}}},
        {"an open path inside its first side", true, false, px(60, 10),
         {{{10, 10}, {60, 10}}, {{60, 10}, {110, 10}, {110, 90}, {10, 90}}}},
        {"an open path at its first anchor", true, false, px(10, 10), {}},
        {"an open path at its last anchor", true, false, px(10, 90), {}},
        {"off the path", false, false, px(60, 50), {}},
        {"a hole of a compound path", false, true, px(40, 30),
         {{{10, 10}, {110, 10}, {110, 90}, {10, 90}}, {{40, 30}, {50, 30}, {50, 50}, {30, 50}, {30, 30}, {40, 30}}},
         1},
        {"the main path of a compound path", false, true, px(60, 10),
         {{{60, 10}, {110, 10}, {110, 90}, {10, 90}, {10, 10}, {60, 10}}, {{30, 30}, {50, 30}, {50, 50}, {30, 50}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        shape_layer* s = shape(corners, c.open);
        if (c.with_child) shape({px(30, 30), px(50, 30), px(50, 50), px(30, 50)}, false, s);
        if (c.left.empty()) {
            expect_nothing([&] { (void)cut_path_at(c.at); });
            continue;
        }
        expect_undo_and_replay([&] { (void)cut_path_at(c.at); });
        // The shapes are read from the document again, since a cut can add shapes or move a child
        // path up to the top level.
        const auto now = top_shapes();
        ASSERT_EQ(now.size(), c.left.size());
        for (size_t k = 0; k < now.size(); ++k) {
            EXPECT_EQ(anchors(now[k]), c.left[k]) << k;
            const path_point* p = shape_points(now[k]);
            EXPECT_EQ(p[now[k]->point_count].anchor, p[0].anchor) << "the closing record follows";
            EXPECT_EQ(now[k]->children.next == nullptr || now[k]->children.next == &now[k]->children, true)
                << "no child path is left inside";
        }
        shape_layer* cut = now[c.cut];
        EXPECT_TRUE(shape_is_open(cut)) << "the cut path is open";
        if (c.with_child) {
            // The compound cases leave exactly two shapes, so 1 - c.cut is the other one. When the
            // hole is cut, the main path stays filled; when the main path is cut, the released
            // hole loses its fill.
            EXPECT_EQ(now[1 - c.cut]->flags & shape_flag_filled, c.cut == 0 ? 0u : shape_flag_filled)
                << "a hole taken out of a cut main path is no longer filled";
        }
        // The last anchor of an open path has no segment leaving it, so its kind bits are zero, as
        // the fixture sets up for its own open paths.
        EXPECT_EQ(shape_points(cut)[cut->point_count - 1].flags & path_point_kind_mask, 0u);
        if (!c.open) {
            EXPECT_EQ(cut->flags & shape_flag_filled, 0u) << "an opened path is no longer filled";
        }
    }
}

TEST_F(ShapePointTools, AWingChangeMovesOneHandleAndKeepsASmoothAnchorSmooth) {
    struct Case {
        const char* name;
        bool open;
        int16_t point, part;
        uint8_t corner, preserve;
        FixedPoint offset;
        int16_t moved_at; // the record whose handle moves: control 1 for part 2, control 2 for part 3
        FixedPoint moved_to;
        int16_t opposite_at; // -1: no opposite handle moves
        bool opposite_is_control1;
        FixedPoint opposite_to;
    };
    // The smooth anchor 1 at (110, 10) has handles (90, 10) arriving and (130, 10) leaving.
    const Case cases[] = {
        {"the handle leaving, mirrored", false, 1, 2, 0, 0, px(0, 20), 1, px(130, 30), 0, false, px(90, -10)},
        {"the handle leaving, its opposite keeping its length", false, 1, 2, 0, 1, px(-20, 20), 1, px(110, 30), 0,
         false, px(110, -10)},
        {"the handle arriving, mirrored", false, 0, 3, 0, 0, px(0, 20), 0, px(90, 30), 1, true, px(130, -10)},
        {"a corner made first: the opposite stays", false, 1, 2, 1, 0, px(0, 20), 1, px(130, 30), -1, false, {}},
        {"the first anchor of an open path has none before it", true, 0, 2, 0, 0, px(5, 5), 0, px(15, 15), -1, false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        shape_layer* s = shape({px(10, 10), px(110, 10), px(110, 90), px(10, 90)}, c.open);
        path_point* p = shape_points(s);
        p[0].control2 = px(90, 10);
        p[1].control1 = px(130, 10);
        p[1].flags &= ~path_point_corner;
        p[0].control1 = px(10, 10);
        // The closing record is a copy of the first, so it is refreshed after the handles of point
        // 0 have been changed.
        p[s->point_count] = p[0];
        const std::string locator = make_shape_point_locator(doc_, s, c.point, c.part);
        ASSERT_FALSE(locator.empty());
        char head[160];
        std::snprintf(head, sizeof head,
                      "control_point_wing_change delta_x %d delta_y %d corner %d preserve %d size %zu\n",
                      c.offset.h >> 16, c.offset.v >> 16, c.corner, c.preserve, locator.size());
        // The offsets in the table are whole pixels, so the shift to integers above loses nothing.
        // The size has to equal the length of the locator, or the text does not compile.
        const int16_t id = scripts_.compile(std::string(head) + "  string_data  " + locator + "\n");
        ASSERT_GE(id, 0);
        // Flattens each record into anchor, control 1 and control 2, so record r starts at index
        // 3r. For the first case the moved handle is at 1 * 3 + 1 = 4 and its opposite at 0 * 3 +
        // 2 = 2. Comparing the whole list also proves that no other point moved.
        const auto others = [&] {
            std::vector<FixedPoint> out;
            for (int i = 0; i < s->point_count; ++i)
                for (FixedPoint q : {shape_points(s)[i].anchor, shape_points(s)[i].control1, shape_points(s)[i].control2})
                    out.push_back(q);
            return out;
        };
        std::vector<FixedPoint> expected = others();
        expected[size_t(c.moved_at) * 3 + (c.part == 2 ? 1 : 2)] = c.moved_to;
        if (c.opposite_at >= 0) expected[size_t(c.opposite_at) * 3 + (c.opposite_is_control1 ? 1 : 2)] = c.opposite_to;
        expect_undo_and_replay([&] { ASSERT_TRUE(scripts_.play(id)); });
        EXPECT_EQ(others(), expected);
        if (c.preserve) {
            const FixedPoint o = shape_points(s)[c.opposite_at].control2, a = shape_points(s)[1].anchor;
            EXPECT_EQ(fast_distance(o.h - a.h, o.v - a.v), 20 * kPixel) << "the opposite handle keeps its length";
        }
        // The mark belongs to the anchor the handle is attached to: the named point for part 2,
        // the one after it for part 3. Anchor 1 had its mark cleared above, so it is set again
        // just when the command asks for a corner; anchor 0 of the open case kept its own.
        const uint32_t corner_bit = shape_points(s)[c.part == 2 ? c.point : c.point + 1].flags & path_point_corner;
        EXPECT_EQ(corner_bit != 0, c.corner == 1 || c.open) << "the corner mark (the path's first anchor is a corner)";
    }
}

TEST_F(ShapePointTools, AWingChangeNamingNoHandleChangesNothing) {
    shape_layer* s = square();
    const auto before = state();
    // Tokens whose length disagrees with their text's are refused unread.
    const std::string locator = make_shape_point_locator(doc_, s, 1, 2);
    ASSERT_FALSE(locator.empty());
    // The text size in the token is made too small by 2, too large by 2, and finally -1, while the
    // header length stays true to the bytes present.
    for (int32_t wrong : {-2, 2, -int32_t(locator.size()) - 1}) {
        SCOPED_TRACE(wrong);
        const int32_t n = int32_t(locator.size()) + wrong;
        const uint32_t length = 22 + uint32_t(locator.size());
        Bytes raw{0, 191, 0, 0, uint8_t(length >> 24), uint8_t(length >> 16), uint8_t(length >> 8), uint8_t(length),
                  0, 1, 0, 0, 0, 1, 0, 0, 0, 0};
        for (int shift = 24; shift >= 0; shift -= 8)
            raw.push_back(uint8_t(uint32_t(n) >> shift));
        raw.insert(raw.end(), locator.begin(), locator.end());
        // The token is stored directly because the compiler refuses a size that does not match its
        // text, so such a token cannot be made from a script's text.
        stored_scripts::store_raw(scripts_.ref, 900, raw);
        EXPECT_FALSE(scripts_.play(900));
        EXPECT_EQ(state(), before);
        stored_scripts::remove_stored(scripts_.ref, 900);
    }
    // These locators have the right form and size, so they compile; it is the playing that finds
    // no handle for them. The first names point 9 of a path with four, the second a part other
    // than the 2 and 3 that stand for handles.
    for (const char* text : {"control_point_wing_change delta_x 1 delta_y 1 corner 0 preserve 0 size 8\n"
                             "  string_data  /0;9.2~~\n",
                             "control_point_wing_change delta_x 1 delta_y 1 corner 0 preserve 0 size 8\n"
                             "  string_data  /0;1.5~~\n",
                             "control_point_wing_change delta_x 1 delta_y 1 corner 0 preserve 0 size 8\n"
                             "  string_data  /7;1.2~~\n"}) {
        SCOPED_TRACE(text);
        const int16_t id = scripts_.compile(text);
        ASSERT_GE(id, 0);
        (void)scripts_.play(id);
        EXPECT_EQ(state(), before);
    }
    (void)s;
}

} // namespace shape_point_tools_test
