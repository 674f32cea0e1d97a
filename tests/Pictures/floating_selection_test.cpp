// Floating selections: the selected pixels of the canvas or of a layer lifted into a floating layer (cut or
// copied, through the rectangle or through the mask), each one undo step that gives back every pixel and
// mask byte and takes the floating layer away; merging a floating layer into the layer that holds it; a
// lift whose area lies outside the source changes nothing.
#include "pictures_test_support.h"

#include <vector>

#include "Base/current_document.h"
#include "SelectionOps/floating_selection.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Selections/mask_channel.h"
#include "Strokes/impasto_depth.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Selections/layer_origin.h"
#include "Selections/selection_command_services.h"
#include "Selections/selection_tool_settings.h"
#include "Scripts/script_session.h"
#include "support/layer_script_support.h"

using namespace pictest;

namespace {

// The top byte is zero so that the value compares directly with a pixel whose mask byte has been
// stripped; being nonzero, it also cannot be mistaken for the 0 that means unchanged in the lift
// table.
constexpr uint32_t kPaper = 0x00FFFFE0u;

// Copies the plane row by row, so pixel (x, y) sits at index y * width + x. Whole 32-bit values
// are kept, which makes an equality check after Undo cover the top byte as well as the colour.
std::vector<uint32_t> plane_of(picture* p) {
    std::vector<uint32_t> out;
    IPictureDatabase* db = slot_database(p->image_plane);
    for (int y = 0; y < p->height; ++y)
        for (int x = 0; x < p->width; ++x)
            out.push_back(pixel_at(db, x, y));
    return out;
}

// The tests share a canvas 30 rows high and 40 columns wide whose colour encodes the position: red
// is x * 6 and green is y * 8, so (8, 6) reads 0x303011 and no channel overflows. On the canvas
// the top byte is the selection mask, 0xFF for not selected, while in a layer it is the
// transparency, 0 for opaque. The select helpers set the selection state by hand, without going
// through a selection tool.
struct FloatingSelection : ::testing::Test {
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        c = make_canvas(30, 40);
        c->paper_color = kPaper;
        current_canvas = c;
        // Every canvas pixel opaque colour, not selected (mask 0xff).
        paint(slot_database(c->image_plane), 40, 30,
              [](int x, int y) { return 0xFF000000u | uint32_t(x * 6) << 16 | uint32_t(y * 8) << 8 | 0x11u; });
    }
    void TearDown() override {
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
    }
    // Sets the flags and both rectangles but leaves the mask bytes in the pixels alone. Rect runs
    // top, left, bottom, right with the last two exclusive, so Rect{4, 5, 12, 20} is 8 rows by 15
    // columns.
    void select_rectangle(const Rect& r) {
        c->op_rect = r;
        c->selection_bounds = r;
        c->selection_is_rect = 1;
        c->selection_active = 1;
    }
    // Canvas pixels of the rectangle get the mask byte (0 selected).
    void select_mask(const Rect& r, uint32_t mask) {
        IPictureDatabase* db = slot_database(c->image_plane);
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t p = pixel_at(db, x, y);
                p = mask << 24 | (p & 0x00FFFFFFu);
                db->pb_put(int16_t(y), int16_t(x), 1, &p);
            }
        c->selection_bounds = r;
        c->selection_mask_present = 1;
        c->selection_active = 1;
        c->selection_is_rect = 0;
    }
    // A layer's plane starts at its origin, so with origin_v 8 canvas row 9 is plane row 1.
    uint32_t layer_pixel(picture* l, int x, int y) { // canvas coordinates
        return pixel_at(slot_database(l->image_plane), x - l->origin_h, y - l->origin_v);
    }
    uint32_t canvas_pixel(int x, int y) { return pixel_at(slot_database(c->image_plane), x, y); }
    // One canvas pixel's mask byte (0 selected).
    void set_mask_byte(int x, int y, uint32_t mask) {
        IPictureDatabase* db = slot_database(c->image_plane);
        uint32_t p = mask << 24 | (pixel_at(db, x, y) & 0x00FFFFFFu);
        db->pb_put(int16_t(y), int16_t(x), 1, &p);
    }
    static void put(IPictureDatabase* db, int x, int y, uint32_t value) {
        db->pb_put(int16_t(y), int16_t(x), 1, &value);
    }
    canvas* c = nullptr;
};

