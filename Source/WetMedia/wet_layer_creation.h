#pragma once
// Layers that wet media and liquid ink brushes need, and turning other layer kinds into plain image layers
// before pixels are painted on them.
#include <cstdint>

struct picture;
struct script_session;
struct script_token;

// A new liquid ink layer in the current document (create_liquid_ink_layer), made current and selected (extend
// as the stroke that needs it asks), recorded as "create_new_liquid_ink_layer"; false when none was made.
bool add_liquid_ink_layer(bool extend, bool at_current);
// Wet Layers > New Liquid Ink Layer: a new liquid ink layer above the current layer.
bool add_new_liquid_ink_layer();
// Script handler of "create_new_liquid_ink_layer".
bool create_new_liquid_ink_layer_command(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t);
// The commit of a pixel layer's pending transform (the edit operations' duplicate_layer_for_transform),
// which the shell installs; until then such a layer cannot be committed.
void set_transform_commit_proc(bool (*commit)(picture* layer));
// Set by the commit question's check box: from then on layers are committed without asking.
extern bool ask_before_commit_off;
// Turns the layer into a plain pixel layer that takes its place in the tree, in an undo step: a pending
// transform applied, a shape, text, group, plug-in or wet layer rendered (an empty text gives an empty
// pixel layer). With no layer, the selected layers of the current document (the selected children of
// unselected open groups too). Records "commit_to_floater". False when nothing was committed; a shape
// that draws nothing is refused with message 573.
bool commit_layers(picture* layer);
// Before a pixel operation on a layer that must first be committed: asks in dialog 155 (unless the user
// chose not to be asked again) and commits on consent; false when refused or failed.
bool confirm_commit_layer(picture* layer);
// Script handler of "commit_to_floater": commits the selected layers.
bool commit_to_floater_command(int16_t mode, script_session* session, script_token* token, void* context,
                               int32_t alias);
