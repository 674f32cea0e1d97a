// The point and layer selection of shapes in a document: the texts of control_point_move,
// control_point_scan and full_selection_path, the walk that makes layer selection follow the point marks,
// the point selection text written from a tree and read back into it, and the nudge of the selected
// points, which opens no undo step and replays from its recording to the same points.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/shape_selection_model.h"
#include "Shapes/point_selection_text.h"
#include "Shapes/selection_path_tokens.h"
#include "Shapes/shape_layer.h"
#include "Shapes/shape_point_marks.h"
#include "support/engine_test_setup.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace shape_selection_model_test {

using Bytes = std::vector<uint8_t>;

// Lays out the eight bytes that open a stored token: the opcode, two zero bytes and the length,
// high byte first. The length counts these eight bytes too, so a command without operands is
// header(255, 8) and one with two longs is header(196, 16).
Bytes header(uint16_t opcode, uint32_t length) {
    return {uint8_t(opcode >> 8), uint8_t(opcode), 0, 0, uint8_t(length >> 24), uint8_t(length >> 16),
            uint8_t(length >> 8), uint8_t(length)};
}
void put_long(Bytes& b, int32_t v) {
    // The shift works on the unsigned value, so a negative number yields its two's complement
    // bytes, high byte first: -0x20000 becomes FF FE 00 00.
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(uint32_t(v) >> s));
}

class ShapeSelectionModel : public script_canvas_test {
  protected:
    ShapeSelectionModel() : script_canvas_test("shape_selection", 120, 160) {}
    void SetUp() override {
        // Order matters here: kept_ is given the globals before the next line changes the tool
        // kind, and the tool kind is set before the base class builds its canvas.
        kept_.keep(current_tool_kind, toggle_picks);
        current_tool_kind = tool_kind_shape_selection;
        script_canvas_test::SetUp();
    }
    // A shape made by playing make_shape (type 101 rectangle, 102 ellipse) over the box.
    shape_layer* make(int16_t type, int top, int left, int bottom, int right) {
        // The shape comes from a played command, not a direct call, and is then picked up as the
        // document's current layer, so this relies on make_shape leaving its new shape current.
        // The checks are EXPECT because a gtest ASSERT cannot be used in a function that returns a
        // value.
        const std::string line = "make_shape type " + std::to_string(type) + " top " + std::to_string(top) +
                                 " left " + std::to_string(left) + " bottom " + std::to_string(bottom) +
                                 " right " + std::to_string(right) + " flags 0\n";
        const int16_t id = scripts_.compile(line);
        EXPECT_GE(id, 0);
        EXPECT_TRUE(scripts_.play(id));
        return as_shape(static_cast<layer_header*>(doc_->current_layer));
    }
    std::vector<shape_layer*> shapes() {
        std::vector<shape_layer*> out;
        // The lambda captures nothing; the output vector travels through the callback's void
        // pointer and is cast back inside.
        for_each_shape_in_tree(
            doc_, [](shape_layer* s, void* arg) { static_cast<std::vector<shape_layer*>*>(arg)->push_back(s); },
            &out);
        return out;
    }
    // Each shape's point marks and positions, in tree order.
    struct point_state {
        uint32_t marks;
        FixedPoint anchor, control1, control2;
        // Memberwise equality lets whole vectors be compared with EXPECT_EQ, so one changed mark
        // or a position off by a single 1/65536 fails the comparison.
        bool operator==(const point_state&) const = default;
    };
    // The loop runs to point_count inclusive because a shape stores one closing record after its
    // points. A rectangle with four points therefore gives five entries, and the first entry of
    // the next shape in the tree is number 5.
    std::vector<point_state> points() {
        std::vector<point_state> out;
        for (shape_layer* s : shapes())
            for (int16_t i = 0; i <= s->point_count; ++i) {
                const path_point& p = shape_points(s)[i];
                // The closing record's marks are never read.
                const uint32_t marks = i < s->point_count ? p.flags & path_point_marks : 0;
                out.push_back({marks, p.anchor, p.control1, p.control2});
            }
        return out;
    }
    int undo_steps() { return int(list_count(&doc_->undo_list)); }

};

