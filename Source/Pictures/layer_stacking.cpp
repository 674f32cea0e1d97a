#include "Pictures/layer_stacking.h"

#include "Base/current_document.h"
#include "Palettes/layer_command_recorders.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/layer_pictures.h"
#include "Pictures/layer_tree.h"
#include "Scripts/script_registry.h"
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

bool overlaps(const Rect& a, const Rect& b) {
    return a.right > b.left && a.bottom > b.top && a.left < b.right && a.top < b.bottom;
}

// Where the layer goes, chosen while it is still linked: it is inserted after the returned node.
enum class stack_move { front, back, forward_one, backward_one };

list_node* destination_of(list_node* head, list_node* self, stack_move move) {
    switch (move) {
    case stack_move::front:
        return head->prev;
    case stack_move::back:
        return head;
    case stack_move::forward_one: {
        const Rect mine = bounds_of(self);
        for (list_node* n = self->next; n != head; n = n->next)
            if (overlaps(bounds_of(n), mine)) return n;
        return head->prev;
    }
    case stack_move::backward_one: {
        const Rect mine = bounds_of(self);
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
            r->other_layer = as_picture(as_layer(self->prev));
            r->option_a = upward ? 1 : 0;
            r->option_b = 1;
        }
    }
    list_node* after = destination_of(head, self, move);
    if (after != self && after != self->prev) {
        list_remove(self);
        list_insert_after(after, self);
    }
    if (parent->kind == picture_kind_group) compute_group_bounds(parent);
    Rect area;
    get_layer_bounds(layer, &area);
    invalidate_canvas_rect(c, &area);
    update_layers_palette();
}

void restack_current(stack_move move) {
    canvas* c = current_canvas;
    if (c == nullptr || c->current_layer == nullptr) return;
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

// The shared handler of a pair of bare commands told apart by bit 0 of the extra field.
bool paired_command(int16_t mode, script_session* session, script_token* token, int32_t alias, int16_t opcode,
                    const char* up_name, const char* down_name, script_command_handler self, void (*up)(),
                    void (*down)()) {
    switch (mode) {
    case script_mode_register:
        register_script_name_unique(up_name, self, true);
        register_script_name_unique(down_name, self, false);
        register_script_opcode(opcode, self, kStackingFlags);
        return true;
    case script_mode_compile:
        session_put_command_with_extra(session, static_cast<uint16_t>(opcode), alias ? 1 : 0);
        return true;
    default:
        break;
    }
    if (token == nullptr || token->length != kScriptTokenHeaderSize) return false;
    const bool is_up = (token->extra & 1) != 0;
    if (mode == script_mode_print) {
        print_script_line(is_up ? up_name : down_name);
        print_script_line("\n");
    } else if (mode == script_mode_execute) {
        (is_up ? up : down)();
    }
    return true;
}

} // namespace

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

bool layer_front_back_command(int16_t mode, script_session* session, script_token* token, void*,
                              int32_t alias) {
    return paired_command(mode, session, token, alias, kLayerFrontBackCommand, "floating_bring_to_front",
                          "floating_send_to_back", layer_front_back_command, bring_current_layer_to_front,
                          send_current_layer_to_back);
}

bool layer_one_step_command(int16_t mode, script_session* session, script_token* token, void*,
                            int32_t alias) {
    return paired_command(mode, session, token, alias, kLayerOneStepCommand, "floating_forward_one",
                          "floating_backward_one", layer_one_step_command, move_current_layer_forward_one,
                          move_current_layer_backward_one);
}
