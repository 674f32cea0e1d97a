#pragma once
// A recorded rectangle mapped onto the selection a script plays into.
#include "Platform/DAR32_14/dar_types.h"

struct playback_node;

// Maps both corners with map_playback_point_short.
void map_playback_rect(const playback_node* node, Rect* rect);