TEST_F(ShapeSelectionModel, TheCommandsTextsCompilePrintAndCompileBack) {
    // Sixteen bytes are the eight of the header plus two 16.16 longs: 0x18000 is 1.5 and -0x20000
    // is -2.
    Bytes move = header(196, 16);
    put_long(move, 0x18000);
    put_long(move, -0x20000);
    // Deltas outside the 16.16 range are held to its ends instead of refused: -99999 becomes
    // 0x80000000, which is -32768, and 1e9 becomes 0x7fffffff, which prints as 32767.99998.
    Bytes move_held = header(196, 16);
    put_long(move_held, int32_t(0x80000000));
    put_long(move_held, 0x7fffffff);
    // The token is eight header bytes, four for the text length and the 14 characters themselves.
    // The text's brackets do not pair up, yet the command compiles: compiling carries the
    // characters over without reading them as a selection.
    Bytes path = header(217, 12 + 14);
    put_long(path, 14);
    for (char ch : std::string("(0{1000}[0*}~~"))
        path.push_back(uint8_t(ch));
    struct Case {
        const char* line;
        Bytes token;
        const char* printed;
    };
    // The typed line and the printed one differ on purpose. Numbers print with five decimals,
    // padded to eight characters, hence the two blanks before 1.50000. The blank typed inside the
    // path text is dropped and is not counted in its size of 14.
    const Case cases[] = {
        {"control_point_move delta_x 1.5 delta_y -2\n", move, "control_point_move delta_x  1.50000 delta_y -2.00000\n"},
        {"control_point_move delta_x -99999 delta_y 1e9\n", move_held,
         "control_point_move delta_x -32768.00000 delta_y 32767.99998\n"},
        {"control_point_scan\n", header(255, 8), "control_point_scan\n"},
        {"full_selection_path size 14\n  string_data  (0{1000}[0* }~~\n", path,
         "full_selection_path size 14\n  string_data  (0{1000}[0*}~~\n"},
    };
    for (const Case& c : cases)
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
    // In turn: a word too many, a number that is not one, a missing second delta, and a size of 4
    // for a text of two characters. A refusal shows as a negative id from compile.
    for (const char* bad : {"control_point_scan now\n", "control_point_move delta_x nan delta_y 0\n",
                            "control_point_move delta_x 1\n", "full_selection_path size 4\n  string_data  ab\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_LT(scripts_.compile(bad), 0);
    }
}

TEST_F(ShapeSelectionModel, LayerSelectionFollowsThePointMarks) {
    picture* outer = new_layer_group();
    picture* inner = new_layer_group();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    shape_layer* loose = make(kShapeTypeRectangle, 5, 5, 20, 20);
    shape_layer* deep = make(kShapeTypeEllipse, 30, 30, 60, 70);
    // deep goes into inner, inner into outer.
    list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(deep)));
    // The list head's prev is the last node, so inserting after it appends. deep had to be
    // unlinked first because make had already put it in the document's list.
    list_insert_after(static_cast<layer_group*>(static_cast<layer_header*>(inner))->children.prev,
                      reinterpret_cast<list_node*>(static_cast<layer_header*>(deep)));
    list_insert_after(static_cast<layer_group*>(static_cast<layer_header*>(outer))->children.prev,
                      reinterpret_cast<list_node*>(static_cast<layer_header*>(inner)));
    // The document now holds loose at index 0 and outer at index 1, with inner inside outer and
    // deep inside inner. The path text checked below depends on this order.
    list_insert_after(doc_->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(outer)));
    // Every layer starts deselected, so a group found selected later can only have been selected
    // by the walk.
    for (layer_header* l : std::vector<layer_header*>{loose, deep, inner, outer})
        l->selected = 0;
    loose->selected = 1; // selected as a layer, without marks: the walk deselects it
    shape_points(deep)[2].flags |= path_point_handles_shown; // handles shown count as marked

    int16_t recorded = scripts_.recorded([] { sync_layer_selection_with_points(); });
    EXPECT_EQ(loose->selected, 0);
    EXPECT_EQ(deep->selected, 1);
    EXPECT_EQ(inner->selected, 1);
    EXPECT_EQ(outer->selected, 1);
    EXPECT_NE(doc_->current_layer, as_picture(loose));
    EXPECT_NE(doc_->current_layer, nullptr);
    // The recording must be exactly this bare token: the walk records the command itself and none
    // of the layers it changed.
    EXPECT_EQ(scripts_.bytes_of(recorded), header(255, 8));

    // Read from the outside in: index 1 of the document is outer, index 0 in it is inner, index 0
    // in that is deep. The braces hold one digit per point, and the 2 on the third point stands
    // for handles shown.
    EXPECT_EQ(point_selection_text(doc_), "(1(0(0{0020})))~") << "the groups above the marks are selected";
    shape_points(deep)[2].flags &= ~path_point_marks;
    recorded = scripts_.recorded([] { sync_layer_selection_with_points(); });
    EXPECT_EQ(outer->selected, 0);
    EXPECT_EQ(doc_->current_layer, nullptr) << "nothing marked: the document itself is current";
    EXPECT_EQ(scripts_.bytes_of(recorded), header(255, 8)) << "recorded whether or not anything changed";
}

