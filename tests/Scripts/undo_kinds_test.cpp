// Each undo kind applied as undo and again as redo: the document's layer tree, fields, masks and
// selection go back to their state before the command and then forward to their state after it, and the
// paired kinds turn into each other.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Controls/element_ids.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "support/alert_templates.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_controls.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"
#include "Scripts/undo_steps_geometry.h"
#include "Scripts/undo_sub_steps.h"
#include "Selections/frisket.h"
#include "Selections/frisket_render.h"
#include "Selections/mask_channel.h"
#include "Selections/selection_state.h"
#include "Scripts/undo_shape_saves.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "support/recording_widget.h"
#include "undo_test_support.h"

using namespace undotest;

namespace {

class UndoKinds : public ::testing::Test {
  protected:
    void SetUp() override {
        ensure_library();
        reset_undo_pool_for_testing();
    }
    static undo_record* newest(canvas* c) { return reinterpret_cast<undo_record*>(c->undo_list.next); }
    static list_node* node(picture* p) { return as_node(static_cast<layer_header*>(p)); }
    static std::vector<picture*> order(list_node* head) {
        std::vector<picture*> out;
        for (list_node* n = head->next; n != head; n = n->next)
            out.push_back(as_picture(as_layer(n)));
        return out;
    }
    static picture* add_group(canvas* c) {
        picture* g = new_layer_group();
        list_insert_after(c->children.prev, node(g));
        return g;
    }
    static picture* loose_layer() {
        picture* l = new_picture(10, 10, 0xff000000u);
        l->kind = picture_kind_pixel;
        return l;
    }
    static void add_move(undo_record* r, picture* layer, picture* anchor) {
        auto* m = reinterpret_cast<layer_move*>(alloc_ptr_clear(sizeof(layer_move)));
        m->layer = layer;
        m->anchor = anchor;
        list_insert_after(&r->layer_moves, as_node(m)); // newest first
    }
    // As the grouping code writes them: appended in the order of the moves.
    static void append_move(undo_record* r, picture* layer, picture* anchor) {
        auto* m = reinterpret_cast<layer_move*>(alloc_ptr_clear(sizeof(layer_move)));
        m->layer = layer;
        m->anchor = anchor;
        list_insert_after(r->layer_moves.prev, as_node(m));
    }
    static picture* pred(picture* p) { return as_picture(as_layer(node(p)->prev)); }
};

// A layer made inside a group (paste): undo takes it out and makes the group current; redo puts it back
// at the same place. Releasing the step after the undo disposes the layer (a sanitizer run sees a leak).
TEST_F(UndoKinds, LayerMadeAndTakenBack) {
    document d(make_document(100, 100));
    picture* group = add_group(d.c);
    picture* a = new_picture(10, 10, 0);
    list_insert_after(layer_children(group), node(a));
    picture* made = loose_layer();
    list_insert_after(node(a), node(made));
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_layer_made, 39, false));
    newest(d.c)->other_layer = made;
    set_current_layer(d.c, made);

    perform_undo(false);
    undo_record* r = reinterpret_cast<undo_record*>(d.c->redo_list.next);
    EXPECT_EQ(r->kind, undo_kind_layer_deleted);
    EXPECT_EQ(order(layer_children(group)), (std::vector<picture*>{a}));
    EXPECT_EQ(d.c->current_layer, group);
    perform_redo();
    EXPECT_EQ(r->kind, undo_kind_layer_made);
    EXPECT_EQ(order(layer_children(group)), (std::vector<picture*>{a, made}));
    EXPECT_EQ(d.c->current_layer, made);
    perform_undo(false); // released with the document, holding the layer
}

// A layer deleted as the Delete key deletes it greys the layer controls; undo brings it back current, with
// its controls (composite method, depth, opacity) usable again, and redo takes it away with them again.
TEST_F(UndoKinds, ADeletedLayerBroughtBackByUndoHasItsControls) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 20, 20);
    set_current_layer(d.c, layer);
    element_listener method(kElementFloaterCompositeMethod), depth(kElementFloaterCompositeDepth),
        opacity(kElementFloaterOpacity);
    const element_listener* controls[] = {&method, &depth, &opacity};
    ASSERT_NE(begin_command_undo(49), nullptr);
    undo_note_layer_removed(layer, nullptr);
    set_current_layer(d.c, nullptr);
    commit_undo_record();
    update_layer_controls(false);
    for (const element_listener* control : controls)
        EXPECT_FALSE(control->heard().enabled) << "deleted";
    perform_undo(false);
    EXPECT_EQ(d.c->current_layer, layer);
    for (const element_listener* control : controls)
        EXPECT_TRUE(control->heard().enabled) << "brought back";
    perform_redo();
    EXPECT_EQ(d.c->current_layer, nullptr);
    for (const element_listener* control : controls)
        EXPECT_FALSE(control->heard().enabled) << "deleted again";
}

