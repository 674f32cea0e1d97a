#pragma once
// Circular doubly linked lists whose records begin with the links next and prev. A head is a bare node
// embedded in its owner; an empty list is a head pointing to itself. The functions take node pointers and
// never allocate; only list_remove_and_free releases a node (a pointer block of the window layer).
#include <cstdint>

struct list_node {
    list_node* next;
    list_node* prev;
};

list_node* list_init(list_node* head);
bool list_is_empty(const list_node* head);
void list_insert_after(list_node* node, list_node* new_node);
void list_remove(list_node* node);
void list_remove_and_free(list_node* node);
uint32_t list_count(const list_node* head);
void list_reverse(list_node* head);

// Records that lead with the two links can be passed as nodes.
template <typename T> inline list_node* as_node(T* record) { return reinterpret_cast<list_node*>(record); }
