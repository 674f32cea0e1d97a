#include "FileFormats/saved_sf_state.h"

SavedSFState& SavedSFState::Instance() {
    static SavedSFState state;
    return state;
}

void SavedSFState::SetInitialFolder(int16_t negated_volume, int32_t folder_id) {
    negated_volume_ = negated_volume;
    folder_id_ = folder_id;
}
