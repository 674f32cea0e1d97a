#include "FileFormats/movie_frames.h"

// Documents are not opened as frame stacks yet, so no document has a next frame to go to.
bool go_to_next_frame(int16_t) {
    return false;
}
