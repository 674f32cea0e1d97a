// Deep copies of layers: every plane a pixel-kind layer holds, pixel for pixel at the same document
// position; the attributes that go with the copy and those that do not; groups with their children in
// order; refusals.
#include <cstring>
#include <string>
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Effects/annotations.h"
#include "Pictures/clipboard_picture_ops.h"
#include "Pictures/layer_copies.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Selections/clipboard_layer.h"
#include "Selections/mask_channel.h"
#include "Shapes/shape_layer.h"

using namespace pictest;

namespace {

// Builds layers with known pixel patterns, copies them through the duplication calls, and compares
// copy and source by document position rather than plane position, because content may lie at a
// different place inside the copy's planes. The fixture supplies a 100 by 100 canvas that is also
// the current one, the pattern layers and the comparison helpers. A test disposes of the layers it
// makes and the copies it receives, except those put into a canvas or group, which are released
// with their container.
class Copies : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        c = make_canvas(100, 100);
        current_canvas = c;
    }
    void TearDown() override {
        // The globals are cleared before the canvas goes, so neither is left pointing at the
        // canvas or at one of its layers.
        current_canvas = nullptr;
        g_current_layer = nullptr;
        dispose_layer(c);
    }
    // A layer of kind with a pattern in its image plane and, when asked, in a further plane; placed at
    // (12, 7) with bounds inside its plane.
    picture* pattern_layer(int16_t kind, picture_database picture::*further, uint32_t seed) {
        // make_layer takes height before width, while paint takes width before height. A plane 50
        // wide and 40 high placed at (12, 7) covers document columns 12..62 and rows 7..47.
        picture* l = make_layer(40, 50, 12, 7, kind);
        paint(slot_database(l->image_plane), 50, 40, [seed](int x, int y) { return hash(x, y, seed); });
        if (further != nullptr) {
            EXPECT_TRUE(make_plane_slot_like(l->*further, l->image_plane, l, 50, 40));
            // Swapped coordinates and a seed one higher give this plane a pattern of its own, so a
            // copy that mixed up the two planes would show as differences.
            paint(slot_database(l->*further), 50, 40, [seed](int x, int y) { return hash(y, x, seed + 1); });
        }
        l->bounds = Rect{10, 15, 40, 55}; // document rows 10..40, columns 15..55
        return l;
    }
    // The value of a plane at a document position.
    static uint32_t at(picture* l, const picture_database& plane, int h, int v) {
        // The origin is the document position of the plane's first pixel: with origin (12, 7),
        // document position (20, 12) reads plane pixel (8, 5). Nothing is range-checked here, so
        // callers pass positions that the plane covers.
        return pixel_at(slot_database(plane), h - l->origin_h, v - l->origin_v);
    }
    static bool same_rect(const Rect& a, const Rect& b) {
        return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
    }
    canvas* c = nullptr;
};

TEST_F(Copies, EveryPixelKindCopiesEachPlaneItHoldsAtTheSameDocumentPosition) {
    struct row {
        const char* name;
        int16_t kind;
        // Pointer to member naming the plane checked besides the image plane, so one loop serves
        // every slot; null means the image plane alone.
        picture_database picture::*further;
    } rows[] = {
        {"pixel layer", picture_kind_pixel, nullptr},
        {"pixel layer with depth", picture_kind_pixel, &picture::extra_plane},
        {"watercolour layer", picture_kind_water_color, &picture::wet_plane},
        {"liquid ink layer with its fifth plane", picture_kind_liquid_ink, &picture::spare_plane},
        {"with a wet-paint plane", picture_kind_pixel, &picture::aux_plane},
    };
    uint32_t seed = 3;
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        picture* source = pattern_layer(r.kind, r.further, seed++);
        picture* copy = duplicate_layer(source, nullptr);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->kind, r.kind);
        EXPECT_TRUE(same_rect(copy->bounds, source->bounds));
        int differences = 0;
        // Only the 30 rows by 40 columns inside the bounds are compared, not the margin of the
        // plane around them. Differences are counted and checked once, so a bad copy gives one
        // failure instead of one for each wrong pixel.
        for (int v = source->bounds.top; v < source->bounds.bottom; ++v)
            for (int h = source->bounds.left; h < source->bounds.right; ++h) {
                differences += at(copy, copy->image_plane, h, v) != at(source, source->image_plane, h, v);
                if (r.further)
                    differences += at(copy, copy->*r.further, h, v) != at(source, source->*r.further, h, v);
            }
        EXPECT_EQ(differences, 0);
        if (r.further) {
            EXPECT_NE(slot_database(copy->*r.further), slot_database(source->*r.further))
                << "planes of its own";
        }
        // Equal pixels would also be found if both layers shared one database, so the databases
        // themselves must differ. Each layer is then disposed of separately.
        EXPECT_NE(slot_database(copy->image_plane), slot_database(source->image_plane));
        dispose_layer(copy);
        dispose_layer(source);
    }
}

