#pragma once
// The remembered state of the file dialogs: their initial folder.
#include <cstdint>

class SavedSFState {
public:
    static SavedSFState& Instance();
    // The volume is kept negated, as the dialogs' default folder keeps it.
    void SetInitialFolder(int16_t negated_volume, int32_t folder_id);
    int16_t InitialVolume() const { return negated_volume_; }
    int32_t InitialFolder() const { return folder_id_; }

private:
    SavedSFState() = default;
    int16_t negated_volume_ = 0;
    int32_t folder_id_ = 0;
};
