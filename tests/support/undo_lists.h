#pragma once
// A test's canvas gives back its undo and redo records before it is disposed of.
#include "Base/current_document.h"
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