// Undo and redo change the picture under the Info palette's preview: each asks the preview to draw again.
TEST_F(UndoKinds, UndoAndRedoRedrawTheInfoPreview) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 20, 20);
    set_current_layer(d.c, layer);
    element_listener preview(kElementInfoPreview);
    ASSERT_NE(begin_command_undo(49), nullptr);
    undo_note_layer_removed(layer, nullptr);
    set_current_layer(d.c, nullptr);
    commit_undo_record();
    const int before = preview.heard().redraw_requests;
    perform_undo(false);
    const int undone = preview.heard().redraw_requests;
    EXPECT_GT(undone, before) << "undo";
    perform_redo();
    EXPECT_GT(preview.heard().redraw_requests, undone) << "redo";
}

TEST_F(UndoKinds, ReorderReplaceAndDrop) {
    document d(make_document(100, 100));
    picture* x = add_layer(d.c, 10, 10);
    picture* a = add_layer(d.c, 10, 10);
    picture* b = add_layer(d.c, 10, 10);

    // Reordered: b brought below a.
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_layer_reordered, 94, false));
    newest(d.c)->layer = b;
    newest(d.c)->other_layer = pred(b);
    list_remove(node(b));
    list_insert_after(node(x), node(b));
    const auto moved = order(&d.c->children);
    perform_undo(false);
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{x, a, b}));
    perform_redo();
    EXPECT_EQ(order(&d.c->children), moved);
    list_remove(node(b));
    list_insert_after(node(a), node(b));

    // Replaced: a replaced by a distorted copy.
    picture* copy = loose_layer();
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_layer_replaced, 43, false));
    list_insert_after(node(x), node(copy));
    list_remove(node(a));
    newest(d.c)->layer = a;
    newest(d.c)->other_layer = copy;
    set_current_layer(d.c, copy);
    perform_undo(false);
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{x, a, b}));
    EXPECT_EQ(d.c->current_layer, a);
    perform_redo();
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{x, copy, b}));
    EXPECT_EQ(d.c->current_layer, copy);

    // Dropped: copy and b dropped into the document, whose pixels change.
    IPictureDatabase* image = slot_database(d.c->image_plane);
    const auto before = read_plane(image, 100, 100);
    const Rect all{0, 0, 100, 100};
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_layers_dropped, 89, false));
    undo_record* r = newest(d.c);
    save_undo_rect(d.c, &all, false);
    r->other_layer = copy;
    for (picture* l : {copy, b}) {
        add_move(r, l, pred(l));
        list_remove(node(l));
        list_insert_after(r->floaters.prev, node(l));
    }
    fill_rect(image, all, 0x00FFFFFF);
    const auto dropped = read_plane(image, 100, 100);
    perform_undo(false);
    EXPECT_EQ(r->kind, undo_kind_layers_dropped_again);
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{x, copy, b}));
    EXPECT_EQ(read_plane(image, 100, 100), before);
    EXPECT_EQ(d.c->current_layer, copy);
    perform_redo();
    EXPECT_EQ(r->kind, undo_kind_layers_dropped);
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{x}));
    EXPECT_EQ(order(&r->floaters), (std::vector<picture*>{copy, b}));
    EXPECT_EQ(read_plane(image, 100, 100), dropped);
}

// After undo of floating_group_items the layers are back outside the group and selected and the group
// is out of the tree; redo groups them again, not selected.
TEST_F(UndoKinds, GroupAndUngroup) {
    document d(make_document(100, 100));
    picture* x = add_layer(d.c, 10, 10);
    picture* a = add_layer(d.c, 10, 10);
    picture* b = add_layer(d.c, 10, 10);
    picture* group = new_layer_group();
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_grouped, 93, false));
    undo_record* r = newest(d.c);
    r->layer = group;
    for (picture* l : {a, b}) {
        append_move(r, l, pred(l));
        list_remove(node(l));
        list_insert_after(layer_children(group)->prev, node(l));
    }
    list_insert_after(node(x), node(group));

    perform_undo(false);
    EXPECT_EQ(r->kind, undo_kind_ungrouped);
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{x, a, b}));
    EXPECT_TRUE(a->selected && b->selected);
    perform_redo();
    EXPECT_EQ(r->kind, undo_kind_grouped);
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{x, group}));
    EXPECT_EQ(order(layer_children(group)), (std::vector<picture*>{a, b}));
    EXPECT_FALSE(a->selected || b->selected);
}

