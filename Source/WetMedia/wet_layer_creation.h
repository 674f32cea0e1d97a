#pragma once
// Layers that wet media and liquid ink brushes need, and turning other layer kinds into plain image layers
// before pixels are painted on them.
#include <cstdint>

struct picture;
struct script_session;
struct script_token;

// Adds, inserts and selects a new layer of that kind in the current document; false when none was made.
bool add_water_color_layer(int flags, int options);
bool add_liquid_ink_layer(int flags, int options);
// A new liquid ink layer over the whole current document, above the current layer, selected, current and
// recorded in one undo step; false when none was made.
bool add_new_liquid_ink_layer();
// Script handler of "create_new_liquid_ink_layer".
bool create_new_liquid_ink_layer_command(int16_t mode, script_session* session, script_token* token,
                                         void* context, int32_t);
// Converts the layer (non-pixel or transformed) into a plain image layer that takes its place; false when
// it could not.
bool commit_layers(picture* layer);
// Before a pixel operation on a layer that must first be committed: asks whether to commit it and
// commits on consent; false when refused or failed.
bool confirm_commit_layer(picture* layer);
