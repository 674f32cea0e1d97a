#pragma once
// Flip Horizontal and Flip Vertical: mirroring what the user works on, the current mask channel, the
// current layers, or an area of the canvas (a selection of another shape than a rectangle is first lifted
// into a layer of its own), and the row mirroring the canvas flips share.
#include <cstdint>
#include <span>

#include "Base/effect_declaration.h"
#include "Pictures/picture.h"
#include "Scripts/script_registry.h"

struct frisket;
struct list_node;
class IPictureDatabase;

// Mirrors the rectangle r (from's own coordinates) of from about its centre into to (which may be from)
// at r moved by to_offset, one row or a pair of rows at a time under a progress bar the user can stop.
// Only the bits of moving change place; the others keep to's values (the canvas's selection byte). False
// when the user stopped it or memory is short (reported).
bool mirror_plane_rect(IPictureDatabase* from, IPictureDatabase* to, const Rect& r, Point to_offset,
                       uint32_t moving, bool horizontal);

// A layer whose pixels are not its own until it is committed: shape, plug-in, watercolour, liquid ink and
// text layers, and a pixel layer with a pending transform.
bool layer_needs_commit(const picture* layer);

// The Flip Horizontal and Flip Vertical effects (apply engines): one undo step and the token
// "flip_horizontal" or "flip_vertical".
extern const effect_declaration flip_horizontal_effect;
extern const effect_declaration flip_vertical_effect;
// Runs them as from the menu; false when nothing changed (no document, a layer the user would not commit,
// memory, or a stop by the user, the step rolled back and nothing recorded).
bool flip_horizontal_op();
bool flip_vertical_op();

// The rectangle of the canvas's colours (its selection byte stays), extra-data and wet-paint planes,
// then every mask channel of the canvas over its whole size; false at a stop or when memory is short.
bool flip_picture_horizontal(picture* p, const Rect* r);
bool flip_picture_vertical(picture* p, const Rect* r);
// The current mask channel (a stored mask or a layer mask) within the rectangle of canvas coordinates;
// false at a stop or when memory is short, true also when there is no such channel.
bool flip_channel_horizontal(canvas* c, const Rect* r);
bool flip_channel_vertical(canvas* c, const Rect* r);
// One layer mirrored about its own centre in the open step of the current canvas: a pixel layer is
// replaced by a mirrored copy (the step keeps the layer itself), a group of pixel layers mirrors each, a
// shape layer or a group of shapes is mirrored about the selected layers' bounds. whole_canvas: the copy
// also moves to the mirrored place on the canvas. False at a stop or when memory is short.
bool flip_layer_horizontal(picture* layer, uint8_t whole_canvas);
bool flip_layer_vertical(picture* layer, uint8_t whole_canvas);

// A changed copy takes the layer's place in the tree within the open step, which keeps the layer itself.
// When the step cannot take a note the tree is left as undo will put it back (the copy freed, or the
// layer back in its place), the message reported and false returned.
bool swap_in_layer_copy(picture* layer, picture* copy, int16_t message);

// Selection paths mirrored about the centre of the rectangle, groups and holes with them, each path's
// bounds computed again.
void mirror_frisket_list(list_node* head, const Rect* r, uint8_t horizontal);
void mirror_frisket(frisket* path, uint8_t horizontal);
