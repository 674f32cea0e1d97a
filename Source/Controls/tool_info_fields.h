#pragma once
// The four Info read-outs (372 "Info XY", 373 "Info WH", 374 "Info TL", 375 "Info BR") as the layer and
// selection tools feed them: each tool family fills them only while one of its tools is in hand.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

// A point as one 32-bit word: v in the low half, h in the high half.
constexpr int32_t info_point_word(Point p) {
    return static_cast<int32_t>((uint32_t(uint16_t(p.h)) << 16) | uint16_t(p.v));
}
constexpr Point info_word_point(int32_t word) {
    return Point{int16_t(uint32_t(word) & 0xFFFF), int16_t(uint32_t(word) >> 16)};
}

// The rectangle comes as two words, top-left then bottom-right, each with v in its low half and h in its
// high half ((0, 0) is the empty rectangle). With tool kind 2, 14 or 15 current it becomes the Info
// rectangle and the four read-outs are redrawn in order; with any other kind nothing happens.
void update_info_for_layer_tools(int32_t top_left, int32_t bottom_right, bool redraw);
// The same for the selection tools: tool kinds 3, 4, 7 and 8.
void update_info_for_selection_tools(int32_t top_left, int32_t bottom_right, bool redraw);
