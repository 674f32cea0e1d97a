#pragma once
// Copies of plug-in layers: a duplicate that goes on being driven by the same plug-in, a plain pixel
// layer put in a plug-in layer's place (its commit), and the revert to the picture the layer was made from
// ("revert_to_original").
#include <span>

#include "Scripts/script_registry.h"

struct picture;

constexpr int16_t kRevertToOriginalCommand = 292;

// A copy of the plug-in layer, in no list: its pixels, original picture, plug-in blocks, note and
// settings, driven by the same plug-in (one lock more when the layer holds one) and rendered whole at the
// next redraw. Null for another kind, when the user stops it, or when memory is short (nothing of the copy
// is left).
picture* duplicate_plugin_layer(picture* layer);
// Puts a plain pixel layer in the plug-in layer's place in the open undo step: a copy of the layer itself
// (use_layer, its commit) or of its original picture placed as the layer (revert); made current when the
// layer was. False for another kind, without an original picture to revert to, or when the copy cannot be
// made (the layer stays).
bool replace_plugin_layer_by_copy(picture* layer, bool use_layer);
// The current layer of the current document put back as the picture it was made from, in one undo step,
// recorded as "revert_to_original"; nothing when it keeps no original picture.
void revert_plugin_layer_to_original();

// The script command "revert_to_original".
std::span<const script_command_handler> plugin_layer_script_handlers();
