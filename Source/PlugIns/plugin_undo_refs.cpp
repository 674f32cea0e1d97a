/*
 * Holds the two remembered undo references and nulls them by comparing pointers, without reading
 * the record.
 */
#include "PlugIns/plugin_undo_refs.h"

undo_record* plugin_undo_step = nullptr;
undo_record* plugin_redo_step = nullptr;

void forget_plugin_undo_ref(const undo_record* r) {
    if (r == nullptr) return;
    if (plugin_undo_step == r) plugin_undo_step = nullptr;
    if (plugin_redo_step == r) plugin_redo_step = nullptr;
}
