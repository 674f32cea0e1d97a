// The curve a text is laid along, as a person edits it: text points mapped along its polyline in both
// curve modes, its handles (anchors, and the controls of the selected anchor), presses that split or
// extend it, dragged handles, and the drawing of the curve with its handles and the area that takes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "Base/long_rect.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "Shapes/overlay_line_painter.h"
#include "Shapes/text_path_curve.h"

namespace {

// A straight curve from (0, 0) to (30, 0), its controls on the line.
void straight_curve(DTCurveTransformation& c) {
    c.template_curve.start = {0, 0};
    // A new curve already holds the default arch's one segment, so it is emptied first; otherwise
    // the straight segment would become a second one after the arch.
    c.template_curve.segments.array_remove_range(0, c.template_curve.segments.count);
    c.template_curve.segments.array_append({{10, 0}, {20, 0}, {30, 0}, 0, 1});
    // Only the template was edited above. The working curve, polyline and handles still show the
    // arch until this rebuild.
    c.rebuild_from_template();
}

// A plain copy of a handle, so that expected lists can be written as literals of id, h, v. Note
// that h comes first here, while Point takes v first.
struct handle_at {
    int32_t id;
    int16_t h, v;
};

std::vector<handle_at> handles_of(const DTCurveTransformation& c) {
    std::vector<handle_at> out;
    for (uint32_t i = 0; i < c.handles.count; ++i)
        out.push_back({c.handles[i].id, c.handles[i].point.h, c.handles[i].point.v});
    return out;
}

bool same_handles(const std::vector<handle_at>& a, const std::vector<handle_at>& b) {
    // Checked first so that the loop can index both lists by a's size. The order of the handles
    // counts as well as their values.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].id != b[i].id || a[i].h != b[i].h || a[i].v != b[i].v) return false;
    return true;
}

// The curve's point at t of segment s, worked out directly.
float_point bezier_at(const DTCurveTransformation& c, uint32_t s, float t) {
    const curve_segment& g = c.working_curve.segments[s];
    // A segment does not store where it begins: that is the end of the segment before it, or the
    // curve's start for segment 0.
    const float_point p0 = s == 0 ? c.working_curve.start : c.working_curve.segments[s - 1].end;
    const float u = 1 - t;
    const auto mix = [&](float a, float b1, float b2, float d) {
        // The cubic Bezier weights, used for x and y alike. At t = 0.5 they are 1/8, 3/8, 3/8 and
        // 1/8, so the default arch gives x = 26.25 + 48.75 + 25 = 100 and y = 2 * 3/8 * -70 =
        // -52.5.
        return u * u * u * a + 3 * u * u * t * b1 + 3 * u * t * t * b2 + t * t * t * d;
    };
    return {mix(p0.x, g.control1.x, g.control2.x, g.end.x), mix(p0.y, g.control1.y, g.control2.y, g.end.y)};
}

TEST(TextPathCurveEditing, TextPointsMapAlongTheCurveInEachMode) {
    struct row {
        const char* name;
        int32_t mode;
        float fraction;
        float_point in, reference, expected;
        bool without_polyline;
    };
    // The lengths run from 1 to 31 here, so text x 15 lands at 14. With fraction 0.5 the text
    // begins at 0.5 * 31 = 15.5, which is x = 14.5. In the row with a reference, 10 maps to 9 and
    // the point's own offset of -7 gives 2.
    const row rows[] = {
        // Position 0 lies one unit before the start: the first length is 1.0.
        {"turned, at the start", 2, 0.0f, {0, 0}, {0, 0}, {-1, 0}, false},
        {"upright, offset above", 1, 0.0f, {15, -10}, {0, 0}, {14, -10}, false},
        {"turned, the offset from the reference kept", 2, 0.0f, {3, -5}, {10, 0}, {2, -5}, false},
        {"upright, centred", 1, 0.5f, {0, 0}, {0, 0}, {14.5f, 0}, false},
        {"upright, past the end along the end tangent", 1, 0.0f, {41, 2}, {0, 0}, {40, 2}, false},
        {"straight text only moves by the start", 0, 0.0f, {15, -10}, {0, 0}, {115, 40}, false},
        {"a curve without a polyline maps as straight text", 1, 0.0f, {15, -10}, {0, 0}, {115, 40}, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        DTCurveTransformation c;
        straight_curve(c);
        c.set_curve_mode(r.mode);
        c.set_start_fraction(r.fraction);
        // The rows that map as straight text need a start away from the origin to show that it is
        // added: (15, -10) + (100, 50) = (115, 40).
        if (r.mode == 0 || r.without_polyline) c.move_curve_to({100, 50});
        if (r.without_polyline) {
            // The pointer is nulled after the destroy, so that map_point meets a curve with no
            // polyline and not a pointer to a destroyed one.
            destroy_curve_polyline(c.polyline, 1);
            c.polyline = nullptr;
        }
        float_point out{};
        c.map_point(r.in, out, r.reference);
        EXPECT_NEAR(out.x, r.expected.x, 1e-4f);
        EXPECT_NEAR(out.y, r.expected.y, 1e-4f);
    }
    // Along the default arch, turned text stands on the curve with its baseline along the tangent.
    DTCurveTransformation arch;
    arch.set_curve_mode(2);
    float_point top{};
    // Half the curve's length, past the first length of 1.
    const float half = (arch.polyline->lengths[arch.polyline->lengths.count - 1] + 1) / 2;
    arch.map_point({half, 0}, top, {half, 0});
    // The arch is symmetric, so half its length is also t = 0.5, the point (100, -52.5). The
    // tolerance leaves room for the polyline, which only approximates the curve.
    EXPECT_NEAR(top.x, 100.0f, 0.5f);
    EXPECT_NEAR(top.y, -52.5f, 0.5f);
    // Turned text's offsets turn with the curve: at the top of the arch its tangent is level, lower down
    // on the rising side it leans.
    float_point above{};
    // The reference has the same y as the point, yet the full 10 units of offset remain: y is
    // measured from the baseline and not from the reference.
    arch.map_point({half, -10}, above, {half, -10});
    EXPECT_NEAR(above.x, top.x, 0.5f);
    EXPECT_NEAR(above.y, top.y - 10, 0.5f);
    float_point early{}, beside{};
    arch.map_point({20, 0}, early, {20, 0});
    // Both points use the reference 20 and so share one tangent; this one lies 5 units further
    // along it. As y grows downward, a rise shows as a smaller y.
    arch.map_point({25, 0}, beside, {20, 0});
    EXPECT_LT(beside.y, early.y - 1.0f) << "the glyph's own offset rises with the curve";
}

TEST(TextPathCurveEditing, HandlesFollowTheAnchorsAndTheSelection) {
    DTCurveTransformation c;
    // With n segments, ids 0 to n are the anchors, n + 1 is the selected anchor's incoming control
    // and n + 2 its outgoing one. The arch has n = 1, so the controls are handles 2 and 3.
    EXPECT_TRUE(same_handles(handles_of(c), {{0, 0, 0}, {1, 200, 0}}));
    ASSERT_TRUE(c.select_anchor(1));
    // The last anchor has no segment after it, so only its incoming control appears; the start,
    // selected next, has only an outgoing one.
    EXPECT_TRUE(same_handles(handles_of(c), {{0, 0, 0}, {1, 200, 0}, {2, 130, -70}}));
    ASSERT_TRUE(c.select_anchor(0));
    EXPECT_TRUE(same_handles(handles_of(c), {{0, 0, 0}, {1, 200, 0}, {3, 70, -70}}));
    EXPECT_FALSE(c.select_anchor(2));
    // Point takes v before h, so this press is at h 66, v -65, which is 4 and 5 units from handle
    // 3 at (70, -70). It also shows that the refused selection above left anchor 0 selected.
    EXPECT_EQ(c.hit_test(Point{-65, 66}), 3);
    // Moved, turned or copied, the handles stay on the working curve, whole units truncated toward zero.
    c.move_curve_to({10.7f, 20.9f});
    // The control's v is -70 + 20.9 = -49.1, stored as -49; rounding down would give -50.
    EXPECT_TRUE(same_handles(handles_of(c), {{0, 10, 20}, {1, 210, 20}, {3, 80, -49}}));
    DTCurveTransformation copy;
    ASSERT_TRUE(copy.copy_curve_from(c));
    EXPECT_TRUE(same_handles(handles_of(copy), handles_of(c)));
    ASSERT_TRUE(c.select_anchor(-1));
    EXPECT_TRUE(same_handles(handles_of(c), {{0, 10, 20}, {1, 210, 20}}));
}

TEST(TextPathCurveEditing, APressSplitsTheCurveNearItAndExtendsItElsewhere) {
    {
        SCOPED_TRACE("extended");
        DTCurveTransformation c;
        // The press is at h 400, v 300, far from the curve, so a segment is appended and the index
        // of its end anchor is returned.
        ASSERT_EQ(c.add_curve_point(Point{300, 400}), 2);
        ASSERT_EQ(c.working_curve.segments.count, 2u);
        ASSERT_EQ(c.template_curve.segments.count, 2u);
        const curve_segment& s = c.working_curve.segments[1];
        // The new first control mirrors the old last one through the old end: (200, 0) + (70, 70)
        // = (270, 70). The second lies midway between that and the new end: ((270 + 400) / 2, (70
        // + 300) / 2) = (335, 185).
        EXPECT_FLOAT_EQ(s.control1.x, 270);
        EXPECT_FLOAT_EQ(s.control1.y, 70);
        EXPECT_FLOAT_EQ(s.control2.x, 335);
        EXPECT_FLOAT_EQ(s.control2.y, 185);
        EXPECT_FLOAT_EQ(s.end.x, 400);
        EXPECT_FLOAT_EQ(s.end.y, 300);
        EXPECT_EQ(s.kind, 1);
        EXPECT_EQ(c.handles.count, 3u);
    }
    {
        SCOPED_TRACE("split");
        DTCurveTransformation c;
        // Sampled before the press, because the split rewrites segment 0. Halving near t = 0.5
        // puts the old 0.25 at the middle of the first half and the old 0.75 at the middle of the
        // second.
        const std::vector<float_point> before{bezier_at(c, 0, 0.25f), bezier_at(c, 0, 0.5f), bezier_at(c, 0, 0.75f)};
        ASSERT_EQ(c.add_curve_point(Point{-52, 100}), 1);
        ASSERT_EQ(c.working_curve.segments.count, 2u);
        const float_point m = c.working_curve.segments[0].end;
        // The arch is level at its top, so a split slightly off t = 0.5 shifts x far more than y;
        // hence the wider tolerance for x.
        EXPECT_NEAR(m.x, 100.0f, 1.5f);
        EXPECT_NEAR(m.y, -52.5f, 0.5f);
        // The halves lie on the old curve.
        EXPECT_NEAR(bezier_at(c, 0, 0.5f).x, before[0].x, 1.0f);
        EXPECT_NEAR(bezier_at(c, 0, 0.5f).y, before[0].y, 0.5f);
        EXPECT_NEAR(bezier_at(c, 1, 0.5f).x, before[2].x, 1.0f);
        EXPECT_NEAR(bezier_at(c, 1, 0.5f).y, before[2].y, 0.5f);
        // Built again from its template, the curve is the same.
        const curve_segment first = c.working_curve.segments[0];
        c.rebuild_from_template();
        EXPECT_NEAR(c.working_curve.segments[0].control2.x, first.control2.x, 1e-3f);
        EXPECT_NEAR(c.working_curve.segments[0].end.y, first.end.y, 1e-3f);
    }
    {
        SCOPED_TRACE("on a handle");
        DTCurveTransformation c;
        // The press is at h 197, v 3, within reach of the end anchor at (200, 0). A press on a
        // handle adds no point and answers -1.
        EXPECT_EQ(c.add_curve_point(Point{3, 197}), -1);
        EXPECT_EQ(c.working_curve.segments.count, 1u);
    }
}

TEST(TextPathCurveEditing, DraggedHandlesReshapeTheCurve) {
    // Three segments with smooth interior anchors at (30, 0) and (60, 0).
    const auto three = [](DTCurveTransformation& c) {
        c.template_curve.start = {0, 0};
        c.template_curve.segments.array_remove_range(0, c.template_curve.segments.count);
        // A segment's kind belongs to the anchor at its end, so the 1 here makes anchor 1 smooth.
        // Its controls (20, -10) and (40, 10) already lie in line through (30, 0).
        c.template_curve.segments.array_append({{10, -10}, {20, -10}, {30, 0}, 0, 1});
        c.template_curve.segments.array_append({{40, 10}, {50, 10}, {60, 0}, 0, 1});
        c.template_curve.segments.array_append({{70, -10}, {80, -10}, {90, 0}, 0, 1});
        c.rebuild_from_template();
    };
    {
        SCOPED_TRACE("an anchor carries its controls");
        DTCurveTransformation c;
        three(c);
        // The anchor goes from (30, 0) to (35, 5), and both neighbouring controls shift by the
        // same (5, 5).
        ASSERT_TRUE(c.move_handle(1, Point{5, 35}, false, false));
        EXPECT_EQ(c.working_curve.segments[0].end.x, 35);
        EXPECT_EQ(c.working_curve.segments[0].control2.x, 25);
        EXPECT_EQ(c.working_curve.segments[0].control2.y, -5);
        EXPECT_EQ(c.working_curve.segments[1].control1.x, 45);
        EXPECT_EQ(c.working_curve.segments[1].control1.y, 15);
        EXPECT_EQ(c.handles[1].point.h, 35);
        EXPECT_FALSE(c.move_handle(1, Point{5, 35}, false, false)) << "already there";
    }
    {
        SCOPED_TRACE("a smooth control with the mirror flag");
        DTCurveTransformation c;
        three(c);
        ASSERT_TRUE(c.select_anchor(1));
        ASSERT_TRUE(c.move_handle(5, Point{20, 40}, true, false)); // n + 2: the outgoing control
        EXPECT_EQ(c.working_curve.segments[1].control1.x, 40);
        // Mirrored through the anchor, distance included: 2 * (30, 0) - (40, 20) = (20, -20).
        EXPECT_EQ(c.working_curve.segments[0].control2.x, 20);
        EXPECT_EQ(c.working_curve.segments[0].control2.y, -20);
    }
    {
        SCOPED_TRACE("a smooth control keeps the other's distance");
        DTCurveTransformation c;
        three(c);
        ASSERT_TRUE(c.select_anchor(1));
        ASSERT_TRUE(c.move_handle(4, Point{0, 10}, false, false)); // n + 1: the incoming control
        const float_point o = c.working_curve.segments[1].control1;
        // The dragged control now lies straight left of the anchor, so the other turns to point
        // straight right at its old distance of about 14.14, ending near x = 44.14.
        EXPECT_NEAR(o.x, 30 + std::hypot(10.0f, 10.0f), 1e-4f);
        EXPECT_NEAR(o.y, 0, 1e-4f);
    }
    {
        SCOPED_TRACE("toggled to a corner, a control moves alone");
        DTCurveTransformation c;
        three(c);
        ASSERT_TRUE(c.select_anchor(1));
        // The last flag switches the anchor from smooth to corner within the same drag, so the
        // outgoing control stays at (40, 10).
        ASSERT_TRUE(c.move_handle(4, Point{0, 10}, false, true));
        EXPECT_EQ(c.selected_anchor_kind(), 2);
        EXPECT_EQ(c.template_curve.segments[0].kind, 2);
        EXPECT_EQ(c.working_curve.segments[1].control1.x, 40);
        EXPECT_EQ(c.working_curve.segments[1].control1.y, 10);
    }
    {
        SCOPED_TRACE("the whole curve moved by its start");
        DTCurveTransformation c;
        three(c);
        c.move_whole = 1;
        // The start goes to h 10, v 20 and every point shifts by (10, 20), the end from (90, 0) to
        // (100, 20). The shift lives in the working curve only.
        ASSERT_TRUE(c.move_handle(0, Point{20, 10}, true, true));
        EXPECT_EQ(c.working_curve.start.x, 10);
        EXPECT_EQ(c.working_curve.segments[2].end.x, 100);
        EXPECT_EQ(c.working_curve.segments[2].end.y, 20);
        EXPECT_EQ(c.template_curve.start.x, 0) << "the template stays";
        EXPECT_EQ(c.template_curve.segments[2].end.x, 90);
    }
    {
        SCOPED_TRACE("a turned curve's template follows a dragged start");
        DTCurveTransformation c;
        three(c);
        ASSERT_TRUE(c.rotate_curve_by(0.5));
        const float_point end = c.working_curve.segments[2].end;
        // Only the start moves; the end must stay where the turn put it. The drag is made in
        // turned coordinates, so the template has to receive it with the rotation undone.
        ASSERT_TRUE(c.move_handle(0, Point{7, 5}, false, false));
        // Built again from the template (which puts it at the template's origin) and moved back, the
        // curve is the dragged one.
        c.rebuild_from_template();
        // This takes x before y, so {5, 7} is the same place as Point{7, 5} above.
        c.move_curve_to({5, 7});
        EXPECT_NEAR(c.working_curve.segments[2].end.x, end.x, 1e-3f);
        EXPECT_NEAR(c.working_curve.segments[2].end.y, end.y, 1e-3f);
    }
}

// Counts the lines and draws none, so any ink in the pixels comes from the handle squares alone.
class counting_lines final : public overlay_line_painter {
  public:
    void Line(CPixmap&, const LongRect&, float, float, float, float, float, uint32_t colour) override {
        ++count;
        last_colour = colour;
    }
    int count = 0;
    uint32_t last_colour = 0;
};

TEST(TextPathCurveEditing, TheCurveAndItsHandlesAreDrawnWithinTheirBounds) {
    std::unique_ptr<CScanConverter> converter(new_scan_converter());
    ASSERT_NE(converter, nullptr);
    CScanConverter* kept = scan_converter;
    scan_converter = converter.get();
    std::vector<uint32_t> pixels(64 * 64, 0x00FFFFFF);
    CPixmap target;
    target.DescribePixels(pixels.data(), 64, 64, 32);
    const LongRect clip{0, 0, 64, 64};
    // Maps (x, y) to (2x + 2, 2y + 32), which puts the curve's ends at pixels (2, 32) and (62,
    // 32).
    const float_affine view{2, 0, 0, 2, 2, 32}; // 200 %
    DTCurveTransformation c;
    straight_curve(c);
    counting_lines lines;
    EXPECT_TRUE(c.draw_curve_handles(target, clip, view, lines));
    EXPECT_EQ(lines.count, 0) << "straight text shows no curve";
    for (uint32_t p : pixels)
        ASSERT_EQ(p, 0x00FFFFFFu);
    float_rect bounds;
    // An empty area is given as an inverted rectangle, x0 greater than x1, so callers must test
    // for that before using it.
    c.curve_handle_bounds(bounds, 2.0f);
    EXPECT_GT(bounds.x0, bounds.x1) << "nothing drawn, nothing bounded";

    c.set_curve_mode(1);
    c.select_anchor(1);
    EXPECT_TRUE(c.draw_curve_handles(target, clip, view, lines));
    // A polyline of k points has k - 1 pieces. The one further line joins the selected end anchor
    // to its incoming control.
    EXPECT_EQ(lines.count, static_cast<int>(c.polyline->points.count) - 1 + 1) << "the pieces and one control line";
    EXPECT_EQ(lines.last_colour, handle_line_color);
    // At 200 % the anchor square spans 2 picture units: 4 pixels about (2, 32) and (62, 32).
    int inked = 0, outside = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            if (pixels[size_t(y) * 64 + size_t(x)] == 0x00FFFFFFu) continue;
            ++inked;
            const bool start = x < 4 && y >= 30 && y < 34, end = x >= 60 && y >= 30 && y < 34;
            // The control (20, 0) maps to pixel (42, 32); its mark must stay within x 40 to 42 and
            // y 30 to 33.
            const bool control = x >= 40 && x < 43 && y >= 30 && y < 34;
            if (!start && !end && !control) ++outside;
        }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(outside, 0);
    c.curve_handle_bounds(bounds, 2.0f);
    // Half of the 2-unit square reaches past each end: 0 - 1 and 30 + 1. The scale passed must
    // match the view's, as the squares keep their size in pixels.
    EXPECT_FLOAT_EQ(bounds.x0, -1.0f);
    EXPECT_FLOAT_EQ(bounds.x1, 31.0f);
    EXPECT_FLOAT_EQ(bounds.y0, -1.0f);
    EXPECT_FLOAT_EQ(bounds.y1, 1.0f);
    c.curve_control_bounds(bounds);
    // These bounds take no scale and reach 10 units past the curve's own 0 to 30.
    EXPECT_FLOAT_EQ(bounds.x0, -10.0f);
    EXPECT_FLOAT_EQ(bounds.x1, 40.0f);
    scan_converter = kept;
}

} // namespace
