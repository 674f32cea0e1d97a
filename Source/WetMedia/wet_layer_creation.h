#pragma once
// Layers that wet media and liquid ink brushes need, and turning other layer kinds into plain image layers
// before pixels are painted on them.
struct picture;

// Adds, inserts and selects a new layer of that kind in the current document; false when none was made.
bool add_water_color_layer(int flags, int options);
bool add_liquid_ink_layer(int flags, int options);
// Converts the layer (non-pixel or transformed) into a plain image layer that takes its place; false when
// it could not.
bool commit_layers(picture* layer);
// Before a pixel operation on a layer that must first be committed: asks whether to commit it and
// commits on consent; false when refused or failed.
bool confirm_commit_layer(picture* layer);