TEST_F(FloatingSelection, TheCanvasLiftsAsOneUndoStep) {
    struct row {
        const char* what;
        bool rectangle, copy;
        uint32_t lifted_top;   // the floating pixel's top byte at (8, 6)
        uint32_t left_behind;  // the canvas pixel's colour at (8, 6) afterwards, 0 for unchanged
    };
    const row rows[] = {
        {"a rectangle cut leaves the paper", true, false, 0x00, kPaper},
        {"a rectangle copy leaves the canvas", true, true, 0x00, 0},
        {"a mask cut leaves the paper", false, false, 0x00, kPaper},
        {"a mask copy leaves the canvas", false, true, 0x00, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const Rect area{4, 5, 12, 20};
        if (r.rectangle)
            select_rectangle(area);
        else
            select_mask(area, 0x00);
        // Taken after the selection is made, so the comparison after Undo also demands the mask
        // bytes that select_mask wrote.
        const std::vector<uint32_t> before = plane_of(c);
        const uint32_t colour = canvas_pixel(8, 6) & 0x00FFFFFFu;
        ASSERT_TRUE(float_selection(c, c, r.rectangle, r.copy, 0, 1));
        picture* floating = c->current_layer;
        ASSERT_NE(floating, nullptr);
        EXPECT_EQ(floating->bounds.top, area.top);
        EXPECT_EQ(floating->bounds.left, area.left);
        EXPECT_EQ(layer_pixel(floating, 8, 6), r.lifted_top << 24 | colour);
        EXPECT_EQ(layer_pixel(floating, 25, 6) >> 24, 0xFFu) << "outside the area nothing is lifted";
        EXPECT_EQ(canvas_pixel(8, 6) & 0x00FFFFFFu, r.left_behind ? r.left_behind : colour);
        EXPECT_EQ(canvas_pixel(30, 20), before[size_t(20 * 40 + 30)]);

        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(plane_of(c), before) << "every pixel and mask byte back";
        EXPECT_TRUE(list_is_empty(&c->children)) << "the floating layer is gone";
        c->selection_active = c->selection_mask_present = c->selection_is_rect = 0;
        // Mask bytes stay in the pixels when the flags are cleared, so the whole canvas goes back
        // to 0xFF, as SetUp leaves it; otherwise a mask row's zeros would still be there for the
        // next row.
        select_mask(Rect{0, 0, 30, 40}, 0xFF);
    }
}

// A higher top byte means less coverage, so the lifted pixel takes the larger of the layer's byte
// and the mask's: max(0x00, 0x40) is 0x40 and max(0x80, 0x40) is 0x80.
TEST_F(FloatingSelection, ALayerLiftsThroughTheMaskKeepingTheLesserCoverage) {
    picture* layer = make_layer(20, 20, 2, 2);
    // Plane column 10 is canvas column 12 because of the origin 2, so canvas column 6 tests the
    // opaque half and column 15 the half-clear one.
    paint(slot_database(layer->image_plane), 20, 20, [](int x, int) { return (x < 10 ? 0x00u : 0x80u) << 24 | 0x00336699u; });
    layer->bounds = Rect{2, 2, 22, 22};
    append(c, layer);
    layer->selected = 1;
    set_current_layer(c, layer);
    select_mask(Rect{5, 5, 10, 20}, 0x40);
    const std::vector<uint32_t> layer_before = plane_of(layer);

    ASSERT_TRUE(float_selection(c, layer, 0, 0, 0, 1));
    picture* floating = c->current_layer;
    ASSERT_NE(floating, nullptr);
    ASSERT_NE(floating, layer);
    EXPECT_EQ(find_layer_parent(c, floating), layer) << "a layer's floating selection is its child";
    EXPECT_EQ(layer_pixel(floating, 6, 6), 0x40336699u) << "opaque source: the selection's coverage";
    EXPECT_EQ(layer_pixel(floating, 15, 6), 0x80336699u) << "half-clear source: its own coverage";
    // The opaque pixel ends at 0x100 - 0x40 = 0xC0, one above the 0xBF that
    // erase_selected_mask_area yields for the same mask byte.
    EXPECT_EQ(layer_pixel(layer, 6, 6) >> 24, 0xC0u) << "the selected part erased as far as selected";
    EXPECT_EQ(layer_pixel(layer, 6, 15), 0x00336699u) << "outside the selection the layer stays";

    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(plane_of(layer), layer_before);
    EXPECT_TRUE(list_is_empty(&layer->children));
}

TEST_F(FloatingSelection, AFloatingLayerMergesIntoItsLayerAsOneUndoStep) {
    picture* layer = make_layer(20, 20, 0, 0);
    paint(slot_database(layer->image_plane), 20, 20, [](int x, int) { return x < 10 ? 0x00102030u : 0xFF000000u; });
    layer->bounds = Rect{0, 0, 20, 20};
    append(c, layer);
    picture* floating = make_layer(4, 20, 0, 8);
    paint(slot_database(floating->image_plane), 20, 4, [](int x, int) { return x < 5 ? 0xFF000000u : 0x00C0C0C0u; });
    floating->bounds = Rect{8, 0, 12, 20};
    append(layer, floating);
    set_current_layer(c, floating);
    // The two planes form three bands of columns: 0 to 4 clear over opaque, 5 to 9 opaque over
    // opaque, 10 to 19 opaque over clear. The checks below take one pixel from each.
    const std::vector<uint32_t> before = plane_of(layer);

    // With nullptr the current layer is the one merged, and afterwards its parent is current.
    ASSERT_TRUE(merge_layer_into_parent(c, nullptr, false));
    EXPECT_EQ(c->current_layer, layer);
    EXPECT_TRUE(list_is_empty(&layer->children));
    EXPECT_EQ(layer_pixel(layer, 2, 9), 0x00102030u) << "a clear floating pixel leaves the parent";
    // A full opacity weighs 255/256 in the 15-bit weight of the merge.
    EXPECT_EQ(layer_pixel(layer, 7, 9), 0x00BFBFBFu) << "an opaque one covers it";
    // At column 7 the red mix is 0xC0 * 255/256 + 0x10 / 256, about 191.3, hence 0xBF. Here the
    // parent's top byte is 0xFF, so nothing is mixed and 0xC0 comes through whole.
    EXPECT_EQ(layer_pixel(layer, 15, 9), 0x00C0C0C0u) << "over a clear parent pixel it is copied";

    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(plane_of(layer), before);
    // Compares the pointer taken before the merge: Undo must relink the same object, not build an
    // equal one.
    EXPECT_EQ(as_picture(as_layer(layer->children.next)), floating) << "the floating layer is back";
    EXPECT_FALSE(merge_layer_into_parent(c, layer, false)) << "a layer of the canvas has no pixel parent";
}

TEST_F(FloatingSelection, ALiftOutsideTheSourceChangesNothing) {
    select_rectangle(Rect{100, 100, 120, 130});
    const std::vector<uint32_t> before = plane_of(c);
    EXPECT_FALSE(float_selection(c, c, 1, 0, 0, 1));
    EXPECT_EQ(c->current_layer, nullptr);
    EXPECT_TRUE(list_is_empty(&c->children));
    EXPECT_EQ(plane_of(c), before);
}

// A lift records "float_selection" with its two flags and the operation area, and records nothing of the
// operations it calls.
TEST_F(FloatingSelection, ALiftRecordsItsToken) {
    layer_scripts scripts;
    ASSERT_NO_FATAL_FAILURE(scripts.start("floating_selection"));
    select_rectangle(Rect{4, 5, 12, 20});
    int16_t recorded = -1;
    script_session* recorder = scripts.start_recorder(&recorded);
    ASSERT_NE(recorder, nullptr);
    ASSERT_TRUE(float_selection(c, c, 1, 1, 0, 1));
    EXPECT_EQ(dispose_session(recorder), noErr);
    // Opcode 31, a zero pair, the length 18, the rectangle and copy flags as single bytes, then
    // top, left, bottom, right in two bytes each: 8 + 2 + 8 = 18.
    const std::vector<uint8_t> expected = {0, 31, 0, 0, 0, 0, 0, 18, 1, 1, 0, 4, 0, 5, 0, 12, 0, 20};
    EXPECT_EQ(scripts.bytes_of(recorded), expected);
    scripts.stop();
}

// Copy To Floater Mask: the floating layer's coverage becomes the canvas selection over its rectangle, as
// one undo step that gives the layer's pixels back.
TEST_F(FloatingSelection, TheSelectionBecomesTheFloatingLayersCoverage) {
    picture* floating = make_layer(10, 10, 4, 4);
    paint(slot_database(floating->image_plane), 10, 10, [](int, int) { return 0x00204060u; });
    floating->bounds = Rect{4, 4, 14, 14};
    append(c, floating);
    set_current_layer(c, floating);
    // Covers only rows 4 to 8, so row 5 has mask 0x40 while row 11 keeps the 0xFF from SetUp. The
    // layer itself is opaque throughout.
    select_mask(Rect{4, 4, 9, 14}, 0x40);
    const std::vector<uint32_t> before = plane_of(floating);
    copy_to_floater_mask();
    EXPECT_EQ(layer_pixel(floating, 6, 5), 0x40204060u) << "partly selected: that coverage";
    EXPECT_EQ(layer_pixel(floating, 6, 11), 0xFF204060u) << "not selected: clear";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(plane_of(floating), before);
}

// Composite method 1 multiplies the floating layer's colours into its parent's; the others mix them.
TEST_F(FloatingSelection, AMultiplyingFloatingLayerMergesAsAProduct) {
    struct row {
        const char* what;
        int16_t method;
        uint32_t expected; // the parent pixel at (3, 1) afterwards
    };
    // Parent 0xC88040, floating 0x80FF20, both opaque, full opacity (weight 255/256).
    const row rows[] = {
        {"method 0 mixes", 0, 0x0080FF20u},
        {"method 1 multiplies", 1, 0x00648008u},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        picture* layer = make_layer(4, 8, 0, 0);
        paint(slot_database(layer->image_plane), 8, 4, [](int, int) { return 0x00C88040u; });
        append(c, layer);
        picture* floating = make_layer(4, 8, 0, 0);
        paint(slot_database(floating->image_plane), 8, 4, [](int, int) { return 0x0080FF20u; });
        floating->composite_method = r.method;
        append(layer, floating);
        set_current_layer(c, floating);
        const std::vector<uint32_t> before = plane_of(layer);
        ASSERT_TRUE(merge_layer_into_parent(c, nullptr, false));
        // The product divides by 255 per channel: 0xC8 * 0x80 gives 100 (0x64), 0x80 * 0xFF gives
        // 0x80, and 0x40 * 0x20 gives 8. The tolerance of 1 absorbs the weight of 255/256, which
        // leaves a trace of the parent in the result.
        EXPECT_LE(colour_distance(layer_pixel(layer, 3, 1), r.expected), 1)
            << std::hex << layer_pixel(layer, 3, 1);
        EXPECT_EQ(layer_pixel(layer, 3, 1) >> 24, 0u);
        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(plane_of(layer), before);
    }
}

// A lift takes the source's depth with it: unchanged through the rectangle, and through the mask pulled
// towards the flat depth as far as each pixel is unselected.
TEST_F(FloatingSelection, TheDepthIsLiftedAsFarAsSelected) {
    ASSERT_TRUE(ensure_depth_database(c));
    IPictureDatabase* depth = slot_database(c->extra_plane);
    const uint32_t flat = depth->GetConstValue();
    const Rect area{4, 5, 12, 20};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            put(depth, x, y, 0x00019000u);
    // The depth that mask byte m leaves of 0x9000 (high half kept).
    auto pulled = [flat](uint32_t m) {
        // Mask 0xFF is answered apart because k would be 65535 >> 2 = 16383, one short of the full
        // weight 16384, and the result could stop just before flat.
        if (m == 0xFF) return flat;
        // Widens the mask byte to a 14-bit weight: 0x80 gives 8224, about half of 16384, and 0xF0
        // gives 15420, about 94 percent. The arithmetic is signed since the flat depth may lie
        // below 0x9000.
        const int32_t k = int32_t((m * 257) >> 2), v = 0x9000;
        return 0x00010000u | uint32_t(v + ((k * (int32_t(flat & 0xFFFF) - v)) >> 14));
    };
    struct row {
        const char* what;
        bool rectangle;
        uint32_t mask;
    };
    const row rows[] = {
        {"a rectangle lifts it as it is", true, 0x00},
        {"a selected pixel keeps its depth", false, 0x00},
        {"a half-selected pixel is pulled halfway", false, 0x80},
        {"a pixel selected a little is pulled nearly flat", false, 0xF0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.rectangle)
            select_rectangle(area);
        else
            select_mask(area, r.mask);
        // Copies rather than cuts, so the canvas keeps depth 0x9000 for the following rows.
        ASSERT_TRUE(float_selection(c, c, r.rectangle, 1, 0, 1));
        picture* floating = c->current_layer;
        ASSERT_NE(floating, nullptr);
        ASSERT_TRUE(database_is_valid(floating->extra_plane)) << "the floating layer carries depth";
        EXPECT_EQ(floating->depth_composite_method, 1) << "lifted from a canvas with depth: added back";
        const uint32_t got = pixel_at(slot_database(floating->extra_plane), 8 - floating->origin_h,
                                      6 - floating->origin_v);
        EXPECT_EQ(got, r.rectangle ? 0x00019000u : pulled(r.mask)) << std::hex << got;
        ASSERT_TRUE(perform_undo(false));
        EXPECT_TRUE(list_is_empty(&c->children));
        c->selection_active = c->selection_mask_present = c->selection_is_rect = 0;
        select_mask(Rect{0, 0, 30, 40}, 0xFF);
    }
}

// A lift from a source with wet paint gives the floating layer wet paint of its own, the source's rows.
TEST_F(FloatingSelection, WetPaintIsLiftedWithThePixels) {
    ASSERT_TRUE(make_plane_slot(c->aux_plane, c, c->height, c->width, 0, tdt_pixels, 0.0, 0.0));
    c->wet_paint = new ZizuduvOre(c, 153);
    c->wet_paint->SetWetRect(Rect{0, 0, 30, 40});
    // No two pixels of the plane share a value, since 131 columns' worth of 7 would be needed to
    // match one step of 131 and there are only 30 rows. A lift shifted by a row or column would
    // therefore read a different number. At (8, 6) it is 1048 + 42 = 1090.
    paint(slot_database(c->aux_plane), 40, 30, [](int x, int y) { return uint32_t(x * 131 + y * 7); });
    select_rectangle(Rect{4, 5, 12, 20});
    ASSERT_TRUE(float_selection(c, c, 1, 1, 0, 1));
    picture* floating = c->current_layer;
    ASSERT_NE(floating, nullptr);
    ASSERT_NE(floating->wet_paint, nullptr);
    ASSERT_NE(slot_database(floating->aux_plane), nullptr);
    EXPECT_EQ(pixel_at(slot_database(floating->aux_plane), 8 - floating->origin_h, 6 - floating->origin_v),
              uint32_t(8 * 131 + 6 * 7));
    const Rect wet = floating->wet_paint->GetWetRect();
    // The source's wet area is the entire canvas, so the size left is that of the lifted area: 12
    // - 4 rows and 20 - 5 columns.
    EXPECT_EQ(wet.bottom - wet.top, 8);
    EXPECT_EQ(wet.right - wet.left, 15);
}

// Merging takes the floating layer's depth down into its parent's by the layer's depth mode, limited to
// 0xFFFF, and Undo gives the parent's depth back.
TEST_F(FloatingSelection, TheDepthMergesIntoTheParentLimited) {
    ASSERT_TRUE(ensure_depth_database(c));
    picture* layer = make_layer(4, 8, 0, 0);
    paint(slot_database(layer->image_plane), 8, 4, [](int, int) { return 0x00102030u; });
    append(c, layer);
    ASSERT_TRUE(ensure_depth_database(layer));
    picture* floating = make_layer(4, 8, 0, 0);
    paint(slot_database(floating->image_plane), 8, 4, [](int, int) { return 0x00405060u; });
    ASSERT_TRUE(ensure_depth_database(floating));
    floating->depth_composite_method = 1;
    append(layer, floating);
    set_current_layer(c, floating);
    struct row {
        const char* what;
        int x;
        uint32_t parent, floating, merged;
    };
    // Depths add as offsets from 0x8000: 0x9000 + 0xC000 - 0x8000 is 0xD000, while 0xF000 + 0xF000
    // - 0x8000 is 0x16000 and is cut to 0xFFFF. The two rows use different columns, so one merge
    // serves both.
    const row rows[] = {
        {"depths add", 1, 0x9000, 0xC000, 0xD000},
        {"a sum past 0xFFFF is limited", 5, 0xF000, 0xF000, 0xFFFF},
    };
    for (const row& r : rows) {
        put(slot_database(layer->extra_plane), r.x, 2, r.parent);
        put(slot_database(floating->extra_plane), r.x, 2, r.floating);
    }
    ASSERT_TRUE(merge_layer_into_parent(c, nullptr, false));
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Masks to 24 bits, not 16, so a sum that ran over as 0x16000 would show instead of
        // passing as its low half 0x6000.
        EXPECT_EQ(pixel_at(slot_database(layer->extra_plane), r.x, 2) & 0x00FFFFFFu, r.merged);
    }
    ASSERT_TRUE(perform_undo(false));
    for (const row& r : rows)
        EXPECT_EQ(pixel_at(slot_database(layer->extra_plane), r.x, 2) & 0xFFFFu, r.parent) << r.what;
}

