// Clear as the Edit menu runs it: while a mask is the channel edited only that mask's values in the
// operation area are cleared, as one undo step that gives every value back; a layer's mask selection is
// cleared as far as it selects, not over its whole bounding rectangle.
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "DocumentWindows/clipboard_window_ops.h"
#include "Pictures/clipboard_picture_ops.h"
#include "Shapes/shape_creation.h"
#include "Shapes/shape_layer.h"
#include "SelectionOps/clipboard_selection_ops.h"
#include "Pictures/layer_tree.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/channel_list.h"
#include "Selections/clipboard_commands.h"
#include "Selections/mask_channel.h"

using namespace pictest;

namespace {

// The two sides differ, so swapping rows and columns would give wrong results instead of passing
// unnoticed.
constexpr int16_t kClearHeight = 16, kClearWidth = 20;

struct ClipboardClear : ::testing::Test {
    // The clipboard operations and the selection undo steps are installed before any test clears
    // or undoes. Resetting the undo pool first means that the newest record seen in a test is one
    // the test made.
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
        install_selection_undo_steps();
        register_clipboard_picture_ops();
        register_clipboard_selection_ops();
        register_clipboard_window_ops();
        c = make_canvas(kClearHeight, kClearWidth);
        current_canvas = c;
    }
    void TearDown() override {
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
        reset_undo_pool_for_testing();
    }
    // Returns one byte per pixel, row after row, so the value at (x, y) is at y * 20 + x; (4, 5)
    // is at 104.
    std::vector<uint8_t> values(const mask_channel* m) {
        std::vector<uint8_t> out(size_t(kClearWidth * kClearHeight));
        for (int y = 0; y < kClearHeight; ++y)
            slot_database(m->plane)->pb_get_mask_packed(short(y), 0, kClearWidth, &out[size_t(y * kClearWidth)], false);
        return out;
    }
    canvas* c = nullptr;
};

TEST_F(ClipboardClear, AMaskChannelClearsOnlyTheAreaAsOneUndoStep) {
    mask_channel* m = new_mask_channel(c, c, nullptr);
    // The start value 0x30 is neither of the extremes, so a value left alone can be told from one
    // that was cleared to 0xFF or zeroed.
    std::vector<uint8_t> row(kClearWidth, 0x30);
    for (int y = 0; y < kClearHeight; ++y)
        slot_database(m->plane)->pb_put_mask_packed(short(y), 0, kClearWidth, row.data());
    channel_entry* entry = new_channel_entry(c, c, channel_canvas_mask, m->name, m);
    set_current_channel(c, entry);
    // The order is top, left, bottom, right, with the last two exclusive. Rows 2 to 7 and columns
    // 3 to 8 are cleared, 36 values in all.
    c->op_rect = c->selection_bounds = Rect{2, 3, 8, 9};
    c->selection_is_rect = c->selection_active = 1;
    const std::vector<uint8_t> before = values(m);
    // The image is copied before the clear, because a clear that went to the canvas and not to the
    // mask would change it. The pixel compared later, (4, 4), lies inside the cleared area.
    const std::vector<uint32_t> pixels = [&] {
        std::vector<uint32_t> out;
        for (int y = 0; y < kClearHeight; ++y)
            for (int x = 0; x < kClearWidth; ++x)
                out.push_back(pixel_at(slot_database(c->image_plane), x, y));
        return out;
    }();

    clear_selection_contents(true);
    const std::vector<uint8_t> after = values(m);
    for (int y = 0; y < kClearHeight; ++y)
        for (int x = 0; x < kClearWidth; ++x) {
            const bool inside = y >= 2 && y < 8 && x >= 3 && x < 9;
            EXPECT_EQ(after[size_t(y * kClearWidth + x)], inside ? 0xFF : 0x30) << x << "," << y;
        }
    EXPECT_EQ(pixel_at(slot_database(c->image_plane), 4, 4), pixels[size_t(4 * kClearWidth + 4)])
        << "the canvas pixels are not the mask";
    ASSERT_NE(newest_undo_record(), nullptr);
    EXPECT_EQ(newest_undo_record()->command, kClearCommand);
    // A single undo has to restore the whole mask, which shows that the clear was recorded as one
    // step.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(values(m), before);
}

// Through a mask selection a mask channel is cleared as far as the selection selects: each value rises to
// at least the unselected amount; Undo gives every value back.
TEST_F(ClipboardClear, AMaskChannelClearsAsFarAsAMaskSelectionSelects) {
    mask_channel* m = new_mask_channel(c, c, nullptr);
    std::vector<uint8_t> start(kClearWidth, 0x30);
    for (int y = 0; y < kClearHeight; ++y)
        slot_database(m->plane)->pb_put_mask_packed(short(y), 0, kClearWidth, start.data());
    set_current_channel(c, new_channel_entry(c, c, channel_canvas_mask, m->name, m));
    IPictureDatabase* db = slot_database(c->image_plane);
    for (int y = 0; y < kClearHeight; ++y)
        for (int x = 0; x < kClearWidth; ++x) {
            // The top byte of a canvas pixel holds the mask selection, inverted: 0x00 is fully
            // selected and 0xFF not at all. The colour in the lower 24 bits is kept.
            uint32_t p = pixel_at(db, x, y) & 0x00FFFFFFu;
            p |= (x == 4 ? 0x00u : x == 5 ? 0x80u : 0xFFu) << 24;
            db->pb_put(short(y), short(x), 1, &p);
        }
    c->selection_bounds = Rect{2, 2, 10, 10};
    // The selection is marked as a mask and not as a rectangle, so the bytes written above decide
    // how far a pixel is selected, and the bounds only limit where to look.
    c->selection_mask_present = c->selection_active = 1;
    c->selection_is_rect = 0;
    const std::vector<uint8_t> before = values(m);

    clear_selection_contents(true);
    const std::vector<uint8_t> after = values(m);
    struct cell {
        const char* what;
        int x;
        uint8_t value;
    };
    const cell cells[] = {
        {"fully selected: unmasked", 4, 0xFF},
        {"half selected: raised to half", 5, 0x7F},
        {"inside the bounds, not selected: kept", 7, 0x30},
    };
    // The result is the larger of the old value and 0xFF minus the mask byte. Column 4 gives 0xFF
    // - 0x00 = 0xFF, column 5 gives 0xFF - 0x80 = 0x7F, which is above 0x30, and column 7 gives 0,
    // so 0x30 stays. Row 5 is inside the bounds.
    for (const cell& r : cells)
        EXPECT_EQ(after[size_t(5 * kClearWidth + r.x)], r.value) << r.what;
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(values(m), before);
}

