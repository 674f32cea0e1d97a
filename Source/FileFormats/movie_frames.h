#pragma once
// Frames of movie documents as the script player and the stroke tokens step through them.
#include <cstdint>

// Moves the current document to its next frame; false when the document has no frames to go to.
bool go_to_next_frame(int16_t flags);
