#pragma once
// Undo steps of the mosaic: tiles laid and erased, tiles coloured and the grout colour changed (the
// undo_kind_mosaic_* kinds and undo_kind_grout_colour). Laying and erasing are one pair: applying either
// moves the listed tiles to the other side and turns the step into the other kind.
#include <cstdint>

struct undo_record;
struct mosaic_tile;
struct list_node;

// One tile of a mosaic step, on the record's mosaic_tiles (tiles laid or erased) or mosaic_colours (tiles
// coloured) list.
struct mosaic_save {
    mosaic_save* next;
    mosaic_save* prev;
    mosaic_tile* node;
    list_node* predecessor; // tiles laid or erased: where the tile goes back in the canvas's tile list
    uint32_t value;         // tiles coloured: the other colour
};

// Notes a tile on the record's tile list: at the front (tiles just laid, so that the last laid comes
// first) or at the back (tiles erased, in the order they left). Null without memory: the caller then
// leaves the tile where it is.
mosaic_save* save_mosaic_tile_for_undo(undo_record* r, mosaic_tile* tile, list_node* predecessor,
                                       bool at_front);
// Notes a tile and its colour before a change at the back of the record's colour list; null without
// memory.
mosaic_save* save_mosaic_colour_for_undo(undo_record* r, mosaic_tile* tile, uint32_t colour);

// A mosaic-started step (a reset's) that also holds the tiles it took out of the canvas: held while they
// are out of it. Applying the step then moves them across along with its planes.
void mark_mosaic_tiles_held(undo_record* r, bool held);

// Applies a mosaic or grout colour step to its document.
void apply_mosaic_undo(undo_record* r);

// Frees the record's mosaic entries; a tiles-erased step holds its tiles out of the canvas, and frees them
// too.
void free_mosaic_saves(undo_record* r);
