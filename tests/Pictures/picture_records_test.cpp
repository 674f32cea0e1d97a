// Picture and canvas records: sizes, shared plane blocks, release with use counts, refused memory.
#include "pictures_test_support.h"

#include "DocumentWindows/rulers_guides.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"

using namespace pictest;

namespace {

class Records : public ::testing::Test {
  protected:
    void SetUp() override { ensure_library(); }
    // Zeroing the countdown here also covers a test that stopped at a failed assertion while it
    // was still armed, so no later test inherits refused memory.
    void TearDown() override { set_memory_fail_countdown(0); }
};

// A side of zero or below gives no picture. Accepted sizes are checked for their tile grid and for
// a plane block held by one user alone.
TEST_F(Records, NewPictureSizes) {
    struct row {
        int16_t height, width;
        bool made;
    } rows[] = {{0, 5, false}, {5, 0, false}, {-1, 5, false}, {1, 1, true}, {241, 480, true}};
    for (const auto& r : rows) {
        picture* p = new_picture(r.height, r.width, 0xff000000u);
        EXPECT_EQ(p != nullptr, r.made) << r.height << "x" << r.width;
        if (!p) continue;
        IPictureDatabase* db = slot_database(p->image_plane);
        ASSERT_NE(db, nullptr);
        // Tiles are 240 pixels a side and the count rounds up: 480 columns give 719 / 240 = 2
        // tiles, 241 rows give 480 / 240 = 2, and a single pixel still takes one whole tile.
        EXPECT_EQ(db->GetXTiles(), (r.width + 239) / 240);
        EXPECT_EQ(db->GetYTiles(), (r.height + 239) / 240);
        EXPECT_EQ(p->image_plane.owner, p);
        EXPECT_EQ(p->image_plane.owns, 1);
        EXPECT_EQ(p->image_plane.block->refs, 1);
        EXPECT_EQ(p->resolution, 72.0f);
        EXPECT_EQ(p->width_unit, 2);
        EXPECT_EQ(p->resolution_display_unit, 1);
        EXPECT_TRUE(list_is_empty(&p->children));
        dispose_layer(p);
    }
}

TEST_F(Records, PictureWithoutItsPlaneBlockIsNotHandedOut) {
    // The record is the first allocation, the plane's shared block the second.
    set_memory_fail_countdown(2);
    // A countdown of 2 grants the record and refuses the block, and 1 refuses the record itself.
    // Either way the caller gets null and has nothing to dispose of.
    EXPECT_EQ(new_picture(10, 10, 0), nullptr);
    set_memory_fail_countdown(1);
    EXPECT_EQ(new_picture(10, 10, 0), nullptr);
    set_memory_fail_countdown(0);
    picture* p = new_picture(10, 10, 0);
    ASSERT_NE(p, nullptr);
    // Building again on an existing record that then fails also reports the failure.
    set_memory_fail_countdown(1);
    EXPECT_EQ(init_picture(p, 10, 10, 0), nullptr);
    set_memory_fail_countdown(0);
    // The failed rebuild leaves p with the caller but without a valid plane, so the record still
    // has to be disposed of below, and dispose_layer must cope with the absent database.
    EXPECT_FALSE(database_is_valid(p->image_plane));
    dispose_layer(p);
}

TEST_F(Records, CanvasSizeLimitsReleaseTheAdoptedSlot) {
    picture* source = new_picture(4, 4, 0);
    struct row {
        int32_t height, width;
        bool made;
    } rows[] = {{16382, 16382, true}, {16383, 10, false}, {10, 16383, false}, {0, 10, false}, {10, 0, false}};
    // Each side is limited on its own: 16382 is accepted for both at once, while 16383 is refused
    // even when the other side is only 10.
    for (const auto& r : rows) {
        canvas_options options{};
        options.height = r.height;
        options.width = r.width;
        // Refused sizes are given a slot to adopt, which they must let go of.
        if (!r.made) options.image_plane = acquire_database_ref(source->image_plane);
        canvas* c = create_canvas(options);
        EXPECT_EQ(c != nullptr, r.made) << r.height << "x" << r.width;
        // Acquiring raised the count to 2 for a refused row, so 1 here shows that create_canvas
        // dropped that reference. An accepted row was given no slot and leaves the count alone.
        EXPECT_EQ(source->image_plane.block->refs, 1);
        if (c) {
            EXPECT_EQ(c->bounds.bottom, r.height);
            EXPECT_EQ(c->bounds.right, r.width);
            EXPECT_EQ(c->is_canvas, 1);
            EXPECT_EQ(c->selected, 1);
            dispose_layer(c);
        }
    }
    dispose_layer(source);
}

TEST_F(Records, CanvasAdoptsAGivenDatabase) {
    picture* source = new_picture(30, 40, 0x00123456);
    canvas_options options{};
    options.height = 30;
    options.width = 40;
    options.image_plane = acquire_database_ref(source->image_plane);
    canvas* c = create_canvas(options);
    ASSERT_NE(c, nullptr);
    // Adoption shares the block and copies no pixels: both slots lead to the same database, the
    // count goes from 1 to 2, and the slot's owner stays the source rather than becoming the
    // canvas.
    EXPECT_EQ(slot_database(c->image_plane), slot_database(source->image_plane));
    EXPECT_EQ(c->image_plane.owner, source);
    EXPECT_EQ(source->image_plane.block->refs, 2);
    // Releasing the canvas disposes the database although the source still holds the block: the
    // source then finds its plane absent rather than a dangling database.
    dispose_layer(c);
    EXPECT_EQ(source->image_plane.block->refs, 1);
    EXPECT_FALSE(database_is_valid(source->image_plane));
    // Code that shares a plane has to check for null here, because holding a reference keeps the
    // block alive but not the database in it.
    EXPECT_EQ(slot_database(source->image_plane), nullptr);
    dispose_layer(source);
}

TEST_F(Records, CanvasDefaults) {
    file_reference file{3, 77, {5, 'I', 'm', 'a', 'g', 'e'}};
    // Height comes before width: 101 rows by 51 columns. The odd sizes put the centre on a half
    // pixel, which shows as 0x8000 in the 16.16 fixed-point view fields.
    canvas* c = new_canvas(101, 51, &file, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->view_centre[0], 25 * 65536 + 0x8000); // x = 25.5
    EXPECT_EQ(c->view_centre[1], 50 * 65536 + 0x8000); // y = 50.5
    EXPECT_EQ(c->view_anchor[0], 200 << 16);
    EXPECT_EQ(c->zoom, 0x10000);
    EXPECT_EQ(c->view_rotation[0], 0x10000);
    EXPECT_EQ(c->view_rotation[1], 0);
    EXPECT_EQ(c->content_rect.bottom, 300);
    EXPECT_EQ(c->next_mask_number, 1);
    EXPECT_EQ(c->file_volume, 3);
    EXPECT_EQ(c->file_directory, 77);
    // Byte 0 is the length, so "Image" has 5 there and its last letter at index 5. The canvas
    // takes its own name from the file's name.
    EXPECT_EQ(c->file_name[0], 5);
    EXPECT_EQ(c->name[0], 5);
    EXPECT_EQ(c->name[5], 'e');
    EXPECT_EQ(c->header_values[1], 256);
    EXPECT_EQ(c->current_layer, nullptr);
    EXPECT_TRUE(list_is_empty(&c->undo_list));
    dispose_layer(c);
}

TEST_F(Records, CanvasMakesItsRulerAndGuideRecords) {
    canvas* c = new_canvas(20, 30, nullptr, 0, false);
    ASSERT_NE(c, nullptr);
    const auto* rulers = static_cast<const ruler_record*>(c->rulers);
    const auto* guides = static_cast<const guide_set*>(c->guides);
    ASSERT_NE(rulers, nullptr);
    ASSERT_NE(guides, nullptr);
    EXPECT_EQ(rulers->shown, 0);
    EXPECT_EQ(rulers->units, 2);
    EXPECT_EQ(rulers->origin_h, 0);
    EXPECT_EQ(rulers->snap_to_ticks, 0);
    EXPECT_EQ(guides->shown, 0);
    EXPECT_TRUE(list_is_empty(&guides->vertical));
    EXPECT_TRUE(list_is_empty(&guides->horizontal));
    add_guide(c, 5 << 16, true); // freed with the canvas
    dispose_layer(c);
    // The record, the plane's block, then the ruler record: a refused ruler record gives no canvas and
    // gives back the adopted plane's reference.
    picture* source = new_picture(4, 4, 0);
    canvas_options options{};
    options.height = options.width = 4;
    options.image_plane = acquire_database_ref(source->image_plane);
    // The adopted plane brings its own block, so no block is allocated and the ruler record is the
    // second allocation, not the third.
    set_memory_fail_countdown(2);
    EXPECT_EQ(create_canvas(options), nullptr);
    set_memory_fail_countdown(0);
    EXPECT_EQ(source->image_plane.block->refs, 1);
    dispose_layer(source);
}

TEST_F(Records, UseCountKeepsAPictureAlive) {
    picture* p = new_picture(8, 8, 0);
    p->use_count = 3;
    // The return value is the count that remains, so 3 goes to 2 and then 1 with the plane still
    // valid.
    EXPECT_EQ(release_picture(p), 2);
    EXPECT_EQ(release_picture(p), 1);
    EXPECT_TRUE(database_is_valid(p->image_plane));
    // The call that reaches 0 frees the record, so p must not be read after it. Null is accepted
    // and also gives 0.
    EXPECT_EQ(release_picture(p), 0); // freed now
    EXPECT_EQ(release_picture(nullptr), 0);
}

// The tree holds a group inside a group and a plain layer with a child of its own, so disposal has
// to descend through both kinds of parent. Only the root is disposed of here.
TEST_F(Records, DisposingAGroupFreesItsSubtree) {
    canvas* c = make_canvas(10, 10);
    picture* g = make_group();
    append(c, g);
    picture* inner = make_group();
    append(g, inner);
    append(inner, make_layer(5, 5, 0, 0));
    append(g, make_layer(5, 5, 0, 0));
    picture* with_children = make_layer(5, 5, 0, 0);
    append(with_children, make_layer(5, 5, 0, 0));
    append(c, with_children);
    dispose_layer(c); // the sanitizers report anything left behind
}

} // namespace
