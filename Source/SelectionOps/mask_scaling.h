#pragma once
// A mask's plane resampled by two factors, as its layer or canvas is resized.
#include <cstdint>

struct mask_channel;

// The mask's content (its bounds' width and height) resampled by the cubic filter (area averaging where both
// sides shrink) to round(width x x) by round(height x y) values, in place of the old plane; then its bounds
// and origin are scaled with the same factors. False, the mask unchanged, when the new size is outside
// 1..32767 or no plane or working memory can be had.
bool scale_mask(mask_channel* mask, float x, float y);
