// The canvas's selection state: which selections count, the kind the info fields read, the operation area
// for the canvas, a layer and a mask channel, hit tests through the view, dropping and rebuilding the
// mask's state, the marquee's visibility and the mask moved by whole pixels.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/current_document.h"
#include "DocumentWindows/view_transform.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Selections/canvas_selection.h"
#include "Selections/clipboard_sync.h"
#include "Selections/layer_context_choices.h"
#include "Selections/selection_command_services.h"
#include "Selections/channel_entry.h"
#include "Selections/frisket.h"
#include "Selections/selection_state.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"

namespace canvas_selection_test {

// The sides differ, so an exchange of rows and columns shows up as a wrong area.
constexpr int16_t kHeight = 20, kWidth = 30;

// Compares field by field. A failure prints just true or false, so table tests add the row's name
// to the message.
bool same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The tile library is started once for the suite, while each test gets its own canvas. That canvas
// is made current because several calls, such as drop_selection_mask and set_marquee_visible, take
// no canvas and work on the current one. The selection mask is the top byte of the canvas's own
// pixels: below 0x80 is inside, 0xff is fully outside, and the lower three bytes are the colour.
class CanvasSelection : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("canvasselection")); }
    void SetUp() override {
        c = new_canvas(kHeight, kWidth, nullptr, 0x00123456, false);
        ASSERT_NE(c, nullptr);
        current_canvas = c;
        // Takes away any redraw area left pending by making the canvas, so that an area found
        // later comes from the test's own calls.
        take_pending_canvas_redraw(c);
    }
    // The friskets are freed while the canvas exists, because their list head is a field of it.
    // The globals come back last; between the two steps current_canvas points at a disposed
    // canvas, so nothing that uses it may be put there.
    void TearDown() override {
        free_frisket_list(&c->friskets);
        dispose_layer(c);
        kept.put_back();
    }
    // Appends at the end, as the head's prev is the last node of the circular list. The list holds
    // the frisket from then on, and free_frisket_list releases it.
    frisket* add_frisket(uint16_t flags) {
        frisket* f = new_frisket();
        f->flags = flags;
        list_insert_after(c->friskets.prev, as_node(f));
        return f;
    }
    IPictureDatabase* db() const { return slot_database(c->image_plane); }
    // The row comes first, as in pb_get: pixel(10, 20) is row 10, column 20.
    uint32_t pixel(int y, int x) const {
        uint32_t p = 0;
        db()->pb_get(short(y), short(x), 1, &p);
        return p;
    }
    void set_pixel(int y, int x, uint32_t p) { db()->pb_put(short(y), short(x), 1, &p); }

    canvas* c = nullptr;
    // Filled when the fixture object is built, which is before SetUp replaces current_canvas.
    saved_globals kept{current_canvas, selection_drawing_mode};
};

TEST_F(CanvasSelection, WhatCountsAsASelection) {
    struct row {
        const char* what;
        uint8_t active, rectangle, mask;
        uint16_t frisket_flags; // 0: no frisket
        bool has;
        uint8_t rectangular;
        int16_t kind;
    };
    // A selection counts when selection_active is set and there is a rectangle, a mask or a
    // selected frisket. The kind follows other rules: a rectangle gives 1 even when inactive, a
    // selected frisket gives 2 only while active, and a mask alone gives 0 although it counts as a
    // selection.
    const row rows[] = {
        {"nothing", 1, 0, 0, 0, false, 0, 0},
        {"an active rectangle", 1, 1, 0, 0, true, 1, 1},
        {"an inactive rectangle still reads as kind 1", 0, 1, 0, 0, false, 0, 1},
        {"a mask alone", 1, 0, 1, 0, true, 0, 0},
        {"a selected frisket", 1, 0, 0, frisket_selected, true, 0, 2},
        {"an unselected frisket", 1, 0, 0, frisket_marked, false, 0, 0},
        {"a deselected mask", 0, 0, 1, 0, false, 0, 0},
        {"a deselected frisket", 0, 0, 0, frisket_selected, false, 0, 0},
    };
    for (const row& r : rows) {
        c->selection_active = r.active;
        c->selection_is_rect = r.rectangle;
        c->selection_mask_present = r.mask;
        if (r.frisket_flags) add_frisket(r.frisket_flags);
        uint8_t rectangular = 1; // cleared first
        EXPECT_EQ(canvas_has_selection(c, &rectangular), r.has) << r.what;
        EXPECT_EQ(rectangular, r.rectangular) << r.what;
        EXPECT_EQ(selection_kind(c), r.kind) << r.what;
        // Empties the list, so that a selected frisket does not count in the next row.
        free_frisket_list(&c->friskets);
    }
    // An active rectangle would count on a proper canvas, so the refusals below come from the one
    // field changed each time. The flag and the kind are put back before TearDown disposes the
    // canvas.
    c->selection_active = 1;
    c->selection_is_rect = 1;
    c->is_canvas = 0;
    EXPECT_FALSE(canvas_has_selection(c)) << "a picture that is no canvas";
    c->is_canvas = 1;
    c->kind = picture_kind_group;
    EXPECT_FALSE(canvas_has_selection(c)) << "a canvas flag on a picture of another kind";
    c->kind = picture_kind_pixel;
    EXPECT_FALSE(canvas_has_selection(nullptr));
}