TEST_F(ShapeSelectionModel, ThePointSelectionTextReadsBackToTheSameMarks) {
    shape_layer* a = make(kShapeTypeRectangle, 5, 5, 20, 20);
    shape_layer* b = make(kShapeTypeEllipse, 30, 30, 60, 70);
    // Point marks and layer selection are set independently, because the text carries both. A
    // digit is 1 for a selected point, 2 for handles shown and 3 for both; a star after the index
    // says that the shape has marks but is not selected as a layer.
    struct Case {
        const char* name;
        std::vector<std::pair<int, uint32_t>> a_marks, b_marks; // point, marks
        uint8_t a_selected, b_selected;
        const char* text;
    };
    const Case cases[] = {
        {"nothing", {}, {}, 0, 0, "~~"},
        {"one anchor", {{1, path_point_selected}}, {}, 1, 0, "(0{0100})~"},
        {"all with handles", {}, {{0, path_point_marks}, {1, path_point_marks}, {2, path_point_marks}, {3, path_point_marks}},
         0, 1, "(1{all+})~"},
        {"both, one unselected", {{0, path_point_handles_shown}, {3, path_point_marks}}, {{2, path_point_selected}}, 0, 1,
         "(0*{2003},1{0010})~~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the two shapes, and the marks below are only added with |=, so those of
        // the previous case have to go first.
        deselect_all_points();
        a->selected = c.a_selected;
        b->selected = c.b_selected;
        for (auto [i, m] : c.a_marks)
            shape_points(a)[i].flags |= m;
        for (auto [i, m] : c.b_marks)
            shape_points(b)[i].flags |= m;
        const std::vector<point_state> before = points();
        const std::string text = point_selection_text(doc_);
        EXPECT_EQ(text, c.text);
        // The tildes at the end make the length even: the 9 characters of (0{0100}) get one, while
        // an empty selection or an 18 character text gets two.
        EXPECT_EQ(text.size() % 2, 0u);
        ASSERT_TRUE(apply_full_selection_path(text));
        EXPECT_EQ(points(), before);
        // The layer flags are checked separately because the point states do not include them.
        EXPECT_EQ(a->selected, c.a_selected);
        EXPECT_EQ(b->selected, c.b_selected);
    }
    // Among the refused texts, 4 is beyond the highest digit, 3; index 7 names no layer, as the
    // document holds two; one text lacks its closing parenthesis, and the last ends without a
    // tilde.
    struct bad_case {
        const char* text;
        int16_t error;
    } const bad[] = {
        {"(0{00000})~~", 552}, // more marks than points
        {"(0{0400})~~", 551},
        {"(7)~~", 552},
        {"(0{0100}~~", 551},
        {"(0{0100}[0])~~", 552}, // no child shapes
        {"(0{0100})", 551},
    };
    for (const bad_case& k : bad) {
        SCOPED_TRACE(k.text);
        EXPECT_FALSE(read_point_selection_text(doc_, k.text));
    }
}

// Played selection path tokens whose text length disagrees with the token's, or passes what their text
// form allows, are refused unread and change no marks (a token that long is already refused by its header,
// tokens being shorter than 16 MiB).
TEST_F(ShapeSelectionModel, BadSelectionPathTokensAreRefusedUnread) {
    shape_layer* a = make(kShapeTypeRectangle, 5, 5, 20, 20);
    shape_points(a)[1].flags |= path_point_selected;
    const std::vector<point_state> before = points();
    // Ten characters that would clear the mark set above if they were read, so a token acted on
    // despite its bad length shows up in the comparisons below.
    const std::string text = "(0{0000})~";
    struct Case {
        const char* name;
        int32_t n;       // the length the token claims for its text
        uint32_t length; // the token's own length
        // Tells whether the token gets past the header check and reaches its command. The first
        // three do, with a token length of 22 that fits the ten characters, and are refused for
        // the claimed length; play then returns false.
        bool sound_header;
    } const cases[] = {
        {"negative", -2, 12 + 10, true},
        {"longer than the token", 12, 12 + 10, true},
        {"shorter than the token", 8, 12 + 10, true},
        {"past the text form's most", 100000002, 12 + 100000002, false},
    };
    for (int16_t opcode : {int16_t(217), int16_t(218)}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.name) + " " + std::to_string(opcode));
            Bytes raw = header(uint16_t(opcode), k.length);
            // The claimed length goes in as given, while the text that follows stays at ten
            // characters. In the last case far fewer bytes are stored than either length promises.
            put_long(raw, k.n);
            raw.insert(raw.end(), text.begin(), text.end());
            stored_scripts::store_raw(scripts_.ref, 900, raw);
            // The player ends at a header it refuses without executing anything.
            EXPECT_EQ(scripts_.play(900), !k.sound_header);
            EXPECT_EQ(points(), before);
            EXPECT_EQ(point_selection_text(doc_), "(0{0100})~");
            // The next case stores its token under the same id.
            stored_scripts::remove_stored(scripts_.ref, 900);
        }
    }
}

