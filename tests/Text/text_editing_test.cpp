// The caret and the selection of a text being edited, against the positions its layout gave the glyphs:
// the arrow keys, the glyph nearest to a point, word bounds, plain, Shift- and double clicks with the
// drags that follow them; and the editing overlay's parts and their picture areas.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Base/long_rect.h"
#include "DrawKit/pixmap.h"
#include "DrawKit/scan_converter.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Shapes/placement_mapping.h"
#include "Shapes/text_path_curve.h"
#include "Text/placement_segments.h"
#include "Text/text_block.h"
#include "Text/text_glyph.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"
#include "support/float_rect_check.h"
#include "text_test_support.h"

namespace {

// The mouse of a press: the given picture points one after the other, then the release.
class scripted_mouse final : public text_mouse_source {
  public:
    explicit scripted_mouse(std::vector<float_point> points) : path(std::move(points)) {}
    bool NextPoint(float out[2]) override {
        if (next >= path.size()) return false;
        out[0] = path[next].x;
        out[1] = path[next].y;
        ++next;
        return true;
    }

  private:
    std::vector<float_point> path;
    size_t next = 0;
};

class TextEditing : public texttest::TextFixture {
  protected:
    void SetUp() override {
        TextFixture::SetUp();
        layer = create_text_layer(50 << 16, 60 << 16, doc);
        ASSERT_NE(layer, nullptr);
        b = layer->block;
        p = b->placement;
        set_point_size(b, 36.0f);
        set_text(b, "ab cd");
        ASSERT_EQ(p->CharacterCount(), 5u);
    }
    void TearDown() override {
        dispose_text_layer(layer);
        TextFixture::TearDown();
    }
    // A layout point where the picture shows it.
    float_point placed(float x, float y) const {
        const placement_mapper m{p, {0, 0}, {p->layout_origin[0], p->layout_origin[1]}};
        float_point out;
        map_placement_point(m, float_point{x, y}, out);
        return out;
    }
    // The middle of glyph i's advance, a little above its baseline: inside the text, nearest to glyph i
    // or i + 1 by which half it lies in.
    float_point on_glyph(uint32_t i, float fraction) const {
        const text_glyph* g = p->Glyph(i);
        const float advance = static_cast<float>(g->advance[0]) / 65536.0f;
        return placed(g->position[0] + fraction * advance, g->position[1] - 8.0f);
    }
    // Where the caret stands after the last glyph.
    float_point text_end() const {
        const text_glyph* g = p->Glyph(p->CharacterCount() - 1);
        return placed(g->position[0] + static_cast<float>(g->advance[0]) / 65536.0f, g->position[1]);
    }
    bool click(float_point at, uint16_t modifiers, std::vector<float_point> drag = {}) {
        scripted_mouse mouse(std::move(drag));
        const float point[2] = {at.x, at.y};
        return p->TrackClick(point, modifiers, mouse);
    }
    void expect_selection(uint32_t start, uint32_t end) const {
        EXPECT_EQ(p->sel_start, start);
        EXPECT_EQ(p->sel_end, end);
    }
    text_layer* layer = nullptr;
    text_block* b = nullptr;
    CTextPlacement* p = nullptr;
};

TEST_F(TextEditing, ArrowKeysMoveTheCaretOrCollapseTheSelection) {
    const struct {
        const char* name;
        uint32_t start, end;
        int32_t key;
        uint32_t caret;
    } rows[] = {
        {"left at the start stays", 0, 0, 28, 0},  {"right at the end stays", 5, 5, 29, 5},
        {"left moves back one", 3, 3, 28, 2},      {"right moves on one", 3, 3, 29, 4},
        {"left collapses to the start", 1, 4, 28, 1}, {"right collapses to the end", 1, 4, 29, 4},
        {"up does nothing", 2, 2, 30, 2},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        p->SetSelection(r.start, r.end);
        p->caret_shown = 0;
        p->HandleArrowKey(r.key);
        expect_selection(r.caret, r.caret);
        if (r.key == 30) continue;
        EXPECT_EQ(p->caret_shown, 1) << "the caret shows at once";
        const text_glyph* last = p->Glyph(4);
        const float x = r.caret < 5 ? p->Glyph(r.caret)->position[0]
                                    : last->position[0] + static_cast<float>(last->advance[0]) / 65536.0f;
        EXPECT_FLOAT_EQ(p->caret_pos[0], x);
    }
}

TEST_F(TextEditing, NearestIndexAndWordBounds) {
    // A point on a glyph's start is that glyph; past the text's end it is n; between the last glyph and
    // the end, whichever is nearer.
    for (uint32_t i = 0; i < 5; ++i) {
        const float_point at = placed(p->Glyph(i)->position[0], p->Glyph(i)->position[1]);
        const float point[2] = {at.x, at.y};
        EXPECT_EQ(p->FindNearestIndex(point), i);
    }
    const float_point end = text_end();
    const float past[2] = {end.x + 20.0f, end.y};
    EXPECT_EQ(p->FindNearestIndex(past), 5u);
    const float_point last = placed(p->Glyph(4)->position[0], p->Glyph(4)->position[1]);
    const float nearer_glyph[2] = {last.x + 0.45f * (end.x - last.x), end.y};
    EXPECT_EQ(p->FindNearestIndex(nearer_glyph), 4u);
    const float nearer_end[2] = {last.x + 0.55f * (end.x - last.x), end.y};
    EXPECT_EQ(p->FindNearestIndex(nearer_end), 5u);

    const struct {
        uint32_t k, start, end;
    } words[] = {{0, 0, 2}, {1, 0, 2}, {2, 0, 2}, {3, 3, 5}, {5, 3, 5}};
    for (const auto& w : words) {
        uint32_t s = 99, e = 99;
        p->FindWordBounds(w.k, s, e);
        EXPECT_EQ(s, w.start) << w.k;
        EXPECT_EQ(e, w.end) << w.k;
    }
    set_text(b, "ab  cd");
    uint32_t s = 99, e = 99;
    p->FindWordBounds(3, s, e);
    EXPECT_EQ(s, 3u) << "on the second of two blanks the word is empty";
    EXPECT_EQ(e, 3u);
}

TEST_F(TextEditing, ClicksAndDragsSelect) {
    // A press outside the text changes nothing.
    p->SetSelection(1, 2);
    EXPECT_FALSE(click(placed(-200.0f, -200.0f), 0));
    expect_selection(1, 2);

    // A plain press puts the caret; dragging on selects from there; back onto the anchor collapses.
    p->last_click[0] = p->last_click[1] = -1000.0f;
    ASSERT_TRUE(click(on_glyph(1, 0.2f), 0, {on_glyph(3, 0.2f), on_glyph(4, 0.2f)}));
    expect_selection(1, 4);
    p->last_click[0] = p->last_click[1] = -1000.0f;
    ASSERT_TRUE(click(on_glyph(1, 0.2f), 0, {on_glyph(3, 0.2f), on_glyph(1, 0.2f)}));
    expect_selection(1, 1);
    EXPECT_EQ(p->caret_shown, 1);

    // Shift moves the nearer end; in the middle the start moves.
    const struct {
        const char* name;
        uint32_t start, end, press;
        uint32_t want_start, want_end;
    } shifted[] = {
        {"past the end", 1, 2, 4, 1, 4},
        {"before the start", 3, 4, 1, 1, 4},
        {"nearer the end", 0, 4, 3, 0, 3},
        {"exactly in the middle", 1, 3, 2, 2, 3},
    };
    for (const auto& r : shifted) {
        SCOPED_TRACE(r.name);
        p->SetSelection(r.start, r.end);
        ASSERT_TRUE(click(on_glyph(r.press, 0.2f), 0x200));
        expect_selection(r.want_start, r.want_end);
    }

    // A second press soon after, within 3 units, selects the word; dragging on takes in the next word.
    // One 32 ticks after the first, or 3.01 units away, is a plain click.
    // Whole coordinates, so that 3 units away is exactly 3.
    const float_point blank{std::round(on_glyph(2, 0.2f).x), std::round(on_glyph(2, 0.2f).y)};
    const struct {
        const char* name;
        uint32_t ticks_ago;
        float dx;
        bool drag;
        uint32_t want_start, want_end;
    } doubles[] = {
        {"a double click on the blank", 0, 3.0f, false, 0, 2},
        {"dragging on over the next word", 0, 0.0f, true, 0, 5},
        {"32 ticks apart", 32, 0.0f, false, 2, 2},
        {"3.01 units away", 0, 3.01f, false, 2, 2},
    };
    for (const auto& r : doubles) {
        SCOPED_TRACE(r.name);
        p->last_click_tick = get_ticks() - r.ticks_ago;
        p->last_click[0] = blank.x - r.dx;
        p->last_click[1] = blank.y;
        std::vector<float_point> drag;
        if (r.drag) drag = {on_glyph(4, 0.2f)};
        ASSERT_TRUE(click(blank, 0, drag));
        expect_selection(r.want_start, r.want_end);
    }
}

TEST_F(TextEditing, SelectAllAndTheCaretsBlink) {
    ASSERT_TRUE(p->SelectAll());
    expect_selection(0, 5);
    // A selection does not blink.
    p->next_blink = 0;
    p->caret_shown = 1;
    p->BlinkCaret();
    EXPECT_EQ(p->caret_shown, 1);
    p->SetCaret(2);
    p->next_blink = static_cast<int32_t>(get_ticks() + 1000);
    p->BlinkCaret();
    EXPECT_EQ(p->caret_shown, 1) << "not before its time";
    p->next_blink = 0;
    p->BlinkCaret();
    EXPECT_EQ(p->caret_shown, 0);
    EXPECT_GE(static_cast<uint32_t>(p->next_blink), get_ticks() + 33);
}

// A painter that keeps the lines it is given.
class kept_lines final : public overlay_line_painter {
  public:
    void Line(CPixmap&, const LongRect&, float x0, float y0, float x1, float y1, float, uint32_t colour) override {
        lines.push_back({x0, y0, x1, y1});
        colours.push_back(colour);
    }
    std::vector<float_rect> lines;
    std::vector<uint32_t> colours;
};

TEST_F(TextEditing, OverlayPartsAndTheirAreas) {
    if (scan_converter == nullptr) scan_converter = new_scan_converter();
    ASSERT_NE(scan_converter, nullptr);
    std::vector<uint32_t> pixels(400 * 300, 0x00FFFFFF);
    CPixmap target;
    target.DescribePixels(pixels.data(), 400, 300, 32);
    const LongRect clip{0, 0, 400, 300};
    const float h = 36.0f * p->leading;

    // The caret: one line from 0.75 of the line height above the baseline to 0.25 below, in the caret's
    // colour, inside its bounds.
    p->SetCaret(2);
    p->caret_shown = 1;
    kept_lines caret;
    ASSERT_TRUE(p->DrawSelection(target, clip, identity_float_affine, caret));
    ASSERT_EQ(caret.lines.size(), 1u);
    EXPECT_EQ(caret.colours[0], 0x008080FFu);
    const float_point top = placed(p->Glyph(2)->position[0], p->Glyph(2)->position[1] - 0.75f * h);
    const float_point bottom = placed(p->Glyph(2)->position[0], p->Glyph(2)->position[1] + 0.25f * h);
    EXPECT_NEAR(caret.lines[0].x0, top.x, 1e-3);
    EXPECT_NEAR(caret.lines[0].y0, top.y, 1e-3);
    EXPECT_NEAR(caret.lines[0].y1, bottom.y, 1e-3);
    float_rect bounds;
    p->GetCaretBounds(bounds);
    EXPECT_NEAR(bounds.y0, top.y - 1.0f, 1e-3) << "grown by a pixel at zoom 1";
    EXPECT_NEAR(bounds.y1, bottom.y + 1.0f, 1e-3);
    // A hidden caret draws nothing.
    p->caret_shown = 0;
    kept_lines hidden;
    p->DrawSelection(target, clip, identity_float_affine, hidden);
    EXPECT_TRUE(hidden.lines.empty());

    // The highlight of "ab" darkens the white to its colour inside the range's bounds, and nothing
    // outside them.
    p->SetSelection(0, 2);
    kept_lines none;
    ASSERT_TRUE(p->DrawSelection(target, clip, identity_float_affine, none));
    EXPECT_TRUE(none.lines.empty());
    p->GetRangeBounds(0, 2, bounds);
    int inside = 0, outside = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            if ((pixels[size_t(y) * 400 + x] & 0xFFFFFF) != 0xFFC000) continue;
            if (x >= std::floor(bounds.x0) && x < std::ceil(bounds.x1) && y >= std::floor(bounds.y0) &&
                y < std::ceil(bounds.y1))
                ++inside;
            else
                ++outside;
        }
    EXPECT_GT(inside, 200);
    EXPECT_EQ(outside, 0);