// Erasing the selected part of a mask channel: each value rises to at least the unselected amount.
TEST_F(FloatingSelection, TheSelectedPartOfAMaskIsUnmasked) {
    mask_channel* mask = new_mask_channel(c, c, nullptr);
    ASSERT_NE(mask, nullptr);
    IPictureDatabase* values = slot_database(mask->plane);
    struct row {
        const char* what;
        uint32_t selection; // the canvas mask byte, 0 selected
        uint8_t value, erased;
    };
    // The result is the larger of the old value and 0xFF minus the selection byte: for 0x40 that
    // floor is 0xBF, which lifts 0x10 but leaves 0xF0.
    const row rows[] = {
        {"unselected: kept", 0xFF, 0x10, 0x10},
        {"selected: unmasked", 0x00, 0x10, 0xFF},
        {"a quarter unselected: raised to three quarters", 0x40, 0x10, 0xBF},
        {"already above: kept", 0x40, 0xF0, 0xF0},
    };
    const int y = 6;
    // Each row gets its own column, 3 to 6, on row 6. Only the mask bytes are written; the
    // canvas's selection flags stay as SetUp left them.
    for (size_t i = 0; i < std::size(rows); ++i) {
        set_mask_byte(int(i) + 3, y, rows[i].selection);
        values->pb_put_mask_packed(int16_t(y), int16_t(i + 3), 1, &rows[i].value);
    }
    const Rect area{0, 0, 30, 40};
    erase_selected_mask_area(mask, &area, false);
    for (size_t i = 0; i < std::size(rows); ++i) {
        uint8_t got = 0;
        values->pb_get_mask_packed(int16_t(y), int16_t(i + 3), 1, &got, false);
        EXPECT_EQ(got, rows[i].erased) << rows[i].what;
    }
}

