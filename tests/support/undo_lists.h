#pragma once
// A test's canvas gives back its undo and redo records before it is disposed of.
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
