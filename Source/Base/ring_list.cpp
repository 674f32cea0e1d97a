/*
 * Splices nodes into and out of rings that close on their head, so no end needs a special case. A
 * head must link to itself before the first insertion, because the splices follow links unchecked.
 */
#include "Base/ring_list.h"

#include "Platform/DAR32_14/dar_memory.h"

list_node* list_init(list_node* head) {
    head->next = head;
    head->prev = head;
    return head;
}

bool list_is_empty(const list_node* head) { return head == nullptr || head->next == head; }

void list_insert_after(list_node* node, list_node* new_node) {
    list_node* following = node->next;
    new_node->next = following;
    new_node->prev = node;
    following->prev = new_node;
    node->next = new_node;
}

void list_remove(list_node* node) {
    // The node keeps its own links: callers walking the list may still step on from it.
    node->prev->next = node->next;
    node->next->prev = node->prev;
}

void list_remove_and_free(list_node* node) {
    list_remove(node);
    free_ptr(reinterpret_cast<Ptr>(node));
}

uint32_t list_count(const list_node* head) {
    uint32_t count = 0;
    for (const list_node* n = head->next; n != head; n = n->next) ++count;
    return count;
}

void list_reverse(list_node* head) {
    // Swaps the two links of each node, the head included; next is saved first because the swap
    // overwrites it.
    list_node* n = head;
    do {
        list_node* next = n->next;
        n->next = n->prev;
        n->prev = next;
        n = next;
    } while (n != head);
}