TEST_F(CanvasSelection, OperationAreaOfTheCanvas) {
    struct row {
        const char* what;
        uint8_t active, rectangle, mask;
        // The area in canvas coordinates, and the same area in those of the target. With the
        // canvas itself as target the two are equal.
        Rect area, layer_area;
        bool is_rectangle, whole_target;
    };
    const Rect rect{2, 3, 8, 9}, bounds{4, 5, 14, 15}, whole{0, 0, kHeight, kWidth};
    const row rows[] = {
        {"no selection: the whole canvas", 0, 0, 0, whole, whole, true, true},
        {"a rectangle stays the area", 1, 1, 0, rect, rect, true, false},
        {"a mask: its bounds, masked", 1, 0, 1, bounds, bounds, false, false},
        {"an inactive rectangle is no selection", 0, 1, 0, whole, whole, true, true},
    };
    for (const row& r : rows) {
        c->selection_active = r.active;
        c->selection_is_rect = r.rectangle;
        c->selection_mask_present = r.mask;
        // The call overwrites op_rect, so each row lays the rectangle down again. op_rect_layer
        // starts empty, so a match there was written by the call.
        c->op_rect = rect;
        c->op_rect_layer = Rect{0, 0, 0, 0};
        c->selection_bounds = bounds;
        const operation_area_flags f = compute_operation_area(c, true);
        EXPECT_TRUE(same(c->op_rect, r.area)) << r.what;
        EXPECT_TRUE(same(c->op_rect_layer, r.layer_area)) << r.what;
        EXPECT_EQ(f.is_rectangle, r.is_rectangle) << r.what;
        EXPECT_EQ(f.whole_target, r.whole_target) << r.what;
        EXPECT_FALSE(f.layer_is_target) << r.what;
    }
}

TEST_F(CanvasSelection, OperationAreaOfALayerAndOfAMaskChannel) {
    picture* layer = new_picture(10, 10, 0);
    ASSERT_NE(layer, nullptr);
    // Puts the layer's top left pixel at canvas row 7, column 5. The bounds must agree with origin
    // and size: 7 + 10 = 17 and 5 + 10 = 15.
    layer->origin_h = 5;
    layer->origin_v = 7;
    layer->bounds = Rect{7, 5, 17, 15};
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(layer)));
    c->current_layer = layer;

    c->selection_active = 1;
    c->selection_is_rect = 1;
    c->op_rect = Rect{8, 6, 12, 10};
    operation_area_flags f = compute_operation_area(c, true);
    EXPECT_TRUE(f.layer_is_target);
    EXPECT_TRUE(f.is_rectangle);
    // The canvas area less the layer's origin: rows 8 - 7 = 1 to 12 - 7 = 5, columns 6 - 5 = 1 to
    // 10 - 5 = 5.
    EXPECT_TRUE(same(c->op_rect_layer, Rect{1, 1, 5, 5}));
    EXPECT_TRUE(same(layer->op_rect_layer, Rect{1, 1, 5, 5})) << "the layer keeps its own copy";

    c->selection_active = 0;
    f = compute_operation_area(c, true);
    EXPECT_TRUE(same(c->op_rect, layer->bounds)) << "no selection: the layer's bounds";
    EXPECT_TRUE(f.whole_target);

    // A mask channel of the canvas is edited by the canvas rules whatever layer is current.
    channel_entry mask_entry{};
    // The layer is still current and the selection still off, which gave the layer's bounds just
    // before. Getting the whole canvas now shows that the channel decides.
    mask_entry.kind = channel_canvas_mask;
    c->current_channel = &mask_entry;
    f = compute_operation_area(c, true);
    EXPECT_TRUE(f.mask_channel_target);
    EXPECT_FALSE(f.layer_is_target);
    EXPECT_TRUE(same(c->op_rect, Rect{0, 0, kHeight, kWidth}));
    // mask_entry is a local variable, so the canvas must let go of it before the test returns and
    // TearDown runs.
    c->current_channel = nullptr;
    c->current_layer = nullptr;
}

