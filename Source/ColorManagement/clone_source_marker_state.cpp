/*
 * Clears the marker's shown flag and does no drawing itself.
 */
#include "ColorManagement/clone_source_marker_state.h"

#include "Brushes/clone_source_marker.h"

void forget_clone_source_marker() {
    clone_source_marker_shown = 0;
}
