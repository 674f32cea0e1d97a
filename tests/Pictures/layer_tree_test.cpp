// The layer tree: walk order in both directions and both modes, the 16-level limit, parents, group
// bounds, the current layer and the selection counters.
#include <string>
#include <vector>

#include "pictures_test_support.h"

#include "Base/current_document.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/group_queries.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"

using namespace pictest;

namespace {

// A layer record of a kind that keeps no planes (shape, text), enough for the tree.
picture* make_plain(int16_t kind) {
    // The block is only as long as a layer_header and starts zeroed, so links, flags and marks
    // begin empty. Nothing past the header exists, so code that reads a picture's later fields
    // must not be given this record.
    auto* l = reinterpret_cast<layer_header*>(alloc_ptr_clear(sizeof(layer_header)));
    l->kind = kind;
    return as_picture(l);
}

void free_plain(picture* l) {
    // The cast goes back to the header pointer that make_plain received from alloc_ptr_clear. The
    // record has to be out of every child list first, since its links are not repaired here.
    free_ptr(reinterpret_cast<Ptr>(static_cast<layer_header*>(l)));
}

// Canvas children, bottom to top: A, G1 (open) {B, G2 (closed) {C, D}, E}, P (pixel with child Q), F
// (a shape).
class LayerTree : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(20, 20);
        A = make_layer(4, 4, 0, 0);
        G1 = make_group(true);
        B = make_layer(4, 4, 0, 0);
        G2 = make_group(false);
        C = make_layer(4, 4, 0, 0);
        D = make_layer(4, 4, 0, 0);
        E = make_layer(4, 4, 0, 0);
        P = make_layer(4, 4, 0, 0);
        Q = make_layer(4, 4, 0, 0);
        F = make_plain(picture_kind_shape);
        append(c, A);
        append(c, G1);
        append(G1, B);
        append(G1, G2);
        append(G2, C);
        append(G2, D);
        append(G1, E);
        append(c, P);
        append(P, Q);
        append(c, F);
        names = {{A, "A"}, {G1, "G1"}, {B, "B"}, {G2, "G2"}, {C, "C"},
                 {D, "D"}, {E, "E"},   {P, "P"}, {Q, "Q"},   {F, "F"}};
    }
    void TearDown() override {
        // F leaves the list before the canvas goes, because dispose_layer(c) releases the layers
        // still under it and F is a bare header that only free_plain may release.
        list_remove(as_node(static_cast<layer_header*>(F)));
        free_plain(F);
        dispose_layer(c);
        current_canvas = nullptr;
        g_current_layer = nullptr;
    }
    std::string name(picture* l) {
        for (auto& [p, n] : names)
            if (p == l) return n;
        return "?";
    }
    // The walk's position lives in shared state rather than in an argument, so calling this in the
    // middle of another walk replaces that walk unless it was saved first. Depth is read from each
    // layer as it is returned.
    std::string walk(bool reverse, uint8_t mode, bool with_depth = false) {
        std::string out;
        if (reverse)
            start_reverse_layer_walk(&c->children, mode);
        else
            for_each_layer_start(&c->children, mode);
        for (picture* l = reverse ? next_layer_in_reverse_walk() : next_layer_in_walk(); l;
             l = reverse ? next_layer_in_reverse_walk() : next_layer_in_walk()) {
            if (!out.empty()) out += ' ';
            out += name(l);
            if (with_depth) out += std::to_string(l->depth);
        }
        return out;
    }
    canvas* c = nullptr;
    picture *A, *G1, *B, *G2, *C, *D, *E, *P, *Q, *F;
    std::vector<std::pair<picture*, std::string>> names;
};

