#pragma once
// Opening and closing undo steps: the core that opens a step of any kind, pixel snapshots of a
// document's or a layer's planes, saving tiles by rectangle (aliased at once) or on first write, and
// the commit that separates shared tiles from the target.
#include <cstdint>

#include "Pictures/picture.h"

class IPictureDatabase;
struct undo_record;
struct channel_entry;

// Told whenever a step opens, is undone or is redone (the text tools keep their settings in step with
// the document through it); installed once before the program starts, null for none.
void set_undo_event_hook(void (*hook)());
// Calls the installed hook, if any.
void notify_undo_event();

// The open step of the current document, or null when its undo list is empty.
undo_record* newest_undo_record();

bool begin_undo_record(canvas* c, int16_t kind, int16_t command, bool with_wet_paint);
bool begin_undo_snapshot(canvas* c, bool mask_only, int16_t command, channel_entry* entry);
bool begin_layer_undo_snapshot(canvas* c, picture* layer, bool mask_only, int16_t command,
                               channel_entry* entry);
// Saves the rectangle of every plane the open step keeps; false when any of them could not be saved.
bool save_undo_rect_of(canvas* c, picture* pic, const Rect* rect, bool mask_only);
// A pixel step over the rectangle of the target (the canvas or one of its pixel layers) that holds the
// rectangle as it is now. False, and no step left open, when the step could not be opened or could not
// save the rectangle.
[[nodiscard]] bool begin_kept_undo_rect(canvas* c, picture* target, const Rect* rect, bool mask_only,
                                        int16_t command);
void save_undo_rect(canvas* c, const Rect* rect, bool mask_only);
void begin_undo_with_rect(canvas* c, const Rect* rect, bool mask_only, int16_t command);
void begin_undo_rect(canvas* c, const Rect* rect, int16_t command);
void begin_layer_undo(canvas* c, const Rect* rect, bool mask_only, int16_t command);
void begin_layer_undo_rect(canvas* c, const Rect* rect, int16_t command);
void begin_layer_undo_for(canvas* c, picture* layer, const Rect* rect, bool mask_only, int16_t command);
void begin_layer_undo_for_rect(canvas* c, picture* layer, const Rect* rect, int16_t command);
bool newest_undo_step_is(int16_t kind, int16_t command);
void commit_undo_record();
// Called before a tile is first written: 0 on success, 1 when the tile could not be saved.
int16_t save_tile_for_undo(IPictureDatabase* db, int16_t column, int16_t row, bool undo_on,
                           IPictureDatabase* undo_db);

// A pixel step over the rectangle (default the document's bounds) that also carries the selection.
void begin_undo_with_selection(canvas* c, const Rect* rect, int16_t command);
// A step that carries the selection and, when the document has a selection mask, the whole image.
void begin_canvas_undo_with_selection(canvas* c, int16_t command);
// Copies the picture's selection state into the open step.
void save_selection_for_undo(picture* pic);

// Opens a command-steps step on the current document and remembers its current layer; the command then
// notes its layer-structure changes. Returns the document.
canvas* begin_command_undo(int16_t command);
// A step of the kind (a layer mask applied or made from the transparency) with a full copy of the layer's
// image and its layer mask; undo and redo exchange both with the layer's.
bool begin_layer_copy_undo(canvas* c, picture* layer, int16_t command, int16_t kind);
// Fills the hooks through which the selection and mask operations open their undo steps (done once
// before the program starts).
void install_selection_undo_steps();
