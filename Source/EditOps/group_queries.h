#pragma once
// What a group holds, looked at through its whole subtree.
#include "Pictures/picture.h"

bool group_has_shape_layer(picture* group);
// Pixel kinds: pixel, watercolour and liquid ink layers.
bool group_has_pixel_layer(picture* group);
bool group_has_plugin_layer(picture* group);
bool group_has_locked_layer(picture* group);
// True when every non-group layer under the group passes the test (an empty group passes).
bool group_holds_only(picture* group, bool (*test)(int16_t kind));