// The kinds that keep one old value: applying puts it back and keeps the new one for redo.
TEST_F(UndoKinds, FieldKindsExchangeTheirValue) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 10, 10);
    struct row {
        int16_t kind;
        const char* name;
        void (*store_old)(undo_record*);
        void (*set_new)(canvas*, picture*);
        bool (*is_old)(canvas*, picture*);
    } rows[] = {
        {undo_kind_layer_masking, "masking", [](undo_record* r) { r->value_a = 1, r->value_b = 0; },
         [](canvas*, picture* l) { l->preserve_transparency = 0, l->pick_up_color = 1; },
         [](canvas*, picture* l) { return l->preserve_transparency == 1 && l->pick_up_color == 0; }},
        {undo_kind_layer_opacity, "opacity", [](undo_record* r) { r->value_a = int16_t(0xFFFF); },
         [](canvas*, picture* l) { l->opacity = 0x8000; },
         [](canvas*, picture* l) { return l->opacity == 0xFFFF; }},
        {undo_kind_layer_feather, "feather", [](undo_record* r) { r->saved_long = 3 << 16; },
         [](canvas*, picture* l) { l->feather = 9 << 16; },
         [](canvas*, picture* l) { return l->feather == 3 << 16; }},
        {undo_kind_layer_composite, "composite", [](undo_record* r) { r->value_a = 4, r->value_b = 2; },
         [](canvas*, picture* l) { l->composite_method = 7, l->depth_composite_method = 1; },
         [](canvas*, picture* l) { return l->composite_method == 4 && l->depth_composite_method == 2; }},
        {undo_kind_resolution, "resolution", [](undo_record* r) { r->saved_resolution = 300.0; },
         [](canvas* c, picture*) { c->canvas_resolution = 72.0f; },
         [](canvas* c, picture*) { return c->canvas_resolution == 300.0f; }},
        {undo_kind_grout_colour, "grout colour", [](undo_record* r) { r->saved_long = 0x00102030; },
         [](canvas* c, picture*) { c->paper_color = 0x00FFFFFF; },
         [](canvas* c, picture*) { return c->paper_color == 0x00102030u; }},
    };
    // The fields that show the value hear of each apply.
    const int16_t elements[] = {194, 189, 187, 186, 371};
    element_listener masking(kElementFloaterMaskViewMode), feather(kElementFloaterFeather),
        method(kElementFloaterCompositeMethod), depth(kElementFloaterCompositeDepth),
        info(kElementInfoDocinfo);
    const element_listener* fields[] = {&masking, &feather, &method, &depth, &info};
    auto redraws = [&] {
        std::vector<uint32_t> out;
        for (const element_listener* field : fields)
            out.push_back(uint32_t(field->heard().redraw_requests));
        return out;
    };
    const auto before = redraws();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(begin_undo_record(d.c, row.kind, 98, false));
        undo_record* r = newest(d.c);
        r->other_layer = layer;
        row.store_old(r);
        row.set_new(d.c, layer);
        perform_undo(false);
        EXPECT_TRUE(row.is_old(d.c, layer));
        EXPECT_EQ(r->kind, row.kind);
        perform_redo();
        EXPECT_FALSE(row.is_old(d.c, layer));
        perform_undo(false);
        EXPECT_TRUE(row.is_old(d.c, layer));
    }
    const auto after = redraws();
    // Masking, feather, method and depth three times each; the resolution three times.
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i] - before[i], 3u) << elements[i];
}

TEST_F(UndoKinds, NameAndOptionsAndMove) {
    document d(make_document(100, 100));
    picture* group = add_group(d.c);
    auto set_name = [](unsigned char* to, const char* text) {
        to[0] = static_cast<unsigned char>(std::strlen(text));
        std::memcpy(to + 1, text, to[0]);
    };
    set_name(group->name, "old");
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_layer_name_options, 91, false));
    undo_record* r = newest(d.c);
    r->other_layer = group;
    r->saved_name = reinterpret_cast<unsigned char*>(alloc_ptr_clear(33));
    std::memcpy(r->saved_name, group->name, 33);
    r->rows = -3;
    r->columns = 5;
    set_name(group->name, "a much longer new name");
    offset_layer_tree(group, 5, -3);
    const int16_t moved_h = group->origin_h, moved_v = group->origin_v;

    perform_undo(false);
    EXPECT_EQ(pstring_text(group->name), "old");
    EXPECT_EQ(group->origin_h, moved_h - 5);
    EXPECT_EQ(group->origin_v, moved_v + 3);
    perform_redo();
    EXPECT_EQ(pstring_text(group->name), "a much longer new name");
    EXPECT_EQ(group->origin_h, moved_h);
    EXPECT_EQ(group->origin_v, moved_v);
}