TEST_F(Copies, AttributesGoWithTheCopyButItIsVisibleAndUnselected) {
    picture* source = pattern_layer(picture_kind_pixel, nullptr, 9);
    source->transparency_on = 1;
    source->transparency_inverted = 1;
    source->opacity = 0x8000;
    source->composite_method = 12;
    source->depth_composite_method = 2;
    source->drawing_limited = 1;
    source->drawing_outside_selection = 1;
    source->selected = 1;
    source->flags |= layer_flag_hidden;
    // The text has 35 characters, 36 bytes with the length byte in front. That is longer than the
    // 32 characters a copy keeps, so the check below sees the cut.
    const std::string name = "A name of exactly thirty-four chars";
    source->name[0] = static_cast<unsigned char>(name.size());
    std::memcpy(source->name + 1, name.data(), name.size());
    ensure_layer_note(source);
    source->note[0] = 4;
    std::memcpy(source->note + 1, "note", 4);

    // Two labels of sampled points, in the layer's plane coordinates.
    const annotation labels[2] = {{nullptr, nullptr, 5, 6, 25, 30, "red"},
                                  {nullptr, nullptr, 8, 9, 12, 14, "blue*"}};
    // A head whose next is null has not been set up as a list. The insertion below reads its prev,
    // so it must be initialised first.
    if (source->annotations.next == nullptr) list_init(&source->annotations);
    for (const annotation& a : labels) {
        auto* node = static_cast<annotation*>(static_cast<void*>(alloc_ptr_clear(sizeof(annotation))));
        *node = a;
        // Inserting after the head's prev puts the node at the tail. The list therefore keeps the
        // order of the array, which the check on the copy relies on when it walks both in step.
        list_insert_after(source->annotations.prev, as_node(node));
    }

    picture* copy = duplicate_layer(source, nullptr);
    ASSERT_NE(copy, nullptr);
    // The labels go with the copy, moved as its content moved inside its planes.
    const int16_t dh = int16_t(copy->content_h - source->content_h);
    const int16_t dv = int16_t(copy->content_v - source->content_v);
    ASSERT_NE(copy->annotations.next, nullptr);
    ASSERT_EQ(list_count(&copy->annotations), 2u);
    ASSERT_EQ(list_count(&source->annotations), 2u);
    const list_node* node = copy->annotations.next;
    // If the copy's content_h were 3 more than the source's, dh would be 3 and the first label's
    // source_x of 5 would have to become 8. Both ends of a label move by the same amount, so each
    // still refers to the same pixel of the content.
    for (const annotation& a : labels) {
        // The cast relies on an annotation starting with its list links, so that a node's address
        // is also the annotation's address.
        const auto* got = reinterpret_cast<const annotation*>(node);
        EXPECT_EQ(got->source_x, a.source_x + dh);
        EXPECT_EQ(got->source_y, a.source_y + dv);
        EXPECT_EQ(got->dest_x, a.dest_x + dh);
        EXPECT_EQ(got->dest_y, a.dest_y + dv);
        EXPECT_STREQ(got->text, a.text);
        node = node->next;
    }
    EXPECT_EQ(reinterpret_cast<const annotation*>(source->annotations.next)->dest_x, labels[0].dest_x)
        << "the source's own labels stay";
    EXPECT_EQ(copy->transparency_on, 1);
    EXPECT_EQ(copy->transparency_inverted, 1);
    EXPECT_EQ(copy->opacity, 0x8000);
    EXPECT_EQ(copy->composite_method, 12);
    EXPECT_EQ(copy->depth_composite_method, 2);
    EXPECT_EQ(copy->drawing_limited, 1);
    EXPECT_EQ(copy->drawing_outside_selection, 1);
    // Both selected and the hidden flag were set on the source, so the zeros here show that the
    // copy drops them.
    EXPECT_EQ(copy->selected, 0);
    EXPECT_EQ(copy->flags & layer_flag_hidden, 0u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(copy->name + 1), copy->name[0]), name.substr(0, 32))
        << "cut to 32";
    ASSERT_NE(copy->note, nullptr);
    EXPECT_NE(copy->note, source->note);
    // Five bytes are the length byte and the four characters of the note.
    EXPECT_EQ(std::memcmp(copy->note, source->note, 5), 0);
    // A null link shows that the copy has not been put in a list; placing it or disposing of it is
    // left to the caller.
    EXPECT_EQ(copy->next, nullptr);
    dispose_layer(copy);
    dispose_layer(source);
}

