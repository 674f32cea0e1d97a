// Making a nozzle picture from the layers of a group, the grid its items take, and the nozzle scale
// arithmetic.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"
#include "support/layer_frame.h"

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_item_record.h"
#include "Controls/alerts.h"
#include "Platform/Win32/win32.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Strokes/nozzle_commands.h"
#include "Strokes/nozzle_grid.h"

using namespace stroketest;

namespace {

TEST(NozzleGrid, ItemsTakeANearlySquareGrid) {
    struct row {
        int32_t count, rows, columns;
    };
    const row rows[] = {{1, 1, 1},  {2, 2, 1},  {3, 2, 2},   {4, 2, 2},     {5, 2, 3},  {6, 2, 3},
                        {7, 2, 4},  {8, 2, 4},  {9, 3, 3},   {10, 2, 5},    {11, 3, 4}, {12, 3, 4},
                        {13, 3, 5}, {14, 3, 5}, {15, 3, 5},  {16, 4, 4},    {17, 3, 6}, {20, 4, 5},
                        {24, 4, 6}, {30, 5, 6}, {50, 5, 10}, {100, 10, 10}, {0, 1, 1},  {-4, 1, 1}};
    for (const row& r : rows) {
        int32_t rows_out = 0, columns_out = 0;
        nozzle_grid(r.count, &rows_out, &columns_out);
        EXPECT_EQ(rows_out, r.rows) << r.count;
        EXPECT_EQ(columns_out, r.columns) << r.count;
    }
}

TEST(NozzleScale, PercentAndSizeFollowTheMeanItemSize) {
    // 100 percent of items 40 by 30: a diameter of 35, size 17.5.
    EXPECT_DOUBLE_EQ(nozzle_scale_size(100, 30, 40), 17.5);
    EXPECT_EQ(nozzle_scale_percent(17.5, 30, 40), 100);
    EXPECT_EQ(nozzle_scale_percent(35.0, 30, 40), 200);
    // No nozzle since start: the dialog shows 100 and OK gives the smallest size.
    EXPECT_EQ(nozzle_scale_percent(12.0, 0, 0), 100);
    EXPECT_DOUBLE_EQ(nozzle_scale_size(100, 0, 0), 0.1);
    EXPECT_DOUBLE_EQ(nozzle_scale_size(100000, 300, 300), 4000.0);
}

// A document with a group as its current layer; layers are added to the group with their content.
class NozzleFromGroup : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        doc_ = make_document(200, 200);
        ASSERT_NE(doc_, nullptr);
        current_canvas = doc_;
        group_ = new_layer_group();
        ASSERT_NE(group_, nullptr);
        list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(group_)));
        windows_.start();
    }
    void TearDown() override {
        for (canvas* c : made_) {
            close_document_window(c);
            dispose_layer(c);
        }
        // The stand-ins for other layer kinds are group records: they go as groups.
        for (picture* g : stand_ins_)
            g->kind = picture_kind_group;
        current_canvas = doc_;
        dispose_layer(doc_);
        current_canvas = nullptr;
        windows_.stop();
        set_alerts_silenced(false);
    }

    // A pixel layer at the front of the group's list whose content is a rectangle of height x width in
    // the colour given (opaque), placed at (left, top) of the document.
    picture* add_image_layer(int16_t height, int16_t width, uint32_t colour, int16_t left = 10,
                             int16_t top = 20) {
        picture* l = new_picture(100, 100, 0xFF000000u);
        EXPECT_NE(l, nullptr);
        if (!l) return nullptr;
        l->kind = picture_kind_pixel;
        l->origin_h = 5;
        l->origin_v = 5;
        l->opacity = 0xFFFF;
        std::vector<uint32_t> row(size_t(width), colour & 0x00FFFFFFu);
        for (int16_t y = 0; y < height; ++y)
            slot_database(l->image_plane)->pb_put(int16_t(top - 5 + y), int16_t(left - 5), width, row.data());
        list_insert_after(&group_children(), as_node(static_cast<layer_header*>(l)));
        return l;
    }
    void add_other_layer(int16_t kind) {
        picture* g = new_layer_group();
        ASSERT_NE(g, nullptr);
        g->kind = kind;
        stand_ins_.push_back(g);
        list_insert_after(&group_children(), as_node(static_cast<layer_header*>(g)));
    }
    list_node& group_children() { return group_->children; }

    // Runs the command; the new document or null.
    canvas* make() {
        canvas* before = current_canvas;
        make_nozzle_from_group(group_);
        if (current_canvas == before) return nullptr;
        made_.push_back(current_canvas);
        return current_canvas;
    }
    static uint32_t at(canvas* c, int x, int y) {
        return slot_database(c->image_plane)->GetPixel(int16_t(y), int16_t(x));
    }

    canvas* doc_ = nullptr;
    picture* group_ = nullptr;
    layer_frame windows_;
    std::vector<canvas*> made_;
    std::vector<picture*> stand_ins_;
};