TEST_F(ShapeSelectionModel, ANudgeMovesTheSelectedPointsOpensNoStepAndReplaysToTheSamePoints) {
    shape_layer* a = make(kShapeTypeRectangle, 20, 20, 60, 80);
    (void)make(kShapeTypeEllipse, 70, 100, 110, 150);
    shape_points(a)[0].flags |= path_point_selected;
    // The closing record repeats point 0, marks included, so it has to be copied again after the
    // mark is set directly on the record.
    shape_points(a)[4] = shape_points(a)[0];
    const std::vector<point_state> start = points();
    const std::string selection = point_selection_text(doc_);
    const int steps = undo_steps();
    // Three pixels right and half a pixel up: 1 << 15 is half of 65536, and the horizontal part
    // comes first.
    const FixedPoint offset{3 << 16, -(1 << 15)};
    // The selection is recorded ahead of the nudge because the nudge moves whatever is selected
    // when it plays. Without it, playing after the points are deselected would move nothing.
    const int16_t recorded = scripts_.recorded([&] {
        record_full_selection_path();
        nudge_selected_points(&offset);
    });
    EXPECT_EQ(undo_steps(), steps) << "a nudge opens no step of its own";
    const path_point* p = shape_points(a);
    auto plus = [&](FixedPoint q) { return FixedPoint{q.h + offset.h, q.v + offset.v}; };
    const size_t first = 0; // the rectangle's points come first in the tree
    EXPECT_EQ(p[0].anchor, plus(start[first].anchor));
    EXPECT_EQ(p[0].control1, plus(start[first].control1)) << "its handle goes with it";
    // control1 belongs to its own point and control2 to the next one along the path. Point 3 is
    // followed by point 0, so its control2 moves although point 3 itself is unselected.
    EXPECT_EQ(p[3].control2, plus(start[first + 3].control2)) << "so does the handle arriving at it";
    EXPECT_EQ(p[3].anchor, start[first + 3].anchor) << "unselected points stay";
    EXPECT_EQ(p[0].control2, start[first].control2) << "the handle arriving at an unselected point stays";
    EXPECT_EQ(p[1].anchor, start[first + 1].anchor);
    EXPECT_EQ(p[4].anchor, p[0].anchor) << "the closing record follows point 0";
    EXPECT_LT(a->outline_bounds.top, 20 << 16) << "the bounds follow the point up";
    const std::vector<point_state> moved = points();

    // Put the points back and the selection away; the recording selects and moves them again.
    const FixedPoint back{-offset.h, -offset.v};
    // This runs outside the recorder, so the opposite move does not become part of the recording.
    nudge_selected_points(&back);
    deselect_all_points();
    ASSERT_EQ(points().size(), start.size());
    ASSERT_TRUE(scripts_.play(recorded));
    // Marks are compared along with positions, so the replay must select the same points as well
    // as move them.
    EXPECT_EQ(points(), moved);
    EXPECT_EQ(point_selection_text(doc_), selection);
}

} // namespace shape_selection_model_test