    // A range of line breaks alone has no highlight.
    set_text(b, "a\r\rb");
    p->GetRangeBounds(1, 3, bounds);
    EXPECT_TRUE(float_rect_is_empty(bounds));

    // The origin mark's arms are 0.15 of the line height long, whatever the view's zoom.
    for (float zoom : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(zoom);
        kept_lines mark;
        const float_affine view{zoom, 0.0f, 0.0f, zoom, 0.0f, 0.0f};
        ASSERT_TRUE(p->DrawOriginMark(target, clip, view, mark));
        ASSERT_EQ(mark.lines.size(), 2u);
        EXPECT_NEAR(mark.lines[0].y1 - mark.lines[0].y0, 2.0f * 0.15f * h + 1.0f, 1e-3);
        EXPECT_NEAR(mark.lines[1].x1 - mark.lines[1].x0, 2.0f * 0.15f * h + 1.0f, 1e-3);
    }

    // The overlay's bounds hold the frame, the origin mark and the caret.
    float_rect total, part;
    p->GetOverlayBounds(total);
    p->GetFrameBounds(part, identity_float_affine);
    EXPECT_LE(total.x0, part.x0);
    EXPECT_GE(total.x1, part.x1);
    EXPECT_LE(total.y0, part.y0);
    EXPECT_GE(total.y1, part.y1);
}

