// The curve a text is laid along: its default arch, rotation, movement, and the byte form text layers
// store it in (read back as written, refused when the bytes end early).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "Shapes/text_path_curve.h"

namespace {

uint32_t be32(const uint8_t* p) {
    // Each byte is widened to 32 bits before its shift; a plain uint8_t would promote to int,
    // where shifting a high byte by 24 can reach the sign bit.
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

float bef(const uint8_t* p) {
    const uint32_t v = be32(p);
    float f;
    // Copies the bit pattern; a cast from v would convert the integer's value instead.
    std::memcpy(&f, &v, 4);
    return f;
}

std::vector<uint8_t> written(const DTCurveTransformation& c) {
    // The buffer is exactly the announced size. write_curve moves the cursor past what it wrote,
    // so the check below catches a size and a writer that disagree.
    std::vector<uint8_t> out(static_cast<size_t>(c.curve_stream_size()));
    uint8_t* cursor = out.data();
    c.write_curve(cursor);
    EXPECT_EQ(cursor, out.data() + out.size());
    return out;
}

TEST(TextPathCurve, DefaultArchIsWrittenBigEndian) {
    DTCurveTransformation c;
    EXPECT_EQ(c.curve_mode, 0);
    EXPECT_EQ(c.selected_anchor, -1);
    EXPECT_EQ(c.baseline_cos, 1.0f);
    // A 12-byte head (segment count, rotation, start fraction) and 28 bytes for the one segment:
    // six floats for its two controls and end, then its kind.
    ASSERT_EQ(c.curve_stream_size(), 40);
    const std::vector<uint8_t> bytes = written(c);
    EXPECT_EQ(be32(&bytes[0]), 1u);
    EXPECT_EQ(bef(&bytes[4]), 0.0f);
    EXPECT_EQ(bef(&bytes[8]), 0.0f);
    const float points[] = {70.0f, -70.0f, 130.0f, -70.0f, 200.0f, 0.0f};
    // The points begin at byte 12, x before y; for example i = 4 reads byte 28, the end's x of
    // 200.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(bef(&bytes[12 + 4 * i]), points[i]) << i;
    EXPECT_EQ(be32(&bytes[36]), 0u);
}

TEST(TextPathCurve, ReadingGivesTheWrittenCurveAtTheOrigin) {
    DTCurveTransformation a;
    a.set_start_fraction(0.5f);
    // Appended to the template only. The rotation that follows rebuilds the working curve with
    // both segments, and the move comes last because a rebuild puts the curve back at the
    // template's origin.
    a.template_curve.segments.array_append({{210.0f, 10.0f}, {220.0f, 20.0f}, {230.0f, 0.0f}, 0, 1});
    a.rotate_curve_by(0.25);
    a.move_curve_to({15.0f, -4.0f});
    const std::vector<uint8_t> bytes = written(a);

    DTCurveTransformation b;
    const uint8_t* cursor = bytes.data();
    // The last argument says whether the floats are in the machine's own order; false reads them
    // big-endian, as write_curve stores them.
    ASSERT_TRUE(b.read_curve(cursor, bytes.data() + bytes.size(), false));
    EXPECT_EQ(cursor, bytes.data() + bytes.size());
    EXPECT_EQ(b.rotation, a.rotation);
    EXPECT_EQ(b.start_fraction, 0.5f);
    ASSERT_EQ(b.working_curve.segments.count, 2u);
    // The place is not restored by reading: whoever reads a curve has to move it to its start
    // afterwards.
    EXPECT_EQ(b.curve_start_point().x, 0.0f);
    EXPECT_EQ(b.curve_start_point().y, 0.0f);
    // The working curve comes back as written, moved so that it starts at (0, 0).
    for (size_t i = 0; i < 2; ++i) {
        const curve_segment& w = a.working_curve.segments[i];
        const curve_segment& r = b.working_curve.segments[i];
        // a was moved by (15, -4), so taking that off means x - 15 and y + 4.
        EXPECT_NEAR(r.end.x, w.end.x - 15.0f, 1e-3f) << i;
        EXPECT_NEAR(r.end.y, w.end.y + 4.0f, 1e-3f) << i;
        EXPECT_EQ(r.kind, w.kind);
    }
}

TEST(TextPathCurve, ShortOrLyingBytesAreRefusedAndChangeNothing) {
    DTCurveTransformation a;
    std::vector<uint8_t> bytes = written(a);
    DTCurveTransformation b;
    // Gives b a rotation that differs from the 0 in the bytes, so a partial read would show.
    b.rotate_curve_by(1.0);
    // The cuts are no bytes at all, one byte short of the 12-byte head, and one byte short of the
    // whole 40.
    for (size_t cut : {size_t{0}, size_t{11}, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        const uint8_t* cursor = bytes.data();
        EXPECT_FALSE(b.read_curve(cursor, bytes.data() + cut, false));
        // On refusal the cursor stays at the beginning, so the caller's position in the stream is
        // unchanged.
        EXPECT_EQ(cursor, bytes.data());
        EXPECT_EQ(b.rotation, 1.0f);
        EXPECT_EQ(b.template_curve.segments.count, 1u);
    }
    // A count far beyond the bytes present is refused before anything is allocated for it.
    bytes[0] = 0x7F;
    // The count now reads as 0x7F000001, over two billion segments, while only 40 bytes are there.
    const uint8_t* cursor = bytes.data();
    EXPECT_FALSE(b.read_curve(cursor, bytes.data() + bytes.size(), false));
}

TEST(TextPathCurve, NativeFloatsAreReadInThisMachinesOrder) {
    // All zero except what is set below: the big-endian count of 1 in byte 3, the rotation at 4,
    // the end's x at 28 (12 + 4 floats of 4 bytes) and the kind in byte 39.
    std::vector<uint8_t> bytes(40, 0);
    bytes[3] = 1;
    const float rotation = 0.5f, end_x = 9.0f;
    std::memcpy(&bytes[4], &rotation, 4);
    std::memcpy(&bytes[28], &end_x, 4);
    bytes[39] = 2; // the kind stays big-endian
    DTCurveTransformation c;
    const uint8_t* cursor = bytes.data();
    ASSERT_TRUE(c.read_curve(cursor, bytes.data() + bytes.size(), true));
    EXPECT_EQ(c.rotation, 0.5f);
    EXPECT_EQ(c.template_curve.segments[0].end.x, 9.0f);
    EXPECT_EQ(c.template_curve.segments[0].kind, 2);
}

TEST(TextPathCurve, RotationWrapsAndUnchangedRotationsRebuildNothing) {
    DTCurveTransformation c;
    // The result tells whether the rotation changed, so turning by 0 or resetting an unturned
    // curve answers false.
    EXPECT_FALSE(c.rotate_curve_by(0.0));
    EXPECT_FALSE(c.reset_rotation());
    EXPECT_TRUE(c.rotate_curve_by(-0.5));
    // The angle is kept from 0 up to a full turn: -0.5 + 6.2832 = 5.7832.
    EXPECT_NEAR(c.rotation, 5.7832f, 1e-4f);
    // Turned about the start: the end of the arch moves off the x axis.
    EXPECT_GT(std::fabs(c.working_curve.segments[0].end.y), 1.0f);
    EXPECT_TRUE(c.reset_rotation());
    // Exact equality holds because the curve is built again from the unturned template; turning
    // the points back could leave a rounding remainder.
    EXPECT_EQ(c.working_curve.segments[0].end.y, 0.0f);
}

TEST(TextPathCurve, AlignmentAndModesMapPoints) {
    DTCurveTransformation c;
    c.set_curve_alignment(2);
    EXPECT_EQ(c.start_fraction, 1.0f);
    // An alignment outside the known ones is ignored, and the fraction of 1 from the call before
    // stays.
    c.set_curve_alignment(7);
    EXPECT_EQ(c.start_fraction, 1.0f);
    c.set_curve_alignment(1);
    EXPECT_EQ(c.start_fraction, 0.5f);
    EXPECT_FALSE(c.set_curve_mode(0));
    c.move_curve_to({3.0f, 4.0f});
    float_point out;
    // In mode 0 the start fraction of 0.5 plays no part; the point only moves by the curve's
    // start: (1, 2) + (3, 4) = (4, 6).
    c.map_point({1.0f, 2.0f}, out, {0.0f, 0.0f});
    EXPECT_EQ(out.x, 4.0f);
    EXPECT_EQ(out.y, 6.0f);
}

TEST(TextPathCurve, CopiesTakeTheOthersShapeAndPlace) {
    DTCurveTransformation a, b;
    a.template_curve.segments.array_append({{1.0f, 1.0f}, {2.0f, 2.0f}, {3.0f, 3.0f}, 0, 1});
    // Besides turning a, this rebuilds its working curve, which takes in the segment just appended
    // to the template.
    a.rotate_curve_by(0.3);
    a.move_curve_to({50.0f, 60.0f});
    a.set_curve_mode(2);
    EXPECT_TRUE(b.copy_curve_from(a));
    EXPECT_EQ(b.rotation, a.rotation);
    EXPECT_EQ(b.curve_mode, 2);
    ASSERT_EQ(b.working_curve.segments.count, 2u);
    EXPECT_EQ(b.curve_start_point().x, 50.0f);
    EXPECT_NEAR(b.working_curve.segments[1].end.x, a.working_curve.segments[1].end.x, 1e-4f);
}

// A curve of three segments: anchors 0 (the start) to 3, with corners at the interior anchors.
void three_segments(DTCurveTransformation& c) {
    // Both curves are filled by hand with the same points, which is the state of an unturned,
    // unmoved curve. Filling only one would leave template and working curve out of step.
    for (cubic_curve* curve : {&c.template_curve, &c.working_curve}) {
        curve->start = {0, 0};
        curve->segments.array_remove_range(0, curve->segments.count);
        // The controls about anchor 1, (20, -5) and (40, 10), are not in line with (30, 0), so
        // making that anchor smooth has a visible effect.
        curve->segments.array_append({{10, -10}, {20, -5}, {30, 0}, 0, 2});
        curve->segments.array_append({{40, 10}, {50, 10}, {60, 0}, 0, 2});
        curve->segments.array_append({{70, -10}, {80, -10}, {90, 0}, 0, 2});
    }
}

TEST(TextPathCurve, AnchorsAreSelectedAndTheirKindsAnswered) {
    DTCurveTransformation c;
    EXPECT_EQ(c.selected_anchor_kind(), 0);
    EXPECT_FALSE(c.select_anchor(2)); // the default arch has anchors 0 and 1
    EXPECT_TRUE(c.select_anchor(1));
    // Selecting the anchor that is already selected changes nothing and answers false, just as an
    // index out of range does.
    EXPECT_FALSE(c.select_anchor(1));
    EXPECT_EQ(c.selected_anchor_kind(), 0); // the arch's end keeps kind 0
    EXPECT_TRUE(c.select_anchor(0));
    // The start ends no segment and so has no stored kind; it is answered as 1.
    EXPECT_EQ(c.selected_anchor_kind(), 1);
    EXPECT_TRUE(c.select_anchor(-1));
    EXPECT_EQ(c.selected_anchor, -1);
    // Only an interior anchor changes its kind.
    three_segments(c);
    struct row {
        int32_t anchor, kind;
        bool changed;
    };
    // The rows share one curve, so their order matters. Anchors 0 and 3 are the ends and refuse,
    // anchor 1 refuses the kind 2 it already has, and only then is it changed to 1.
    for (const row& r : {row{0, 1, false}, row{3, 1, false}, row{1, 2, false}, row{1, 1, true}, row{2, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "anchor " << r.anchor << " kind " << r.kind);
        c.select_anchor(r.anchor);
        EXPECT_EQ(c.set_anchor_kind(r.kind), r.changed);
        if (r.changed) {
            EXPECT_EQ(c.selected_anchor_kind(), r.kind);
        }
    }
}

TEST(TextPathCurve, ASmoothAnchorLinesItsControlsUpThroughIt) {
    DTCurveTransformation c;
    three_segments(c);
    c.select_anchor(1);
    ASSERT_TRUE(c.set_anchor_kind(1));
    // Anchor (30, 0), incoming control (20, -5), outgoing (40, 10): along (20, 15) / 25, each keeping its
    // distance.
    const curve_segment &in = c.working_curve.segments[0], &out = c.working_curve.segments[1];
    // The direction (0.8, 0.6) runs from the incoming control to the outgoing one. With distances
    // of about 11.18 and 14.14, the controls land near (21.06, -6.71) and (41.31, 8.49).
    const float li = std::hypot(10.0f, 5.0f), lo = std::hypot(10.0f, 10.0f);
    EXPECT_NEAR(out.control1.x, 30 + lo * 0.8f, 1e-4f);
    EXPECT_NEAR(out.control1.y, lo * 0.6f, 1e-4f);
    EXPECT_NEAR(in.control2.x, 30 - li * 0.8f, 1e-4f);
    EXPECT_NEAR(in.control2.y, -li * 0.6f, 1e-4f);
    // The template (unturned, unmoved) holds the same points.
    EXPECT_NEAR(c.template_curve.segments[1].control1.x, out.control1.x, 1e-4f);
    EXPECT_EQ(c.template_curve.segments[0].kind, 1);
}

TEST(TextPathCurve, ATurnedAndMovedCurveKeepsItsTemplateInStep) {
    DTCurveTransformation c;
    three_segments(c);
    ASSERT_TRUE(c.rotate_curve_by(0.5));
    c.move_curve_to({100, 50});
    c.select_anchor(2);
    ASSERT_TRUE(c.set_anchor_kind(1));
    // Building the working curve again from the template gives the moved controls back.
    const curve_segment out = c.working_curve.segments[2], in = c.working_curve.segments[1];
    c.rebuild_from_template();
    c.move_curve_to({100, 50});
    EXPECT_NEAR(c.working_curve.segments[2].control1.x, out.control1.x, 1e-3f);
    EXPECT_NEAR(c.working_curve.segments[2].control1.y, out.control1.y, 1e-3f);
    EXPECT_NEAR(c.working_curve.segments[1].control2.x, in.control2.x, 1e-3f);
    EXPECT_NEAR(c.working_curve.segments[1].control2.y, in.control2.y, 1e-3f);
}

TEST(TextPathCurve, DeletingAnAnchorJoinsItsNeighbours) {
    struct row {
        int32_t anchor;
        bool deleted;
        float start_x;         // of the curve after
        std::vector<float> ends; // x of each segment's end after
    };
    // Deleting the start makes the next anchor, x = 30, the new start; deleting the end drops the
    // last segment. An index below 0 or past the last anchor is refused and leaves the curve as it
    // was.
    const row rows[] = {
        {-1, false, 0, {30, 60, 90}}, {4, false, 0, {30, 60, 90}}, {0, true, 30, {60, 90}},
        {1, true, 0, {60, 90}},       {3, true, 0, {30, 60}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.anchor);
        DTCurveTransformation c;
        three_segments(c);
        // The anchor about to be deleted is selected first, so the check below can show that
        // deleting clears the selection.
        c.select_anchor(r.anchor >= 0 && r.anchor <= 3 ? r.anchor : -1);
        EXPECT_EQ(c.delete_anchor(r.anchor), r.deleted);
        if (r.deleted) {
            EXPECT_EQ(c.selected_anchor, -1);
        }
        EXPECT_EQ(c.working_curve.start.x, r.start_x);
        ASSERT_EQ(c.working_curve.segments.count, r.ends.size());
        ASSERT_EQ(c.template_curve.segments.count, r.ends.size());
        for (uint32_t i = 0; i < r.ends.size(); ++i)
            EXPECT_EQ(c.working_curve.segments[i].end.x, r.ends[i]);
    }
    // Joining across anchor 1 keeps segment 0's outgoing control; deleting the end makes the new end smooth.
    DTCurveTransformation c;
    three_segments(c);
    ASSERT_TRUE(c.delete_anchor(1));
    EXPECT_EQ(c.working_curve.segments[0].control1.x, 10.0f);
    // The joined segment takes its second control and its end from the old segment 1.
    EXPECT_EQ(c.working_curve.segments[0].control2.x, 50.0f);
    // After the first deletion the anchors are 0 to 2, so 2 is now the end. The segments began
    // with kind 2, so the 1 below is set by this call.
    ASSERT_TRUE(c.delete_anchor(2));
    EXPECT_EQ(c.working_curve.segments[0].kind, 1);
}

} // namespace