TEST_F(NozzleFromGroup, TwelveLayersMakeAThreeByFourGridWithItsNote) {
    // Sizes up to 40 high and 30 wide; the layer added last is first in the list and takes the last cell.
    for (int k = 0; k < 12; ++k)
        add_image_layer(int16_t(20 + 20 * (k % 2)), int16_t(30 - 9 * (k % 2)), uint32_t(0x100000 * (k + 1)));
    canvas* n = make();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->height, 120);
    EXPECT_EQ(n->width, 120);
    ASSERT_NE(n->note, nullptr);
    EXPECT_EQ(pstring_text(n->note), "image hose 12 items (height 40, width 30)");
    EXPECT_EQ(n->paper_color, 0xFFFFFFFFu);
    EXPECT_EQ(n->selection_mask_present, 1);
    EXPECT_EQ(n->selection_active, 0);
    // The list's last child, the first layer added (20 high, 30 wide), takes cell 0, centred: rows 10 to 29.
    EXPECT_EQ(at(n, 15, 9), 0xFF000000u);
    EXPECT_EQ(at(n, 15, 10), 0x00100000u);
    EXPECT_EQ(at(n, 0, 29), 0x00100000u);
    EXPECT_EQ(at(n, 29, 29), 0x00100000u);
    // Cell 1 holds the second layer (40 high, 21 wide), 4 pixels from its cell's left edge.
    EXPECT_EQ(at(n, 30 + 3, 0), 0xFF000000u);
    EXPECT_EQ(at(n, 30 + 4, 0), 0x00200000u);
    EXPECT_EQ(at(n, 30 + 24, 39), 0x00200000u);
    EXPECT_EQ(at(n, 30 + 25, 39), 0xFF000000u);
    // The last cell (row 2, column 3) holds the twelfth layer.
    EXPECT_EQ(at(n, 90 + 15, 80 + 20), 0x00C00000u);
}

TEST_F(NozzleFromGroup, SevenLayersLeaveTheEighthCellBlackAndUnselected) {
    for (int k = 0; k < 7; ++k)
        add_image_layer(10, 10, uint32_t(0x000100 * (k + 1)));
    canvas* n = make();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->height, 20);
    EXPECT_EQ(n->width, 40);
    EXPECT_EQ(at(n, 35, 15), 0xFF000000u);
    EXPECT_EQ(at(n, 25, 15), 0x00000700u);
}

TEST_F(NozzleFromGroup, OtherLayersCountAsItemsButTakeNoCell) {
    add_image_layer(10, 10, 0x000011);
    add_other_layer(picture_kind_shape);
    add_image_layer(10, 10, 0x000022);
    add_other_layer(picture_kind_shape);
    add_image_layer(10, 10, 0x000033);
    canvas* n = make();
    ASSERT_NE(n, nullptr);
    // Five children: a grid of 2 by 3 and a note for 5 items; the image layers fill cells 0 to 2 from the
    // end of the list.
    EXPECT_EQ(n->height, 20);
    EXPECT_EQ(n->width, 30);
    EXPECT_EQ(pstring_text(n->note), "image hose 5 items (height 10, width 10)");
    EXPECT_EQ(at(n, 5, 5), 0x00000011u);
    EXPECT_EQ(at(n, 15, 5), 0x00000022u);
    EXPECT_EQ(at(n, 25, 5), 0x00000033u);
    EXPECT_EQ(at(n, 5, 15), 0xFF000000u);
}

TEST_F(NozzleFromGroup, TheMenuCommandMakesANozzleOfTheCurrentGroup) {
    add_image_layer(10, 10, 0x000011);
    add_image_layer(10, 10, 0x000022);
    doc_->current_layer = group_;
    command_handler make = command_handler_of_guid(kGuidNozzlesMakeNozzleFromGroup);
    ASSERT_NE(make, nullptr);
    event_record event{};
    event.kind = 3;
    menu_item_record record{1, 1, 1, reinterpret_cast<uintptr_t>(&event)};
    make(&record);
    ASSERT_NE(current_canvas, doc_);
    made_.push_back(current_canvas);
    EXPECT_EQ(pstring_text(current_canvas->note), "image hose 2 items (height 10, width 10)");
    EXPECT_EQ(current_canvas->height, 20);
    EXPECT_EQ(current_canvas->width, 10);
    doc_->current_layer = nullptr;
}

TEST_F(NozzleFromGroup, NothingIsMadeWithoutImageLayersOrFromAGroupInAGroup) {
    // Empty group, a group of shapes only, and a layer that is not a group.
    EXPECT_EQ(make(), nullptr);
    add_other_layer(picture_kind_shape);
    EXPECT_EQ(make(), nullptr);
    make_nozzle_from_group(nullptr);
    EXPECT_EQ(current_canvas, doc_);
    // A group inside: message 352 before anything is made.
    add_image_layer(10, 10, 0x000011);
    add_other_layer(picture_kind_group);
    const int before = int(win32_message_beeps());
    EXPECT_EQ(make(), nullptr);
    EXPECT_EQ(int(win32_message_beeps()), before + 1);
}

} // namespace