// A command step replays its notes backward and forward and gives the current layer back.
TEST_F(UndoKinds, CommandStepsAndTheirTail) {
    document d(make_document(100, 100));
    picture* a = add_layer(d.c, 10, 10);
    set_current_layer(d.c, a);
    ASSERT_EQ(begin_command_undo(96), d.c);
    undo_record* r = newest(d.c);
    picture* duplicate = loose_layer();
    list_insert_after(node(a), node(duplicate));
    undo_note_layer_added(duplicate, nullptr);
    set_current_layer(d.c, duplicate);

    perform_undo(false);
    EXPECT_EQ(r->kind, undo_kind_command_steps_undone);
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{a}));
    EXPECT_EQ(d.c->current_layer, a);
    perform_redo();
    EXPECT_EQ(r->kind, undo_kind_command_steps);
    EXPECT_EQ(order(&d.c->children), (std::vector<picture*>{a, duplicate}));
    EXPECT_EQ(d.c->current_layer, duplicate);
}

// A mask channel added and a layer mask added: undo takes them away into the step, redo puts them
// back; a step released while it holds one frees it.
TEST_F(UndoKinds, MasksAddedAndRemoved) {
    for (bool release_undone : {false, true}) {
        SCOPED_TRACE(release_undone ? "released after undo" : "released as made");
        document d(make_document(100, 100));
        mask_channel* first = new_mask_channel(d.c, d.c, nullptr);
        mask_channel* added = new_mask_channel(d.c, d.c, nullptr);
        ASSERT_TRUE(first && added);
        ASSERT_TRUE(begin_undo_record(d.c, undo_kind_mask_added, 269, false));
        newest(d.c)->mask_link = added;
        picture* layer = add_layer(d.c, 20, 20);
        ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 20, 20}, 0));
        mask_channel* layer_mask = layer->layer_mask;
        ASSERT_TRUE(begin_undo_record(d.c, undo_kind_layer_mask_added, 329, false));
        newest(d.c)->layer = layer;

        perform_undo(false);
        EXPECT_EQ(layer->layer_mask, nullptr);
        perform_undo(false);
        EXPECT_EQ(list_count(&d.c->masks), 1u);
        if (release_undone) continue; // the steps go with the document, holding both masks
        perform_redo();
        perform_redo();
        EXPECT_EQ(list_count(&d.c->masks), 2u);
        EXPECT_EQ(reinterpret_cast<mask_channel*>(d.c->masks.prev), added);
        EXPECT_EQ(layer->layer_mask, layer_mask);
        free_mask_channels(d.c);
        delete_layer_mask(layer);
    }
}

// Applying a layer mask: undo brings the pixels and the mask back, redo applies them again.
TEST_F(UndoKinds, LayerMaskApplied) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 240, 240);
    ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 240, 240}, 0x80));
    mask_channel* mask = layer->layer_mask;
    IPictureDatabase* image = slot_database(layer->image_plane);
    const auto before = read_plane(image, 240, 240);
    ASSERT_TRUE(begin_layer_copy_undo(d.c, layer, 331, undo_kind_layer_mask_applied));
    layer->layer_mask = nullptr; // baked into the pixels
    fill_rect(image, Rect{0, 0, 240, 240}, 0x80FFFFFF);
    const auto applied = read_plane(image, 240, 240);
    perform_undo(false);
    EXPECT_EQ(read_plane(image, 240, 240), before);
    EXPECT_EQ(layer->layer_mask, mask);
    perform_redo();
    EXPECT_EQ(read_plane(image, 240, 240), applied);
    EXPECT_EQ(layer->layer_mask, nullptr);
}