TEST_F(CanvasSelection, HitTestThroughTheView) {
    rebuild_canvas_view(c);
    const auto window_of = [this](int x, int y) {
        // Adds half a pixel in 16.16, so the point is the pixel's centre: column 4 becomes 4.5. A
        // point on the edge between two pixels could fall to either after mapping.
        return map_picture_to_window(c, FixedPoint{(x << 16) + 0x8000, (y << 16) + 0x8000});
    };
    c->selection_active = 1;
    c->selection_is_rect = 1;
    c->drawing_limited = 1;
    c->op_rect = Rect{2, 3, 8, 9};
    bool in_rectangle = false;
    EXPECT_TRUE(hit_test_selection(c, window_of(4, 4), &in_rectangle));
    EXPECT_TRUE(in_rectangle);
    // Column 20 lies outside columns 3 to 8. in_rectangle is still true from the hit before, so
    // finding it false shows that a miss clears it.
    EXPECT_FALSE(hit_test_selection(c, window_of(20, 4), &in_rectangle));
    EXPECT_FALSE(in_rectangle);

    // Without limited drawing the mask answers: a top byte below 0x80 is inside.
    c->drawing_limited = 0;
    c->selection_is_rect = 0;
    c->selection_mask_present = 1;
    // The two pixels sit on either side of the limit. set_pixel takes the row first and window_of
    // the column first, so both speak of row 10.
    set_pixel(10, 20, 0x7f000000);
    set_pixel(10, 21, 0x80000000);
    EXPECT_TRUE(hit_test_selection(c, window_of(20, 10), &in_rectangle));
    EXPECT_FALSE(in_rectangle);
    EXPECT_FALSE(hit_test_selection(c, window_of(21, 10), &in_rectangle));
}

TEST_F(CanvasSelection, DroppingTheMaskKeepsTheActiveState) {
    for (int x = 0; x < 5; ++x)
        set_pixel(3, x, 0x00aabbcc);
    c->selection_bounds = Rect{3, 0, 4, 5};
    c->selection_active = 1;
    c->selection_mask_present = 1;
    add_frisket(frisket_selected);
    drop_selection_mask();
    // Dropping sets the mask byte from 0x00 to 0xff, which is outside, and leaves the colour
    // aabbcc as it was.
    EXPECT_EQ(pixel(3, 2), 0xffaabbccu);
    EXPECT_TRUE(same(c->selection_bounds, Rect{0, 0, 0, 0}));
    EXPECT_EQ(c->selection_mask_present, 0);
    EXPECT_TRUE(list_is_empty(&c->friskets));
    // The flag stays on although nothing is left to select. clear_selection does the reverse: it
    // turns the flag off and keeps the mask.
    EXPECT_EQ(c->selection_active, 1);
}

TEST_F(CanvasSelection, RebuildingTheOutlineSetsTheMaskState) {
    Rect whole{0, 0, kHeight, kWidth};
    // Leaves the whole mask outside, so the pixel set next is the one selected. Bottom and right
    // are one past the last pixel, hence 4 to 5 and 6 to 7 for a single pixel.
    clear_selection_mask(c, &whole, 0);
    set_pixel(4, 6, 0x00000000);
    rebuild_selection_outline(nullptr);
    EXPECT_TRUE(same(c->selection_bounds, Rect{4, 6, 5, 7})) << "what the whole mask holds";
    EXPECT_EQ(c->selection_mask_present, 1);
    c->selection_bounds = Rect{0, 0, 0, 0};
    c->selection_mask_present = 0;
    c->selection_from_friskets = 1;
    const Rect a{1, 1, 3, 3}, b{5, 6, 7, 8};
    // Given a rectangle, the call grows the bounds by it: top and left are the smaller of 1 and 5
    // and of 1 and 6, bottom and right the larger of 3 and 7 and of 3 and 8. The empty bounds set
    // above do not count, or top and left would be 0.
    rebuild_selection_outline(&a);
    rebuild_selection_outline(&b);
    EXPECT_TRUE(same(c->selection_bounds, Rect{1, 1, 7, 8}));
    EXPECT_EQ(c->selection_from_friskets, 0);
}