// What the overlay draws lies inside the areas redrawn for it: the caret of text standing along the
// curve glyph by glyph, the origin mark at zooms below 1, and the curve with its handles.
TEST_F(TextEditing, OverlayPartsLieInsideTheAreasRedrawnForThem) {
    if (scan_converter == nullptr) scan_converter = new_scan_converter();
    ASSERT_NE(scan_converter, nullptr);
    std::vector<uint32_t> pixels(400 * 300, 0x00FFFFFF);
    CPixmap target;
    target.DescribePixels(pixels.data(), 400, 300, 32);
    const LongRect clip{0, 0, 400, 300};
    const FixedAffine kept_view = doc->view.picture_to_window;
    const auto inside = [](const float_rect& r, float x, float y) {
        return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
    };
    struct row {
        const char* name;
        int32_t curve_mode;
        float zoom;
    };
    for (const row& r : {row{"straight", 0, 1.0f}, row{"along the curve", 2, 1.0f}, row{"upright", 1, 1.0f},
                         row{"zoomed out", 0, 0.5f}, row{"along, zoomed out", 2, 0.25f}}) {
        SCOPED_TRACE(r.name);
        set_curve_mode(b, r.curve_mode);
        const auto z = static_cast<int32_t>(r.zoom * 65536.0f);
        doc->view.picture_to_window = FixedAffine{z, 0, 0, z, 0, 0, 0, 0};
        const float_affine view{r.zoom, 0.0f, 0.0f, r.zoom, 0.0f, 0.0f};
        // The caret after the second glyph.
        p->SetCaret(2);
        p->caret_shown = 1;
        kept_lines caret;
        ASSERT_TRUE(p->DrawSelection(target, clip, view, caret));
        ASSERT_EQ(caret.lines.size(), 1u);
        float_rect bounds;
        p->GetCaretBounds(bounds);
        transform_float_rect(view, bounds);
        EXPECT_TRUE(inside(bounds, caret.lines[0].x0, caret.lines[0].y0));
        EXPECT_TRUE(inside(bounds, caret.lines[0].x1, caret.lines[0].y1));
        // The origin mark, its arms with the pixel past their ends.
        kept_lines mark;
        ASSERT_TRUE(p->DrawOriginMark(target, clip, view, mark));
        ASSERT_EQ(mark.lines.size(), 2u);
        p->GetOriginMarkBounds(bounds);
        transform_float_rect(view, bounds);
        for (const float_rect& l : mark.lines) {
            EXPECT_TRUE(inside(bounds, l.x0, l.y0)) << l.x0 << ", " << l.y0;
            EXPECT_TRUE(inside(bounds, l.x1, l.y1)) << l.x1 << ", " << l.y1;
        }
        // The curve and its handles, drawn with the rest of the overlay on a curve.
        kept_lines all;
        ASSERT_TRUE(p->DrawEditingOverlay(target, clip, view, all));
        p->GetOverlayBounds(bounds);
        transform_float_rect(view, bounds);
        size_t curve_lines = 0;
        for (size_t i = 0; i < all.lines.size(); ++i) {
            if (all.colours[i] != handle_line_color) continue;
            ++curve_lines;
            EXPECT_TRUE(inside(bounds, all.lines[i].x1, all.lines[i].y1));
        }
        EXPECT_EQ(curve_lines > 0, r.curve_mode != 0);
    }
    doc->view.picture_to_window = kept_view;
}