// Without memory for either row buffer, undo and redo of an applied layer mask change nothing, say so once,
// and leave the step where it was; with memory back they work.
TEST_F(UndoKinds, LayerMaskAppliedWithoutRowBuffersChangesNothingAndSaysSo) {
    const alert_templates::scoped_file alerts({6});
    for (int32_t failing : {1, 2}) {
        SCOPED_TRACE(failing);
        document d(make_document(100, 100));
        picture* layer = add_layer(d.c, 240, 240);
        ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 240, 240}, 0x80));
        mask_channel* mask = layer->layer_mask;
        IPictureDatabase* image = slot_database(layer->image_plane);
        const auto before = read_plane(image, 240, 240);
        ASSERT_TRUE(begin_layer_copy_undo(d.c, layer, 331, undo_kind_layer_mask_applied));
        layer->layer_mask = nullptr;
        fill_rect(image, Rect{0, 0, 240, 240}, 0x80FFFFFF);
        const auto applied = read_plane(image, 240, 240);
        undo_record* step = newest(d.c);

        int boxes = layer_alerts_shown(nullptr);
        set_memory_fail_countdown(failing);
        EXPECT_FALSE(perform_undo(false));
        set_memory_fail_countdown(0);
        EXPECT_EQ(layer_alerts_shown(nullptr), boxes + 1);
        EXPECT_EQ(read_plane(image, 240, 240), applied);
        EXPECT_EQ(layer->layer_mask, nullptr);
        EXPECT_EQ(newest(d.c), step);
        EXPECT_TRUE(list_is_empty(&d.c->redo_list));

        ASSERT_TRUE(perform_undo(false));
        EXPECT_EQ(read_plane(image, 240, 240), before);
        EXPECT_EQ(layer->layer_mask, mask);

        boxes = layer_alerts_shown(nullptr);
        set_memory_fail_countdown(failing);
        EXPECT_FALSE(perform_redo());
        set_memory_fail_countdown(0);
        EXPECT_EQ(layer_alerts_shown(nullptr), boxes + 1);
        EXPECT_EQ(read_plane(image, 240, 240), before);
        EXPECT_EQ(layer->layer_mask, mask);
        EXPECT_EQ(reinterpret_cast<undo_record*>(d.c->redo_list.next), step);

        ASSERT_TRUE(perform_redo());
        EXPECT_EQ(read_plane(image, 240, 240), applied);
        EXPECT_EQ(layer->layer_mask, nullptr);
        EXPECT_EQ(newest(d.c), step);
    }
}

// A layer-copy step cancelled before the mask was taken away leaves the layer its mask.
TEST_F(UndoKinds, CancelledLayerCopyKeepsTheLayersMask) {
    document d(make_document(100, 100));
    picture* layer = add_layer(d.c, 40, 40);
    ASSERT_TRUE(new_layer_mask(layer, Rect{0, 0, 40, 40}, 0));
    ASSERT_TRUE(begin_layer_copy_undo(d.c, layer, 331, undo_kind_layer_mask_applied));
    undo_record* r = newest(d.c);
    unlink_undo_record(r);
    release_undo_record(r);
    ASSERT_NE(layer->layer_mask, nullptr);
    EXPECT_NE(slot_database(layer->layer_mask->plane), nullptr);
}

// Top bytes of the document's image: 0 selected, 0xff not selected.
std::vector<uint8_t> selection_mask(canvas* c) {
    std::vector<uint8_t> out;
    for (uint32_t p : read_plane(slot_database(c->image_plane), c->width, c->height))
        out.push_back(uint8_t(p >> 24));
    return out;
}

// A selection step without a mask: undo gives back the old friskets rendered into the mask with the
// old bounds, redo the new ones.
TEST_F(UndoKinds, SelectionFrisketsComeBack) {
    document d(make_document(100, 100));
    canvas* c = d.c;
    list_init(&c->friskets);
    list_insert_after(&c->friskets, as_node(square_frisket(10, 10, 30, 40)));
    fill_rect(slot_database(c->image_plane), Rect{0, 0, 100, 100}, 0xff000000u);
    Rect bounds{};
    render_friskets_to_mask(c, &c->friskets, &bounds);
    c->selection_bounds = bounds;
    EXPECT_EQ(bounds.top, 10);
    EXPECT_EQ(bounds.right, 30);
    c->selection_active = 1;
    const auto old_mask = selection_mask(c);

    begin_canvas_undo_with_selection(c, 25);
    undo_record* r = newest(c);
    ASSERT_EQ(r->kind, undo_kind_selection);
    EXPECT_EQ(list_count(&r->friskets), 1u);
    // The command makes a new selection.
    free_frisket_list(&c->friskets);
    list_insert_after(&c->friskets, as_node(square_frisket(50, 60, 90, 70)));
    clear_selection_mask(c, &c->bounds, 0);
    render_friskets_to_mask(c, &c->friskets, &c->selection_bounds);
    const auto new_mask = selection_mask(c);
    ASSERT_NE(new_mask, old_mask);

    perform_undo(false);
    EXPECT_EQ(selection_mask(c), old_mask);
    EXPECT_EQ(c->selection_bounds.left, 10);
    EXPECT_EQ(c->selection_bounds.bottom, 40);
    EXPECT_EQ(c->selection_active, 1);
    perform_redo();
    EXPECT_EQ(selection_mask(c), new_mask);
    EXPECT_EQ(c->selection_bounds.left, 50);
    free_frisket_list(&c->friskets);
}

