/*
 * Restacks a layer within its parent's child list, where a later node lies further forward. The
 * four moves share restack, which opens an undo step, chooses the destination while the layer is
 * still linked, relinks it and invalidates its area. The variants for the current layer also
 * record a script command. Two script commands, each covering an up and a down direction, lead
 * back to those variants through a bit in the token.
 */
#include "Pictures/layer_stacking.h"

#include "Base/current_document.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Scripts/script_command.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_record.h"
#include "Scripts/undo_steps.h"

namespace {

constexpr uint16_t kStackingFlags = opcode_needs_document | opcode_needs_layer;

list_node* node_of(picture* l) {
    return as_node(static_cast<layer_header*>(l));
}

Rect bounds_of(list_node* n) {
    Rect r;
    get_layer_bounds(as_picture(as_layer(n)), &r);
    return r;
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one spanning 0
// to 10 and one spanning 10 to 20 count as apart.
bool overlaps(const Rect& a, const Rect& b) {
    return a.right > b.left && a.bottom > b.top && a.left < b.right && a.top < b.bottom;
}

// Where the layer goes, chosen while it is still linked: it is inserted after the returned node.
enum class stack_move { front, back, forward_one, backward_one };

// The list is a ring closed by its head, which is no layer. With A, B, C from back to front, front
// returns C (head->prev), and back returns the head itself, so that the layer lands before A.
list_node* destination_of(list_node* head, list_node* self, stack_move move) {
    switch (move) {
    case stack_move::front:
        return head->prev;
    case stack_move::back:
        return head;
    case stack_move::forward_one: {
        const Rect mine = bounds_of(self);
        // Layers that do not overlap are skipped, since passing them alone would show no change.
        // With A, B, C where A touches only C, A goes after C and the order becomes B, C, A. When
        // none ahead overlaps, the layer goes to the front.
        for (list_node* n = self->next; n != head; n = n->next)
            if (overlaps(bounds_of(n), mine)) return n;
        return head->prev;
    }
    case stack_move::backward_one: {
        const Rect mine = bounds_of(self);
        // The node before the overlapped one is returned, so the layer lands just beneath it. With
        // A, B, C where C touches only A, that is the head and the order becomes C, A, B.
        for (list_node* n = self->prev; n != head; n = n->prev)
            if (overlaps(bounds_of(n), mine)) return n->prev;
        return head;
    }
    }
    return self->prev;
}

void restack(picture* layer, stack_move move) {
    canvas* c = current_canvas;
    if (c == nullptr || layer == nullptr) return;
    // A layer without a parent in the current canvas is left alone before any undo step is opened.
    picture* parent = find_layer_parent(c, layer);
    if (parent == nullptr) return;
    list_node* head = layer_children(parent);
    list_node* self = node_of(layer);
    const bool upward = move == stack_move::front || move == stack_move::forward_one;
    const int16_t command = (move == stack_move::front || move == stack_move::back) ? kLayerFrontBackCommand
                                                                                    : kLayerOneStepCommand;
    // The step remembers the entry the layer follows now; undoing puts it back after that entry, and the
    // step is opened even when the layer does not move so that the command always leaves one.
    if (begin_undo_record(c, undo_kind_layer_reordered, command, false)) {
        if (undo_record* r = newest_undo_record()) {
            r->layer = layer;
            // For the back-most layer this is the list head, so the entry marks a position and
            // need not be a real layer.
            r->other_layer = as_picture(as_layer(self->prev));
            r->option_a = upward ? 1 : 0;
            r->option_b = 1;
        }
    }
    list_node* after = destination_of(head, self, move);
    // Moving the front-most layer to the front returns the layer itself, and moving the back-most
    // one to the back returns its predecessor. Both mean that it is already in place, and
    // inserting a node after itself would break the ring.
    if (after != self && after != self->prev) {
        list_remove(self);
        list_insert_after(after, self);
    }
    if (parent->kind == picture_kind_group) compute_group_bounds(parent);
    Rect area;
    get_layer_bounds(layer, &area);
    // A change of order can show only where the layer itself lies, so its own area is enough.
    invalidate_canvas_rect(c, &area);
    update_layers_palette();
}

void restack_current(stack_move move) {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
    // The command is recorded even when the layer was already in place, just as restack leaves an
    // undo step in that case.
    restack(c->current_layer, move);
    switch (move) {
    case stack_move::front:
    case stack_move::back:
        record_layer_front_back(move == stack_move::front);
        break;
    case stack_move::forward_one:
    case stack_move::backward_one:
        record_layer_forward_backward(move == stack_move::forward_one);
        break;
    }
}

// A pair of bare commands told apart by bit 0 of the extra field: the first name and procedure go up.
struct stacking_pair {
    void (*up)();
    void (*down)();
};

bool execute_stacking_token(const script_call& call) {
    // The command's data must point to a stacking_pair, as both descriptions below arrange. Only
    // bit 0 of extra counts: 1 runs up, 0 runs down.
    const auto& pair = *static_cast<const stacking_pair*>(call.command.data);
    ((call.token->extra & 1) != 0 ? pair.up : pair.down)();
    return true;
}

} // namespace

// The four functions taking a layer work on any layer of the current canvas and record no script
// command.
void bring_layer_to_front(picture* layer) {
    restack(layer, stack_move::front);
}
void send_layer_to_back(picture* layer) {
    restack(layer, stack_move::back);
}
void move_layer_forward_one(picture* layer) {
    restack(layer, stack_move::forward_one);
}
void move_layer_backward_one(picture* layer) {
    restack(layer, stack_move::backward_one);
}

void bring_current_layer_to_front() {
    restack_current(stack_move::front);
}
void send_current_layer_to_back() {
    restack_current(stack_move::back);
}
void move_current_layer_forward_one() {
    restack_current(stack_move::forward_one);
}
void move_current_layer_backward_one() {
    restack_current(stack_move::backward_one);
}

namespace {

constexpr stacking_pair kFrontBack{bring_current_layer_to_front, send_current_layer_to_back};
constexpr stacking_pair kOneStep{move_current_layer_forward_one, move_current_layer_backward_one};

// The token carries no data after its header, because the direction travels in the extra field.
constexpr script_command kLayerFrontBack{.number = kLayerFrontBackCommand,
                                         .flags = kStackingFlags,
                                         .names = {"floating_bring_to_front", "floating_send_to_back"},
                                         .alias_name = 0,
                                         .layout = {token_exactly, 0},
                                         .compile = compile_opcode_with_alias,
                                         .print = print_name_of_extra,
                                         .execute = execute_stacking_token,
                                         .data = &kFrontBack};
// How far one such token moves the layer depends on which layers overlap it when the token runs,
// so the same script can give another order in another document.
constexpr script_command kLayerOneStep{.number = kLayerOneStepCommand,
                                       .flags = kStackingFlags,
                                       .names = {"floating_forward_one", "floating_backward_one"},
                                       .alias_name = 0,
                                       .layout = {token_exactly, 0},
                                       .compile = compile_opcode_with_alias,
                                       .print = print_name_of_extra,
                                       .execute = execute_stacking_token,
                                       .data = &kOneStep};

} // namespace

bool layer_front_back_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias) {
    return run_script_command(kLayerFrontBack, mode, session, token, context, alias,
                              layer_front_back_command);
}

bool layer_one_step_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias) {
    return run_script_command(kLayerOneStep, mode, session, token, context, alias, layer_one_step_command);
}