// A reshaped curve moves where the letters show without moving them: re-laid out, the text's bounds
// and its layer's are where the letters now are.
TEST_F(TextEditing, ALayerReflowedAfterItsCurveChangesIsBoundedWhereItsLettersShow) {
    set_curve_mode(b, 1);
    const int32_t n = static_cast<int32_t>(b->frame.working_curve.segments.count);
    ASSERT_EQ(n, 1);
    const float_point end = b->frame.working_curve.segments[0].end;
    for (const bool within : {false, true}) {
        SCOPED_TRACE(within ? "reflowed within an area" : "reflowed");
        float_rect before;
        p->GetBounds(before);
        const auto lift = static_cast<int16_t>(within ? -40 : -120);
        ASSERT_TRUE(b->frame.move_handle(1, Point{static_cast<int16_t>(end.y + lift), static_cast<int16_t>(end.x)},
                                         false, false));
        if (within)
            reflow_text_layer_in(b, before);
        else
            reflow_text_layer(b);
        float_rect shown;
        p->GetBounds(shown);
        p->InvalidateGlyphBounds();
        const float_rect fresh = p->ComputeGlyphBounds();
        expect_float_rect(shown, fresh.x0, fresh.y0, fresh.x1, fresh.y1);
        EXPECT_LE(layer->bounds.top, static_cast<int16_t>(std::floor(fresh.y0)));
    }
}