// A pixel step that carries the selection gives back pixels and friskets together.
TEST_F(UndoKinds, PixelStepWithSelection) {
    document d(make_document(300, 300));
    canvas* c = d.c;
    list_init(&c->friskets);
    list_insert_after(&c->friskets, as_node(square_frisket(0, 0, 50, 50)));
    c->selection_active = 1;
    IPictureDatabase* image = slot_database(c->image_plane);
    const auto before = read_plane(image, 300, 300);
    begin_undo_with_selection(c, nullptr, 112);
    undo_record* r = newest(c);
    ASSERT_EQ(r->kind, undo_kind_pixels);
    EXPECT_EQ(r->selection_saved, 1);
    EXPECT_EQ(list_count(&r->friskets), 1u);
    free_frisket_list(&c->friskets);
    c->selection_active = 0;
    fill_rect(image, Rect{0, 0, 300, 300}, 0x00000000);
    perform_undo(false);
    EXPECT_EQ(read_plane(image, 300, 300), before);
    EXPECT_EQ(list_count(&c->friskets), 1u);
    perform_redo();
    EXPECT_EQ(list_count(&c->friskets), 0u);
    EXPECT_EQ(c->selection_active, 0);
}

// A canvas-size step: the document goes back to its planes and bounds before the change, and forward.
TEST_F(UndoKinds, CanvasGeometryExchangesPlanes) {
    document d(make_document(100, 100));
    canvas* c = d.c;
    IPictureDatabase* before_db = slot_database(c->image_plane);
    const auto before = read_plane(before_db, 100, 100);
    ASSERT_TRUE(begin_undo_record(c, undo_kind_canvas_size, 135, false));
    snapshot_canvas_for_undo(c);
    IPictureDatabase* after_db = slot_database(c->image_plane);
    ASSERT_NE(after_db, before_db);
    fill_rect(after_db, Rect{0, 0, 100, 100}, 0x00445566);
    perform_undo(false);
    EXPECT_EQ(slot_database(c->image_plane), before_db);
    EXPECT_EQ(read_plane(slot_database(c->image_plane), 100, 100), before);
    perform_redo();
    EXPECT_EQ(slot_database(c->image_plane), after_db);
    EXPECT_EQ(slot_database(c->image_plane)->GetPixel(5, 5), 0x00445566u);
}

// Every step that changes the canvas's size or orientation keeps the fifth plane with the others: undo
// brings back the plane it had, redo the changed one.
TEST_F(UndoKinds, GeometryStepsExchangeTheFifthPlane) {
    for (int16_t kind : {undo_kind_canvas_size, undo_kind_image_resized, undo_kind_canvas_rotated,
                         undo_kind_canvas_flipped}) {
        SCOPED_TRACE(kind);
        document d(make_document(100, 100));
        canvas* c = d.c;
        ASSERT_TRUE(make_plane_slot(c->spare_plane, c, 100, 100, 0x9, tdt_pixels, 0, 0));
        fill_rect(slot_database(c->spare_plane), Rect{0, 0, 10, 10}, 0x21);
        IPictureDatabase* before_db = slot_database(c->spare_plane);
        ASSERT_TRUE(begin_undo_record(c, kind, 135, false));
        snapshot_canvas_for_undo(c);
        IPictureDatabase* after_db = slot_database(c->spare_plane);
        ASSERT_NE(after_db, nullptr);
        ASSERT_NE(after_db, before_db);
        EXPECT_EQ(after_db->GetPixel(5, 5), 0x21u);
        fill_rect(after_db, Rect{0, 0, 10, 10}, 0x43);
        perform_undo(false);
        EXPECT_EQ(slot_database(c->spare_plane), before_db);
        EXPECT_EQ(slot_database(c->spare_plane)->GetPixel(5, 5), 0x21u);
        perform_redo();
        EXPECT_EQ(slot_database(c->spare_plane), after_db);
        EXPECT_EQ(slot_database(c->spare_plane)->GetPixel(5, 5), 0x43u);
    }
}