TEST_F(Copies, AGroupCopyKeepsItsChildrenInOrder) {
    picture* group = make_group(true);
    picture* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = pattern_layer(picture_kind_pixel, nullptr, 20 + i);
        kids[i]->name[0] = 1;
        kids[i]->name[1] = static_cast<unsigned char>('a' + i);
        // Once appended, the children are released with the group, so the test does not dispose of
        // them itself.
        append(group, kids[i]);
    }
    picture* copy = duplicate_layer(group, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->kind, picture_kind_group);
    EXPECT_EQ(copy->group_open, 1);
    std::string order;
    list_node* head = layer_children(copy);
    // The child list is circular through its head, so the walk ends on reaching head again; an
    // empty group would leave order empty.
    for (list_node* n = head->next; n != head; n = n->next) {
        picture* k = as_picture(as_layer(n));
        order += static_cast<char>(k->name[1]);
        // Each copied child is checked against all three originals, since a child shared by both
        // groups would be released twice when they are disposed of.
        for (picture* original : kids)
            EXPECT_NE(k, original);
    }
    EXPECT_EQ(order, "abc");
    dispose_layer(copy);
    dispose_layer(group);
}

TEST_F(Copies, RefusalsGiveNull) {
    picture* source = pattern_layer(picture_kind_pixel, nullptr, 40);
    const Rect r{0, 0, 10, 10};
    picture record{};
    EXPECT_EQ(copy_layer(&record, source, &r), nullptr) << "a record with a target rectangle";
    EXPECT_EQ(duplicate_layer(nullptr, nullptr), nullptr);
    // Changing the kind on a pixel layer is enough to reach the refusal for shapes. It is set back
    // before the next check, so that empty bounds are the only reason left to refuse and the layer
    // is disposed of as what it really is.
    source->kind = picture_kind_shape;
    EXPECT_EQ(copy_layer(&record, source, nullptr), nullptr) << "a record for a shape";
    source->kind = picture_kind_pixel;
    // Top and bottom are both 10, so the height is zero although the width is 20.
    source->bounds = Rect{10, 10, 10, 30};
    EXPECT_EQ(duplicate_layer(source, nullptr), nullptr) << "empty bounds";
    dispose_layer(source);
}

// Bounds that reach past the layer's own pixels (as far-moved coordinates can leave them) copy what the
// layer holds and read nothing beyond it.
TEST_F(Copies, BoundsPastTheLayersPixelsCopyOnlyWhatItHolds) {
    picture* source = pattern_layer(picture_kind_pixel, nullptr, 41);
    // These bounds span rows -200..40 and columns 15..400, while the plane holds only rows 7..47
    // and columns 12..62. The two overlap in rows 7..40 and columns 15..62.
    source->bounds = Rect{-200, 15, 40, 400};
    picture* copy = duplicate_layer(source, nullptr);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(same_rect(copy->bounds, source->bounds));
    // The positions lie on the edges of that overlap: (15, 10) in its first column, (61, 39) in
    // its last column and last row, (30, 7) in the plane's first row.
    for (const auto& [h, v] : {std::pair{15, 10}, std::pair{61, 39}, std::pair{30, 7}})
        EXPECT_EQ(at(copy, copy->image_plane, h, v), at(source, source->image_plane, h, v)) << h << "," << v;
    dispose_layer(copy);
    dispose_layer(source);
}