TEST_F(CanvasSelection, TurningTheMarqueeOffTwiceRedrawsOnce) {
    c->selection_bounds = Rect{2, 2, 6, 6};
    c->marquee_visible = 1;
    // Returns the state before the call, so a caller can put it back later: true here, then false
    // for both calls that follow.
    EXPECT_TRUE(set_marquee_visible(false));
    const Rect first = take_pending_canvas_redraw(c);
    EXPECT_LT(first.top, first.bottom);
    EXPECT_FALSE(set_marquee_visible(false));
    // The first take emptied the pending area, so an area without height means that the second
    // call asked for no redraw.
    const Rect again = take_pending_canvas_redraw(c);
    EXPECT_GE(again.top, again.bottom);
    EXPECT_FALSE(set_marquee_visible(true));
    EXPECT_EQ(c->marquee_visible, 1);
}

TEST_F(CanvasSelection, ShiftingTheMaskKeepsTheColours) {
    struct row {
        const char* what;
        int16_t columns, rows;
    };
    // The shifts go both ways along each axis, so a move within the same pixels that read places
    // it had already overwritten would show.
    const row rows[] = {{"right and down", 2, 1}, {"left and up", -3, -2}, {"down only", 0, 4}};
    for (const row& r : rows) {
        std::vector<uint32_t> before(size_t(kHeight) * kWidth);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Neighbours get different mask bytes and every pixel its own colour, so a shift
                // off by one pixel is noticed.
                const uint32_t p = (uint32_t((x * 7 + y * 13) & 0xff) << 24) | uint32_t(y * 100 + x);
                set_pixel(y, x, p);
                before[size_t(y) * kWidth + x] = p;
            }
        shift_selection_mask(c, r.columns, r.rows);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Looks back to where the mask came from. For 2 right and 1 down, the pixel at
                // column 5, row 4 takes the mask of column 3, row 3, which is 3 * 7 + 3 * 13 = 60,
                // and keeps its own colour 405. Column 1 would need column -1, so it becomes 0xff,
                // outside.
                const int sy = y - r.rows, sx = x - r.columns;
                const bool covered = sy >= 0 && sy < kHeight && sx >= 0 && sx < kWidth;
                const uint32_t mask = covered ? before[size_t(sy) * kWidth + sx] & 0xff000000u : 0xff000000u;
                const uint32_t expected = (before[size_t(y) * kWidth + x] & 0x00ffffffu) | mask;
                ASSERT_EQ(pixel(y, x), expected) << r.what << " at " << x << ", " << y;
            }
    }
}

TEST_F(CanvasSelection, ADragIsLargerThanTheZoomedClick) {
    struct row {
        Fixed zoom;
        Rect window;
        bool large;
    };
    // A drag is large when either side passes the limit, even if the other is 0. The limit is 4
    // window pixels at zoom 1.0 (0x10000) and still 4 at 0.25 (0x4000), but 8 at zoom 8.0
    // (0x80000). A side equal to the limit is still a click.
    const row rows[] = {
        {0x10000, Rect{0, 0, 4, 4}, false}, {0x10000, Rect{0, 0, 5, 1}, true},
        {0x10000, Rect{0, 0, 1, 5}, true},  {0x80000, Rect{0, 0, 8, 8}, false},
        {0x80000, Rect{0, 0, 9, 0}, true},  {0x4000, Rect{0, 0, 4, 4}, false},
    };
    for (const row& r : rows) {
        // The call gets no canvas, so the zoom reaches it through current_canvas.
        c->zoom = r.zoom;
        EXPECT_EQ(is_drag_rect_large(&r.window), r.large) << r.zoom << " " << r.window.bottom;
    }
    c->zoom = 0x10000;
}

TEST_F(CanvasSelection, ClearingKeepsTheMaskAndTheFriskets) {
    c->selection_active = 1;
    c->selection_mask_present = 1;
    c->marquee_visible = 1;
    c->selection_bounds = Rect{1, 1, 4, 4};
    add_frisket(frisket_selected);
    // Sets a mode other than 0, so that the 0 found after clearing was written by clear_selection.
    set_selection_drawing_mode(2);
    clear_selection(c);
    EXPECT_EQ(c->selection_active, 0);
    EXPECT_EQ(c->marquee_visible, 0);
    EXPECT_EQ(selection_drawing_mode, 0);
    EXPECT_EQ(c->selection_mask_present, 1);
    EXPECT_FALSE(list_is_empty(&c->friskets));
    EXPECT_TRUE(same(c->selection_bounds, Rect{1, 1, 4, 4}));
    EXPECT_FALSE(canvas_has_selection(c)) << "the kept mask and friskets are no selection";
}

} // namespace canvas_selection_test
