// Blends of shape layers: the "blend" text compiles, prints and compiles back to the same token (played
// values held to the text's ranges); the step fractions, colour mixes and segment cuts against worked
// values; playing puts a group of in-between shapes between each two selected shapes as one undo step and
// records the blend again; selections that cannot be blended change nothing, and the two shapes blended
// are left as they were.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <utility>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Color/hsl_colors.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Pictures/picture.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_session.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_steps.h"
#include "SelectionOps/make_shape_command.h"
#include "SelectionOps/shape_blend.h"
#include "Shapes/shape_blend_paths.h"
#include "Shapes/shape_layer.h"
#include "support/script_canvas.h"
#include "support/stored_scripts.h"

namespace shape_blend_test {

using Bytes = std::vector<uint8_t>;

// Words are written high byte first whatever the host's order, and negative values keep their
// two's complement bits: 209 gives 00 D1 and -2 gives FF FE.
void put16(Bytes& b, int32_t v) {
    b.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    b.push_back(static_cast<uint8_t>(v & 0xFF));
}

// Builds the 22 bytes expected of a blend token: four header words, the last being the whole
// length, then the perspective as a float at byte 8 and five words at bytes 12 to 20. The values
// are written unchecked, so tests can also build tokens that lie outside the text's ranges.
Bytes blend_token(float perspective, int16_t count, int16_t ramp, int16_t space, int16_t arc, int16_t align) {
    Bytes b;
    put16(b, 209);
    put16(b, 0);
    put16(b, 0);
    put16(b, 22);
    uint32_t bits = 0;
    // The float's bits are copied and split into two words, high word first: 1.0 is 0x3F800000 and
    // gives 3F80 0000.
    std::memcpy(&bits, &perspective, 4);
    put16(b, static_cast<int32_t>(bits >> 16));
    put16(b, static_cast<int32_t>(bits & 0xFFFF));
    for (int16_t v : {count, ramp, space, arc, align})
        put16(b, v);
    return b;
}

// The name is a Pascal string: its first byte is the length and the text follows without a closing
// zero.
std::string name_of(const layer_header* l) {
    return std::string(reinterpret_cast<const char*>(l->name + 1), l->name[0]);
}

// Top, left, bottom, right of the layer's rectangle.
std::string box(const layer_header* l) {
    return std::to_string(l->bounds.top) + " " + std::to_string(l->bounds.left) + " " +
           std::to_string(l->bounds.bottom) + " " + std::to_string(l->bounds.right);
}

// Makes a 16.16 fixed-point position, so 10 becomes 655360. The horizontal value comes first here,
// while Rect and box() start with the top.
FixedPoint fx(double h, double v) {
    return FixedPoint{static_cast<Fixed>(std::lround(h * 65536)), static_cast<Fixed>(std::lround(v * 65536))};
}

// Playing a token and several tests write to the global blend_settings, so the fixture keeps a
// copy in SetUp and puts it back in TearDown. Otherwise one test's ramp or colour space would
// carry over into the next.
class ShapeBlend : public script_canvas_test {
  protected:
    ShapeBlend() : script_canvas_test("shape_blend", 120, 160) {}
    void SetUp() override {
        script_canvas_test::SetUp();
        kept_settings_ = blend_settings;
    }
    void TearDown() override {
        blend_settings = kept_settings_;
        script_canvas_test::TearDown();
    }
    // A rectangle made as the "make_shape" command makes it, selected.
    shape_layer* rectangle(int16_t top, int16_t left, int16_t bottom, int16_t right) {
        // The new shape is taken as the last child of the document, so this holds only while
        // make_shape adds at the end of the list.
        EXPECT_TRUE(make_shape(kShapeTypeRectangle, Rect{top, left, bottom, right}, 0));
        return as_shape(as_layer(doc_->children.prev));
    }
    // Every shape of the document selected, as a person selects the layers to blend.
    void select_all_shapes() {
        // Only shapes directly in the document are reached. Groups, such as the result of an
        // earlier blend, keep the selection they have.
        for (layer_header* l : layers())
            if (l->kind == picture_kind_shape) l->selected = 1;
    }
    std::vector<layer_header*> layers() {
        std::vector<layer_header*> out;
        // The child list is a ring whose head lives in the document, so the walk ends on coming
        // back to the head, and an empty document gives an empty vector.
        for (list_node* n = doc_->children.next; n != &doc_->children; n = n->next) out.push_back(as_layer(n));
        return out;
    }
    // Lists a group's direct children in order. The cast to shape_layer is made without looking at
    // the kind, so a caller whose children may be groups must check kind before reading more than
    // the common layer fields.
    std::vector<shape_layer*> steps_of(layer_header* group) {
        std::vector<shape_layer*> out;
        list_node* head = layer_children(group);
        for (list_node* n = head->next; n != head; n = n->next) out.push_back(as_shape(as_layer(n)));
        return out;
    }
    // Plays the token, checks that it is recorded again as played, and gives the layers after it.
    std::vector<layer_header*> play(const Bytes& token) {
        // Each token is stored under a fresh id, counting down from 19999, so no earlier script is
        // overwritten.
        stored_scripts::store_raw(scripts_.ref, --id_, token);
        int16_t recorded = -1;
        // The recorder has to be running before the token is played, and it is disposed of before
        // its bytes are read.
        script_session* recorder = scripts_.start_recorder(&recorded);
        EXPECT_NE(recorder, nullptr);
        EXPECT_TRUE(scripts_.play(id_));
        EXPECT_EQ(dispose_session(recorder), noErr);
        // The expected token is built from blend_settings as the play left them, not from the
        // token passed in, so the settings and the recording must agree. This also holds for
        // selections that cannot be blended: the command still plays and is recorded.
        EXPECT_EQ(scripts_.bytes_of(recorded), blend_token(static_cast<float>(blend_settings.perspective),
                                                           blend_settings.count, blend_settings.ramp_kind,
                                                           blend_settings.color_space, blend_settings.arc_length,
                                                           blend_settings.align_starts));
        return layers();
    }
    int16_t id_ = 20000; // counting down, clear of the ids the recorders take
    blend_settings_record kept_settings_{};
};

TEST_F(ShapeBlend, TheTextCompilesPrintsAndCompilesBackToTheSameToken) {
    // Each case gives the line typed, the token it must compile to and the text printed from that
    // token. The printed text differs from the line in the perspective's fixed five decimals and
    // in values that were held to a range.
    struct Case {
        std::string line;
        Bytes token;
        std::string printed;
    };
    const Case cases[] = {
        {"blend perspective 1 count 10 ramp_kind 1 color_space 1 arc_length 1 align_starts 1\n",
         blend_token(1.0f, 10, 1, 1, 1, 1),
         "blend perspective  1.00000 count 10 ramp_kind 1 color_space 1 arc_length 1 align_starts 1\n"},
        {"blend perspective 2.5 count 3 ramp_kind 4 color_space 3 arc_length 0 align_starts 0\n",
         blend_token(2.5f, 3, 4, 3, 0, 0),
         "blend perspective  2.50000 count 3 ramp_kind 4 color_space 3 arc_length 0 align_starts 0\n"},
        // Values past the text's ranges are held to their ends.
        {"blend perspective 0 count 0 ramp_kind 9 color_space 0 arc_length 5 align_starts -1\n",
         blend_token(0.01f, 1, 4, 1, 1, 0),
         "blend perspective  0.01000 count 1 ramp_kind 4 color_space 1 arc_length 1 align_starts 0\n"},
        {"blend perspective 1000 count 500 ramp_kind 1 color_space 9 arc_length 0 align_starts 1\n",
         blend_token(100.0f, 100, 1, 3, 0, 1),
         "blend perspective 100.00000 count 100 ramp_kind 1 color_space 3 arc_length 0 align_starts 1\n"},
    };
    for (const Case& c : cases)
        stored_scripts::expect_text_round_trip(c.line, c.token, c.printed);
    // Refused lines: the last value missing, a word too many, a perspective that is not a number,
    // and the names in another order. A negative result from compile means refused.
    for (const char* bad : {"blend perspective 1 count 10 ramp_kind 1 color_space 1 arc_length 1\n",
                            "blend perspective 1 count 10 ramp_kind 1 color_space 1 arc_length 1 align_starts 1 x\n",
                            "blend perspective nan count 10 ramp_kind 1 color_space 1 arc_length 1 align_starts 1\n",
                            "blend count 10 perspective 1 ramp_kind 1 color_space 1 arc_length 1 align_starts 1\n"}) {
        SCOPED_TRACE(bad);
        EXPECT_LT(scripts_.compile(bad), 0);
    }
}

// The script list's outline of an opened blend token: its six values, named, with their kinds, places
// and ranges.
TEST_F(ShapeBlend, AnOpenedTokenDescribesItsSixValues) {
    Bytes token = blend_token(2.0f, 5, 2, 3, 1, 0);
    // The opened mark lies in the high byte of the token's second word, which is byte 2 because
    // words are stored high byte first.
    token[2] |= uint8_t(token_row_opened >> 8);
    stored_scripts::store_raw(scripts_.ref, --id_, token);
    // The names come from the program's resources, as in the program.
    const int16_t saved = get_current_resource_file();
    const int16_t program_resources =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GT(program_resources, 0);
    // The rows are described while the program's resource file is still open, since the names are
    // read from it. The file is closed and the former current file set again before the checks, so
    // a failing check cannot leave it open.
    const std::vector<param_description> rows = stored_scripts::described_rows(id_);
    close_resource_file(program_resources);
    set_current_resource_file(saved);
    // One row for the command and six for its values. The count is asserted because the loop below
    // indexes the rows.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].kind, param_kind_command);
    struct Row {
        const char* name;
        int16_t kind;
        int32_t offset;
        int32_t low, high;
    };
    // The offsets are the byte places that blend_token writes to, counted from the command's row.
    // The perspective has zeros for its limits because a float range keeps them in low_real and
    // high_real, not in ref and ref2.
    const Row expected[] = {{"perspective", param_kind_float_range, 8, 0, 0},
                            {"count", param_kind_short_range, 12, 1, 100},
                            {"ramp_kind", param_kind_short_range, 14, 1, 4},
                            {"color_space", param_kind_short_range, 16, 1, 3},
                            {"arc_length", param_kind_short_range, 18, 0, 1},
                            {"align_starts", param_kind_short_range, 20, 0, 1}};
    for (size_t i = 0; i < 6; ++i) {
        SCOPED_TRACE(expected[i].name);
        const param_description& d = rows[i + 1];
        EXPECT_EQ(stored_scripts::described_name(d), expected[i].name);
        EXPECT_EQ(d.kind, expected[i].kind);
        EXPECT_EQ(d.position - rows[0].position, expected[i].offset);
        if (d.kind == param_kind_short_range) {
            EXPECT_EQ(d.ref, expected[i].low);
            EXPECT_EQ(d.ref2, expected[i].high);
        } else {
            EXPECT_DOUBLE_EQ(d.low_real, 0.01);
            EXPECT_DOUBLE_EQ(d.high_real, 100.0);
        }
    }
}

// A stored token may hold what no text gives: its values are held to the text's ranges before they are
// used (a perspective at or below 0 would take the logarithm of nothing), and one that is not a number is
// refused with nothing made.
TEST_F(ShapeBlend, APlayedTokenTakesTheRangesItsTextCanGive) {
    // These tokens are stored raw and skip the compiler, so the limits have to be applied when the
    // token is played. The recording must hold the limited values, not the stored ones.
    struct Case {
        const char* what;
        Bytes token;
        bool plays;
        Bytes recorded;
    };
    // The two switches differ from the text here: any value but 0 plays as 1, so an align_starts
    // of -2 is recorded as 1, while the text turns -1 into 0.
    const Case cases[] = {
        {"a negative perspective and counts past their ends", blend_token(-3.0f, 0, 9, 0, 7, -2), true,
         blend_token(0.01f, 1, 4, 1, 1, 1)},
        {"a zero perspective and a count past 100", blend_token(0.0f, 300, 0, 5, 0, 0), true,
         blend_token(0.01f, 100, 1, 3, 0, 0)},
        {"a perspective that is not a number", blend_token(std::nanf(""), 3, 1, 1, 0, 0), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shape_layer* a = rectangle(10, 10, 30, 30);
        shape_layer* b = rectangle(40, 40, 60, 60);
        a->selected = b->selected = 1;
        const size_t before = layers().size();
        stored_scripts::store_raw(scripts_.ref, --id_, c.token);
        int16_t recorded = -1;
        // The fixture's play() is not used because it expects every token to play. Here the result
        // is dropped and the recording and the layers are judged instead.
        script_session* recorder = scripts_.start_recorder(&recorded);
        ASSERT_NE(recorder, nullptr);
        (void)scripts_.play(id_);
        EXPECT_EQ(dispose_session(recorder), noErr);
        if (c.plays) {
            EXPECT_EQ(scripts_.bytes_of(recorded), c.recorded);
            EXPECT_EQ(layers().size(), before + 1) << "the blend is made";
        } else {
            EXPECT_EQ(layers().size(), before) << "nothing made";
        }
        // The shapes and groups of each case stay in the document, so they are deselected.
        // Otherwise the next case would blend them along with its own two.
        for (layer_header* l : layers()) l->selected = 0;
    }
}

// blend_ramp takes a position between 0 and 1 and gives a 16.16 fraction, where 65536 is the whole
// way. The first shape is at 0 and the second at 65536.
TEST_F(ShapeBlend, StepFractionsFollowThePerspectiveAndTheRamp) {
    struct Case {
        const char* what;
        double perspective;
        int16_t ramp, count;
        std::vector<Fixed> fractions;
    };
    // The numbers can be worked by hand. Perspective 2 at one half gives log 1.5 / log 2 =
    // 0.58496, or 38336. The S ramp at one quarter gives 3 × 0.0625 - 2 × 0.015625 = 0.15625, or
    // 10240, and at three quarters the rest of the whole, 55296. Ease in squares one half to 0.25,
    // or 16384, and ease out mirrors that to 0.75, or 49152.
    const Case cases[] = {
        {"one step halfway", 1.0, 1, 1, {32768}},
        {"perspective 2 moves the step on", 2.0, 1, 1, {38336}},
        {"the S ramp is symmetric", 1.0, 4, 3, {10240, 32768, 55296}},
        {"ease in", 1.0, 2, 1, {16384}},
        {"ease out", 1.0, 3, 1, {49152}},
        {"an unknown ramp stays at the start", 1.0, 7, 1, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        blend_settings.perspective = c.perspective;
        blend_settings.ramp_kind = c.ramp;
        // Dividing by count + 1 leaves out both ends, which are the selected shapes themselves:
        // three steps lie at 0.25, 0.5 and 0.75.
        for (int16_t i = 1; i <= c.count; ++i)
            EXPECT_EQ(blend_ramp(static_cast<double>(i) / (c.count + 1)), c.fractions[size_t(i - 1)]) << i;
    }
}

TEST_F(ShapeBlend, ColoursMixInRgbOrInHslWithTheHueRisingOrFalling) {
    blend_settings.color_space = 1;
    // Each channel is mixed by itself: half of 0xFF is 127.5 and rounds up to 0x80, half of 0x80
    // is 0x40 and half of 0x40 is 0x20.
    EXPECT_EQ(blend_color(0x00000000, 0x00FF8040, 0x8000), 0x00804020u);
    EXPECT_EQ(blend_color(0x00FF8040, 0x00000000, 0x8000), 0x00804020u) << "a falling channel rounds the same";
    EXPECT_EQ(blend_color(0x00102030, 0x00FFFFFF, 0), 0x00102030u);
    // Full opacity is 0xFFFF, but the whole in 16.16 is 0x10000, which would wrap to 0 in sixteen
    // bits. The mix has to stop at 0xFFFF.
    EXPECT_EQ(blend_opacity(0xFFFF, 0xFFFF, 0x8000), 0xFFFF) << "a sum reaching one is full";
    EXPECT_EQ(blend_opacity(0, 0x8000, 0x8000), 0x4000);
    blend_settings.color_space = 9;
    EXPECT_EQ(blend_color(0x00FF0000, 0x0000FF00, 0x8000), 0u) << "an unknown colour space gives black";
    // A hue of 250 toward a hue of 10, halfway: upward through 255 and 0, or downward through 130.
    const uint32_t a = hsl_to_rgb(250u << 24 | 0xFF0000 | 0x8000), b = hsl_to_rgb(10u << 24 | 0xFF0000 | 0x8000);
    // Hues go round a circle of 256. Rising from 250 to 10 is 16 steps, so halfway is 258, which
    // is 2; falling is 240 steps, so halfway is 250 - 120 = 130.
    struct Case {
        int16_t space;
        int expected_hue;
    };
    for (const Case c : {Case{2, 2}, Case{3, 130}}) {
        SCOPED_TRACE(c.space);
        blend_settings.color_space = c.space;
        const int hue = static_cast<int>(rgb_to_hsl(blend_color(a, b, 0x8000)) >> 24);
        // The distance is taken the shorter way round, so that a hue of 255 counts as 3 from 2 and
        // not 253. A difference of 2 is allowed because the colours pass through eight-bit RGB and
        // back.
        const int apart = std::abs(hue - c.expected_hue);
        EXPECT_LE(std::min(apart, 256 - apart), 2) << hue;
    }
}

// The point of a cubic at t, for the cut's check.
long double bezier(long double p0, long double p1, long double p2, long double p3, long double t) {
    const long double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
}

// A cut must leave the outline as it was: the new point lies on the old segment, the segment's end
// stays in place, and the closing copy still matches the first point.
TEST_F(ShapeBlend, SplittingASegmentKeepsItsCurveAndAddsOnePoint) {
    struct Case {
        const char* what;
        int16_t segment;
        Fixed t;
        bool curved;
    };
    // A rectangle has segments 0 to 3, and segment 3 runs from the last point back to point 0, so
    // it tests the cut where the indices wrap.
    const Case cases[] = {
        {"a straight side at its middle", 0, 0x8000, false},
        {"the closing side a quarter along", 3, 0x4000, false},
        {"a curve a third along", 1, 0x5555, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shape_layer* s = rectangle(10, 20, 50, 100);
        path_point* p = shape_points(s);
        if (c.curved) {
            // A segment's two control points are both kept in the point it starts from. Moving
            // them away from the side makes this one a true curve.
            p[c.segment].control1 = fx(120, 10);
            p[c.segment].control2 = fx(130, 80);
        }
        // The start point is copied by value because its control points are needed for the check
        // after the cut has changed them.
        const path_point before = p[c.segment];
        // With four points the end of segment 3 is (3 + 1) % 4 = 0, the first point.
        const FixedPoint end = shape_points(s)[(c.segment + 1) % 4].anchor;
        ASSERT_TRUE(split_shape_segment(s, c.segment, c.t));
        // The points are fetched again, since the shape now holds one more and the old pointer may
        // no longer be good.
        p = shape_points(s);
        ASSERT_EQ(s->point_count, 5);
        // The shape stores one point more than point_count, a copy of the first at the end, so
        // index 5 is valid with five points.
        EXPECT_EQ(p[5].anchor, p[0].anchor) << "the closing copy follows the first";
        EXPECT_EQ(p[c.segment + 1].flags, path_point_cubic);
        // A straight side is cut at t of its length, a curve at curve parameter t.
        const long double t = c.t / 65536.0L;
        const auto expected = [&](Fixed p0, Fixed p1, Fixed p2, Fixed p3) {
            return (c.curved ? bezier(p0, p1, p2, p3, t) : p0 + (p3 - p0) * t) / 65536.0L;
        };
        const FixedPoint n = p[c.segment + 1].anchor;
        EXPECT_NEAR(n.h / 65536.0L, expected(before.anchor.h, before.control1.h, before.control2.h, end.h), 0.01L);
        EXPECT_NEAR(n.v / 65536.0L, expected(before.anchor.v, before.control1.v, before.control2.v, end.v), 0.01L);
        // The second half ends where the old segment ended.
        EXPECT_EQ(p[(c.segment + 2) % 5].anchor, end);
        // Five points make segments 0 to 4, so 5 and -1 are the nearest indices outside. Both must
        // be refused without adding a point.
        EXPECT_FALSE(split_shape_segment(s, 5, 0x8000)) << "past the last segment";
        EXPECT_FALSE(split_shape_segment(s, -1, 0x8000));
        EXPECT_EQ(s->point_count, 5);
    }
}

TEST_F(ShapeBlend, PlayingPutsOneGroupOfStepsBetweenEachTwoShapesInOneUndoStep) {
    shape_layer* a = rectangle(10, 10, 30, 30);
    a->fill_color = 0x00000000;
    shape_layer* b = rectangle(50, 90, 90, 150);
    b->fill_color = 0x00FF8040;
    // The counter is set so that the group's name is known: the blend takes the next number, 7.
    doc_->shape_count = 6;
    select_all_shapes();
    const std::vector<layer_header*> after = play(blend_token(1.0f, 3, 1, 1, 0, 0));
    // The size is asserted before the layers are indexed. The group lies between the two shapes in
    // the document's order, not on top of them.
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], a);
    EXPECT_EQ(after[2], b);
    layer_header* group = after[1];
    ASSERT_EQ(group->kind, picture_kind_group);
    EXPECT_TRUE(group->selected);
    EXPECT_EQ(name_of(group), "Blend 7") << "named from the shape counter";
    const std::vector<shape_layer*> steps = steps_of(group);
    ASSERT_EQ(steps.size(), 3u);
    // The steps lie a quarter, a half and three quarters of the way from the one box to the other.
    EXPECT_EQ(box(steps[0]), "20 30 45 60");
    // At one half, the top is (10 + 50) / 2 = 30, the left (10 + 90) / 2 = 50, the bottom (30 +
    // 90) / 2 = 60 and the right (30 + 150) / 2 = 90.
    EXPECT_EQ(box(steps[1]), "30 50 60 90");
    EXPECT_EQ(box(steps[2]), "40 70 75 120");
    EXPECT_EQ(steps[1]->fill_color, 0x00804020u);
    EXPECT_EQ(shape_points(steps[1])[4].anchor, shape_points(steps[1])[0].anchor);
    EXPECT_GT(group->bounds.right, group->bounds.left) << "the group's bounds are made";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(layers(), (std::vector<layer_header*>{a, b})) << "one step takes the group away";
    ASSERT_TRUE(perform_redo());
    // Redo must bring back the very same group layer, as the pointer taken before the undo is
    // compared.
    EXPECT_EQ(layers(), (std::vector<layer_header*>{a, group, b})) << "and redo puts it back";
}

// The group's name format comes from a string list that may hold anything: only a text with exactly one
// whole-number conversion formats the counter, and the name keeps at most 31 characters.
TEST_F(ShapeBlend, TheGroupsNameFormatIsUsedOnlyWithOneNumberAndCutToTheNamesSize) {
    // The name is the expected result with the counter at 2, so the blend is number 3. A format
    // with %s or %n would read or write through an argument that is not there, and a second %d
    // would lack its number, so such texts give way to "Blend 3". The long text is cut after its
    // 31st character, before its number is reached.
    struct Case {
        const char* format;
        std::string name;
    };
    const Case cases[] = {
        {"Step %d", "Step 3"},
        {"Blend %s%n", "Blend 3"},
        {"%d %d", "Blend 3"},
        {"Between the two shapes, blend number %d", "Between the two shapes, blend n"},
    };
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/shape_blend_names.rsrc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const int16_t saved = get_current_resource_file();
        std::filesystem::remove(path);
        ASSERT_EQ(create_resource_file_path(path, four_cc("rsrc"), four_cc("RUVI")), noErr);
        // The opened file becomes the current one, so AddResource below puts the list there and
        // the blend finds it while the file is open.
        const int16_t ref = open_resource_file_path(path, fsRdWrPerm);
        ASSERT_NE(ref, -1);
        // A string list starts with its count as a word, here 0 7, and each string follows with a
        // length byte of its own. The group's format is the seventh string, and the first six only
        // fill the places before it.
        std::vector<uint8_t> list{0, 7};
        for (int n = 1; n <= 7; ++n) {
            const std::string text = n == 7 ? c.format : "Shape %d";
            list.push_back(static_cast<uint8_t>(text.size()));
            list.insert(list.end(), text.begin(), text.end());
        }
        Handle h = NewHandle(static_cast<int32_t>(list.size()));
        std::memcpy(*h, list.data(), list.size());
        // From here the resource file owns the handle, so the test does not dispose of it; closing
        // the file does.
        AddResource(h, four_cc("STR#"), 25, nullptr);
        shape_layer* a = rectangle(10, 10, 30, 30);
        shape_layer* b = rectangle(40, 40, 60, 60);
        a->selected = b->selected = 1;
        doc_->shape_count = 2;
        const size_t before = layers().size();
        const std::vector<layer_header*> after = play(blend_token(1.0f, 1, 1, 1, 0, 0));
        close_resource_file(ref);
        set_current_resource_file(saved);
        ASSERT_EQ(after.size(), before + 1);
        // Before the blend the second shape was at index before - 1. The group goes in just ahead
        // of it and takes that index.
        EXPECT_EQ(name_of(after[before - 1]), c.name);
        for (layer_header* l : after) l->selected = 0;
    }
}

TEST_F(ShapeBlend, ThreeShapesGiveTwoGroupsAndCutPathsTakeMatchingPoints) {
    shape_layer* a = rectangle(10, 10, 30, 30);
    shape_layer* b = rectangle(40, 40, 60, 60);
    shape_layer* c = rectangle(80, 80, 110, 140);
    ASSERT_TRUE(split_shape_segment(b, 0, 0x8000)); // five points beside four: cut to match
    select_all_shapes();
    // With arc_length on, shapes whose point counts differ can be blended, because copies of them
    // are cut until the counts match.
    const std::vector<layer_header*> after = play(blend_token(1.0f, 2, 1, 1, 1, 1));
    ASSERT_EQ(after.size(), 5u);
    EXPECT_EQ(after[0], a);
    EXPECT_EQ(after[2], b);
    EXPECT_EQ(after[4], c);
    for (layer_header* group : {after[1], after[3]}) {
        ASSERT_EQ(group->kind, picture_kind_group);
        const std::vector<shape_layer*> steps = steps_of(group);
        ASSERT_EQ(steps.size(), 2u);
        EXPECT_EQ(steps[0]->point_count, steps[1]->point_count);
        // Cutting only adds points, so a step has at least the five of the larger shape.
        EXPECT_GE(steps[0]->point_count, 5);
    }
    EXPECT_EQ(a->point_count, 4) << "the shapes blended are cut only in their copies";
    EXPECT_EQ(b->point_count, 5);
}

// Two groups of the same structure blend child by child: each step is a group of in-between shapes.
TEST_F(ShapeBlend, GroupsBlendChildByChild) {
    // Makes a selected group holding one 20 by 20 rectangle. The shape is taken out of the
    // document's list before it goes into the group's, since its node can be in only one list, and
    // the group's bounds are computed once the shape is inside.
    const auto grouped = [&](int16_t top, int16_t left) {
        shape_layer* s = rectangle(top, left, int16_t(top + 20), int16_t(left + 20));
        list_remove(as_node(s));
        picture* g = new_layer_group();
        EXPECT_NE(g, nullptr);
        list_insert_after(layer_children(g)->prev, as_node(static_cast<layer_header*>(s)));
        compute_group_bounds(g);
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(g)));
        g->selected = 1;
        return g;
    };
    picture* a = grouped(10, 10);
    picture* b = grouped(50, 90);
    a->selected = b->selected = 1;
    // State 0 means that the selection can be blended. The test of refused selections below shows
    // 1 for too few shapes and 2 for a pair that does not match.
    EXPECT_EQ(blend_menu_state(), 0);
    const std::vector<layer_header*> after = play(blend_token(1.0f, 1, 1, 1, 1, 0));
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0], a);
    EXPECT_EQ(after[2], b);
    const std::vector<shape_layer*> steps = steps_of(after[1]);
    ASSERT_EQ(steps.size(), 1u);
    // The step is itself a group, although steps_of gives it as a shape_layer, so only its kind,
    // bounds and children are used.
    ASSERT_EQ(steps[0]->kind, picture_kind_group);
    const std::vector<shape_layer*> inside = steps_of(steps[0]);
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(inside[0]->kind, picture_kind_shape);
    // The shapes lie at 10 10 30 30 and 50 90 70 110, and the mean of each side gives 30 50 50 70.
    EXPECT_EQ(box(inside[0]), "30 50 50 70") << "halfway between the two groups' shapes";
    EXPECT_EQ(box(steps[0]), "30 50 50 70") << "the step group's bounds follow its shape";
}

