#pragma once
// New layers made for an operation that needs pixels where the current layer has none of its own.
#include <cstdint>

// Makes a new pixel layer over the whole current document, filled with `fill`, puts it above the current
// layer (at the top without one) and makes it current. False, with message 590 shown, when none was made.
bool create_new_layer(int16_t flags, int16_t options, uint32_t fill);