// In a layer pixel the top byte is transparency, so 0x00405060 is opaque and clearing raises that
// byte towards 0xFF. Where the selection mask is 0xFF the pixel must stay exactly as painted, even
// inside the bounds.
TEST_F(ClipboardClear, ALayerClearsAsFarAsTheMaskSelects) {
    picture* layer = make_layer(kClearHeight, kClearWidth, 0, 0);
    paint(slot_database(layer->image_plane), kClearWidth, kClearHeight, [](int, int) { return 0x00405060u; });
    // The layer covers the canvas exactly, so a position means the same pixel in both databases.
    layer->bounds = Rect{0, 0, kClearHeight, kClearWidth};
    append(c, layer);
    set_current_layer(c, layer);
    // Selected: column 4 fully, column 5 half; the rest of the selection's bounds not at all.
    IPictureDatabase* db = slot_database(c->image_plane);
    for (int y = 0; y < kClearHeight; ++y)
        for (int x = 0; x < kClearWidth; ++x) {
            uint32_t p = pixel_at(db, x, y) & 0x00FFFFFFu;
            p |= (x == 4 ? 0x00u : x == 5 ? 0x80u : 0xFFu) << 24;
            db->pb_put(short(y), short(x), 1, &p);
        }
    c->selection_bounds = Rect{2, 2, 10, 10};
    c->selection_mask_present = c->selection_active = 1;
    c->selection_is_rect = 0;

    clear_selection_contents(true);
    auto at = [&](int x, int y) { return pixel_at(slot_database(layer->image_plane), x, y); };
    EXPECT_EQ(at(4, 5) >> 24, 0xFFu) << "fully selected: transparent";
    EXPECT_EQ(at(5, 5) >> 24, 0x80u) << "half selected: half transparent";
    EXPECT_EQ(at(7, 5), 0x00405060u) << "inside the bounds, not selected: kept";
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(at(4, 5), 0x00405060u);
}

// Clear on a shape layer deletes what the tool in hand deletes: with a painting tool the layer itself, as
// Delete does; with the selection adjuster the selection (a mask dropped as one undo step). Undo gives
// each back.
TEST_F(ClipboardClear, AShapeLayerClearsWhatTheToolInHandDeletes) {
    // The tool in hand is kept and put back right after each clear, so the undo that follows runs
    // with the original tool and must not depend on the one that did the clearing.
    const int16_t tool = current_tool_kind;
    struct row {
        const char* what;
        int16_t tool;
        bool layer_gone, selection_gone;
    };
    const row rows[] = {
        {"a painting tool deletes the layer", tool_kind_brush, true, false},
        {"the selection adjuster deletes the selection", tool_kind_selection_adjuster, false, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        const Rect shape_area{2, 2, 10, 12};
        shape_layer* made = create_shape(c, &shape_area, kShapeTypePath, 4, -1);
        ASSERT_NE(made, nullptr);
        picture* shape = as_picture(made);
        append(c, shape);
        shape->selected = 1;
        set_current_layer(c, shape);
        // A mask selection of canvas pixel (5, 5), half selected.
        IPictureDatabase* plane = slot_database(c->image_plane);
        // The top byte 0x80 selects the pixel by half. After the clear it tells the two rows
        // apart: still 0x80 when the layer was deleted, 0xFF when the selection was dropped.
        uint32_t p = 0x80000000u | (pixel_at(plane, 5, 5) & 0x00FFFFFFu);
        plane->pb_put(5, 5, 1, &p);
        c->selection_bounds = Rect{5, 5, 6, 6};
        c->selection_mask_present = 1;
        c->selection_active = 1;
        current_tool_kind = r.tool;
        clear_selection_contents(true);
        current_tool_kind = tool;
        bool in_tree = false;
        // The children form a ring that ends at the canvas's own head node. Only addresses are
        // compared, so the walk never reads through shape, and the second walk demands that undo
        // brings back the very same layer object.
        for (list_node* n = c->children.next; n != &c->children; n = n->next)
            in_tree = in_tree || as_picture(as_layer(n)) == shape;
        EXPECT_EQ(in_tree, !r.layer_gone);
        EXPECT_EQ(pixel_at(plane, 5, 5) >> 24, r.selection_gone ? 0xFFu : 0x80u);
        ASSERT_TRUE(perform_undo(false));
        in_tree = false;
        for (list_node* n = c->children.next; n != &c->children; n = n->next)
            in_tree = in_tree || as_picture(as_layer(n)) == shape;
        EXPECT_TRUE(in_tree) << "the layer is back";
        EXPECT_EQ(pixel_at(plane, 5, 5) >> 24, 0x80u) << "the mask byte is back";
        // The restored shape stays in the tree while the next row adds another, so the current
        // layer is cleared in between.
        set_current_layer(c, nullptr);
    }
}

} // namespace