// A shape layer, alone or in a group, is copied where it lies with its own points, the clipboard's copy
// too; it cannot be moved into a target rectangle.
TEST_F(Copies, AShapeIsCopiedWhereItLiesButNotIntoARectangle) {
    shape_layer* shape = create_shape(c, nullptr, kShapeTypeRectangle, 4, -1);
    ASSERT_NE(shape, nullptr);
    const Rect box{10, 20, 30, 60};
    // The path coordinates are fixed point with 16 fraction bits, hence the shifts, and name the
    // horizontal edge first: 20, 10, 60, 30 here is the same rectangle as 10, 20, 30, 60 in box.
    make_rectangle_path(shape_points(shape), LongRect{20 << 16, 10 << 16, 60 << 16, 30 << 16});
    compute_shape_bounds(shape);
    picture* group = new_layer_group();
    ASSERT_NE(group, nullptr);
    // The shape becomes the group's last child and is released with the group at the end of the
    // test.
    list_insert_after(layer_children(group)->prev, as_node(static_cast<layer_header*>(shape)));
    picture* copy = duplicate_layer(as_picture(shape), nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->kind, picture_kind_shape);
    shape_layer* s = as_shape(static_cast<layer_header*>(copy));
    ASSERT_EQ(s->point_count, 4);
    EXPECT_NE(s->points, shape->points) << "points of its own";
    // Five points are compared although point_count is 4, so the entry that follows the counted
    // points has to be copied as well.
    EXPECT_EQ(std::memcmp(*s->points, *shape->points, 5 * sizeof(path_point)), 0);
    EXPECT_TRUE(same_rect(copy->bounds, box));
    dispose_layer(copy);
    picture* group_copy = duplicate_layer(group, nullptr);
    ASSERT_NE(group_copy, nullptr);
    EXPECT_EQ(list_count(layer_children(group_copy)), 1u);
    dispose_layer(group_copy);
    EXPECT_EQ(duplicate_layer(as_picture(shape), &box), nullptr) << "a shape is not moved into a rectangle";
    // Registration has to come before the calls through clipboard_pictures.duplicate below.
    register_clipboard_picture_ops();
    for (picture* layer : {as_picture(shape), group}) {
        picture* kept = clipboard_pictures.duplicate(layer);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->kind, layer->kind);
        dispose_layer(kept);
    }
    dispose_layer(group);
}

TEST_F(Copies, ACopyForATargetRectangleIsALayerPictureOfIt) {
    picture* source = pattern_layer(picture_kind_pixel, nullptr, 50);
    // The target is 30 high and 40 wide, the same size as the source's bounds but at the
    // document's corner. The copy still reports the source's bounds, and its pixels are found at
    // the source's positions.
    const Rect target{0, 0, 30, 40};
    picture* copy = duplicate_layer(source, &target);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(same_rect(copy->bounds, source->bounds));
    EXPECT_EQ(at(copy, copy->image_plane, 20, 12), at(source, source->image_plane, 20, 12));
    // (54, 39) is the last pixel inside the bounds, whose right edge 55 and bottom edge 40 are
    // exclusive.
    EXPECT_EQ(at(copy, copy->image_plane, 54, 39), at(source, source->image_plane, 54, 39));
    dispose_layer(copy);
    dispose_layer(source);
}

} // namespace

namespace {

TEST_F(Copies, AWorkingCopyHoldsThePlanesButIsInvisibleAndHasNoChildren) {
    picture* source = pattern_layer(picture_kind_pixel, &picture::extra_plane, 60);
    // The child is there only so that the empty child list of the copy proves something; it is
    // released with source.
    append(source, make_layer(4, 4, 0, 0));
    // A method other than the 8 expected below, so the check shows that the working copy does not
    // take over the source's value.
    source->composite_method = 12;
    source->name[0] = 1;
    source->name[1] = 'w';
    picture* copy = copy_layer_planes(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->opacity, 0);
    EXPECT_EQ(copy->transparency_on, 0);
    EXPECT_EQ(copy->composite_method, 8);
    EXPECT_EQ(copy->depth_composite_method, 0);
    EXPECT_EQ(copy->name[1], 'w');
    EXPECT_TRUE(same_rect(copy->bounds, source->bounds));
    EXPECT_TRUE(list_is_empty(layer_children(copy)));
    for (auto [h, v] : {std::pair{15, 10}, {54, 39}, {30, 25}}) {
        EXPECT_EQ(at(copy, copy->image_plane, h, v), at(source, source->image_plane, h, v));
        EXPECT_EQ(at(copy, copy->extra_plane, h, v), at(source, source->extra_plane, h, v));
    }
    picture* group = make_group(false);
    EXPECT_EQ(copy_layer_planes(group), nullptr) << "groups have no planes";
    dispose_layer(group);
    dispose_layer(copy);
    dispose_layer(source);
}

} // namespace

