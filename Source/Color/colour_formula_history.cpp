/*
 * Edits and remembers formulas as ring lists of tokens whose heads live here for the life of the
 * program. A push copies the formula into the slot at write, while a recall exchanges lists with
 * the slot at the cursor and copies nothing. A push leaves oldest, newest and cursor as they were,
 * so reset_formula_history_cursor has to follow it before the next recall.
 */
#include "Color/colour_formula_history.h"

#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"

namespace formula_history_state {

list_node formula_head = {&formula_head, &formula_head};

struct history {
    list_node slots[kFormulaHistorySlots];
    int16_t write = 0, count = 0;
    int16_t oldest = 0, newest = 0, cursor = 0;
    history() {
        for (list_node& s : slots)
            list_init(&s);
    }
};
history remembered;

int16_t wrap(int32_t slot) {
    // The added slot count brings negative input into range: -1 % 8 is -1, and (-1 + 8) % 8 gives
    // 7.
    return int16_t(((slot % kFormulaHistorySlots) + kFormulaHistorySlots) % kFormulaHistorySlots);
}

void deselect(list_node* list) {
    for (list_node* n = list->next; n != list; n = n->next)
        reinterpret_cast<formula_token*>(n)->selected = 0;
}

// Exchanges the tokens of two list heads.
void swap_lists(list_node* a, list_node* b) {
    list_node temp;
    // The end nodes of a ring point at their head's address, so swapping the two heads' bytes
    // would leave them linked to the wrong head. Moving the nodes one by one relinks them and
    // keeps their order.
    list_init(&temp);
    auto move_all = [](list_node* from, list_node* to) {
        while (!list_is_empty(from)) {
            list_node* n = from->next;
            list_remove(n);
            list_insert_after(to->prev, n);
        }
    };
    move_all(a, &temp);
    move_all(b, a);
    move_all(&temp, b);
}

} // namespace formula_history_state

using namespace formula_history_state;

list_node* current_formula() {
    return &formula_head;
}

formula_token* copy_formula_token(const formula_token* token) {
    auto* copy = reinterpret_cast<formula_token*>(alloc_ptr(int32_t(sizeof(formula_token))));
    if (!copy) return nullptr;
    std::memcpy(copy, token, sizeof(formula_token));
    // The copied links still point into the source's ring.
    copy->next = copy->prev = nullptr;
    return copy;
}

bool append_formula_token(list_node* list, const formula_token* token) {
    formula_token* copy = copy_formula_token(token);
    if (!copy) return false;
    list_insert_after(list->prev, as_node(copy));
    return true;
}

void free_formula_tokens(list_node* list) {
    while (!list_is_empty(list))
        list_remove_and_free(list->next);
}

void clear_formula() {
    free_formula_tokens(&formula_head);
}

void push_formula_history() {
    if (list_is_empty(&formula_head)) return;
    deselect(&formula_head);
    list_node* slot = &remembered.slots[remembered.write];
    // Once eight formulas are held, this slot contains the oldest one, and its tokens must go
    // before the new ones are appended.
    free_formula_tokens(slot);
    // Running out of memory stops the copy; the tokens copied so far stay.
    for (list_node* n = formula_head.next; n != &formula_head; n = n->next)
        if (!append_formula_token(slot, reinterpret_cast<formula_token*>(n))) break;
    remembered.write = wrap(remembered.write + 1);
    if (remembered.count < kFormulaHistorySlots) ++remembered.count;
}

void reset_formula_history_cursor() {
    // After ten pushes write is 2 and count is 8, so oldest is wrap(-6) = 2 and newest is wrap(1)
    // = 1.
    remembered.oldest = wrap(remembered.write - remembered.count);
    remembered.newest = wrap(remembered.write - 1);
    remembered.cursor = remembered.newest;
}

bool recall_formula_history() {
    if (remembered.count == 0) return false;
    swap_lists(&formula_head, &remembered.slots[remembered.cursor]);
    remembered.cursor =
        remembered.cursor == remembered.oldest ? remembered.newest : wrap(remembered.cursor - 1);
    // An earlier exchange may have put an empty formula in the slot; prev is then the head itself,
    // which is no token.
    if (!list_is_empty(&formula_head) &&
        reinterpret_cast<formula_token*>(formula_head.prev)->code == formula_end)
        list_remove_and_free(formula_head.prev);
    deselect(&formula_head);
    return true;
}

int16_t formula_history_count() {
    return remembered.count;
}

void clear_formula_history() {
    for (list_node& s : remembered.slots)
        free_formula_tokens(&s);
    remembered.write = remembered.count = 0;
    reset_formula_history_cursor();
}