// Bent segments: the identity keeps a segment whole; a mapping whose midpoint leaves the chord halves it
// until every piece is flat, and a mapping that tears the segment apart still ends.
class bowed final : public CPlacementGeometry {
  public:
    explicit bowed(float k) : bow(k) {}
    void MapPoint(const float in[2], float out[2], const float[2]) const override {
        out[0] = in[0];
        out[1] = in[1] + (bow == 0.0f ? 0.0f : (in[0] < 50.0f ? bow * in[0] : 1e6f));
    }
    void MapBounds(const float_rect& in, float_rect& out, const float[2]) const override { out = in; }

  private:
    float bow;
};

TEST(BentSegments, HalvedUntilFlat) {
    kept_lines lines;
    std::vector<uint32_t> pixels(4, 0);
    CPixmap target;
    target.DescribePixels(pixels.data(), 2, 2, 32);
    const LongRect clip{0, 0, 2, 2};
    const float p0[2] = {0.0f, 0.0f}, p1[2] = {100.0f, 0.0f};
    const bowed straight(0.0f);
    draw_mapped_segment(lines, target, clip, p0, p1, placement_mapper{&straight, {0, 0}, {0, 0}},
                        identity_float_affine, 0x10000, 0x008080FF);
    EXPECT_EQ(lines.lines.size(), 1u);
    float_rect r;
    mapped_segment_bounds(p0, p1, placement_mapper{&straight, {0, 0}, {0, 0}}, identity_float_affine, r);
    EXPECT_FLOAT_EQ(r.x0, 0.0f);
    EXPECT_FLOAT_EQ(r.x1, 100.0f);
    // A jump halfway along: the halving stops at its depth limit.
    const bowed torn(0.5f);
    kept_lines many;
    draw_mapped_segment(many, target, clip, p0, p1, placement_mapper{&torn, {0, 0}, {0, 0}}, identity_float_affine,
                        0x10000, 0x008080FF);
    EXPECT_GT(many.lines.size(), 2u);
    EXPECT_LT(many.lines.size(), 200u);
}

} // namespace