// A resize: undo gives the document back its size, planes, operation rectangle, view centre and
// resolution; redo the new ones.
TEST_F(UndoKinds, ImageResizeBothWays) {
    document d(make_document(100, 100));
    canvas* c = d.c;
    IPictureDatabase* old_db = slot_database(c->image_plane);
    const auto old_pixels = read_plane(old_db, 100, 100);
    c->op_rect = Rect{10, 10, 20, 20};
    c->view_centre[0] = 50 << 16;
    c->canvas_resolution = 72.0f;
    ASSERT_TRUE(begin_undo_record(c, undo_kind_image_resized, 79, false));
    undo_record* r = newest(c);
    r->saved_resolution = 72.0;
    snapshot_canvas_for_undo(c);
    bounds_change_record* g = reinterpret_cast<bounds_change_record*>(r->geometry.next);
    g->saved_operation_rect = c->op_rect;
    g->saved_view_centre_h = c->view_centre[0];
    g->saved_view_centre_v = c->view_centre[1];
    // The resize: a larger plane in place of the copy, and the fields that go with it.
    release_database_ref(c->image_plane);
    ASSERT_TRUE(make_plane_slot(c->image_plane, c, 200, 300, 0x00112233, tdt_pixels, 0, 0));
    IPictureDatabase* new_db = slot_database(c->image_plane);
    c->height = 200;
    c->width = 300;
    c->bounds = Rect{0, 0, 200, 300};
    c->op_rect = Rect{20, 20, 40, 40};
    c->view_centre[0] = 150 << 16;
    c->canvas_resolution = 144.0f;

    perform_undo(false);
    EXPECT_EQ(c->height, 100);
    EXPECT_EQ(c->width, 100);
    EXPECT_EQ(slot_database(c->image_plane), old_db);
    EXPECT_EQ(read_plane(old_db, 100, 100), old_pixels);
    EXPECT_EQ(c->op_rect.bottom, 20);
    EXPECT_EQ(c->view_centre[0], 50 << 16);
    EXPECT_EQ(c->canvas_resolution, 72.0f);
    perform_redo();
    EXPECT_EQ(c->height, 200);
    EXPECT_EQ(c->width, 300);
    EXPECT_EQ(slot_database(c->image_plane), new_db);
    EXPECT_EQ(c->op_rect.bottom, 40);
    EXPECT_EQ(c->view_centre[0], 150 << 16);
    EXPECT_EQ(c->canvas_resolution, 144.0f);
}

// A canvas flip that also moved layers replays those changes once per apply and reverses its notes, so
// that redo replays them the other way round.
TEST_F(UndoKinds, CanvasFlipReplaysItsNotesOnce) {
    document d(make_document(100, 100));
    canvas* c = d.c;
    picture* a = add_layer(c, 10, 10);
    picture* b = add_layer(c, 10, 10);
    picture* x = add_layer(c, 10, 10);
    ASSERT_TRUE(begin_undo_record(c, undo_kind_canvas_flipped, 46, false));
    undo_record* r = newest(c);
    snapshot_canvas_for_undo(c);
    // Two changes that depend on their order: x to the bottom, then b below it.
    undo_note_layer_moved(x);
    list_remove(node(x));
    list_insert_after(&c->children, node(x));
    undo_note_layer_moved(b);
    list_remove(node(b));
    list_insert_after(&c->children, node(b));
    const auto flipped = order(&c->children);
    ASSERT_EQ(flipped, (std::vector<picture*>{b, x, a}));
    auto* first_note = reinterpret_cast<undo_step*>(r->steps.next);

    perform_undo(false);
    EXPECT_EQ(order(&c->children), (std::vector<picture*>{a, b, x}));
    EXPECT_EQ(r->kind, undo_kind_canvas_flipped);
    EXPECT_NE(reinterpret_cast<undo_step*>(r->steps.next), first_note);
    perform_redo();
    EXPECT_EQ(order(&c->children), flipped);
    perform_undo(false);
    EXPECT_EQ(order(&c->children), (std::vector<picture*>{a, b, x}));
}

