// The cell record of a database's tile grid: what changes when a cell is about to be written, and how
// an undo cell's content is dropped.
#include "GessaryRIPLib/GessaryRIPLib.h"

#include "GessaryRIPLib/rip_internal.h"

void ITileControl::Clear() {
    cell_tile = nullptr;
    cell_flags = 0;
    cell_value = 0;
    slot_offset = 0;
    NoteChanged();
}

uint64_t rip::generation_counter = 0;

void ITileControl::NoteChanged() {
    content_generation = ++rip::generation_counter;
}

void ITileControl::DirtyTile(ITile* tile) {
    NoteChanged();
    cell_flags &= ~(cf_constant | cf_aliased);
    if (tile != nullptr) {
        tile->tile_flags &= ~tf_constant;
        tile->tile_flags |= tf_dirty;
    }
}

void ITileControl::cleanse_undo_tile() {
    ITileManager& tm = ITileManager::instance();
    if (ITile* tile = cell_tile) {
        // The system must be done writing into the buffer before it is handed to anyone else.
        if (tile->tile_flags & tf_reading) tm.finish_read_tile(tile);
        rip::make_free(tile);
        tm.MoveToListFront(tile);
        cell_tile = nullptr;
    }
    tm.free_tile_in_temp_file(this);
}
