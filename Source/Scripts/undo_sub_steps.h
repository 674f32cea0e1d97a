#pragma once
// Changes recorded inside a command-steps step (and the layers' opacities inside an opacity step): typed
// notes on the step's steps list, in the order the changes were made, replayed backward to undo and
// forward to redo. Each note turns into its own inverse as it is applied, so the same list serves both
// directions.
#include <cstdint>

#include "Base/ring_list.h"
#include "Pictures/picture.h"
#include "Text/text_undo_snapshots.h"

struct undo_record;
struct shape_layer;

enum undo_step_type : int16_t {
    step_layer_added = 0,
    step_layer_removed = 1,
    step_layer_moved = 2,
    step_layer_offset = 3,
    step_shape_offset = 4,
    step_transform_state = 5,
    step_group_bounds = 6,
    step_layer_planes = 7,
    step_plugin_layer = 8,
    // 9 to 12 are the text notes (Scripts/undo_text_steps.h).
    step_layer_opacity = 13,
};

struct undo_step {
    undo_step* next;
    undo_step* prev;
    int16_t type;
    picture* subject;
    // Layer added, removed or moved.
    picture* position;
    picture* keep;
    // Layer offset.
    int16_t dh, dv;
    // Shape offset, in the 16.16 units of the shape's points.
    int32_t shape_dh, shape_dv;
    // Transform state: the layer's twelve values, its byte, a zero byte and its two 16-bit values.
    int32_t transform[12];
    uint8_t transform_byte, transform_pad;
    int16_t transform_marker, interpolation;
    // Layer planes.
    picture_database image, extra, plane4;
    uint8_t image_saved, plane4_saved, extra_saved, size_saved;
    int16_t rows, columns, content_x, content_y, origin_x, origin_y;
    Rect bounds;
    // Plug-in layer: the plug-in's state block, exchanged with the layer's, and its data block, both
    // owned by the note; the area; whether undo and redo redraw through the layer's own rendering.
    Handle state;
    Handle data;
    Rect rect;
    uint8_t rerender;
    // Layer opacity, as the layer stores it.
    uint16_t opacity;
    // Text typed or deleted: where, and a copy of the characters (null when it could not be made).
    int16_t text_start, text_end;
    char* chars;
    // Text attributes and text content, filled and exchanged by the text code.
    text_parameter_snapshot text_parameters;
    text_curve_snapshot text_curve;
};

// What a caller asks undo_save_layer_planes to save: a rectangle of the layer's database.
struct layer_plane_request {
    picture* layer;
    Rect rect;
    uint8_t save_size, save_image, alias_now, save_plane4, save_extra;
};

void undo_note_layer_added(picture* layer, picture* keep);
// Notes the removal and unlinks the layer from its list (the caller must not).
void undo_note_layer_removed(picture* layer, picture* keep);
// Notes the layer's place before the caller moves it.
void undo_note_layer_moved(picture* layer);
// Notes a move the caller has made of the layer by (dh, dv).
void undo_note_layer_offset(picture* layer, int16_t dh, int16_t dv);
// Notes a move the caller has made of the shape's outline by (dh, dv).
void undo_note_shape_offset(shape_layer* shape, int32_t dh, int32_t dv);
// Notes the layer's transform, retain_mask, transform_marker and interpolation before the caller changes
// them; replay exchanges them with the layer's and renders the layer again through the rerender proc.
void undo_save_layer_transform(picture* layer);
// The edit operations' renderer of a transformed layer (installed by the shell before start-up).
using transform_rerender_proc = void (*)(picture* layer);
void set_transform_rerender_proc(transform_rerender_proc proc);
void undo_note_group(picture* group);
// Notes the layer's opacity before the caller changes it; applying the step exchanges the two.
void undo_note_layer_opacity(picture* layer);
// Exchanges the opacity of every layer noted in the step with the note's (an opacity step's undo and redo).
void exchange_layer_opacities(undo_record* r);
// 1, or 0 when memory is short. With save_size the note keeps whole databases of the layer's present
// size, which replay exchanges with the layer's together with its size, content offset, origin and
// bounds; the command must let every tile of the old planes reach them (save_tile_for_undo) before it
// gives the layer databases of another size. A note whose copy could not be made replays as nothing.
int16_t undo_save_layer_planes(const layer_plane_request* request);

// The direct child of the document that contains the layer; null when the layer is itself a direct
// child or is not found.
picture* find_top_layer_of(canvas* c, picture* layer);

enum class replay_direction { backward, forward };
void replay_steps(undo_record* r, replay_direction direction);

// Releases what each note holds and frees the notes (part of releasing a record).
void free_undo_steps(undo_record* r);