// Dropping a floating selection: undo brings the layer and the pixels under it back; redo drops again.
TEST_F(UndoKinds, DroppedLayerWithItsPixels) {
    document d(make_document(300, 300));
    canvas* c = d.c;
    picture* under = add_layer(c, 10, 10);
    picture* floating = add_layer(c, 10, 10);
    IPictureDatabase* image = slot_database(c->image_plane);
    const auto before = read_plane(image, 300, 300);
    ASSERT_TRUE(begin_undo_record(c, undo_kind_pixels_layer_deleted, 34, false));
    undo_record* r = newest(c);
    const Rect area{0, 0, 250, 250};
    save_undo_rect(c, &area, false);
    r->layer = floating;
    r->other_layer = pred(floating);
    list_remove(node(floating));
    fill_rect(image, area, 0x00ABABAB);
    const auto after = read_plane(image, 300, 300);

    perform_undo(false);
    EXPECT_EQ(r->kind, undo_kind_pixels_layer_made);
    EXPECT_EQ(order(&c->children), (std::vector<picture*>{under, floating}));
    EXPECT_EQ(read_plane(image, 300, 300), before);
    EXPECT_EQ(c->current_layer, floating);
    perform_redo();
    EXPECT_EQ(r->kind, undo_kind_pixels_layer_deleted);
    EXPECT_EQ(order(&c->children), (std::vector<picture*>{under}));
    EXPECT_EQ(read_plane(image, 300, 300), after);
}

// The closed square path from (left, top) to (right, bottom), whole pixels.
void set_square_path(shape_layer* shape, int left, int top, int right, int bottom) {
    set_polygon_path(shape, {{left << 16, top << 16}, {right << 16, top << 16}, {right << 16, bottom << 16},
                             {left << 16, bottom << 16}});
}

shape_layer* add_shape(canvas* c, int left, int top, int right, int bottom) {
    shape_layer* shape = new_plain_shape();
    set_square_path(shape, left, top, right, bottom);
    compute_shape_bounds(shape);
    list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(shape)));
    return shape;
}

// A shape's look changed by a command: undo gives back its flags, name, opacities, width and colours.
TEST_F(UndoKinds, ShapeAttributesBothWays) {
    document d(make_document(100, 100));
    shape_layer* shape = add_shape(d.c, 10, 10, 20, 20);
    shape->flags |= shape_flag_stroked;
    shape->stroke_width = 2 << 16;
    shape->fill_color = 0x00112233;
    compute_shape_bounds(shape);
    const Rect thin = shape->bounds;
    ASSERT_TRUE(begin_undo_record(d.c, undo_kind_shape_attributes, 213, false));
    undo_save_shape_attributes(shape);
    shape->stroke_width = 10 << 16;
    shape->fill_color = 0x00FFEEDD;
    shape->name[0] = 3;
    std::memcpy(shape->name + 1, "new", 3);
    compute_shape_bounds(shape);
    const Rect wide = shape->bounds;
    ASSERT_NE(wide.left, thin.left);

    perform_undo(false);
    EXPECT_EQ(shape->stroke_width, 2 << 16);
    EXPECT_EQ(shape->fill_color, 0x00112233u);
    EXPECT_EQ(shape->name[0], 0);
    EXPECT_EQ(shape->bounds.left, thin.left);
    perform_redo();
    EXPECT_EQ(shape->stroke_width, 10 << 16);
    EXPECT_EQ(shape->fill_color, 0x00FFEEDDu);
    EXPECT_EQ(shape->name[0], 3);
    EXPECT_EQ(shape->bounds.left, wide.left);
}

// A shape's outline replaced inside a command step: undo puts the old outline back and redo the new one;
// the saved outline is freed with its step either way (a sanitizer run sees a leak or a double free).
TEST_F(UndoKinds, ShapeOutlineSavedWhole) {
    for (bool undone : {false, true}) {
        SCOPED_TRACE(undone ? "released after undo" : "released as made");
        document d(make_document(100, 100));
        shape_layer* shape = add_shape(d.c, 10, 10, 20, 20);
        ASSERT_EQ(begin_command_undo(191), d.c);
        undo_save_shape_points(shape);
        set_square_path(shape, 40, 50, 90, 60);
        compute_shape_bounds(shape);
        EXPECT_EQ(shape->bounds.left, 40);

        perform_undo(false);
        EXPECT_EQ(shape->bounds.left, 10);
        EXPECT_EQ(shape->bounds.bottom, 20);
        EXPECT_TRUE(shape_covers(shape, 15, 15, false));
        if (undone) continue;
        perform_redo();
        EXPECT_EQ(shape->bounds.left, 40);
        EXPECT_EQ(shape->bounds.bottom, 60);
    }
}

} // namespace