namespace {

TEST_F(Copies, SelectedLayersCopyIntoAnotherDocumentInOrderEachAsOneUndoStep) {
    reset_undo_pool_for_testing();
    canvas* target = make_canvas(100, 100);
    picture* a = pattern_layer(picture_kind_pixel, nullptr, 70);
    // The layers are told apart by their seeds, since all of them share the same position and
    // bounds.
    picture* b = pattern_layer(picture_kind_pixel, nullptr, 71);
    picture* skipped = pattern_layer(picture_kind_pixel, nullptr, 72);
    picture* open = make_group(true);
    picture* inside = pattern_layer(picture_kind_pixel, nullptr, 73);
    append(c, a);
    append(c, skipped);
    append(c, open);
    append(open, inside);
    append(c, b);
    a->selected = b->selected = inside->selected = 1;
    open->selected = 1; // an open group is entered, not copied

    // The target is made current for the copying and for the undo below, which takes no document
    // argument.
    current_canvas = target;
    copy_selected_layers_to_canvas(c, target);
    std::vector<picture*> copies;
    for (list_node* n = target->children.next; n != &target->children; n = n->next)
        copies.push_back(as_picture(as_layer(n)));
    // The selected layers are a, inside and b in stack order. The child of the open group arrives
    // directly in the target's own list, without a group around it.
    ASSERT_EQ(copies.size(), 3u);
    const picture* sources[] = {a, inside, b};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(copies[i]->kind, picture_kind_pixel);
        EXPECT_TRUE(same_rect(copies[i]->bounds, sources[i]->bounds));
        EXPECT_EQ(at(copies[i], copies[i]->image_plane, 20, 12),
                  at(const_cast<picture*>(sources[i]), sources[i]->image_plane, 20, 12));
    }
    EXPECT_EQ(target->current_layer, copies[2]);
    int steps = 0;
    for (list_node* n = target->undo_list.next; n != &target->undo_list; n = n->next) {
        auto* r = reinterpret_cast<undo_record*>(n);
        EXPECT_EQ(r->kind, undo_kind_layer_made);
        EXPECT_EQ(r->command, kCopyLayersCommand);
        ++steps;
    }
    EXPECT_GE(steps, 1);
    // The newest record is at the head of undo_list, so it belongs to the copy made last.
    EXPECT_EQ(reinterpret_cast<undo_record*>(target->undo_list.next)->other_layer, copies[2]);
    // Undo takes the last copy back out of the document.
    ASSERT_TRUE(perform_undo(false));
    EXPECT_EQ(target->children.prev, as_node(static_cast<layer_header*>(copies[1])));
    // Copying a document onto itself and copying from no document must both return without harm;
    // no result is checked after them.
    copy_selected_layers_to_canvas(c, c);
    copy_selected_layers_to_canvas(nullptr, target);
    current_canvas = c;
    // The current layer may be one of the target's, so the global is cleared before the target is
    // disposed of.
    g_current_layer = nullptr;
    dispose_layer(target);
    reset_undo_pool_for_testing();
}

TEST_F(Copies, TheLayerMaskIsCopiedWithItsValuesAndSettings) {
    for (int16_t kind : {picture_kind_pixel, picture_kind_water_color, picture_kind_liquid_ink}) {
        SCOPED_TRACE(kind);
        picture* l = pattern_layer(kind, nullptr, 5);
        // The mask covers 18 rows and 30 columns, and 40 is its fill value, which the copy must
        // report too.
        ASSERT_TRUE(new_layer_mask(l, Rect{12, 20, 30, 50}, 40));
        IPictureDatabase* m = slot_database(l->layer_mask->plane);
        // The pattern fills 8 columns in all 18 rows of the plane, and the loop at the end reads
        // back exactly that area.
        paint(m, 8, 18, [](int x, int y) { return hash(x, y, 77); });
        l->layer_mask->active = 0;
        picture* copy = duplicate_layer(l, nullptr);
        ASSERT_NE(copy, nullptr);
        ASSERT_NE(copy->layer_mask, nullptr);
        EXPECT_NE(copy->layer_mask, l->layer_mask);
        // Mask bounds are compared through get_mask_bounds, so the check does not depend on where
        // the mask lies inside its plane.
        Rect a, b;
        get_mask_bounds(l->layer_mask, &a);
        get_mask_bounds(copy->layer_mask, &b);
        EXPECT_TRUE(same_rect(a, b));
        EXPECT_EQ(copy->layer_mask->active, 0);
        EXPECT_EQ(copy->layer_mask->fill, 40);
        IPictureDatabase* n = slot_database(copy->layer_mask->plane);
        ASSERT_NE(n, m);
        for (int y = 0; y < 18; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(pixel_at(n, x, y), hash(x, y, 77)) << x << "," << y;
        dispose_layer(copy);
        dispose_layer(l);
    }
}

} // namespace
