#pragma once
// How far a press on a part of a list's scroll bar moves it, in rows.
#include <cstdint>

// An arrow moves one row, the page area a page; false for the thumb and any other part, leaving step.
bool row_scroll_step(int16_t part, int32_t page, int32_t* step);