TEST_F(LayerTree, WalkOrders) {
    // Each entry is a name followed by its depth, so "G11" is G1 at depth 1 and "G22" is G2 at
    // depth 2. Mode 0 returns no groups but still enters open and closed ones; mode 1 adds them. A
    // group comes before its children in both directions, while pixel layer P comes after its
    // child Q in reverse.
    struct row {
        bool reverse;
        uint8_t mode;
        const char* order;
    } rows[] = {
        {false, 0, "A1 B2 C3 D3 E2 P1 Q2 F1"},
        {false, 1, "A1 G11 B2 G22 C3 D3 E2 P1 Q2 F1"},
        {true, 0, "F1 Q2 P1 E2 D3 C3 B2 A1"},
        {true, 1, "F1 Q2 P1 G11 E2 G22 D3 C3 B2 A1"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(walk(r.reverse, r.mode, true), r.order)
            << "reverse " << r.reverse << " mode " << int(r.mode);
}

TEST_F(LayerTree, PixelWalksSkipOtherKinds) {
    // With E no longer a pixel layer, it must drop out along with the shape F. Mode 1 would return
    // G1 and G2 too, so their absence shows that the pixel variants filter by kind.
    E->kind = picture_kind_water_color;
    std::string fwd, rev;
    for_each_layer_start(&c->children, 1);
    for (picture* l = next_pixel_layer_in_walk(); l; l = next_pixel_layer_in_walk())
        fwd += name(l);
    start_reverse_layer_walk(&c->children, 1);
    for (picture* l = next_pixel_layer_in_reverse_walk(); l; l = next_pixel_layer_in_reverse_walk())
        rev += name(l);
    EXPECT_EQ(fwd, "ABCDPQ");
    EXPECT_EQ(rev, "QPDCBA");
}

TEST_F(LayerTree, EmptyCanvasWalkEndsAtOnce) {
    canvas* empty = make_canvas(4, 4);
    for_each_layer_start(&empty->children, 0);
    EXPECT_EQ(next_layer_in_walk(), nullptr);
    start_reverse_layer_walk(&empty->children, 1);
    EXPECT_EQ(next_layer_in_reverse_walk(), nullptr);
    dispose_layer(empty);
}

// C's own mark is 0 but it reads as 1, because it lies in the closed, selected G2. E comes right
// after that group and reads 0, so the group's state must end when the walk leaves it.
TEST_F(LayerTree, ChildrenOfAClosedGroupReportItsSelectedState) {
    G2->selected = 1;
    C->selected = 0;
    B->selected = 0;
    for_each_layer_start(&c->children, 0);
    std::string seen;
    for (picture* l = next_layer_in_walk(); l; l = next_layer_in_walk())
        seen += name(l) + std::to_string(layer_walk_effective_selected());
    EXPECT_EQ(seen, "A0B0C1D1E0P0Q0F0");
}

TEST_F(LayerTree, SavedWalkResumesAfterANestedWalk) {
    for_each_layer_start(&c->children, 0);
    EXPECT_EQ(next_layer_in_walk(), A);
    EXPECT_EQ(next_layer_in_walk(), B);
    EXPECT_EQ(next_layer_in_walk(), C);
    // The state is saved just after C, inside closed G2. The nested reverse walk runs to its end
    // and overwrites the shared position, so without the restore D could not be next. The
    // closed-group flag comes back at once, before another step is taken.
    layer_walk_state saved;
    save_layer_walk(&saved);
    EXPECT_EQ(walk(true, 0), "F Q P E D C B A");
    restore_layer_walk(&saved);
    EXPECT_EQ(layer_walk_in_closed_group(), 1);
    EXPECT_EQ(next_layer_in_walk(), D);
    EXPECT_EQ(next_layer_in_walk(), E);
    EXPECT_EQ(layer_walk_in_closed_group(), 0);
}

TEST_F(LayerTree, ParentsAndTopLevelLayers) {
    struct row {
        picture* layer;
        // The parent is one level up, while the top is the ancestor directly under the canvas: C
        // has parent G2 but top G1. A direct child of the canvas is its own top.
        picture* parent;
        picture* top;
    } rows[] = {{A, c, A},   {G1, c, G1}, {B, G1, G1}, {G2, G1, G1}, {C, G2, G1},
                {E, G1, G1}, {P, c, P},   {Q, P, P},   {F, c, F}};
    for (const auto& r : rows) {
        EXPECT_EQ(find_layer_parent(c, r.layer), r.parent) << name(r.layer);
        EXPECT_EQ(find_top_level_layer(c, r.layer), r.top) << name(r.layer);
    }
    picture* stray = make_layer(2, 2, 0, 0);
    EXPECT_EQ(find_layer_parent(c, stray), nullptr);
    EXPECT_EQ(find_top_level_layer(c, stray), nullptr);
    dispose_layer(stray);
    // Only direct children count: B is in the tree, but under G1.
    EXPECT_TRUE(layer_list_contains(c, G1));
    EXPECT_FALSE(layer_list_contains(c, B));
}

TEST_F(LayerTree, GroupBoundsIncludeHiddenChildrenAndLeaveEmptyGroupsAlone) {
    // Rect order is top, left, bottom, right. G2 becomes the union of C and D, {-4, 0, 2, 40};
    // joining B and E gives G1 {-4, 0, 20, 40}. One call on G1 therefore has to bring the nested
    // G2 up to date as well, and the origin follows the left and top edges.
    B->bounds = Rect{10, 5, 20, 15};
    C->bounds = Rect{-4, 30, 2, 40};
    C->flags |= layer_flag_hidden;
    D->bounds = Rect{0, 0, 1, 1};
    E->bounds = Rect{12, 12, 13, 13};
    compute_group_bounds(G1);
    EXPECT_EQ(G2->bounds.top, -4);
    EXPECT_EQ(G2->bounds.right, 40);
    EXPECT_EQ(G1->bounds.top, -4);
    EXPECT_EQ(G1->bounds.left, 0);
    EXPECT_EQ(G1->bounds.bottom, 20);
    EXPECT_EQ(G1->bounds.right, 40);
    EXPECT_EQ(G1->origin_h, 0);
    EXPECT_EQ(G1->origin_v, -4);
    picture* empty = make_group();
    empty->bounds = Rect{1, 2, 3, 4};
    compute_group_bounds(empty);
    EXPECT_EQ(empty->bounds.right, 4);
    dispose_layer(empty);
    EXPECT_EQ(compute_group_bounds(c), c);
}

TEST_F(LayerTree, OffsetMovesTheWholeSubtree) {
    B->bounds = Rect{0, 0, 4, 4};
    C->bounds = Rect{0, 0, 4, 4};
    // C sits two groups down, inside a closed one, and still moves: its left goes from 0 to 3 and
    // its bottom from 4 to 2. A is outside G1 and stays.
    offset_layer_tree(G1, 3, -2);
    EXPECT_EQ(B->origin_h, 3);
    EXPECT_EQ(C->origin_v, -2);
    EXPECT_EQ(C->bounds.left, 3);
    EXPECT_EQ(C->bounds.bottom, 2);
    EXPECT_EQ(A->origin_h, 0);
}

TEST_F(LayerTree, AFarTransformedLayerMovedFarWrapsItsDestination) {
    P->tile_aligned = 1;
    P->transform_mode = 1;
    // The destination is 16.16 fixed point: 30496 << 16 is 1998585856, and adding the same again
    // gives 3997171712, past the int32_t maximum. It wraps to -297795584, and y wraps to the
    // opposite sign. The expected values are doubled as uint32_t because signed overflow is
    // undefined in C++.
    P->transform[picture_transform_dest_x] = 30496 << 16;
    P->transform[picture_transform_dest_y] = -30496 * 65536;
    offset_layer_tree(P, 30496, -30496);
    EXPECT_EQ(P->transform[picture_transform_dest_x], int32_t(uint32_t(30496 << 16) * 2));
    EXPECT_EQ(P->transform[picture_transform_dest_y], int32_t(uint32_t(-30496 * 65536) * 2));
    P->tile_aligned = 0;
    P->transform_mode = 0;
}

TEST_F(LayerTree, CurrentLayerOnTheCurrentCanvas) {
    current_canvas = c;
    set_current_layer(c, B);
    EXPECT_EQ(c->current_layer, B);
    EXPECT_EQ(g_current_layer, B);
    EXPECT_EQ(B->selected, 1);
    EXPECT_EQ(c->selected, 0);
    // Both settings are raised first so that their clearing can be seen. With no current layer,
    // the canvas itself takes the selection.
    c->current_preserve_transparency = 1;
    c->current_pick_up_color = 1;
    set_current_layer(c, nullptr);
    EXPECT_EQ(g_current_layer, nullptr);
    EXPECT_EQ(c->selected, 1);
    EXPECT_EQ(c->current_preserve_transparency, 0);
    EXPECT_EQ(c->current_pick_up_color, 0);
    EXPECT_EQ(c->thumbnails_dirty, 1);
    EXPECT_EQ(B->selected, 1); // other selected layers stay selected
}

TEST_F(LayerTree, SelectionCountersAndVisitors) {
    C->selected = 1; // inside a closed group: not counted
    B->selected = 1;
    Q->selected = 1;
    P->selected = 1;
    // The three are B, P and Q. P counts as well as its child, since a pixel layer with children
    // is not a group.
    EXPECT_EQ(count_selected_layers(c), 3);
    EXPECT_TRUE(selected_layers_are_pixel_layers(c));
    F->selected = 1; // a selected shape after an open group
    EXPECT_FALSE(selected_layers_are_pixel_layers(c));
    EXPECT_TRUE(tree_has_shape_layer(c));
    EXPECT_FALSE(tree_has_shape_layer(G1));

    // Static storage lets the lambdas below use the vector without a capture. It also outlives the
    // test body, hence the clear before each use.
    static std::vector<picture*> seen;
    seen.clear();
    // C is still marked, yet only G2 is passed: a closed group stands for what it holds.
    G2->selected = 1;
    for_each_selected_layer_in(
        c, [](picture* l) { seen.push_back(l); }, false);
    // The open group is not passed; the closed group is; P passes itself and then its child.
    std::vector<picture*> want = {B, G2, P, Q, F};
    EXPECT_EQ(seen, want);
    seen.clear();
    // Without the selection test, closed groups are entered, so C and D appear, and neither G1 nor
    // G2 is passed.
    for_each_layer_in(
        c, [](picture* l) { seen.push_back(l); }, false);
    want = {A, B, C, D, E, P, Q, F};
    EXPECT_EQ(seen, want);
}

TEST_F(LayerTree, NoteBufferIsMadeOnceAndFreed) {
    ensure_layer_note(A);
    ASSERT_NE(A->note, nullptr);
    unsigned char* note = A->note;
    // A second call must keep the same buffer, or a note already written would be lost. Freeing
    // also resets the pointer, and a null layer is accepted.
    ensure_layer_note(A);
    EXPECT_EQ(A->note, note);
    free_layer_note(A);
    EXPECT_EQ(A->note, nullptr);
    ensure_layer_note(nullptr);
}

// Groups nested so that the deepest lies at depth `deepest`, holding one pixel layer; a pixel layer
// after the chain at the top.
struct chain {
    canvas* c;
    picture* leaf;
    picture* after;
    // The group made in round d lies at depth d, so the leaf ends up at deepest + 1. The parent is
    // held as a layer_header because it starts as the canvas and then becomes each group in turn.
    explicit chain(int deepest) {
        c = make_canvas(4, 4);
        layer_header* parent = c;
        for (int d = 1; d <= deepest; ++d) {
            picture* g = make_group(true);
            append(parent, g);
            parent = g;
        }
        leaf = make_layer(2, 2, 0, 0);
        append(parent, leaf);
        after = make_layer(2, 2, 0, 0);
        append(c, after);
    }
    ~chain() { dispose_layer(c); }
};

TEST(LayerWalkDepth, DeepestGroupAtFifteenIsWalkedCompletely) {
    // Fifteen groups put the leaf at depth 16, the deepest level a walk reaches. Returning t.after
    // next shows that it climbs back through all fifteen.
    chain t(15);
    for_each_layer_start(&t.c->children, 0);
    EXPECT_EQ(next_layer_in_walk(), t.leaf);
    EXPECT_EQ(t.leaf->depth, 16);
    EXPECT_EQ(next_layer_in_walk(), t.after);
    EXPECT_EQ(next_layer_in_walk(), nullptr);
}

TEST(LayerWalkDepth, GroupAtSixteenEndsTheWalk) {
    // Here the leaf would lie at depth 17. The walk ends instead of skipping the group, so t.after
    // is never reached going forward, and asking again still gives null. In reverse, t.after comes
    // before the chain and is returned first.
    chain t(16);
    for_each_layer_start(&t.c->children, 0);
    EXPECT_EQ(next_layer_in_walk(), nullptr);
    EXPECT_EQ(next_layer_in_walk(), nullptr);
    start_reverse_layer_walk(&t.c->children, 0);
    EXPECT_EQ(next_layer_in_reverse_walk(), t.after);
    EXPECT_EQ(next_layer_in_reverse_walk(), nullptr);
}

// A canvas that goes takes its marked redraw with it: the next canvas, wherever it is made, starts with
// nothing marked.
TEST(CanvasDisposal, ADisposedCanvasLeavesNoRedrawMarked) {
    canvas* gone = make_canvas(30, 40);
    ASSERT_NE(gone, nullptr);
    // A null rectangle marks the whole canvas.
    invalidate_canvas_rect(gone, nullptr);
    // The address is kept as an integer while the pointer is still valid.
    const uintptr_t address = reinterpret_cast<uintptr_t>(gone);
    dispose_layer(gone);
    // The address alone is compared: nothing of the disposed canvas is read.
    const Rect left = take_pending_canvas_redraw(reinterpret_cast<canvas*>(address));
    // A top at or below the bottom means an empty rectangle, so nothing is pending.
    EXPECT_GE(left.top, left.bottom);
    // The allocator may hand out the same address again, in which case a mark left under it would
    // show up on this canvas.
    canvas* next = make_canvas(10, 12);
    ASSERT_NE(next, nullptr);
    const Rect fresh = take_pending_canvas_redraw(next);
    EXPECT_GE(fresh.top, fresh.bottom);
    // Marking the new canvas must still work: the full 10 by 12 comes back, so the empty results
    // above are not simply what every call returns.
    invalidate_canvas_rect(next, nullptr);
    const Rect marked = take_pending_canvas_redraw(next);
    EXPECT_EQ(marked.bottom, 10);
    EXPECT_EQ(marked.right, 12);
    dispose_layer(next);
    current_canvas = nullptr;
}

} // namespace