TEST_F(ShapeBlend, SelectionsThatCannotBeBlendedChangeNothing) {
    // state is what blend_menu_state must report once arrange has spoiled a pair that could
    // otherwise be blended.
    struct Case {
        const char* what;
        int16_t arc_length;
        int16_t state;
        void (*arrange)(shape_layer* a, shape_layer* b);
    };
    // Differing point counts are refused only while arc_length is off, since the cuts would even
    // them out. An open path beside a closed one is refused even with the cuts on.
    const Case cases[] = {
        {"one shape selected", 0, 1, [](shape_layer*, shape_layer* b) { b->selected = 0; }},
        {"point counts apart without the cuts", 0, 2,
         [](shape_layer*, shape_layer* b) { ASSERT_TRUE(split_shape_segment(b, 1, 0x8000)); }},
        {"an open path beside a closed one", 1, 2, [](shape_layer*, shape_layer* b) { b->flags |= shape_flag_open; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shape_layer* a = rectangle(10, 10, 30, 30);
        shape_layer* b = rectangle(40, 40, 60, 60);
        a->selected = b->selected = 1;
        c.arrange(a, b);
        // blend_menu_state takes its answer from the current settings, so arc_length must be set
        // before it is asked; the token played later sets it again.
        blend_settings.arc_length = static_cast<uint8_t>(c.arc_length);
        EXPECT_EQ(blend_menu_state(), c.state);
        const std::vector<layer_header*> before = layers();
        // The newest undo record is compared by its pointer, which shows that no step was added by
        // the play.
        undo_record* newest = newest_undo_record();
        play(blend_token(1.0f, 4, 1, 1, c.arc_length, 0));
        EXPECT_EQ(layers(), before);
        EXPECT_EQ(newest_undo_record(), newest) << "no undo step";
        // Only the second case, with state 2 and no cuts, split b beforehand and so has five
        // points. The others must still have four.
        EXPECT_EQ(b->point_count, c.arc_length == 0 && c.state == 2 ? 5 : 4);
        for (layer_header* l : before) l->selected = 0;
    }
}

TEST_F(ShapeBlend, AStrokeGrowsFromNothingAndTheShapesBlendedStayAsTheyWere) {
    shape_layer* a = rectangle(10, 10, 30, 30);
    shape_layer* b = rectangle(40, 40, 60, 60);
    a->flags |= shape_flag_stroked;
    a->stroke_width = 4 << 16;
    a->stroke_color = 0x00123456;
    // The second shape keeps a width of 9 but has its stroke and fill switched off. The blend must
    // take that stroke as 0 wide, or the step would come out at 6.5 and not 2.
    b->flags &= ~(shape_flag_stroked | shape_flag_filled);
    b->stroke_width = 9 << 16;
    select_all_shapes();
    // The structs are copied by value, so the checks below compare against the state before the
    // first blend, in both rounds.
    const shape_layer a_before = *a, b_before = *b;
    // Both ways are tried because arc_length blends cut copies, and neither way may write the
    // faded stroke or fill back into the selected shapes.
    for (int16_t arc : {0, 1}) {
        SCOPED_TRACE(arc);
        select_all_shapes();
        const std::vector<layer_header*> after = play(blend_token(1.0f, 1, 1, 1, arc, 0));
        ASSERT_EQ(after.size(), 3u);
        const shape_layer* step = steps_of(after[1]).at(0);
        EXPECT_EQ(step->stroke_width, 2 << 16) << "halfway from 4 toward 0";
        // The colour comes whole from the one shape that has a stroke, not mixed with the unused
        // colour of the other.
        EXPECT_EQ(step->stroke_color, 0x00123456u);
        EXPECT_NEAR(step->fill_opacity, 0x8000, 1) << "the missing fill fades out";
        for (const auto& [now, was] : {std::pair{a, &a_before}, std::pair{b, &b_before}}) {
            EXPECT_EQ(now->flags, was->flags);
            EXPECT_EQ(now->stroke_width, was->stroke_width);
            EXPECT_EQ(now->stroke_color, was->stroke_color);
            EXPECT_EQ(now->fill_opacity, was->fill_opacity);
        }
        // Undo takes the group away, so the second round again starts from two layers and must end
        // with three.
        ASSERT_TRUE(perform_undo(false));
    }
}

TEST_F(ShapeBlend, PathsWithoutLengthAreCutByEqualSteps) {
    shape_layer* a = rectangle(10, 10, 30, 30);
    shape_layer* b = rectangle(40, 40, 60, 60);
    ASSERT_TRUE(split_shape_segment(b, 2, 0x8000));
    // The loop runs to point_count inclusive so that the closing copy moves too. A copy left
    // behind would give the path a length.
    for (int i = 0; i <= a->point_count; ++i) {
        path_point& p = shape_points(a)[i];
        p.anchor = p.control1 = p.control2 = fx(20, 20);
    }
    // With a total length of 0, places along the path cannot be given as fractions of it, as that
    // would divide by zero. The cuts must still end with equal point counts.
    EXPECT_EQ(shape_arc_length(a), 0.0);
    equalise_arc_lengths(a, b);
    EXPECT_EQ(a->point_count, b->point_count);
}

TEST_F(ShapeBlend, AlignedStartsAndEqualisedLengths) {
    // A closed rectangle's lowest edge is horizontal: it starts at that edge's middle.
    shape_layer* s = rectangle(10, 20, 50, 100);
    // The lowest edge runs from 20 to 100 at a height of 50, so the start moves to (20 + 100) / 2
    // = 60 across and 50 down. That point is new, which makes five, and the closing copy at index
    // 5 must move with it.
    align_shape_start(s);
    ASSERT_EQ(s->point_count, 5);
    EXPECT_EQ(shape_points(s)[0].anchor, fx(60, 50));
    EXPECT_EQ(shape_points(s)[5].anchor, fx(60, 50));
    // Two shapes whose corners already lie at the same fractions of their lengths are not cut.
    shape_layer* a = rectangle(10, 10, 30, 30);
    // A square of 20 and one of 40 both have their corners at 0, 1/4, 1/2 and 3/4 of their
    // lengths, so cutting either would only add needless points.
    shape_layer* b = rectangle(40, 40, 80, 80);
    equalise_arc_lengths(a, b);
    EXPECT_EQ(a->point_count, 4);
    EXPECT_EQ(b->point_count, 4);
}

} // namespace shape_blend_test
