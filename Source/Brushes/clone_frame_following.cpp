/*
 * Holds the shared follow-frames state, zeroed so that following starts off.
 */
#include "Brushes/clone_frame_following.h"

clone_source_state clone_frames{};
