#pragma once
// The folder each kind of file dialog starts in, kept for the run and across runs in the preferences
// file ('SVSF' 0 "Saved SF State"). Callers bracket a dialog: copy the kind's slot into the last file
// folder when it holds one, run the dialog, copy the last file folder back into the slot.
#include <cstdint>

#include "AppShell/file_dialogs.h"

// Slots of SavedSFState.
enum saved_sf_slot : int16_t {
    sf_slot_default = 0,
    sf_slot_open = 1,
    sf_slot_save = 2,
    sf_slot_frame_stacks = 3,
    sf_slot_native_only = 4,
    sf_slot_kept5 = 5,
    sf_slot_color_sets = 11,
    sf_slot_brush_library = 12,
    sf_slot_mixer_mswt = 13,
    sf_slot_mixer_scrt = 14,
    sf_slot_count = 22,
};

// Size and magic of the stored record.
constexpr int32_t kSavedSFRecordSize = 6404;
constexpr uint32_t kSavedSFMagic = 0x57575757;

class SavedSFState {
  public:
    static SavedSFState& Instance();
    static void DeleteInstance();
    virtual ~SavedSFState() = default;

    // Slot 0: the window layer's default folder, set at start. The volume is kept negated.
    void SetInitialFolder(int16_t negated_volume, int32_t folder_id);
    int16_t InitialVolume() const { return slots_[sf_slot_default].negated_volume; }
    int32_t InitialFolder() const { return slots_[sf_slot_default].folder_id; }

    // Slot 11 starts in the contents manager's dialog support folder.
    void InitDefaults();
    // Reads the record from the current resource file; a record without the magic is deleted.
    void Load();
    // Writes the record into the current resource file.
    void Save();

    // The slot of a library kind 1 to 10; null for any other kind.
    folder_location* GetLibraryFolder(int16_t library_kind);
    // Slot n (0 to 21); null outside.
    folder_location* Slot(int16_t n);

  private:
    SavedSFState() = default;
    folder_location slots_[sf_slot_count]{};
};

// The folder the window layer's next file dialog starts in (volume field negated; 0: none).
void get_last_file_folder(int16_t* negated_volume, int32_t* folder_id);
void set_last_file_folder(int16_t negated_volume, int32_t folder_id);
// The bracket around a dialog: a slot holding a folder becomes the last file folder; afterwards the last
// file folder goes back into the slot.
void last_file_folder_from_slot(const folder_location& slot);
void last_file_folder_to_slot(folder_location& slot);
