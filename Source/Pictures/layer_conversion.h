#pragma once
// Turning layers into plain pixel layers: the selected layers one by one, a group rendered with its
// whole subtree into one new layer (collapse), the rendering of any layer into a target pixel layer, and
// the per-pixel merge those renderings share.
#include <cstdint>

#include "Pictures/picture.h"

struct script_session;
struct shape_layer;
struct script_token;

constexpr int16_t kConvertToPixelsCommand = 195;
constexpr int16_t kCollapseCommand = 136;

// Lays count source pixels over destination. Coverage of a source pixel is 255 minus its top byte with on
// set, the top byte itself when inverted too, full without on; scaled by opacity (0xFFFF full). With
// use_combine_proc the current float-combine proc mixes the two (an empty destination with
// keep_empty_destination takes the scaled source as it is); without it the pair is mixed by coverage.
void merge_layer_row(const uint32_t* source, uint32_t* destination, int32_t count, bool on, bool inverted,
                     uint16_t opacity, bool use_combine_proc, bool keep_empty_destination);

// The number of pieces rendering node's children takes (a filled and a stroked part of a shape count
// one each, a group nothing of its own); a group with children takes their joined bounds.
int16_t count_render_steps(picture* node);

// Renders layer into the pixel layer target at the same canvas positions (a group: its children in
// order). apply_masks bakes active layer masks into what is merged, never into the layer itself. False
// when a row buffer, a rendition or memory could not be had (target keeps what was merged so far).
[[nodiscard]] bool render_layer_into(picture* layer, picture* target, bool apply_masks, bool show_progress);

// Groups, shapes and texts keep no pixels of their own: their records are no pictures with planes.
inline bool layer_keeps_no_pixels(int16_t kind) {
    return kind == picture_kind_group || kind == picture_kind_shape || kind == picture_kind_text;
}
// The layer (of any kind) rendered, active layer masks baked in, into a new clear pixel picture over area
// (canvas coordinates) that is in no list; null, with message 11, when it cannot be made or rendered.
picture* render_layer_over(picture* layer, const Rect& area);

// A pixel layer and the layers its own child list holds (floating selections) as one new clear pixel
// picture over their joined bounds that is in no list: the layer's pixels as they are (its opacity,
// composite method and layer mask left to whoever lays the picture down), each shown child laid over them
// as the display lays it (an active mask baked in). The layer and its children are not changed. Null when
// the layer has no pixels of its own or memory is short.
picture* render_layer_with_children(picture* layer);

// No watercolour layer anywhere under owner.
bool group_has_no_watercolour(picture* owner);
// The current layer of the current document is a group without watercolour layers under it.
bool current_group_is_collapsible();
// Replaces the current group by one pixel layer holding its rendered subtree, noted in the open undo
// step. When the layer cannot be made or rendered, message 11 and the group stays where it was.
void collapse_group(picture* group);
// The group rendered into a new pixel layer that is in no list (the group stays), or null.
picture* render_group_to_layer(picture* group);

// Kinds other than pixel layers and groups, groups holding such, and transformed pixel layers with
// margins need converting before they are plain pixels.
bool tree_needs_pixel_conversion(picture* layer);

// Asks with dialog 205 before layers are turned into pixels; true at once for a null layer or once the
// user has ticked "do not ask again". False when cancelled (or the dialog cannot be opened).
bool confirm_pixel_conversion(picture* layer);
// Whether the question is no longer asked (test support may set it back).
extern bool pixel_conversion_do_not_ask;

// Replaces a shape in its layer list by one pixel layer over its bounds holding its fill and stroke as
// compositing draws them (an active layer mask baked in), noted in the open undo step: the layer takes
// the shape's name, selection, depth, hidden and locked flags and becomes current when the shape was.
// False, with the document as it was and nothing made left behind, when the shape is null, draws
// nothing, has fewer than two points, or its pixels cannot be had.
bool convert_shape_to_layers(shape_layer* shape);
// A shape that draws something: filled, or stroked at least a pixel wide, with more than one point.
bool is_shape_drawn(const shape_layer* s);
// Set once a run of conversions has opened its undo step: the first conversion that needs a step opens
// one, the others of the run add to it. A run (a commit, a convert command) clears it when it starts.
extern bool commit_undo_opened;
// Converts one layer to a pixel layer in place (groups are collapsed, a pixel layer's mask is baked in).
void convert_layer_to_pixels(picture* layer);
// The plug-in, watercolour and liquid ink layers are committed by their owners above the pictures, which
// the shell installs here: each puts a plain pixel layer in the layer's place inside the open undo step,
// false when it could not. A kind without one is rendered into a new pixel layer.
using layer_kind_commit = bool (*)(picture* layer);
void set_layer_kind_commit(int16_t kind, layer_kind_commit commit);
// The text's own conversion that convert_layer_to_pixels hands a text layer to, inside the undo step the
// layer operation opened, recording nothing itself: the text and its shadow as one pixel layer named after
// the text (convert_text_layer_to_layers as no command, SelectionOps/text_layer_conversion.h, installed
// by the shell). False when it made nothing; without it a text layer is not converted.
using text_layer_converter = bool (*)(picture* layer);
void set_text_layer_converter(text_layer_converter convert);
// Converts every selected layer of the current document (that has a current layer) and records it.
void convert_selected_layers(int32_t arg);
// The Collapse menu command: the current group collapsed as one undo step, and recorded; asked first when
// something under the group is not plain pixels.
void collapse_current_group();

// Script handlers of "convert_to_floater" and "collapse".
bool convert_to_floater_command(int16_t mode, script_session* session, script_token* token, void* context,
                                int32_t alias);
bool collapse_command(int16_t mode, script_session* session, script_token* token, void* context,
                      int32_t alias);