// A cut through the mask leaves the canvas's depth flat as far as the pixels were selected, and Undo gives
// the depth back.
TEST_F(FloatingSelection, ACutLeavesTheDepthFlatAsFarAsSelected) {
    ASSERT_TRUE(ensure_depth_database(c));
    IPictureDatabase* depth = slot_database(c->extra_plane);
    const uint32_t flat = depth->GetConstValue();
    const Rect area{4, 5, 12, 20};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            put(depth, x, y, 0x9000u);
    // Column 25 is beyond the area's right edge and so is missed by the loop above.
    put(depth, 25, 6, 0x9000u);
    select_mask(area, 0x00);
    // Must follow select_mask, which writes 0x00 over the entire area including this pixel.
    set_mask_byte(10, 6, 0x80);
    // The weight runs the other way from the lift: here the depth starts at flat and moves back
    // towards the old value by the unselected share, k = 8224 of 16384. With f at 0x8000, for
    // example, that is 0x8000 + 2056 = 0x8808.
    const int32_t k = (0x80 * 257) >> 2, f = int32_t(flat & 0xFFFF);
    struct row {
        const char* what;
        int x;
        uint32_t left;
    };
    const row rows[] = {
        {"a selected pixel goes flat", 8, flat},
        {"a half-selected one keeps half", 10, uint32_t(f + ((k * (0x9000 - f)) >> 14))},
        {"outside the area it stays", 25, 0x9000u},
    };
    ASSERT_TRUE(float_selection(c, c, 0, 0, 0, 1));
    for (const row& r : rows)
        EXPECT_EQ(pixel_at(slot_database(c->extra_plane), r.x, 6), r.left) << r.what;
    ASSERT_TRUE(perform_undo(false));
    for (const row& r : rows)
        EXPECT_EQ(pixel_at(slot_database(c->extra_plane), r.x, 6), 0x9000u) << r.what << ", after Undo";
}

} // namespace
