#pragma once
// The image hose commands of the menus: a nozzle picture made from the layers of a group, and the brush
// size set relative to the current nozzle's items.
#include <cstdint>

struct picture;

// Message of string list 1: a group holds a group.
constexpr int16_t kNozzleGroupInGroupMessage = 352;

// Lays the group's image layers (last child first) into a grid of equal cells of a new document whose
// note describes it as an image hose of one rank; the cells' top bytes carry the layers' coverage, so that
// each item's shape is selected. A group holding a group is refused (message 352); a layer that is not a
// group, a group without children or one without image layers makes nothing.
void make_nozzle_from_group(picture* group);
// The brush size as a percentage of the nozzle's mean item size (dialog 221).
void nozzle_scale_dialog();
// The size in pixels (not 16.16) a scale in percent gives for items of width x height, within 0.1 and
// 4000; and the percentage a brush size shows (100 when the item size is 0).
double nozzle_scale_size(double percent, int16_t item_width, int16_t item_height);
int32_t nozzle_scale_percent(double brush_size, int16_t item_width, int16_t item_height);
