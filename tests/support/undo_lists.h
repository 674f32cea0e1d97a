#pragma once
// A test's canvas gives back its undo and redo records before it is disposed of.
#include <cstddef>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Scripts/undo_record.h"

inline void discard_undo_lists(canvas* c) {
    for (list_node* head : {&c->undo_list, &c->redo_list}) {
        while (head->next && !list_is_empty(head)) {
            auto* r = reinterpret_cast<undo_record*>(head->next);
            unlink_undo_record(r);
            discard_undo_record(r);
        }
    }
}

// The test's document disposed of with its records; no canvas is current after it and doc is cleared.
inline void dispose_test_canvas(canvas*& doc) {
    if (doc == nullptr) return;
    discard_undo_lists(doc);
    current_canvas = nullptr;
    dispose_layer(doc);
    doc = nullptr;
}

// How many steps the canvas's undo list holds; none before the list is first used.
inline size_t undo_step_count(canvas* c) {
    return c->undo_list.next == nullptr ? 0 : list_count(&c->undo_list);
}
